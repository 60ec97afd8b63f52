/*
 * Answers geometry and ancestry questions by walking the parent links up to the desktop, whose own
 * parent is null; stored rectangles become screen ones by adding the client origins on the way.
 */
#include "platform/user/Window.h"

#include <algorithm>

namespace pn::user {

Window::Window(HWND handle, WindowClass* windowClass) : handle(handle), windowClass(windowClass) {}

Window* Window::TopLevel()
{
    // The climb stops just below the desktop, or earlier at a window without WS_CHILD.
    Window* window = this;
    while (window->parent && window->parent->parent && window->IsChild()) window = window->parent;
    return window;
}

bool Window::IsAncestorOf(const Window* other) const
{
    for (const Window* w = other ? other->parent : nullptr; w; w = w->parent)
        if (w == this) return true;
    return false;
}

bool Window::IsShownOnScreen() const
{
    for (const Window* w = this; w; w = w->parent)
        if (!w->IsVisible()) return false;
    return true;
}

POINT Window::ClientOrigin() const
{
    if (!parent) return POINT{clientRect.left, clientRect.top};
    // A child at client (10, 5) in a parent whose client area starts at screen (100, 120) starts
    // at (110, 125).
    POINT base = parent->ClientOrigin();
    return POINT{base.x + clientRect.left, base.y + clientRect.top};
}

RECT Window::ScreenWindowRect() const
{
    if (!parent) return windowRect;
    POINT base = parent->ClientOrigin();
    return Offset(windowRect, base.x, base.y);
}

RECT Window::ScreenClientRect() const
{
    if (!parent) return clientRect;
    POINT base = parent->ClientOrigin();
    return Offset(clientRect, base.x, base.y);
}

RECT Window::ClientArea() const { return RECT{0, 0, Width(clientRect), Height(clientRect)}; }

void Window::OffsetBy(int dx, int dy)
{
    windowRect = Offset(windowRect, dx, dy);
    clientRect = Offset(clientRect, dx, dy);
}

void Window::RemoveChild(Window* child)
{
    // Unlinks without deleting; the child's own parent pointer stays as it was, for the caller to
    // change.
    children.erase(std::remove(children.begin(), children.end(), child), children.end());
}

}  // namespace pn::user
