// What the PageBox shows while a mouse mode points or drags: sizes in tenths of a millimetre, or
// a position with its ratio between two bounds in per mille. Lengths arrive in document units.
#include <cstdlib>

#include "document/Document.h"
#include "document/DocumentBody.h"
#include "document/Frame.h"
#include "document/FrameGrid.h"
#include "document/GridLine.h"
#include "document/GridNode.h"
#include "document/Layout.h"
#include "document/PageFrame.h"
#include "document/PageSetupSection.h"
#include "document/TextLine.h"
#include "editing/MouseModeContext.h"
#include "editing/ParaMarginMode.h"
#include "foundation/LengthTenths.h"
#include "foundation/TextFlow.h"
#include "shell/PageBox.h"

namespace {

// Both lengths arrive as raw layout distances and are converted here, so callers never convert
// them first. Without a page box the call does nothing, which spares the modes a check of their
// own.
void ShowSize(int width, int height)
{
    PageBox* box = GetPageBox();
    if (!box)
        return;
    box->SetDisplayType(PageBox::Size);
    box->SetSizeValues(DocUnitsToTenths(width), DocUnitsToTenths(height));
}

// The shown position may be measured from another origin than the ratio's bounds.
void ShowPositionAndRatio(int shown, int offset, int extent)
{
    PageBox* box = GetPageBox();
    if (!box)
        return;
    box->SetDisplayType(PageBox::PositionAndRatio);
    box->SetRatioValues(DocUnitsToTenths(shown), PerMille(offset, extent));
}

// The ratio compares the distance from the low bound with the whole range: position 300 between
// 100 and 500 hands on offset 200 and extent 400.
void ShowLineRatio(int position, int low, int high)
{
    ShowPositionAndRatio(position, position - low, high - low);
}

// A line of the direction at the position, between low and high; the position is shown from
// the given origin.
void ShowLineAt(int direction, int origin, int position, int low, int high)
{
    // The origin is added to all three values, so it shifts the shown position but cancels out of
    // the ratio. With origin 50, position 300 and bounds 100 and 500, the box shows 350 while
    // offset and extent stay 200 and 400.
    if (direction == GridLine::kVertical)
        ShowVerticalLineRatio(position + origin, low + origin, high + origin);
    else
        ShowHorizontalLineRatio(position + origin, low + origin, high + origin);
}

} // namespace

void ShowVerticalLineRatio(int position, int low, int high)
{
    ShowLineRatio(position, low, high);
}

void ShowHorizontalLineRatio(int position, int low, int high)
{
    ShowLineRatio(position, low, high);
}

void MouseModeContext::RefreshPageBox()
{
    // The display type stays as the last readout set it; only the box's content is refreshed.
    if (PageBox* box = GetPageBox())
        box->Refresh();
}

// Pages of an ordinary layout lie at the body's top-left on the sheet; positions are shown
// from the sheet's edge, as those of the page-setup layout are.
int MouseModeContext::BodyOriginAlong(int direction) const
{
    // Other layouts, such as an inline table's, are shown in their own coordinates, hence origin
    // 0.
    if (!layout_ || layout_->Kind() != LayoutOrdinary)
        return 0;
    PageSetupSection* pageSetup = document_->GetBody()->GetPageSetupSection();
    if (!pageSetup)
        return 0;
    // A horizontal line's position is a y value and so counts from the body's top; a vertical
    // line's is an x value and counts from its left.
    return direction == GridLine::kHorizontal ? pageSetup->GetBodyTop() : pageSetup->GetBodyLeft();
}

// The band may be dragged in any direction, so both differences are made positive: from x 300 back
// to x 100 gives width 200.
void MouseModeContext::ShowRubberBandSize(Point start, Point end)
{
    const int width = start.x > end.x ? start.x - end.x : end.x - start.x;
    ShowSize(width, std::abs(end.y - start.y));
}

void MouseModeContext::ShowDrawLinePosition(GridLine* line, POINT device)
{
    if (!grid_ || !line)
        return;
    // The new line runs across the pressed one, at the pointer's place along it.
    const int across = line->IsHorizontal() ? GridLine::kVertical : GridLine::kHorizontal;
    const Point p = ToPagePoint(device);
    const int position = across == GridLine::kVertical ? p.x : p.y;
    // Low and high start at 0, which can also be a real line position, so the two flags tell
    // whether a neighbour has been found yet.
    bool below = false, above = false;
    int low = 0, high = 0;
    for (GridLine* each = grid_->FirstLine(); each; each = each->Next())
    {
        if (each->Orientation() != across)
            continue;
        const int at = each->Position();
        // One pass finds the nearest neighbours whatever the list order. A line exactly at the
        // pointer counts as the lower one: with lines at 100, 200 and 500 and the pointer at 200,
        // low is 200 and high is 500.
        if (at <= position && (!below || at > low))
        {
            low = at;
            below = true;
        }
        else if (at > position && (!above || at < high))
        {
            high = at;
            above = true;
        }
    }
    // With no line beyond the pointer the range collapses onto low, so the extent handed on is 0.
    if (!above)
        high = low;
    ShowLineAt(across, BodyOriginAlong(across), position, low, high);
}

void MouseModeContext::ShowLinePosition(int direction, int position, int low, int high)
{
    ShowLineAt(direction, BodyOriginAlong(direction), position, low, high);
}

// The ratio uses the raw bounds from the grid, not the low and high that limit the drag, which
// MoveLimits may have narrowed for the page body or PressExpand opened up to MaxExtent.
void MouseModeContext::ShowSelectedLinePosition()
{
    if (moveLine.line)
        ShowLinePosition(moveLine.line->Orientation(), moveLine.position, moveLine.rawLow, moveLine.rawHigh);
}

void MouseModeContext::ShowFrameMarginDrag(Point point, int side, GridNode* cell)
{
    Frame* frame = cell ? cell->GetFrame() : nullptr;
    if (!frame)
        return;
    const IntRect& rect = frame->GetRect();
    int margin = 0, extent = 0;
    // Each margin is measured inward from the dragged side. With left 100, right 500 and the
    // pointer at 460, the right margin is 40 out of an extent of 400.
    switch (side)
    {
    case MarginTop: margin = point.y - rect.top; extent = rect.bottom - rect.top; break;
    case MarginBottom: margin = rect.bottom - point.y; extent = rect.bottom - rect.top; break;
    case MarginLeft: margin = point.x - rect.left; extent = rect.right - rect.left; break;
    case MarginRight: margin = rect.right - point.x; extent = rect.right - rect.left; break;
    default: return;
    }
    if (extent <= 0)
        return;
    // A pointer outside the dragged side shows margin 0 instead of a negative one.
    if (margin < 0)
        margin = 0;
    ShowPositionAndRatio(margin, margin, extent);
}

void MouseModeContext::ShowIndentDrag(Point point)
{
    const IndentDrag& drag = indentDrag;
    // The line's own frame is preferred; the recorded page frame serves when the drag has no line.
    PageFrame* frame = drag.line ? drag.line->Frame() : drag.pageFrame;
    if (!frame)
        return;
    const IntRect inner = frame->InnerRect();
    const int start = drag.vertical ? inner.top : inner.left;
    const int end = drag.vertical ? inner.bottom : inner.right;
    if (end <= start)
        return;
    const int at = drag.vertical ? point.y : point.x;
    // The end edge is measured back from the frame's end, any other kind forward from its start.
    // Between 100 and 500 with the pointer at 440, that gives 60 for the end edge and 340
    // otherwise.
    const int indent = drag.kind == ParaMarginMode::EndEdge ? end - at : at - start;
    ShowPositionAndRatio(indent, indent, end - start);
}

void MouseModeContext::ShowFrameSizeWhileMovingLine(int position)
{
    if (!grid_)
        return;
    const GridPoint extent = grid_->Extent();
    // Both start at the present extent, so only the dimension whose border is dragged changes; for
    // an inner line the present size is shown.
    int width = extent.x, height = extent.y;
    const GridLine* line = moveLine.line;
    if (line == grid_->LeftBorder())
        width = std::abs(grid_->RightBorder()->Position() - position);
    else if (line == grid_->RightBorder())
        width = std::abs(position - grid_->LeftBorder()->Position());
    else if (line == grid_->TopBorder())
        height = std::abs(grid_->BottomBorder()->Position() - position);
    else if (line == grid_->BottomBorder())
        height = std::abs(position - grid_->TopBorder()->Position());
    ShowSize(width, height);
}

void MouseModeContext::ShowFrameSizeWhileMovingEnd(Point point)
{
    if (!grid_ || !moveLine.corner)
        return;
    // The bottom border's last crossing gives the present width and height, as the grid starts at
    // 0. With it at (400, 200), the top-left corner dragged to (50, 20) shows 350 by 180.
    // MoveLineMode::ReleaseCorner computes the size in the same way, so the readout agrees with
    // what is applied.
    const GridPoint corner = grid_->BottomBorder()->Last()->Point();
    const bool top = moveLine.corner->HorizontalLine() == grid_->TopBorder();
    const bool left = moveLine.corner->VerticalLine() == grid_->LeftBorder();
    ShowSize(std::abs(left ? corner.x - point.x : point.x), std::abs(top ? corner.y - point.y : point.y));
}

void MouseModeContext::ShowFrameSize()
{
    if (!grid_)
        return;
    const GridPoint corner = grid_->BottomBorder()->Last()->Point();
    ShowSize(corner.x, corner.y);
}
