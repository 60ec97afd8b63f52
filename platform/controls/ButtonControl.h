#pragma once
// The "button" class: push buttons, the default push button, check boxes, radio buttons, group
// boxes and owner-drawn buttons.

#include "platform/win32/User.h"

namespace pn::controls {

class ButtonControl {
public:
    static LRESULT WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
};

}  // namespace pn::controls
