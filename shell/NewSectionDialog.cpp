/*
 * Offers two radio buttons, with the next page chosen at first, and stores the choice only on OK;
 * other commands go to the base class and leave after_ alone.
 */
#include "shell/NewSectionDialog.h"

#include "platform/win32/Win32.h"

LRESULT NewSectionDialog::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
    {
        CheckDlgButton(GetHwnd(), NextPageRadio, BST_CHECKED);
        CheckDlgButton(GetHwnd(), PreviousPageRadio, BST_UNCHECKED);
        return 1;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK)
    {
        after_ = IsChecked(NextPageRadio) ? 1 : 0;
        End(IDOK);
        return 1;
    }
    return ImeOffDialog::WndProc(message, wParam, lParam);
}
