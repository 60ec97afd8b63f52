/*
 * Runs two mouse gestures that drag an arrow from one grid cell to another on the page: one copies
 * the source cell's content to the target, the other swaps the two contents. Both modes pass their
 * own cursors and their own drag record, kept in the context, to shared press, move and release
 * steps. A press fills the record, moves update its end point and target, and a release checks the
 * pair before the grid is changed. The arrow is drawn by inversion, so it must be drawn a second
 * time with the same points before the record is changed or cleared.
 */
#include "editing/FlowModes.h"

#include "document/Frame.h"
#include "document/FrameGrid.h"
#include "document/GridNode.h"
#include "document/Layout.h"
#include "document/Page.h"
#include "document/PageFrame.h"
#include "document/TextFrame.h"
#include "editing/MouseModeContext.h"
#include "platform/win32/Gdi.h"
#include "platform/win32/User.h"
#include "shell/Cursors.h"
#include "shell/DocumentWindow.h"
#include "shell/PageDrawContext.h"
#include "shell/PennMsg.h"

namespace {

constexpr char NoDestinationMessage[] =
    "この操作を行うと、対象となる文の行き先がなくなります。文の内容を削除してから再度操作してください。";

POINT PointOf(LPARAM lParam)
{
    // The signed macros matter: x = -5 would read as 65531 through LOWORD.
    return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

bool HoldsPageBody(const GridNode* cell)
{
    // An empty cell has no frame and counts as not holding the page body; the cell itself must not
    // be null.
    return cell->GetFrame() && cell->GetFrame()->ContentType() == ContentPageBody;
}

} // namespace

// ---- shared

void FlowDragMode::Press(MouseModeContext* context, FlowDrag* drag, const Cursors& cursors, POINT point)
{
    *drag = FlowDrag();
    GridNode* cell = context->FindPageAt(point) ? context->CellAt(point) : nullptr;
    if (!cell || !cell->GetFrame())
    {
        Cancel(context, drag, cursors, true);
        return;
    }
    const POINT doc = context->DeviceToDoc(point);
    drag->active = true;
    drag->source = cell;
    drag->target = nullptr;
    // The start is kept in page coordinates but the moving end in document coordinates, so
    // DrawArrow converts each in its own way.
    drag->start = context->ToPagePoint(point);
    drag->current.Set(doc.x, doc.y);
    DrawArrow(context, *drag, nullptr);
    SetCurrentCursor(cursors.toNothing);
}

void FlowDragMode::Move(MouseModeContext* context, FlowDrag* drag, const Cursors& cursors, POINT point)
{
    // Without a drag this is plain hovering, and only the cursor changes.
    if (!drag->active)
    {
        *drag = FlowDrag();
        const bool overFrame = context->FindPageAt(point) && context->FrameAt(point);
        SetCurrentCursor(overFrame ? cursors.overFrame : cursors.elsewhere);
        return;
    }
    // Inverts the old arrow away while the record still holds its end point; setting the new point
    // first would leave the old line on screen.
    DrawArrow(context, *drag, nullptr);
    const POINT doc = context->DeviceToDoc(point);
    drag->current.Set(doc.x, doc.y);
    DrawArrow(context, *drag, nullptr);
    // Only a cell on the context's current page can be a target. It may be empty, but the source
    // cell itself becomes no target.
    GridNode* cell = context->PageAt(point) == context->GetPage() ? context->CellAt(point) : nullptr;
    drag->target = cell != drag->source ? cell : nullptr;
    SetCurrentCursor(drag->target ? cursors.toTarget : cursors.toNothing);
}

// On true the drag is still active and its arrow still drawn, so the caller must read source and
// target and then call Erase. On false everything has been cancelled already.
bool FlowDragMode::FindReleaseTarget(MouseModeContext* context, FlowDrag* drag, const Cursors& cursors, POINT point)
{
    if (!drag->active)
    {
        Cancel(context, drag, cursors, false);
        return false;
    }
    // Takes the target from the release point, not from the last mouse move. A click that never
    // leaves its cell ends here with no target, and so with a beep.
    Move(context, drag, cursors, point);
    // The body pages lie in the page body: it neither gives nor takes a flow, nor moves.
    if (!drag->target || HoldsPageBody(drag->source) || HoldsPageBody(drag->target))
    {
        Cancel(context, drag, cursors, true);
        return false;
    }
    return true;
}

// The beep marks a gesture that was refused; a right click, or a release with no drag under way,
// ends quietly.
void FlowDragMode::Cancel(MouseModeContext* context, FlowDrag* drag, const Cursors& cursors, bool beep)
{
    Erase(context, drag);
    SetCurrentCursor(cursors.afterGesture);
    if (beep)
        MessageBeep(MB_OK);
}

void FlowDragMode::Erase(MouseModeContext* context, FlowDrag* drag)
{
    // The second inversion restores the pixels. It has to come before the reset, since DrawArrow
    // does nothing for an inactive drag.
    if (drag->active)
        DrawArrow(context, *drag, nullptr);
    *drag = FlowDrag();
}

// Called once the grid has changed and the arrow has been erased.
void FlowDragMode::Finish(MouseModeContext* context, FlowDrag* drag)
{
    *drag = FlowDrag();
    context->ShowCaret();
    context->InvalidateWindows();
    context->SetModified();
}

// With a paint context the arrow goes into that context's DC and mapping; without one, straight
// into the window.
void FlowDragMode::DrawArrow(MouseModeContext* context, const FlowDrag& drag, PageDrawContext* paint)
{
    if (!drag.active)
        return;
    HWND hwnd = nullptr;
    HDC dc = nullptr;
    POINT from, to;
    if (paint)
    {
        dc = paint->GetDC();
        from = paint->ToDevicePoint(POINT{drag.start.x, drag.start.y});
        to = POINT{paint->Mapping()->DocToDeviceX(drag.current.x), paint->Mapping()->DocToDeviceY(drag.current.y)};
    }
    else
    {
        DocumentWindow* window = context->GetWindow();
        hwnd = window ? window->GetHandle() : nullptr;
        dc = hwnd ? GetDC(hwnd) : nullptr;
        from = context->PageToDevice(drag.start.x, drag.start.y);
        to = POINT{context->DocToDeviceX(drag.current.x), context->DocToDeviceY(drag.current.y)};
    }
    if (!dc)
        return;
    // Whatever pen the DC holds: only the inversion counts.
    const int oldRop = SetROP2(dc, R2_NOT);
    MoveToEx(dc, from.x, from.y, nullptr);
    LineTo(dc, to.x, to.y);
    SetROP2(dc, oldRop);
    // The handle is set only when the DC was obtained here, so a paint context's DC is never
    // released.
    if (hwnd)
        ReleaseDC(hwnd, dc);
}

// ---- set flow

FlowDragMode::Cursors SetFlowMode::TheCursors()
{
    return Cursors{CursorFlow, CursorFlowOff, CursorFlowToEmpty, CursorFlowTo, CursorFlowOff};
}

int SetFlowMode::Mouse(MouseModeContext* context, DocumentWindow* window, UINT message, WPARAM keys, LPARAM lParam)
{
    (void)keys;
    // Must precede the handlers, because DrawArrow gets its DC from the context's window.
    context->SetWindow(window);
    const POINT point = PointOf(lParam);
    switch (message)
    {
    case WM_MOUSEMOVE: Move(context, &context->flowDrag, TheCursors(), point); break;
    case WM_LBUTTONDOWN: Press(context, &context->flowDrag, TheCursors(), point); break;
    case WM_LBUTTONUP: Release(context, point); break;
    case WM_RBUTTONDOWN: Cancel(context, false); break;
    default: break;
    }
    return 0;
}

void SetFlowMode::Release(MouseModeContext* context, POINT point)
{
    FlowDrag* drag = &context->flowDrag;
    if (!FindReleaseTarget(context, drag, TheCursors(), point))
        return;
    Frame* target = drag->target->GetFrame();
    // An empty target cell has nothing to lose and skips this check; a frame that cannot be
    // deleted stops the copy before the grid is touched.
    if (target && !target->CanDelete())
    {
        ShowMessage(NoDestinationMessage, MB_ICONEXCLAMATION);
        Cancel(context, true);
        return;
    }
    SetCurrentCursor(CursorFlowOff);
    // Copied out first, because Erase clears the drag record.
    GridNode* source = drag->source;
    GridNode* cell = drag->target;
    Erase(context, drag);
    // The source's lines must be up to date before its flow gains a frame in these layouts.
    Layout* layout = context->GetLayout();
    // Never null here: Press starts no drag from a cell without a frame.
    Frame* sourceFrame = source->GetFrame();
    if (layout && (layout->IsInline() || layout->IsPageSetup()) && sourceFrame->ContentType() == ContentText)
        if (PageFrame* pageFrame = context->GetPage()->FindPageFrame(static_cast<TextFrame*>(sourceFrame)))
            pageFrame->Relayout();
    // Raised only around this one copy; a return added between the two assignments would leave it
    // set for later copies.
    FlowJoinFlag = 1;
    context->GetGrid()->CopyCellContent(source, cell);
    FlowJoinFlag = 0;
    Finish(context, drag);
}

void SetFlowMode::Cancel(MouseModeContext* context, bool beep)
{
    FlowDragMode::Cancel(context, &context->flowDrag, TheCursors(), beep);
}

void SetFlowMode::DrawArrow(MouseModeContext* context, PageDrawContext* paint)
{
    FlowDragMode::DrawArrow(context, context->flowDrag, paint);
}

// ---- exchange flow

FlowDragMode::Cursors ExchangeFlowMode::TheCursors()
{
    // After a gesture the mode shows its plain cursor, not the off one.
    return Cursors{CursorEx, CursorExOff, CursorExToOff, CursorExFromTo, CursorEx};
}

int ExchangeFlowMode::Mouse(MouseModeContext* context, DocumentWindow* window, UINT message, WPARAM keys,
                            LPARAM lParam)
{
    (void)keys;
    context->SetWindow(window);
    const POINT point = PointOf(lParam);
    switch (message)
    {
    case WM_MOUSEMOVE: Move(context, &context->exchangeDrag, TheCursors(), point); break;
    case WM_LBUTTONDOWN: Press(context, &context->exchangeDrag, TheCursors(), point); break;
    case WM_LBUTTONUP: Release(context, point); break;
    case WM_RBUTTONDOWN: Cancel(context, false); break;
    default: break;
    }
    return 0;
}

// Unlike set flow, this does not ask whether the target's frame can be deleted, as the contents
// change places instead of one replacing the other.
void ExchangeFlowMode::Release(MouseModeContext* context, POINT point)
{
    FlowDrag* drag = &context->exchangeDrag;
    if (!FindReleaseTarget(context, drag, TheCursors(), point))
        return;
    GridNode* source = drag->source;
    GridNode* cell = drag->target;
    Erase(context, drag);
    SetCurrentCursor(CursorEx);
    context->GetGrid()->SwapCellContents(source, cell);
    Finish(context, drag);
}

void ExchangeFlowMode::Cancel(MouseModeContext* context, bool beep)
{
    FlowDragMode::Cancel(context, &context->exchangeDrag, TheCursors(), beep);
}

void ExchangeFlowMode::DrawArrow(MouseModeContext* context, PageDrawContext* paint)
{
    FlowDragMode::DrawArrow(context, context->exchangeDrag, paint);
}
