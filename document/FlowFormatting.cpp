#include "document/FlowFormatting.h"

#include "document/AnchoredObject.h"
#include "document/Layout.h"
#include "document/Page.h"
#include "document/PageFrame.h"
#include "document/Document.h"
#include "document/DocumentBody.h"
#include "document/FrameMark.h"
#include "document/LineBand.h"
#include "document/LineFormatterState.h"
#include "document/LinelessTail.h"
#include "document/TextFrame.h"
#include "document/TextLine.h"
#include "foundation/AttributeAccess.h"
#include "foundation/LineKind.h"
#include "foundation/TextPos.h"
#include "editing/CaretLocation.h"
#include "shell/DocumentWindow.h"
#include "shell/Invalidation.h"
#include "shell/WindowList.h"

#include <algorithm>
#include <vector>

void ReformatWholeFlow(TextFlow* flow)
{
    for (PageFrame* frame = flow->FirstPageFrame(); frame; frame = frame->NextInFlow())
        frame->Relayout();
}

namespace {

// Follows the flow out through the objects its pages belong to, and marks what it found.
void ComputePlacement(TextFlow* flow)
{
    if (flow->Flags() & TextFlow::FlagPlacementKnown)
        return;
    PageFrame* first = flow->FirstPageFrame();
    if (!first)
        return;
    DWORD found = 0;
    Page* page = first->GetPage();
    // Objects nest only as deep as the objects table holds ids; the bound keeps a damaged
    // anchor cycle from running forever.
    for (int depth = 0; depth <= 4000 && page; ++depth)
    {
        AnchoredObject* object = page->GetAnchoredObject();
        if (!object)
            break;
        found |= TextFlow::FlagInline;
        TextPos* anchor = object->Anchor();
        TextFlow* outer = anchor ? anchor->Flow() : nullptr;
        PageFrame* outerFrame = outer ? outer->FirstPageFrame() : nullptr;
        page = outerFrame ? outerFrame->GetPage() : nullptr;
    }
    if (page && page->GetLayout()->IsPageSetup())
        found |= TextFlow::FlagPageSetup;
    flow->SetFlags(found | TextFlow::FlagPlacementKnown, TextFlow::FlagPageSetup | TextFlow::FlagInline);
}

} // namespace

bool TextFlow::InPageSetupLayout()
{
    ComputePlacement(this);
    return (flags_ & FlagPageSetup) != 0;
}

bool TextFlow::InInlineObject()
{
    ComputePlacement(this);
    return (flags_ & FlagInline) != 0;
}


namespace {

void DeferCaretUpdatesOf(TextFlow* flow)
{
    if (DocumentBody* body = flow->Body())
        if (Document* document = body->GetDocument())
            document->GetWindowList()->DeferCaretUpdates();
}

// pos is not after the line's start moved n characters on in its paragraph.
bool NotAfterLineOffset(const TextPos* pos, const TextLine* line, int n)
{
    const TextPos* start = line->StartPos();
    if (pos->Paragraph() == start->Paragraph())
        return pos->Offset() <= start->Offset() + n;
    return TextPosBefore(pos, start);
}

// The page whose number page-number text shows while the frame is laid out: the frame's page, or
// for a page of an inline object the page of its anchor, through nested objects.
Page* PageForNumbers(PageFrame* frame)
{
    Page* page = frame->GetPage();
    // Nesting is bounded by the number of object ids; the bound stops a damaged anchor cycle.
    for (int depth = 0; page && depth < 4000; ++depth)
    {
        AnchoredObject* object = page->GetAnchoredObject();
        TextPos* anchor = object ? object->Anchor() : nullptr;
        if (!anchor || !IsPositionInFormattedPart(anchor))
            break;
        TextPos before(*anchor);
        before.Backward();
        Page* outer = FindPageOfPosition(&before);
        if (!outer)
            break;
        page = outer;
    }
    return page;
}

LineBand BandOf(TextLine* line)
{
    LineBand band;
    band.top = line->top - line->borderAbove;
    band.bottom = line->top + line->GetHeight() + line->borderBelow;
    band.paragraph = line->StartPos()->Paragraph();
    band.offset = line->StartPos()->Offset();
    band.length = line->length;
    band.textChanged = line->TextChanged();
    return band;
}

// The visible lines' bands and the area they cover with half a line's room at each end.
void CollectBands(PageFrame* frame, std::vector<LineBand>* bands, int* areaLow, int* areaHigh, bool clearChanged)
{
    TextLine* first = nullptr;
    TextLine* last = nullptr;
    for (TextLine* line = frame->LineRing()->RingNext(); !line->IsSentinel() && !line->IsOverflow();
         line = line->RingNext())
    {
        bands->push_back(BandOf(line));
        if (clearChanged)
            line->SetTextChanged(false);
        if (!first)
            first = line;
        last = line;
    }
    if (!first)
        return;
    *areaLow = first->top - first->GetHeight() / 2;
    *areaHigh = last->top + last->GetHeight() + last->GetHeight() / 2;
}

void InvalidateCrossBand(PageFrame* frame, bool vertical, int low, int high)
{
    const IntRect rect = frame->GetFrameRect();
    IntRect band = rect;
    if (vertical)
    {
        band.left = rect.right - high;
        band.right = rect.right - low;
    }
    else
    {
        band.top = rect.top + low;
        band.bottom = rect.top + high;
    }
    InvalidateFrameBand(frame, band);
}

bool SameBand(const LineBand& a, const LineBand& b)
{
    return a.bottom == b.bottom && a.length == b.length && a.offset == b.offset && a.paragraph == b.paragraph &&
           !a.textChanged && !b.textChanged;
}

// Repaints only the stretches between the lines that stayed as they were.
void RepaintChangedBands(PageFrame* frame, bool vertical, const std::vector<LineBand>& old,
                         const std::vector<LineBand>& now, int low, int high)
{
    bool pending = false;
    size_t i = 0;
    size_t j = 0;
    while (i < old.size() && j < now.size())
    {
        if (old[i].top != now[j].top)
        {
            pending = true;
            if (old[i].top < now[j].top)
                ++i;
            else
                ++j;
            continue;
        }
        if (!SameBand(old[i], now[j]))
        {
            pending = true;
            ++i;
            ++j;
            continue;
        }
        const int mid = (now[j].top + now[j].bottom) / 2;
        if (pending && low < mid)
            InvalidateCrossBand(frame, vertical, low, mid);
        pending = false;
        low = mid;
        ++i;
        ++j;
    }
    if (i < old.size() || j < now.size())
        pending = true;
    if (pending)
        InvalidateCrossBand(frame, vertical, low, high);
}

bool HoldsNoLine(const PageFrame* frame)
{
    return !frame->LineRing() || frame->RingIsEmpty();
}

// Frames after the one just laid out that an older layout left starting before its end hold lines
// of text this frame shows now. Edits there mark only this frame's lines, so those lines would
// be taken up unmarked later: they go, and the frames wait to be laid out from this frame's end,
// which keeps every frame's lines at or after the ends of the frames before it. The walk ends at
// the flow's lineless tail (a reopened document's frames ahead of its layout): nothing there to
// take, and walking it after every frame would cost the square of the pages.
void DropLinesBehindEnd(PageFrame* frame)
{
    TextFlow* flow = frame->FlowFromSection();
    DocumentBody* body = flow ? flow->Body() : nullptr;
    LinelessTail* tail = body ? body->GetLinelessTail() : nullptr;
    if (tail && !HoldsNoLine(frame))
        tail->NoteLinesIn(flow, frame);
    PageFrame* const lineless = tail ? tail->StartFor(flow) : nullptr;
    // The first of the frames walked that hold no line, with none holding one after it.
    PageFrame* linelessRun = nullptr;
    const TextPos* end = frame->EndPos();
    PageFrame* next = frame->NextInFlow();
    for (; next && next->StartPos() && TextPosBefore(next->StartPos(), end); next = next->NextInFlow())
    {
        bool dropped = false;
        if (TextLine* ring = next->LineRing())
            for (TextLine* line = ring->RingNext(); !line->IsSentinel() && TextPosBefore(line->StartPos(), end);
                 line = ring->RingNext())
            {
                TextLine::Destroy(line);
                dropped = true;
            }
        // The lines left keep their marks; those gone leave no band to compare.
        if (dropped)
            InvalidateFrameWhole(next);
        for (TextPos* pos : {next->StartPos(), next->EndPos(), next->LaidOutEnd()})
            if (pos && TextPosBefore(pos, end))
                pos->Assign(*end);
        next->MarkDirty(1);
        if (next == lineless)
            break;
        if (!HoldsNoLine(next))
            linelessRun = nullptr;
        else if (!linelessRun)
            linelessRun = next;
    }
    if (tail && linelessRun && (!next || next == lineless))
        tail->Remember(flow, linelessRun);
}

bool InSpecialLayout(PageFrame* frame)
{
    Page* page = frame->GetPage();
    Layout* layout = page ? page->GetLayout() : nullptr;
    return layout && layout->Kind() != LayoutOrdinary;
}

} // namespace

bool IsPositionInFormattedPart(const TextPos* pos)
{
    TextFlow* flow = pos->Flow();
    PageFrame* front = flow ? flow->ResumeFrame() : nullptr;
    if (!front)
        return false;
    return (front->Flags() & PageFrame::FlagFlowEnds) || (front->EndPos() && TextPosBefore(pos, front->EndPos()));
}

// ---- laying out one frame

void LayOutFrameLines(PageFrame* frame, bool repaint)
{
    TextFlow* flow = frame->FlowFromSection();
    // The frame's laid-out end moves.
    if (DocumentBody* body = flow ? flow->Body() : nullptr)
        body->GetFrameMark()->Forget();
    frame->SetFlags(0, PageFrame::FlagHasPageNumber);
    if (frame->Flags() & PageFrame::FlagRepaintWhole)
    {
        frame->SetFlags(0, PageFrame::FlagRepaintWhole);
        if (repaint)
            InvalidateFrameWhole(frame);
        repaint = false;
    }
    if (!flow || !flow->FirstParagraph() || !frame->StartPos() || !frame->LineRing())
    {
        frame->SetFlags(PageFrame::FlagFlowEnds, 0);
        return;
    }

    PageFrame* previous = frame->PreviousInFlow();
    bool flowEnded = false;
    if (previous && previous->EndPos())
    {
        frame->StartPos()->Assign(*previous->EndPos());
        flowEnded = (previous->Flags() & PageFrame::FlagFlowEnds) != 0;
    }
    else
    {
        frame->StartPos()->SetToFlowStart(flow);
    }
    frame->SetFlags(flowEnded ? PageFrame::FlagPreviousEnded : 0, flowEnded ? 0 : PageFrame::FlagPreviousEnded);
    const bool afterOwnPage = previous && previous->GetPage() == frame->GetPage();
    frame->SetFlags(afterOwnPage ? PageFrame::FlagAfterOwnPage : 0, afterOwnPage ? 0 : PageFrame::FlagAfterOwnPage);
    TextPos start(*frame->StartPos());
    const LONG* values = GetDerivValues(start.Paragraph()->Attribute());
    const bool special = InSpecialLayout(frame);

    // A frame that gets no text: after the end of the flow, or before a paragraph that wants a
    // page of its own.
    if (flowEnded ||
        (values[ParaAttr::Placement] == PlacementPageStart && !special && start.AtParagraphStart() && afterOwnPage))
    {
        frame->EndPos()->Assign(start);
        frame->LaidOutEnd()->Assign(start);
        if (!frame->RingIsEmpty())
        {
            frame->ClearLines();
            if (repaint)
                InvalidateFrameWhole(frame);
        }
        frame->SetFlags(flowEnded ? PageFrame::FlagFlowEnds : 0, flowEnded ? 0 : PageFrame::FlagFlowEnds);
        DropLinesBehindEnd(frame);
        return;
    }

    const bool vertical = flow->IsVertical();
    const IntRect rect = frame->GetFrameRect();
    const IntRect inner = frame->InnerRect();
    const int avail = vertical ? inner.right - inner.left : inner.bottom - inner.top;
    const int alongLow = vertical ? inner.top - rect.top : inner.left - rect.left;
    const int alongHigh = vertical ? inner.bottom - rect.top : inner.right - rect.left;
    const int crossExtent = vertical ? rect.right - rect.left : rect.bottom - rect.top;

    std::vector<LineBand> oldBands;
    int areaLow = 0;
    int areaHigh = crossExtent;
    if (repaint)
        CollectBands(frame, &oldBands, &areaLow, &areaHigh, false);

    // Fill: lines from the start until the frame is more than full.
    TextLine* ring = frame->LineRing();
    TextPos pos(start);
    TextLine* prevLine = ring;
    int used = 0;
    int prevBorder = 0;
    bool first = true;
    // The furthest character the lines' formatting read: a line that broke back before a word
    // or a character that may not begin a line read past its own end, so the last line laid out
    // can hang on text past it.
    Paragraph* readParagraph = pos.Paragraph();
    int readOffset = pos.Offset();
    for (;;)
    {
        values = GetDerivValues(pos.Paragraph()->Attribute());
        int space = 0;
        if (!first)
        {
            if (used > avail)
                break;
            space = int(values[ParaAttr::LineSpacing]);
            if (pos.AtParagraphStart())
            {
                space += int(values[ParaAttr::ParaSpacing]);
                const LONG placement = values[ParaAttr::Placement];
                if (placement == PlacementFrameStart && (!special || frame->NextInFlow()))
                    break;
                if (placement == PlacementPageStart && !special)
                    break;
            }
            used += space;
        }

        TextLine* line = prevLine->RingNext();
        while (!line->IsSentinel() && TextPosBefore(line->StartPos(), &pos))
        {
            TextLine* following = line->RingNext();
            TextLine::Destroy(line);
            line = following;
        }
        if (line->IsSentinel() || !SameTextPos(line->StartPos(), &pos))
        {
            TextLine* created = TextLine::Create(frame, &pos);
            if (!created)
                break;
            created->InsertBefore(line);
            line = created;
        }
        if (line->NeedsFormat() || line->HasPageNumber())
            FormatLine(line, alongLow, alongHigh);

        line->top = space;
        used += line->GetHeight();
        line->SetBorderGroupStart(false);
        line->borderAbove = 0;
        line->borderBelow = 0;
        const int border = int(values[ParaAttr::LineKind]);
        if (border != prevBorder)
        {
            line->SetBorderGroupStart(true);
            prevBorder = border;
            const ::LineKind* kind = border != 0 ? GetLineKind(border) : nullptr;
            if (kind && (kind->flags & (LineAbove | LineBelow)))
            {
                const int room = kind->Thickness(vertical ? 1 : 0) + 10;
                if (kind->flags & LineAbove)
                    line->borderAbove = room;
                if (kind->flags & LineBelow)
                    line->borderBelow = room;
            }
        }

        const int lineRead = std::min(pos.Offset() + line->readLength, pos.Paragraph()->Length());
        if (pos.Paragraph() != readParagraph || lineRead > readOffset)
        {
            readParagraph = pos.Paragraph();
            readOffset = lineRead;
        }
        prevLine = line;
        first = false;
        pos.Advance(line->length);
        if (line->EndsParagraph())
        {
            if (!pos.Forward())
                break;
        }
        else if (line->length <= 0)
        {
            // A line that takes no text cannot move the fill on.
            break;
        }
    }
    // The laid-out end covers what the lines read: an edit up to there finds this frame.
    frame->LaidOutEnd()->Assign(pos);
    frame->LaidOutEnd()->MaxWith(TextPos(readParagraph, readParagraph->RawOfOffset(readOffset)));
    prevLine->DeleteFollowing();

    // Vertical placement: the frame's own, else the first paragraph's, else adjusted.
    int placement = frame->GetTextFrame()->GetTextPlacement();
    if (placement < VAlignTop || placement > VAlignAdjusted)
        placement = int(GetDerivValues(start.Paragraph()->Attribute())[ParaAttr::VAlign]);
    if (placement < VAlignTop || placement > VAlignAdjusted)
        placement = VAlignAdjusted;

    // Fit: the first line always fits; the test comes after a line is counted.
    int fitting = 0;
    int total = 0;
    TextLine* last = ring;
    bool reachedEnd = true;
    for (TextLine* line = ring->RingNext(); !line->IsSentinel(); line = line->RingNext())
    {
        total += line->top;
        if (placement == VAlignAdjusted && total > avail && fitting >= 3)
        {
            --fitting;
            last = last->RingPrev();
            reachedEnd = false;
            break;
        }
        total += line->GetHeight() + line->borderAbove + line->borderBelow;
        if (fitting > 0 && total > avail)
        {
            reachedEnd = false;
            break;
        }
        ++fitting;
        last = line;
    }
    if (reachedEnd && placement == VAlignAdjusted)
        placement = VAlignTop;

    // Keep-together: a paragraph that would be split moves whole to the next frame, unless it is
    // the frame's first.
    Paragraph* lastParagraph = last->StartPos()->Paragraph();
    if (lastParagraph != start.Paragraph() && !last->EndsParagraph() &&
        GetDerivValues(lastParagraph->Attribute())[ParaAttr::DontSplit])
    {
        if (placement == VAlignAdjusted)
            placement = VAlignTop;
        while (!last->IsSentinel() && last->StartPos()->Paragraph() == lastParagraph)
        {
            last = last->RingPrev();
            --fitting;
        }
    }

    TextPos end(*last->StartPos());
    end.Advance(last->length);
    if (last->EndsParagraph() && !end.Forward())
        flowEnded = true;
    frame->EndPos()->Assign(end);
    if (fitting == 1 && placement == VAlignAdjusted)
        placement = VAlignTop;

    // Mark the fitting lines, and move each border group's room below to its last line.
    int sum = 0;
    int pendingBelow = 0;
    TextLine* before = nullptr;
    bool visible = true;
    for (TextLine* line = ring->RingNext(); !line->IsSentinel(); line = line->RingNext())
    {
        line->SetOverflow(!visible);
        if (visible)
        {
            if (line->HasPageNumber())
                frame->SetFlags(PageFrame::FlagHasPageNumber, 0);
            if (line->BorderGroupStart())
            {
                if (before)
                    before->borderBelow = pendingBelow;
                pendingBelow = line->borderBelow;
                line->borderBelow = 0;
            }
            before = line;
        }
        if (line == last)
        {
            line->borderBelow = pendingBelow;
            visible = false;
        }
    }
    for (TextLine* line = ring->RingNext(); !line->IsSentinel() && !line->IsOverflow(); line = line->RingNext())
        sum += line->top + line->GetHeight() + line->borderAbove + line->borderBelow;

    // Across the lines.
    int base = vertical ? rect.right - inner.right : inner.top - rect.top;
    if (placement == VAlignAdjusted)
    {
        auto weight = [](TextLine* line) {
            TextLine* next = line->RingNext();
            const int spaceAfter = !next->IsSentinel() && !next->IsOverflow() ? next->top : 0;
            return line->GetHeight() + line->borderAbove + line->borderBelow + spaceAfter;
        };
        int weights = 0;
        for (TextLine* line = ring->RingNext(); !line->IsSentinel() && !line->IsOverflow(); line = line->RingNext())
            weights += weight(line);
        int spare = avail - weights;
        for (TextLine* line = ring->RingNext(); !line->IsSentinel() && !line->IsOverflow(); line = line->RingNext())
        {
            const int w = weight(line);
            int extra = 0;
            if (spare > 0 && weights > 0)
            {
                extra = int((int64_t(spare) * w + (weights - 1) / 2) / weights);
                weights -= w;
                spare -= extra;
            }
            line->top = base + extra + line->borderAbove;
            base += extra + w;
        }
    }
    else
    {
        const int spare = avail - sum;
        if (spare > 0)
        {
            if (placement == VAlignMiddle)
                base += spare / 2;
            else if (placement == VAlignBottom)
                base += spare;
        }
        for (TextLine* line = ring->RingNext(); !line->IsSentinel() && !line->IsOverflow(); line = line->RingNext())
        {
            base += line->top + line->borderAbove;
            line->top = base;
            base += line->GetHeight() + line->borderBelow;
        }
    }

    if (repaint)
    {
        if ((frame->Flags() & PageFrame::FlagHasPageNumber) && flow->InPageSetupLayout())
        {
            InvalidateFrameWhole(frame);
        }
        else
        {
            std::vector<LineBand> newBands;
            int newLow = areaLow;
            int newHigh = areaHigh;
            CollectBands(frame, &newBands, &newLow, &newHigh, true);
            if (oldBands.empty())
            {
                // Without old lines the old area is the frame's whole extent.
                areaLow = std::min(0, newLow);
                areaHigh = std::max(crossExtent, newHigh);
            }
            else if (!newBands.empty())
            {
                areaLow = std::min(areaLow, newLow);
                areaHigh = std::max(areaHigh, newHigh);
            }
            RepaintChangedBands(frame, vertical, oldBands, newBands, areaLow, areaHigh);
        }
    }
    else
    {
        for (TextLine* line = ring->RingNext(); !line->IsSentinel() && !line->IsOverflow(); line = line->RingNext())
            line->SetTextChanged(false);
    }
    frame->SetFlags(flowEnded ? PageFrame::FlagFlowEnds : 0, flowEnded ? 0 : PageFrame::FlagFlowEnds);
    DropLinesBehindEnd(frame);
}

// ---- the flow

void TextFlow::MarkNeedsFormat()
{
    SetFlags(FlagNeedsFormatting, 0);
    if (body_)
        body_->SetNeedsFormatting(true);
}

namespace {

// Where a walk over the flow's frames for the next dirty one can go on after `frame` was laid out:
// the flow's front when it passed the frame (every frame up to it is final), but not past the
// frame where the text ends; else the frame itself.
PageFrame* FrontAfter(PageFrame* frame)
{
    TextFlow* flow = frame->FlowFromSection();
    PageFrame* front = flow ? flow->ResumeFrame() : nullptr;
    if (!front || front == frame || (frame->Flags() & PageFrame::FlagFlowEnds) || !frame->FrontHasPassed())
        return frame;
    while (front != frame && (front->Flags() & PageFrame::FlagPreviousEnded))
    {
        PageFrame* previous = front->PreviousInFlow();
        if (!previous)
            break;
        front = previous;
    }
    return front;
}

} // namespace

PageFrame* TextFlow::FormatStartFrame()
{
    return resumeFrame_ ? resumeFrame_ : FirstPageFrame();
}

void TextFlow::Format(bool step)
{
    if (InPageSetupLayout() && body_)
        PageNumberPage = body_->FirstPage();
    PageFrame* frame = FormatStartFrame();
    // A flow that lost its front (its frame went, or a frame of a section being removed could not
    // find the one before it) walks from its first frame. That frame, when clean, was laid out
    // and is final, as the walk over clean frames takes it: the front is set up over it as laying
    // it out would, else the flow would count as formatted with no front to vouch for its text.
    if (frame && !resumeFrame_ && !(frame->Flags() & PageFrame::FlagDirty))
        frame->MarkDirty(0);
    bool ended = false;
    while (frame)
    {
        const bool dirty = (frame->Flags() & PageFrame::FlagDirty) != 0;
        if (dirty)
        {
            FormatFrameAndFollowing(frame, true);
            if (step && !(frame->Flags() & PageFrame::FlagFlowEnds))
                return;
            // The front went on over the clean frames after this one: the walk goes on from there.
            if (PageFrame* front = FrontAfter(frame); front != frame)
            {
                frame = front;
                continue;
            }
        }
        if (frame->Flags() & PageFrame::FlagFlowEnds)
        {
            ended = true;
            // Frames behind the end that became dirty after it was laid out (a section or frames
            // added that show the flow) are laid out empty too, so that pages only they held go.
            if (!dirty)
                for (PageFrame* next = frame->NextInFlow(); next; next = next->NextInFlow())
                    if (next->Flags() & PageFrame::FlagDirty)
                    {
                        FormatFrameAndFollowing(frame, true);
                        break;
                    }
            break;
        }
        frame = frame->NextInFlowOrNewPage();
    }
    SetFlags(0, FlagNeedsFormatting);
    if (!ended)
        DeferCaretUpdatesOf(this);
}

void TextFlow::FormatStep()
{
    Format(true);
}

void TextFlow::FormatAll()
{
    Format(false);
}

// ---- marking

namespace {

// The frame's laid-out end is not before the previous one's.
bool LaidOutAfter(const PageFrame* frame, const PageFrame* previous)
{
    return frame->LaidOutEnd() && previous->LaidOutEnd() && !TextPosBefore(frame->LaidOutEnd(), previous->LaidOutEnd());
}

// Marking began at `marked`. The mark holds when the frames from the front up to it are known to
// be laid out in order: the front did not move and the walk knew them so, or marking the frame
// put the front right before it.
void RememberMarking(FrameMark* mark, TextFlow* flow, PageFrame* marked, PageFrame* resume, bool ordered)
{
    PageFrame* now = flow->ResumeFrame();
    if (ordered && now == resume)
    {
        mark->Remember(flow, marked, now);
        return;
    }
    PageFrame* previous = marked->PreviousInFlow();
    if (previous ? now == previous && LaidOutAfter(marked, previous) : !now)
        mark->Remember(flow, marked, now);
    else
        mark->Forget();
}

} // namespace

void MarkFramesDirtyBetween(TextFlow* flow, const TextPos* a, const TextPos* b)
{
    flow->SetOverflow(false);
    flow->MarkNeedsFormat();
    const bool ordered = !TextPosBefore(b, a);
    TextPos lo(ordered ? *a : *b);
    TextPos hi(ordered ? *b : *a);
    lo.Backward();
    hi.Forward();

    PageFrame* const front = flow->FormatStartFrame();
    if (!front)
        return;
    PageFrame* const resume = flow->ResumeFrame();
    DocumentBody* body = flow->Body();
    FrameMark* mark = body ? body->GetFrameMark() : nullptr;
    PageFrame* frame = front;
    // The frames from the front up to the one the walk stands on are known to be laid out in
    // order: so they are from a mark that holds, and from the front on as far as the walk checks.
    // Over such frames a walk finds what a walk from the front finds.
    bool inOrder = false;
    if (front->StartPos() && TextPosBefore(&lo, front->StartPos()))
    {
        // The frame the paragraph recorded, while it still holds the paragraph's start: a
        // record can outlive the layout that made it.
        PageFrame* holder = lo.Paragraph()->StartFrame();
        if (holder && holder->HoldsStartOf(lo.Paragraph()))
            frame = holder;
    }
    else if (PageFrame* marked = mark ? mark->StartFor(flow) : nullptr)
    {
        frame = marked;
        inOrder = true;
    }
    while (frame->LaidOutEnd() && !TextPosBefore(frame->LaidOutEnd(), &lo))
    {
        PageFrame* previous = frame->PreviousInFlow();
        if (!previous)
            break;
        if (frame == front)
            inOrder = false;
        frame = previous;
    }
    PageFrame* last = frame;
    while (frame)
    {
        if (frame == front)
            inOrder = true;
        if (!frame->LaidOutEnd() || !TextPosBefore(frame->LaidOutEnd(), &lo))
            break;
        last = frame;
        frame = frame->NextInFlow();
        if (frame && !LaidOutAfter(frame, last))
            inOrder = false;
    }
    if (!frame)
    {
        if (flow->InPageSetupLayout() || flow->InInlineObject())
            last->NextInFlowOrNewPage();
        return;
    }
    PageFrame* const marked = frame;

    for (; frame && !(frame->StartPos() && TextPosBefore(&hi, frame->StartPos())); frame = frame->NextInFlow())
    {
        frame->MarkDirty(1);
        if (frame->Flags() & PageFrame::FlagRepaintWhole)
            continue;
        const bool inside = frame->StartPos() && frame->EndPos() && !TextPosBefore(frame->StartPos(), &lo) &&
                            !TextPosBefore(&hi, frame->EndPos());
        if (inside)
        {
            if (!frame->RingIsEmpty())
            {
                frame->ClearLines();
                frame->SetFlags(PageFrame::FlagRepaintWhole, 0);
            }
            continue;
        }
        TextLine* ring = frame->LineRing();
        if (!ring)
            continue;
        for (TextLine* line = ring->RingNext(); !line->IsSentinel(); line = line->RingNext())
        {
            if (TextPosBefore(&hi, line->StartPos()))
                break;
            if (NotAfterLineOffset(&lo, line, line->readLength))
            {
                line->SetNeedsFormat(true);
                if (NotAfterLineOffset(&lo, line, line->length))
                    line->SetTextChanged(true);
            }
        }
    }
    if (mark)
        RememberMarking(mark, flow, marked, resume, inOrder);
}

// ---- formatting frames

void FormatFrame(PageFrame* frame, bool repaint)
{
    TextFlow* flow = frame->FlowFromSection();
    Page* kept = PageNumberPage;
    if (flow && !flow->InPageSetupLayout())
        PageNumberPage = PageForNumbers(frame);
    LayOutFrameLines(frame, repaint);
    PageNumberPage = kept;

    if (repaint)
    {
        PageFrame* next = frame->NextInFlow();
        if (next && !(next->Flags() & PageFrame::FlagDirty))
        {
            // What the next frame was laid out after: where this frame ended, whether the flow
            // ended in it, and whether it stood on the next one's page (frames that came or went
            // between them change that without moving the text).
            const bool previousEnded = (next->Flags() & PageFrame::FlagPreviousEnded) != 0;
            const bool flowEnds = (frame->Flags() & PageFrame::FlagFlowEnds) != 0;
            const bool afterOwnPage = (next->Flags() & PageFrame::FlagAfterOwnPage) != 0;
            if (previousEnded != flowEnds || afterOwnPage != (next->GetPage() == frame->GetPage()) ||
                !next->StartPos() || !frame->EndPos() || !SameTextPos(next->StartPos(), frame->EndPos()))
                next->MarkDirty(1);
        }
    }
    frame->MarkDirty(0);
}

void FormatFrameAndFollowing(PageFrame* frame, bool repaint)
{
    FormatFrame(frame, repaint);
    const bool ordinary = frame->GetTextFrame()->GetLayout()->Kind() == LayoutOrdinary;
    if (frame->Flags() & PageFrame::FlagFlowEnds)
    {
        if (ordinary)
            frame->DropFollowingPages();
        for (PageFrame* next = frame->NextInFlow(); next; next = next->NextInFlow())
            if ((next->Flags() & PageFrame::FlagDirty) || !next->RingIsEmpty())
                FormatFrame(next, true);
        if (ordinary)
            frame->DropFollowingPages();
    }
    else if (!ordinary && !frame->NextInFlow())
    {
        if (TextFlow* flow = frame->FlowFromSection())
            flow->SetOverflow(true);
    }
}

void PageFrame::EnsureFormatted()
{
    if (flags_ & FlagDirty)
    {
        FormatFrameAndFollowing(this, true);
        return;
    }
    if ((flags_ & FlagHasPageNumber) && frame_->GetLayout()->Kind() != LayoutOrdinary)
        FormatFrameAndFollowing(this, false);
}

// ---- lookups

int CountVisibleLines(PageFrame* frame)
{
    int count = 0;
    if (TextLine* ring = frame->LineRing())
        for (TextLine* line = ring->RingNext(); !line->IsSentinel() && !line->IsOverflow(); line = line->RingNext())
            ++count;
    return count;
}

TextLine* NearestLine(PageFrame* frame, int y)
{
    frame->EnsureFormatted();
    TextLine* ring = frame->LineRing();
    if (!ring)
        return nullptr;
    TextFlow* flow = frame->FlowFromSection();
    // Lines of vertical writing stand side by side along x: a y coordinate cannot choose among
    // them, so the first line answers.
    const bool vertical = flow && flow->IsVertical();
    const int local = y - frame->GetPage()->GetOrigin().y - frame->GetTextFrame()->Y();
    TextLine* nearest = nullptr;
    int best = 0;
    for (TextLine* line = ring->RingNext(); !line->IsSentinel() && !line->IsOverflow(); line = line->RingNext())
    {
        const int distance = vertical ? 0 : std::abs(line->Baseline() - local);
        if (!nearest || distance < best)
        {
            nearest = line;
            best = distance;
        }
    }
    return nearest;
}

namespace {

PageFrame* WalkToFrameOf(const TextPos* pos, PageFrame* frame, bool lastWhenOut)
{
    PageFrame* reached = frame;
    while (frame)
    {
        reached = frame;
        frame->EnsureFormatted();
        if ((frame->Flags() & PageFrame::FlagFlowEnds) || (frame->EndPos() && TextPosBefore(pos, frame->EndPos())))
            return frame;
        frame = frame->NextInFlowOrNewPage();
    }
    return lastWhenOut ? reached : nullptr;
}

PageFrame* LookupStart(const TextPos* pos, bool firstWhenUnknown)
{
    TextFlow* flow = pos->Flow();
    if (!flow)
        return nullptr;
    if (flow->InPageSetupLayout())
        return flow->FirstPageFrame();
    // In the formatted part the front lies past the position: without a record of the frame its
    // paragraph starts in (the frame that made it went, or shows other text now) the walk starts
    // at the flow's first frame.
    if (IsPositionInFormattedPart(pos))
    {
        PageFrame* holder = pos->Paragraph()->StartFrame();
        return holder && holder->HoldsStartOf(pos->Paragraph()) ? holder : flow->FirstPageFrame();
    }
    PageFrame* start = flow->ResumeFrame();
    if (!start || firstWhenUnknown)
        start = start ? start : flow->FirstPageFrame();
    return start;
}

} // namespace

PageFrame* FindFrameOfPosition(const TextPos* pos)
{
    return WalkToFrameOf(pos, LookupStart(pos, false), false);
}

PageFrame* FrameOfPosition(const TextPos* pos)
{
    return WalkToFrameOf(pos, LookupStart(pos, true), true);
}

Page* FindPageOfPosition(const TextPos* pos)
{
    PageFrame* frame = FindFrameOfPosition(pos);
    return frame ? frame->GetPage() : nullptr;
}

Page* PageOfPosition(const TextPos* pos)
{
    PageFrame* frame = FrameOfPosition(pos);
    return frame ? frame->GetPage() : nullptr;
}

TextLine* LineOfPosition(TextPos* pos)
{
    PageFrame* frame = FrameOfPosition(pos);
    if (!frame || !frame->LineRing())
        return nullptr;
    TextLine* found = frame->LineRing();
    for (TextLine* line = found->RingNext(); !line->IsSentinel() && !line->IsOverflow(); line = line->RingNext())
    {
        if (TextPosBefore(pos, line->StartPos()))
            break;
        found = line;
    }
    return found;
}

// ---- pages in a view

void Page::LocateInView(DocumentWindow* window)
{
    if (AnchoredObject* object = GetAnchoredObject())
    {
        // The object stands at its own character, just before its anchor. Until the text there
        // is laid out the page keeps its place: finding the character would lay that text out
        // from a caret or repaint in the middle of a change of pages, and laying out may take
        // pages and sections away under the change.
        POINT point = {0, 0};
        if (object->Anchor() && IsPositionInFormattedPart(object->Anchor()))
        {
            TextPos* character = object->NewPositionBeforeAnchor();
            if (TextLine* line = FindCaretPoint(character, &point, window))
                line->MoveInlineObject(object, point);
            delete character;
        }
        return;
    }
    if (layout_->IsPageSetup() && window)
        if (Page* current = window->GetCurrentPage())
            current->GetPlacedPaperPage();
}

void Page::LocateInView()
{
    LocateInView(CurrentDocumentWindow);
}
