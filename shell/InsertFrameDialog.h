#pragma once
// Where to insert strips of cells next to the selection (above, below, left, right), how many,
// and whether the table grows by them.

#include "shell/DialogBase.h"

// The dialog's last count and expand choice, kept while the program runs.
struct InsertFrameMemoryRecord
{
    int16_t count;
    uint8_t expand;
};
extern InsertFrameMemoryRecord InsertFrameMemory;

class InsertFrameDialog : public ImeOffDialog
{
public:
    enum Position
    {
        Above = 0,
        Below = 1,
        Left = 2,
        Right = 3,
    };

    InsertFrameDialog(bool rowsAllowed, bool columnsAllowed, bool expandAllowed);
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    int GetPosition() const { return position_; }
    int GetCount() const { return InsertFrameMemory.count; }
    bool InsertsRows() const { return position_ == Above || position_ == Below; }
    bool InsertsAfter() const { return position_ == Below || position_ == Right; }
    // The check as it stood at OK (never when expanding is not allowed).
    bool Expands() const { return expand_ != 0; }

private:
    bool ReadCount();
    bool PositionAllowed(int position) const;

    uint8_t rowsAllowed_;
    uint8_t columnsAllowed_;
    uint8_t expandAllowed_;
    int32_t position_;
    uint8_t expand_ = 0;
};

constexpr int InsertAboveRadio = 1004;
constexpr int InsertBelowRadio = 1005;
constexpr int InsertLeftRadio = 1006;
constexpr int InsertRightRadio = 1007;
constexpr int InsertCountEdit = 1008;
constexpr int InsertExpandCheck = 1003;
// Strips inserted at once, as many as a split makes along one side.
constexpr int MaximumInsertCount = 100;
