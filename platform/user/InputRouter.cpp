/*
 * Turns one raw input event into at most one message for the program, sending the window messages
 * that have to come before it. Route splits the events: a result event makes the input context
 * deliver its text, a mouse event goes through capture or hit testing, and a key goes to the focus
 * or active window. The messages sent on the way run program code that can destroy windows, so the
 * mouse path looks its handle up again after them and gives up when it is gone. The last click is
 * kept between calls to recognise double clicks.
 */
#include "platform/user/InputRouter.h"

#include "platform/user/InputContext.h"
#include "platform/user/WindowClass.h"
#include "platform/user/WindowSystem.h"

#include <cstdlib>
#include <vector>

namespace pn::user {

namespace {

// GetDoubleClickTime answers the same value to the program, so the two have to change together.
constexpr UINT kDoubleClickTime = 500;
constexpr int kDoubleClickHalfBox = 2;  // SM_CXDOUBLECLK / 2

bool IsDown(UINT message)
{
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
}

// A window below a disabled top-level (or disabled itself) takes no input.
bool TakesInput(Window* window)
{
    // The walk ends at the window without a parent, whose own enabled state is not looked at.
    for (Window* w = window; w && w->parent; w = w->parent)
        if (!w->IsEnabled()) return false;
    return true;
}

// Narrowing to 16 bits keeps the sign of coordinates left of or above the origin: -5 is packed as
// 0xFFFB.
LPARAM PointParam(int x, int y) { return MAKELPARAM(WORD(SHORT(x)), WORD(SHORT(y))); }

}  // namespace

InputRouter& InputRouter::Get()
{
    static InputRouter router;
    return router;
}

void InputRouter::Reset()
{
    cursor = POINT{0, 0};
    currentCursor = nullptr;
    lastClick_ = Click{};
}

bool InputRouter::Route(const InputEvent& event, MSG* out)
{
    if (event.kind == InputEvent::Kind::ImeResult) {
        // Sent from here, in its place among the keys, as an input method's result is.
        InputContext::Get().DeliverNextResult();
        return false;
    }
    return event.kind == InputEvent::Kind::Mouse ? RouteMouse(event, out) : RouteKey(event, out);
}

bool InputRouter::IsDoubleClick(HWND hwnd, UINT downMessage, POINT screen, DWORD time, bool nonClient)
{
    Window* window = WindowSystem::Get().FromHandle(hwnd);
    // The time difference is unsigned, so it stays right when the clock wraps. A second press 2
    // pixels away after 500 ms still counts; 3 pixels or 501 ms does not.
    bool timely = lastClick_.valid && lastClick_.hwnd == hwnd && lastClick_.message == downMessage &&
                  time - lastClick_.time <= kDoubleClickTime &&
                  std::abs(screen.x - lastClick_.screen.x) <= kDoubleClickHalfBox &&
                  std::abs(screen.y - lastClick_.screen.y) <= kDoubleClickHalfBox;
    bool wanted = nonClient || (window && (window->windowClass->style & CS_DBLCLKS));
    if (timely && wanted) {
        // Forgetting the pair makes a third quick press start a new one instead of doubling again.
        lastClick_.valid = false;
        return true;
    }
    // A press that completes no pair becomes the first of the next, also when the window's class
    // wants no double clicks.
    lastClick_ = Click{hwnd, downMessage, screen, time, true};
    return false;
}

bool InputRouter::RouteMouse(const InputEvent& event, MSG* out)
{
    WindowSystem& system = WindowSystem::Get();
    POINT screen = event.screen;
    Window* target = nullptr;
    LRESULT hit = HTCLIENT;
    bool captured = system.capture != nullptr;
    // Capture skips hit testing: the capture window gets client messages wherever the mouse is.
    if (captured) {
        target = system.capture;
    } else {
        std::vector<Window*> transparent;
        target = system.WindowAt(screen);
        while (target) {
            if (!TakesInput(target)) {
                hit = HTERROR;
                break;
            }
            hit = system.Send(target, WM_NCHITTEST, 0, PointParam(screen.x, screen.y));
            if (!system.FromHandle(target->handle)) return false;
            if (hit != HTTRANSPARENT) break;
            // The mouse goes to the window below: a sibling underneath, else the parent.
            transparent.push_back(target);
            Window* below = system.WindowAt(screen, &transparent);
            // Without this, a search that finds the same window again would loop forever.
            if (below == target) below = nullptr;
            target = below;
        }
        if (!target) return false;
    }
    HWND hwnd = target->handle;
    auto alive = [&] { return system.FromHandle(hwnd) != nullptr; };

    // The window's own hit test can also answer HTERROR; with no disabled window above, target
    // then stays as it is. Otherwise the outermost disabled one is picked.
    if (hit == HTERROR) {
        // The disabled window itself answers, once.
        for (Window* w = target; w && w->parent; w = w->parent)
            if (!w->IsEnabled()) target = w;
        hwnd = target->handle;
        system.Send(target, WM_SETCURSOR, WPARAM(hwnd), MAKELPARAM(WORD(SHORT(HTERROR)), event.message));
        return false;
    }
    bool nonClient = !captured && hit != HTCLIENT;
    UINT message = event.message;

    if (IsDown(event.message)) {
        // Asked before anything is sent, so a press that activation eats is still remembered as a
        // first click.
        bool doubled = IsDoubleClick(hwnd, event.message, screen, event.time, nonClient);
        // Tells each ancestor in turn, in its own client coordinates, until a window is no child
        // or has WS_EX_NOPARENTNOTIFY.
        for (Window* child = target; child->IsChild() && !(child->exStyle & WS_EX_NOPARENTNOTIFY);) {
            Window* parent = child->parent;
            POINT origin = parent->ClientOrigin();
            system.Send(parent, WM_PARENTNOTIFY, MAKEWPARAM(event.message, 0),
                        PointParam(screen.x - origin.x, screen.y - origin.y));
            if (!alive() || !system.FromHandle(parent->handle)) return false;
            child = parent;
        }
        bool eat = false;
        // A child is never the active window itself, so a press on one asks even when its
        // top-level is active; the test on top below then avoids activating it again.
        if (target != system.active) {
            Window* top = target->TopLevel();
            LRESULT answer = system.Send(target, WM_MOUSEACTIVATE, WPARAM(top->handle),
                                         MAKELPARAM(WORD(SHORT(hit)), event.message));
            if (!alive()) return false;
            eat = answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT;
            if ((answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT) && top != system.active &&
                system.FromHandle(top->handle))
                system.Activate(top, WA_CLICKACTIVE, true);
            if (alive() && answer != MA_NOACTIVATE && answer != MA_NOACTIVATEANDEAT &&
                system.extensions.activateMdiChildOf)
                system.extensions.activateMdiChildOf(hwnd);
            if (!alive()) return false;
        }
        system.Send(target, WM_SETCURSOR, WPARAM(hwnd), MAKELPARAM(WORD(SHORT(hit)), event.message));
        // An eaten press has still activated the window and set the cursor, but gives no message.
        if (!alive() || eat) return false;
        // The three buttons share one offset: 0x201 becomes 0x203, 0x204 becomes 0x206.
        if (doubled) message += WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
    } else if (event.message == WM_MOUSEMOVE) {
        system.Send(target, WM_SETCURSOR, WPARAM(hwnd), MAKELPARAM(WORD(SHORT(hit)), WM_MOUSEMOVE));
        if (!alive()) return false;
    }

    out->hwnd = hwnd;
    out->time = event.time;
    out->pt = screen;
    if (nonClient) {
        // Non-client messages keep the order of the client ones: 0x201 - 0x200 + 0xA0 gives 0xA1,
        // WM_NCLBUTTONDOWN.
        out->message = message - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
        out->wParam = WPARAM(hit);
        out->lParam = PointParam(screen.x, screen.y);
    } else {
        // Read only now, because the messages sent above may have moved the window.
        POINT origin = target->ClientOrigin();
        out->message = message;
        out->wParam = event.keys;
        out->lParam = PointParam(screen.x - origin.x, screen.y - origin.y);
    }
    return true;
}

bool InputRouter::RouteKey(const InputEvent& event, MSG* out)
{
    WindowSystem& system = WindowSystem::Get();
    Window* target = system.focus;
    bool system_key = false;
    if (!target) {
        // With no focus, keys go to the active window as system keys.
        target = system.active;
        system_key = true;
    }
    if (!target || !TakesInput(target)) return false;
    UINT key = event.virtualKey;
    bool up = event.message == WM_KEYUP;
    // Ctrl together with Alt does not make a system key, so AltGr combinations stay ordinary keys.
    if ((event.altHeld && !event.ctrlHeld) || key == VK_F10 || key == VK_MENU) system_key = true;

    // The low word is a repeat count of 1. A key with scan code 0x1E gives 0x001E0001 when first
    // pressed, 0x401E0001 on auto-repeat and 0xC01E0001 when released.
    LPARAM data = 1 | (LPARAM(event.scanCode) << 16);
    if (event.extended) data |= LPARAM(1) << 24;
    if (event.altHeld) data |= LPARAM(1) << 29;
    if (up) data |= (LPARAM(1) << 30) | (LPARAM(1) << 31);
    else if (event.wasDown) data |= LPARAM(1) << 30;

    out->hwnd = target->handle;
    if (key == VK_PACKET) {
        out->message = system_key ? WM_SYSCHAR : WM_CHAR;
        out->wParam = WPARAM(event.character & 0xFF);
    } else {
        out->message = event.message + (system_key ? WM_SYSKEYDOWN - WM_KEYDOWN : 0);
        out->wParam = WPARAM(key);
    }
    out->lParam = data;
    out->time = event.time;
    out->pt = cursor;
    return true;
}

}  // namespace pn::user
