/*
 * Resolves a brush and a DC's colours into ready pixels, then hands them out row by row. FromBrush
 * settles colour, background mode and monochrome conversion once for each pattern cell, so FillRow
 * only copies cells and wraps around the pattern. The result keeps its own pixels and does not
 * look at the brush or DC again.
 */
#include "platform/gdi/PaintSource.h"

#include "platform/gdi/GdiBrush.h"

namespace pn::gdi {

namespace {

// Remainder in 0..by-1 for negative values too: -3 by 8 gives 5, where plain % would give -3 and
// index before the pattern.
int Mod(int64_t value, int by)
{
    int r = int(value % by);
    return r < 0 ? r + by : r;
}

uint32_t ForSurface(uint32_t pixel, const DcColours& colours)
{
    return colours.monochrome ? MonochromePixel(pixel) : pixel & 0xFFFFFF;
}

}  // namespace

PaintSource PaintSource::Solid(COLORREF colour, const DcColours& colours)
{
    PaintSource source;
    source.kind_ = Kind::Solid;
    source.solid_ = ForSurface(PixelFromColour(colour), colours);
    return source;
}

PaintSource PaintSource::FromBrush(const GdiBrush* brush, const DcColours& colours, POINT phase)
{
    if (!brush || brush->BrushStyle() == GdiBrush::Style::Null) return None();
    if (brush->BrushStyle() == GdiBrush::Style::Solid) return Solid(brush->Colour(), colours);

    PaintSource source;
    source.kind_ = Kind::Pattern;
    source.width_ = brush->PatternWidth();
    source.height_ = brush->PatternHeight();
    // Reducing the phase here keeps it inside the pattern; FillRow adds it to each position.
    source.phaseX_ = Mod(phase.x, source.width_);
    source.phaseY_ = Mod(phase.y, source.height_);
    size_t cells = size_t(source.width_) * source.height_;
    source.pixels_.resize(cells);
    source.opaque_.assign(cells, 1);
    uint32_t text = ForSurface(PixelFromColour(colours.text), colours);
    uint32_t back = ForSurface(PixelFromColour(colours.background), colours);
    for (int y = 0; y < source.height_; ++y) {
        for (int x = 0; x < source.width_; ++x) {
            size_t i = size_t(y) * source.width_ + x;
            uint32_t cell = brush->Cell(x, y);
            if (brush->BrushStyle() == GdiBrush::Style::Hatched) {
                if (cell) {
                    source.pixels_[i] = ForSurface(PixelFromColour(brush->Colour()), colours);
                } else if (colours.backgroundMode == OPAQUE) {
                    source.pixels_[i] = back;
                } else {
                    // The cell's pixel stays zero and must not be painted, which only the mask
                    // tells.
                    source.opaque_[i] = 0;
                    source.hasTransparent_ = true;
                }
            } else if (brush->IsMonochromePattern()) {
                source.pixels_[i] = cell ? back : text;
            } else {
                source.pixels_[i] = ForSurface(cell, colours);
            }
        }
    }
    return source;
}

// The mask may be null. A source of kind None leaves out untouched, so its pixels mean nothing.
bool PaintSource::FillRow(int x, int y, int n, uint32_t* out, uint8_t* mask) const
{
    if (kind_ == Kind::Solid) {
        for (int i = 0; i < n; ++i) out[i] = solid_;
        if (mask)
            for (int i = 0; i < n; ++i) mask[i] = 1;
        return false;
    }
    if (kind_ == Kind::None) {
        if (mask)
            for (int i = 0; i < n; ++i) mask[i] = 0;
        return true;
    }
    // The sum is made in 64 bits, so a coordinate near the int limit cannot overflow.
    int row = Mod(int64_t(y) + phaseY_, height_);
    const uint32_t* cells = pixels_.data() + size_t(row) * width_;
    const uint8_t* opaque = opaque_.data() + size_t(row) * width_;
    int column = Mod(int64_t(x) + phaseX_, width_);
    for (int i = 0; i < n; ++i) {
        out[i] = cells[column];
        if (mask) mask[i] = opaque[column];
        // Wrapping by comparison avoids a division per pixel: from column 6 of 8 the order is 6,
        // 7, 0, 1.
        if (++column == width_) column = 0;
    }
    // Speaks for the whole pattern, so it can be true for a row whose own cells are all opaque.
    return hasTransparent_;
}

}  // namespace pn::gdi
