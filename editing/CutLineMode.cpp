/*
 * Hover and press handling for cutting ruled lines out of a frame grid. Both find the line or
 * segment under the pointer through the context. A hover stores the span in the context's cutLine
 * state and draws it, while a press erases it, searches afresh and changes the grid. The highlight
 * is drawn by XOR, so a second draw with the same state erases it, and the state must not change
 * between the two.
 */
#include "editing/CutLineMode.h"

#include "document/FrameGrid.h"
#include "document/GridLine.h"
#include "document/GridNode.h"
#include "editing/MouseModeContext.h"
#include "editing/SelectFrameMode.h"
#include "editing/XorFeedback.h"
#include "platform/win32/User.h"
#include "shell/Cursors.h"
#include "shell/MainFrame.h"

namespace {

constexpr char CannotCutMessage[] = "この線は切断できません。";

// The line that crosses the given one at the node. CutLineSegment takes the ends of the cut as
// crossing lines, not as nodes.
GridLine* PerpendicularAt(const GridLine* line, const GridNode* node)
{
    return line->IsHorizontal() ? node->VerticalLine() : node->HorizontalLine();
}

} // namespace

int CutLineMode::Mouse(MouseModeContext* context, DocumentWindow* window, UINT message, WPARAM keys, LPARAM lParam)
{
    context->SetWindow(window);
    const POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message)
    {
    case WM_MOUSEMOVE: Hover(context, keys, point); break;
    case WM_LBUTTONDOWN: Press(context, keys, point); break;
    default: break;
    }
    return 0;
}

void CutLineMode::Hover(MouseModeContext* context, WPARAM keys, POINT point)
{
    GridLine* line = context->FindPageAt(point) ? context->FindCuttableLine(point) : nullptr;
    if (!line)
    {
        Cancel(context, false);
        return;
    }
    GridNode* first = line->First();
    GridNode* end = line->Last();
    if (keys & MK_SHIFT)
    {
        context->FindSegmentAt(line, point, &first, &end);
        if (!first || !end)
        {
            Cancel(context, false);
            return;
        }
    }
    SetCurrentCursor(CursorCutOpen);
    CutLineState& state = context->cutLine;
    Page* page = context->GetPage();
    if (state.active)
    {
        // The same span is already on the screen, and one more XOR draw would erase it.
        if (state.page == page && state.line == line && state.first == first && state.end == end)
            return;
        // Erases the old span, so it must run before the fields below are overwritten.
        DrawHighlight(context, nullptr);
    }
    state.active = true;
    state.page = page;
    state.line = line;
    state.first = first;
    state.end = end;
    DrawHighlight(context, nullptr);
}

void CutLineMode::Press(MouseModeContext* context, WPARAM keys, POINT point)
{
    // The highlight goes first: the line it shows may be cut away.
    Cancel(context, false);
    if (!context->FindPageAt(point))
        return;
    GridLine* line = context->FindCuttableLine(point);
    SetCurrentCursor(CursorCutClose);
    if (!line)
    {
        MessageBeep(MB_OK);
        return;
    }
    FrameGrid* grid = context->GetGrid();
    // Each frame the cut takes away may go alone, yet together they may be every frame of a flow
    // whose text would then be lost.
    std::vector<const GridNode*> going;
    if (keys & MK_SHIFT)
    {
        GridNode* first = nullptr;
        GridNode* end = nullptr;
        context->FindSegmentAt(line, point, &first, &end);
        if (!first || !end)
            return;
        // The first test is handed the list for FramesMayGo to judge, so the two can't change
        // places.
        if (!context->CanCutSegment(line, first, end, &going) || !SelectFrameMode::FramesMayGo(going))
        {
            MessageBeep(MB_OK);
            MessageBarPrintf("%s", CannotCutMessage);
            return;
        }
        grid->CutLineSegment(line, PerpendicularAt(line, first), PerpendicularAt(line, end));
    }
    else
    {
        if (!context->CanDeleteLine(line, &going) || !SelectFrameMode::FramesMayGo(going))
        {
            MessageBeep(MB_OK);
            MessageBarPrintf("%s", CannotCutMessage);
            return;
        }
        grid->DeleteLine(line);
    }
    context->ShowCaret();
    context->InvalidateWindows();
    context->SetModified();
}

void CutLineMode::Cancel(MouseModeContext* context, bool beep)
{
    CutLineState& state = context->cutLine;
    // Erasing needs the stored span, so it comes before the reset.
    if (state.active)
        DrawHighlight(context, nullptr);
    state = CutLineState();
    SetCurrentCursor(CursorCutClose);
    if (beep)
        MessageBeep(MB_OK);
}

void CutLineMode::DrawHighlight(MouseModeContext* context, PageDrawContext* paint)
{
    const CutLineState& state = context->cutLine;
    if (!state.active || !state.page || !context->GetPage())
        return;
    // A horizontal line's position is its y and the end nodes give x. At position 500 with nodes
    // at x 100 and 300, the segment runs from (100, 500) to (300, 500).
    const int at = state.line->Position();
    PageSegment segment;
    if (state.line->IsHorizontal())
        segment = {POINT{state.first->X(), at}, POINT{state.end->X(), at}};
    else
        segment = {POINT{at, state.first->Y()}, POINT{at, state.end->Y()}};
    DrawXorSegments(context, &segment, 1, paint, state.page);
}
