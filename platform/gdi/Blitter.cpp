#include "platform/gdi/Blitter.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiBitmap.h"
#include "platform/gdi/RasterOps.h"

#include <algorithm>
#include <vector>

namespace pn::gdi {

namespace {

// Index range [first, last) of the source cells that destination cell i of n covers, for a
// source of m cells.
void SourceRange(int i, int n, int m, int& first, int& last)
{
    first = int(int64_t(i) * m / n);
    last = int(int64_t(i + 1) * m / n);
    if (last <= first) last = first + 1;
}

uint32_t Combine(uint32_t a, uint32_t b, int mode)
{
    if (mode == WHITEONBLACK) return a | b;
    return a & b;  // BLACKONWHITE keeps black lines when shrinking
}

}  // namespace

bool Blitter::Blit(DeviceContext& dst, int x, int y, int width, int height, const BlitSource& src, int srcX, int srcY,
                   int srcWidth, int srcHeight, uint32_t rop, int stretchMode)
{
    if (width == 0 || height == 0) return false;
    if (!dst.HasPixels()) {
        // A printer's page: the blit runs on a scratch surface for the target rectangle.
        if (!dst.Job()) return false;
        RECT target{std::min(x, x + width), std::min(y, y + height), std::max(x, x + width), std::max(y, y + height)};
        RECT box = dst.ClipBox();
        target = RECT{std::max(target.left, box.left), std::max(target.top, box.top), std::min(target.right, box.right),
                      std::min(target.bottom, box.bottom)};
        if (!dst.BeginScratch(target)) return true;
        bool drawn = Blit(dst, x, y, width, height, src, srcX, srcY, srcWidth, srcHeight, rop, stretchMode);
        dst.EndScratch();
        return drawn;
    }
    uint8_t code = Rop3Code(rop);
    bool usesSource = Rop3UsesSource(code);
    if (usesSource && (!src.image.IsValid() || srcWidth == 0 || srcHeight == 0)) return false;

    bool flipX = false, flipY = false;
    if (width < 0) { x += width; width = -width; flipX = !flipX; }
    if (height < 0) { y += height; height = -height; flipY = !flipY; }
    if (srcWidth < 0) { srcX += srcWidth; srcWidth = -srcWidth; flipX = !flipX; }
    if (srcHeight < 0) { srcY += srcHeight; srcHeight = -srcHeight; flipY = !flipY; }
    if (!usesSource) { srcWidth = width; srcHeight = height; }

    RECT box = dst.ClipBox();
    int top = std::max<int>(y, box.top), bottom = std::min<int64_t>(int64_t(y) + height, box.bottom);
    int left = std::max<int>(x, box.left), right = std::min<int64_t>(int64_t(x) + width, box.right);
    if (left >= right || top >= bottom) return true;

    dst.BeginPixels();
    PixelImage image = src.image;
    // Reading and writing one surface: take the source first.
    std::vector<uint32_t> snapshot;
    if (usesSource && src.surface && src.surface == dst.Surface()) {
        snapshot.assign(size_t(image.stride) * image.height, 0);
        for (int row = 0; row < image.height; ++row)
            std::copy_n(image.Row(row), image.width, snapshot.data() + size_t(row) * image.stride);
        image.pixels = snapshot.data();
    }

    const bool dstMono = dst.IsMonochrome();
    const DcColours colours = dst.Colours();
    const uint32_t textPixel = PixelFromColour(colours.text), backPixel = PixelFromColour(colours.background);
    const bool scaled = srcWidth != width || srcHeight != height;
    const bool shrinkCombine = scaled && stretchMode != COLORONCOLOR && stretchMode != HALFTONE;
    PaintSource pattern = Rop3UsesPattern(code) ? dst.BrushSource() : PaintSource::Solid(0, colours);
    if (Rop3UsesPattern(code) && pattern.IsNone()) pattern = PaintSource::Solid(0, colours);

    std::vector<uint32_t> sourceRow, patternRow;
    std::vector<uint8_t> present;
    auto fetch = [&](int sx, int sy, bool& inside) -> uint32_t {
        if (sx < 0 || sy < 0 || sx >= image.width || sy >= image.height) {
            inside = false;
            return 0;
        }
        return image.Row(sy)[sx] & 0xFFFFFF;
    };
    auto convert = [&](uint32_t pixel) -> uint32_t {
        if (src.monochrome && !dstMono) return pixel == kWhitePixel ? backPixel : textPixel;
        if (!src.monochrome && dstMono) return pixel == (src.backgroundPixel & 0xFFFFFF) ? kWhitePixel : kBlackPixel;
        return pixel;
    };

    for (const RECT& clip : dst.ClipRects()) {
        int ct = std::max<int>(top, clip.top), cb = std::min<int>(bottom, clip.bottom);
        int cl = std::max<int>(left, clip.left), cr = std::min<int>(right, clip.right);
        if (cl >= cr || ct >= cb) continue;
        int n = cr - cl;
        sourceRow.resize(size_t(n));
        patternRow.resize(size_t(n));
        present.resize(size_t(n));
        for (int dy = ct; dy < cb; ++dy) {
            uint32_t* out = dst.PixelAt(cl, dy);
            const uint32_t* patternPixels = nullptr;
            if (Rop3UsesPattern(code) && !pattern.IsSolid()) {
                pattern.FillRow(cl, dy, n, patternRow.data(), nullptr);
                patternPixels = patternRow.data();
            }
            if (!usesSource) {
                ApplyRop3(code, out, nullptr, patternPixels, pattern.SolidPixel(), n);
                continue;
            }
            int rowIndex = dy - y;
            if (flipY) rowIndex = height - 1 - rowIndex;
            if (!scaled && !flipX && src.monochrome == dstMono) {
                int sy = srcY + rowIndex, sx = srcX + (cl - x);
                if (sy >= 0 && sy < image.height && sx >= 0 && sx + n <= image.width) {
                    ApplyRop3(code, out, image.Row(sy) + sx, patternPixels, pattern.SolidPixel(), n);
                    continue;
                }
            }
            int firstRow, lastRow;
            SourceRange(rowIndex, height, srcHeight, firstRow, lastRow);
            if (!shrinkCombine && stretchMode != HALFTONE) lastRow = firstRow + 1;
            bool anyMissing = false;
            for (int i = 0; i < n; ++i) {
                int columnIndex = cl + i - x;
                if (flipX) columnIndex = width - 1 - columnIndex;
                int firstColumn, lastColumn;
                SourceRange(columnIndex, width, srcWidth, firstColumn, lastColumn);
                if (!scaled || (!shrinkCombine && stretchMode != HALFTONE)) {
                    if (scaled) {
                        // Nearest cell: the one under the destination pixel's centre.
                        firstColumn = int((int64_t(columnIndex) * 2 + 1) * srcWidth / (int64_t(width) * 2));
                        firstRow = int((int64_t(rowIndex) * 2 + 1) * srcHeight / (int64_t(height) * 2));
                    }
                    bool inside = true;
                    uint32_t pixel = fetch(srcX + firstColumn, srcY + firstRow, inside);
                    present[size_t(i)] = inside;
                    anyMissing |= !inside;
                    sourceRow[size_t(i)] = convert(pixel);
                    continue;
                }
                bool inside = true;
                uint32_t combined = 0;
                uint64_t sum[3] = {0, 0, 0};
                int cells = 0;
                for (int sy = firstRow; sy < lastRow; ++sy) {
                    for (int sx = firstColumn; sx < lastColumn; ++sx) {
                        bool cellInside = true;
                        uint32_t pixel = convert(fetch(srcX + sx, srcY + sy, cellInside));
                        if (!cellInside) { inside = false; continue; }
                        combined = cells == 0 ? pixel : Combine(combined, pixel, stretchMode);
                        sum[0] += (pixel >> 16) & 0xFF;
                        sum[1] += (pixel >> 8) & 0xFF;
                        sum[2] += pixel & 0xFF;
                        ++cells;
                    }
                }
                if (cells == 0) inside = false;
                if (stretchMode == HALFTONE && cells > 0)
                    combined = uint32_t(((sum[0] + cells / 2) / cells) << 16 | ((sum[1] + cells / 2) / cells) << 8 |
                                        ((sum[2] + cells / 2) / cells));
                present[size_t(i)] = inside;
                anyMissing |= !inside;
                sourceRow[size_t(i)] = combined;
            }
            if (!anyMissing) {
                ApplyRop3(code, out, sourceRow.data(), patternPixels, pattern.SolidPixel(), n);
                continue;
            }
            // Pixels whose source lies outside the image are left alone.
            for (int i = 0; i < n;) {
                if (!present[size_t(i)]) { ++i; continue; }
                int j = i;
                while (j < n && present[size_t(j)]) ++j;
                ApplyRop3(code, out + i, sourceRow.data() + i, patternPixels ? patternPixels + i : nullptr,
                          pattern.SolidPixel(), j - i);
                i = j;
            }
        }
    }
    dst.EndPixels();
    return true;
}

}  // namespace pn::gdi
