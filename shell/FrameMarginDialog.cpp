/*
 * Edits four frame margins in tenths of a millimetre, while the constructor and getters speak
 * document units. A command from an edit reads that field again into margins_ and parsed_, and OK
 * follows AllValid().
 */
#include "shell/FrameMarginDialog.h"

#include "foundation/DialogNumbers.h"

namespace {

// The fields hold 16 bits: a larger margin would come back negative.
constexpr int LargestMargin = 32767;

// Scales by 254 / 360, adding half the divisor to round: 100 units give 25580 / 360 = 71.
int ToTenths(int documentUnits)
{
    return (documentUnits * 254 + 180) / 360;
}

} // namespace

// Left is passed before right but stored after it, to match the order of the edit ids.
FrameMarginDialog::FrameMarginDialog(int top, int bottom, int left, int right)
    : ImeOffDialog("FrameMarginDialog"), margins_{ToTenths(top), ToTenths(bottom), ToTenths(right), ToTenths(left)}
{
}

bool FrameMarginDialog::AllValid() const
{
    for (int i = 0; i < 4; ++i)
        if (!parsed_[i] || margins_[i] < 0 || margins_[i] > LargestMargin)
            return false;
    return true;
}

LRESULT FrameMarginDialog::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
        MarkNumberItems({FrameMarginTopEdit, FrameMarginBottomEdit, FrameMarginRightEdit, FrameMarginLeftEdit});
        for (int i = 0; i < 4; ++i)
            WriteDialogTenths(GetHwnd(), FrameMarginTopEdit + i, margins_[i]);
        return 1;
    case WM_COMMAND:
    {
        int id = LOWORD(wParam);
        if (id >= FrameMarginTopEdit && id <= FrameMarginLeftEdit)
        {
            // Consecutive ids make this an index: 1202 - 1200 = 2, the right margin.
            int field = id - FrameMarginTopEdit;
            parsed_[field] = ReadDialogTenths(GetHwnd(), id, &margins_[field]);
            EnableWindow(GetItem(IDOK), AllValid());
            return 0;
        }
        // Enter reaches OK even while it is disabled.
        if (id == IDOK && !AllValid())
        {
            MessageBeep(0);
            return 1;
        }
        return ImeOffDialog::WndProc(message, wParam, lParam);
    }
    default:
        return ImeOffDialog::WndProc(message, wParam, lParam);
    }
}
