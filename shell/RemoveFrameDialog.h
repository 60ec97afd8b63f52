#pragma once
// Which strips of cells to delete (rows or columns through the selection), and whether the table
// shrinks by them.

#include "shell/DialogBase.h"

class RemoveFrameDialog : public ImeOffDialog
{
public:
    RemoveFrameDialog(bool rowsAllowed, bool columnsAllowed, bool shrinkAllowed);
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    bool RowsChosen() const { return rowsChosen_ != 0; }
    bool Shrink() const { return shrink_ != 0; }

private:
    uint8_t rowsChosen_;
    uint8_t shrink_;
    uint8_t rowsAllowed_;
    uint8_t columnsAllowed_;
    uint8_t shrinkAllowed_;
};

constexpr int RemoveColumnsRadio = 1001;
constexpr int RemoveRowsRadio = 1002;
constexpr int RemoveShrinkCheck = 1003;
