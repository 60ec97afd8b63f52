// Device-independent bitmaps to and from device pixels.
#include "platform/gdi/Blitter.h"
#include "platform/gdi/DibFormat.h"
#include "platform/gdi/Handles.h"
#include "platform/gdi/MetafileRecorder.h"

#include <cstdint>
#include <cstring>
#include <vector>

using namespace pn::gdi;

namespace {

// A smaller biSize, such as the 12-byte core header, is refused by the checks against this value.
constexpr size_t kInfoHeaderSize = 40;

// Guards reads and writes alike: callers compute the full byte count first and give up before
// touching a buffer that is null or too short.
bool BitsFit(const void* bits, size_t needed) { return bits && needed <= DibFormat::BlockExtent(bits); }

// Storage rows [first, first + count) of a DIB as a top-down image, monochrome-converted for a
// monochrome destination.
std::vector<uint32_t> DecodeRows(const DibFormat& format, const void* bits, int first, int count, bool toMonochrome)
{
    std::vector<uint32_t> pixels(size_t(format.Width()) * size_t(count));
    const auto* base = static_cast<const uint8_t*>(bits);
    for (int r = 0; r < count; ++r) {
        // Bottom-up storage is read backwards. With first 2 and count 3, output row 0 takes
        // storage row 4, which is the third row in the buffer because bits starts at row first,
        // not at row 0.
        int storageRow = format.IsBottomUp() ? first + count - 1 - r : first + r;
        uint32_t* out = pixels.data() + size_t(r) * format.Width();
        format.DecodeRow(base + size_t(storageRow - first) * format.Stride(), out);
        if (toMonochrome)
            for (int x = 0; x < format.Width(); ++x) out[x] = MonochromePixel(out[x]);
    }
    return pixels;
}

// Borrows the pixels without copying, so the vector must outlive the blit and must not be resized
// meanwhile. The stride counts pixels, not bytes.
BlitSource ImageSource(std::vector<uint32_t>& pixels, int width, int height, bool monochrome)
{
    BlitSource source;
    source.image.pixels = pixels.data();
    source.image.width = width;
    source.image.height = height;
    source.image.stride = width;
    source.monochrome = monochrome;
    return source;
}

}  // namespace

// The DC decides whether the bitmap is monochrome. Without CBM_INIT, bits and info are not read
// and the bitmap keeps the contents that Create gave it.
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info,
                       UINT usage)
{
    DeviceContext* dc = FromHdc(hdc);
    if (!dc || !header || usage != DIB_RGB_COLORS) return nullptr;
    // The bitmap's size comes from the header; the bits are described by info.
    if (DibFormat::BlockExtent(header) < kInfoHeaderSize || header->biSize < kInfoHeaderSize) return nullptr;
    // Negating this value would overflow an int, so it is refused before the absolute height is
    // taken.
    if (header->biHeight == INT32_MIN) return nullptr;
    int width = header->biWidth, height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    if (width <= 0 || height <= 0) return nullptr;
    DibFormat shape;
    if ((init & CBM_INIT) && (!info || !shape.Parse(info))) return nullptr;
    GdiBitmap* bitmap = GdiBitmap::Create(width, height, dc->IsMonochrome());
    if (!bitmap) return nullptr;
    if (init & CBM_INIT) {
        if (!BitsFit(bits, shape.ImageSize())) {
            delete bitmap;
            return nullptr;
        }
        std::vector<uint32_t> pixels = DecodeRows(shape, bits, 0, shape.Height(), bitmap->IsMonochrome());
        PixelImage target = bitmap->Pixels();
        // Header and info may disagree in size, so just the shared top-left part is copied. A 10
        // by 10 bitmap with 8 by 20 source pixels receives 10 rows of 8.
        int rows = std::min(height, shape.Height()), columns = std::min(width, shape.Width());
        for (int y = 0; y < rows; ++y)
            std::memcpy(target.Row(y), pixels.data() + size_t(y) * shape.Width(), size_t(columns) * 4);
        bitmap->MarkDirty();
    }
    return HandleOf<HBITMAP>(bitmap);
}

// Works in three ways: a bit count of 0 asks for the bitmap's own format, null bits ask for the
// header and colour table, and otherwise rows are copied out. The first two return the bitmap's
// height, the last the number of rows written.
int GetDIBits(HDC hdc, HBITMAP hbitmap, UINT startScan, UINT scanLines, LPVOID bits, LPBITMAPINFO info, UINT usage)
{
    DeviceContext* dc = FromHdc(hdc);
    GdiBitmap* bitmap = BitmapOf(hbitmap);
    if (!dc || !bitmap || !info || usage != DIB_RGB_COLORS) return 0;
    if (DibFormat::BlockExtent(info) < kInfoHeaderSize) return 0;
    BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < kInfoHeaderSize) return 0;
    // The sign of the caller's height chooses the row order, so it is read before biHeight is
    // overwritten.
    bool topDown = h.biHeight < 0;
    int bitCount = h.biBitCount;
    if (bitCount == 0) {
        if (bits) return 0;
        // Only the header is asked for: the bitmap's own format.
        h.biWidth = bitmap->Width();
        h.biHeight = bitmap->Height();
        h.biPlanes = 1;
        h.biBitCount = WORD(bitmap->BitsPixel());
        h.biCompression = BI_RGB;
        h.biSizeImage = DWORD(DibFormat::StrideFor(bitmap->Width(), bitmap->BitsPixel()) * size_t(bitmap->Height()));
        h.biClrUsed = 0;
        return bitmap->Height();
    }
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32) return 0;
    if (h.biCompression != BI_RGB) return 0;

    // Uses the bitmap's width, not the one in the caller's header. DIB rows are padded to four
    // bytes, so 10 pixels at 24 bits take 32 bytes rather than 30.
    size_t stride = DibFormat::StrideFor(bitmap->Width(), bitCount);
    h.biWidth = bitmap->Width();
    h.biHeight = topDown ? -bitmap->Height() : bitmap->Height();
    h.biPlanes = 1;
    h.biSizeImage = DWORD(stride * size_t(bitmap->Height()));
    std::vector<uint32_t> palette = DibFormat::StandardPalette(bitCount);
    if (!palette.empty()) {
        size_t tableBytes = palette.size() * sizeof(RGBQUAD);
        // The table follows the header directly, so the caller's block must have room for both
        // before any entry is written.
        if (DibFormat::BlockExtent(info) < h.biSize + tableBytes) return 0;
        auto* table = reinterpret_cast<RGBQUAD*>(reinterpret_cast<BYTE*>(info) + h.biSize);
        for (size_t i = 0; i < palette.size(); ++i)
            table[i] = RGBQUAD{BYTE(palette[i]), BYTE(palette[i] >> 8), BYTE(palette[i] >> 16), 0};
    }
    if (!bits) return bitmap->Height();

    int height = bitmap->Height();
    if (startScan >= UINT(height)) return 0;
    // Cut to the rows that exist: for a height of 100, start 90 and 20 requested lines give 10.
    // The test above keeps the unsigned subtraction from wrapping.
    int rows = int(std::min<UINT>(scanLines, UINT(height) - startScan));
    if (rows <= 0 || !BitsFit(bits, stride * size_t(rows))) return 0;
    bitmap->Flush();
    PixelImage image = bitmap->Pixels();
    auto* out = static_cast<uint8_t*>(bits);
    for (int k = 0; k < rows; ++k) {
        int storageRow = int(startScan) + k;
        // In bottom-up order scan 0 is the lowest image row: with height 100, scan 90 reads image
        // row 9. The output still starts at the beginning of bits, whatever startScan is.
        int imageRow = topDown ? storageRow : height - 1 - storageRow;
        DibFormat::EncodeRow(image.Row(imageRow), bitmap->Width(), bitCount, palette, out + size_t(k) * stride);
    }
    return rows;
}

// Width and height are device pixels and are not scaled; just the destination corner goes through
// the mapping. The return value is the number of scan lines supplied, not the height drawn.
int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD width, DWORD height, int srcX, int srcY, UINT startScan,
                      UINT scanLines, const void* bits, const BITMAPINFO* info, UINT usage)
{
    DeviceContext* dc = FromHdc(hdc);
    DibFormat format;
    if (!dc || !dc->CanDraw() || usage != DIB_RGB_COLORS || !format.Parse(info)) return 0;
    if (startScan >= UINT(format.Height()) || scanLines == 0) return 0;
    int lines = int(std::min<UINT>(scanLines, UINT(format.Height()) - startScan));
    if (!BitsFit(bits, format.Stride() * size_t(lines))) return 0;
    // The upper limit keeps the casts to int below from turning negative.
    if (width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF) return 0;

    // The band of rows the bits hold, top-down; bottom-up DIBs count source rows from the bottom.
    std::vector<uint32_t> band = DecodeRows(format, bits, int(startScan), lines, dc->IsMonochrome());
    // Converts the source top into a row of the band. Bottom-up with start 0, 100 lines, srcY 10
    // and height 20 gives 100 - 10 - 20 = 70. The result can be negative when the rectangle
    // reaches beyond the supplied rows.
    int bandY = format.IsBottomUp() ? int(startScan) + lines - srcY - int(height) : srcY - int(startScan);
    POINT origin = dc->ToDevice(x, y);
    BlitSource source = ImageSource(band, format.Width(), lines, dc->IsMonochrome());
    Blitter::Blit(*dc, origin.x, origin.y, int(width), int(height), source, srcX, bandY, int(width), int(height), SRCCOPY,
                  COLORONCOLOR);
    return lines;
}

// Unlike SetDIBitsToDevice, this needs the complete image in bits and scales it to the
// destination. Zero sizes are refused, while negative ones pass through to the blit.
int StretchDIBits(HDC hdc, int x, int y, int width, int height, int srcX, int srcY, int srcWidth, int srcHeight,
                  const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop)
{
    DeviceContext* dc = FromHdc(hdc);
    DibFormat format;
    if (!dc || usage != DIB_RGB_COLORS || !format.Parse(info)) return 0;
    if (width == 0 || height == 0 || srcWidth == 0 || srcHeight == 0) return 0;
    if (!BitsFit(bits, format.ImageSize())) return 0;
    // Comes before the CanDraw test, so a recording DC needs no pixels, but after validation, so
    // incomplete bits are not recorded.
    if (MetafileRecorder* recorder = MetafileRecorder::Find(hdc)) {
        recorder->RecordStretchDib(x, y, width, height, srcX, srcY, srcWidth, srcHeight, bits, info, usage, rop);
        return format.Height();
    }
    if (!dc->CanDraw()) return 0;
    std::vector<uint32_t> image = DecodeRows(format, bits, 0, format.Height(), dc->IsMonochrome());
    // The decoded image is top-down, so a bottom-up srcY is turned over: height 100, srcY 10 and
    // srcHeight 20 start at row 70.
    int top = format.IsBottomUp() ? format.Height() - srcY - srcHeight : srcY;
    POINT a = dc->ToDevice(x, y);
    // The far corner is mapped as well, so the extent follows the mapping's scale and turns
    // negative where an axis is flipped.
    POINT b = dc->ToDevice(CoordinateMapping::LogicalEnd(x, width), CoordinateMapping::LogicalEnd(y, height));
    BlitSource source = ImageSource(image, format.Width(), format.Height(), dc->IsMonochrome());
    if (!Blitter::Blit(*dc, a.x, a.y, b.x - a.x, b.y - a.y, source, srcX, top, srcWidth, srcHeight, rop,
                       dc->Current().stretchMode))
        return 0;
    return format.Height();
}
