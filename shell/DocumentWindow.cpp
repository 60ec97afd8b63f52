#include "shell/DocumentWindow.h"

#include "editing/EditController.h"

DocumentWindow::DocumentWindow(Document* document) : document_(document), editor_(new EditController(this))
{
}

DocumentWindow::~DocumentWindow()
{
    if (CurrentDocumentWindow == this)
        CurrentDocumentWindow = nullptr;
    delete editor_;
}

int DocumentWindow::HandleCommand(int id, int code, LPARAM argument)
{
    return editor_->Command(id, code, argument);
}
