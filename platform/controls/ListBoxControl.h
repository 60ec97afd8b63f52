#pragma once
// The "listbox": sorted and unsorted lists with their keyboard and scroll bar.

#include "platform/win32/User.h"

namespace pn::controls {

class ListBoxControl {
public:
    static LRESULT WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
};

}  // namespace pn::controls
