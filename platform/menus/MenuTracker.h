#pragma once
// The menu loop: a modal loop that owns the mouse and the keyboard while a menu bar is
// selected or popups are open. Every message it retrieves is offered to the MSGF_MENU filter
// first; the owner hears WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP before each popup,
// WM_MENUSELECT as the highlight moves and on closing, and WM_EXITMENULOOP; the chosen
// item's WM_COMMAND (WM_SYSCOMMAND for a window's own system menu) is posted after the loop.

#include "platform/menus/MenuLook.h"

namespace pn::menus {

class MenuTracker {
public:
    // One open popup; its window's user data points at it.
    struct Level {
        Menu* menu = nullptr;
        HWND window = nullptr;
        MenuLook::PopupLayout layout;
        int selected = -1;
        POINT origin{0, 0};  // screen position of the popup window
    };

    // WM_SYSCOMMAND SC_KEYMENU (lParam the mnemonic, 0 for the bar, ' ' for the system menu)
    // and SC_MOUSEMENU (lParam the screen point) of a window.
    static void RunForWindow(HWND hwnd, WPARAM command, LPARAM lParam);
    // Answers the chosen id (0 when cancelled); posts its WM_COMMAND unless TPM_RETURNCMD.
    static UINT TrackPopup(Menu* menu, UINT flags, POINT at, HWND owner);
    static bool InLoop();
    static void EndLoop();

    // The highlighted bar item of a window while its bar is tracked, else -1.
    static int BarHighlight(HWND hwnd);
    // The screen rectangle of an item of a bar (of `hwnd`) or of an open popup.
    static bool ItemRect(HWND hwnd, Menu* menu, int position, RECT* out);
    static RECT BarOnScreen(HWND hwnd);
    // The window of an open popup (none when it is not open).
    static HWND PopupWindowOf(const Menu* menu);
};

}  // namespace pn::menus
