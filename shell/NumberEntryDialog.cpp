/*
 * Runs the entry of one or two numbers, while the derived dialog decides through IsValid what is
 * acceptable. A value set beforehand fills its field at start-up, otherwise the field starts
 * empty. Typing then updates the stored values and OK's state together, so the getters can change
 * before OK is pressed.
 */
#include "shell/NumberEntryDialog.h"

// Call this before the dialog opens: the field is filled only at WM_INITDIALOG.
void NumberEntryDialog::SetValue(int value)
{
    value_ = value;
    hasValue_ = 1;
}

LRESULT NumberEntryDialog::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
        MarkNumberItems({FirstNumberEdit});
        if (hasValue_)
            SetItemNumber(FirstNumberEdit, value_);
        else
            SetItemText(FirstNumberEdit, "");
        return 1;
    case WM_COMMAND:
        // Only text changes are read; focus notices fall through to the base class. Filling the
        // field at start-up sends a change notice as well, which gives OK its first state.
        if (LOWORD(wParam) == FirstNumberEdit && (HIWORD(wParam) == EN_CHANGE || HIWORD(wParam) == EN_UPDATE))
        {
            bool parsed = false;
            value_ = GetItemNumber(FirstNumberEdit, &parsed);
            EnableWindow(GetItem(IDOK), parsed && IsValid(value_));
            return 0;
        }
        if (LOWORD(wParam) == IDOK)
        {
            // If the same object is opened again, it shows this number instead of an empty field.
            hasValue_ = 1;
            End(IDOK);
            return 1;
        }
        return StdDialog::WndProc(message, wParam, lParam);
    default:
        return StdDialog::WndProc(message, wParam, lParam);
    }
}

void TwoNumberDialog::SetValues(int first, int second)
{
    firstValue_ = first;
    secondValue_ = second;
    hasValues_ = 1;
}

// The parse result is kept beside the value because the value is overwritten even when the text is
// no number.
void TwoNumberDialog::ReadField(int which)
{
    bool parsed = false;
    int value = GetItemNumber(which == 1 ? FirstNumberEdit : SecondNumberEdit, &parsed);
    if (which == 1)
    {
        firstValue_ = value;
        firstParsed_ = parsed;
    }
    else
    {
        secondValue_ = value;
        secondParsed_ = parsed;
    }
}

bool TwoNumberDialog::FieldAccepted(int which)
{
    // The parse flag is tested first, so IsValid is not asked about unreadable text.
    if (which == 1)
        return firstParsed_ && IsValid(firstValue_, 1);
    return secondParsed_ && IsValid(secondValue_, 2);
}

// Both fields count: a valid first field must not let OK through while the second is not.
void TwoNumberDialog::UpdateOk()
{
    okEnabled_ = FieldAccepted(1) && FieldAccepted(2);
    EnableWindow(GetItem(IDOK), okEnabled_);
}

LRESULT TwoNumberDialog::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
        MarkNumberItems({FirstNumberEdit, SecondNumberEdit});
        if (hasValues_)
        {
            SetItemNumber(FirstNumberEdit, firstValue_);
            SetItemNumber(SecondNumberEdit, secondValue_);
        }
        else
        {
            SetItemText(FirstNumberEdit, "");
            SetItemText(SecondNumberEdit, "");
        }
        // Both fields are read here directly, so OK's first state rests on the two together and
        // not on the order of their notices.
        ReadField(1);
        ReadField(2);
        UpdateOk();
        return 1;
    case WM_COMMAND:
        if (LOWORD(wParam) == FirstNumberEdit || LOWORD(wParam) == SecondNumberEdit)
        {
            ReadField(LOWORD(wParam) == FirstNumberEdit ? 1 : 2);
            UpdateOk();
            return 0;
        }
        if (LOWORD(wParam) == IDOK)
        {
            ReadField(1);
            ReadField(2);
            // OK checks the fields afresh instead of relying on the button's state; a refused
            // entry beeps and keeps the dialog open.
            if (!FieldAccepted(1) || !FieldAccepted(2))
            {
                MessageBeep(0);
                return 1;
            }
            hasValues_ = 1;
            End(IDOK);
            return 1;
        }
        return StdDialog::WndProc(message, wParam, lParam);
    default:
        return StdDialog::WndProc(message, wParam, lParam);
    }
}
