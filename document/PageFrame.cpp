#include "document/PageFrame.h"

#include "document/AnchoredObject.h"
#include "document/Document.h"
#include "document/DocumentBody.h"
#include "document/Layout.h"
#include "document/Page.h"
#include "document/Section.h"
#include "document/TextFrame.h"
#include "document/TextLine.h"
#include "foundation/TextFlow.h"
#include "foundation/TextPos.h"
#include "shell/WindowList.h"

PageFrame::~PageFrame()
{
    if (body_)
        body_->ForgetFrameMarks();
    if (IsPending() && body_)
        body_->CountPendingFrame(-1);
    body_ = nullptr;
    // The flow of the frame's own positions as well as the one its section's slot names: while a
    // section changes its layout the slot may name none, and the flow must not keep this frame.
    // The paragraphs' records of the frame go with its lines.
    TextFlow* shown = Flow();
    FreeLines();
    if (shown)
        shown->ForgetPageFrame(this);
    if (TextFlow* flow = FlowFromSection(); flow && flow != shown)
        flow->ForgetPageFrame(this);
    if (flags_ & FlagBeingDeleted)
        return;
    if (previousInChain_)
        previousInChain_->nextInChain_ = nextInChain_;
    if (nextInChain_)
        nextInChain_->previousInChain_ = previousInChain_;
    if (!page_)
        return;
    PageFrame* before = nullptr;
    for (PageFrame* each = page_->GetFirstPageFrame(); each && each != this; each = each->nextOnPage_)
        before = each;
    if (before)
        before->nextOnPage_ = nextOnPage_;
    else if (page_->GetFirstPageFrame() == this)
        page_->SetFirstPageFrame(nextOnPage_);
    if (page_->GetLastPageFrame() == this)
        page_->SetLastPageFrame(before);
}

void PageFrame::Init(TextFrame* frame, Page* page)
{
    previousInChain_ = nullptr;
    nextInChain_ = nullptr;
    nextOnPage_ = nullptr;
    start_ = nullptr;
    end_ = nullptr;
    laidOutEnd_ = nullptr;
    frame_ = frame;
    page_ = page;
    if (IsPending() && body_)
        body_->CountPendingFrame(-1);
    body_ = page->GetBody();
    flags_ = (flags_ & ~FlagInitCleared) | FlagDirty;
    if (body_)
        body_->CountPendingFrame(1);
    if (PageFrame* last = page->GetLastPageFrame())
        last->nextOnPage_ = this;
    else
        page->SetFirstPageFrame(this);
    page->SetLastPageFrame(this);
}

PageFrame* PageFrame::CreateAfter(TextFrame* frame, PageFrame* previous, Page* page)
{
    PageFrame* pageFrame = new PageFrame;
    pageFrame->Init(frame, page);
    pageFrame->LinkAfter(previous);
    pageFrame->SetUpLines();
    return pageFrame;
}

PageFrame* PageFrame::CreateBefore(TextFrame* frame, Page* page, PageFrame* next)
{
    PageFrame* pageFrame = new PageFrame;
    pageFrame->Init(frame, page);
    pageFrame->LinkBefore(next);
    pageFrame->SetUpLines();
    return pageFrame;
}

void PageFrame::LinkAfter(PageFrame* previous)
{
    if (!previous)
        return;
    nextInChain_ = previous->nextInChain_;
    if (nextInChain_)
        nextInChain_->previousInChain_ = this;
    previous->nextInChain_ = this;
    previousInChain_ = previous;
}

void PageFrame::LinkBefore(PageFrame* next)
{
    if (!next)
        return;
    previousInChain_ = next->previousInChain_;
    if (previousInChain_)
        previousInChain_->nextInChain_ = this;
    next->previousInChain_ = this;
    nextInChain_ = next;
}

void PageFrame::SetUpLines()
{
    // New positions at the flow's start, and for a new frame a new place in the chain.
    if (body_)
        body_->ForgetFrameMarks();
    FreeLines();
    lineRing_ = TextLine::Create(this, nullptr);
    TextFlow* flow = FlowFromSection();
    if (flow && flow->FirstParagraph())
    {
        start_ = flow->CreateStartPos();
        end_ = flow->CreateStartPos();
        laidOutEnd_ = flow->CreateStartPos();
    }
    MarkDirty(1);
    flags_ |= FlagRepaintWhole;
}

void PageFrame::FreeLines()
{
    DestroyLineRing();
    delete start_;
    delete end_;
    delete laidOutEnd_;
    start_ = nullptr;
    end_ = nullptr;
    laidOutEnd_ = nullptr;
}

// Flow order

PageFrame* PageFrame::NextInFlow() const
{
    if (nextInChain_)
        return nextInChain_;
    if (frame_->GetLayout()->Kind() != LayoutOrdinary)
        return nullptr;
    TextFlow* flow = page_->FlowOfPageFrame(this);
    if (!flow)
        return nullptr;
    if (Page* next = page_->GetNext())
        return next->PageFrameOfFlow(flow);
    for (Section* section = page_->GetSection()->Next(); section; section = section->Next())
        if (PageFrame* found = section->FindPageFrameOfFlow(flow))
            return found;
    return nullptr;
}

PageFrame* PageFrame::PreviousInFlow() const
{
    if (previousInChain_)
        return previousInChain_;
    if (frame_->GetLayout()->Kind() != LayoutOrdinary)
        return nullptr;
    TextFlow* flow = page_->FlowOfPageFrame(this);
    if (!flow)
        return nullptr;
    if (Page* previous = page_->GetPrevious())
        return previous->LastPageFrameOfFlow(flow);
    for (Section* section = page_->GetSection()->Previous(); section; section = section->Previous())
        if (PageFrame* found = section->LastPageFrameOfFlow(flow))
            return found;
    return nullptr;
}

PageFrame* PageFrame::NextInFlowOrNewPage()
{
    if (PageFrame* next = NextInFlow())
        return next;
    if (frame_->GetLayout()->Kind() != LayoutOrdinary)
    {
        if (TextFlow* flow = FlowFromSection())
            flow->SetOverflow(true);
        return nullptr;
    }
    Section* section = page_->GetSection();
    Page* added = section->AppendPages(1);
    PageFrame* next = NextInFlow();
    if (added)
        added->InvalidateInAllWindows();
    if (Section* following = section->Next())
        section->GetBody()->InvalidatePagesFrom(following);
    return next;
}

void PageFrame::DropFollowingPages()
{
    // Frames of the chain on this page are not "following pages": the page itself must stay.
    PageFrame* next = NextInFlow();
    while (next && next->GetPage() == page_)
        next = next->NextInFlow();
    if (next)
        Section::RemovePagesFrom(next->GetPage());
}

bool PageFrame::IsFlowHead() const
{
    return frame_->GetLayout()->FlowNumberOfHead(frame_) != 0;
}

TextFlow* PageFrame::FlowFromSection() const
{
    return page_ ? page_->FlowOfPageFrame(this) : nullptr;
}

TextFlow* PageFrame::Flow() const
{
    if (start_)
        if (TextFlow* flow = start_->Flow())
            return flow;
    return FlowFromSection();
}

PageFrame* PageFrame::OutermostFirstFrame() const
{
    TextFlow* flow = Flow();
    PageFrame* first = flow ? flow->FirstPageFrame() : nullptr;
    // Each step climbs one nesting level out, so the walk ends at the body's own flows.
    while (first && first->GetPage())
    {
        AnchoredObject* object = first->GetPage()->GetAnchoredObject();
        TextFlow* outer = object && object->Anchor() ? object->Anchor()->Flow() : nullptr;
        PageFrame* outerFirst = outer ? outer->FirstPageFrame() : nullptr;
        if (!outerFirst)
            break;
        first = outerFirst;
    }
    return first;
}

bool PageFrame::IsFormattedEmpty() const
{
    return !(flags_ & FlagDirty) && (flags_ & FlagFlowEnds) && !FirstVisibleLine();
}

// Geometry

IntRect PageFrame::GetFrameRect() const
{
    return IntRect(frame_->X(), frame_->Y(), frame_->X() + frame_->Width(), frame_->Y() + frame_->Height());
}

POINT PageFrame::GetOriginInDocument() const
{
    return page_->ToDocument(POINT{frame_->X(), frame_->Y()});
}

IntRect PageFrame::GetRectInDocument() const
{
    return page_->RectToDocument(GetFrameRect());
}

IntRect PageFrame::GetTextRectInDocument() const
{
    return page_->RectToDocument(InnerRect());
}

IntRect PageFrame::InnerRect() const
{
    IntRect rect = GetFrameRect();
    if (GetTopMargin() > 0)
        rect.top += GetTopMargin();
    if (GetBottomMargin() > 0)
        rect.bottom -= GetBottomMargin();
    if (GetLeftMargin() > 0)
        rect.left += GetLeftMargin();
    if (GetRightMargin() > 0)
        rect.right -= GetRightMargin();
    if (rect.left > rect.right)
        rect.left = rect.right = (rect.left + rect.right) / 2;
    if (rect.top > rect.bottom)
        rect.top = rect.bottom = (rect.top + rect.bottom) / 2;
    return rect;
}

int32_t PageFrame::GetTopMargin() const
{
    return frame_->GetMargins().top;
}

int32_t PageFrame::GetBottomMargin() const
{
    return frame_->GetMargins().bottom;
}

int32_t PageFrame::GetLeftMargin() const
{
    return frame_->GetMargins().left;
}

int32_t PageFrame::GetRightMargin() const
{
    return frame_->GetMargins().right;
}

// Lines and formatting state

void PageFrame::DestroyLineRing()
{
    if (!lineRing_)
        return;
    lineRing_->DeleteFollowing();
    TextLine::Destroy(lineRing_);
    lineRing_ = nullptr;
}

POINT PageFrame::LocalToPage(POINT local) const
{
    const IntRect rect = GetFrameRect();
    TextFlow* flow = FlowFromSection();
    if (flow && flow->IsVertical())
        return POINT{rect.right - local.y, rect.top + local.x};
    return POINT{rect.left + local.x, rect.top + local.y};
}

TextLine* PageFrame::FirstVisibleLine() const
{
    if (!lineRing_)
        return nullptr;
    TextLine* first = lineRing_->Next();
    return first && !first->IsSentinel() ? first : nullptr;
}

TextLine* PageFrame::FirstLine()
{
    EnsureFormatted();
    return FirstVisibleLine();
}

TextLine* PageFrame::LastLine()
{
    EnsureFormatted();
    TextLine* last = FirstVisibleLine();
    if (last)
        while (TextLine* next = last->Next())
            last = next;
    return last;
}

void PageFrame::ChangeFlags(uint32_t flags)
{
    const bool was = IsPending();
    flags_ = flags;
    if (body_ && was != IsPending())
        body_->CountPendingFrame(was ? -1 : 1);
}

bool PageFrame::FrontHasPassed() const
{
    if (IsPending())
        return false;
    if (body_ && body_->PendingFrames() == 0)
        return true;
    // No frame before this one is pending when the walk back meets the front (everything up to it
    // is final) or the flow's start first, or when the front lies ahead. Both ways are walked in
    // step, so the answer costs the distance to the nearer of the front and a pending frame.
    TextFlow* flow = FlowFromSection();
    const PageFrame* front = flow ? flow->ResumeFrame() : nullptr;
    if (this == front)
        return true;
    const PageFrame* back = PreviousInFlow();
    const PageFrame* ahead = NextInFlow();
    while (back || ahead)
    {
        if (back)
        {
            if (back == front)
                return true;
            if (back->IsPending())
                return false;
            back = back->PreviousInFlow();
        }
        if (ahead)
        {
            if (front && ahead == front)
                return true;
            ahead = ahead->NextInFlow();
        }
    }
    return true;
}

PageFrame* PageFrame::LastInFlow() const
{
    PageFrame* last = const_cast<PageFrame*>(this);
    TextFlow* flow = FlowFromSection();
    if (flow && frame_->GetLayout()->Kind() == LayoutOrdinary && body_)
    {
        // The flow's frames on later pages and sections follow each other; the last section
        // that shows the flow holds its last frame.
        for (Section* section = body_->LastSection(); section && section != page_->GetSection();
             section = body_->PreviousSection(section))
            if (PageFrame* found = section->LastPageFrameOfFlow(flow))
            {
                last = found;
                break;
            }
        if (last == this)
            if (PageFrame* found = page_->GetSection()->LastPageFrameOfFlow(flow))
                last = found;
    }
    while (PageFrame* next = last->NextInFlow())
        last = next;
    return last;
}

void PageFrame::MarkDirty(int on)
{
    TextFlow* flow = FlowFromSection();
    PageFrame* previous = flow ? PreviousInFlow() : nullptr;
    if (on)
    {
        const bool passed = !previous || previous->FrontHasPassed();
        ChangeFlags(flags_ | FlagDirty);
        if (!flow)
            return;
        flow->SetOverflow(false);
        flow->MarkNeedsFormat();
        if (passed)
            flow->SetResumeFrame(previous);
        // Only this frame waits: the frames after it keep their lines and their paragraphs'
        // records until they are laid out again.
        ChangeFlags(flags_ | FlagBehindFront);
        return;
    }
    ChangeFlags(flags_ & ~FlagDirty);
    if (!flow)
        return;
    flow->SetOverflow(false);
    if (previous && !previous->FrontHasPassed())
    {
        ChangeFlags(flags_ | FlagBehindFront);
        return;
    }
    // The front advances over this frame and the clean frames after it. This frame was just laid
    // out and the frames marked BehindFront were laid out since their paragraphs recorded them:
    // their paragraphs now know where they start. The other frames still hold their records, so
    // where no frame of the body is pending any more, the front goes to the flow's end at once.
    PageFrame* last = this;
    for (PageFrame* frame = this; frame;)
    {
        if (frame == this || (frame->flags_ & FlagBehindFront))
        {
            frame->RecordParagraphHolders();
            frame->ChangeFlags(frame->flags_ & ~FlagBehindFront);
        }
        else if (body_ && body_->PendingFrames() == 0)
        {
            last = frame->LastInFlow();
            break;
        }
        last = frame;
        PageFrame* next = frame->NextInFlow();
        if (!next || (next->flags_ & FlagDirty))
            break;
        frame = next;
    }
    flow->SetResumeFrame(last);
    if (DocumentBody* body = flow->Body())
        if (Document* document = body->GetDocument())
            document->GetWindowList()->DeferCaretUpdates();
}

void PageFrame::RecordParagraphHolders()
{
    if (!lineRing_)
        return;
    // The lines past the visible ones no longer show the paragraphs they begin.
    for (TextLine* line = lineRing_->RingNext(); !line->IsSentinel(); line = line->RingNext())
        if (line->StartPos()->AtParagraphStart())
        {
            Paragraph* paragraph = line->StartPos()->Paragraph();
            if (!line->IsOverflow())
            {
                // A later frame the front has yet to pass still shows the paragraph's start:
                // should the text move back to it with that frame left as it is, the record is
                // that frame's again when the front passes it.
                PageFrame* held = paragraph->StartFrame();
                if (held && held != this && held->HoldsStartOf(paragraph))
                    held->ChangeFlags(held->flags_ | FlagBehindFront);
                paragraph->SetStartFrame(this);
            }
            else if (paragraph->StartFrame() == this)
                paragraph->SetStartFrame(nullptr);
        }
}

bool PageFrame::HoldsStartOf(Paragraph* paragraph) const
{
    TextPos start(paragraph, 0);
    return start_ && end_ && !TextPosBefore(&start, start_) &&
           ((flags_ & FlagFlowEnds) || TextPosBefore(&start, end_));
}

void PageFrame::ClearLines()
{
    if (!lineRing_)
        lineRing_ = TextLine::Create(this, nullptr);
    else
        lineRing_->DeleteFollowing();
}

bool PageFrame::RingIsEmpty() const
{
    return lineRing_ && lineRing_->RingNext() == lineRing_;
}

POINT PageFrame::PageToLocal(POINT point) const
{
    const IntRect rect = GetFrameRect();
    TextFlow* flow = FlowFromSection();
    if (flow && flow->IsVertical())
        return POINT{point.y - rect.top, rect.right - point.x};
    return POINT{point.x - rect.left, point.y - rect.top};
}

int32_t PageFrame::BlockToPage(int32_t cross) const
{
    const IntRect rect = GetFrameRect();
    TextFlow* flow = FlowFromSection();
    return flow && flow->IsVertical() ? rect.right - cross : rect.top + cross;
}

void PageFrame::Relayout()
{
    DestroyLineRing();
    lineRing_ = TextLine::Create(this, nullptr);
    MarkDirty(1);
    flags_ |= FlagRepaintWhole;
}

void PageFrame::Reset()
{
    SetUpLines();
}

void PageFrame::MarkDirtyAndNext()
{
    MarkDirty(1);
    if (PageFrame* next = NextInFlow())
        next->Reset();
    if (frame_->GetLayout()->Kind() != LayoutOrdinary)
        if (PageFrame* previous = PreviousInFlow())
            previous->Relayout();
}
