#pragma once
// Mouse mode 8: the ruled line (with Shift the segment) under the pointer is highlighted, and a
// press cuts it away.
#include "platform/win32/Types.h"

class DocumentWindow;
class MouseModeContext;
class PageDrawContext;

class CutLineMode
{
public:
    static int Mouse(MouseModeContext* context, DocumentWindow* window, UINT message, WPARAM keys, LPARAM lParam);
    static void Cancel(MouseModeContext* context, bool beep);
    static void DrawHighlight(MouseModeContext* context, PageDrawContext* paint);

private:
    static void Hover(MouseModeContext* context, WPARAM keys, POINT point);
    static void Press(MouseModeContext* context, WPARAM keys, POINT point);
};
