/*
 * Reads, checks, converts and draws packed DIBs, and carries pictures between global memory blocks
 * and device-dependent bitmaps. Header fields pass through little-endian byte helpers, and the
 * pixel bits are found by adding the header's own size and the colour table's size.
 * IsSoundPackedDib is the gate for data of unknown origin; the two drawing functions get a pointer
 * without a length, so their caller must already know that the block is complete. A core-header
 * DIB does not pass that gate until ConvertCoreDib has rewritten it.
 */
#include "document/PackedDib.h"

#include "shell/ViewMapping.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Pixels the layer will decode at once; larger claims are refused before anything is allocated.
constexpr unsigned long long MaxDibPixels = 1ull << 28;

WORD Le16(const BYTE* p) { return WORD(p[0] | (p[1] << 8)); }
// Each byte is widened before its shift, since a promoted int could not hold a high byte shifted
// by 24.
DWORD Le32(const BYTE* p) { return DWORD(p[0]) | (DWORD(p[1]) << 8) | (DWORD(p[2]) << 16) | (DWORD(p[3]) << 24); }
void PutLe16(BYTE* p, WORD v)
{
    p[0] = BYTE(v);
    p[1] = BYTE(v >> 8);
}
void PutLe32(BYTE* p, DWORD v)
{
    // The cast keeps the low half, which goes first: 0x12345678 is stored as 78 56 34 12.
    PutLe16(p, WORD(v));
    PutLe16(p + 2, WORD(v >> 16));
}

bool KnownBitCount(unsigned bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32; }

} // namespace

// Needs 40 readable bytes whatever biSize says, in the info header's layout; a core header keeps
// its width and height as 16-bit values instead.
BITMAPINFOHEADER ReadDibHeader(const BYTE* dib)
{
    BITMAPINFOHEADER h{};
    h.biSize = Le32(dib);
    h.biWidth = LONG(Le32(dib + 4));
    h.biHeight = LONG(Le32(dib + 8));
    h.biPlanes = Le16(dib + 12);
    h.biBitCount = Le16(dib + 14);
    h.biCompression = Le32(dib + 16);
    h.biSizeImage = Le32(dib + 20);
    h.biXPelsPerMeter = LONG(Le32(dib + 24));
    h.biYPelsPerMeter = LONG(Le32(dib + 28));
    h.biClrUsed = Le32(dib + 32);
    h.biClrImportant = Le32(dib + 36);
    return h;
}

void WriteDibHeader(const BITMAPINFOHEADER& h, BYTE* dib)
{
    PutLe32(dib, h.biSize);
    PutLe32(dib + 4, DWORD(h.biWidth));
    PutLe32(dib + 8, DWORD(h.biHeight));
    PutLe16(dib + 12, h.biPlanes);
    PutLe16(dib + 14, h.biBitCount);
    PutLe32(dib + 16, h.biCompression);
    PutLe32(dib + 20, h.biSizeImage);
    PutLe32(dib + 24, DWORD(h.biXPelsPerMeter));
    PutLe32(dib + 28, DWORD(h.biYPelsPerMeter));
    PutLe32(dib + 32, h.biClrUsed);
    PutLe32(dib + 36, h.biClrImportant);
}

DWORD DibDefaultColours(const BITMAPINFOHEADER& header)
{
    // A stated count wins at every depth: a 24-bit DIB with biClrUsed 16 has 64 bytes of table
    // before its pixels.
    if (header.biClrUsed != 0)
        return header.biClrUsed;
    switch (header.biBitCount)
    {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
    }
}

size_t DibColourTableSize(const BYTE* dib)
{
    // The core header has no colour count, so its table is taken as full: 8 bits give 256 * 3 =
    // 768 bytes, against 1024 for an info header.
    if (Le32(dib) == DibCoreHeaderSize)
    {
        unsigned bits = Le16(dib + 10);
        return bits <= 8 ? (size_t(1) << bits) * 3 : 0;
    }
    return size_t(DibDefaultColours(ReadDibHeader(dib))) * 4;
}

unsigned long long DibImageBytes(LONG width, LONG height, WORD bitCount)
{
    // Negated as an unsigned 64-bit value, so that even the lowest LONG has a magnitude.
    unsigned long long rows = height < 0 ? 0ull - (unsigned long long)(long long)height : (unsigned long long)height;
    // Rounds a row up to whole 32-bit words: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
    // words, 12 bytes.
    unsigned long long stride = ((unsigned long long)(unsigned long)width * bitCount + 31) / 32 * 4;
    return stride * rows;
}

// The block itself stays as it is. An 8-bit picture of 10 by 10 pixels with both fields 0 comes
// back with biSizeImage 120 and biClrUsed 256.
BITMAPINFOHEADER CopyDibHeader(const BYTE* dib)
{
    BITMAPINFOHEADER header = ReadDibHeader(dib);
    if (header.biSize != DibCoreHeaderSize && header.biSizeImage == 0)
        header.biSizeImage = DWORD(DibImageBytes(header.biWidth, header.biHeight, header.biBitCount));
    if (header.biClrUsed == 0)
        header.biClrUsed = DibDefaultColours(header);
    return header;
}

bool IsSoundPackedDib(const BYTE* dib, size_t size)
{
    // The length test has to come first because ReadDibHeader reads 40 bytes unconditionally.
    if (dib == nullptr || size < DibInfoHeaderSize)
        return false;
    BITMAPINFOHEADER h = ReadDibHeader(dib);
    if (h.biSize < DibInfoHeaderSize || h.biSize > size)
        return false;
    if (h.biPlanes != 1 || !KnownBitCount(h.biBitCount))
        return false;
    // A negative height means top-down rows and is accepted. INT32_MIN is not, as the functions
    // that negate the height in a LONG could not represent the result.
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN)
        return false;
    // The stride formula holds for uncompressed rows only, and the colour masks of BI_BITFIELDS
    // are not counted in the colour table size.
    if (h.biCompression != BI_RGB)
        return false;
    unsigned long long rows = h.biHeight < 0 ? 0ull - (unsigned long long)(long long)h.biHeight : (unsigned long long)h.biHeight;
    // The limit itself passes: 16384 by 16384 pixels is exactly 1 << 28.
    if ((unsigned long long)h.biWidth * rows > MaxDibPixels)
        return false;
    // Summed in 64 bits, because a huge biClrUsed times 4 would wrap in 32. biSizeImage is not
    // consulted, and surplus bytes at the end do no harm.
    unsigned long long needed = (unsigned long long)h.biSize + (unsigned long long)DibDefaultColours(h) * 4 +
                                DibImageBytes(h.biWidth, h.biHeight, h.biBitCount);
    return needed <= size;
}

// On success the caller owns the block and releases it with free; on failure neither output is
// written.
bool ConvertCoreDib(const BYTE* dib, size_t size, BYTE** converted, size_t* convertedSize)
{
    if (dib == nullptr || size < DibCoreHeaderSize || Le32(dib) != DibCoreHeaderSize)
        return false;
    // Core dimensions are unsigned 16-bit values, so the height is positive and the result is
    // bottom-up.
    LONG width = Le16(dib + 4), height = Le16(dib + 6);
    WORD planes = Le16(dib + 8), bits = Le16(dib + 10);
    if (planes != 1 || !KnownBitCount(bits) || width == 0 || height == 0)
        return false;
    size_t colours = bits <= 8 ? size_t(1) << bits : 0;
    size_t image = size_t(DibImageBytes(width, height, bits));
    if (DibCoreHeaderSize + colours * 3 + image > size)
        return false;
    size_t total = DibInfoHeaderSize + colours * 4 + image;
    // Zero-filled, because the loop below copies three bytes of each four-byte colour entry and
    // the reserved fourth must be 0.
    BYTE* out = static_cast<BYTE*>(std::calloc(total, 1));
    if (out == nullptr)
        return false;
    BITMAPINFOHEADER h{};
    h.biSize = DibInfoHeaderSize;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = bits;
    h.biCompression = BI_RGB;
    h.biSizeImage = DWORD(image);
    h.biClrUsed = DWORD(colours);
    WriteDibHeader(h, out);
    const BYTE* triples = dib + DibCoreHeaderSize;
    BYTE* quads = out + DibInfoHeaderSize;
    for (size_t i = 0; i < colours; ++i)
        std::memcpy(quads + i * 4, triples + i * 3, 3);
    // Both forms pad rows to 32 bits, so the pixels move over unchanged, only further along: at 8
    // bits from offset 780 to 1064.
    std::memcpy(out + DibInfoHeaderSize + colours * 4, triples + colours * 3, image);
    *converted = out;
    *convertedSize = total;
    return true;
}

void DibNaturalSize(const BITMAPINFOHEADER& header, int* width, int* height)
{
    LONG rows = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    // One missing density sends both axes through the screen mapping, which also keeps zero out of
    // the divisions.
    if (header.biXPelsPerMeter != 0 && header.biYPelsPerMeter != 0)
    {
        // Tenths of a millimetre, kept to 16 bits as the file format keeps sizes.
        unsigned tenthsX = WORD(int64_t(header.biWidth) * 10000 / header.biXPelsPerMeter);
        // The product needs 64 bits. At 2835 pels per metre, 1000 pixels make 3527 tenths of a
        // millimetre, then (3527 * 360 + 127) / 254 = 4999 units.
        unsigned tenthsY = WORD(int64_t(rows) * 10000 / header.biYPelsPerMeter);
        *width = int((tenthsX * 360 + 127) / 254);
        *height = int((tenthsY * 360 + 127) / 254);
        return;
    }
    *width = ScreenMapping.DeviceToDocLengthX(header.biWidth);
    *height = ScreenMapping.DeviceToDocLengthY(rows);
}

// The size stays 0 by 0 when the block cannot be locked or is shorter than an info header; nothing
// else about the DIB is checked.
void DibNaturalSizeOfHandle(HGLOBAL dib, int* width, int* height)
{
    *width = 0;
    *height = 0;
    const BYTE* data = static_cast<const BYTE*>(GlobalLock(dib));
    if (data == nullptr)
        return;
    if (GlobalSize(dib) >= DibInfoHeaderSize)
        DibNaturalSize(ReadDibHeader(data), width, height);
    GlobalUnlock(dib);
}

int StretchPackedDib(HDC dc, const RECT& destination, const BYTE* dib, const RECT& source, DWORD rop)
{
    // Both header kinds begin with their own size, so this finds the pixels after either.
    const BYTE* bits = dib + Le32(dib) + DibColourTableSize(dib);
    return StretchDIBits(dc, destination.left, destination.top, destination.right - destination.left,
                         destination.bottom - destination.top, source.left, source.top, source.right - source.left,
                         source.bottom - source.top, bits, reinterpret_cast<const BITMAPINFO*>(dib), DIB_RGB_COLORS, rop);
}

int SetPackedDibToDevice(HDC dc, int x, int y, int width, int height, const BYTE* dib, int sourceX, int sourceY)
{
    const BYTE* bits = dib + Le32(dib) + DibColourTableSize(dib);
    // The height is read at the info header's offset, so a core-header DIB must be converted
    // before it comes here.
    LONG rows = LONG(Le32(dib + 8));
    if (rows < 0)
        rows = -rows;
    return SetDIBitsToDevice(dc, x, y, DWORD(width), DWORD(height), sourceX, sourceY, 0, UINT(rows), bits,
                             reinterpret_cast<const BITMAPINFO*>(dib), DIB_RGB_COLORS);
}

// GetDIBits runs twice, first to learn the image size and then to fetch the pixels into the grown
// block. The bitmap must not be selected into a DC meanwhile; the caller frees the returned block.
HGLOBAL BitmapToPackedDib(HBITMAP bitmap)
{
    BITMAP description{};
    if (GetObject(bitmap, sizeof description, &description) == 0)
        return nullptr;
    HDC screen = GetDC(nullptr);
    if (screen == nullptr)
        return nullptr;
    HPALETTE oldPalette = SelectPalette(screen, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    RealizePalette(screen);

    BITMAPINFOHEADER header{};
    header.biSize = DibInfoHeaderSize;
    header.biWidth = description.bmWidth;
    header.biHeight = description.bmHeight;
    header.biPlanes = 1;
    // Planes count towards the depth: 4 planes of 1 bit become a 4-bit DIB.
    header.biBitCount = WORD(description.bmPlanes * description.bmBitsPixel);
    size_t tableBytes = size_t(DibDefaultColours(header)) * 4;

    HGLOBAL dib = GlobalAlloc(GMEM_MOVEABLE, DibInfoHeaderSize + tableBytes);
    bool made = false;
    if (dib != nullptr)
    {
        auto* info = static_cast<BITMAPINFO*>(GlobalLock(dib));
        info->bmiHeader = header;
        // Without a bits pointer the call only fills in the header; the size is computed below if
        // it is still 0.
        int asked = GetDIBits(screen, bitmap, 0, UINT(header.biHeight), nullptr, info, DIB_RGB_COLORS);
        if (info->bmiHeader.biSizeImage == 0)
            info->bmiHeader.biSizeImage = DWORD(DibImageBytes(info->bmiHeader.biWidth, info->bmiHeader.biHeight,
                                                              info->bmiHeader.biBitCount));
        size_t imageBytes = info->bmiHeader.biSizeImage;
        GlobalUnlock(dib);
        // The block may move as it grows, so it is unlocked before and locked again after. If
        // growing fails, the old block is still valid and is freed below.
        if (asked != 0 && GlobalReAlloc(dib, DibInfoHeaderSize + tableBytes + imageBytes, GMEM_MOVEABLE) != nullptr)
        {
            auto* grown = static_cast<BYTE*>(GlobalLock(dib));
            made = GetDIBits(screen, bitmap, 0, UINT(header.biHeight), grown + DibInfoHeaderSize + tableBytes,
                             reinterpret_cast<BITMAPINFO*>(grown), DIB_RGB_COLORS) != 0;
            GlobalUnlock(dib);
        }
        if (!made)
        {
            GlobalFree(dib);
            dib = nullptr;
        }
    }
    SelectPalette(screen, oldPalette, FALSE);
    ReleaseDC(nullptr, screen);
    return dib;
}

HBITMAP PackedDibToBitmap(HGLOBAL dib)
{
    const BYTE* data = static_cast<const BYTE*>(GlobalLock(dib));
    if (data == nullptr)
        return nullptr;
    HBITMAP bitmap = nullptr;
    if (IsSoundPackedDib(data, GlobalSize(dib)))
    {
        HDC screen = GetDC(nullptr);
        BITMAPINFOHEADER header = ReadDibHeader(data);
        // CBM_INIT copies the pixels into the new bitmap, which therefore does not depend on the
        // block after it is unlocked. The caller deletes the bitmap.
        bitmap = CreateDIBitmap(screen, &header, CBM_INIT, data + header.biSize + DibColourTableSize(data),
                                reinterpret_cast<const BITMAPINFO*>(data), DIB_RGB_COLORS);
        ReleaseDC(nullptr, screen);
    }
    GlobalUnlock(dib);
    return bitmap;
}

HGLOBAL DuplicateGlobalBlock(HGLOBAL handle)
{
    // GlobalSize can exceed the size first asked for, so the copy may carry some trailing bytes
    // beyond the data.
    size_t size = GlobalSize(handle);
    const void* source = GlobalLock(handle);
    if (source == nullptr)
        return nullptr;
    HGLOBAL copy = GlobalAlloc(GHND, size);
    if (copy != nullptr)
    {
        std::memcpy(GlobalLock(copy), source, size);
        GlobalUnlock(copy);
    }
    GlobalUnlock(handle);
    return copy;
}
