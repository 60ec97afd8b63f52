/*
 * Asks for two counts, starting at 1 and 1; the table variant differs by its flag and caption.
 */
#include "shell/SplitFrameDialog.h"

SplitFrameDialog::SplitFrameDialog(bool makeTableVariant)
    : TwoNumberDialog("SplitFrameDialog"), makeTable_(makeTableVariant ? 1 : 0)
{
    SetValues(1, 1);
}

SplitFrameDialog SplitFrameDialog::MakeTableVariant()
{
    return SplitFrameDialog(true);
}

bool SplitFrameDialog::IsValid(int value, int which)
{
    // The limit uses the other stored number: beside 20, 50 passes with 1000 cells and 51 fails.
    int other = which == 1 ? GetSecondValue() : GetFirstValue();
    return value >= 1 && value <= MaximumSplitCount && value * other <= MaximumSplitCells;
}

LRESULT SplitFrameDialog::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG && makeTable_)
        SetWindowTextA(GetHwnd(), "表作成");
    return TwoNumberDialog::WndProc(message, wParam, lParam);
}
