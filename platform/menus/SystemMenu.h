#pragma once
// The system menus of windows: made on first use, one per window, with the items the window's
// styles call for; the states follow the window's state each time the menu opens.

#include "platform/menus/Menu.h"

namespace pn::menus {

class SystemMenu {
public:
    // None for a window without WS_SYSMENU when `create` is asked, or without a menu made yet.
    static Menu* For(HWND hwnd, bool create);
    static void Revert(HWND hwnd);
    // Grays what the window's present state does not allow.
    static void UpdateStates(Menu* menu);
};

}  // namespace pn::menus
