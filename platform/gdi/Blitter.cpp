/*
 * Applies a ternary raster operation to a destination rectangle, with mirroring, scaling and
 * conversion between monochrome and colour. Blit turns both rectangles to positive sizes and clips
 * the target, then builds rows of source and pattern pixels for each clip rectangle and hands them
 * to ApplyRop3. A printer's page has no pixels, so Blit calls itself once a scratch surface stands
 * in. Pixels are touched only between BeginPixels and EndPixels, and a source that is also the
 * target is copied before the first write.
 */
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
void SourceRange(int64_t i, int64_t n, int64_t m, int64_t& first, int64_t& last)
{
    // Neighbouring ranges meet without gap or overlap when shrinking: 10 cells onto 4 give [0,2),
    // [2,5), [5,7) and [7,10).
    first = i * m / n;
    last = (i + 1) * m / n;
    // An enlargement can yield an empty range, which is widened to one cell: i = 0, n = 4, m = 2
    // gives [0,0), then [0,1).
    if (last <= first) last = first + 1;
}

// Positions and sizes are held to this range first, so that every sum and product below fits
// in 64 bits.
constexpr int64_t kCoordinateLimit = int64_t(1) << 30;
// The largest product is (2 * column + 1) * srcWidth in the nearest-cell step, which stays below
// 2^61 under this limit.
int64_t Held(int64_t value) { return std::clamp(value, -kCoordinateLimit, kCoordinateLimit); }

// A shrinking blit combines at most this many source cells each way per destination pixel,
// evenly spread, so that its cost follows the destination, not the source.
constexpr int64_t kMaxSamplesPerAxis = 16;

uint32_t Combine(uint32_t a, uint32_t b, int mode)
{
    // The OR keeps a white cell white among black ones. Both operations work bit by bit, so pure
    // red AND pure green is black, not the darker of the two.
    if (mode == WHITEONBLACK) return a | b;
    return a & b;  // BLACKONWHITE keeps black lines when shrinking
}

}  // namespace

bool Blitter::Blit(DeviceContext& dst, int dstX, int dstY, int dstWidth, int dstHeight, const BlitSource& src,
                   int sourceX, int sourceY, int sourceWidth, int sourceHeight, uint32_t rop, int stretchMode)
{
    if (dstWidth == 0 || dstHeight == 0) return false;
    if (!dst.HasPixels()) {
        // A printer's page: the blit runs on a scratch surface for the target rectangle.
        if (!dst.Job()) return false;
        // Negative sizes put the end before the start, so the corners are sorted before they are
        // cut to the clip box.
        int dstEndX = CoordinateMapping::LogicalEnd(dstX, dstWidth), dstEndY = CoordinateMapping::LogicalEnd(dstY, dstHeight);
        RECT target{std::min(dstX, dstEndX), std::min(dstY, dstEndY), std::max(dstX, dstEndX), std::max(dstY, dstEndY)};
        RECT box = dst.ClipBox();
        target = RECT{std::max(target.left, box.left), std::max(target.top, box.top), std::min(target.right, box.right),
                      std::min(target.bottom, box.bottom)};
        // With no scratch surface to draw on, the blit counts as done. Otherwise the inner call
        // relies on HasPixels now being true, or it would come back here without end.
        if (!dst.BeginScratch(target)) return true;
        bool drawn = Blit(dst, dstX, dstY, dstWidth, dstHeight, src, sourceX, sourceY, sourceWidth, sourceHeight, rop,
                          stretchMode);
        dst.EndScratch();
        return drawn;
    }
    int64_t x = Held(dstX), y = Held(dstY), width = Held(dstWidth), height = Held(dstHeight);
    int64_t srcX = Held(sourceX), srcY = Held(sourceY), srcWidth = Held(sourceWidth), srcHeight = Held(sourceHeight);
    uint8_t code = Rop3Code(rop);
    bool usesSource = Rop3UsesSource(code);
    // The failing and the nothing-to-draw returns all come before BeginPixels, so none of them
    // leaves it without its EndPixels.
    if (usesSource && (!src.image.IsValid() || srcWidth == 0 || srcHeight == 0)) return false;

    bool flipX = false, flipY = false;
    // x = 10 with width = -4 becomes columns 6 to 9, mirrored. A negative source width toggles the
    // flag again, so two negatives cancel out.
    if (width < 0) { x += width; width = -width; flipX = !flipX; }
    if (height < 0) { y += height; height = -height; flipY = !flipY; }
    if (srcWidth < 0) { srcX += srcWidth; srcWidth = -srcWidth; flipX = !flipX; }
    if (srcHeight < 0) { srcY += srcHeight; srcHeight = -srcHeight; flipY = !flipY; }
    // Equal sizes keep `scaled` false when there is no source to scale.
    if (!usesSource) { srcWidth = width; srcHeight = height; }

    RECT box = dst.ClipBox();
    int top = int(std::max<int64_t>(y, box.top)), bottom = int(std::min<int64_t>(y + height, box.bottom));
    int left = int(std::max<int64_t>(x, box.left)), right = int(std::min<int64_t>(x + width, box.right));
    if (left >= right || top >= bottom) return true;

    dst.BeginPixels();
    PixelImage image = src.image;
    // Reading and writing one surface: take the source first.
    std::vector<uint32_t> snapshot;
    // Without the copy, a downward scroll would read rows it had already overwritten. The copy
    // keeps the stride, since only the pixel pointer of the local image is exchanged.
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
    // This holds for enlargements too, but along an enlarged axis each range has one cell, so
    // combining changes nothing there.
    const bool shrinkCombine = scaled && stretchMode != COLORONCOLOR && stretchMode != HALFTONE;
    PaintSource pattern = Rop3UsesPattern(code) ? dst.BrushSource() : PaintSource::Solid(0, colours);
    if (Rop3UsesPattern(code) && pattern.IsNone()) pattern = PaintSource::Solid(0, colours);

    std::vector<uint32_t> sourceRow, patternRow;
    std::vector<uint8_t> present;
    // `inside` is only ever cleared here, so the caller must set it to true first.
    auto fetch = [&](int64_t sx, int64_t sy, bool& inside) -> uint32_t {
        if (sx < 0 || sy < 0 || sx >= image.width || sy >= image.height) {
            inside = false;
            return 0;
        }
        return image.Row(int(sy))[sx] & 0xFFFFFF;
    };
    auto convert = [&](uint32_t pixel) -> uint32_t {
        // A monochrome source takes the target's colours: white becomes the background colour and
        // anything else the text colour. In the other direction, only the source's own background
        // colour becomes white.
        if (src.monochrome && !dstMono) return pixel == kWhitePixel ? backPixel : textPixel;
        if (!src.monochrome && dstMono) return pixel == (src.backgroundPixel & 0xFFFFFF) ? kWhitePixel : kBlackPixel;
        return pixel;
    };

    // The rectangles must not overlap: an operation that reads the destination, such as an invert,
    // would act twice on a shared pixel.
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
                // The row is asked for by its place on the target, not within the blit, so a
                // pattern joins up across clip rectangles.
                pattern.FillRow(cl, dy, n, patternRow.data(), nullptr);
                patternPixels = patternRow.data();
            }
            if (!usesSource) {
                ApplyRop3(code, out, nullptr, patternPixels, pattern.SolidPixel(), n);
                continue;
            }
            int64_t rowIndex = dy - y;
            if (flipY) rowIndex = height - 1 - rowIndex;
            // Here convert would change nothing and the columns run forward, so the image row can
            // be used directly. A vertical flip only picks another row. A run that leaves the
            // image falls through to the pixel-by-pixel path.
            if (!scaled && !flipX && src.monochrome == dstMono) {
                int64_t sy = srcY + rowIndex, sx = srcX + (cl - x);
                if (sy >= 0 && sy < image.height && sx >= 0 && sx + n <= image.width) {
                    ApplyRop3(code, out, image.Row(int(sy)) + sx, patternPixels, pattern.SolidPixel(), n);
                    continue;
                }
            }
            int64_t firstRow, lastRow;
            SourceRange(rowIndex, height, srcHeight, firstRow, lastRow);
            if (!shrinkCombine && stretchMode != HALFTONE) lastRow = firstRow + 1;
            bool anyMissing = false;
            for (int i = 0; i < n; ++i) {
                int64_t columnIndex = cl + i - x;
                if (flipX) columnIndex = width - 1 - columnIndex;
                int64_t firstColumn, lastColumn;
                SourceRange(columnIndex, width, srcWidth, firstColumn, lastColumn);
                // Unscaled pixels come this way in every stretch mode, since their range is
                // exactly one cell.
                if (!scaled || (!shrinkCombine && stretchMode != HALFTONE)) {
                    // Shrinking 4 columns to 2 picks cells 1 and 3: (0 * 2 + 1) * 4 / 4 and (1 * 2
                    // + 1) * 4 / 4.
                    if (scaled) {
                        // Nearest cell: the one under the destination pixel's centre.
                        firstColumn = (columnIndex * 2 + 1) * srcWidth / (width * 2);
                        firstRow = (rowIndex * 2 + 1) * srcHeight / (height * 2);
                    }
                    bool inside = true;
                    uint32_t pixel = fetch(srcX + firstColumn, srcY + firstRow, inside);
                    present[size_t(i)] = inside;
                    anyMissing |= !inside;
                    sourceRow[size_t(i)] = convert(pixel);
                    continue;
                }
                // A pixel whose cells are not all inside the image is left alone, so the
                // part of the source outside the image costs nothing.
                if (srcX + firstColumn < 0 || srcY + firstRow < 0 || srcX + lastColumn > image.width ||
                    srcY + lastRow > image.height) {
                    present[size_t(i)] = false;
                    anyMissing = true;
                    continue;
                }
                // A range of 64 cells is read in steps of 4. The minimum of 1 keeps the loops
                // moving when a range has fewer than 16 cells.
                int64_t rowStep = std::max<int64_t>(1, (lastRow - firstRow) / kMaxSamplesPerAxis);
                int64_t columnStep = std::max<int64_t>(1, (lastColumn - firstColumn) / kMaxSamplesPerAxis);
                bool inside = true;
                uint32_t combined = 0;
                uint64_t sum[3] = {0, 0, 0};
                int cells = 0;
                for (int64_t sy = firstRow; sy < lastRow; sy += rowStep) {
                    for (int64_t sx = firstColumn; sx < lastColumn; sx += columnStep) {
                        bool cellInside = true;
                        // Converting before combining makes a monochrome source blend the target's
                        // text and background colours instead of its own black and white.
                        uint32_t pixel = convert(fetch(srcX + sx, srcY + sy, cellInside));
                        if (!cellInside) { inside = false; continue; }
                        // The first cell is taken as it is, because an AND starting from 0 would
                        // always give black.
                        combined = cells == 0 ? pixel : Combine(combined, pixel, stretchMode);
                        sum[0] += (pixel >> 16) & 0xFF;
                        sum[1] += (pixel >> 8) & 0xFF;
                        sum[2] += pixel & 0xFF;
                        ++cells;
                    }
                }
                if (cells == 0) inside = false;
                // Adding half the count rounds to nearest: channel values 10 and 13 give (23 + 1)
                // / 2 = 12.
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
                // Each run of present pixels gets its own call: present, present, missing, present
                // becomes [0,2) and [3,4), with all the row pointers moved by the same offset.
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
