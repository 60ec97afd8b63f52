/*
 * Shows one check box and copies its state into the object on each click, so the answer is there
 * without reading the control at OK.
 */
#include "shell/ScreenCust.h"

ScreenCust::ScreenCust(bool customizable) : ImeOffDialog("ScreenCust"), customizable_(customizable ? 1 : 0) {}

LRESULT ScreenCust::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
        if (customizable_)
            Check(ScreenCustEnableCheck);
        return 1;
    case WM_COMMAND:
        // Other commands, OK and Cancel among them, go to the base class.
        if (LOWORD(wParam) == ScreenCustEnableCheck && HIWORD(wParam) == BN_CLICKED)
        {
            customizable_ = IsChecked(ScreenCustEnableCheck) ? 1 : 0;
            return 1;
        }
        return ImeOffDialog::WndProc(message, wParam, lParam);
    default:
        return ImeOffDialog::WndProc(message, wParam, lParam);
    }
}
