/*
 * Turns a press, drag and release into a new grid line between two parallel lines. The press
 * stores the start line and the place along it in the context's drawLine state, the drag replaces
 * the end line, and the release hands both to the grid. The feedback is drawn by XOR, so each
 * change of the state during a drag is preceded by a draw that erases the old segment and followed
 * by one that shows the new. Every way out of a drag resets the state.
 */
#include "editing/DrawLineMode.h"

#include "document/DocumentBody.h"
#include "document/Document.h"
#include "document/Frame.h"
#include "document/FrameGrid.h"
#include "document/GridLine.h"
#include "document/GridNode.h"
#include "document/Layout.h"
#include "document/Page.h"
#include "document/PageSetupSection.h"
#include "editing/MouseModeContext.h"
#include "editing/XorFeedback.h"
#include "foundation/BorderTable.h"
#include "platform/win32/User.h"
#include "shell/Cursors.h"

namespace {

// Both limits are excluded, so a new line may run exactly along an edge of the body frame.
bool StrictlyInside(int v, int low, int high)
{
    return v > low && v < high;
}

// The four lines in the order top, bottom, left, right.
void BorderLines(FrameGrid* grid, GridLine** lines)
{
    lines[0] = grid->TopBorder();
    lines[1] = grid->BottomBorder();
    lines[2] = grid->LeftBorder();
    lines[3] = grid->RightBorder();
}

int IndexOf(GridLine* const* lines, const GridLine* line)
{
    for (int n = 0; n < 4; ++n)
        if (lines[n] == line)
            return n;
    return -1;
}

} // namespace

int DrawLineMode::Mouse(MouseModeContext* context, DocumentWindow* window, UINT message, WPARAM keys, LPARAM lParam)
{
    (void)keys;
    context->SetWindow(window);
    const POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message)
    {
    case WM_MOUSEMOVE: Move(context, point); break;
    case WM_LBUTTONDOWN: Press(context, point); break;
    case WM_LBUTTONUP: Release(context, point); break;
    case WM_RBUTTONDOWN: Cancel(context, false); break;
    default: break;
    }
    return 0;
}

void DrawLineMode::Press(MouseModeContext* context, POINT point)
{
    GridLine* line = context->FindPageAt(point) ? context->FindLineNear(point) : nullptr;
    if (!line)
    {
        Cancel(context, true);
        return;
    }
    context->ShowDrawLinePosition(line, point);
    DrawLineState& state = context->drawLine;
    // The place along the pressed line, which the new line keeps for its whole length: x for a
    // horizontal start line, since the new line is then vertical, and y for a vertical one.
    state.position = line->IsHorizontal() ? context->DeviceToPageX(point.x) : context->DeviceToPageY(point.y);
    state.active = 1;
    // Equal start and end mean that no target has been reached yet, and Release refuses such a
    // drag.
    state.start = state.end = line;
    state.fixed = context->IsFixedLine(line);
    DrawFeedback(context, nullptr);
    SetCurrentCursor(CursorPenOn);
}

// The drag carries over between the body page and the page-setup layout of the same sheet;
// false when the pointer is on a page the drag can't enter.
bool DrawLineMode::CrossSheet(MouseModeContext* context, POINT point)
{
    DrawLineState& state = context->drawLine;
    Page* page = context->PageAt(point);
    if (page == context->GetPage())
        return true;
    // Only a drag from a line the context calls fixed may leave its page, and only for a page that
    // counts as a crossing of the sheet.
    if (!state.fixed || !context->IsSheetCrossing(page))
        return false;
    PageSetupSection* pageSetup = context->GetDocument()->GetBody()->GetPageSetupSection();
    if (!pageSetup)
        return false;
    // Erases while the state and the context still belong to the old page.
    DrawFeedback(context, nullptr);
    GridLine* replacement = nullptr;
    int position = state.position;
    const bool horizontal = state.start->IsHorizontal();
    GridLine* body[4] = {};
    if (context->GetLayout()->IsPageSetup())
    {
        // From the lines around the body frame to the body page's own border.
        context->GetBodyCellLines(&body[0], &body[1], &body[2], &body[3]);
        // Both arrays hold top, bottom, left, right in that order, so an index found in one picks
        // the same side in the other.
        const int side = IndexOf(body, state.start);
        GridLine* borders[4];
        BorderLines(page->GetLayout()->Grid(), borders);
        replacement = side >= 0 ? borders[side] : nullptr;
        // The body page measures from the body frame's corner. With the body's left at 40, a place
        // at x 150 on the page-setup layout becomes 110 here, and the other branch adds the 40
        // back.
        position -= horizontal ? pageSetup->GetBodyLeft() : pageSetup->GetBodyTop();
    }
    else
    {
        GridLine* borders[4];
        BorderLines(context->GetGrid(), borders);
        const int side = IndexOf(borders, state.start);
        Layout* setupLayout = page->GetLayout();
        if (side >= 0 && setupLayout->PageBodyLines(&body[0], &body[1], &body[2], &body[3]))
            replacement = body[side];
        position += horizontal ? pageSetup->GetBodyLeft() : pageSetup->GetBodyTop();
    }
    if (!replacement)
    {
        // Puts back the feedback erased above, as the drag stays where it was.
        DrawFeedback(context, nullptr);
        return false;
    }
    // The old end line belongs to the other page's grid, so the end falls back to the start until
    // Drag finds a new one.
    state.start = state.end = replacement;
    state.position = position;
    state.fixed = true;
    context->FindPageAt(point);
    DrawFeedback(context, nullptr);
    return true;
}

void DrawLineMode::Drag(MouseModeContext* context, POINT point)
{
    DrawLineState& state = context->drawLine;
    if (!CrossSheet(context, point))
    {
        SetCurrentCursor(CursorPen);
        return;
    }
    SetCurrentCursor(CursorPenOn);
    GridLine* end = FindDrawLineEnd(context, point, state.start, state.position);
    // When no line is found, or one of the other orientation, the last good end stays. An
    // unchanged end is not redrawn, which avoids flicker.
    if (end && end->Orientation() == state.end->Orientation() && end != state.end)
    {
        DrawFeedback(context, nullptr);
        state.end = end;
        DrawFeedback(context, nullptr);
    }
}

void DrawLineMode::Move(MouseModeContext* context, POINT point)
{
    if (context->drawLine.active)
    {
        Drag(context, point);
        return;
    }
    // No drag is on, so leftovers of an earlier one are dropped before the hover.
    context->drawLine = DrawLineState();
    GridLine* line = context->FindPageAt(point) ? context->FindLineNear(point) : nullptr;
    if (line)
    {
        context->ShowDrawLinePosition(line, point);
        SetCurrentCursor(CursorPen);
    }
    else
    {
        context->RefreshPageBox();
        SetCurrentCursor(CursorPenOff);
    }
}

// Looks up the grid cell where the new line's path meets the pointer and picks one of the two cell
// sides parallel to the start line. It may answer the start line itself while the pointer is still
// close to it.
GridLine* DrawLineMode::FindDrawLineEnd(MouseModeContext* context, POINT point, GridLine* start, int position)
{
    Page* page = context->PageAt(point);
    if (!page)
        return nullptr;
    Layout* layout = context->GetLayout();
    if (layout && layout->IsPageSetup() && page != context->GetPage())
        return nullptr;
    const Point pointer = context->ToPagePoint(point);
    const bool horizontal = start->IsHorizontal();
    if (page->GetLayout()->IsPageSetup())
    {
        // The new line may not run through the body frame.
        PageSetupSection* pageSetup = context->GetDocument()->GetBody()->GetPageSetupSection();
        Frame* body = pageSetup ? pageSetup->GetBodyFrame() : nullptr;
        if (body)
        {
            const IntRect& r = body->GetRect();
            // The point where the new line leaves the start line. Which side of the body frame it
            // lies on decides which way is blocked.
            const int sx = horizontal ? position : start->Position();
            const int sy = horizontal ? start->Position() : position;
            if (StrictlyInside(sx, r.left, r.right))
            {
                // With the body from y 100 to 700 and a start at y 50, a pointer at y 300 is
                // refused, while one at y 80 is allowed.
                if ((sy <= r.top && pointer.y > r.top) || (sy >= r.bottom && pointer.y < r.bottom))
                    return nullptr;
            }
            else if (StrictlyInside(sy, r.top, r.bottom))
            {
                if ((sx <= r.left && pointer.x > r.left) || (sx >= r.right && pointer.x < r.right))
                    return nullptr;
            }
        }
    }
    // The pointer is moved sideways onto the new line's path, so only its distance from the start
    // line counts and a sloping drag still meets the right cells.
    GridPoint q{pointer.x, pointer.y};
    (horizontal ? q.x : q.y) = position;
    FrameGrid* grid = context->GetGrid();
    GridNode* cell = grid ? grid->CellAt(q) : nullptr;
    if (!cell)
        return nullptr;
    GridLine *top, *bottom, *left, *right;
    cell->CellLines(&top, &bottom, &left, &right);
    const IntRect inner = cell->CellInnerRect();
    const int t = context->GetTolerance();
    GridLine* nearLine = horizontal ? top : left;
    GridLine* farLine = horizontal ? bottom : right;
    const int v = horizontal ? q.y : q.x;
    // Distances from the pointer to the near and far inner edges of the cell, compared with the
    // tolerance below.
    const int d1 = v - (horizontal ? inner.top : inner.left);
    const int d2 = (horizontal ? inner.bottom : inner.right) - v;
    // With a tolerance of 5 and a cell from 100 to 200 whose near line is the start, a pointer at
    // 110 is 10 inside and gives the far line. At 103 it is only 3 inside, and the next test
    // answers the near line, the start itself.
    if (start == nearLine && d1 > t)
        return farLine;
    if ((start == farLine && d2 > t) || d1 < t)
        return nearLine;
    // Between the edges of a cell the start doesn't border, the side farther from the start wins,
    // so the new line spans the whole cell. For a start at 500 and a pointer at 150 in a cell from
    // 100 to 200, that is the near line.
    if (d2 >= t)
        return v < start->Position() ? nearLine : farLine;
    return farLine;
}

void DrawLineMode::Release(MouseModeContext* context, POINT point)
{
    DrawLineState& state = context->drawLine;
    if (!state.active)
    {
        Cancel(context, false);
        return;
    }
    // The release may come at a point no move reported, so the end is brought up to date first.
    Drag(context, point);
    if (!state.start || !state.end || state.start == state.end)
    {
        Cancel(context, true);
        return;
    }
    SetCurrentCursor(CursorPenOff);
    DrawFeedback(context, nullptr);
    // The grid is given the line with the smaller position first, whichever way the drag went.
    // Dragging from 700 up to 200 makes the end line the low one.
    const bool first = state.start->Position() < state.end->Position();
    GridLine* low = first ? state.start : state.end;
    GridLine* high = first ? state.end : state.start;
    Layout* layout = context->GetLayout();
    const int kind = layout && layout->IsInline() ? CentredLineKind : PlainLineKind;
    // Where the new line would run over a parallel one, only the rest of it is drawn.
    GridLine* added = context->GetGrid()->AddLineWhereFree(low, high, state.position, uint16_t(kind));
    // Reset before the answer is tested, so a refused line leaves no drag active either.
    state = DrawLineState();
    if (!added)
    {
        MessageBeep(MB_OK);
        return;
    }
    context->ShowCaret();
    context->InvalidateWindows();
    context->SetModified();
}

void DrawLineMode::Cancel(MouseModeContext* context, bool beep)
{
    DrawLineState& state = context->drawLine;
    // Erases the segment while the state still describes it.
    if (state.active && state.start && state.end)
        DrawFeedback(context, nullptr);
    state = DrawLineState();
    SetCurrentCursor(CursorPenOff);
    if (beep)
        MessageBeep(MB_OK);
}

void DrawLineMode::DrawFeedback(MouseModeContext* context, PageDrawContext* paint)
{
    const DrawLineState& state = context->drawLine;
    if (!state.active || !state.start || !state.end)
        return;
    PageSegment segment;
    // The new line is perpendicular to the start. From a horizontal line at 100 to one at 300 with
    // position 50, it runs from (50, 100) to (50, 300).
    if (state.start->IsHorizontal())
        segment = {POINT{state.position, state.start->Position()}, POINT{state.position, state.end->Position()}};
    else
        segment = {POINT{state.start->Position(), state.position}, POINT{state.end->Position(), state.position}};
    DrawXorSegments(context, &segment, 1, paint);
}
