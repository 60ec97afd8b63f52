#pragma once
// The one caret of the thread. It is drawn as an overlay when the screen is shown, never into
// a window's pixels: a bitmap caret inverts where its pixels are white, a solid one everywhere.

#include "platform/gdi/GdiBitmap.h"
#include "platform/user/Window.h"

namespace pn::user {

class Caret {
public:
    static Caret& Get();

    bool Create(Window* owner, HBITMAP bitmap, int width, int height);
    bool Destroy();
    bool SetPosition(int x, int y);
    bool Show(Window* window);
    bool Hide(Window* window);
    void OwnerGone(Window* window);

    // The caret's screen pixels inverted into a copy of the screen, when it shows.
    void DrawOverlay(pn::gdi::PixelImage& frame);
    bool IsShowing() const;
    // Where the caret shows on the screen; empty while it does not.
    RECT ScreenRect() const;
    HWND Owner() const { return owner_; }
    POINT Position() const { return position_; }
    SIZE Size() const { return size_; }
    int HideLevel() const { return hideLevel_; }

private:
    HWND owner_ = nullptr;
    POINT position_{0, 0};
    SIZE size_{0, 0};
    int hideLevel_ = 1;  // a new caret is hidden until ShowCaret
    pn::gdi::ObjectRef bitmap_;
};

}  // namespace pn::user
