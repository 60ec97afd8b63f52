#pragma once
// One window of the tree. Rectangles are kept in the parent's client coordinates (the screen for
// top-level windows), so moving a parent carries its children along.

#include "platform/gdi/RectRegion.h"
#include "platform/win32/User.h"

#include <string>
#include <vector>

namespace pn::user {

class WindowClass;

struct ScrollBarState {
    int minPos = 0;
    int maxPos = 100;
    int pos = 0;
    UINT page = 0;
    int trackPos = 0;
};

class Window {
public:
    Window(HWND handle, WindowClass* windowClass);

    HWND handle;
    WindowClass* windowClass;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    Window* parent = nullptr;  // the desktop for top-level windows; none for the desktop itself
    Window* owner = nullptr;
    std::vector<Window*> children;  // front is the top of the z-order
    RECT windowRect{};
    RECT clientRect{};
    RECT restoreRect{};  // the normal placement while maximised or minimised
    std::string text;
    HMENU menu = nullptr;  // a child's control id
    HINSTANCE instance = nullptr;
    std::vector<BYTE> extra;
    LONG_PTR userData = 0;
    // Whether keys typed into the window go through the input method (ImmAssociateContext).
    bool hasInputContext = true;

    pn::gdi::RectRegion update;  // client coordinates
    bool erasePending = false;
    bool ncDirty = false;
    bool internalPaint = false;
    bool redrawSuspended = false;
    bool captionActive = false;
    int paintDepth = 0;  // inside BeginPaint

    bool destroying = false;
    bool created = false;  // WM_NCCREATE accepted
    ScrollBarState bars[2];

    bool IsChild() const { return (style & WS_CHILD) != 0; }
    bool IsVisible() const { return (style & WS_VISIBLE) != 0; }
    bool IsEnabled() const { return (style & WS_DISABLED) == 0; }
    bool IsZoomed() const { return (style & WS_MAXIMIZE) != 0; }
    bool IsIconic() const { return (style & WS_MINIMIZE) != 0; }
    bool IsDesktop() const { return parent == nullptr; }
    Window* TopLevel();
    bool IsAncestorOf(const Window* other) const;
    // Visible itself and every ancestor.
    bool IsShownOnScreen() const;

    POINT ClientOrigin() const;  // screen position of client (0, 0)
    RECT ScreenWindowRect() const;
    RECT ScreenClientRect() const;
    RECT ClientArea() const;  // (0, 0, width, height)
    void OffsetBy(int dx, int dy);

    void RemoveChild(Window* child);
};

inline int Width(const RECT& r) { return r.right - r.left; }
inline int Height(const RECT& r) { return r.bottom - r.top; }
inline RECT Offset(RECT r, int dx, int dy) { return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }
inline bool Contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

}  // namespace pn::user
