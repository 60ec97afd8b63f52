#include "GdiTestSupport.h"
#include "platform/gdi/DibFormat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A packed DIB written byte by byte: 40-byte header, colour table, rows.
struct PackedDib {
    std::vector<BYTE> bytes;
    size_t bitsOffset = 0;

    const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(bytes.data()); }
    const BYTE* Bits() const { return bytes.data() + bitsOffset; }
    BITMAPINFOHEADER& Header() { return *reinterpret_cast<BITMAPINFOHEADER*>(bytes.data()); }
};

void Put32(std::vector<BYTE>& out, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) out[at + size_t(i)] = BYTE(v >> (8 * i));
}

PackedDib MakeDib(int width, int height, int bitCount, const std::vector<COLORREF>& palette)
{
    PackedDib dib;
    size_t stride = ((size_t(width) * bitCount + 31) / 32) * 4;
    int rows = height < 0 ? -height : height;
    dib.bitsOffset = 40 + palette.size() * 4;
    dib.bytes.assign(dib.bitsOffset + stride * size_t(rows), 0);
    Put32(dib.bytes, 0, 40);
    Put32(dib.bytes, 4, uint32_t(width));
    Put32(dib.bytes, 8, uint32_t(height));
    dib.bytes[12] = 1;
    dib.bytes[14] = BYTE(bitCount);
    Put32(dib.bytes, 32, uint32_t(palette.size()));
    for (size_t i = 0; i < palette.size(); ++i) {
        dib.bytes[40 + i * 4] = GetBValue(palette[i]);
        dib.bytes[40 + i * 4 + 1] = GetGValue(palette[i]);
        dib.bytes[40 + i * 4 + 2] = GetRValue(palette[i]);
    }
    return dib;
}

// Row r of the image as stored (r counted in storage order).
BYTE* StorageRow(PackedDib& dib, int r)
{
    int width = dib.Header().biWidth, bitCount = dib.Header().biBitCount;
    size_t stride = ((size_t(width) * bitCount + 31) / 32) * 4;
    return dib.bytes.data() + dib.bitsOffset + stride * size_t(r);
}

const COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255), kWhite = RGB(255, 255, 255);

}  // namespace

// A 4-bit, 2 x 2 bottom-up DIB: the first stored row is the bottom of the picture.
TEST(GdiDib, BottomUpAndTopDownRowsLandRightWay)
{
    for (int height : {2, -2}) {
        PackedDib dib = MakeDib(2, height, 4, {kRed, kGreen, kBlue, kWhite});
        StorageRow(dib, 0)[0] = 0x01;  // red, green
        StorageRow(dib, 1)[0] = 0x23;  // blue, white
        Canvas canvas(2, 2, RGB(9, 9, 9));
        EXPECT_EQ(SetDIBitsToDevice(canvas.dc(), 0, 0, 2, 2, 0, 0, 0, 2, dib.Bits(), dib.Info(), DIB_RGB_COLORS), 2);
        bool bottomUp = height > 0;
        EXPECT_EQ(canvas.At(0, bottomUp ? 1 : 0), kRed) << height;
        EXPECT_EQ(canvas.At(1, bottomUp ? 1 : 0), kGreen) << height;
        EXPECT_EQ(canvas.At(0, bottomUp ? 0 : 1), kBlue) << height;
        EXPECT_EQ(canvas.At(1, bottomUp ? 0 : 1), kWhite) << height;
    }
}

TEST(GdiDib, EveryBitCountDecodes)
{
    struct Case { int bitCount; std::vector<COLORREF> palette; } cases[] = {
        {1, {kBlue, kWhite}}, {4, {kRed, kBlue}}, {8, {kRed, kGreen, kBlue}}, {16, {}}, {24, {}}, {32, {}}};
    for (const Case& c : cases) {
        PackedDib dib = MakeDib(3, 1, c.bitCount, c.palette);
        BYTE* row = StorageRow(dib, 0);
        // Pixel 1 of 3 is blue in every format.
        switch (c.bitCount) {
        case 1: row[0] = 0x00; break;        // palette 0 is blue: all three
        case 4: row[0] = 0x01; break;        // red, blue, red
        case 8: row[1] = 2; break;           // red, blue, red
        case 16: row[2] = 0x1F; break;       // 5-5-5 blue
        case 24: row[3] = 0xFF; break;       // B G R order
        case 32: row[4] = 0xFF; break;
        }
        Canvas canvas(3, 1);
        EXPECT_EQ(StretchDIBits(canvas.dc(), 0, 0, 3, 1, 0, 0, 3, 1, dib.Bits(), dib.Info(), DIB_RGB_COLORS, SRCCOPY), 1)
            << c.bitCount;
        EXPECT_EQ(canvas.At(1, 0), kBlue) << c.bitCount;
    }
}

TEST(GdiDib, StretchDIBitsScalesTheWholePicture)
{
    PackedDib dib = MakeDib(2, 1, 8, {kRed, kGreen});
    StorageRow(dib, 0)[1] = 1;
    Canvas canvas(4, 2);
    SetStretchBltMode(canvas.dc(), COLORONCOLOR);
    StretchDIBits(canvas.dc(), 0, 0, 4, 2, 0, 0, 2, 1, dib.Bits(), dib.Info(), DIB_RGB_COLORS, SRCCOPY);
    const std::map<COLORREF, char> legend{{kRed, 'r'}, {kGreen, 'g'}};
    EXPECT_EQ(canvas.Picture(legend), "rrgg\nrrgg\n");
}

// GetDIBits with no bits completes the header and the colour table; with bits it writes rows
// bottom-up at the DWORD-aligned stride.
TEST(GdiDib, GetDIBitsHeaderThenRows)
{
    Canvas canvas(3, 2, kWhite);
    SetPixel(canvas.dc(), 0, 0, kRed);
    SetPixel(canvas.dc(), 2, 1, kBlue);
    std::vector<BYTE> block(40 + 256 * 4, 0);
    auto* info = reinterpret_cast<BITMAPINFO*>(block.data());
    info->bmiHeader.biSize = 40;
    info->bmiHeader.biWidth = 3;
    info->bmiHeader.biHeight = 2;
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = 24;
    EXPECT_EQ(GetDIBits(canvas.dc(), canvas.bitmap(), 0, 2, nullptr, info, DIB_RGB_COLORS), 2);
    EXPECT_EQ(info->bmiHeader.biSizeImage, 24u);  // (24 * 3 + 31) / 32 * 4 = 12 bytes a row
    std::vector<BYTE> bits(info->bmiHeader.biSizeImage, 0xEE);
    // Win32 wants the bitmap out of any DC here; the layer reads it either way.
    EXPECT_EQ(GetDIBits(canvas.dc(), canvas.bitmap(), 0, 2, bits.data(), info, DIB_RGB_COLORS), 2);
    // The first stored row is the bottom one, pixels as blue, green, red bytes: pixel 2 is blue.
    EXPECT_EQ(bits[6], 0xFF);
    EXPECT_EQ(bits[7], 0x00);
    EXPECT_EQ(bits[8], 0x00);
    EXPECT_EQ(bits[9], 0x00);  // padding
    // The top row follows after 12 bytes; its pixel 0 is red.
    EXPECT_EQ(bits[12 + 2], 0xFF);
    EXPECT_EQ(bits[12 + 0], 0x00);

    info->bmiHeader.biBitCount = 1;
    info->bmiHeader.biSizeImage = 0;
    EXPECT_EQ(GetDIBits(canvas.dc(), canvas.bitmap(), 0, 2, nullptr, info, DIB_RGB_COLORS), 2);
    EXPECT_EQ(info->bmiHeader.biSizeImage, 8u);
    EXPECT_EQ(info->bmiColors[1].rgbRed, 255);
    EXPECT_EQ(info->bmiColors[0].rgbRed, 0);
}

TEST(GdiDib, RoundTripThroughADeviceBitmap)
{
    for (int bitCount : {1, 4, 8, 24, 32}) {
        std::vector<COLORREF> palette;
        if (bitCount == 1) palette = {RGB(0, 0, 0), kWhite};
        if (bitCount == 4 || bitCount == 8) palette = {RGB(0, 0, 0), kRed, kWhite, kBlue};
        PackedDib dib = MakeDib(5, 3, bitCount, palette);
        for (int r = 0; r < 3; ++r) StorageRow(dib, r)[0] = BYTE(0x40 * (r + 1));
        HDC screen = GetDC(nullptr);
        HBITMAP bitmap = CreateDIBitmap(screen, &dib.Info()->bmiHeader, CBM_INIT, dib.Bits(), dib.Info(), DIB_RGB_COLORS);
        ASSERT_NE(bitmap, nullptr) << bitCount;
        PackedDib back = MakeDib(5, 3, bitCount, std::vector<COLORREF>(bitCount <= 8 ? size_t(1) << bitCount : 0));
        ASSERT_EQ(GetDIBits(screen, bitmap, 0, 3, back.bytes.data() + back.bitsOffset,
                            reinterpret_cast<BITMAPINFO*>(back.bytes.data()), DIB_RGB_COLORS),
                  3);
        // Decoding both gives the same picture.
        Canvas a(5, 3), b(5, 3);
        SetDIBitsToDevice(a.dc(), 0, 0, 5, 3, 0, 0, 0, 3, dib.Bits(), dib.Info(), DIB_RGB_COLORS);
        SetDIBitsToDevice(b.dc(), 0, 0, 5, 3, 0, 0, 0, 3, back.Bits(), back.Info(), DIB_RGB_COLORS);
        EXPECT_EQ(a.Picture({}), b.Picture({})) << bitCount;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) EXPECT_EQ(a.At(x, y), b.At(x, y)) << bitCount << " " << x << "," << y;
        DeleteObject(bitmap);
        ReleaseDC(nullptr, screen);
    }
}

// Damaged headers are refused before any pixel is read.
TEST(GdiDib, DamagedHeadersAreRefused)
{
    struct Case { const char* what; size_t offset; uint32_t value; int bytes; } cases[] = {
        {"header size 20", 0, 20, 4},       {"zero width", 4, 0, 4},          {"negative width", 4, 0xFFFFFFFE, 4},
        {"zero height", 8, 0, 4},           {"two planes", 12, 2, 2},         {"3 bits per pixel", 14, 3, 2},
        {"run-length", 16, BI_RLE8, 4},     {"bit fields", 16, BI_BITFIELDS, 4},
        {"image size too small", 20, 4, 4}, {"huge width", 4, 0x7FFFFFFF, 4}, {"lowest height", 8, 0x80000000, 4},
    };
    for (const Case& c : cases) {
        PackedDib dib = MakeDib(4, 4, 8, {kRed, kGreen});
        for (int i = 0; i < c.bytes; ++i) dib.bytes[c.offset + size_t(i)] = BYTE(c.value >> (8 * i));
        Canvas canvas(4, 4);
        EXPECT_EQ(StretchDIBits(canvas.dc(), 0, 0, 4, 4, 0, 0, 4, 4, dib.Bits(), dib.Info(), DIB_RGB_COLORS, SRCCOPY), 0)
            << c.what;
        EXPECT_EQ(SetDIBitsToDevice(canvas.dc(), 0, 0, 4, 4, 0, 0, 0, 4, dib.Bits(), dib.Info(), DIB_RGB_COLORS), 0)
            << c.what;
        HDC screen = GetDC(nullptr);
        EXPECT_EQ(CreateDIBitmap(screen, &dib.Info()->bmiHeader, CBM_INIT, dib.Bits(), dib.Info(), DIB_RGB_COLORS),
                  nullptr)
            << c.what;
        ReleaseDC(nullptr, screen);
        EXPECT_EQ(canvas.At(0, 0), kWhite) << c.what;
    }
}

// When the memory a DIB lies in is known, a header claiming more than the block holds is
// refused; without that knowledge only the header's own sizes can be checked.
TEST(GdiDib, NothingIsReadPastAKnownBlock)
{
    using pn::gdi::DibFormat;
    static std::vector<BYTE>* block = nullptr;
    PackedDib dib = MakeDib(8, 8, 24, {});
    dib.bytes.resize(dib.bitsOffset + 24 * 4);  // half the rows
    block = &dib.bytes;
    DibFormat::SetBlockExtentQuery([](const void* p) -> size_t {
        const BYTE* at = static_cast<const BYTE*>(p);
        if (at < block->data() || at >= block->data() + block->size()) return SIZE_MAX;
        return size_t(block->data() + block->size() - at);
    });
    Canvas canvas(8, 8);
    EXPECT_EQ(StretchDIBits(canvas.dc(), 0, 0, 8, 8, 0, 0, 8, 8, dib.Bits(), dib.Info(), DIB_RGB_COLORS, SRCCOPY), 0);
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(CreateDIBitmap(screen, &dib.Info()->bmiHeader, CBM_INIT, dib.Bits(), dib.Info(), DIB_RGB_COLORS), nullptr);
    // The rows that are there may still be set.
    EXPECT_EQ(SetDIBitsToDevice(canvas.dc(), 0, 0, 8, 4, 0, 0, 0, 4, dib.Bits(), dib.Info(), DIB_RGB_COLORS), 4);
    // A header cut short by its block.
    std::vector<BYTE> shortHeader(dib.bytes.begin(), dib.bytes.begin() + 30);
    block = &shortHeader;
    EXPECT_EQ(StretchDIBits(canvas.dc(), 0, 0, 8, 8, 0, 0, 8, 8, dib.Bits(),
                            reinterpret_cast<const BITMAPINFO*>(shortHeader.data()), DIB_RGB_COLORS, SRCCOPY),
              0);
    ReleaseDC(nullptr, screen);
    DibFormat::SetBlockExtentQuery(nullptr);
}

TEST(GdiDib, CoreHeaderWithTripleColourTable)
{
    std::vector<BYTE> bytes(12 + 2 * 3 + 4, 0);
    bytes[0] = 12;
    bytes[4] = 2;   // width
    bytes[6] = 1;   // height
    bytes[8] = 1;   // planes
    bytes[10] = 1;  // bits
    bytes[12 + 0] = 0xFF;  // entry 0 blue (B, G, R)
    bytes[12 + 5] = 0xFF;  // entry 1 red
    bytes[18] = 0x40;      // pixels 0, 1
    Canvas canvas(2, 1);
    EXPECT_EQ(SetDIBitsToDevice(canvas.dc(), 0, 0, 2, 1, 0, 0, 0, 1, bytes.data() + 18,
                                reinterpret_cast<const BITMAPINFO*>(bytes.data()), DIB_RGB_COLORS),
              1);
    EXPECT_EQ(canvas.At(0, 0), kBlue);
    EXPECT_EQ(canvas.At(1, 0), kRed);
}

// Bottom-up source rectangles count from the bottom row, and a band of scan lines sets only
// the rows it holds.
TEST(GdiDib, SetDIBitsToDeviceSourceRowsAndBands)
{
    PackedDib dib = MakeDib(1, 4, 8, {kRed, kGreen, kBlue, kWhite});
    for (int r = 0; r < 4; ++r) StorageRow(dib, r)[0] = BYTE(r);  // stored row r (from the bottom) has colour r
    const std::map<COLORREF, char> legend{{kRed, '0'}, {kGreen, '1'}, {kBlue, '2'}, {kWhite, '3'}, {RGB(0, 0, 0), '#'}};
    Canvas window(1, 2, RGB(0, 0, 0));
    EXPECT_EQ(SetDIBitsToDevice(window.dc(), 0, 0, 1, 2, 0, 1, 0, 4, dib.Bits(), dib.Info(), DIB_RGB_COLORS), 4);
    EXPECT_EQ(window.Picture(legend), "2\n1\n");
    Canvas band(1, 4, RGB(0, 0, 0));
    EXPECT_EQ(SetDIBitsToDevice(band.dc(), 0, 0, 1, 4, 0, 0, 2, 2, StorageRow(dib, 2), dib.Info(), DIB_RGB_COLORS), 2);
    EXPECT_EQ(band.Picture(legend), "3\n2\n#\n#\n");
}
