#pragma once
// The "static": text that wraps between double-byte characters and at line breaks, icons, frames and rules; transparent to the mouse.

#include "platform/win32/User.h"

namespace pn::controls {

class StaticControl {
public:
    static LRESULT WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
};

}  // namespace pn::controls
