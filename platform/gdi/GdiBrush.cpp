/*
 * Builds brushes and describes them as LOGBRUSH. The hatch and pattern factories both reduce their
 * input to one form, a row-by-row array of cells with its width and height, so Cell reads either
 * kind the same way. Solid and null brushes leave that array empty, so Cell must not be called on
 * them.
 */
#include "platform/gdi/GdiBrush.h"

#include "platform/gdi/GdiBitmap.h"

#include <algorithm>
#include <cstring>

namespace pn::gdi {

namespace {

// Whether cell (x, y) of the 8 x 8 hatch lies on a hatch line. The lines pass through the
// brush origin, so fills that share an origin join.
bool OnHatch(int hatch, int x, int y)
{
    switch (hatch) {
    case HS_HORIZONTAL: return y == 0;
    case HS_VERTICAL: return x == 0;
    case HS_FDIAGONAL: return x == y;
    // These cells run from (0, 7) up to (7, 0), where the tile above and to the right carries the
    // line on.
    case HS_BDIAGONAL: return x + y == 7;
    case HS_CROSS: return x == 0 || y == 0;
    case HS_DIAGCROSS: return x == y || x + y == 7;
    }
    return false;
}

}  // namespace

GdiBrush* GdiBrush::CreateSolid(COLORREF colour)
{
    GdiBrush* brush = new GdiBrush(Style::Solid);
    // Keeps the three colour bytes and drops the top one, so 0x02112233 is stored as 0x112233.
    brush->colour_ = colour & 0xFFFFFF;
    return brush;
}

GdiBrush* GdiBrush::CreateNull() { return new GdiBrush(Style::Null); }

GdiBrush* GdiBrush::CreateHatched(int hatch, COLORREF colour)
{
    // The range test relies on the HS_ values being consecutive.
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return nullptr;
    GdiBrush* brush = new GdiBrush(Style::Hatched);
    brush->colour_ = colour & 0xFFFFFF;
    brush->hatch_ = hatch;
    brush->width_ = brush->height_ = 8;
    brush->cells_.resize(64);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) brush->cells_[y * 8 + x] = OnHatch(hatch, x, y) ? 1 : 0;
    return brush;
}

GdiBrush* GdiBrush::CreatePattern(const GdiBitmap& bitmap)
{
    GdiBrush* brush = new GdiBrush(Style::Pattern);
    brush->monochrome_ = bitmap.IsMonochrome();
    brush->width_ = bitmap.Width();
    brush->height_ = bitmap.Height();
    brush->cells_.resize(size_t(brush->width_) * brush->height_);
    // Cairo may still hold drawing back, so the flush must come before the pixels are read.
    bitmap.Flush();
    PixelImage image = bitmap.Pixels();
    for (int y = 0; y < brush->height_; ++y) {
        const uint32_t* row = image.Row(y);
        for (int x = 0; x < brush->width_; ++x) {
            uint32_t pixel = row[x] & 0xFFFFFF;
            // In a monochrome pattern a pixel that is not exactly white counts as 0.
            brush->cells_[size_t(y) * brush->width_ + x] = brush->monochrome_ ? (pixel == kWhitePixel ? 1 : 0) : pixel;
        }
    }
    return brush;
}

int GdiBrush::Describe(int size, void* buffer) const
{
    LOGBRUSH logBrush{};
    switch (style_) {
    case Style::Solid: logBrush = {BS_SOLID, colour_, 0}; break;
    case Style::Null: logBrush = {BS_NULL, 0, 0}; break;
    case Style::Hatched: logBrush = {BS_HATCHED, colour_, ULONG_PTR(hatch_)}; break;
    case Style::Pattern: logBrush = {BS_PATTERN, 0, 0}; break;
    }
    if (!buffer) return sizeof logBrush;
    // A short buffer gets the front part of the structure, and the result is the number of bytes
    // copied.
    int n = std::min<int>(size, sizeof logBrush);
    if (n <= 0) return 0;
    std::memcpy(buffer, &logBrush, n);
    return n;
}

}  // namespace pn::gdi
