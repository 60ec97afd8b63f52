#pragma once
// Acting on a dialog as a person does: clicking its controls where they are on the screen,
// reading what they show, and waiting for a box to come up inside its modal loop.
//
// The shelltest helpers answer the program's own dialogs: clicks and typing run at once; keys
// that the dialog itself handles (Enter, Escape, Tab) and clicks that open another dialog must be
// left to the dialog's loop, so an action ends with them.

#include <functional>
#include <memory>
#include <vector>
#include <string>

#include "platform/testing/Headless.h"
#include "platform/win32/Win32.h"
#include "shell/DialogBase.h"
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

} // namespace dialogtest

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
    dialogtest::WhenBoxAppears(caption, std::move(action));
}

// The same for whichever dialog comes up first.
inline void WhenDialogUp(std::function<void(HWND)> action)
{
    pn::testing::WhenWindowAppears(WC_DIALOG, nullptr, std::move(action));
}

using dialogtest::ItemText;

// The click and all that it causes, before the action goes on.
inline void ClickAndSettle(HWND dialog, int id)
{
    dialogtest::ClickItem(dialog, id);
    pn::testing::RunUntilIdle();
}

// Clicks into the edit, selects what it holds and types over it.
inline void TypeInto(HWND dialog, int id, const char* text)
{
    ClickAndSettle(dialog, id);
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
    dialogtest::ClickItem(dialog, id);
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
    return dialogtest::ItemEnabled(dialog, id);
}

inline bool IsItemChecked(HWND dialog, int id)
{
    return dialogtest::ItemChecked(dialog, id);
}

inline std::string WindowCaption(HWND window)
{
    char text[256];
    GetWindowTextA(window, text, sizeof text);
    return text;
}

} // namespace shelltest

namespace dialogtest {

// A person's doings in a box, written as a list of steps.
// One thing a person does in a box.
using Step = std::function<void(HWND)>;

struct BoxScript
{
    std::vector<Step> steps;
    size_t next = 0;
};

// Takes its own share: a step that runs the loop may drop the idle action that called it.
inline void Advance(std::shared_ptr<BoxScript> script, HWND box)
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
    // Typed without running the loop: the script's next step waits for it.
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
