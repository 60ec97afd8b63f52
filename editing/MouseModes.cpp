/*
 * Routes mouse messages, cancels and page overlays to the routines of the mode whose number is
 * given, and keeps the marks of line stretches selected in move-line mode. The modes' drag records
 * live in the mouse-mode context, so little is held here beyond the recorder. SelectedSegment
 * walks the grid from its first crossing up to its end crossing, so both must still exist whenever
 * its marks or kinds are touched.
 */
#include "editing/MouseModes.h"

#include "document/GridLine.h"
#include "document/GridNode.h"
#include "editing/CutLineMode.h"
#include "editing/DrawLineMode.h"
#include "editing/FlowModes.h"
#include "editing/FrameMarginMode.h"
#include "editing/MakeTableMode.h"
#include "editing/MouseModeContext.h"
#include "editing/MoveLineMode.h"
#include "editing/ParaMarginMode.h"
#include "editing/SelectFrameMode.h"

namespace {

MouseRecorder recorder = nullptr;

GridNode* NextOn(const GridLine* line, const GridNode* node)
{
    return line->IsHorizontal() ? node->Right() : node->Down();
}

// The two directions have separate bits, so a crossing shared by a selected horizontal and a
// selected vertical line can lose one mark and keep the other.
uint32_t SelectionBit(const GridLine* line)
{
    return line->IsHorizontal() ? GridNode::kHorizontalSelected : GridNode::kVerticalSelected;
}

} // namespace

// Without crossings the segment takes in the whole line and stores its real first and last
// crossings, which later comparisons rely on. As the end is exclusive, a line with crossings A, B,
// C and D gets marks on A, B and C.
SelectedSegment::SelectedSegment(Layout* owner, GridLine* line, GridNode* first, GridNode* end)
    : owner(owner), line(line), first(first), end(end)
{
    if (line && !first && !end)
    {
        this->first = line->First();
        this->end = line->Last();
    }
    Mark();
}

void SelectedSegment::Mark()
{
    if (!line)
        return;
    for (GridNode* node = first; node && node != end; node = NextOn(line, node))
        node->SetMarks(node->Marks() | SelectionBit(line));
}

void SelectedSegment::Unmark()
{
    if (!line)
        return;
    for (GridNode* node = first; node && node != end; node = NextOn(line, node))
        node->SetMarks(node->Marks() & ~SelectionBit(line));
}

// Only the first crossing is asked, so a stretch of mixed kinds reports the kind of its first
// piece.
uint16_t SelectedSegment::LineKind() const
{
    if (!line || !first)
        return 0;
    return line->IsHorizontal() ? first->HorizontalLineKind() : first->VerticalLineKind();
}

void SelectedSegment::SetLineKind(uint16_t kind)
{
    if (!line)
        return;
    // A line's kind is kept per crossing and direction, so each crossing before the end is set by
    // itself.
    for (GridNode* node = first; node && node != end; node = NextOn(line, node))
    {
        if (line->IsHorizontal())
            node->SetHorizontalKind(kind);
        else
            node->SetVerticalKind(kind);
    }
}

MouseRecorder SetMouseRecorder(MouseRecorder newRecorder)
{
    MouseRecorder previous = recorder;
    recorder = newRecorder;
    return previous;
}

int MouseModeHandler(int mode, MouseModeContext* context, DocumentWindow* window, UINT message, WPARAM keys,
                     LPARAM lParam)
{
    context->SetWindow(window);
    // Called before the dispatch, so the recorder also sees messages of a mode without a handler
    // here.
    if (recorder)
        recorder(window, mode, message, keys, lParam);
    switch (mode)
    {
    case 2: return SelectFrameMode::Mouse(context, window, message, keys, lParam);
    case 3: return FrameMarginMode::Mouse(context, window, message, keys, lParam);
    case 4: return ParaMarginMode::Mouse(context, window, message, keys, lParam);
    case 5: return MakeTableMode::Mouse(context, window, message, keys, lParam);
    case 6: return MoveLineMode::Mouse(context, window, message, keys, lParam);
    case 7: return DrawLineMode::Mouse(context, window, message, keys, lParam);
    case 8: return CutLineMode::Mouse(context, window, message, keys, lParam);
    case 9: return SetFlowMode::Mouse(context, window, message, keys, lParam);
    case 10: return ExchangeFlowMode::Mouse(context, window, message, keys, lParam);
    default: return 0;
    }
}

void CancelModeGesture(int mode, MouseModeContext* context)
{
    // The false argument means no beep. Mode 1 has no gesture here and falls through to the
    // default.
    switch (mode)
    {
    // Leaves the mode idle with its off cursor: the selection goes too.
    case 2: SelectFrameMode(context).Cancel(true); break;
    case 3: FrameMarginMode::Cancel(context, false); break;
    case 4: ParaMarginMode::Cancel(context, false); break;
    case 5: MakeTableMode::Cancel(context, false); break;
    case 6: MoveLineMode::Cancel(context, false); break;
    case 7: DrawLineMode::Cancel(context, false); break;
    case 8: CutLineMode::Cancel(context, false); break;
    case 9: SetFlowMode::Cancel(context, false); break;
    case 10: ExchangeFlowMode::Cancel(context, false); break;
    default: break;
    }
}

void PaintModeOverlay(int mode, MouseModeContext* context, PageDrawContext* paint)
{
    // Mode 2 has no overlay here. The others draw from the record that their mouse routines filled
    // in the context.
    switch (mode)
    {
    case 3: FrameMarginMode::DrawGuides(context, paint); break;
    case 4: ParaMarginMode::DrawGuides(context, paint); break;
    case 5: MakeTableMode::DrawBand(context, paint); break;
    case 6: MoveLineMode::DrawFeedback(context, paint); break;
    case 7: DrawLineMode::DrawFeedback(context, paint); break;
    case 8: CutLineMode::DrawHighlight(context, paint); break;
    case 9: SetFlowMode::DrawArrow(context, paint); break;
    case 10: ExchangeFlowMode::DrawArrow(context, paint); break;
    default: break;
    }
}

void EnterSelectFrameMode(MouseModeContext* context)
{
    SelectFrameMode(context).SelectFromText();
}
