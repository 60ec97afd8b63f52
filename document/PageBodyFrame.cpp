/*
 * Passes each change of this frame's cell size on to the sections of the document it belongs to,
 * which it finds by searching the open documents.
 */
#include "document/PageBodyFrame.h"

#include "document/Document.h"
#include "document/DocumentBody.h"
#include "document/Section.h"
#include "shell/DocumentList.h"

PageBodyFrame::PageBodyFrame(GridNode* cell) : Frame(cell) {}

Frame* PageBodyFrame::CloneInto(GridNode* cell)
{
    return new PageBodyFrame(cell);
}

DocumentBody* PageBodyFrame::FindBody() const
{
    for (Document* document = GetFirstDocument(); document; document = document->NextLink())
    {
        DocumentBody* body = document->GetBody();
        if (body && body->GetPageBodyFrame() == this)
            return body;
    }
    return nullptr;
}

void PageBodyFrame::OnChanged()
{
    DocumentBody* body = FindBody();
    // A frame that no open document uses as its page body has nothing to resize.
    if (!body)
        return;
    for (int n = 1; n <= body->SectionCount(); ++n)
        body->SectionAt(n)->ResizeLayout(CellWidth(), CellHeight());
}
