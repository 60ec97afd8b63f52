#include "shell/DocumentWindow.h"

#include "document/Document.h"
#include "document/DocumentBody.h"
#include "document/FlowFormatting.h"
#include "editing/EditController.h"
#include "editing/SelectionList.h"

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

int DocumentWindow::GetCaretPageNumber() const
{
    DocumentBody* body = document_->GetBody();
    TextPos* caret = editor_->GetSelectionList()->GetCaret(nullptr);
    Page* page = caret ? PageOfPosition(caret) : nullptr;
    return page ? body->PageNumberOf(page) : body->GetFirstPageNumber();
}

TextFlow* DocumentWindow::GetCaretFlow() const
{
    TextPos* caret = editor_->GetSelectionList()->GetCaret(nullptr);
    return caret ? caret->Flow() : nullptr;
}

Page* DocumentWindow::GetCaretBodyPage() const
{
    TextPos* caret = editor_->GetSelectionList()->GetCaret(nullptr);
    return caret ? PageOfPosition(caret) : nullptr;
}
