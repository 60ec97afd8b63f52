#pragma once
// One menu: a bar or a popup, its items in order. Menus are named by handles that are never
// given twice, so a stale handle names nothing.

#include "platform/win32/Menus.h"

#include <string>
#include <vector>

namespace pn::menus {

class Menu;

struct MenuItem {
    UINT flags = 0;  // MF_ state, type and break bits (never MF_BYPOSITION)
    UINT id = 0;
    std::string text;
    Menu* popup = nullptr;
    // The item of a maximised MDI child's system menu on its frame's bar: drawn as an icon.
    bool childSystemMenu = false;

    bool IsSeparator() const { return (flags & MF_SEPARATOR) != 0; }
    bool IsChoosable() const { return !IsSeparator() && !(flags & (MF_GRAYED | MF_DISABLED)); }
};

class Menu {
public:
    static Menu* Create(bool popup);
    static Menu* FromHandle(HMENU handle);
    // Destroys the menu and every popup its items open.
    static void Destroy(Menu* menu);
    // A window's menu is destroyed with the window: the bars of windows are remembered, and
    // those of windows that are gone are destroyed at the next sweep.
    static void NoteBar(HWND hwnd, HMENU menu);
    static void SweepBars();
    // While the menu loop runs, destroyed menus lose their handles at once but their memory is
    // kept until the loop lets go, so that the loop never reads a freed menu.
    static void HoldDestroyed(bool hold);
    bool IsAlive() const { return FromHandle(handle) == this; }

    HMENU handle;
    bool isPopup;
    std::vector<MenuItem> items;
    // Set for a window's system menu: the window it belongs to.
    HWND systemOwner = nullptr;
    // A bar that shows a maximised MDI child's buttons at its right.
    HWND maximisedChild = nullptr;
    // The popup as last drawn without a highlight, and what it showed then: a popup opened again
    // unchanged is copied instead of drawn.
    HBITMAP painted = nullptr;
    std::string paintedLook;

    // The position of an item given by position or by command; by command the search goes into
    // popups, and `owner` is the menu that holds the item found.
    int Locate(UINT item, UINT flags, Menu** owner);
    int IndexOf(const Menu* popup) const;

private:
    Menu(HMENU handle, bool popup) : handle(handle), isPopup(popup) {}
};

// The mnemonic after "&" (upper-cased when it is an ASCII letter), 0 for none.
char MnemonicOf(const std::string& text);

}  // namespace pn::menus
