/*
 * Keeps a bitmap's pixels in a cairo image surface that the object owns. Create checks the size
 * and surface before constructing, and Pixels gives direct access to the memory. Code using that
 * access calls Flush before touching pixels and MarkDirty after changing them, so cairo and direct
 * drawing agree.
 */
#include "platform/gdi/GdiBitmap.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>

namespace pn::gdi {

GdiBitmap* GdiBitmap::Create(int width, int height, bool monochrome)
{
    if (width <= 0 || height <= 0 || int64_t(width) * height >= kMaxImagePixels) return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    // Cairo reports failure through an error surface, not null, so the status has to be checked.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return new GdiBitmap(surface, width, height, monochrome);
}

GdiBitmap::GdiBitmap(cairo_surface_t* surface, int width, int height, bool monochrome)
    : GdiObject(ObjectKind::Bitmap), surface_(surface), width_(width), height_(height), monochrome_(monochrome)
{
    // A new Win32 bitmap is black.
    PixelImage image = Pixels();
    for (int y = 0; y < height_; ++y) std::fill_n(image.Row(y), width_, kBlackPixel);
    MarkDirty();
}

GdiBitmap::~GdiBitmap() { cairo_surface_destroy(surface_); }

PixelImage GdiBitmap::Pixels() const
{
    PixelImage image;
    image.pixels = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface_));
    image.width = width_;
    image.height = height_;
    // Cairo counts the stride in bytes, PixelImage in 4-byte pixels.
    image.stride = cairo_image_surface_get_stride(surface_) / 4;
    return image;
}

void GdiBitmap::Flush() const { cairo_surface_flush(surface_); }

void GdiBitmap::MarkDirty() const { cairo_surface_mark_dirty(surface_); }

// A null buffer asks for the size needed. A short buffer gets the leading bytes only, and a size
// of zero or less copies nothing.
int GdiBitmap::Describe(int size, void* buffer) const
{
    BITMAP bm{};
    bm.bmType = 0;
    bm.bmWidth = width_;
    bm.bmHeight = height_;
    // Device-dependent rows are WORD-aligned.
    bm.bmWidthBytes = ((width_ * BitsPixel() + 15) / 16) * 2;
    bm.bmPlanes = 1;
    bm.bmBitsPixel = WORD(BitsPixel());
    bm.bmBits = nullptr;
    if (!buffer) return sizeof bm;
    int n = std::min<int>(size, sizeof bm);
    if (n <= 0) return 0;
    std::memcpy(buffer, &bm, n);
    return n;
}

}  // namespace pn::gdi
