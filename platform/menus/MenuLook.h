#pragma once
// How menus look: the layout of a menu bar and of a popup from the menu font and the system
// metrics, and their drawing. Rectangles of a bar are in the coordinates of the DC it is drawn
// on; those of a popup in the popup window's client coordinates.

#include "platform/menus/Menu.h"

#include <vector>

namespace pn::menus {

class MenuLook {
public:
    static HFONT Font();

    struct BarLayout {
        std::vector<RECT> items;
        // A maximised MDI child's minimise, restore and close buttons; empty without one.
        RECT buttons[3]{};
    };
    static BarLayout LayoutBar(const Menu* menu, const RECT& bar);
    static void DrawBar(const Menu* menu, HDC hdc, const RECT& bar, int highlighted);

    struct PopupLayout {
        SIZE size{0, 0};
        std::vector<RECT> items;
        std::vector<int> columnLines;  // x of the line before a MF_MENUBARBREAK column
    };
    static PopupLayout LayoutPopup(const Menu* menu);
    static void DrawPopup(const Menu* menu, HDC hdc, const PopupLayout& layout, int selected);

    static constexpr UINT kButtonIds[3] = {SC_MINIMIZE, SC_RESTORE, SC_CLOSE};
};

}  // namespace pn::menus
