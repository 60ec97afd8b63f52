// The gestures of the select-frame mode: the band of cells between the pressed cell and the
// pointer, and the repaint marks that let only the frames whose highlight changed be repainted.
#include "editing/SelectFrameMode.h"

#include <algorithm>

#include "document/Frame.h"
#include "document/FrameGrid.h"
#include "document/GridIterator.h"
#include "document/GridNode.h"
#include "document/Layout.h"
#include "editing/MouseModeContext.h"
#include "foundation/PointerList.h"
#include "platform/win32/User.h"
#include "shell/Cursors.h"
#include "shell/DocumentWindow.h"

namespace {

// A change of the selected bit flips the repaint mark: a frame flipped twice needs no repaint.
void SetSelectedBit(GridNode* cell, bool selected)
{
    // A cell without a frame is passed over. As each real change flips the mark, after a reset it
    // tells whether the bit now differs from what it was then.
    Frame* frame = cell->GetFrame();
    if (!frame || frame->IsSelected() == selected)
        return;
    frame->SetSelected(selected);
    frame->SetSecondMark(!frame->HasSecondMark());
}

void AppendGrid(PointerList* grids, FrameGrid* grid)
{
    // PointerList counts from 1, so an IndexOf of 0 means absent. A null grid is skipped and a
    // listed one is not added twice.
    if (grid && grids->IndexOf(grid) == 0)
        grids->Append(grid);
}

// Strict overlap: cells that only touch the band's edge are not in it.
bool Overlaps(const IntRect& k, const IntRect& r)
{
    return k.left < r.right && r.left < k.right && k.top < r.bottom && r.top < k.bottom;
}

} // namespace

int SelectFrameMode::Mouse(MouseModeContext* context, DocumentWindow* window, UINT message, WPARAM keys,
                           LPARAM lParam)
{
    // The mode object lives for one message, so whatever a gesture must remember until the next
    // one is kept in the context's frameDrag.
    context->SetWindow(window);
    const POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    SelectFrameMode mode(context);
    switch (message)
    {
    case WM_MOUSEMOVE: mode.Move(point); break;
    case WM_LBUTTONDOWN: mode.Press(keys, point); break;
    case WM_LBUTTONUP: mode.Release(point); break;
    // No gesture: the release that follows drops the selection.
    case WM_LBUTTONDBLCLK: context->frameDrag.done = false; break;
    case WM_RBUTTONDOWN:
        // During a band the right button drops just the band and keeps the earlier selection;
        // without one it clears the selection.
        if (context->frameDrag.active)
            mode.CancelDrag();
        else
            mode.Cancel(true);
        break;
    default: break;
    }
    return 0;
}

void SelectFrameMode::Press(WPARAM keys, POINT point)
{
    FrameDrag& band = context_->frameDrag;
    // Set by an earlier Shift press: this press gives the band's other end. Off the context's
    // page, or on no cell, it gives up the whole selection instead.
    if (band.pendingExtend)
    {
        GridNode* cell = context_->PageAt(point) == context_->GetPage() ? context_->CellAt(point) : nullptr;
        if (!cell || !band.active)
        {
            Cancel(true);
            return;
        }
        // The band is completed by the release of this press: a release that found the band
        // already closed would drop the selection just made.
        ExtendDrag(cell, context_->ToPagePoint(point));
        band.pendingExtend = false;
        return;
    }
    if (!(keys & MK_CONTROL))
        Clear();
    GridNode* cell = context_->FindPageAt(point) ? context_->CellAt(point) : nullptr;
    if (!cell)
    {
        Cancel(true);
        return;
    }
    StartDrag(cell, context_->ToPagePoint(point));
    SetCurrentCursor(CursorSelFrame);
    // StartDrag resets pendingExtend, so this has to come after it.
    if (keys & MK_SHIFT)
        band.pendingExtend = true;
}

void SelectFrameMode::Move(POINT point)
{
    FrameDrag& band = context_->frameDrag;
    if (!band.active)
    {
        const bool overCell = context_->FindPageAt(point) && context_->CellAt(point);
        SetCurrentCursor(overCell ? CursorSelFrame : CursorSelFrameOff);
        return;
    }
    if (context_->PageAt(point) != context_->GetPage())
    {
        SetCurrentCursor(CursorSelFrameOff);
        return;
    }
    SetCurrentCursor(CursorSelFrame);
    if (band.pendingExtend)
        return;
    if (GridNode* cell = context_->CellAt(point))
        ExtendDrag(cell, context_->ToPagePoint(point));
}

void SelectFrameMode::Release(POINT point)
{
    FrameDrag& band = context_->frameDrag;
    // The right button closed the band during this press: what was selected before stays.
    if (!band.active && band.done)
        return;
    // An inactive band gets here only with done false, as after a double click. That case and a
    // release off the page both drop the selection.
    if (!band.active || context_->PageAt(point) != context_->GetPage())
    {
        Cancel(true);
        return;
    }
    // A Shift press comes through here too, so its band can reach as far as the point of release.
    if (GridNode* cell = context_->CellAt(point))
        ExtendDrag(cell, context_->ToPagePoint(point));
    // A Shift press leaves the band open: the next press says where it ends.
    if (band.pendingExtend)
        return;
    SetCurrentCursor(CursorSelFrame);
    CommitDrag();
}

void SelectFrameMode::Cancel(bool offCursor)
{
    if (offCursor)
        SetCurrentCursor(CursorSelFrameOff);
    Clear();
}

void SelectFrameMode::StartDrag(GridNode* cell, Point point)
{
    FrameDrag& band = context_->frameDrag;
    PointerList grids;
    AppendGrid(&grids, cell->Grid());
    // Read before MarkFrames(false) clears the bits. Pressing on a selected frame makes
    // band.select false, so the band takes cells out; pressing on an unselected one makes it add
    // them.
    const bool selected = cell->GetFrame() && cell->GetFrame()->IsSelected();
    ResetRepaintMarks(&grids);
    MarkFrames(false);
    band.select = !selected;
    band.anchor = band.current = cell;
    band.layout = context_->GetLayout();
    band.active = true;
    band.done = false;
    band.pendingExtend = false;
    band.point = point;
    MarkFrames(true);
    InvalidateChangedFrames(&grids);
}

void SelectFrameMode::ExtendDrag(GridNode* cell, Point point)
{
    FrameDrag& band = context_->frameDrag;
    if (point.x == band.point.x && point.y == band.point.y)
        return;
    PointerList grids;
    AppendGrid(&grids, cell->Grid());
    // Marks start cleared, then the old state is taken off and the new one put on. When an adding
    // band over unselected frames grows from cells A and B to A, B and C, A and B flip twice and
    // end unmarked, while C flips once and stays marked for repaint.
    ResetRepaintMarks(&grids);
    MarkFrames(false);
    band.current = cell;
    band.point = point;
    MarkFrames(true);
    InvalidateChangedFrames(&grids);
}

void SelectFrameMode::CommitDrag()
{
    FrameDrag& band = context_->frameDrag;
    // Only the list has to catch up: the last MarkFrames(true) already gave the frames the bits
    // that the band calls for.
    ApplyBand();
    band.active = false;
    band.done = true;
    band.pendingExtend = false;
}

void SelectFrameMode::CancelDrag()
{
    FrameDrag& band = context_->frameDrag;
    PointerList grids;
    AppendGrid(&grids, band.anchor ? band.anchor->Grid() : nullptr);
    ResetRepaintMarks(&grids);
    // Must run while active is still true, since MarkFrames reaches the band's cells only then.
    // With active off, the second call restores the highlight from the list alone, which an
    // uncommitted band has not altered. Setting done makes the left release still to come do
    // nothing.
    MarkFrames(false);
    band.active = false;
    band.done = true;
    band.pendingExtend = false;
    MarkFrames(true);
    InvalidateChangedFrames(&grids);
}

void SelectFrameMode::BandCells(PointerList* cells) const
{
    const FrameDrag& band = context_->frameDrag;
    if (!band.anchor)
        return;
    if (band.anchor == band.current)
    {
        cells->Append(band.anchor);
        return;
    }
    const IntRect a = band.anchor->CellOuterRectInclusive();
    // The band runs from the anchor's whole rectangle to the pointer, not to the edge of the
    // current cell. An anchor from 10 to 50 across and a pointer at x 80 give 10 to 80, so in the
    // same row a cell from 50 to 90 joins and one starting at 80 does not.
    const IntRect r(std::min(a.left, band.point.x), std::min(a.top, band.point.y), std::max(a.right, band.point.x),
                    std::max(a.bottom, band.point.y));
    // Only the anchor's grid is walked, so cells of another grid do not join.
    GridCellIterator walk(band.anchor->Grid());
    while (GridNode* cell = walk.Next())
        if (Overlaps(cell->CellOuterRectInclusive(), r))
            cells->Append(cell);
}

void SelectFrameMode::ApplyBand()
{
    const FrameDrag& band = context_->frameDrag;
    PointerList cells;
    BandCells(&cells);
    PointerList* list = context_->FrameSelection();
    for (int n = 1; n <= cells.Count(); ++n)
    {
        GridNode* cell = static_cast<GridNode*>(cells.ItemAt(n));
        // Position 0 means not listed, so an adding band makes no duplicates and a removing one
        // passes over cells that were not selected.
        const int at = list->IndexOf(cell);
        if (band.select && at == 0)
            list->Append(cell);
        else if (!band.select && at > 0)
            list->RemoveAt(at);
    }
    ComputeShape();
}

void SelectFrameMode::MarkFrames(bool selected)
{
    const FrameDrag& band = context_->frameDrag;
    for (int n = 1; n <= Count(); ++n)
        SetSelectedBit(CellAt(n), selected);
    if (!band.active)
        return;
    PointerList cells;
    BandCells(&cells);
    // The band comes after the list so that it wins: under a removing band a listed cell is first
    // set and then cleared again.
    for (int n = 1; n <= cells.Count(); ++n)
        SetSelectedBit(static_cast<GridNode*>(cells.ItemAt(n)), selected && band.select);
}

void SelectFrameMode::InvolvedGrids(PointerList* grids) const
{
    for (int n = 1; n <= Count(); ++n)
        AppendGrid(grids, CellAt(n)->Grid());
    if (context_->frameDrag.anchor)
        AppendGrid(grids, context_->frameDrag.anchor->Grid());
}

void SelectFrameMode::ResetRepaintMarks(const PointerList* grids)
{
    for (int n = 1; n <= grids->Count(); ++n)
    {
        GridFrameIterator frames(static_cast<FrameGrid*>(grids->ItemAt(n)));
        while (Frame* frame = frames.Next())
            frame->SetSecondMark(false);
    }
}

void SelectFrameMode::InvalidateChangedFrames(const PointerList* grids)
{
    // Without a current window no repaint is asked for. The cast below relies on the owner of each
    // listed grid being a Layout.
    DocumentWindow* window = CurrentDocumentWindow;
    if (!window)
        return;
    for (int n = 1; n <= grids->Count(); ++n)
        window->InvalidateLayoutHighlights(static_cast<Layout*>(static_cast<FrameGrid*>(grids->ItemAt(n))->Owner()));
}
