#include "shell/SharedGdiResources.h"

HBRUSH PatternBrushes[PatternBrushCount] = {};
HDC DisplayDC = nullptr;
HBRUSH CurrentHighlightBrush = nullptr;
HBRUSH OtherHighlightBrush = nullptr;
HGDIOBJ StockObjects[StockObjectCount] = {};

// Bit 7 of each row is the leftmost pixel.
const BYTE PatternBrushRows[PatternBrushCount][8] = {
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    {0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F}, {0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
    {0x03, 0x03, 0x03, 0x03, 0x03, 0x03, 0x03, 0x03}, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF},
    {0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77}, {0x00, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF},
    {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}, {0x77, 0xFF, 0xDD, 0xFF, 0x77, 0xFF, 0xDD, 0xFF},
};

namespace {

constexpr COLORREF Yellow = 0x00FFFF;
constexpr COLORREF Cyan = 0xFFFF00;

HBRUSH CreatePatternBrushFromRows(const BYTE rows[8])
{
    // Monochrome bitmap rows are padded to 16 bits.
    BYTE bits[16] = {};
    for (int row = 0; row < 8; ++row)
        bits[2 * row] = rows[row];
    HBITMAP bitmap = CreateBitmap(8, 8, 1, 1, bits);
    if (bitmap == nullptr)
        return nullptr;
    HBRUSH brush = CreatePatternBrush(bitmap);
    DeleteObject(bitmap);
    return brush;
}

} // namespace

bool CreateSharedGdiResources()
{
    bool complete = true;
    DisplayDC = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    complete = complete && DisplayDC != nullptr;
    CurrentHighlightBrush = CreateSolidBrush(Yellow);
    OtherHighlightBrush = CreateSolidBrush(Cyan);
    complete = complete && CurrentHighlightBrush != nullptr && OtherHighlightBrush != nullptr;
    for (int i = 0; i < PatternBrushCount; ++i)
    {
        PatternBrushes[i] = CreatePatternBrushFromRows(PatternBrushRows[i]);
        complete = complete && PatternBrushes[i] != nullptr;
    }
    const int stock[StockObjectCount] = {BLACK_BRUSH, DKGRAY_BRUSH, GRAY_BRUSH, LTGRAY_BRUSH, WHITE_BRUSH, SYSTEM_FONT};
    for (int i = 0; i < StockObjectCount; ++i)
        StockObjects[i] = GetStockObject(stock[i]);
    return complete;
}

void DeleteGdiObject(HGDIOBJ object)
{
    if (object != nullptr)
        DeleteObject(object);
}

void DeleteSharedGdiResources()
{
    for (HBRUSH& brush : PatternBrushes)
    {
        DeleteGdiObject(brush);
        brush = nullptr;
    }
    DeleteGdiObject(CurrentHighlightBrush);
    DeleteGdiObject(OtherHighlightBrush);
    CurrentHighlightBrush = nullptr;
    OtherHighlightBrush = nullptr;
    if (DisplayDC != nullptr)
        DeleteDC(DisplayDC);
    DisplayDC = nullptr;
}
