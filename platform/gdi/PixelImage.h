#pragma once
// A view of 32-bit pixels, rows top-down; stride in pixels.

#include <cstdint>

namespace pn::gdi {

// Bitmaps and DIBs of this many pixels or more are refused, as an allocation failure, before any
// row arithmetic could overflow.
constexpr int64_t kMaxImagePixels = int64_t(1) << 28;

struct PixelImage {
    uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;

    bool IsValid() const { return pixels != nullptr && width > 0 && height > 0; }
    uint32_t* Row(int y) const { return pixels + int64_t(y) * stride; }
};

// The layer keeps pixels as 0x00RRGGBB; COLORREF is 0x00BBGGRR.
inline uint32_t PixelFromColour(uint32_t colour)
{
    return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}
inline uint32_t ColourFromPixel(uint32_t pixel) { return PixelFromColour(pixel & 0xFFFFFF); }

constexpr uint32_t kBlackPixel = 0x000000;
constexpr uint32_t kWhitePixel = 0xFFFFFF;

// Monochrome surfaces hold black or white: a colour goes to the nearer of the two.
inline uint32_t MonochromePixel(uint32_t pixel)
{
    unsigned sum = ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF);
    return sum >= 384 ? kWhitePixel : kBlackPixel;
}

}  // namespace pn::gdi
