#pragma once
// The "edit": single- and multi-line text entry.

#include "platform/win32/User.h"

namespace pn::controls {

class EditControl {
public:
    static LRESULT WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
};

}  // namespace pn::controls
