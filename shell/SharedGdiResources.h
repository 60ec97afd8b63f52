#pragma once
// The drawing objects made once at start-up and shared by all painting code.

#include "platform/win32/Gdi.h"

enum PatternBrushIndex
{
    PatternBackground = 0,   // background only: invisible lines, scrolled areas
    PatternSolid = 1,        // the text colour
    PatternDottedFirst = 2,  // 3 pixels on, 5 off, across x
    PatternDottedSecond = 3, // the same down y
    PatternDashedFirst = 4,  // 6 pixels on, 2 off, across x
    PatternDashedSecond = 5,
    PatternPageA = 6,
    PatternPageB = 7,
    PatternConnector = 8,
    PatternPageFrame = 9,
    PatternBrushCount = 10,
};

// 8 × 8 monochrome pattern brushes: a 0 bit paints in the text colour, a 1 bit in the background.
extern HBRUSH PatternBrushes[PatternBrushCount];
extern const BYTE PatternBrushRows[PatternBrushCount][8];

extern HDC DisplayDC;
// Yellow for the current selection, cyan for the other ranges of a multiple selection.
extern HBRUSH CurrentHighlightBrush;
extern HBRUSH OtherHighlightBrush;

enum StockObjectIndex
{
    StockBlackBrush = 0,
    StockDarkGrayBrush = 1,
    StockGrayBrush = 2,
    StockLightGrayBrush = 3,
    StockWhiteBrush = 4,
    StockSystemFont = 5,
    StockObjectCount = 6,
};
extern HGDIOBJ StockObjects[StockObjectCount];

// The system measures, read once at start-up.
struct SystemMetricsValues
{
    int screenWidth;
    int screenHeight;
    int captionHeight;
    int sizeBoxHeight;
    int frameWidth;
    int frameHeight;
    int verticalScrollWidth;
    int horizontalScrollHeight;
    // The system's height, or the horizontal scroll bar's where the system gives none.
    int kanjiWindowHeight;
};
extern SystemMetricsValues SystemMetrics;

// Half the width and the full height of the system's close-box bitmap.
extern int CloseBoxWidth;
extern int CloseBoxHeight;
// Ascent plus descent of the system font on the display, at least 1.
extern int SystemFontLineHeight;
// The system font turned for vertical text: its "@" face, escapement and orientation 2700.
extern HFONT VerticalSystemFont;

// The colours bars and buttons draw with, kept readable against each other.
struct ButtonColorValues
{
    COLORREF shadow;
    COLORREF face;
    COLORREF text;
    COLORREF contrast;
    COLORREF contrastText;
};
extern ButtonColorValues ButtonColors;

// False when a resource could not be made; what was made stays until DeleteSharedGdiResources.
bool CreateSharedGdiResources();
void DeleteSharedGdiResources();
// None is ignored.
void DeleteGdiObject(HGDIOBJ object);
// Again whenever the system colours change.
void UpdateSystemColors();
COLORREF GetNearestDisplayColor(COLORREF colour);
COLORREF GetSystemColor(int index);
// The "@" form of a face name in a 32-byte field: a name too long for the prefix is cut on a
// character boundary first.
void MakeVerticalFaceName(char* faceName);
