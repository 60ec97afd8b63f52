/*
 * Runs the choice between deleting rows and deleting columns, with an optional shrink. The
 * constructor fixes what is allowed, opening the dialog disables the rest, and OK stores the
 * answers and ends with 1 or 0.
 */
#include "shell/RemoveFrameDialog.h"

RemoveFrameDialog::RemoveFrameDialog(bool rowsAllowed, bool columnsAllowed, bool shrinkAllowed)
    : ImeOffDialog("RemoveFrameDialog"), rowsChosen_(rowsAllowed ? 1 : 0), shrink_(shrinkAllowed ? 1 : 0),
      rowsAllowed_(rowsAllowed ? 1 : 0), columnsAllowed_(columnsAllowed ? 1 : 0), shrinkAllowed_(shrinkAllowed ? 1 : 0)
{
}

LRESULT RemoveFrameDialog::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
        if (rowsAllowed_)
        {
            if (rowsChosen_)
                Check(RemoveRowsRadio);
        }
        else
            EnableWindow(GetItem(RemoveRowsRadio), FALSE);
        if (columnsAllowed_)
        {
            // Columns start checked only when rows are not allowed, because the constructor takes
            // rowsChosen_ from rowsAllowed.
            if (!rowsChosen_)
                Check(RemoveColumnsRadio);
        }
        else
            EnableWindow(GetItem(RemoveColumnsRadio), FALSE);
        if (shrinkAllowed_)
        {
            if (shrink_)
                Check(RemoveShrinkCheck);
        }
        else
            EnableWindow(GetItem(RemoveShrinkCheck), FALSE);
        return 1;
    case WM_COMMAND:
    {
        if (LOWORD(wParam) != IDOK)
            return ImeOffDialog::WndProc(message, wParam, lParam);
        bool rows = IsChecked(RemoveRowsRadio) && rowsAllowed_;
        bool columns = IsChecked(RemoveColumnsRadio) && columnsAllowed_;
        // Only rows are stored: after a result of 1, RowsChosen() being false means columns, since
        // one of the two must have been chosen.
        rowsChosen_ = rows ? 1 : 0;
        shrink_ = IsChecked(RemoveShrinkCheck) ? 1 : 0;
        // Nothing to delete is chosen, or a shrink that is not allowed: like Cancel.
        End((rows || columns) && !(shrink_ && !shrinkAllowed_) ? 1 : 0);
        return 1;
    }
    default:
        return ImeOffDialog::WndProc(message, wParam, lParam);
    }
}
