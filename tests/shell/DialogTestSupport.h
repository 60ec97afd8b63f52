#pragma once
// Acting on a dialog as a person does: clicking its controls where they are on the screen,
// reading what they show, and waiting for a box to come up inside its modal loop.

#include <functional>
#include <string>

#include "platform/testing/Headless.h"
#include "platform/win32/Win32.h"

namespace dialogtest {

inline void ClickItem(HWND dialog, int id)
{
    RECT rect;
    GetWindowRect(GetDlgItem(dialog, id), &rect);
    pn::testing::Click({(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
}

inline std::string ItemText(HWND dialog, int id)
{
    char text[1024] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

inline bool ItemEnabled(HWND dialog, int id)
{
    return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE;
}

inline bool ItemChecked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

// Runs the action once the box with that caption is up and the loop has nothing else to do.
inline void WhenBoxAppears(const char* caption, std::function<void(HWND)> action)
{
    pn::testing::WhenWindowAppears(WC_DIALOG, caption, std::move(action));
}

} // namespace dialogtest
