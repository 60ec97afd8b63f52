// The pages a document window relates its caret and its inner pages to: the body page behind an
// inline object's page or behind the paper page, and the caret's place for the page readout.
#include "document/AnchoredObject.h"
#include "document/Document.h"
#include "document/DocumentBody.h"
#include "document/FlowFormatting.h"
#include "document/Layout.h"
#include "document/Page.h"
#include "document/PageFrame.h"
#include "document/TextLine.h"
#include "editing/EditController.h"
#include "editing/SelectionList.h"
#include "foundation/TextFlow.h"
#include "foundation/TextPos.h"
#include "shell/DocumentWindow.h"

TextPos* DocumentWindow::GetCaretPosition() const
{
    return editor_ ? editor_->GetSelectionList()->GetCaret(nullptr) : nullptr;
}

Page* DocumentWindow::GetBodyPage(Page* page)
{
    // A page of an inline object: the page that shows the object's character, climbing nested
    // objects.
    for (int depth = 0; page && depth < 64; ++depth)
    {
        AnchoredObject* object = page->GetAnchoredObject();
        if (!object)
            break;
        TextPos* anchor = object->Anchor();
        Page* outer = anchor ? PageOfPosition(anchor) : nullptr;
        if (!outer || outer == page)
            break;
        page = outer;
    }
    if (page && page->GetLayout() && page->GetLayout()->IsPageSetup())
        return GetCurrentPage();
    return page;
}

Page* DocumentWindow::GetCaretBodyPage()
{
    TextPos* caret = GetCaretPosition();
    return caret ? GetBodyPage(PageOfPosition(caret)) : nullptr;
}

bool DocumentWindow::GetCaretLocation(int* pageNumber, int* lineCount, bool* inTable)
{
    *pageNumber = 0;
    *lineCount = 0;
    *inTable = false;
    TextPos* caret = GetCaretPosition();
    if (!caret || !document_)
        return false;
    Page* page = GetCaretBodyPage();
    if (page)
        *pageNumber = document_->GetBody()->PageNumberOf(page);
    TextFlow* flow = caret->Flow();
    *inTable = flow && flow->InInlineObject();
    TextLine* line = LineOfPosition(caret);
    if (line && !line->IsSentinel())
    {
        int count = 1;
        for (TextLine* walk = line->Frame()->FirstLine(); walk && walk != line && !walk->IsSentinel(); walk = walk->RingNext())
            ++count;
        *lineCount = count;
    }
    return true;
}

bool DocumentWindow::GetCaretLocation(int* page, int* line)
{
    int number = 0;
    int count = 0;
    bool inTable = false;
    if (!GetCaretLocation(&number, &count, &inTable) || count == 0)
        return false;
    *page = number;
    *line = count;
    return true;
}
