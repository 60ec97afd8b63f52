/*
 * Makes the brushes, the display context and the vertical font that painting code shares, measures
 * the system, and keeps the results in globals. CreateSharedGdiResources runs the steps in a fixed
 * order: the display context and the stock objects must exist before the system font is measured,
 * and the context must exist before colours are matched to the display. A failed step does not
 * stop the later ones. DeleteSharedGdiResources frees what was made, while UpdateSystemColors can
 * run again by itself because it just refills ButtonColors.
 */
#include "shell/SharedGdiResources.h"

#include <cstring>

#include "foundation/SjisText.h"
#include "platform/win32/Fonts.h"
#include "platform/win32/User.h"

HBRUSH PatternBrushes[PatternBrushCount] = {};
HDC DisplayDC = nullptr;
HBRUSH CurrentHighlightBrush = nullptr;
HBRUSH OtherHighlightBrush = nullptr;
HGDIOBJ StockObjects[StockObjectCount] = {};
SystemMetricsValues SystemMetrics = {};
int CloseBoxWidth = 0;
int CloseBoxHeight = 0;
int SystemFontLineHeight = 1;
HFONT VerticalSystemFont = nullptr;
ButtonColorValues ButtonColors = {};

// Bit 7 of each row is the leftmost pixel.
const BYTE PatternBrushRows[PatternBrushCount][8] = {
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    {0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F}, {0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
    {0x03, 0x03, 0x03, 0x03, 0x03, 0x03, 0x03, 0x03}, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF},
    {0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77}, {0x00, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF},
    {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}, {0x77, 0xFF, 0xDD, 0xFF, 0x77, 0xFF, 0xDD, 0xFF},
};

namespace {

// A COLORREF holds blue, green and red from the high byte down, so 0x00FFFF is green plus red.
constexpr COLORREF Yellow = 0x00FFFF;
constexpr COLORREF Cyan = 0xFFFF00;
constexpr COLORREF Black = 0x000000;
constexpr COLORREF White = 0xFFFFFF;

void ReadSystemMetrics()
{
    SystemMetrics.screenWidth = GetSystemMetrics(SM_CXSCREEN);
    SystemMetrics.screenHeight = GetSystemMetrics(SM_CYSCREEN);
    SystemMetrics.captionHeight = GetSystemMetrics(SM_CYCAPTION);
    SystemMetrics.sizeBoxHeight = GetSystemMetrics(SM_CYSIZE);
    SystemMetrics.frameWidth = GetSystemMetrics(SM_CXFRAME);
    SystemMetrics.frameHeight = GetSystemMetrics(SM_CYFRAME);
    SystemMetrics.verticalScrollWidth = GetSystemMetrics(SM_CXVSCROLL);
    SystemMetrics.horizontalScrollHeight = GetSystemMetrics(SM_CYHSCROLL);
    SystemMetrics.kanjiWindowHeight = GetSystemMetrics(SM_CYKANJIWINDOW);
    if (SystemMetrics.kanjiWindowHeight == 0)
        SystemMetrics.kanjiWindowHeight = SystemMetrics.horizontalScrollHeight;
}

void MeasureCloseBox()
{
    HBITMAP closeBox = LoadBitmapA(nullptr, MAKEINTRESOURCEA(OBM_CLOSE));
    if (closeBox == nullptr)
        return;
    BITMAP size = {};
    GetObjectA(closeBox, sizeof size, &size);
    // The system bitmap holds two boxes side by side, so one is half its width. When the bitmap
    // cannot be loaded both sizes stay 0.
    CloseBoxWidth = size.bmWidth / 2;
    CloseBoxHeight = size.bmHeight;
    DeleteObject(closeBox);
}

void MeasureSystemFont()
{
    HGDIOBJ previous = SelectObject(DisplayDC, StockObjects[StockSystemFont]);
    TEXTMETRICA metrics = {};
    GetTextMetricsA(DisplayDC, &metrics);
    SelectObject(DisplayDC, previous);
    SystemFontLineHeight = metrics.tmAscent + metrics.tmDescent;
    if (SystemFontLineHeight < 1)
        SystemFontLineHeight = 1;
}

HFONT CreateVerticalSystemFont()
{
    LOGFONTA logFont = {};
    if (GetObjectA(StockObjects[StockSystemFont], sizeof logFont, &logFont) == 0)
        return nullptr;
    // Tenths of a degree, counted counterclockwise: 2700 is 270 degrees, which makes the line of
    // text run downwards.
    logFont.lfEscapement = 2700;
    logFont.lfOrientation = 2700;
    MakeVerticalFaceName(logFont.lfFaceName);
    return CreateFontIndirectA(&logFont);
}

HBRUSH CreatePatternBrushFromRows(const BYTE rows[8])
{
    // Monochrome bitmap rows are padded to 16 bits.
    BYTE bits[16] = {};
    // Row 3, for example, goes to bits[6], and bits[7] stays 0 as padding.
    for (int row = 0; row < 8; ++row)
        bits[2 * row] = rows[row];
    HBITMAP bitmap = CreateBitmap(8, 8, 1, 1, bits);
    if (bitmap == nullptr)
        return nullptr;
    HBRUSH brush = CreatePatternBrush(bitmap);
    // The brush keeps its own copy of the pattern, so the bitmap can go at once.
    DeleteObject(bitmap);
    return brush;
}

} // namespace

bool CreateSharedGdiResources()
{
    // Each creation stands in a statement of its own, outside the && chain, so an earlier failure
    // never skips a later one.
    bool complete = true;
    ReadSystemMetrics();
    MeasureCloseBox();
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
    // The order must match StockObjectIndex, whose values index StockObjects.
    const int stock[StockObjectCount] = {BLACK_BRUSH, DKGRAY_BRUSH, GRAY_BRUSH, LTGRAY_BRUSH, WHITE_BRUSH, SYSTEM_FONT};
    for (int i = 0; i < StockObjectCount; ++i)
        StockObjects[i] = GetStockObject(stock[i]);
    if (DisplayDC != nullptr)
        MeasureSystemFont();
    VerticalSystemFont = CreateVerticalSystemFont();
    complete = complete && VerticalSystemFont != nullptr;
    UpdateSystemColors();
    return complete;
}

void DeleteGdiObject(HGDIOBJ object)
{
    if (object != nullptr)
        DeleteObject(object);
}

// Handles are set to null after deletion, so a second call does nothing. StockObjects is left
// alone because the system owns those.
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
    DeleteGdiObject(VerticalSystemFont);
    VerticalSystemFont = nullptr;
    if (DisplayDC != nullptr)
        DeleteDC(DisplayDC);
    DisplayDC = nullptr;
}

COLORREF GetSystemColor(int index)
{
    return GetSysColor(index);
}

COLORREF GetNearestDisplayColor(COLORREF colour)
{
    return DisplayDC != nullptr ? GetNearestColor(DisplayDC, colour) : colour;
}

void UpdateSystemColors()
{
    ButtonColors.shadow = GetSystemColor(COLOR_BTNSHADOW);
    // Face and text are matched to the display before they are compared, since two different
    // colours can come out the same on it.
    ButtonColors.face = GetNearestDisplayColor(GetSystemColor(COLOR_BTNFACE));
    ButtonColors.text = GetNearestDisplayColor(GetSystemColor(COLOR_BTNTEXT));
    if (ButtonColors.text == ButtonColors.face)
        ButtonColors.text = ButtonColors.face == Black ? White : Black;
    // White contrasts with any face but a white one. With a grey face and white text, contrast is
    // white, so contrastText, first taken from text, turns black.
    ButtonColors.contrast = ButtonColors.face == White ? Black : White;
    ButtonColors.contrastText = ButtonColors.text;
    if (ButtonColors.contrastText == ButtonColors.contrast)
        ButtonColors.contrastText = ButtonColors.contrast == Black ? White : Black;
}

void MakeVerticalFaceName(char* faceName)
{
    // A name that already has the prefix is left as it is, so a repeated call does not add a
    // second one.
    if (faceName[0] == '@')
        return;
    char name[LF_FACESIZE];
    // The prefix takes one byte of the 32: at most 30 bytes of name stay, with the terminator.
    CopyBoundedSjis(name, faceName, LF_FACESIZE - 1);
    faceName[0] = '@';
    // The name goes through a copy because it moves up by one byte within its own field. With 30
    // bytes of name, the prefix and the terminator fill the 32 exactly.
    std::memcpy(faceName + 1, name, std::strlen(name) + 1);
}
