#pragma once
// Turns raw input into the messages Win32 would deliver, with the messages it sends on the way:
// hit testing, WM_SETCURSOR, WM_PARENTNOTIFY, WM_MOUSEACTIVATE and activation, double clicks,
// capture, keyboard to the focus window.

#include "platform/user/InputEvent.h"

namespace pn::user {

class InputRouter {
public:
    static InputRouter& Get();

    // False when the input was eaten or has nowhere to go.
    bool Route(const InputEvent& event, MSG* out);

    POINT cursor{0, 0};
    HCURSOR currentCursor = nullptr;
    void Reset();

private:
    bool RouteMouse(const InputEvent& event, MSG* out);
    bool RouteKey(const InputEvent& event, MSG* out);
    bool IsDoubleClick(HWND hwnd, UINT downMessage, POINT screen, DWORD time, bool nonClient);

    struct Click {
        HWND hwnd = nullptr;
        UINT message = 0;
        POINT screen{0, 0};
        DWORD time = 0;
        bool valid = false;
    } lastClick_;
};

}  // namespace pn::user
