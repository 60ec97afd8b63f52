/*
 * Chooses the side, number and expansion of inserted strips. The constructor turns the permissions
 * into a first position, initialization disables what they rule out, and OK takes over the marked
 * position. The count and the expand choice live in InsertFrameMemory, which all instances share,
 * so the next dialog starts with them and GetCount reads that record instead of a member.
 */
#include "shell/InsertFrameDialog.h"

#include "foundation/DialogNumbers.h"

// The first dialog offers one strip, with expansion marked where it is allowed.
InsertFrameMemoryRecord InsertFrameMemory = {1, 1};

namespace {

// Indexed by Position, so the order must stay Above, Below, Left, Right.
constexpr int PositionRadios[] = {InsertAboveRadio, InsertBelowRadio, InsertLeftRadio, InsertRightRadio};

} // namespace

// Rows are preferred; without them the first allowed column position is offered, so the marked
// radio is never a disabled one.
InsertFrameDialog::InsertFrameDialog(bool rowsAllowed, bool columnsAllowed, bool expandAllowed)
    : ImeOffDialog("InsertFrameDialog"), rowsAllowed_(rowsAllowed ? 1 : 0), columnsAllowed_(columnsAllowed ? 1 : 0),
      expandAllowed_(expandAllowed ? 1 : 0), position_(rowsAllowed ? Above : Left)
{
}

bool InsertFrameDialog::PositionAllowed(int position) const
{
    // A value other than Above and Below falls under the column permission.
    return position == Above || position == Below ? rowsAllowed_ != 0 : columnsAllowed_ != 0;
}

// A count that parses inside the bounds is remembered at once, even when the dialog is then
// cancelled.
bool InsertFrameDialog::ReadCount()
{
    int count = 0;
    if (!ReadDialogInteger(GetHwnd(), InsertCountEdit, &count) || count < 1 || count > MaximumInsertCount)
        return false;
    // The upper bound of 100 lets the count fit in 16 bits.
    InsertFrameMemory.count = int16_t(count);
    return true;
}

LRESULT InsertFrameDialog::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
        MarkNumberItems({InsertCountEdit});
        if (!rowsAllowed_)
        {
            EnableWindow(GetItem(InsertAboveRadio), FALSE);
            EnableWindow(GetItem(InsertBelowRadio), FALSE);
        }
        if (!columnsAllowed_)
        {
            EnableWindow(GetItem(InsertLeftRadio), FALSE);
            EnableWindow(GetItem(InsertRightRadio), FALSE);
        }
        if (expandAllowed_)
        {
            if (InsertFrameMemory.expand)
                Check(InsertExpandCheck);
        }
        else
            EnableWindow(GetItem(InsertExpandCheck), FALSE);
        // With neither permission the position is Left but not allowed, so no radio is marked and
        // OK can only beep or close with 0.
        if (PositionAllowed(position_))
            Check(PositionRadios[position_]);
        WriteDialogInteger(GetHwnd(), InsertCountEdit, InsertFrameMemory.count);
        return 1;
    case WM_COMMAND:
        switch (LOWORD(wParam))
        {
        case InsertCountEdit:
            EnableWindow(GetItem(IDOK), ReadCount());
            return 0;
        case IDOK:
        {
            int marked = -1;
            // The permission is asked again, so a marked but disabled radio does not count.
            for (int position = Above; position <= Right; ++position)
                if (IsChecked(PositionRadios[position]) && PositionAllowed(position))
                    marked = position;
            // An unusable count closes the dialog with 0, whereas a missing position only beeps
            // and leaves it open.
            if (!ReadCount())
            {
                End(0);
                return 1;
            }
            if (marked < 0)
            {
                MessageBeep(0);
                return 1;
            }
            position_ = marked;
            // A disabled check says nothing of the choice, so the memory keeps it.
            if (expandAllowed_)
            {
                expand_ = IsChecked(InsertExpandCheck) ? 1 : 0;
                InsertFrameMemory.expand = expand_;
            }
            End(1);
            return 1;
        }
        default:
            return ImeOffDialog::WndProc(message, wParam, lParam);
        }
    default:
        return ImeOffDialog::WndProc(message, wParam, lParam);
    }
}
