#pragma once
// Columns and rows for splitting a frame; under the caption "表作成" the same question is asked
// for a table drawn with the mouse.

#include "shell/NumberEntryDialog.h"

class SplitFrameDialog : public TwoNumberDialog
{
public:
    explicit SplitFrameDialog(bool makeTableVariant = false);
    static SplitFrameDialog MakeTableVariant();

    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // 1..100 each, and no more than 1000 cells in all.
    bool IsValid(int value, int which) override;

    int GetColumns() const { return GetFirstValue(); }
    int GetRows() const { return GetSecondValue(); }
    bool IsMakeTableVariant() const { return makeTable_ != 0; }

private:
    uint8_t makeTable_ = 0;
};

constexpr int MaximumSplitCount = 100;
constexpr int MaximumSplitCells = 1000;
