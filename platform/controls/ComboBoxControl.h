#pragma once
// The "combobox": the editable drop-down, the drop-down list and the simple combo box, with the list part ("ComboLBox").

#include "platform/win32/User.h"

namespace pn::controls {

class ComboBoxControl {
public:
    static LRESULT WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // The drop-down list ("ComboLBox"): a list box that never takes the activation.
    static LRESULT ListWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
};

}  // namespace pn::controls
