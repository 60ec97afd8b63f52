// From a document point to a text position, through the page, the page frame, the line and the
// character, entering inline objects; and from a text range to the view area to repaint.
#include <algorithm>

#include "document/Document.h"
#include "document/DocumentBody.h"
#include "document/FlowFormatting.h"
#include "document/Page.h"
#include "document/PageFrame.h"
#include "document/TextLine.h"
#include "foundation/TextFlow.h"
#include "foundation/TextPos.h"
#include "shell/DocumentWindow.h"
#include "shell/Invalidation.h"

namespace {

// The end condition of the line loops: the lines form a ring, and the sentinel or the first
// overflow line stops the walk.
bool IsVisibleLine(const TextLine* line)
{
    return line && !line->IsSentinel() && !line->IsOverflow();
}

// The right and bottom edges are outside, so of two adjoining rectangles only one holds a point on
// their common edge.
bool Holds(const IntRect& r, POINT p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// A frame without a flow counts as horizontal.
bool IsVertical(const PageFrame* frame)
{
    TextFlow* flow = frame->FlowFromSection();
    return flow && flow->IsVertical();
}

// The frame-local cross coordinate of a document point.
int CrossOf(const PageFrame* frame, POINT point)
{
    return frame->PageToLocal(frame->GetPage()->FromDocument(point)).y;
}

// The document rectangle of the frame limited across the lines to [c0, c1).
IntRect CrossBand(const PageFrame* frame, int c0, int c1)
{
    const IntRect rect = frame->GetRectInDocument();
    IntRect band = rect;
    // In vertical text the cross coordinate starts at the right edge and grows to the left: with a
    // frame from 100 to 300, the band from 20 to 50 covers x from 250 to 280.
    if (IsVertical(frame))
    {
        band.left = std::max(rect.left, rect.right - c1);
        band.right = std::min(rect.right, rect.right - c0);
    }
    else
    {
        band.top = std::max(rect.top, rect.top + c0);
        band.bottom = std::min(rect.bottom, rect.top + c1);
    }
    return band;
}

} // namespace

// The point is in page coordinates, so callers convert with FromDocument first. Where frames
// overlap, the first in the chain wins.
PageFrame* Page::GetPageFrameAt(POINT point) const
{
    for (PageFrame* frame = firstPageFrame_; frame; frame = frame->GetNextOnPage())
        if (Holds(frame->GetFrameRect(), point))
            return frame;
    return nullptr;
}

// Only the coordinate across the lines counts. The result is null above the first line and below
// the last, which MakePositionAt then turns into the start or end of the frame.
TextLine* PageFrame::GetLineAt(POINT point)
{
    EnsureFormatted();
    const int c = CrossOf(this, point);
    TextLine* previous = nullptr;
    for (TextLine* line = FirstLine(); IsVisibleLine(line); line = line->RingNext())
    {
        const int bottom = line->top + line->GetHeight() + line->borderBelow;
        if (c < bottom)
        {
            if (c >= line->top - line->borderAbove)
                return line;
            if (!previous)
                return nullptr;
            const int previousBottom = previous->top + previous->GetHeight() + previous->borderBelow;
            // In a gap the nearer line wins and a tie goes to the later one: between a bottom of
            // 100 and a top of 120, 109 gives the previous line and 110 the next.
            return c - previousBottom < line->top - c ? previous : line;
        }
        previous = line;
    }
    return nullptr;
}

// The caller owns the returned position. It may be null when the frame has no start or end.
TextPos* PageFrame::MakePositionAt(TextLine* line, POINT point)
{
    if (line)
    {
        TextPos* pos = new TextPos(*line->StartPos());
        line->HitTest(point, pos);
        return pos;
    }
    // Without a line, a point before the first baseline means the start of the frame, any other
    // its end.
    TextLine* first = FirstLine();
    if (!first || CrossOf(this, point) < first->Baseline())
        return start_ ? new TextPos(*start_) : nullptr;
    if (!end_)
        return nullptr;
    TextPos* pos = new TextPos(*end_);
    // The end position is already past the frame's text, as InvalidateRange also treats it, so one
    // step back keeps the result inside unless FlagFlowEnds is set.
    if (!(flags_ & FlagFlowEnds))
        pos->Backward();
    return pos;
}

// Also sets PageNumberPage on each call, to null when no sheet holds the point.
Page* DocumentWindow::GetPageAt(POINT point)
{
    Page* found = nullptr;
    Page* after = afterLastVisiblePage_;
    for (Page* page = firstVisiblePage_; page; page = page->NextInDocument())
    {
        if (Holds(page->GetSheetRect(), point))
        {
            // On the sheet but outside the page's own rectangle, the paper page placed with it
            // answers, if there is one.
            Page* paper = page->GetPlacedPaperPage();
            found = Holds(page->GetRect(), point) || !paper ? page : paper;
            break;
        }
        if (page == after)
            break;
    }
    PageNumberPage = found;
    return found;
}

// Each turn goes one inline object deeper and ends at a page whose line has no object under the
// point, or only one without page frames.
Page* DocumentWindow::GetInnermostPageAt(POINT point)
{
    Page* page = GetPageAt(point);
    while (page)
    {
        PageFrame* frame = page->GetPageFrameAt(page->FromDocument(point));
        TextLine* line = frame ? frame->GetLineAt(point) : nullptr;
        Page* inner = nullptr;
        if (line)
            line->HitTest(point, nullptr, &inner);
        if (!inner || !inner->GetFirstPageFrame())
            return page;
        page = inner;
    }
    return nullptr;
}

// With a scope the search goes down through inline objects until a frame belongs to the scope's
// flow; without one it goes to the innermost object. The caller owns the result, and outFrame
// stays untouched when no frame is found.
TextPos* DocumentWindow::HitTest(POINT point, const TextPos* scope, PageFrame** outFrame)
{
    TextFlow* scopeFlow = scope ? scope->Flow() : nullptr;
    for (Page* page = GetPageAt(point); page;)
    {
        PageFrame* frame = page->GetPageFrameAt(page->FromDocument(point));
        // A point on the page but in no frame gives null without a scope, and the nearest place in
        // the scope's frame with one.
        if (!frame)
            break;
        TextLine* line = frame->GetLineAt(point);
        Page* objectPage = nullptr;
        if (line)
            line->HitTest(point, nullptr, &objectPage);
        const bool answer = scope ? frame->FlowFromSection() == scopeFlow
                                  : !objectPage || !objectPage->GetFirstPageFrame();
        if (answer)
        {
            if (outFrame)
                *outFrame = frame;
            return frame->MakePositionAt(line, point);
        }
        page = objectPage;
    }
    if (!scope)
        return nullptr;
    // The point lies outside the scope's flow: the nearest place in the frame that holds the
    // scope position. Text that never got a frame gives no place at all.
    PageFrame* frame = FrameOfPosition(const_cast<TextPos*>(scope));
    if (!frame)
        return nullptr;
    const IntRect rect = frame->GetRectInDocument();
    POINT clamped = point;
    // Only the coordinate along the lines is limited, to the last one inside the frame. The one
    // across is kept, so a point before or after all lines still leads to the frame's start or
    // end.
    if (IsVertical(frame))
        clamped.y = std::clamp(point.y, rect.top, rect.bottom - 1);
    else
        clamped.x = std::clamp(point.x, rect.left, rect.right - 1);
    if (outFrame)
        *outFrame = frame;
    return frame->MakePositionAt(frame->GetLineAt(clamped), point);
}

// The band reaches half a line height beyond the lines on both sides: a single line at 100 with
// height 20 gives 90 to 130. A null first line means from the frame's edge; the last must not be
// null.
void DocumentWindow::InvalidateLineBands(PageFrame* frame, TextLine* first, TextLine* last)
{
    // Far below any real coordinate, yet small enough that CrossBand can add or subtract a frame
    // edge without overflow.
    const int c0 = first ? first->top - first->GetHeight() / 2 : -0x3FFFFFFF;
    const int c1 = last->top + 3 * last->GetHeight() / 2;
    const IntRect band = CrossBand(frame, c0, c1);
    if (band.left < band.right && band.top < band.bottom)
        InvalidateDocRect(band);
}

void DocumentWindow::InvalidateRange(const TextPos* a, const TextPos* b)
{
    if (!a || !b || SameTextPos(a, b))
        return;
    // CompareTextPos is positive when its first argument comes earlier in the text; all the
    // comparisons below rest on this.
    const bool ordered = CompareTextPos(a, b) > 0;
    TextPos lo(ordered ? *a : *b);
    TextPos hi(ordered ? *b : *a);
    // The range is widened by one step at each end on copies, so the caller's positions do not
    // move.
    lo.Backward();
    hi.Forward();
    TextFlow* flow = lo.Flow();
    if (!flow)
        return;
    DocumentBody* body = document_ ? document_->GetBody() : nullptr;
    if (flow->InPageSetupLayout())
    {
        if (PageFrame* first = body ? body->FindPageFrameOfFlow(flow) : nullptr)
            InvalidateFlowInWindow(this, first);
        return;
    }
    if (flow->InInlineObject())
    {
        PageFrame* first = body ? body->FindPageFrameOfFlow(flow) : nullptr;
        if (!first)
            return;
        first->GetPage()->LocateInView(this);
        TextLine* line = LineOfPosition(&lo);
        // The position may resolve to the ring's sentinel, which would end the loop before its
        // first line.
        if (line && line->IsSentinel())
            line = line->RingNext();
        // The lines may run on into further frames, so each gets its own band in the frame that
        // holds it.
        for (; IsVisibleLine(line) && CompareTextPos(line->StartPos(), &hi) >= 0; line = line->NextAcrossFrames())
            InvalidateLineBands(line->Frame(), line, line);
        return;
    }
    Page* after = afterLastVisiblePage_;
    for (Page* page = firstVisiblePage_; page; page = page->NextInDocument())
    {
        for (PageFrame* frame = page->GetFirstPageFrame(); frame; frame = frame->GetNextOnPage())
        {
            if (page->FlowOfPageFrame(frame) != flow)
                continue;
            frame->EnsureFormatted();
            // Skips a frame that starts after the range or ends at or before its beginning.
            if (!frame->StartPos() || !frame->EndPos() || CompareTextPos(frame->StartPos(), &hi) < 0 ||
                CompareTextPos(&lo, frame->EndPos()) <= 0)
                continue;
            TextLine* firstLine = frame->FirstLine();
            if (!IsVisibleLine(firstLine))
                continue;
            // The last line that starts at or before the range. It stays null when the range began
            // in an earlier frame, and the band then starts at the frame's edge.
            TextLine* startLine = nullptr;
            for (TextLine* line = firstLine; IsVisibleLine(line) && CompareTextPos(line->StartPos(), &lo) >= 0;
                 line = line->RingNext())
                startLine = line;
            TextLine* endLine = startLine ? startLine : firstLine;
            // Goes on from the start line to the last line that starts no later than the end of
            // the range.
            for (TextLine* line = endLine; IsVisibleLine(line) && CompareTextPos(line->StartPos(), &hi) >= 0;
                 line = line->RingNext())
                endLine = line;
            InvalidateLineBands(frame, startLine, endLine);
        }
        // Tested after the work, so the page stored as afterLastVisiblePage_ is still handled.
        if (page == after)
            break;
    }
}
