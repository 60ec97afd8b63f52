// Stock objects, pens, brushes and bitmaps.
#include "platform/gdi/Handles.h"
#include "platform/gdi/MetafileRecorder.h"
#include "platform/gdi/StockObjects.h"

using namespace pn::gdi;

HGDIOBJ GetStockObject(int index) { return StockObjects::Get(index); }

// Refuses DCs and icons, which have their own delete calls. Pens, brushes and fonts still in use
// are not refused here but passed on to RequestDelete.
BOOL DeleteObject(HGDIOBJ object)
{
    GdiObject* target = GdiObject::FromHandle(object);
    if (!target || target->Kind() == ObjectKind::DeviceContext || target->Kind() == ObjectKind::Icon) return FALSE;
    // A bitmap in use by a DC cannot be deleted; it would leave the DC without pixels.
    if (target->Kind() == ObjectKind::Bitmap && target->IsReferenced() && !target->IsStock()) return FALSE;
    // Recorders are told while the handle is still valid, and only once the checks above have let
    // the deletion through.
    MetafileRecorder::ForgetObject(object);
    return GdiObject::RequestDelete(target);
}

// A null buffer is let through whatever the size, so a caller can ask Describe without supplying
// storage; a real buffer needs a positive size.
int GetObjectA(HGDIOBJ object, int size, LPVOID buffer)
{
    GdiObject* target = GdiObject::FromHandle(object);
    if (!target || (buffer && size <= 0)) return 0;
    return target->Describe(size, buffer);
}

DWORD GetObjectType(HGDIOBJ object)
{
    GdiObject* target = GdiObject::FromHandle(object);
    return target ? target->ObjectType() : 0;
}

// Style bits outside the mask are ignored, a style past PS_INSIDEFRAME gives null, and the top
// byte of the colour is dropped.
HPEN CreatePen(int style, int width, COLORREF colour)
{
    int kind = style & PS_STYLE_MASK;
    if (kind > PS_INSIDEFRAME) return nullptr;
    return HandleOf<HPEN>(new GdiPen(kind, width, colour & 0xFFFFFF));
}

HPEN CreatePenIndirect(const LOGPEN* logPen)
{
    if (!logPen) return nullptr;
    return CreatePen(int(logPen->lopnStyle), logPen->lopnWidth.x, logPen->lopnColor);
}

HBRUSH CreateSolidBrush(COLORREF colour) { return HandleOf<HBRUSH>(GdiBrush::CreateSolid(colour)); }

HBRUSH CreateHatchBrush(int hatch, COLORREF colour) { return HandleOf<HBRUSH>(GdiBrush::CreateHatched(hatch, colour)); }

HBRUSH CreatePatternBrush(HBITMAP bitmap)
{
    GdiBitmap* source = BitmapOf(bitmap);
    return source ? HandleOf<HBRUSH>(GdiBrush::CreatePattern(*source)) : nullptr;
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* logBrush)
{
    if (!logBrush) return nullptr;
    switch (logBrush->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(logBrush->lbColor);
    case BS_NULL: return HandleOf<HBRUSH>(GdiBrush::CreateNull());
    case BS_HATCHED: return CreateHatchBrush(int(logBrush->lbHatch), logBrush->lbColor);
    // For a pattern brush lbHatch carries the bitmap handle, not a hatch number.
    case BS_PATTERN: return CreatePatternBrush(reinterpret_cast<HBITMAP>(logBrush->lbHatch));
    }
    return nullptr;
}

// Accepts one plane at 1, 16, 24 or 32 bits and converts the rows to the bitmap's own 32-bit
// pixels. Without bits the bitmap stays as Create left it.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    UINT depth = planes * bitsPerPixel;
    if (planes != 1 || (depth != 1 && depth != 16 && depth != 24 && depth != 32)) return nullptr;
    GdiBitmap* bitmap = GdiBitmap::Create(width, height, depth == 1);
    if (!bitmap) return nullptr;
    if (bits) {
        // Device-dependent rows are WORD-aligned; a 1 bit is white.
        const auto* source = static_cast<const BYTE*>(bits);
        // Rounds a row up to whole 16-bit units: 17 pixels at 1 bit need 4 bytes, and 10 pixels at
        // 24 bits need 30.
        size_t stride = ((size_t(width) * depth + 15) / 16) * 2;
        PixelImage image = bitmap->Pixels();
        for (int y = 0; y < height; ++y) {
            const BYTE* row = source + stride * size_t(y);
            uint32_t* out = image.Row(y);
            for (int x = 0; x < width; ++x) {
                switch (depth) {
                // The highest bit of a byte is the leftmost pixel, so x = 10 reads byte 1, bit 5.
                case 1: out[x] = ((row[x >> 3] >> (7 - (x & 7))) & 1) ? kWhitePixel : kBlackPixel; break;
                case 16: {
                    unsigned v = unsigned(row[x * 2]) | (unsigned(row[x * 2 + 1]) << 8);
                    // Five bits per channel, red highest. Repeating the top bits in the low ones
                    // stretches 0..31 over the full 0..255: 31 becomes 255 and 16 becomes 132.
                    unsigned r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
                    out[x] = (((r << 3) | (r >> 2)) << 16) | (((g << 3) | (g >> 2)) << 8) | ((b << 3) | (b >> 2));
                    break;
                }
                // Bytes run blue, green, red; at 32 bits the fourth byte is skipped.
                default: {
                    const BYTE* p = row + size_t(x) * (depth / 8);
                    out[x] = (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
                }
                }
            }
        }
        // The pixels were written directly, so the bitmap has to be told that they changed.
        bitmap->MarkDirty();
    }
    return HandleOf<HBITMAP>(bitmap);
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height)
{
    DeviceContext* dc = FromHdc(hdc);
    if (!dc || width < 0 || height < 0) return nullptr;
    // An empty size still yields a usable handle, a monochrome bitmap of one pixel.
    if (width == 0 || height == 0) return HandleOf<HBITMAP>(GdiBitmap::Create(1, 1, true));
    // The format of what the DC draws on: a fresh memory DC holds a monochrome bitmap.
    return HandleOf<HBITMAP>(GdiBitmap::Create(width, height, dc->IsMonochrome()));
}

BOOL GetBitmapDimensionEx(HBITMAP bitmap, LPSIZE size)
{
    GdiBitmap* target = BitmapOf(bitmap);
    if (!target || !size) return FALSE;
    *size = target->Dimension();
    return TRUE;
}

BOOL SetBitmapDimensionEx(HBITMAP bitmap, int width, int height, LPSIZE old)
{
    GdiBitmap* target = BitmapOf(bitmap);
    if (!target) return FALSE;
    // The old dimension is copied out before the new one replaces it.
    if (old) *old = target->Dimension();
    target->SetDimension(SIZE{width, height});
    return TRUE;
}
