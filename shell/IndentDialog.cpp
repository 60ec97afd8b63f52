/*
 * Edits three indents in tenths of a millimetre, converting from document units in the constructor
 * and back in the getters. Each change of a field re-reads all three into the members and enables
 * OK only when all of them can be stored. The members follow the typing, so they hold the latest
 * input even when the dialog is then cancelled.
 */
#include "shell/IndentDialog.h"

#include "foundation/DialogNumbers.h"
#include "foundation/LengthTenths.h"

namespace {

int ToTenths(int documentUnits)
{
    return int(DocUnitsToTenths(documentUnits));
}

// Attribute values are stored as 16-bit numbers, and the lowest of them means "unspecified".
bool IsStorable(int tenths)
{
    // The limit applies to document units, not to the tenths typed: -32767 passes and -32768, the
    // reserved value, does not.
    const int64_t units = TenthsToDocUnits(tenths);
    return units >= -32767 && units <= 32767;
}

} // namespace

IndentDialog::IndentDialog(int firstLine, int start, int end)
    : ImeOffDialog("IndentDialog"), firstLine_(ToTenths(firstLine)), start_(ToTenths(start)), end_(ToTenths(end))
{
}

int IndentDialog::FirstLineInDocUnits() const
{
    return int(TenthsToDocUnits(firstLine_));
}

int IndentDialog::StartInDocUnits() const
{
    return int(TenthsToDocUnits(start_));
}

int IndentDialog::EndInDocUnits() const
{
    return int(TenthsToDocUnits(end_));
}

// A text that is not a number counts as 0.
void IndentDialog::ReadValues()
{
    ReadDialogTenths(GetHwnd(), FirstLineItem, &firstLine_);
    ReadDialogTenths(GetHwnd(), StartItem, &start_);
    ReadDialogTenths(GetHwnd(), EndItem, &end_);
}

bool IndentDialog::AreStorable() const
{
    return IsStorable(firstLine_) && IsStorable(start_) && IsStorable(end_);
}

LRESULT IndentDialog::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG: {
        MarkNumberItems({FirstLineItem, StartItem, EndItem});
        // Each write notifies a change that re-reads all three, so the values are kept first.
        const int firstLine = firstLine_;
        const int start = start_;
        const int end = end_;
        // This write raises a change while the other two fields still lack their values, so start_
        // and end_ are overwritten before their own turn comes.
        WriteDialogTenths(GetHwnd(), FirstLineItem, firstLine);
        WriteDialogTenths(GetHwnd(), StartItem, start);
        WriteDialogTenths(GetHwnd(), EndItem, end);
        return 1;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam))
        {
        case FirstLineItem:
        case StartItem:
        case EndItem:
            if (HIWORD(wParam) == EN_CHANGE)
            {
                ReadValues();
                EnableWindow(GetItem(IDOK), AreStorable());
            }
            return 0;
        case IDOK:
            ReadValues();
            if (!AreStorable())
            {
                // The dialog stays open for a correction; the members already hold the rejected
                // values.
                MessageBeep(MB_OK);
                return 1;
            }
            End(1);
            return 1;
        default:
            return StdDialog::WndProc(message, wParam, lParam);
        }
    default:
        return StdDialog::WndProc(message, wParam, lParam);
    }
}
