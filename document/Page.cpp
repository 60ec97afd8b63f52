/*
 * Keeps a page linked and numbered among its section's pages, and owns the page frames that stand
 * for the layout's text frames on it. Lookups go from a flow or slot through the section to a text
 * frame, and from there to this page's own page frame. Coordinates are page-relative until the
 * origin is added. The paper sheet is one shared page per body, moved to whichever page asks for
 * it.
 */
#include "document/Page.h"

#include "document/AnchoredLayout.h"
#include "document/Document.h"
#include "document/DocumentBody.h"
#include "document/Layout.h"
#include "document/PageFrame.h"
#include "document/PageSetupSection.h"
#include "document/Section.h"
#include "document/TextFrame.h"
#include "editing/MouseModeContext.h"
#include "shell/DocumentWindow.h"
#include "shell/PagePainting.h"

Page* PageNumberPage = nullptr;

// The page links itself to its neighbours, but the section's first and last page are not set here.
// Inserted behind page 3, it becomes 4 and the old page 4 becomes 5.
Page::Page(Section* section, Page* after) : section_(section), layout_(section->GetLayout())
{
    if (after)
    {
        previous_ = after;
        next_ = after->next_;
        if (next_)
            next_->previous_ = this;
        after->next_ = this;
        numberInSection_ = uint16_t(after->numberInSection_ + 1);
        RenumberFollowing(1);
    }
    CreatePageFrames();
}

Page::~Page()
{
    // Windows and the mouse context are told while the page is still linked and has its page
    // frames. A page without a body has no document to tell.
    if (Document* document = GetDocument())
    {
        for (DocumentWindow* window = document->GetFirstWindow(); window; window = window->NextWindow())
            window->ForgetPage(this);
        if (MouseModeContext* context = document->GetMouseModeContext())
            context->OnPageDeleted(this);
    }
    if (PageNumberPage == this)
        PageNumberPage = nullptr;
    if (PaperPagePlacedAt == this)
        PaperPagePlacedAt = nullptr;
    // Walks from next_, so the pages behind close the gap in the numbering; this page's own number
    // stays.
    RenumberFollowing(-1);
    if (previous_)
        previous_->next_ = next_;
    if (next_)
        next_->previous_ = previous_;
    // next_ and previous_ still name the old neighbours here, so deleting the only page leaves the
    // section with null at both ends.
    if (section_->GetFirstPage() == this)
        section_->SetFirstPage(next_);
    if (section_->GetLastPage() == this)
        section_->SetLastPage(previous_);
    // The page frames go all together: none of them needs unlinking from the others.
    PageFrame* pageFrame = firstPageFrame_;
    // The list is emptied before the deletions, so the page no longer refers to frames that are
    // going away.
    firstPageFrame_ = nullptr;
    lastPageFrame_ = nullptr;
    while (pageFrame)
    {
        // Read before the delete, which takes the link with it.
        PageFrame* next = pageFrame->GetNextOnPage();
        pageFrame->SetFlags(PageFrame::FlagBeingDeleted, 0);
        delete pageFrame;
        pageFrame = next;
    }
}

void Page::RenumberFollowing(int delta)
{
    for (Page* page = next_; page; page = page->next_)
        page->numberInSection_ = uint16_t(page->numberInSection_ + delta);
}

void Page::CreatePageFrames()
{
    for (int n = 1; n <= layout_->FlowCount(); ++n)
    {
        // Starts at null for each flow, so the page frames of one flow are not chained to those of
        // another.
        PageFrame* previous = nullptr;
        for (TextFrame* frame = layout_->FlowHead(n); frame; frame = frame->NextInFlow())
            previous = PageFrame::CreateAfter(frame, previous, this);
    }
}

// Works in two steps: the page frame that continues each flow behind this page's last one is
// reset, then everything on the page is marked dirty.
void Page::Reformat()
{
    for (int n = 1; n <= layout_->FlowCount(); ++n)
    {
        TextFrame* last = layout_->FlowHead(n);
        // A flow without frames leaves this null, which FindPageFrame answers with null.
        while (last && last->NextInFlow())
            last = last->NextInFlow();
        if (PageFrame* pageFrame = FindPageFrame(last))
        {
            pageFrame->MarkDirty(1);
            if (PageFrame* following = pageFrame->NextInFlow())
                following->Reset();
        }
    }
    for (PageFrame* pageFrame = firstPageFrame_; pageFrame; pageFrame = pageFrame->GetNextOnPage())
        pageFrame->MarkDirty(1);
}

Page* Page::NextInDocument() const
{
    if (next_)
        return next_;
    // Pages of other kinds of layout have neighbours only inside their own section.
    if (layout_->Kind() != LayoutOrdinary)
        return nullptr;
    // Sections without pages are passed over.
    for (Section* section = section_->Next(); section; section = section->Next())
        if (section->GetFirstPage())
            return section->GetFirstPage();
    return nullptr;
}

Page* Page::PreviousInDocument() const
{
    if (previous_)
        return previous_;
    if (layout_->Kind() != LayoutOrdinary)
        return nullptr;
    for (Section* section = section_->Previous(); section; section = section->Previous())
        if (section->GetLastPage())
            return section->GetLastPage();
    return nullptr;
}

// A linear search of this page's list. Null is accepted so that callers can pass on the result of
// a chain walk untested.
PageFrame* Page::FindPageFrame(const TextFrame* frame) const
{
    if (!frame)
        return nullptr;
    for (PageFrame* pageFrame = firstPageFrame_; pageFrame; pageFrame = pageFrame->GetNextOnPage())
        if (pageFrame->GetTextFrame() == frame)
            return pageFrame;
    return nullptr;
}

PageFrame* Page::PageFrameOfFlow(const TextFlow* flow) const
{
    return FindPageFrame(section_->HeadOfFlow(flow));
}

PageFrame* Page::LastPageFrameOfFlow(const TextFlow* flow) const
{
    TextFrame* last = section_->HeadOfFlow(flow);
    while (last && last->NextInFlow())
        last = last->NextInFlow();
    return FindPageFrame(last);
}

PageFrame* Page::PageFrameOfSlot(int slot) const
{
    return FindPageFrame(section_->HeadOfSlot(slot));
}

TextFlow* Page::FlowOfPageFrame(const PageFrame* pageFrame) const
{
    return pageFrame ? section_->FlowOfFrame(pageFrame->GetTextFrame()) : nullptr;
}

DocumentBody* Page::GetBody() const
{
    return section_->GetBody();
}

Document* Page::GetDocument() const
{
    DocumentBody* body = GetBody();
    return body ? body->GetDocument() : nullptr;
}

// A shift without scaling: with the origin at (100, 200), the rectangle (0, 0, 50, 60) becomes
// (100, 200, 150, 260).
IntRect Page::RectToDocument(const IntRect& rect) const
{
    return IntRect(rect.left + origin_.x, rect.top + origin_.y, rect.right + origin_.x, rect.bottom + origin_.y);
}

int32_t Page::GetWidth() const
{
    return layout_->Width();
}

int32_t Page::GetHeight() const
{
    return layout_->Height();
}

IntRect Page::GetRect() const
{
    return IntRect(origin_.x, origin_.y, origin_.x + GetWidth(), origin_.y + GetHeight());
}

// Not const, because asking for the sheet moves the shared paper page here. Without a paper page
// the page's own rectangle serves.
IntRect Page::GetSheetRect()
{
    Page* paper = GetPlacedPaperPage();
    return paper ? paper->GetRect() : GetRect();
}

AnchoredObject* Page::GetAnchoredObject() const
{
    if (!layout_->IsInline())
        return nullptr;
    DocumentBody* body = GetBody();
    return body ? body->FindAnchoredLayoutFor(layout_) : nullptr;
}

Page* Page::GetPlacedPaperPage()
{
    // Cleared first, so it names a page only after the paper has really been placed around one;
    // the early returns leave it null.
    PaperPagePlacedAt = nullptr;
    if (layout_->IsInline())
        return nullptr;
    if (layout_->IsPageSetup())
        return this;
    DocumentBody* body = GetBody();
    PageSetupSection* pageSetup = body ? body->GetPageSetupSection() : nullptr;
    if (!pageSetup || !pageSetup->GetPaperPage())
        return nullptr;
    PaperPagePlacedAt = this;
    // The paper page's rectangle fits this page only until another page has it placed, so use it
    // before asking for another.
    pageSetup->PlaceAt(origin_.x, origin_.y);
    return pageSetup->GetPaperPage();
}
