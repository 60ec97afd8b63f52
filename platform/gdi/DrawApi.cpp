// Lines, figures, fills and blits.
#include "platform/gdi/Blitter.h"
#include "platform/gdi/Coverage.h"
#include "platform/gdi/Handles.h"
#include "platform/gdi/MetafileRecorder.h"
#include "platform/gdi/MetafileRecords.h"
#include "platform/gdi/RasterOps.h"

#include <algorithm>
#include <vector>

using namespace pn::gdi;
namespace record = pn::gdi::metafile;

namespace {

// The selected pen reduced to device terms. A default one draws nothing.
struct PenShape {
    bool none = true;
    int width = 1;             // device pixels
    std::vector<int> dashes;   // on, off, ... in pixels; empty for solid
};

// Styled pens use these on/off runs at width 1 and scale them with wider pens; a dotted pen
// stays dotted at any width.
std::vector<int> DashesFor(int style, int width)
{
    std::vector<int> base;
    switch (style) {
    case PS_DASH: base = {6, 2}; break;
    case PS_DOT: base = {1, 1}; break;
    case PS_DASHDOT: base = {6, 2, 1, 2}; break;
    case PS_DASHDOTDOT: base = {6, 2, 1, 2, 1, 2}; break;
    default: return {};
    }
    // Scaling keeps the pattern in proportion to the pen: PS_DASH at width 3 becomes 18 on, 6 off.
    for (int& d : base) d *= width;
    return base;
}

// A missing pen and PS_NULL both come back as none. A pen that the mapping would shrink below one
// pixel is held at one, so it stays visible.
PenShape ShapeOf(const DeviceContext& dc)
{
    PenShape shape;
    auto* pen = static_cast<const GdiPen*>(dc.Current().pen.Get());
    if (!pen || pen->Style() == PS_NULL) return shape;
    shape.none = false;
    // Width 0 is one pixel whatever the mapping.
    shape.width = pen->Width() == 0 ? 1 : std::max(1, dc.Current().mapping.LengthToDeviceX(pen->Width()));
    shape.dashes = DashesFor(pen->Style(), shape.width);
    return shape;
}

// Needs at least one point. The right and bottom edges are exclusive, hence the added 1, and the
// margin leaves room for the pen. Points (2,3) and (5,3) with margin 1 give {1, 2, 7, 5}.
RECT BoundsOf(const POINT* points, int count, int margin)
{
    RECT r{points[0].x, points[0].y, points[0].x + 1, points[0].y + 1};
    for (int i = 1; i < count; ++i) {
        r.left = std::min(r.left, points[i].x);
        r.top = std::min(r.top, points[i].y);
        r.right = std::max<LONG>(r.right, points[i].x + 1);
        r.bottom = std::max<LONG>(r.bottom, points[i].y + 1);
    }
    return RECT{r.left - margin, r.top - margin, r.right + margin, r.bottom + margin};
}

// Rectangles that do not overlap give an inverted result, not zeros: {0,0,10,10} and {20,0,30,10}
// give {20,0,10,10}.
RECT Intersect(const RECT& a, const RECT& b)
{
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// Paints a coverage with the DC's pen, brush and, for styled pens in OPAQUE mode, the
// background colour in the gaps, through the DC's binary raster operation.
void PaintFigure(DeviceContext& dc, const Coverage& coverage)
{
    // The array is indexed by the Coverage marks, so a new kind of mark needs a source here as
    // well.
    PaintSource sources[4];
    sources[Coverage::kFill] = dc.BrushSource();
    sources[Coverage::kGap] = PaintSource::Solid(dc.Current().backgroundColour, dc.Colours());
    sources[Coverage::kOutline] = dc.PenColourSource();
    dc.PaintCoverage(coverage, sources, dc.Current().rop2);
}

// Adds nothing without a pen or with fewer than two points. A wide solid pen is stroked as one
// figure, while thin and styled pens go segment by segment. Points and pen width must both be in
// device pixels.
void OutlineInto(Coverage& coverage, const DeviceContext& dc, const PenShape& pen, const POINT* points, int count,
                 bool closed)
{
    if (pen.none || count < 2) return;
    if (pen.width > 1 && pen.dashes.empty()) {
        coverage.Stroke(points, count, closed, pen.width);
        return;
    }
    // Styled pens run along the line pixel by pixel, widened across it.
    bool gaps = dc.Current().backgroundMode == OPAQUE && !pen.dashes.empty();
    // A closed figure has one more segment, and the modulo below leads it from the last point back
    // to the first: 4 points give 4 segments, the last from 3 to 0.
    int segments = closed ? count : count - 1;
    for (int i = 0; i < segments; ++i)
        coverage.Line(points[i], points[(i + 1) % count], false, pen.dashes, gaps, pen.width);
}

// Points are mapped before bounds are taken, because the pen margin added there is in device
// pixels. The count must not be negative.
std::vector<POINT> ToDevicePoints(const DeviceContext& dc, const POINT* points, int count)
{
    std::vector<POINT> device(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) device[size_t(i)] = dc.Current().mapping.ToDevice(points[i]);
    return device;
}

// Takes x and y in the source DC's device coordinates and leaves them relative to the returned
// image: with bounds starting at 100, x = 130 becomes 30. Without a surface or a drawable area it
// returns an empty source and leaves both unchanged.
BlitSource SourceOf(DeviceContext& src, int& x, int& y)
{
    BlitSource source;
    GdiBitmap* surface = src.Surface();
    RECT bounds = src.Bounds();
    if (!surface || bounds.right <= bounds.left || bounds.bottom <= bounds.top) return source;
    // Drawing that cairo still holds back must reach the memory before the pixels are read
    // directly.
    surface->Flush();
    // The source image starts at the DC's drawable area, so a window DC never reads outside it.
    source.image.pixels = src.PixelAt(bounds.left, bounds.top);
    source.image.width = bounds.right - bounds.left;
    source.image.height = bounds.bottom - bounds.top;
    // The image may be a part of a wider surface, so stepping down a row takes the surface's
    // stride, not the image's width.
    source.image.stride = surface->Pixels().stride;
    source.surface = surface;
    source.monochrome = surface->IsMonochrome();
    source.backgroundPixel = PixelFromColour(src.Current().backgroundColour);
    x -= bounds.left;
    y -= bounds.top;
    return source;
}

}  // namespace

// Paints with the brush passed in, not the one selected in the DC, and returns 0 if the DC,
// rectangle or brush is missing.
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    DeviceContext* dc = FromHdc(hdc);
    GdiBrush* fill = BrushOf(brush);
    if (!dc || !rect || !fill) return 0;
    dc->FillDeviceRect(dc->ToDeviceRect(*rect), PaintSource::FromBrush(fill, dc->Colours(), dc->BrushPhase()),
                       Rop3Code(PATCOPY));
    return 1;
}

// The frame is one device pixel thick whatever the mapping, because the rectangle is converted
// first and the edges are cut from the result.
int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    DeviceContext* dc = FromHdc(hdc);
    GdiBrush* fill = BrushOf(brush);
    if (!dc || !rect || !fill) return 0;
    RECT r = dc->ToDeviceRect(*rect);
    // An empty rectangle counts as success with nothing to draw.
    if (r.left >= r.right || r.top >= r.bottom) return 1;
    PaintSource source = PaintSource::FromBrush(fill, dc->Colours(), dc->BrushPhase());
    uint8_t code = Rop3Code(PATCOPY);
    dc->FillDeviceRect(RECT{r.left, r.top, r.right, r.top + 1}, source, code);
    // A frame one pixel high or wide has a single edge there, so the second is skipped. The sides
    // leave out the top and bottom rows, so corners are painted once: a 10 by 5 frame at the
    // origin uses rows 0 and 4, with sides on rows 1 to 3.
    if (r.bottom - r.top > 1) dc->FillDeviceRect(RECT{r.left, r.bottom - 1, r.right, r.bottom}, source, code);
    dc->FillDeviceRect(RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1}, source, code);
    if (r.right - r.left > 1) dc->FillDeviceRect(RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1}, source, code);
    return 1;
}

BOOL InvertRect(HDC hdc, const RECT* rect)
{
    DeviceContext* dc = FromHdc(hdc);
    if (!dc || !rect || !dc->HasPixels()) return FALSE;
    // DSTINVERT works from the destination alone, so no paint source is needed, and inverting the
    // same area twice restores it.
    dc->FillDeviceRect(dc->ToDeviceRect(*rect), PaintSource::None(), Rop3Code(DSTINVERT));
    return TRUE;
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop)
{
    if (MetafileRecorder* recorder = MetafileRecorder::Find(hdc)) {
        // Parameters are recorded last argument first, with the raster operation split into low
        // and high words: PATCOPY, 0x00F00021, is stored as 0x0021, 0x00F0. A recording DC draws
        // nothing.
        recorder->Record(record::PatBlt, {int(rop & 0xFFFF), int(rop >> 16), height, width, y, x});
        return TRUE;
    }
    DeviceContext* dc = FromHdc(hdc);
    uint8_t code = Rop3Code(rop);
    // There is no source DC here, so operations that read one are refused.
    if (!dc || !dc->CanDraw() || Rop3UsesSource(code)) return FALSE;
    dc->FillDeviceRect(dc->ToDeviceRect(RECT{x, y, CoordinateMapping::LogicalEnd(x, width), CoordinateMapping::LogicalEnd(y, height)}),
                       dc->BrushSource(), code);
    return TRUE;
}

BOOL StretchBlt(HDC hdcDst, int x, int y, int width, int height, HDC hdcSrc, int srcX, int srcY, int srcWidth,
                int srcHeight, DWORD rop)
{
    DeviceContext* dst = FromHdc(hdcDst);
    if (!dst || !dst->CanDraw()) return FALSE;
    uint8_t code = Rop3Code(rop);
    // This test comes before the source lookup, so hdcSrc may be null for operations that use only
    // the brush or destination.
    if (!Rop3UsesSource(code)) return PatBlt(hdcDst, x, y, width, height, rop);
    DeviceContext* src = FromHdc(hdcSrc);
    if (!src || !src->HasPixels()) return FALSE;
    // Sizes are taken as differences between mapped corners, which keeps their sign, so a negative
    // width reaches the blitter as negative.
    POINT a = dst->ToDevice(x, y), b = dst->ToDevice(CoordinateMapping::LogicalEnd(x, width), CoordinateMapping::LogicalEnd(y, height));
    POINT sa = src->ToDevice(srcX, srcY);
    POINT sb = src->ToDevice(CoordinateMapping::LogicalEnd(srcX, srcWidth), CoordinateMapping::LogicalEnd(srcY, srcHeight));
    int sx = sa.x, sy = sa.y;
    // Shifts sx and sy to the source image's origin. The extents below are differences of device
    // points, so the shift does not affect them.
    BlitSource source = SourceOf(*src, sx, sy);
    return Blitter::Blit(*dst, a.x, a.y, b.x - a.x, b.y - a.y, source, sx, sy, sb.x - sa.x, sb.y - sa.y, rop,
                         dst->Current().stretchMode)
               ? TRUE
               : FALSE;
}

// Width and height are the same in logical units only. If the two DCs map differently, the device
// sizes differ and the image is stretched.
BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop)
{
    return StretchBlt(dst, x, y, width, height, src, srcX, srcY, width, height, rop);
}

// While recording, the move is both written to the metafile and kept in the DC, so later queries
// still see it.
BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old)
{
    if (MetafileRecorder* recorder = MetafileRecorder::Find(hdc)) recorder->Record(record::MoveTo, {y, x});
    DeviceContext* dc = FromHdc(hdc);
    if (!dc) return FALSE;
    // The old position must be handed out before it is overwritten. It is held in logical units
    // and mapped only when a line is drawn.
    if (old) *old = dc->Current().position;
    dc->Current().position = {x, y};
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, LPPOINT point)
{
    DeviceContext* dc = FromHdc(hdc);
    if (!dc || !point) return FALSE;
    *point = dc->Current().position;
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y)
{
    DeviceContext* dc = FromHdc(hdc);
    if (!dc) return FALSE;
    // The start point is copied before the position moves on. The move happens ahead of the
    // drawing checks, so it holds for recording, for a null pen and even when the call returns
    // FALSE.
    POINT logical[2] = {dc->Current().position, POINT{x, y}};
    dc->Current().position = {x, y};
    if (MetafileRecorder* recorder = MetafileRecorder::Find(hdc)) {
        recorder->Record(record::LineTo, {y, x});
        return TRUE;
    }
    if (!dc->CanDraw()) return FALSE;
    PenShape pen = ShapeOf(*dc);
    if (pen.none) return TRUE;
    std::vector<POINT> device = ToDevicePoints(*dc, logical, 2);
    // Coverage is limited to where the line and the clip box meet, with the pen width as margin so
    // a wide line is not cut at its edges.
    Coverage coverage(Intersect(dc->ClipBox(), BoundsOf(device.data(), 2, pen.width)));
    OutlineInto(coverage, *dc, pen, device.data(), 2, false);
    PaintFigure(*dc, coverage);
    return TRUE;
}

// Leaves the current position alone, unlike LineTo. Bad arguments skip the recorder and fail in
// the check below, so nothing malformed is recorded.
BOOL Polyline(HDC hdc, const POINT* points, int count)
{
    DeviceContext* dc = FromHdc(hdc);
    if (MetafileRecorder* recorder = MetafileRecorder::Find(hdc); recorder && points && count >= 2) {
        recorder->RecordPoints(record::Polyline, points, count);
        return TRUE;
    }
    if (!dc || !points || count < 2 || !dc->CanDraw()) return FALSE;
    PenShape pen = ShapeOf(*dc);
    if (pen.none) return TRUE;
    std::vector<POINT> device = ToDevicePoints(*dc, points, count);
    Coverage coverage(Intersect(dc->ClipBox(), BoundsOf(device.data(), count, pen.width)));
    OutlineInto(coverage, *dc, pen, device.data(), count, false);
    PaintFigure(*dc, coverage);
    return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* points, int count)
{
    DeviceContext* dc = FromHdc(hdc);
    if (MetafileRecorder* recorder = MetafileRecorder::Find(hdc); recorder && points && count >= 2) {
        recorder->RecordPoints(record::Polygon, points, count);
        return TRUE;
    }
    if (!dc || !points || count < 2 || !dc->CanDraw()) return FALSE;
    // There is no early return for a null pen, as in Polyline, because the interior still has to
    // be filled.
    PenShape pen = ShapeOf(*dc);
    std::vector<POINT> device = ToDevicePoints(*dc, points, count);
    Coverage coverage(Intersect(dc->ClipBox(), BoundsOf(device.data(), count, pen.width)));
    // The fill mode decides which areas count as inside where the outline crosses itself. The
    // interior is marked before the outline, as in Rectangle.
    coverage.FillPolygon(device.data(), count, dc->Current().polyFillMode == WINDING, Coverage::kFill);
    OutlineInto(coverage, *dc, pen, device.data(), count, true);
    PaintFigure(*dc, coverage);
    return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom)
{
    if (MetafileRecorder* recorder = MetafileRecorder::Find(hdc)) {
        recorder->Record(record::Rectangle, {bottom, right, top, left});
        return TRUE;
    }
    DeviceContext* dc = FromHdc(hdc);
    if (!dc || !dc->CanDraw()) return FALSE;
    RECT r = dc->ToDeviceRect(RECT{left, top, right, bottom});
    PenShape pen = ShapeOf(*dc);
    // A wide pen reaches past the rectangle, so the area grows by its width on each side.
    Coverage coverage(Intersect(dc->ClipBox(), RECT{r.left - pen.width, r.top - pen.width, r.right + pen.width,
                                                    r.bottom + pen.width}));
    if (pen.none) {
        // Without an outline the fill stops one pixel short of the right and bottom edges.
        coverage.MarkRect(RECT{r.left, r.top, r.right - 1, r.bottom - 1}, Coverage::kFill);
    } else if (r.right > r.left && r.bottom > r.top) {
        // Right and bottom are exclusive, so the outline runs through right - 1 and bottom - 1.
        // For {0,0,10,5} the corners are (0,0), (9,0), (9,4) and (0,4), and the fill is {1,1,9,4}.
        // An empty rectangle marks nothing.
        coverage.MarkRect(RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, Coverage::kFill);
        POINT corners[4] = {{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}};
        if (pen.width > 1 && pen.dashes.empty()) {
            OutlineInto(coverage, *dc, pen, corners, 4, true);
        } else {
            // Thin and styled pens call Line directly because its third argument is true here,
            // while OutlineInto passes false.
            bool gaps = dc->Current().backgroundMode == OPAQUE && !pen.dashes.empty();
            for (int i = 0; i < 4; ++i) coverage.Line(corners[i], corners[(i + 1) % 4], true, pen.dashes, gaps, pen.width);
        }
    }
    PaintFigure(*dc, coverage);
    return TRUE;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF colour)
{
    DeviceContext* dc = FromHdc(hdc);
    if (!dc || !dc->HasPixels()) return CLR_INVALID;
    POINT p = dc->ToDevice(x, y);
    // The pixel is written through a direct pointer, so it must first be found inside one of the
    // clip rectangles. Outside them all the result is CLR_INVALID.
    for (const RECT& clip : dc->ClipRects()) {
        if (p.x < clip.left || p.x >= clip.right || p.y < clip.top || p.y >= clip.bottom) continue;
        PaintSource source = PaintSource::Solid(colour, dc->Colours());
        dc->BeginPixels();
        *dc->PixelAt(p.x, p.y) = source.SolidPixel();
        dc->EndPixels();
        // Returns the colour that was stored, which need not be the one asked for.
        return ColourFromPixel(source.SolidPixel());
    }
    return CLR_INVALID;
}

// Reads only inside the clip rectangles, with the same half-open test as SetPixel.
COLORREF GetPixel(HDC hdc, int x, int y)
{
    DeviceContext* dc = FromHdc(hdc);
    if (!dc || !dc->HasPixels()) return CLR_INVALID;
    POINT p = dc->ToDevice(x, y);
    for (const RECT& clip : dc->ClipRects()) {
        if (p.x < clip.left || p.x >= clip.right || p.y < clip.top || p.y >= clip.bottom) continue;
        dc->BeginPixels();
        return ColourFromPixel(*dc->PixelAt(p.x, p.y));
    }
    return CLR_INVALID;
}

BOOL FillRgn(HDC hdc, HRGN region, HBRUSH brush)
{
    DeviceContext* dc = FromHdc(hdc);
    GdiRegion* area = RegionOf(region);
    GdiBrush* fill = BrushOf(brush);
    if (!dc || !area || !fill || !dc->HasPixels()) return FALSE;
    // One source serves all rectangles, so a pattern runs on across them with the same phase. The
    // region is in logical units and is mapped rectangle by rectangle; an empty one succeeds
    // without drawing.
    PaintSource source = PaintSource::FromBrush(fill, dc->Colours(), dc->BrushPhase());
    for (const RECT& r : area->Region().Rects()) dc->FillDeviceRect(dc->ToDeviceRect(r), source, Rop3Code(PATCOPY));
    return TRUE;
}
