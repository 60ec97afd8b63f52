#pragma once
// Mouse mode 6: ruled lines are grabbed and moved (a whole line, a segment between two
// crossings, the borders and corners of an inline table, or with Alt an inner table line with
// everything beyond it); with Ctrl lines and segments are selected instead.
#include "editing/MousePoint.h"
#include "platform/win32/Types.h"

class AnchoredLayout;
class DocumentWindow;
class GridLine;
class GridNode;
class Layout;
class MouseModeContext;
class Page;
class PageDrawContext;
struct SelectedSegment;

class MoveLineMode
{
public:
    enum State : int
    {
        Idle = 0,
        MovingLine = 1,
        MovingSegment = 2,
        SelectingLine = 3,
        SelectingSegment = 4,
        ResizingByCorner = 5,
        ResizingByBorder = 6,
        MovingEdgesByCorner = 7,
        MovingEdge = 8,
        Expanding = 9,
    };
    // The least and greatest width and height of a table, and the least distance kept between
    // opposite lines around the page body.
    static constexpr int MinExtent = 60;
    static constexpr int MaxExtent = 10800;
    static constexpr int PageBodyMinExtent = 60;

    static int Mouse(MouseModeContext* context, DocumentWindow* window, UINT message, WPARAM keys, LPARAM lParam);
    static void Cancel(MouseModeContext* context, bool beep);
    static void DrawFeedback(MouseModeContext* context, PageDrawContext* paint);

    // ---- the line selection
    static bool HasLineSelection(MouseModeContext* context);
    static uint16_t SelectionLineKind(MouseModeContext* context);
    static void SetSelectionLineKind(MouseModeContext* context, uint16_t kind);
    // Without crossings the whole line.
    static void AddSegment(MouseModeContext* context, GridLine* line, GridNode* first, GridNode* end);
    static void RemoveSegment(MouseModeContext* context, SelectedSegment* segment);
    static void RemoveLineSegments(MouseModeContext* context, GridLine* line);
    static void ClearLineSelection(MouseModeContext* context);
    static void ForgetLayout(MouseModeContext* context, Layout* layout);
    static SelectedSegment* FindSegment(MouseModeContext* context, GridLine* line, GridNode* first, GridNode* end);
    static bool LineHasSegments(MouseModeContext* context, GridLine* line);

    // 1 near the line's first crossing, 2 near its last, 0 elsewhere (page points).
    static int NearLineEnd(POINT point, const GridNode* start, const GridNode* end, int tolerance);

private:
    static Page* FindPage(MouseModeContext* context, POINT point);
    static void MoveLimits(MouseModeContext* context, GridLine* line);
    static int LeastBodySpan(MouseModeContext* context, bool heights, int span);
    static void SetLineGrabOffset(MouseModeContext* context, GridLine* line, POINT point);
    static Point PointerPage(MouseModeContext* context, POINT point);
    static int Snap(MouseModeContext* context, POINT point, int position);
    static int DraggedPosition(MouseModeContext* context, POINT point);
    static void Hover(MouseModeContext* context, POINT point);
    static void Press(MouseModeContext* context, WPARAM keys, POINT point);
    static GridLine* PressedLine(MouseModeContext* context, POINT point);
    static void PressLine(MouseModeContext* context, POINT point);
    static bool PressTableBorder(MouseModeContext* context, GridLine* line, POINT point, int cornerState, int sideState);
    static void PressSegment(MouseModeContext* context, POINT point);
    static void PressSelect(MouseModeContext* context, POINT point, bool segment);
    static void PressExpand(MouseModeContext* context, POINT point);
    static void DragLine(MouseModeContext* context, POINT point);
    static void DragCorner(MouseModeContext* context, POINT point);
    static void DragBorder(MouseModeContext* context, POINT point);
    static void ReleaseLine(MouseModeContext* context, POINT point);
    static void ReleaseSegment(MouseModeContext* context, POINT point);
    static void ReleaseSelect(MouseModeContext* context, POINT point, bool segment);
    static void ReleaseCorner(MouseModeContext* context, POINT point);
    static void ReleaseBorder(MouseModeContext* context, POINT point);
    static void ReleaseExpand(MouseModeContext* context, POINT point);
    struct Edges
    {
        int top, bottom, left, right;
    };
    static bool ResizeTable(MouseModeContext* context, AnchoredLayout* table, int width, int height,
                            const Edges& edges);
    static void RefuseMove(MouseModeContext* context);
    static void Finish(MouseModeContext* context);
};
