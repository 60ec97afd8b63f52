#pragma once
// The floating palette of the single-byte European characters 0xA0 to 0xFF: a click types the
// character into the active document, and the palette never takes the activation from it.

#include "shell/WindowObject.h"

class EuroCharPalette : public WindowObject
{
public:
    static constexpr int Columns = 16;
    static constexpr int Rows = 6;
    static constexpr int FirstCode = 0xA0;

    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The command ansi-char: made on first use, then shown at the top; a beep when it cannot be.
    void Show();
    bool Create();
    // After the setting ansi-var-font changed or the fonts of the system did.
    void OnFontSetting();
    void ComputeCellSize();
    // Column and row of the point, -1 for a coordinate outside the grid.
    void CellFromPoint(POINT point, int* column, int* row) const;
    void DrawCell(int column, int row);
    void CancelPress(bool beep);

    int GetCellWidth() const { return cellWidth_; }
    int GetCellHeight() const { return cellHeight_; }

private:
    HFONT Font() const;
    void DrawCellOn(HDC dc, int column, int row);
    void Paint();
    // The cell under the pointer becomes the highlighted one while it is the pressed one.
    void TrackTo(POINT point);
    void TypeCode(int code);
    void DrawCaption(bool active);

    int cellWidth_ = 1;
    int cellHeight_ = 1;
    int pressedColumn_ = -1;
    int pressedRow_ = -1;
    int highlightedColumn_ = -1;
    int highlightedRow_ = -1;
    bool tracking_ = false;
    bool appInactive_ = false;
};

// Made at start-up; none before.
inline EuroCharPalette* EuroCharPaletteObject = nullptr;
EuroCharPalette* GetEuroCharPalette();
