#pragma once
// A line kind: the style, width and sides of a ruled line, an underline or a paragraph line.

#include <cstdint>

#include "foundation/IntRect.h"
#include "platform/win32/Gdi.h"

class ViewMapping;

enum LineStyle : int32_t { LineDashed = 1, LineDotted = 2, LineSolid = 5, LineTransparent = 6 };

// Sides in the writing direction; ruled lines and grid lines read them physically.
enum LineSide : int32_t
{
    LineBelow = 1,  // after the lines: bottom, or left in vertical writing
    LineAbove = 2,  // before the lines: top, or right in vertical writing
    LineStart = 4,  // left, or top in vertical writing
    LineEnd = 8,    // right, or bottom in vertical writing
    LineCentred = 16,
};

struct LineKind
{
    int32_t kind;
    int16_t width; // tenths of a millimetre
    int32_t flags;
    uint8_t hairline;
    uint8_t single;

    LineKind() { SetDefaults(); }
    LineKind(int32_t styleKind, int16_t tenths, int32_t sideFlags, uint8_t isSingle);

    void SetDefaults();
    bool HasSides() const { return flags != 0; }
    int32_t LeftRightFlags() const { return flags & 0x1c; }
    int32_t TopBottomFlags() const { return flags & 0x13; }

    bool operator==(const LineKind& other) const;

    int Intern() const;

    // The axis is the one the line runs along (0 x, 1 y); thickness is measured across it.
    int Thickness(int axis) const;
    int DeviceThickness(const ViewMapping& view, int axis) const;
    int WidthInDocUnits() const;

    HBRUSH GetBrush(int direction) const;
    // One straight line filling a device rectangle.
    void DrawBand(ViewMapping& view, const RECT& band, int axis) const;
    // The paragraph lines around a document rectangle; direction 1 is vertical writing.
    void DrawEdgeWithJoins(ViewMapping& view, const IntRect& rect, int direction) const;
};

// Null for 0.
const LineKind* GetLineKind(int index);
bool LineKindHasSides(int index);
// The same line kind with other sides, unless it has no sides of its own.
int LineKindWithSides(int index, int32_t flags);

int LineKindLeftRoom(int index);
int LineKindRightRoom(int index);
int LineKindTopRoom(int index);
int LineKindBottomRoom(int index);
