#pragma once
// A table at the caret: columns and rows, and the width and height of the whole table.

#include "shell/DialogBase.h"

class MakeTableDialog : public ImeOffDialog
{
public:
    MakeTableDialog() : ImeOffDialog("MakeTableDialog") {}
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    int GetColumns() const { return columns_; }
    int GetRows() const { return rows_; }
    // The whole table's, in document units.
    int GetTableWidth() const { return width_; }
    int GetTableHeight() const { return height_; }

private:
    bool ReadAll();

    int16_t columns_ = 1;
    int16_t rows_ = 1;
    int32_t width_ = 100;
    int32_t height_ = 100;
};

constexpr int MakeTableColumnsEdit = 1200;
constexpr int MakeTableRowsEdit = 1201;
constexpr int MakeTableWidthEdit = 1202;
constexpr int MakeTableHeightEdit = 1203;
