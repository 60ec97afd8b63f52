/*
 * Checks a bitmap header against the memory it lies in, then converts rows between DIB storage and
 * 0x00RRGGBB pixels. Parse has to succeed first, because DecodeRow relies on the width, bit count
 * and palette it stores. Encoding and the standard palettes are static and take the bit count from
 * the caller. The block extent query is one pointer shared by all instances.
 */
#include "platform/gdi/DibFormat.h"

#include "platform/gdi/PixelImage.h"
#include "platform/kernel/GlobalBlocks.h"
#include "platform/win32/Gdi.h"

#include <climits>
#include <cstdint>
#include <cstring>

namespace pn::gdi {

namespace {

// Null means no query is set, and BlockExtent then relies on the global memory blocks alone.
DibFormat::BlockExtentQuery extentQuery = nullptr;

constexpr size_t kCoreHeaderSize = 12;
constexpr size_t kInfoHeaderSize = 40;
// Larger headers (the later versions) carry more fields after the 40 bytes; anything beyond
// this is not a header.
constexpr size_t kMaxHeaderSize = 1024;

uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }

// An extent of SIZE_MAX means the block is unknown, so the size check passes and the caller's
// pointer is taken at its word.
bool Fits(size_t available, size_t needed) { return available == SIZE_MAX || needed <= available; }

// Picks the entry with the smallest squared RGB distance. The strict comparison keeps the lowest
// index on a tie, and an empty palette gives 0. Against the 16 VGA colours, 0x7F7F7F lands on
// 0x808080 (index 8) at distance 3.
int NearestIndex(uint32_t pixel, const std::vector<uint32_t>& palette)
{
    int best = 0;
    int64_t bestDistance = INT64_MAX;
    int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    for (size_t i = 0; i < palette.size(); ++i) {
        int pr = (palette[i] >> 16) & 0xFF, pg = (palette[i] >> 8) & 0xFF, pb = palette[i] & 0xFF;
        int64_t d = int64_t(r - pr) * (r - pr) + int64_t(g - pg) * (g - pg) + int64_t(b - pb) * (b - pb);
        if (d < bestDistance) {
            bestDistance = d;
            best = int(i);
            if (d == 0) break;
        }
    }
    return best;
}

}  // namespace

void DibFormat::SetBlockExtentQuery(BlockExtentQuery query) { extentQuery = query; }

// Lets a caller keep the query in force and put it back after setting its own.
DibFormat::BlockExtentQuery DibFormat::CurrentBlockExtentQuery() { return extentQuery; }

size_t DibFormat::BlockExtent(const void* pointer)
{
    // SIZE_MAX from the query means it does not know the pointer, so the global blocks are asked
    // next.
    size_t extent = extentQuery ? extentQuery(pointer) : SIZE_MAX;
    return extent != SIZE_MAX ? extent : pn::kernel::GlobalBlockExtent(pointer);
}

bool DibFormat::Parse(const void* info)
{
    if (!info) return false;
    const auto* bytes = static_cast<const uint8_t*>(info);
    size_t available = BlockExtent(info);
    // The size field selects the header layout, so its four bytes must be readable before anything
    // else is.
    if (!Fits(available, 4)) return false;
    size_t headerSize = Le32(bytes);
    size_t entrySize = 4;
    uint32_t colourCount = 0;
    int64_t width, height;
    unsigned planes, bitCount;
    // Core headers hold unsigned 16-bit dimensions, so these images are always bottom-up, and
    // their colour entries take 3 bytes instead of 4.
    if (headerSize == kCoreHeaderSize) {
        if (!Fits(available, kCoreHeaderSize)) return false;
        width = Le16(bytes + 4);
        height = Le16(bytes + 6);
        planes = Le16(bytes + 8);
        bitCount = Le16(bytes + 10);
        entrySize = 3;
    } else {
        if (headerSize < kInfoHeaderSize || headerSize > kMaxHeaderSize || !Fits(available, headerSize)) return false;
        width = int32_t(Le32(bytes + 4));
        height = int32_t(Le32(bytes + 8));
        planes = Le16(bytes + 12);
        bitCount = Le16(bytes + 14);
        uint32_t compression = Le32(bytes + 16);
        uint32_t sizeImage = Le32(bytes + 20);
        colourCount = Le32(bytes + 32);
        // Run-length and bit-field images are not drawn by this layer.
        if (compression != BI_RGB) return false;
        // A zero sizeImage is accepted as not given. Otherwise it must cover all rows: 10 pixels
        // at 24 bits make a 32-byte stride, so 5 rows need 160 bytes. INT32_MIN is kept out
        // because its row count does not fit an int.
        if (width > 0 && height != 0 && height != INT32_MIN && sizeImage != 0) {
            int64_t rows = height < 0 ? -height : height;
            if (uint64_t(sizeImage) < uint64_t(StrideFor(int(width), int(bitCount))) * uint64_t(rows)) return false;
        }
    }
    if (planes != 1) return false;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32) return false;
    if (width <= 0 || height == 0 || height == INT32_MIN) return false;
    int64_t rows = height < 0 ? -height : height;
    // Both factors are 64-bit here, so the product cannot overflow before it is compared.
    if (width * rows >= kMaxImagePixels) return false;

    // Use these fields only after a true return, since the colour table check below can still fail
    // once they are set.
    width_ = int(width);
    height_ = int(rows);
    bottomUp_ = height > 0;
    bitCount_ = int(bitCount);
    stride_ = StrideFor(width_, bitCount_);

    palette_.clear();
    if (bitCount_ <= 8) {
        // A count of zero or one above the maximum means a full table. With a 40-byte header, 4
        // bits and count 0, 16 entries need 104 readable bytes. The palette always ends up at full
        // size, so DecodeRow can index it without a range check.
        uint32_t maxColours = 1u << bitCount_;
        if (colourCount == 0 || colourCount > maxColours) colourCount = maxColours;
        if (!Fits(available, headerSize + size_t(colourCount) * entrySize)) return false;
        const uint8_t* table = bytes + headerSize;
        for (uint32_t i = 0; i < colourCount; ++i) {
            const uint8_t* entry = table + size_t(i) * entrySize;
            palette_.push_back((uint32_t(entry[2]) << 16) | (uint32_t(entry[1]) << 8) | entry[0]);
        }
        // Indexes past a short table show black.
        palette_.resize(maxColours, 0);
    }
    return true;
}

// Needs a row of Stride() bytes and room for Width() pixels. Placing the row by IsBottomUp() is
// left to the caller.
void DibFormat::DecodeRow(const uint8_t* row, uint32_t* out) const
{
    switch (bitCount_) {
    case 1:
        // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5.
        for (int x = 0; x < width_; ++x) out[x] = palette_[(row[x >> 3] >> (7 - (x & 7))) & 1];
        break;
    case 4:
        for (int x = 0; x < width_; ++x) out[x] = palette_[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF];
        break;
    case 8:
        for (int x = 0; x < width_; ++x) out[x] = palette_[row[x]];
        break;
    case 16:
        for (int x = 0; x < width_; ++x) {
            unsigned v = Le16(row + size_t(x) * 2);
            unsigned r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
            // Repeating the top bits in the low ones stretches 5 bits over the full range, so 31
            // becomes 255 and 16 becomes 132.
            out[x] = (((r << 3) | (r >> 2)) << 16) | (((g << 3) | (g >> 2)) << 8) | ((b << 3) | (b >> 2));
        }
        break;
    case 24:
        for (int x = 0; x < width_; ++x) {
            const uint8_t* p = row + size_t(x) * 3;
            out[x] = (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
        }
        break;
    case 32:
        for (int x = 0; x < width_; ++x) {
            const uint8_t* p = row + size_t(x) * 4;
            out[x] = (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
        }
        break;
    }
}

void DibFormat::EncodeRow(const uint32_t* pixels, int count, int bitCount, const std::vector<uint32_t>& palette,
                          uint8_t* out)
{
    // The 1 and 4 bit cases OR into the row, so it must start at zero. This also clears the
    // padding and the fourth byte of 32-bit pixels.
    std::memset(out, 0, StrideFor(count, bitCount));
    // No masked pixel can equal this value, so the first one is always looked up. After that a run
    // of one colour searches the palette once.
    uint32_t lastPixel = 0xFFFFFFFF;
    int lastIndex = 0;
    for (int x = 0; x < count; ++x) {
        uint32_t pixel = pixels[x] & 0xFFFFFF;
        int index = 0;
        if (bitCount <= 8) {
            if (pixel != lastPixel) {
                lastIndex = NearestIndex(pixel, palette);
                lastPixel = pixel;
            }
            index = lastIndex;
        }
        switch (bitCount) {
        case 1: out[x >> 3] |= uint8_t((index & 1) << (7 - (x & 7))); break;
        case 4: out[x >> 1] |= uint8_t((index & 0xF) << ((x & 1) ? 0 : 4)); break;
        case 8: out[x] = uint8_t(index); break;
        case 16: {
            unsigned v = (((pixel >> 19) & 31) << 10) | (((pixel >> 11) & 31) << 5) | ((pixel >> 3) & 31);
            out[size_t(x) * 2] = uint8_t(v);
            out[size_t(x) * 2 + 1] = uint8_t(v >> 8);
            break;
        }
        case 24:
        case 32: {
            uint8_t* p = out + size_t(x) * (bitCount / 8);
            p[0] = uint8_t(pixel);
            p[1] = uint8_t(pixel >> 8);
            p[2] = uint8_t(pixel >> 16);
            break;
        }
        }
    }
}

// The 8-bit table is 16 VGA colours, 216 cube colours and 24 greys, 256 in all. Bit counts other
// than 1, 4 and 8 get an empty table.
std::vector<uint32_t> DibFormat::StandardPalette(int bitCount)
{
    std::vector<uint32_t> palette;
    if (bitCount == 1) return {kBlackPixel, kWhitePixel};
    static const uint32_t vga[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
                                     0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    palette.assign(vga, vga + 16);
    if (bitCount == 4) return palette;
    if (bitCount != 8) return {};
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b) palette.push_back(uint32_t(r * 51) << 16 | uint32_t(g * 51) << 8 | uint32_t(b * 51));
    // The greys run from 10 to 244, leaving out black and white, which the table already holds.
    for (int i = 1; i <= 24; ++i) {
        uint32_t v = uint32_t(i * 255 / 25);
        palette.push_back(v << 16 | v << 8 | v);
    }
    return palette;
}

}  // namespace pn::gdi
