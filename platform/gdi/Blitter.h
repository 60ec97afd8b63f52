#pragma once
// Copies pixels from an image onto a DC through a ternary raster operation, scaled when the
// sizes differ, mirrored when a size is negative, clipped by the DC. Monochrome sources paint
// 0 bits in the destination's text colour and 1 bits in its background colour; a colour source
// onto a monochrome surface gives white where it has the source DC's background colour.

#include "platform/gdi/PixelImage.h"
#include "platform/win32/Types.h"

namespace pn::gdi {

class DeviceContext;
class GdiBitmap;

struct BlitSource {
    PixelImage image;  // may be invalid for operations that do not read a source
    const GdiBitmap* surface = nullptr;  // the surface the image lies on, when it is one
    bool monochrome = false;
    uint32_t backgroundPixel = 0xFFFFFF;  // the source DC's background colour
};

class Blitter {
public:
    // Destination and source rectangles as origin and signed size, the destination in device
    // pixels and the source in image pixels. Returns false when nothing can be done (no pixels,
    // a zero size, or a source the operation needs but does not have).
    static bool Blit(DeviceContext& dst, int x, int y, int width, int height, const BlitSource& src, int srcX,
                     int srcY, int srcWidth, int srcHeight, uint32_t rop, int stretchMode);
};

}  // namespace pn::gdi
