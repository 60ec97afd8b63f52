#include "shell/PageNoDialog.h"

#include "platform/win32/Win32.h"

namespace {

constexpr int PageNoDigits = 3;

} // namespace

PageNoDialog::PageNoDialog(int startNumber) : ImeOffDialog("PageNoDialog"), startNumber_(uint16_t(startNumber)) {}

bool PageNoDialog::ReadStartNumber()
{
    bool parsed = false;
    const int value = GetItemNumber(PageNoEdit, &parsed);
    const bool empty = GetWindowTextLengthA(GetItem(PageNoEdit)) == 0;
    startNumber_ = uint16_t(empty ? 0 : value);
    return parsed || empty;
}

LRESULT PageNoDialog::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
    {
        SendItemMessageWParam(PageNoEdit, EM_LIMITTEXT, PageNoDigits);
        SetItemNumber(PageNoEdit, startNumber_);
        return 1;
    }
    if (message != WM_COMMAND)
        return ImeOffDialog::WndProc(message, wParam, lParam);
    const int id = LOWORD(wParam);
    if (id == PageNoEdit && HIWORD(wParam) == EN_CHANGE)
    {
        EnableWindow(GetItem(IDOK), ReadStartNumber());
        return 0;
    }
    if (id == IDOK)
    {
        if (!ReadStartNumber())
        {
            MessageBeep(0);
            return 1;
        }
        End(IDOK);
        return 1;
    }
    return ImeOffDialog::WndProc(message, wParam, lParam);
}
