/*
 * Measures border lines, shares them through the border table and paints them as single or double
 * bands. Widths are stored in tenths of a millimetre, converted to document units for layout and
 * to pixels for drawing, with minimums that keep thin lines visible. In drawing, axis 0 is a line
 * running horizontally and 1 a vertical one, so thickness is measured on the axis 1 - axis. The
 * functions at the end take table indices, where 0 means no line, and tell layout how much room a
 * line needs on each side.
 */
#include "foundation/LineKind.h"

#include <algorithm>

#include "foundation/BorderTable.h"
#include "shell/SharedGdiResources.h"
#include "shell/ViewMapping.h"

namespace {

constexpr int16_t DefaultWidth = 2;
constexpr int HairlineSinglePixels = 2;
constexpr int HairlineDoublePixels = 4;
constexpr int DoubleMinimumPixels = 4;
// The gap between the two lines of a double line, in document units.
constexpr int DoubleGapUnits = 7;

int DoubleGap(int gapPixels, int thickness)
{
    // Leaves at least one pixel for each line once the thickness is 3 or more: a wanted gap of 7
    // in a thickness of 4 becomes 2, with one pixel on either side.
    return std::max(1, std::min(gapPixels, thickness - 2));
}

void FillBand(ViewMapping& view, const RECT& band, HBRUSH brush)
{
    if (band.left >= band.right || band.top >= band.bottom)
        return;
    // The pattern is anchored to the band's own corner, so dashes and dots start afresh with each
    // band wherever it lies.
    view.SetBrushOrigin(POINT{band.left, band.top}, brush);
    FillRect(view.GetDC(), &band, brush);
}

// A rectangle given along the writing direction: a along the lines, o across them.
RECT FromAxes(int direction, int a0, int a1, int o0, int o1)
{
    // The ends may come in either order. In vertical writing the inward step is negative, so an
    // edge from 100 to 96 must still become a rectangle with left 96 and right 100.
    int aLow = std::min(a0, a1), aHigh = std::max(a0, a1);
    int oLow = std::min(o0, o1), oHigh = std::max(o0, o1);
    return direction == 0 ? RECT{aLow, oLow, aHigh, oHigh} : RECT{oLow, aLow, oHigh, aHigh};
}

} // namespace

LineKind::LineKind(int32_t styleKind, int16_t tenths, int32_t sideFlags, uint8_t isSingle)
{
    // Defaults come first because hairline has no parameter; calling this later would wipe out the
    // values given.
    SetDefaults();
    kind = styleKind;
    width = tenths;
    flags = sideFlags;
    single = isSingle;
}

void LineKind::SetDefaults()
{
    kind = LineSolid;
    width = DefaultWidth;
    flags = 0;
    hairline = 0;
    single = 1;
}

bool LineKind::operator==(const LineKind& other) const
{
    // The side flags count as well, so the same line on other sides is a different value.
    return kind == other.kind && width == other.width && flags == other.flags && hairline == other.hairline &&
           single == other.single;
}

int LineKind::Intern() const
{
    BorderEntry entry;
    entry.lineKind = *this;
    return TheBorderTable.Intern(entry);
}

int LineKind::WidthInDocUnits() const
{
    // An inch is 254 tenths of a millimetre or 360 units; adding 127 rounds to the nearest. The
    // default width 2 gives 847 / 254 = 3 units. A hairline takes no room in layout.
    return hairline ? 0 : (width * 360 + 127) / 254;
}

int LineKind::Thickness(int axis) const
{
    int units;
    // A hairline is defined in pixels of the measuring device and converted back to document
    // units, so its result depends on that device's resolution. The floor of 1 keeps a very thin
    // line from vanishing.
    if (hairline)
        units = MeasuringMapping.DeviceToDocLength(1 - axis, single ? HairlineSinglePixels : HairlineDoublePixels);
    else
        units = (width * 360 + 127) / 254;
    return std::max(1, units);
}

int LineKind::DeviceThickness(const ViewMapping& view, int axis) const
{
    // A double line needs at least 4 pixels to show two lines and a gap; a hairline is drawn at
    // exactly this minimum, whatever its stored width.
    int minimum = single ? 1 : DoubleMinimumPixels;
    if (hairline)
        return minimum;
    return std::max(minimum, view.DocToDeviceLength(1 - axis, Thickness(axis)));
}

HBRUSH LineKind::GetBrush(int direction) const
{
    switch (kind)
    {
    case LineDashed:
        return PatternBrushes[direction == 0 ? PatternDashedFirst : PatternDashedSecond];
    case LineDotted:
        return PatternBrushes[direction == 0 ? PatternDottedFirst : PatternDottedSecond];
    case LineTransparent:
        return PatternBrushes[PatternBackground];
    default:
        return PatternBrushes[PatternSolid];
    }
}

void LineKind::DrawBand(ViewMapping& view, const RECT& band, int axis) const
{
    if (band.left >= band.right || band.top >= band.bottom || kind == LineTransparent)
        return;
    HBRUSH brush = GetBrush(axis);
    int t = axis == 0 ? band.bottom - band.top : band.right - band.left;
    // Two pixels cannot hold two lines and a gap, so such a band is filled whole.
    if (single || t <= 2)
    {
        FillBand(view, band, brush);
        return;
    }
    int g = DoubleGap(view.DocToDeviceLength(1 - axis, DoubleGapUnits), t);
    // An odd pixel left by the division goes to the gap, keeping both lines equal: thickness 10
    // with gap 3 gives lines of 3 and a real gap of 4.
    int h = (t - g) / 2;
    RECT first = band;
    RECT second = band;
    if (axis == 0)
    {
        first.bottom = band.top + h;
        second.top = band.bottom - h;
    }
    else
    {
        first.right = band.left + h;
        second.left = band.right - h;
    }
    FillBand(view, first, brush);
    FillBand(view, second, brush);
}

void LineKind::DrawEdgeWithJoins(ViewMapping& view, const IntRect& rect, int direction) const
{
    const int a = direction == 0 ? 0 : 1;
    const int o = 1 - a;
    RECT r = view.DocToDeviceRect(rect);
    // tx is the thickness of vertical lines and ty that of horizontal ones. ta then belongs to the
    // start and end edges, to to the before and after edges.
    const int tx = DeviceThickness(view, 1);
    const int ty = DeviceThickness(view, 0);
    const int ta = a == 0 ? tx : ty;
    const int to = a == 0 ? ty : tx;

    // Edges along the lines, and the before and after edges across them; inward from the
    // before edge is +y in horizontal writing and −x in vertical writing.
    const int a0 = a == 0 ? r.left : r.top;
    const int a1 = a == 0 ? r.right : r.bottom;
    const int ob = a == 0 ? r.top : r.right;
    const int oa = a == 0 ? r.bottom : r.left;
    const int s = a == 0 ? 1 : -1;

    const bool hasStart = (flags & LineStart) != 0;
    const bool hasEnd = (flags & LineEnd) != 0;
    const bool hasBefore = (flags & LineAbove) != 0;
    const bool hasAfter = (flags & LineBelow) != 0;
    // Start and end edges lie outside the rectangle, before and after edges inside it. The latter
    // run out to these outer ends, so the corners are filled.
    const int startOuter = hasStart ? a0 - ta : a0;
    const int endOuter = hasEnd ? a1 + ta : a1;

    if (single || tx <= 2 || ty <= 2)
    {
        if (hasStart)
            DrawBand(view, FromAxes(a, startOuter, a0, ob, oa), o);
        if (hasEnd)
            DrawBand(view, FromAxes(a, a1, endOuter, ob, oa), o);
        if (hasBefore)
            DrawBand(view, FromAxes(a, startOuter, endOuter, ob, ob + s * to), a);
        if (hasAfter)
            DrawBand(view, FromAxes(a, startOuter, endOuter, oa - s * to, oa), a);
        return;
    }

    // The code below calls FillBand directly and so misses the test for transparent lines that
    // DrawBand makes.
    if (kind == LineTransparent)
        return;
    const int gx = DoubleGap(view.DocToDeviceLengthX(DoubleGapUnits), tx);
    const int gy = DoubleGap(view.DocToDeviceLengthY(DoubleGapUnits), ty);
    const int hx = (tx - gx) / 2;
    const int hy = (ty - gy) / 2;
    const int ha = a == 0 ? hx : hy;
    const int ho = a == 0 ? hy : hx;
    HBRUSH acrossBrush = GetBrush(o);
    HBRUSH alongBrush = GetBrush(a);

    // Where the inner rectangle's lines meet.
    const int innerBefore = hasBefore ? ob + s * (to - ho) : ob;
    const int innerAfter = hasAfter ? oa - s * (to - ho) : oa;
    // The inner lines stop where they meet each other; run out to the outer ends, they would cross
    // the gap at the corners. With a0 = 100, ta = 10 and ha = 3, the outer start line covers 90 to
    // 93 and the inner one 97 to 100, so the inner before line begins at 97. Where an edge is
    // absent, they run to the full extent.
    const int innerStart = hasStart ? a0 - ha : startOuter;
    const int innerEnd = hasEnd ? a1 + ha : endOuter;

    if (hasStart)
    {
        FillBand(view, FromAxes(a, startOuter, startOuter + ha, ob, oa), acrossBrush);
        FillBand(view, FromAxes(a, a0 - ha, a0, innerBefore, innerAfter), acrossBrush);
    }
    if (hasEnd)
    {
        FillBand(view, FromAxes(a, endOuter - ha, endOuter, ob, oa), acrossBrush);
        FillBand(view, FromAxes(a, a1, a1 + ha, innerBefore, innerAfter), acrossBrush);
    }
    if (hasBefore)
    {
        FillBand(view, FromAxes(a, startOuter, endOuter, ob, ob + s * ho), alongBrush);
        FillBand(view, FromAxes(a, innerStart, innerEnd, ob + s * (to - ho), ob + s * to), alongBrush);
    }
    if (hasAfter)
    {
        FillBand(view, FromAxes(a, startOuter, endOuter, oa - s * ho, oa), alongBrush);
        FillBand(view, FromAxes(a, innerStart, innerEnd, oa - s * to, oa - s * (to - ho)), alongBrush);
    }
}

const LineKind* GetLineKind(int index)
{
    if (index == 0)
        return nullptr;
    return &TheBorderTable.At(index)->lineKind;
}

bool LineKindHasSides(int index)
{
    // Index 0 is tested first because GetLineKind answers null for it.
    return index != 0 && GetLineKind(index)->HasSides();
}

int LineKindWithSides(int index, int32_t flags)
{
    const LineKind* lineKind = GetLineKind(index);
    // A line without side flags stays as it is and gains none here. Otherwise a copy is changed
    // and interned, since other users may hold the same index and must keep their sides.
    if (lineKind == nullptr || lineKind->flags == 0 || lineKind->flags == flags)
        return index;
    LineKind sided = *lineKind;
    sided.flags = flags;
    return sided.Intern();
}

int LineKindLeftRoom(int index)
{
    const LineKind* lineKind = GetLineKind(index);
    if (lineKind == nullptr)
        return 0;
    int w = lineKind->WidthInDocUnits();
    switch (lineKind->LeftRightFlags())
    {
    case LineStart:
        return w;
    case LineCentred:
        // A centred line is split between both sides, the odd unit going to the right: width 3
        // takes 1 here and 2 in LineKindRightRoom, so the sum is always the full width.
        return w / 2;
    default:
        return 0;
    }
}

int LineKindRightRoom(int index)
{
    const LineKind* lineKind = GetLineKind(index);
    if (lineKind == nullptr)
        return 0;
    int w = lineKind->WidthInDocUnits();
    switch (lineKind->LeftRightFlags())
    {
    case LineEnd:
        return w;
    case LineCentred:
        return (w + 1) / 2;
    default:
        return 0;
    }
}

int LineKindTopRoom(int index)
{
    const LineKind* lineKind = GetLineKind(index);
    if (lineKind == nullptr)
        return 0;
    int w = lineKind->WidthInDocUnits();
    switch (lineKind->TopBottomFlags())
    {
    case LineAbove:
        return w;
    case LineCentred:
        // Rounded down here and up in LineKindBottomRoom, so the odd unit of a centred line falls
        // below.
        return w / 2;
    default:
        return 0;
    }
}

int LineKindBottomRoom(int index)
{
    const LineKind* lineKind = GetLineKind(index);
    if (lineKind == nullptr)
        return 0;
    int w = lineKind->WidthInDocUnits();
    switch (lineKind->TopBottomFlags())
    {
    case LineBelow:
        return w;
    case LineCentred:
        return (w + 1) / 2;
    default:
        return 0;
    }
}
