#include "editing/EditController.h"

#include "document/Document.h"
#include "document/DocumentBody.h"
#include "editing/Again.h"
#include "editing/CharacterCommands.h"
#include "editing/CommandRouter.h"
#include "editing/ParagraphCommands.h"
#include "editing/SelectionList.h"
#include "foundation/TextFlow.h"
#include "foundation/TextPos.h"
#include "shell/DocumentWindow.h"

EditController::EditController(DocumentWindow* window)
    : window_(window),
      selections_(new SelectionList()),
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
    selections_->InitWithOne(selection);
    selections_->Highlight();
}

EditController::~EditController()
{
    delete paragraphCommands_;
    delete characterCommands_;
    delete selections_;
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

Selection* EditController::GetFirstSelection() const
{
    return selections_->First();
}

void EditController::MoveCursor(int id)
{
    CancelAgainRecord();
    ResetAgainText();
    if (!selections_->First())
        return;
    selections_->KeepFirst();
    selections_->First()->MoveCommand(id);
}

int EditController::Command(int id, int code, LPARAM argument)
{
    (void)id;
    (void)argument;
    return RefuseCommand(IsStateQuery(code));
}

void EditController::InsertEmbeddedItem(CharCode code, TextPos* position)
{
    position->Insert(&code, 1, position->AttrForTyping(true));
}
