#pragma once
// Mouse mode 5: a table is made by dragging a rectangle inside a text frame. The press fixes the
// text position the table stands at, the band gives its size, and the release asks for columns
// and rows; with Ctrl or Shift held at the release the clipboard's picture fills the rectangle.
#include "platform/win32/Types.h"

class DibPicture;
class DocumentWindow;
class MouseModeContext;
class PageDrawContext;
class TextPos;

class MakeTableMode
{
public:
    static int Mouse(MouseModeContext* context, DocumentWindow* window, UINT message, WPARAM keys, LPARAM lParam);
    // Erases an open band and drops it; the beep only when asked.
    static void Cancel(MouseModeContext* context, bool beep);
    // The band in XOR: into the window while dragging (paint null), or into a painted page.
    static void DrawBand(MouseModeContext* context, PageDrawContext* paint);
    // A new text position under the device point, or none.
    static TextPos* TextPosAt(MouseModeContext* context, POINT point);

private:
    static void Press(MouseModeContext* context, POINT point);
    static void Move(MouseModeContext* context, POINT point);
    static void Release(MouseModeContext* context, WPARAM keys, POINT point);
    static void Erase(MouseModeContext* context);
    // The object takes the picture over.
    static void FillWithPicture(MouseModeContext* context, TextPos* anchor, int width, int height,
                                DibPicture* picture);
    static void MakeTable(MouseModeContext* context, TextPos* anchor, int width, int height);
};
