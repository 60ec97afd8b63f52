#include "editing/LayoutCommands.h"

#include "document/AnchoredLayout.h"
#include "document/Document.h"
#include "document/DocumentBody.h"
#include "document/InlineSection.h"
#include "document/Page.h"
#include "editing/CommandRouter.h"
#include "editing/EditController.h"
#include "editing/EditLoop.h"
#include "editing/Selection.h"
#include "editing/SelectionList.h"
#include "platform/win32/User.h"
#include "shell/DocumentWindow.h"
#include "shell/MakeTableDialog.h"

namespace {

constexpr int KindMakeTable = 33;
constexpr int Grayed = 1;

} // namespace

int LayoutCommands::FrameQuery(int id)
{
    switch (id)
    {
    case MakeTableCommand:
        return CurrentDocumentWindow != nullptr ? 0 : Grayed;
    default:
        return Grayed;
    }
}

int LayoutCommands::FrameCommand(int id, int code, LPARAM argument)
{
    (void)argument;
    Refresh();
    int state = FrameQuery(id);
    if (IsStateQuery(code))
        return state;
    if (state & Grayed)
    {
        MessageBeep(MB_OK);
        return 0;
    }
    switch (id)
    {
    case MakeTableCommand:
        MakeTable();
        break;
    default:
        break;
    }
    return 0;
}

void LayoutCommands::MakeTable()
{
    DocumentWindow* window = CurrentDocumentWindow;
    if (!window)
        return;
    MakeTableDialog dialog;
    if (dialog.RunModal() != 1)
        return;
    EditController* editor = window->GetEditController();
    DocumentBody* body = editor->GetBody();
    InlineSection* last = nullptr;
    {
        EditLoop loop(editor, KindMakeTable);
        while (Selection* selection = loop.Next())
        {
            // The body warns once when it is full; no further table gets an object id.
            if (!body->CanAddObject())
                break;
            loop.Begin();
            InlineSection* section = InlineSection::CreateTable(body, dialog.GetTableWidth(), dialog.GetTableHeight(),
                                                                dialog.GetColumns(), dialog.GetRows());
            if (!section)
                continue;
            AnchoredLayout* object =
                AnchoredLayout::CreateAroundSection(body, selection->GetStart(), section->GetPage()->GetLayout(), section);
            section->SetOwnerObject(object);
            editor->InsertItemReference(object, selection);
            last = section;
        }
    }
    if (!last)
        return;
    if (TextFlow* first = last->FlowAt(1))
    {
        Selection* whole = new Selection();
        whole->InitWholeFlow(first);
        SelectionList* list = new SelectionList();
        list->InitWithOne(whole);
        editor->SetAndShow(list);
    }
    body->SetModified(true);
}

int LayoutCommands::PageCommand(int id, int code, LPARAM argument)
{
    (void)id;
    (void)argument;
    return RefuseCommand(IsStateQuery(code));
}
