#pragma once
// Acting on a dialog as a person does: clicking its controls where they are on the screen,
// reading what they show, and waiting for a box to come up inside its modal loop.

#include <functional>
#include <memory>
#include <vector>
#include <string>

#include "platform/testing/Headless.h"
#include "platform/win32/Win32.h"
#include "tests/shell/ShellTestSupport.h"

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

// One thing a person does in a box.
using Step = std::function<void(HWND)>;

struct BoxScript
{
    std::vector<Step> steps;
    size_t next = 0;
};

inline void Advance(const std::shared_ptr<BoxScript>& script, HWND box)
{
    // A step that closed the box ends the script.
    if (script->next >= script->steps.size() || !IsWindow(box))
        return;
    script->steps[script->next++](box);
    pn::testing::WhenIdle([script, box] {
        Advance(script, box);
        return true;
    });
}

// Runs the steps one after the other in the box with that caption, each once the loop has
// handled what the one before did.
inline void InBox(const char* caption, std::vector<Step> steps)
{
    auto script = std::make_shared<BoxScript>();
    script->steps = std::move(steps);
    WhenBoxAppears(caption, [script](HWND box) { Advance(script, box); });
}

inline Step TypeInto(int id, const char* text)
{
    return [id, text](HWND box) {
        SetFocus(GetDlgItem(box, id));
        SendDlgItemMessageA(box, id, EM_SETSEL, 0, -1);
        pn::testing::TypeText(text);
    };
}

inline Step Click(int id)
{
    return [id](HWND box) { ClickItem(box, id); };
}

inline Step Key(UINT key)
{
    return [key](HWND) { pn::testing::PressKey(key); };
}

inline Step Look(const char* name)
{
    return [name](HWND) { pn::testing::SaveScreen(shelltest::ScreenPath(name).c_str()); };
}

inline Step Note(std::function<void(HWND)> note)
{
    return note;
}

} // namespace dialogtest
