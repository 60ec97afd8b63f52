#pragma once
// The "scrollbar": scroll-bar controls.

#include "platform/win32/User.h"

namespace pn::controls {

class ScrollBarControl {
public:
    static LRESULT WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
};

}  // namespace pn::controls
