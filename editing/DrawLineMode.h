#pragma once
// Mouse mode 7: a new ruled line is drawn by pressing on a line and dragging across to a
// parallel line; the new line runs between the two at the pressed place.
#include "platform/win32/Types.h"

class DocumentWindow;
class GridLine;
class MouseModeContext;
class PageDrawContext;

class DrawLineMode
{
public:
    static int Mouse(MouseModeContext* context, DocumentWindow* window, UINT message, WPARAM keys, LPARAM lParam);
    static void Cancel(MouseModeContext* context, bool beep);
    static void DrawFeedback(MouseModeContext* context, PageDrawContext* paint);
    // The parallel line where a new line from the start line at the position would end, for the
    // pointer at the device point; null when there is none.
    static GridLine* FindDrawLineEnd(MouseModeContext* context, POINT point, GridLine* start, int position);

private:
    static void Press(MouseModeContext* context, POINT point);
    static void Move(MouseModeContext* context, POINT point);
    static void Drag(MouseModeContext* context, POINT point);
    static void Release(MouseModeContext* context, POINT point);
    static bool CrossSheet(MouseModeContext* context, POINT point);
};
