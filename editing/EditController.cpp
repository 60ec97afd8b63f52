#include "editing/EditController.h"

#include "document/Document.h"
#include "document/DocumentBody.h"
#include "editing/Again.h"
#include "editing/CharacterCommands.h"
#include "editing/CommandRouter.h"
#include "editing/ParagraphCommands.h"
#include "editing/SelectionKeeper.h"
#include "editing/SelectionList.h"
#include "editing/UndoHistory.h"
#include "foundation/AbbrevTable.h"
#include "foundation/MemoryManager.h"
#include "foundation/SjisText.h"
#include "foundation/TextFlow.h"
#include "foundation/TextPos.h"
#include "shell/Cursors.h"
#include "shell/DocumentWindow.h"
#include "shell/Settings.h"
#include "platform/win32/User.h"

namespace {

constexpr int CommandSelectAllFlow = 0x2210;
constexpr int CommandSelectAll = 0x2211;
constexpr int CommandSearchQuickly = 0x221C;
constexpr int CommandMakeMark = 0x221F;
// The undo kind of an inserted short sentence.
constexpr int KindShortSentence = 40;

} // namespace

EditController::EditController(DocumentWindow* window)
    : window_(window),
      keeper_(new SelectionKeeper(this)),
      characterCommands_(new CharacterCommands(this)),
      paragraphCommands_(new ParagraphCommands(this))
{
    TextFlow* flow = GetBody() ? GetBody()->FirstMainFlow() : nullptr;
    if (!flow)
        return;
    TextPos* start = flow->CreateStartPos();
    Selection* selection = new Selection();
    selection->InitAt(start);
    delete start;
    keeper_->GetCurrent()->InitWithOne(selection);
    AfterMove();
}

EditController::~EditController()
{
    delete paragraphCommands_;
    delete characterCommands_;
    delete keeper_;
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

void EditController::BeginEdit()
{
    keeper_->BeginEdit();
}

void EditController::EndEdit()
{
    keeper_->EndEdit();
    if (DocumentBody* body = GetBody())
        body->SetModified(true);
}

void EditController::BeforeMove()
{
    keeper_->BeforeChange();
}

void EditController::AfterMove()
{
    if (Selection* current = GetFirstSelection())
        current->UpdateTypingAttributes();
    if (window_)
        window_->ScrollCaretIntoView();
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
    const bool single = list->HasAtMostOne();
    list->KeepFirst();
    const Selection before(*list->First());
    list->First()->MoveCommand(id);
    if (BeepIfCannotMove && single && list->First()->Equals(before))
        MessageBeep(MB_OK);
    AfterMove();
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
    FreeBlock(codes);
}

void EditController::InsertText(const CharCode* codes, int count, int kind)
{
    SelectionList* list = GetSelectionList();
    UndoHistory* history = GetBody()->GetUndoHistory();
    BeginEdit();
    list->DropNested();
    history->BeginGroup(list, kind);
    for (Selection* current = list->First(); current; current = static_cast<Selection*>(current->Next()))
    {
        const bool wasEmpty = current->IsEmpty();
        TextPos oldEnd(*current->GetEnd());
        current->CollapseToStart();
        current->InsertCodes(codes, count);
        history->RecordChange(current, ChangeInserted);
        if (!wasEmpty)
        {
            // The text it had selected now follows the new text.
            Selection replaced;
            replaced.InitSpan(current->GetEnd(), &oldEnd);
            history->RecordChange(&replaced, ChangeRemoved);
            replaced.DeleteText();
        }
        current->CollapseToEnd();
    }
    history->EndGroup(list);
    EndEdit();
}

void EditController::SelectAll(bool allFlows)
{
    Selection* current = GetFirstSelection();
    if (!current)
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
        whole->InitWholeFlow(current->GetFlow());
        list->InitWithOne(whole);
    }
    keeper_->SetSelection(list);
    EndBusy();
}

int EditController::Command(int id, int code, LPARAM argument)
{
    (void)argument;
    const bool isQuery = IsStateQuery(code);
    if (window_ && window_->IsMouseButtonHeld())
        return RefuseCommand(isQuery);
    if (id >= 0x2215 && id <= 0x221A)
        return keeper_->Command(isQuery, id);
    switch (id)
    {
    case CommandSelectAllFlow:
    case CommandSelectAll:
        if (!isQuery)
            SelectAll(id == CommandSelectAllFlow);
        return 0;
    case CommandMakeMark:
        return keeper_->Command(isQuery, id);
    case CommandSearchQuickly:
    {
        char* text = GetFirstSelection() ? GetFirstSelection()->NameText() : nullptr;
        const bool usable = text && text[0];
        if (usable && !isQuery)
            GetDocument()->Search(text, false, false);
        delete[] text;
        return usable ? 0 : RefuseCommand(isQuery);
    }
    default:
        return RefuseCommand(isQuery);
    }
}

void EditController::InsertEmbeddedItem(CharCode code, TextPos* position)
{
    position->Insert(&code, 1, position->AttrForTyping(true));
}
