#pragma once
// The layer's own non-client areas: frame widths, caption, caption buttons, menu-bar space and
// window scroll bars, laid out from the system metrics, hit-tested and drawn.

#include "platform/user/Window.h"

namespace pn::user {

class NonClient {
public:
    // Parts of a window, in window coordinates (0, 0 = the window's top-left corner); empty
    // rectangles for parts the window does not have.
    struct Layout {
        int frame = 0;          // width of the outer frame on each side
        bool thickFrame = false;
        RECT caption{};         // the caption bar, buttons included
        RECT sysMenuBox{};
        RECT minBox{};
        RECT maxBox{};
        RECT closeBox{};
        RECT menuBar{};
        RECT vertBar{};
        RECT horzBar{};
        RECT sizeBox{};         // the corner between two scroll bars
        RECT client{};
    };

    static int FrameWidth(DWORD style, DWORD exStyle);
    static bool HasCaption(DWORD style) { return (style & WS_CAPTION) == WS_CAPTION; }
    static Layout LayoutFor(DWORD style, DWORD exStyle, bool hasMenu, int width, int height);
    static Layout LayoutOf(const Window* window);
    static bool HasMenuBar(const Window* window) { return !window->IsChild() && window->menu != nullptr; }

    // The client rectangle for a window rectangle (any coordinates).
    static RECT ClientFor(const Window* window, const RECT& windowRect);
    static int HitTest(Window* window, POINT screen);

    // Draws frame, caption and scroll bars onto the screen, clipped to what is visible.
    static void Draw(Window* window);
    // Caption colours: a window draws active while its WM_NCACTIVATE said so.
    static void SetCaptionActive(Window* window, bool active);
    static bool CaptionActive(const Window* window);
};

}  // namespace pn::user
