#pragma once
// Mouse mode 3: the inner margins of a text frame are set by dragging an edge of its text area.
// Without Shift the opposite margin follows, so the text area shrinks or grows symmetrically.
#include "platform/win32/Types.h"

class DocumentWindow;
class Frame;
class GridNode;
class MouseModeContext;
class PageDrawContext;
struct MarginDrag;

class FrameMarginMode
{
public:
    static int Mouse(MouseModeContext* context, DocumentWindow* window, UINT message, WPARAM keys, LPARAM lParam);
    static void Cancel(MouseModeContext* context, bool beep);
    static void DrawGuides(MouseModeContext* context, PageDrawContext* paint);

    // The range [low, high] the dragged inner edge of the side may take.
    static void Limits(const Frame* frame, int side, bool symmetric, int* low, int* high);
    // The frame's margins after its side's inner edge was dropped at the page coordinate p.
    static void ApplyRelease(Frame* frame, int side, bool symmetric, int p);

private:
    static void Press(MouseModeContext* context, WPARAM keys, POINT point);
    static void Move(MouseModeContext* context, POINT point);
    static void Release(MouseModeContext* context, POINT point);
    static bool FindEdge(MouseModeContext* context, POINT point, GridNode** cell, int* side, int* offset);
    static int ClampedPosition(MouseModeContext* context, POINT point);
};
