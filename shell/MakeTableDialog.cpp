/*
 * Asks for the size of a new table and checks it as the user types. Each notification from one of
 * the four edits runs ReadAll, whose result enables or disables OK, and OK runs it once more
 * before the box ends. ReadAll stores the values only when all of them pass, so the getters give
 * the last accepted set.
 */
#include "shell/MakeTableDialog.h"

#include "foundation/DialogNumbers.h"
#include "shell/SplitFrameDialog.h"

namespace {

// A cell is at most as long as the largest paper, in tenths of a millimetre.
constexpr int LargestCellTenths = 7620;

int ToDocument(int tenths)
{
    // There are 254 tenths of a millimetre in an inch, which makes 360 units, and adding 127
    // rounds to the nearest. 100 tenths give 36127 / 254 = 142. The size limit checked before the
    // call keeps the product small: 7620 gives 10800.
    return (tenths * 360 + 127) / 254;
}

} // namespace

// Every edit is read each time, so OK never sees a value that was changed after its check.
bool MakeTableDialog::ReadAll()
{
    HWND dialog = GetHwnd();
    int columns = 0, rows = 0, width = 0, height = 0;
    // An edit that can't be read counts as 0, which the range tests below refuse.
    if (!ReadDialogInteger(dialog, MakeTableColumnsEdit, &columns))
        columns = 0;
    if (!ReadDialogInteger(dialog, MakeTableRowsEdit, &rows))
        rows = 0;
    if (!ReadDialogTenths(dialog, MakeTableWidthEdit, &width))
        width = 0;
    if (!ReadDialogTenths(dialog, MakeTableHeightEdit, &height))
        height = 0;
    // The product is computed only after both counts are known to lie within MaximumSplitCount.
    bool counts = columns >= 1 && columns <= MaximumSplitCount && rows >= 1 && rows <= MaximumSplitCount &&
                  columns * rows <= MaximumSplitCells;
    bool sizes = width >= 1 && width <= LargestCellTenths && height >= 1 && height <= LargestCellTenths;
    if (!counts || !sizes)
        return false;
    columns_ = int16_t(columns);
    rows_ = int16_t(rows);
    width_ = ToDocument(width);
    height_ = ToDocument(height);
    return true;
}

LRESULT MakeTableDialog::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
        MarkNumberItems({MakeTableColumnsEdit, MakeTableRowsEdit, MakeTableWidthEdit, MakeTableHeightEdit});
        WriteDialogInteger(GetHwnd(), MakeTableColumnsEdit, 1);
        WriteDialogInteger(GetHwnd(), MakeTableRowsEdit, 1);
        WriteDialogTenths(GetHwnd(), MakeTableWidthEdit, 100);
        WriteDialogTenths(GetHwnd(), MakeTableHeightEdit, 100);
        return 1;
    case WM_COMMAND:
    {
        int id = LOWORD(wParam);
        // The range test relies on the four edit ids being consecutive, 1200 to 1203.
        if (id >= MakeTableColumnsEdit && id <= MakeTableHeightEdit)
        {
            EnableWindow(GetItem(IDOK), ReadAll());
            return 0;
        }
        if (id == IDOK)
        {
            // The box ends with 1 only if the values pass again; otherwise it ends with 0.
            End(ReadAll() ? 1 : 0);
            return 1;
        }
        return ImeOffDialog::WndProc(message, wParam, lParam);
    }
    default:
        return ImeOffDialog::WndProc(message, wParam, lParam);
    }
}
