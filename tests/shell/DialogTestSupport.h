#pragma once
// Answering the program's dialogs as a person does: wait until the box is up, then click its
// controls and type into its edits through the layer's input. Clicks and typing are run at once;
// keys that the dialog itself handles (Enter, Escape, Tab) and clicks that open another dialog
// must be left to the dialog's loop, so an action ends with them.

#include "tests/shell/ShellTestSupport.h"

#include <functional>
#include <string>

#include "shell/DialogBase.h"

namespace shelltest {

// The innermost running modal dialog's window, or none.
inline HWND TopDialog()
{
    DialogBase* top = GetTopModalDialog();
    return top != nullptr ? top->GetHwnd() : nullptr;
}

// Runs the action once a dialog of that caption is up and shown ("" for the message box).
inline void WhenDialogUp(LPCSTR caption, std::function<void(HWND)> action)
{
    pn::testing::WhenWindowAppears(WC_DIALOG, caption, std::move(action));
}

// The same for whichever dialog comes up first.
inline void WhenDialogUp(std::function<void(HWND)> action)
{
    pn::testing::WhenWindowAppears(WC_DIALOG, nullptr, std::move(action));
}

inline POINT ItemCentre(HWND dialog, int id)
{
    RECT rect;
    GetWindowRect(GetDlgItem(dialog, id), &rect);
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

inline void ClickItem(HWND dialog, int id)
{
    pn::testing::Click(ItemCentre(dialog, id));
    pn::testing::RunUntilIdle();
}

// Clicks into the edit, selects what it holds and types over it.
inline void TypeInto(HWND dialog, int id, const char* text)
{
    ClickItem(dialog, id);
    pn::testing::PressKey(VK_END);
    pn::testing::PressKeyWith(VK_HOME, {VK_SHIFT});
    if (text[0] == '\0')
        pn::testing::PressKey(VK_DELETE);
    else
        pn::testing::TypeText(text);
    pn::testing::RunUntilIdle();
}

// A click left to the dialog's loop: what it opens (a question, a nested dialog) can then be
// answered by the next action, which an action run at once could not.
inline void PostClickItem(HWND dialog, int id)
{
    pn::testing::Click(ItemCentre(dialog, id));
}

inline std::string WindowCaption(HWND window);

// Runs the action once the innermost modal dialog is the one of that caption again, as when a
// question over it has been answered.
inline void WhenTopDialogIs(const char* caption, std::function<void(HWND)> action)
{
    std::string wanted = caption;
    pn::testing::WhenIdle([wanted, action] {
        HWND box = TopDialog();
        if (box == nullptr || !IsWindowVisible(box) || WindowCaption(box) != wanted)
            return false;
        action(box);
        return true;
    });
}

inline bool IsItemEnabled(HWND dialog, int id)
{
    return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE;
}

inline bool IsItemChecked(HWND dialog, int id)
{
    return SendDlgItemMessageA(dialog, id, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

inline std::string ItemText(HWND dialog, int id)
{
    char text[256];
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

inline std::string WindowCaption(HWND window)
{
    char text[256];
    GetWindowTextA(window, text, sizeof text);
    return text;
}

} // namespace shelltest
