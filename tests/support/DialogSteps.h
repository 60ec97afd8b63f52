#pragma once
// Answering the program's modal dialogs as a person would: each step acts on the dialog that is
// up once what the step before typed or clicked has been handled (input is queued, so a step
// sees the effect of the one before). Every step must act, or the dialog's loop, finding
// nothing more that could arrive, cancels it.

#include <functional>
#include <memory>
#include <vector>

#include "platform/testing/Headless.h"
#include "platform/win32/Win32.h"
#include "shell/DialogBase.h"
#include "tests/shell/DialogTestSupport.h"

namespace dialogsteps {

using dialogtest::ClickItem;
using dialogtest::ItemChecked;
using dialogtest::ItemEnabled;
using dialogtest::ItemText;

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
