#pragma once
// A list box's state in its window data. A combo box's list part is a list box whose notices go
// to its combo box through `owner` instead of WM_COMMAND.

#include "platform/controls/ListItems.h"

#include <vector>

namespace pn::controls {

struct ListBoxState {
    ListItems items;
    HFONT font = nullptr;
    int itemHeight = 0;  // 0: from the font
    std::vector<int> tabStops;  // dialog units
    bool focused = false;
    bool tracking = false;
    bool redrawOff = false;
    bool hasScrollBar = false;  // made with WS_VSCROLL; the bar shows only while needed
    // Codes: LBN_SELCHANGE while the mouse moves over items; -1 on release; -2 on a press outside.
    typedef void (*OwnerNotice)(HWND list, int code, void* context);
    OwnerNotice owner = nullptr;
    void* ownerContext = nullptr;
};

}  // namespace pn::controls
