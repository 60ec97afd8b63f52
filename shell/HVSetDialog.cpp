/*
 * Asks for the writing direction: initialization marks the controls from the value passed in and
 * the program-wide margin flag, and OK reads both back, so closing in another way leaves them as
 * they were.
 */
#include "shell/HVSetDialog.h"

bool HVSwapMarginsFlag = false;

HVSetDialog::HVSetDialog(bool vertical) : ImeOffDialog("HVSetDialog"), vertical_(vertical ? 1 : 0) {}

LRESULT HVSetDialog::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
        Check(vertical_ ? HVSetVerticalRadio : HVSetHorizontalRadio);
        if (HVSwapMarginsFlag)
            Check(HVSetSwapMarginsCheck);
        return 1;
    case WM_COMMAND:
        if (LOWORD(wParam) != IDOK)
            return ImeOffDialog::WndProc(message, wParam, lParam);
        // With neither radio marked the choice becomes vertical.
        vertical_ = IsChecked(HVSetHorizontalRadio) ? 0 : 1;
        HVSwapMarginsFlag = IsChecked(HVSetSwapMarginsCheck);
        End(1);
        return 1;
    default:
        return ImeOffDialog::WndProc(message, wParam, lParam);
    }
}
