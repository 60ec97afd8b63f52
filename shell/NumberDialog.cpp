/*
 * Asks for one number and holds it between two bounds. The starting value is clamped before it is
 * shown; from then on value_ follows the edit, and OK works only while the text parses and lies in
 * range.
 */
#include "shell/NumberDialog.h"

#include "foundation/DialogNumbers.h"

NumberDialog::NumberDialog(LPCSTR templateName, int minimum, int maximum, int value)
    : ImeOffDialog(templateName), minimum_(minimum), maximum_(maximum), value_(value)
{
    ClampValue();
}

void NumberDialog::ClampValue()
{
    if (value_ < minimum_)
        value_ = minimum_;
    // The maximum is applied last, so it wins over a larger minimum: bounds 10 and 5 turn 7 into
    // 10 and then 5.
    if (value_ > maximum_)
        value_ = maximum_;
}

bool NumberDialog::IsAccepted() const
{
    return parsed_ && value_ >= minimum_ && value_ <= maximum_;
}

void NumberDialog::ReadValue()
{
    // With one decimal, value and bounds are all in tenths: 10.5 is compared as 105. A failed read
    // is remembered in parsed_, which alone is enough to refuse OK.
    parsed_ = ReadDialogNumber(GetHwnd(), FirstNumberEdit, decimals_ == 1, &value_);
}

LRESULT NumberDialog::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
        MarkNumberItems({FirstNumberEdit});
        // Writing the value notifies the edit's change, which sets OK's state.
        ClampValue();
        WriteDialogNumber(GetHwnd(), FirstNumberEdit, decimals_ == 1, value_);
        return 1;
    case WM_COMMAND:
        if (LOWORD(wParam) == FirstNumberEdit)
        {
            ReadValue();
            EnableWindow(GetItem(IDOK), IsAccepted());
            return 0;
        }
        if (LOWORD(wParam) == IDOK)
        {
            // Enter reaches OK even while the button is disabled.
            ReadValue();
            if (!IsAccepted())
            {
                MessageBeep(MB_OK);
                return 1;
            }
            End(1);
            return 1;
        }
        return StdDialog::WndProc(message, wParam, lParam);
    default:
        return StdDialog::WndProc(message, wParam, lParam);
    }
}
