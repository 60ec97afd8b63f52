/*
 * Holds a window's current selection list and up to two earlier ones, and deletes them when they
 * fall out of use. A new list comes in through SetSelection, which clears the old highlight,
 * pushes the old list into the history and highlights the new one. Changes made inside the current
 * list rely on the edited flag instead: EndEdit sets it, and the next BeforeChange files the list
 * once and goes on with a copy. Command dispatches the navigation commands, whose query form
 * returns before anything is changed. PushHistory leaves current_ null, so its caller must fill it
 * at once.
 */
#include "editing/SelectionKeeper.h"

#include "document/AnchoredObject.h"
#include "document/Document.h"
#include "document/DocumentBody.h"
#include "document/FlowFormatting.h"
#include "document/Page.h"
#include "document/PageFrame.h"
#include "document/Section.h"
#include "editing/Again.h"
#include "editing/CommandRouter.h"
#include "editing/EditController.h"
#include "editing/SelectionList.h"
#include "editing/UndoHistory.h"
#include "foundation/MarkTable.h"
#include "foundation/RangeList.h"
#include "foundation/RecordStream.h"
#include "foundation/TextFlow.h"
#include "foundation/TextPos.h"
#include "shell/Cursors.h"
#include "shell/DocumentWindow.h"
#include "shell/NumberDialog.h"
#include "shell/SetMarkDlg.h"

namespace {

constexpr int CommandGotoTop = 0x2215;
constexpr int CommandGotoBottom = 0x2216;
constexpr int CommandGotoPage = 0x2217;
constexpr int CommandPrevLocation = 0x2218;
constexpr int CommandNextSelection = 0x2219;
constexpr int CommandPrevSelection = 0x221A;
constexpr int CommandMakeMark = 0x221F;

// The object an inline flow lies in, through the flow's first page frame; null outside objects.
AnchoredObject* ObjectOfFlow(TextFlow* flow)
{
    if (!flow->InInlineObject())
        return nullptr;
    PageFrame* frame = flow->FirstPageFrame();
    Page* page = frame ? frame->GetPage() : nullptr;
    AnchoredObject* object = page ? page->GetAnchoredObject() : nullptr;
    // An object without an anchor counts as none, because the callers climb out by reading the
    // anchor without a test of their own.
    return object && object->Anchor() ? object : nullptr;
}

// The position stays the caller's: GotoEnd passes the address of a local, and GotoPage deletes its
// own afterwards. The caret goes into the list, which the caller takes over.
SelectionList* OneCaretAt(const TextPos* position)
{
    Selection* caret = new Selection();
    caret->InitAt(position);
    SelectionList* list = new SelectionList();
    list->InitWithOne(caret);
    return list;
}

// The first position of the page frame when the text there is really shown in it.
TextPos* ShownStart(PageFrame* frame)
{
    if (!frame || !frame->StartPos())
        return nullptr;
    // Looking the position up must lead back to this same frame; otherwise a caret put there would
    // belong to another one. The result is a fresh copy that the caller deletes.
    if (FindFrameOfPosition(frame->StartPos()) != frame)
        return nullptr;
    return new TextPos(*frame->StartPos());
}

} // namespace

SelectionKeeper::SelectionKeeper(EditController* editor) : editor_(editor), current_(new SelectionList()) {}

SelectionKeeper::~SelectionKeeper()
{
    delete previous2_;
    delete previous_;
    delete current_;
}

// The ranges are read in full before anything is replaced, so a stream error up to that point
// leaves the old list and its history as they were. An error in LeaveChunk is still reported, but
// by then the new list is in place.
bool SelectionKeeper::Load(RecordStream* stream)
{
    uint16_t version = 0;
    stream->EnterChunk(ChunkTag, &version);
    if (stream->Error())
        return false;
    RangeList ranges;
    ranges.Read(stream);
    if (stream->Error())
        return false;
    Reset();
    delete current_;
    // A damaged or crafted file may name ranges that are not there, or none at all: the window
    // still gets its caret.
    current_ = SelectionList::FromRanges(&ranges, editor_->GetBody());
    current_->UpdateTypingAttributes();
    stream->LeaveChunk();
    return stream->Error() == 0;
}

void SelectionKeeper::Save(RecordStream* stream) const
{
    stream->BeginChunkTagged(ChunkTag);
    if (stream->Error())
        return;
    RangeList ranges;
    // Only the current list is stored; the two earlier ones last no longer than the keeper.
    ranges.CopyFrom(*current_);
    ranges.Write(stream);
    if (stream->Error())
        return;
    stream->EndChunk();
}

void SelectionKeeper::Reset()
{
    DropHistory();
    delete current_;
    current_ = new SelectionList();
    edited_ = false;
}

void SelectionKeeper::DropHistory()
{
    delete previous2_;
    delete previous_;
    previous_ = previous2_ = nullptr;
}

// With A current and B and C before it, C is deleted, B becomes the second previous and A the
// previous.
void SelectionKeeper::PushHistory()
{
    delete previous2_;
    previous2_ = previous_;
    previous_ = current_;
    current_ = nullptr;
}

// The old highlight has to go while the old list is still at hand as current_. Giving the current
// list again only redraws it and leaves the history alone.
void SelectionKeeper::SetSelection(SelectionList* list)
{
    if (!list)
        return;
    current_->Unhighlight();
    // The current list given again is not filed as its own history.
    if (list != current_)
        PushHistory();
    current_ = list;
    // Highlighting may format the text, drop pages and scroll, which shows the caret: the
    // typing derivation it is drawn with must be the new list's already.
    current_->UpdateTypingAttributes();
    current_->Highlight();
    if (DocumentWindow* window = editor_->GetWindow())
        window->ShowCaret();
    if (DocumentBody* body = editor_->GetBody())
        body->GetUndoHistory()->SetBreak();
}

void SelectionKeeper::SetAndShow(SelectionList* list)
{
    if (!list)
        return;
    SetSelection(list);
    // Scrolling comes last, since highlighting may reformat the text and move the caret's place on
    // the page.
    if (DocumentWindow* window = editor_->GetWindow())
        window->ScrollCaretIntoView();
}

// The caller keeps its list. The copy is made before the history moves on, so even the second
// previous list, which PushHistory deletes, can be given here.
void SelectionKeeper::SetCopy(const SelectionList* list)
{
    if (!list)
        return;
    SelectionList* copy = new SelectionList();
    copy->InitCopy(list);
    SetAndShow(copy);
}

void SelectionKeeper::BeginEdit()
{
    // The answer is remembered because the edit may change the selection; EndEdit must end the
    // busy state exactly when it was begun here.
    busy_ = current_->IsLarge();
    if (busy_)
        BeginBusy();
}

void SelectionKeeper::EndEdit()
{
    edited_ = true;
    if (busy_)
        EndBusy();
    busy_ = false;
}

// Only the first change after an edit files a place. After one edit and five moves the history has
// grown by one list, the one that was current when the first move began.
void SelectionKeeper::BeforeChange()
{
    if (!edited_)
        return;
    edited_ = false;
    SaveCurrent();
}

// The original list goes into the history and the copy becomes current, so a Selection pointer
// fetched before this call belongs to the history afterwards.
void SelectionKeeper::SaveCurrent()
{
    PushHistory();
    current_ = new SelectionList();
    current_->InitCopy(previous_);
}

// The earlier lists go altogether, as they may hold selections in the flow too. If nothing is left
// and no fallback is given, the current list stays empty, which GotoEnd and MakeMark test for.
void SelectionKeeper::DropFlow(TextFlow* flow, const TextPos* fallback)
{
    DropHistory();
    current_->DropFlow(flow);
    if (!current_->First() && fallback)
    {
        Selection* caret = new Selection();
        caret->InitAt(fallback);
        current_->InitWithOne(caret);
        caret->UpdateTypingAttributes();
    }
}

void SelectionKeeper::AfterMove()
{
    editor_->AfterMove();
}

int SelectionKeeper::Command(bool isQuery, int id)
{
    switch (id)
    {
    case CommandGotoTop:
        return GotoEnd(isQuery, false);
    case CommandGotoBottom:
        return GotoEnd(isQuery, true);
    case CommandGotoPage:
        return GotoPage(isQuery);
    case CommandPrevLocation:
        return PreviousLocation(isQuery);
    case CommandNextSelection:
        return RotateSelections(isQuery, 1);
    case CommandPrevSelection:
        return RotateSelections(isQuery, -1);
    case CommandMakeMark:
        return MakeMark(isQuery);
    default:
        return 0;
    }
}

int SelectionKeeper::GotoEnd(bool isQuery, bool bottom)
{
    Selection* current = current_->First();
    if (!current)
        return RefuseCommand(isQuery);
    TextPos position(*current->Anchor());
    // Refused only for a single caret that is already there. Inside an object the command stays
    // available even at the flow's end, because it leads out to the enclosing flow. A cell nested
    // in another object's cell takes two passes of the loop below.
    if (current_->HasAtMostOne() && current->IsEmpty() && !position.Flow()->InInlineObject() &&
        (bottom ? position.AtFlowEnd() : position.AtFlowStart()))
        return RefuseCommand(isQuery);
    if (isQuery)
        return 0;
    CancelAgainRecord();
    // Out of tables and objects to the flow that holds them.
    while (AnchoredObject* object = ObjectOfFlow(position.Flow()))
        position.Assign(*object->Anchor());
    if (bottom)
        position.ToFlowEnd();
    else
        position.ToFlowStart();
    SetAndShow(OneCaretAt(&position));
    return 0;
}

int SelectionKeeper::GotoPage(bool isQuery)
{
    if (isQuery)
        return 0;
    DocumentWindow* window = editor_->GetWindow();
    DocumentBody* body = editor_->GetBody();
    if (!window || !body)
        return 0;
    const int first = body->GetFirstPageNumber();
    // Displayed numbers need not start at 1: a first number of 5 with 3 pages gives the range 5 to
    // 7.
    const int last = first + body->CountPages() - 1;
    NumberDialog dialog("PageJumpDialog", first, last, window->GetCaretPageNumber());
    if (dialog.RunModal() != 1)
        return 0;
    Page* page = body->PageByNumber(uint16_t(dialog.GetValue()));
    if (!page)
        return 0;
    // The page is scrolled to even when no text position is found on it; the selection then stays
    // where it was.
    window->ScrollToPage(page);
    TextFlow* flow = window->GetCaretFlow();
    TextPos* position = flow ? PositionOnPage(flow, dialog.GetValue(), body) : nullptr;
    if (position)
    {
        SetSelection(OneCaretAt(position));
        delete position;
    }
    return 0;
}

// Climbs out of objects first, so the search is for the enclosing flow. The caller deletes the
// result, which is null when neither page shows a usable frame.
TextPos* PositionOnPage(TextFlow* flow, int pageNumber, DocumentBody* body)
{
    while (AnchoredObject* object = ObjectOfFlow(flow))
        flow = object->Anchor()->Flow();
    Page* page = body->PageByNumber(uint16_t(pageNumber));
    if (!page)
        return nullptr;
    Page* paper = page->GetPlacedPaperPage();
    // The paper page is searched second, and only when it differs from the page itself.
    Page* pages[2] = {page, paper && paper != page ? paper : nullptr};
    for (Page* on : pages)
    {
        Section* section = on ? on->GetSection() : nullptr;
        if (!section)
            continue;
        if (TextFrame* head = section->HeadOfFlow(flow))
            if (TextPos* position = ShownStart(on->FindPageFrame(head)))
                return position;
    }
    for (Page* on : pages)
    {
        Section* section = on ? on->GetSection() : nullptr;
        if (!section)
            continue;
        for (int slot = 1; slot <= section->SlotCount(); ++slot)
        {
            PageFrame* frame = on->FindPageFrame(section->HeadOfSlot(slot));
            if (!frame)
                continue;
            if (TextPos* position = ShownStart(frame))
                return position;
            // The first slot with a frame on this page decides. If its text is not shown there,
            // the search goes on to the paper page and not to the next slot.
            break;
        }
    }
    return nullptr;
}

int SelectionKeeper::PreviousLocation(bool isQuery)
{
    if (!previous_)
        return RefuseCommand(isQuery);
    if (isQuery)
        return 0;
    CancelAgainRecord();
    current_->Unhighlight();
    // The lists rotate: current A with B and C behind it becomes B with C and A, so three calls
    // come back to A. With only A and B the two change places.
    SelectionList* old = current_;
    current_ = previous_;
    previous_ = previous2_;
    previous2_ = nullptr;
    if (previous_)
        previous2_ = old;
    else
        previous_ = old;
    current_->Highlight();
    AfterMove();
    // Marks the place reached as worth keeping, so the next BeforeChange files it.
    edited_ = true;
    return 0;
}

int SelectionKeeper::RotateSelections(bool isQuery, int step)
{
    if (current_->HasAtMostOne())
        return RefuseCommand(isQuery);
    if (isQuery)
        return 0;
    CancelAgainRecord();
    // Must run before the rotation, so that a list filed now keeps its old order.
    BeforeChange();
    current_->Rotate(step);
    AfterMove();
    return 0;
}

int SelectionKeeper::MakeMark(bool isQuery)
{
    if (isQuery)
        return 0;
    Selection* current = current_->First();
    char* proposed = current ? current->NameText() : nullptr;
    SetMarkDlg dialog(proposed ? proposed : "");
    if (dialog.RunModal() == 1 && TheMarkTable)
    {
        BeginEdit();
        // The mark gets a list of its own, because the current one goes on changing and is deleted
        // in time.
        SelectionList* copy = new SelectionList();
        copy->InitCopy(current_);
        TheMarkTable->Add(dialog.GetName(), editor_->GetDocument(), copy);
        EndEdit();
    }
    // The proposed name is this method's to free, and only after the dialog that was given it has
    // run.
    delete[] proposed;
    return 0;
}
