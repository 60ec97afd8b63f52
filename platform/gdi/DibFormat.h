#pragma once
// The layout of a device-independent bitmap, read from its header field by field and checked
// before any pixel is touched: header size, planes, bit count, compression, dimensions, colour
// table and image size must all make sense and lie inside the memory they come in.

#include "platform/win32/Types.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pn::gdi {

class DibFormat {
public:
    // What is known of the memory a pointer points into: the bytes readable from it to the end
    // of its block, or SIZE_MAX when the pointer is not inside a block the layer knows. Live
    // global memory blocks are always known; a query set here (a metafile record being played)
    // is asked first.
    typedef size_t (*BlockExtentQuery)(const void* pointer);
    static void SetBlockExtentQuery(BlockExtentQuery query);
    static BlockExtentQuery CurrentBlockExtentQuery();
    static size_t BlockExtent(const void* pointer);

    // Reads a BITMAPINFO (40-byte or larger info header, or 12-byte core header with its
    // RGBTRIPLE table). False for anything the layer cannot draw exactly.
    bool Parse(const void* info);

    int Width() const { return width_; }
    int Height() const { return height_; }  // rows, always positive
    bool IsBottomUp() const { return bottomUp_; }
    int BitCount() const { return bitCount_; }
    size_t Stride() const { return stride_; }
    size_t ImageSize() const { return stride_ * size_t(height_); }
    const std::vector<uint32_t>& Palette() const { return palette_; }

    // Rows of storage (in the DIB's own order) to pixels 0x00RRGGBB.
    void DecodeRow(const uint8_t* row, uint32_t* out) const;
    // Pixels to one DIB row of the given bit count (palette: for 1, 4 and 8 bits).
    static void EncodeRow(const uint32_t* pixels, int count, int bitCount, const std::vector<uint32_t>& palette,
                          uint8_t* out);

    // The colour table GetDIBits hands out for a bit count: black and white for 1 bit (as a
    // monochrome bitmap holds), the 16 VGA colours for 4, a colour cube with greys for 8.
    static std::vector<uint32_t> StandardPalette(int bitCount);
    static size_t StrideFor(int width, int bitCount) { return ((size_t(width) * bitCount + 31) / 32) * 4; }

private:
    int width_ = 0;
    int height_ = 0;
    bool bottomUp_ = true;
    int bitCount_ = 0;
    size_t stride_ = 0;
    std::vector<uint32_t> palette_;
};

}  // namespace pn::gdi
