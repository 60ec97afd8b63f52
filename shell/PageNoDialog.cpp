/*
 * Lets the user type a page number and keeps the accepted value in 16 bits. Each change of the
 * field runs ReadStartNumber, which stores the value and decides whether OK is enabled; OK reads
 * the field once more before closing.
 */
#include "shell/PageNoDialog.h"

#include "foundation/DialogNumbers.h"
#include "platform/win32/Win32.h"

#include <cstdint>

namespace {

constexpr int PageNoDigits = 3;

} // namespace

PageNoDialog::PageNoDialog(int startNumber) : ImeOffDialog("PageNoDialog"), startNumber_(uint16_t(startNumber)) {}

bool PageNoDialog::ReadStartNumber()
{
    int value = 0;
    // Read whole, not cut to 16 bits: a negative number is no page number the document can
    // keep, and is refused rather than stored wrapped.
    const bool number = ReadDialogInteger(GetHwnd(), PageNoEdit, &value) && value >= 0 && value <= UINT16_MAX;
    // An empty field is tested apart from the number, so it is accepted as 0; text that is refused
    // leaves the last stored number.
    const bool empty = GetWindowTextLengthA(GetItem(PageNoEdit)) == 0;
    if (empty)
        startNumber_ = 0;
    else if (number)
        startNumber_ = uint16_t(value);
    return number || empty;
}

LRESULT PageNoDialog::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
    {
        MarkNumberItems({PageNoEdit});
        // The limit holds for typing, not for text the program sets, such as a longer start
        // number.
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
