/*
 * Keeps the chosen form in a global that each click updates at once, so OK merely returns it and
 * the next box opens with it checked.
 */
#include "shell/VTPageNo.h"

int PageNumberForm = FormHalfWidth;

LRESULT VTPageNo::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
        Check(PageNumberForm);
        return 1;
    case WM_COMMAND:
        switch (LOWORD(wParam))
        {
        case FormHalfWidth:
        case FormFullWidth:
        case FormKanji:
            PageNumberForm = LOWORD(wParam);
            return 0;
        case IDOK:
            End(PageNumberForm);
            return 1;
        default:
            return StdDialog::WndProc(message, wParam, lParam);
        }
    default:
        return StdDialog::WndProc(message, wParam, lParam);
    }
}
