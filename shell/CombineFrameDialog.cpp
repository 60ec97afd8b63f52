/*
 * Translates between two flags and three radio buttons. The flags choose the radio checked at the
 * start; OK turns the checked radio back into flags and ends with 1. If none is checked, the flags
 * stay as they were and the result is 0.
 */
#include "shell/CombineFrameDialog.h"

LRESULT CombineFrameDialog::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
        if (first_ && second_)
            Check(CombineBothRadio);
        else
            Check(second_ ? CombineSecondRadio : CombineFirstRadio);
        return 1;
    case WM_COMMAND:
        if (LOWORD(wParam) != IDOK)
            return ImeOffDialog::WndProc(message, wParam, lParam);
        if (IsChecked(CombineBothRadio))
            first_ = second_ = 1;
        else if (IsChecked(CombineFirstRadio))
            first_ = 1, second_ = 0;
        else if (IsChecked(CombineSecondRadio))
            first_ = 0, second_ = 1;
        else
        {
            End(0);
            return 1;
        }
        End(1);
        return 1;
    default:
        return ImeOffDialog::WndProc(message, wParam, lParam);
    }
}
