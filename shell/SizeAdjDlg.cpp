#include "shell/SizeAdjDlg.h"

namespace {

// The base size is only shown: its static swallows the cursor, the keys and the mouse, so it can
// be neither selected nor focused.
LRESULT InertStaticCallback(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_SETCURSOR:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        return 0;
    default:
        break;
    }
    WNDPROC original = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_USERDATA));
    return original != nullptr ? CallWindowProcA(original, window, message, wParam, lParam)
                               : DefWindowProcA(window, message, wParam, lParam);
}

void MakeInert(HWND control)
{
    if (control == nullptr)
        return;
    LONG_PTR original = GetWindowLongPtrA(control, GWLP_WNDPROC);
    SetWindowLongPtrA(control, GWLP_USERDATA, original);
    SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(InertStaticCallback));
}

} // namespace

SizeAdjDlg::SizeAdjDlg(int baseSize, int adjustment) : NumberEntryDialog("SizeAdjDlg"), baseSize_(baseSize)
{
    SetValue(adjustment);
}

bool SizeAdjDlg::IsValid(int value)
{
    // The value is read as 16 unsigned bits, so a typed minus sign is never a valid count.
    return value >= 0 && value < 10;
}

LRESULT SizeAdjDlg::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
        SetItemNumber(BaseSizeItem, baseSize_);
        MakeInert(GetItem(BaseSizeItem));
        if (GetValue() < 0)
        {
            SetValue(-GetValue());
            Check(MinusItem);
        }
        else
        {
            Check(PlusItem);
        }
        NumberEntryDialog::WndProc(message, wParam, lParam);
        // The number of steps is what one comes to type.
        SetFocus(GetItem(FirstNumberEdit));
        SendItemMessage(FirstNumberEdit, EM_SETSEL, 0, -1);
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK)
        {
            bool parsed = false;
            int steps = GetItemNumber(FirstNumberEdit, &parsed);
            if (!parsed || !IsValid(steps))
            {
                MessageBeep(MB_OK);
                return 1;
            }
            SetValue(IsChecked(MinusItem) ? -steps : steps);
            End(1);
            return 1;
        }
        return NumberEntryDialog::WndProc(message, wParam, lParam);
    default:
        return NumberEntryDialog::WndProc(message, wParam, lParam);
    }
}
