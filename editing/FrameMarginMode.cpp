/*
 * Lets the user drag an edge of a frame's margins with the mouse, showing guide lines and applying
 * the new margins on release. Mouse passes the messages on: Press records the edge and its limits
 * in the context's marginDrag, Move shifts the guides, and Release writes the margins to the frame
 * and clears the record. Guides are drawn by XOR, so the record has to stay unchanged between
 * drawing and erasing them. Without Shift the drag is symmetric and the opposite margin changes by
 * the same amount.
 */
#include "editing/FrameMarginMode.h"

#include "document/Frame.h"
#include "document/FrameGrid.h"
#include "document/GridLine.h"
#include "document/GridNode.h"
#include "editing/MouseModeContext.h"
#include "editing/XorFeedback.h"
#include "platform/win32/User.h"
#include "shell/Cursors.h"

namespace {

// The top and bottom edges are horizontal lines that move up and down, so for them the y
// coordinate counts; for the others it is x.
bool IsAcross(int side)
{
    return side == MarginTop || side == MarginBottom;
}

HCURSOR CursorOfSide(int side)
{
    return IsAcross(side) ? CursorFrameMarginH : CursorFrameMargin;
}

int Clamp(int v, int low, int high)
{
    return v < low ? low : (v > high ? high : v);
}

// The guide lines of the record: the dragged edge, and when symmetric its mirrored partner.
int Guides(const MarginDrag& drag, PageSegment* out)
{
    // Fills at most two segments and returns how many, so out needs room for two. A record without
    // a cell or frame gives 0. The lines run between the cell's grid lines, not just across the
    // frame.
    Frame* frame = drag.cell ? drag.cell->GetFrame() : nullptr;
    if (!frame)
        return 0;
    GridLine *top, *bottom, *left, *right;
    drag.cell->CellLines(&top, &bottom, &left, &right);
    const IntRect& rect = frame->GetRect();
    const FrameMargins& stored = frame->GetMargins();
    const int p = drag.position;
    int count = 0;
    if (IsAcross(drag.side))
    {
        out[count++] = {POINT{left->Position(), p}, POINT{right->Position(), p}};
        if (drag.symmetric)
        {
            // The two edges keep a constant sum, so they move towards or away from each other
            // equally. With a frame from 100 to 500 and margins 20 and 40, dragging the top edge
            // from 120 to 130 puts the partner at 100 + 500 + 20 - 40 - 130 = 450, where it was
            // 460.
            int y2 = rect.top + rect.bottom + stored.top - stored.bottom - p;
            bool shown;
            // The partner is held inside the frame, and it is left out once it would meet or pass
            // the dragged edge.
            if (drag.side == MarginTop)
                y2 = y2 > rect.bottom ? rect.bottom : y2, shown = y2 > p;
            else
                y2 = y2 < rect.top ? rect.top : y2, shown = y2 < p;
            if (shown)
                out[count++] = {POINT{left->Position(), y2}, POINT{right->Position(), y2}};
        }
    }
    else
    {
        out[count++] = {POINT{p, top->Position()}, POINT{p, bottom->Position()}};
        if (drag.symmetric)
        {
            int x2 = rect.left + rect.right + stored.left - stored.right - p;
            bool shown;
            if (drag.side == MarginLeft)
                x2 = x2 > rect.right ? rect.right : x2, shown = x2 > p;
            else
                x2 = x2 < rect.left ? rect.left : x2, shown = x2 < p;
            if (shown)
                out[count++] = {POINT{x2, top->Position()}, POINT{x2, bottom->Position()}};
        }
    }
    return count;
}

// Drawing the same record twice erases it, so callers use this both to show and to remove the
// guides. A null paint is used during mouse handling; DrawGuides passes the context of a painted
// page.
void DrawRecord(MouseModeContext* context, PageDrawContext* paint)
{
    PageSegment guides[2];
    const int count = Guides(context->marginDrag, guides);
    DrawXorSegments(context, guides, count, paint);
}

} // namespace

int FrameMarginMode::Mouse(MouseModeContext* context, DocumentWindow* window, UINT message, WPARAM keys,
                           LPARAM lParam)
{
    context->SetWindow(window);
    // The macros keep the sign, which matters when the pointer is left of or above the window
    // during a drag.
    const POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message)
    {
    case WM_MOUSEMOVE: Move(context, point); break;
    case WM_LBUTTONDOWN: Press(context, keys, point); break;
    case WM_LBUTTONUP: Release(context, point); break;
    case WM_RBUTTONDOWN: Cancel(context, false); break;
    default: break;
    }
    return 0;
}

// Gives the range in which the edge may move, in page coordinates. Alone, it may go from the
// frame's border to the opposite margin edge; symmetrically, it stops in the middle, where both
// edges would meet. For a frame from 100 to 500 with margins 20 and 40 that middle is (120 + 460)
// / 2 = 290, so the top edge gets 100 to 290 instead of 100 to 460.
void FrameMarginMode::Limits(const Frame* frame, int side, bool symmetric, int* low, int* high)
{
    const IntRect& rect = frame->GetRect();
    const FrameMargins m = MouseModeContext::EffectiveMargins(frame);
    const int middleY = (rect.top + m.top + rect.bottom - m.bottom) / 2;
    const int middleX = (rect.left + m.left + rect.right - m.right) / 2;
    switch (side)
    {
    case MarginTop:
        *low = rect.top;
        *high = symmetric ? middleY : rect.bottom - m.bottom;
        break;
    case MarginBottom:
        *low = symmetric ? middleY : rect.top + m.top;
        *high = rect.bottom;
        break;
    case MarginLeft:
        *low = rect.left;
        *high = symmetric ? middleX : rect.right - m.right;
        break;
    default:
        *low = symmetric ? middleX : rect.left + m.left;
        *high = rect.right;
        break;
    }
}

void FrameMarginMode::ApplyRelease(Frame* frame, int side, bool symmetric, int p)
{
    // Taken by value, because the setters below change the frame while these numbers are still
    // needed.
    const IntRect rect = frame->GetRect();
    const FrameMargins m = MouseModeContext::EffectiveMargins(frame);
    const FrameMargins stored = frame->GetMargins();
    switch (side)
    {
    case MarginTop:
        // With the same frame and p = 130, the bottom margin becomes 130 + 40 - 100 - 20 = 50, and
        // the top margin then 30: both grow by 10. The clamp keeps the opposite margin from going
        // negative or passing the dragged edge. In a one-sided drag the opposite margin is stored
        // as its effective value if the two differ, since the limits were computed from that
        // value.
        if (symmetric)
            frame->SetBottomMargin(Clamp(p + m.bottom - rect.top - m.top, 0, rect.bottom - p));
        else if (m.bottom != stored.bottom)
            frame->SetBottomMargin(m.bottom);
        frame->SetTopMargin(p - rect.top);
        break;
    case MarginBottom:
        if (symmetric)
            frame->SetTopMargin(Clamp(rect.bottom + m.top - p - m.bottom, 0, p - rect.top));
        else if (m.top != stored.top)
            frame->SetTopMargin(m.top);
        frame->SetBottomMargin(rect.bottom - p);
        break;
    case MarginLeft:
        if (symmetric)
            frame->SetRightMargin(Clamp(p + m.right - rect.left - m.left, 0, rect.right - p));
        else if (m.right != stored.right)
            frame->SetRightMargin(m.right);
        frame->SetLeftMargin(p - rect.left);
        break;
    default:
        if (symmetric)
            frame->SetLeftMargin(Clamp(rect.right + m.left - p - m.right, 0, p - rect.left));
        else if (m.left != stored.left)
            frame->SetLeftMargin(m.left);
        frame->SetRightMargin(rect.right - p);
        break;
    }
}

// True when the point lies on a margin edge of a cell that has a frame. On false, side is
// MarginNone and cell must not be relied on.
bool FrameMarginMode::FindEdge(MouseModeContext* context, POINT point, GridNode** cell, int* side, int* offset)
{
    *side = MarginNone;
    *offset = 0;
    if (!context->FindPageAt(point))
        return false;
    *cell = context->CellAt(point);
    if (!*cell || !(*cell)->GetFrame())
        return false;
    *side = context->FindMarginEdge(point, *cell, offset);
    return *side != MarginNone;
}

// Reads side, low and high from the record, so Press has to fill them first. The grab offset is
// taken out in device coordinates, before the conversion to the page.
int FrameMarginMode::ClampedPosition(MouseModeContext* context, POINT point)
{
    const MarginDrag& drag = context->marginDrag;
    Point device;
    device.Set(point.x, point.y);
    const Point shifted = context->RemoveGrabOffset(device);
    const int v = IsAcross(drag.side) ? context->DeviceToPageY(shifted.y) : context->DeviceToPageX(shifted.x);
    return Clamp(v, drag.low, drag.high);
}

void FrameMarginMode::Press(MouseModeContext* context, WPARAM keys, POINT point)
{
    GridNode* cell = nullptr;
    int side = 0, offset = 0;
    if (!FindEdge(context, point, &cell, &side, &offset))
    {
        Cancel(context, true);
        return;
    }
    MarginDrag& drag = context->marginDrag;
    // Decided once at the press; pressing or releasing Shift later in the drag has no effect.
    drag.symmetric = (keys & MK_SHIFT) == 0;
    context->grabOffset = Point();
    if (IsAcross(side))
        context->grabOffset.y = offset;
    else
        context->grabOffset.x = offset;
    Frame* frame = cell->GetFrame();
    drag.cell = cell;
    drag.side = int16_t(side);
    Limits(frame, side, drag.symmetric, &drag.low, &drag.high);
    const IntRect& rect = frame->GetRect();
    const FrameMargins m = MouseModeContext::EffectiveMargins(frame);
    // The guide starts on the present edge, not under the pointer, so it does not jump when the
    // user grabs slightly beside it.
    switch (side)
    {
    case MarginTop: drag.position = rect.top + m.top; break;
    case MarginBottom: drag.position = rect.bottom - m.bottom; break;
    case MarginLeft: drag.position = rect.left + m.left; break;
    default: drag.position = rect.right - m.right; break;
    }
    drag.active = true;
    // Release treats a press without a later move as a cancel, so a plain click changes no
    // margins.
    context->moved = false;
    SetCurrentCursor(CursorOfSide(side));
    DrawRecord(context, nullptr);
    const int p = ClampedPosition(context, point);
    Point shown = context->ToPagePoint(point);
    (IsAcross(side) ? shown.y : shown.x) = p;
    context->ShowFrameMarginDrag(shown, side, cell);
}

void FrameMarginMode::Move(MouseModeContext* context, POINT point)
{
    MarginDrag& drag = context->marginDrag;
    if (drag.active)
    {
        const int p = ClampedPosition(context, point);
        // Pointer moves that leave the clamped position unchanged skip the redraw and do not count
        // as movement.
        if (p == drag.position)
            return;
        // Erases the guides at the old position; this has to happen before position changes, or
        // the old lines would stay on the screen.
        DrawRecord(context, nullptr);
        drag.position = p;
        DrawRecord(context, nullptr);
        SetCurrentCursor(CursorOfSide(drag.side));
        Point shown = context->ToPagePoint(point);
        (IsAcross(drag.side) ? shown.y : shown.x) = p;
        context->ShowFrameMarginDrag(shown, drag.side, drag.cell);
        context->moved = true;
        return;
    }
    GridNode* cell = nullptr;
    int side = 0, offset = 0;
    if (FindEdge(context, point, &cell, &side, &offset))
    {
        SetCurrentCursor(CursorOfSide(side));
        // Without a drag this is mere hovering: cursor and page box show the edge that a press
        // here would take.
        context->grabOffset = Point();
        if (IsAcross(side))
            context->grabOffset.y = offset;
        else
            context->grabOffset.x = offset;
        context->ShowFrameMarginDrag(context->ToPagePoint(point), side, cell);
    }
    else
    {
        SetCurrentCursor(CursorFrameMarginOff);
        context->RefreshPageBox();
    }
}

void FrameMarginMode::Release(MouseModeContext* context, POINT point)
{
    MarginDrag& drag = context->marginDrag;
    if (!drag.active || !context->moved)
    {
        Cancel(context, false);
        return;
    }
    // The record still holds the last drawn position, so this removes exactly those guides. The
    // final position is then computed from the release point, which may differ from the last move.
    DrawRecord(context, nullptr);
    const int p = ClampedPosition(context, point);
    SetCurrentCursor(CursorFrameMarginOff);
    Frame* frame = drag.cell->GetFrame();
    if (frame)
        ApplyRelease(frame, drag.side, drag.symmetric, p);
    // The frame reflows its text inside the new margins; the windows show it at once.
    context->InvalidateWindows();
    context->RefreshPageBox();
    // drag refers to the context's own record, so this clears it and ends the drag; it has to
    // follow ApplyRelease, which reads from it.
    drag = MarginDrag();
    context->grabOffset = Point();
    context->ShowCaret();
    context->SetModified();
}

void FrameMarginMode::Cancel(MouseModeContext* context, bool beep)
{
    MarginDrag& drag = context->marginDrag;
    // Drawn only while a drag is active, since without guides on the screen the XOR would put
    // lines there instead of removing them.
    if (drag.active)
        DrawRecord(context, nullptr);
    SetCurrentCursor(CursorFrameMarginOff);
    drag = MarginDrag();
    context->grabOffset = Point();
    if (beep)
        MessageBeep(MB_OK);
}

void FrameMarginMode::DrawGuides(MouseModeContext* context, PageDrawContext* paint)
{
    // Repainting a page in mid-drag wipes its guides; drawing them into the new image keeps the
    // next erase in step with the screen.
    if (context->marginDrag.active)
        DrawRecord(context, paint);
}
