#pragma once
// The size adjustment in steps: a sign chosen by two radios and 0 to 9 steps, beside the base
// size it adjusts, which is shown and cannot be selected.

#include "shell/NumberEntryDialog.h"

class SizeAdjDlg : public NumberEntryDialog
{
public:
    static constexpr int BaseSizeItem = 1830;
    static constexpr int PlusItem = 1800;
    static constexpr int MinusItem = 1810;

    SizeAdjDlg(int baseSize, int adjustment);

    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool IsValid(int value) override;

private:
    int32_t baseSize_;
};
