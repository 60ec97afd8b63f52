/*
 * Carries out a document window's editing commands on its current selections. Command sends an id
 * to one of the helper objects or to a method here, and the methods that change text work either
 * through an EditLoop or between BeginEdit and EndEdit. The selections live in the keeper, which
 * the controller shares with its helpers, so a method that builds a new selection list hands it
 * over there. Caret moves and mouse selection use their own pairs of before and after calls, which
 * also break up typing for undo and repeat.
 */
#include "editing/EditController.h"

#include <cstdio>
#include <cstring>

#include "document/AnchoredObject.h"
#include "document/Document.h"
#include "document/DocumentBody.h"
#include "document/DocumentFile.h"
#include "document/FlowFormatting.h"
#include "document/Frame.h"
#include "document/PageFrame.h"
#include "document/PlainTextImport.h"
#include "document/TextFrame.h"
#include "document/VariableTextObject.h"
#include "editing/Again.h"
#include "editing/CharacterCommands.h"
#include "editing/ClipboardCommands.h"
#include "editing/CommandRouter.h"
#include "editing/EditLoop.h"
#include "editing/ImeControl.h"
#include "editing/ParagraphCommands.h"
#include "editing/SelectionKeeper.h"
#include "editing/SelectionList.h"
#include "editing/SelectionTracker.h"
#include "editing/TypingHandler.h"
#include "editing/UndoHistory.h"
#include "foundation/AbbrevTable.h"
#include "foundation/BufferedStream.h"
#include "foundation/ContentStream.h"
#include "foundation/DateTimeValue.h"
#include "foundation/FileNameValue.h"
#include "foundation/FileStream.h"
#include "foundation/MemoryBlock.h"
#include "foundation/MemoryManager.h"
#include "foundation/MemoryStream.h"
#include "foundation/PageNumberValue.h"
#include "foundation/SjisText.h"
#include "foundation/TextFlow.h"
#include "foundation/TextPos.h"
#include "platform/win32/CRuntime.h"
#include "platform/win32/User.h"
#include "shell/Application.h"
#include "shell/Cursors.h"
#include "shell/DocumentWindow.h"
#include "shell/DynamicMenu.h"
#include "shell/HVSetDialog.h"
#include "shell/MainFrame.h"
#include "shell/OpenFileDialog.h"
#include "shell/PennMsg.h"
#include "shell/RegAbbDlg.h"
#include "shell/Settings.h"
#include "shell/TextForm.h"
#include "shell/VTPageNo.h"

namespace {

// Undo kinds of the changes made here.
constexpr int KindEmbeddedItem = 33;
constexpr int KindVariableText = 35;
constexpr int KindTyping = 37;
constexpr int KindFreeze = 38;
constexpr int KindInsertFile = 39;
constexpr int KindShortSentence = 40;

// In bytes, not characters: RegisterShortSentence compares it with the stream position.
constexpr uint32_t ShortSentenceLimit = 30000;

// The text of a short sentence is written into this block first and grows from it.
constexpr int ShortSentenceBlockOrder = 6;

// Null without a body or a main flow. Otherwise the caller gets a new selection to pass on or
// delete.
Selection* NewCaretAtStart(DocumentBody* body)
{
    TextFlow* flow = body ? body->FirstMainFlow() : nullptr;
    if (!flow)
        return nullptr;
    TextPos* start = flow->CreateStartPos();
    Selection* selection = new Selection();
    selection->InitAt(start);
    delete start;
    return selection;
}

// This and the next two makers share one signature so that InsertVariableTexts can call whichever
// it is given. A maker leaves the numbers it has no use for unnamed.
VariableTextValue* MakePageNumber(Document* document, int form, int)
{
    return new PageNumberValue(document, uint16_t(form));
}

VariableTextValue* MakeFileName(Document* document, int, int)
{
    return new FileNameValue(document);
}

VariableTextValue* MakeDateTime(Document*, int part, int form)
{
    return new DateTimeValue(part, form);
}

// The margins a frame gets when its text turns to the other direction.
FrameMargins RotatedMargins(const FrameMargins& old, bool toVertical)
{
    // The four values are only rearranged, in a different order for each direction of the turn.
    if (toVertical)
        return FrameMargins(old.left, old.right, old.bottom, old.top);
    return FrameMargins(old.right, old.left, old.top, old.bottom);
}

// Applies the operation to every frame that shows the flow, once per command however many
// selections share the flow, and answers through the rotated marks which frames it touched.
template <typename Operation> void ForEachFlowFrame(TextFlow* flow, Operation operation)
{
    // A page frame without a text frame is passed over.
    for (PageFrame* pageFrame = flow->FirstPageFrame(); pageFrame; pageFrame = pageFrame->NextInFlow())
        if (Frame* frame = pageFrame->GetTextFrame())
            operation(frame);
}

} // namespace

// The other constructor has made the keeper by now, so the caret can be placed and highlighted
// before AfterMove reads the first selection and scrolls to it.
EditController::EditController(DocumentWindow* window) : EditController(window, nullptr)
{
    PutCaretAtStart();
    keeper_->GetCurrent()->Highlight();
    AfterMove();
}

// Takes over the keeper it is given, or makes one when given null. It places no caret, which lets
// Load fill the keeper from the stream instead.
EditController::EditController(DocumentWindow* window, SelectionKeeper* keeper)
    : window_(window),
      keeper_(keeper ? keeper : new SelectionKeeper(this)),
      tracker_(new SelectionTracker(this)),
      clipboard_(new ClipboardCommands(this)),
      characterCommands_(new CharacterCommands(this)),
      paragraphCommands_(new ParagraphCommands(this)),
      typing_(new TypingHandler(this))
{
}

EditController::~EditController()
{
    delete typing_;
    delete paragraphCommands_;
    delete characterCommands_;
    delete clipboard_;
    // Deleted even when it was passed in to the constructor, so no one else may delete it.
    delete keeper_;
    delete tracker_;
}

// Null on any stream error, with the half-read controller deleted. The steps mirror Save: enter
// the chunk, read the keeper, leave the chunk.
EditController* EditController::Load(DocumentWindow* window, RecordStream* stream)
{
    uint16_t version = 0;
    stream->EnterChunk(ChunkTag, &version);
    if (stream->Error() != StreamOk)
        return nullptr;
    EditController* editor = new EditController(window, nullptr);
    if (!editor->keeper_->Load(stream) || stream->Error() != StreamOk)
    {
        delete editor;
        return nullptr;
    }
    stream->LeaveChunk();
    if (stream->Error() != StreamOk)
    {
        delete editor;
        return nullptr;
    }
    return editor;
}

// Stops at the first error and answers nothing, so a caller learns of a failure only from the
// stream.
void EditController::Save(RecordStream* stream) const
{
    stream->BeginChunk(ChunkTag, 0);
    if (stream->Error() != StreamOk)
        return;
    keeper_->Save(stream);
    if (stream->Error() != StreamOk)
        return;
    stream->EndChunk();
}

// Without a main flow the current list is left as it is.
void EditController::PutCaretAtStart()
{
    if (Selection* start = NewCaretAtStart(GetBody()))
        keeper_->GetCurrent()->InitWithOne(start);
}

void EditController::Reset()
{
    // The tracker and keeper drop their old state first, since the caret and its highlight below
    // go into the list the keeper holds after its reset.
    tracker_->Reset();
    keeper_->Reset();
    PutCaretAtStart();
    keeper_->GetCurrent()->Highlight();
    keeper_->GetCurrent()->UpdateTypingAttributes();
    ScrollToCurrentCaret();
}

Document* EditController::GetDocument() const
{
    return window_ ? window_->GetDocument() : nullptr;
}

DocumentBody* EditController::GetBody() const
{
    Document* document = GetDocument();
    return document ? document->GetBody() : nullptr;
}

SelectionList* EditController::GetSelectionList() const
{
    return keeper_->GetCurrent();
}

Selection* EditController::GetFirstSelection() const
{
    return keeper_->GetCurrent()->First();
}

void EditController::SetSelection(SelectionList* list)
{
    keeper_->SetSelection(list);
}

void EditController::SetAndShow(SelectionList* list)
{
    keeper_->SetAndShow(list);
}

void EditController::BeginEdit()
{
    keeper_->BeginEdit();
}

// Closes a BeginEdit. The view follows the caret only when nothing is selected, and with selected
// text the caret is just refreshed, so the view doesn't jump.
void EditController::EndEdit()
{
    EndEditKeepView();
    if (GetSelectionList()->AllEmpty())
    {
        ScrollToCurrentCaret();
        UpdateCurrentImeWindow();
    }
    else
    {
        RefreshCurrentCaret();
    }
}

// EndEdit without the caret and scrolling part, for callers that do their own. The body is marked
// modified whatever the edit did, so a command that finds nothing to change should not get this
// far.
void EditController::EndEditKeepView()
{
    keeper_->EndEdit();
    if (DocumentBody* body = GetBody())
        body->SetModified(true);
    RefreshToolWindows();
}

void EditController::BeforeMove()
{
    keeper_->BeforeChange();
}

// Moving the caret ends a run of typing: the repeat text is reset and the undo history gets a
// break.
void EditController::AfterMove()
{
    if (Selection* first = GetFirstSelection())
        first->UpdateTypingAttributes();
    if (window_)
        window_->ScrollCaretIntoView();
    ResetAgainText();
    if (DocumentBody* body = GetBody())
        body->GetUndoHistory()->SetBreak();
}

void EditController::BeforeMouseSelect()
{
    keeper_->BeforeChange();
    if (window_)
        window_->HideCaret();
}

// As AfterMove, except that with selected text the caret is shown without scrolling to it.
void EditController::AfterMouseSelect()
{
    if (Selection* first = GetFirstSelection())
        first->UpdateTypingAttributes();
    if (window_)
    {
        if (GetSelectionList()->AllEmpty())
            window_->ScrollCaretIntoView();
        else
            window_->ShowCaret();
    }
    ResetAgainText();
    if (DocumentBody* body = GetBody())
        body->GetUndoHistory()->SetBreak();
}

void EditController::MoveCursor(int id)
{
    CancelAgainRecord();
    if (!GetFirstSelection())
        return;
    BeforeMove();
    SelectionList* list = GetSelectionList();
    // Taken before KeepFirst, after which the list can't tell whether there were several.
    const bool single = list->HasAtMostOne();
    list->KeepFirst();
    // A copy, because MoveCommand changes the selection in place and the comparison below needs
    // the old state.
    const Selection before(*list->First());
    list->First()->MoveCommand(id);
    // The beep is for a caret already at its limit. Where several selections were reduced to one,
    // something did change, so there is no beep.
    if (BeepIfCannotMove && single && list->First()->Equals(before))
        MessageBeep(MB_OK);
    AfterMove();
}

// The code tells a state query from a real command. A query must change nothing, so each case
// either tests isQuery itself or passes on what its helper needs to tell the two apart. An id not
// listed answers 0.
int EditController::Command(int id, int code, LPARAM argument)
{
    (void)argument;
    const bool isQuery = IsStateQuery(code);
    // While a mouse button is held, commands are refused, so none changes the selections in the
    // middle of a drag.
    if (window_->IsMouseButtonHeld())
        return RefuseCommand(isQuery);
    switch (id)
    {
    case 0x1F0E:
    case 0x1F0F:
        if (!isQuery)
            SendMessageA(window_->GetHwnd(), WM_VSCROLL, id == 0x1F0E ? SB_PAGEUP : SB_PAGEDOWN, 0);
        return 0;
    case 0x2104:
    case 0x2105:
    case 0x2106:
    case 0x2107:
    case 0x2112:
        return clipboard_->Command(isQuery, id);
    case 0x2108:
        if (!isQuery)
            InsertFile();
        return 0;
    case 0x2109:
        if (!isQuery)
            SetWritingDirection();
        return 0;
    case 0x210B:
        if (!isQuery)
            InsertFileName();
        return 0;
    case 0x210C:
        if (!isQuery)
            InsertPageNumber();
        return 0;
    case 0x210E:
        return UpdateVariableTextsCommand(isQuery);
    case 0x210F:
        return FreezeVariableText(isQuery);
    case 0x2110:
    case 0x2111:
    case 0x2113:
    case 0x2114:
    case 0x2117:
    case 0x2118:
    case 0x2126:
    case CommandRepeatTypedText:
        return typing_->Command(id, code);
    case 0x2115:
        if (!isQuery)
        {
            // The running record is cancelled first, and InsertTyped then adds the line feed to
            // the repeat text.
            CancelAgainRecord();
            const CharCode lineFeed = LineFeedCode;
            InsertTyped(&lineFeed, 1);
        }
        return 0;
    case 0x2116:
        if (!isQuery)
            NewParagraph();
        return 0;
    case 0x2125:
        if (!isQuery)
            if (Selection* first = GetFirstSelection())
                if (char* name = first->NameText())
                {
                    // NameText gives an array that the caller must free, here once the word has
                    // been registered.
                    ImeRegisterWord(name);
                    delete[] name;
                }
        return 0;
    case 0x2128:
        return RegisterShortSentenceCommand(isQuery);
    case 0x2210:
    case 0x2211:
        if (!isQuery)
            SelectAll(id == 0x2210);
        return 0;
    case 0x2215:
    case 0x2216:
    case 0x2217:
    case 0x2218:
    case 0x2219:
    case 0x221A:
        return keeper_->Command(isQuery, id);
    case 0x221C:
        return SearchQuickly(isQuery);
    case 0x221F:
        // A query goes straight to the keeper, since the bracket below would mark the document
        // modified.
        if (isQuery)
            return keeper_->Command(isQuery, id);
        {
            BeginEdit();
            const int answer = keeper_->Command(isQuery, id);
            EndEdit();
            return answer;
        }
    default:
        return 0;
    }
}

// Needs at least one selection with text in it. Each selection updates its own variable texts and
// answers how many changed, and the sum goes to the message bar.
int EditController::UpdateVariableTextsCommand(bool isQuery)
{
    SelectionList* list = GetSelectionList();
    if (list->AllEmpty())
        return isQuery ? CommandGrayed : 0;
    if (isQuery)
        return 0;
    int changed = 0;
    for (Selection* selection = list->First(); selection; selection = GetFirstOrNextSelection(list, selection))
        changed += selection->UpdateVariableTexts();
    if (changed == 0)
        MessageBeep(MB_OK);
    else
        MessageBarPrintf("更新個数：%d", changed);
    return 0;
}

int EditController::RegisterShortSentenceCommand(bool isQuery)
{
    if (GetSelectionList()->AllEmpty())
        return RefuseCommand(isQuery);
    if (isQuery)
        return 0;
    // May be null, and the dialog then opens with an empty name.
    char* proposed = GetFirstSelection()->NameText();
    RegAbbDlg dialog(proposed ? proposed : "");
    delete[] proposed;
    // Any answer other than 1 leaves the table alone.
    if (dialog.RunModal() == 1)
        RegisterShortSentence(dialog.GetName());
    return 0;
}

// Searches forward for the text of the first selection, one match only. The array from NameText is
// freed on both ways out, and only after the search has read it.
int EditController::SearchQuickly(bool isQuery)
{
    Selection* first = GetFirstSelection();
    char* text = first ? first->NameText() : nullptr;
    const bool empty = !text || text[0] == '\0';
    if (empty)
    {
        delete[] text;
        return RefuseCommand(isQuery);
    }
    if (!isQuery)
        GetDocument()->Search(text, false, false);
    delete[] text;
    return 0;
}

void EditController::InsertTyped(const CharCode* codes, int count)
{
    // During a replay the codes come from the repeat text itself, and appending them would make it
    // longer with each repeat.
    if (!IsAgainReplaying())
        AppendAgainText(codes, count);
    InsertText(codes, count, KindTyping);
}

// Puts the same codes at each selection the loop hands out. The kind names the change for the undo
// history.
void EditController::InsertText(const CharCode* codes, int count, int kind)
{
    EditLoop loop(this, kind);
    while (Selection* selection = loop.Next())
    {
        loop.Begin();
        selection->InsertCodes(codes, count);
    }
}

void EditController::NewParagraph()
{
    EditLoop loop(this, KindTyping);
    while (Selection* selection = loop.Next())
    {
        // Undoing the break gives the joined paragraph the second half's attribute, whose
        // placement the split cleared.
        loop.History()->RecordChange(selection, ChangeParagraphAttributes);
        loop.Begin();
        selection->SplitParagraph();
        selection->MarkParagraphsDirty();
    }
}

void EditController::InsertShortSentence(int number)
{
    const char* text = TheAbbrevTable.TextOf(number);
    if (!text)
        return;
    int count = 0;
    CharCode* codes = SjisStringToCodes(text, &count);
    if (!codes)
        return;
    if (count > 0)
        InsertText(codes, count, KindShortSentence);
    // The codes come from the memory manager, so they go back through FreeBlock, not delete[].
    FreeBlock(codes);
}

// Writes the first selection's text into a growing memory block, cuts it to the limit, and stores
// it in the table under the name as a null-terminated string.
void EditController::RegisterShortSentence(const char* name)
{
    Selection* first = GetFirstSelection();
    if (!first)
        return;
    MemoryBlock* block = CreateMemoryBlockOfOrder(ShortSentenceBlockOrder, false);
    if (!block)
        return;
    uint32_t length = 0;
    {
        // The stream gets the address of the block pointer, so the pointer may change while the
        // text grows. The bytes are therefore read only after both streams are gone.
        MemoryStream memory(&block);
        BufferedStream stream(&memory);
        first->WriteText(&stream);
        // Text still in the buffer would be missing from both the error test and the position.
        stream.Flush();
        if (stream.Error() != StreamOk)
        {
            delete block;
            return;
        }
        // Reaching the limit only ends the text there.
        length = memory.Position() < ShortSentenceLimit ? memory.Position() : ShortSentenceLimit;
    }
    // Cut at the limit without splitting a double-byte character.
    const char* bytes = reinterpret_cast<const char*>(block->Data());
    size_t kept = 0;
    while (kept < length)
    {
        const size_t step = IsSjisLeadByte(BYTE(bytes[kept])) ? 2 : 1;
        // If the byte at index 29999 leads a pair, kept is 29999 and a step of 2 would reach
        // 30001. The loop stops there and the text is one byte shorter than the limit of 30000.
        if (kept + step > length)
            break;
        kept += step;
    }
    char* text = new char[kept + 1];
    memcpy(text, bytes, kept);
    text[kept] = '\0';
    delete block;
    BeginEdit();
    // The table takes the text.
    TheAbbrevTable.Define(name, text, GetDocument());
    EndEdit();
}

// Inserts the one character that stands for the object, then sets the object's anchor to the end
// of the selection.
void EditController::InsertItemReference(AnchoredObject* object, Selection* selection)
{
    const CharCode code = GetBody()->ObjectCharCode(object);
    selection->InsertCodes(&code, 1);
    object->Anchor()->Assign(*selection->GetEnd());
}

// Inserts the character of an existing object at the position, as an undo group of its own. A code
// with no object in the body is ignored. On return the position lies behind the new character, so
// a caller can go on from there.
void EditController::InsertEmbeddedItem(CharCode code, TextPos* position)
{
    DocumentBody* body = GetBody();
    if (!body || !body->FindObject(ObjectIdFromCode(code)))
        return;
    BeginEdit();
    // A copy of the selections from before the command, for the undo group to begin with. It must
    // be taken before SetAndShow puts the new list in their place.
    SelectionList* previous = new SelectionList();
    previous->InitCopy(GetSelectionList());
    Selection* at = new Selection();
    at->InitAt(position);
    SelectionList* list = new SelectionList();
    list->InitWithOne(at);
    SetAndShow(list);
    UndoHistory* history = body->GetUndoHistory();
    history->BeginGroup(previous, KindEmbeddedItem);
    delete previous;
    at->InsertCodes(&code, 1);
    position->Assign(*at->GetEnd());
    history->RecordChange(at, ChangeInserted);
    // Leaves a caret behind the item. The group is closed afterwards, so it ends with this caret.
    GetSelectionList()->CollapseAllToEnd();
    history->EndGroup(GetSelectionList());
    EndEdit();
}

// Calls the maker once for each selection, so no two objects share a value.
void EditController::InsertVariableTexts(VariableTextValue* (*makeValue)(Document* document, int a, int b), int a, int b)
{
    DocumentBody* body = GetBody();
    EditLoop loop(this, KindVariableText);
    while (Selection* selection = loop.Next())
    {
        // Asked anew on each round, since every object uses up room. When no more fit, the
        // remaining selections are skipped and the objects already inserted stay.
        if (!body->CanAddObject())
            break;
        loop.Begin();
        VariableTextObject* object =
            VariableTextObject::Create(body, selection->GetStart(), makeValue(GetDocument(), a, b));
        InsertItemReference(object, selection);
    }
}

void EditController::InsertPageNumber()
{
    VTPageNo dialog;
    const int form = int(dialog.RunModal());
    // 0 is Cancel; a box that could not be shown answers -1.
    if (form <= 0)
        return;
    InsertVariableTexts(MakePageNumber, form, 0);
}

void EditController::InsertFileName()
{
    InsertVariableTexts(MakeFileName, 0, 0);
}

void EditController::InsertDateTime(int part, int form)
{
    InsertVariableTexts(MakeDateTime, part, form);
}

// Replaces variable text objects in the selections with the plain text they last showed, all in
// one undo group. The resulting places become the new selection.
int EditController::FreezeVariableText(bool isQuery)
{
    SelectionList* list = GetSelectionList();
    if (list->AllEmpty())
        return isQuery ? CommandGrayed : 0;
    if (isQuery)
        return 0;
    DocumentBody* body = GetBody();
    UndoHistory* history = body->GetUndoHistory();
    SelectionList* frozen = nullptr;
    bool begun = false;
    for (Selection* selection = list->First(); selection; selection = GetFirstOrNextSelection(list, selection))
    {
        SelectionList* found = selection->CollectVariableTexts();
        if (!found)
            continue;
        // The edit is opened at the first find only, so a command that finds nothing leaves the
        // document unmodified and the history without an empty group.
        if (!begun)
        {
            BeginEdit();
            history->BeginGroup(list, KindFreeze);
            begun = true;
        }
        for (Selection* at = found->First(); at; at = GetFirstOrNextSelection(found, at))
        {
            // The empty selection lies just after the object's character.
            TextPos* end = at->GetEnd();
            // The object takes one character: with the end at 8, the start becomes 7, and the code
            // and attribute are read from there.
            TextPos start(*end);
            start.Backward();
            const CharCode code = start.CharAfter();
            const WORD attribute = start.AttrAfter();
            AnchoredObject* object = IsObjectCode(code) ? body->FindObject(ObjectIdFromCode(code)) : nullptr;
            if (!object || object->Kind() != VariableTextObject::KindVariableText)
                continue;
            const CharCode* cached = static_cast<VariableTextObject*>(object)->CachedText();
            int length = 0;
            while (cached && cached[length])
                ++length;
            // The text is copied before the object's character is deleted, so the insertion below
            // doesn't depend on the object's cache. An empty text still gets an array of one, with
            // nothing copied into it.
            CharCode* text = new CharCode[length > 0 ? length : 1];
            if (length > 0)
                memcpy(text, cached, size_t(length) * sizeof(CharCode));
            at->SetSpan(&start, end);
            // The removal is recorded while the character is still there to be recorded, and the
            // insertion only once the new text is in place.
            history->RecordChange(at, ChangeRemoved);
            at->DeleteText();
            at->CollapseToStart();
            // The new text takes over the derivation bits of the object's character, read above
            // before the deletion.
            at->SetTypingDerivation(WORD(attribute & AttrDerivMask));
            at->InsertCodes(text, length);
            history->RecordChange(at, ChangeInserted);
            delete[] text;
        }
        // The finds of each selection are joined into one list, which becomes the selection at the
        // end.
        frozen = SelectionList::Concat(frozen, found);
    }
    if (!begun)
    {
        MessageBeep(MB_OK);
        return 0;
    }
    // Counted before the list is handed to the keeper.
    const int count = frozen->Count();
    SetAndShow(frozen);
    history->EndGroup(GetSelectionList());
    EndEdit();
    MessageBarPrintf("確定個数：%d", count);
    return 0;
}

// Either every flow of the document or only the flow holding the first selection. The view is not
// scrolled, as SetSelection is used and not SetAndShow.
void EditController::SelectAll(bool allFlows)
{
    Selection* first = GetFirstSelection();
    if (!first)
        return;
    BeginBusy();
    SelectionList* list = new SelectionList();
    if (allFlows)
    {
        list->InitAllFlows(GetBody());
    }
    else
    {
        Selection* whole = new Selection();
        whole->InitWholeFlow(first->GetFlow());
        list->InitWithOne(whole);
    }
    SetSelection(list);
    EndBusy();
}

// Selects the ranges that use a style picked from the menu's list. An empty menu refuses the
// command, and a dialog answer of 0 or less ends it quietly.
int EditController::SearchStyle(bool isQuery, int menu, const char* title)
{
    if (!DynamicMenuHasEntries(menu))
        return RefuseCommand(isQuery);
    if (isQuery)
        return 0;
    const int style = RunMenuListDialog(menu, title);
    if (style <= 0)
        return 0;
    SelectionList* found = GetDocument()->RangesUsingStyle(WORD(style));
    if (!found)
    {
        MessageBeep(MB_OK);
        return 0;
    }
    SetAndShow(found);
    return 0;
}

// Turns the flows of the selections to the direction chosen in the dialog and lays them out again.
void EditController::SetWritingDirection()
{
    Selection* first = GetFirstSelection();
    if (!first)
        return;
    HVSetDialog dialog(first->GetFlow()->IsVertical());
    if (dialog.RunModal() != 1)
        return;
    const bool vertical = dialog.IsVertical();
    // Looks before editing: if each flow already runs the chosen way, the document is not marked
    // modified.
    bool anyDiffers = false;
    for (Selection* selection = first; selection; selection = GetFirstOrNextSelection(GetSelectionList(), selection))
        anyDiffers = anyDiffers || selection->GetFlow()->IsVertical() != vertical;
    if (!anyDiffers)
        return;
    BeginEdit();
    for (Selection* selection = first; selection; selection = GetFirstOrNextSelection(GetSelectionList(), selection))
    {
        TextFlow* flow = selection->GetFlow();
        // With two selections in one flow, the first has already turned it, so the second passes
        // over it here.
        if (flow->IsVertical() == vertical)
            continue;
        flow->SetVertical(vertical);
        if (HVSwapMarginsFlag)
            ForEachFlowFrame(flow, [vertical](Frame* frame) {
                // A frame already marked has had its margins turned during this command, and a
                // second turn would put them in the wrong places.
                if (frame->MarginsRotated())
                    return;
                frame->SetMargins(RotatedMargins(frame->GetMargins(), vertical));
                frame->SetMarginsRotated(true);
            });
        ReformatWholeFlow(flow);
    }
    // The marks hold for one command only. They are cleared after the last flow is done, as
    // clearing them earlier would let a frame be turned again.
    for (Selection* selection = first; selection; selection = GetFirstOrNextSelection(GetSelectionList(), selection))
        ForEachFlowFrame(selection->GetFlow(), [](Frame* frame) { frame->SetMarginsRotated(false); });
    EndEditKeepView();
    ScrollToCurrentCaret();
}

// Imports a plain text file at each selection. The file stays open from the check of its format to
// the last import, and each way out after opening closes it.
void EditController::InsertFile()
{
    // Holds the pattern for the dialog on the way in and the chosen path on the way out.
    char path[OpenFileNameCapacity] = "*.*";
    if (!ChooseFileToOpen(path, InsertFileFilterList, true))
        return;
    if (!CheckWritable(path, true))
        return;
    FILE* file = _fopen(path, "rb");
    if (!file)
    {
        MessageBeep(MB_OK);
        ReportOpenOrSaveFailure(path, false);
        return;
    }
    bool isDocument = false;
    {
        // A stream header that reads without error marks a document file, which can't be inserted
        // as text. The streams end with this block, before the file is closed or read again.
        FileStream probe(file);
        ContentStream stream(&probe, 15);
        stream.ReadStreamHeader();
        isDocument = stream.Error() == StreamOk;
    }
    if (isDocument)
    {
        ShowMessage("この形式のファイルは挿入できません。", MB_ICONHAND);
        fclose(file);
        return;
    }
    TextForm form;
    // A box that could not be shown (-1) answers nothing either.
    const int conversion = int(form.RunModal());
    if (conversion <= 0)
    {
        fclose(file);
        return;
    }
    MessageBarPrintf("「%s」 読み込み中...", path);
    BeginBusy();
    {
        EditLoop loop(this, KindInsertFile);
        while (Selection* selection = loop.Next())
        {
            loop.Begin();
            // The format check, and each import before this one, has moved the file position, so
            // every selection starts reading from the beginning.
            fseek(file, 0, SEEK_SET);
            auto stream = BufferedStream::OpenFile(file);
            ImportTextAt(selection->GetStart(), stream.get(), conversion, false);
            selection->MarkDirty();
            // Reaching the end of the file early is accepted. Any other error is reported once and
            // stops the remaining selections.
            if (stream->Error() != StreamOk && stream->Error() != StreamEndsEarly)
            {
                ReportReadFailure();
                break;
            }
        }
    }
    fclose(file);
    // Clears the reading message, after a failure too.
    MessageBarPrintf("");
    EndBusy();
}

