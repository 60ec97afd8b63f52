#pragma once
// Answering the program's modal dialogs as a person would: each step acts on the dialog that is
// up once what the step before typed or clicked has been handled (input is queued, so a step
// sees the effect of the one before). Every step must act, or the dialog's loop, finding
// nothing more that could arrive, cancels it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/testing/Headless.h"
#include "platform/win32/Win32.h"
#include "shell/DialogBase.h"

namespace dialogsteps {

using Step = std::function<void(HWND)>;

inline void QueueStep(std::shared_ptr<std::vector<Step>> steps, size_t index)
{
    if (index >= steps->size())
        return;
    pn::testing::WhenIdle([steps, index] {
        DialogBase* top = GetTopModalDialog();
        if (top == nullptr || !IsWindowVisible(top->GetHwnd()))
            return false;
        QueueStep(steps, index + 1);
        (*steps)[index](top->GetHwnd());
        return true;
    });
}

// The steps answer the next modal dialogs the program runs.
inline void AnswerDialog(std::vector<Step> steps)
{
    QueueStep(std::make_shared<std::vector<Step>>(std::move(steps)), 0);
}

inline std::string Text(HWND box, int id)
{
    char text[256] = {};
    GetDlgItemTextA(box, id, text, sizeof text);
    return text;
}

inline bool Enabled(HWND box, int id)
{
    return IsWindowEnabled(GetDlgItem(box, id)) != 0;
}

inline bool Checked(HWND box, int id)
{
    return IsDlgButtonChecked(box, id) == BST_CHECKED;
}

// Moves the focus as the dialog's own keyboard handling does.
inline void Focus(HWND box, HWND control)
{
    SendMessageA(box, WM_NEXTDLGCTL, WPARAM(control), TRUE);
}

// Replaces the edit's text by typing, as a person selecting it all first.
inline void TypeInto(HWND box, int id, const char* text)
{
    HWND edit = GetDlgItem(box, id);
    Focus(box, edit);
    SendMessageA(edit, EM_SETSEL, 0, -1);
    pn::testing::PressKey(VK_DELETE);
    pn::testing::TypeText(text);
}

// A click near the item's left edge, where a radio's or check box's mark is.
inline void ClickItem(HWND box, int id)
{
    RECT rect;
    GetWindowRect(GetDlgItem(box, id), &rect);
    pn::testing::Click({rect.left + 4, (rect.top + rect.bottom) / 2});
}

// Moves a combo's or list's selection with the arrow keys.
inline void ChooseWithKeys(HWND box, int id, int index, UINT getSelection)
{
    HWND control = GetDlgItem(box, id);
    Focus(box, control);
    const int at = int(SendMessageA(control, getSelection, 0, 0));
    for (int n = at; n < index; ++n)
        pn::testing::PressKey(VK_DOWN);
    for (int n = at; n > index; --n)
        pn::testing::PressKey(VK_UP);
}

} // namespace dialogsteps
