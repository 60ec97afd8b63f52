#pragma once
// The caret of the current document window: a system caret made from a bitmap the program draws
// itself, shaped by `caret-type`, the attributes of the character at the caret and the writing
// direction, with markers for a caret past the end of a frame or past text that did not fit.
// One caret exists in the program; its bitmap is kept until the shape changes.

#include "platform/win32/Gdi.h"

// Pixels from the caret's hot spot to the bitmap's edges, and how it is drawn.
struct CaretShape
{
    int left = 0;
    int right = 0;
    int above = 0;
    int below = 0;
    int penWidth = 0;
    int underlineInset = 0;
    int slant = 0;
    int flags = 0;

    bool operator==(const CaretShape& other) const = default;
};

enum CaretFlag
{
    CaretBold = 0x01,
    CaretItalic = 0x02,
    CaretUnderline = 0x04,
    CaretStrikeOut = 0x08,
    CaretHidden = 0x10,
    CaretOverflowMarker = 0x20,
    CaretEndOfFrameMarker = 0x40,
    CaretVertical = 0x80,
};

// width is the character's width for the frame and box types, the font's em height otherwise.
CaretShape ComputeCaretShape(int width, int ascent, int descent, int flags);
// x, y: the device position of the bitmap's top-left corner.
void ShowCaretBitmap(HWND window, int x, int y, int width, int ascent, int descent, int flags);
// The window that owns the caret; none when there is no caret.
HWND CaretOwner();
void DestroyOwnCaret();
// Only when that window owns the caret.
void DestroyCaretOf(HWND window);
// At exit: the caret and the kept bitmap.
void DestroyCaretBitmap();
// The kept bitmap, for those who look at it.
HBITMAP CaretBitmap();
