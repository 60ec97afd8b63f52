// Pictures from the resource table, and pixels written out as PNG.
#include "platform/gdi/GdiIcon.h"
#include "platform/gdi/Handles.h"
#include "platform/gdi/PictureTable.h"

#include <cairo.h>

#include <algorithm>

using namespace pn::gdi;

// The table copies the PNG bytes, so the caller's buffer may go once this returns. A null name or
// data, a size of zero or a kind outside the table's range gives FALSE.
BOOL PnRegisterPicture(int kind, LPCSTR name, const BYTE* png, SIZE_T size, int hotX, int hotY)
{
    return PictureTable::Register(kind, name, png, size, hotX, hotY) ? TRUE : FALSE;
}

// A null instance selects the system's own pictures, any other the registered ones. Nothing is
// cached: each successful call decodes again and makes a new bitmap, unlike LoadIconA.
HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name)
{
    cairo_surface_t* picture = PictureTable::Decode(PictureTable::kBitmap, name, instance == nullptr);
    if (!picture) return nullptr;
    int width = cairo_image_surface_get_width(picture), height = cairo_image_surface_get_height(picture);
    GdiBitmap* bitmap = GdiBitmap::Create(width, height, false);
    if (bitmap) {
        // A bitmap has no transparency: the picture is laid on white.
        cairo_t* cr = cairo_create(bitmap->Surface());
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        // Cairo's default operator blends by alpha, so a clear pixel stays white and a
        // half-transparent black one turns mid grey.
        cairo_set_source_surface(cr, picture, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        bitmap->Flush();
    }
    // Decode hands over a new surface, so it is released here whether or not the bitmap could be
    // made.
    cairo_surface_destroy(picture);
    return HandleOf<HBITMAP>(bitmap);
}

// Repeated calls with the same name give the same icon, which the table keeps.
HICON LoadIconA(HINSTANCE instance, LPCSTR name)
{
    return HandleOf<HICON>(PictureTable::SharedIcon(PictureTable::kIcon, name, instance == nullptr));
}

BOOL DestroyIcon(HICON icon)
{
    GdiIcon* target = GdiObject::As<GdiIcon>(icon, ObjectKind::Icon);
    if (!target) return FALSE;
    // A shared icon is left alive but still reported as destroyed. PictureTable's cache holds its
    // pointer, and deleting it would make the next LoadIconA return freed memory.
    if (!target->IsShared()) delete target;
    return TRUE;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon)
{
    DeviceContext* dc = FromHdc(hdc);
    GdiIcon* picture = GdiObject::As<GdiIcon>(icon, ObjectKind::Icon);
    if (!dc || !picture || !dc->HasPixels()) return FALSE;
    // Cairo requires a flush before its pixel memory is read directly, so that pending drawing has
    // landed.
    cairo_surface_flush(picture->Surface());
    const auto* data = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(picture->Surface()));
    // Cairo gives the stride in bytes, while the row arithmetic below counts 32-bit pixels.
    int stride = cairo_image_surface_get_stride(picture->Surface()) / 4;
    POINT origin = dc->ToDevice(x, y);
    bool monochrome = dc->IsMonochrome();
    dc->BeginPixels();
    for (const RECT& clip : dc->ClipRects()) {
        // Clamps the icon's box to the clip rectangle. With the origin at x 10, an icon 32 wide
        // and a clip from 20 to 100, columns 20 to 41 are drawn, starting at icon column 10. A
        // clip that misses the icon leaves an empty range.
        int top = std::max<int>(origin.y, clip.top), bottom = std::min<int>(origin.y + picture->Height(), clip.bottom);
        int left = std::max<int>(origin.x, clip.left), right = std::min<int>(origin.x + picture->Width(), clip.right);
        for (int dy = top; dy < bottom; ++dy) {
            const uint32_t* row = data + size_t(dy - origin.y) * stride;
            uint32_t* out = dc->PixelAt(left, dy);
            for (int dx = left; dx < right; ++dx, ++out) {
                uint32_t s = row[dx - origin.x];
                uint32_t alpha = s >> 24;
                if (alpha == 0) continue;
                uint32_t d = *out, result = 0;
                // Premultiplied source over the destination.
                for (int shift = 0; shift <= 16; shift += 8) {
                    uint32_t sc = (s >> shift) & 0xFF, dc8 = (d >> shift) & 0xFF;
                    // Adding 127 rounds the division to nearest. With source 100, alpha 128 and
                    // destination 200, the second term is 25527 / 255 = 100 and the sum is 200.
                    uint32_t c = sc + (dc8 * (255 - alpha) + 127) / 255;
                    // Without the limit, a sum above 255 would carry into the next channel.
                    result |= std::min<uint32_t>(c, 255) << shift;
                }
                *out = monochrome ? MonochromePixel(result) : result;
            }
        }
    }
    dc->EndPixels();
    return TRUE;
}

namespace {

// Copies the view into a cairo surface of its own and lets cairo encode that. RGB24 ignores the
// top byte, so pixels kept as 0x00RRGGBB come out opaque.
BOOL WriteImage(const PixelImage& image, const char* path)
{
    if (!image.IsValid() || !path) return FALSE;
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.width, image.height);
    if (cairo_surface_status(out) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(out);
        return FALSE;
    }
    cairo_surface_flush(out);
    auto* pixels = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(out));
    int stride = cairo_image_surface_get_stride(out) / 4;
    // Goes row by row because the two strides may differ.
    for (int y = 0; y < image.height; ++y) std::copy_n(image.Row(y), image.width, pixels + size_t(y) * stride);
    // Cairo has to be told that its pixels were changed behind its back before it uses the surface
    // again.
    cairo_surface_mark_dirty(out);
    cairo_status_t status = cairo_surface_write_to_png(out, path);
    cairo_surface_destroy(out);
    return status == CAIRO_STATUS_SUCCESS ? TRUE : FALSE;
}

}  // namespace

BOOL PnSaveDCToPng(HDC hdc, const char* hostPath)
{
    DeviceContext* dc = FromHdc(hdc);
    if (!dc || !dc->HasPixels()) return FALSE;
    RECT bounds = dc->Bounds();
    if (bounds.right <= bounds.left || bounds.bottom <= bounds.top) return FALSE;
    dc->BeginPixels();
    PixelImage image;
    image.pixels = dc->PixelAt(bounds.left, bounds.top);
    image.width = bounds.right - bounds.left;
    image.height = bounds.bottom - bounds.top;
    // The view steps by the whole surface's stride, not by its own width, so that each row starts
    // directly below the one before when the bounds cover just part of the surface.
    image.stride = dc->Surface()->Pixels().stride;
    return WriteImage(image, hostPath);
}

BOOL PnSaveBitmapToPng(HBITMAP hbitmap, const char* hostPath)
{
    GdiBitmap* bitmap = BitmapOf(hbitmap);
    if (!bitmap) return FALSE;
    bitmap->Flush();
    return WriteImage(bitmap->Pixels(), hostPath);
}
