/*
 * Loads pictures from registered PNG data and from the system set, draws them, and saves canvases
 * back to PNG. The tests use cairo directly at both ends: to encode the source image in memory,
 * and to decode a saved file and check its pixels. A picture has to be registered before it can be
 * loaded by name or number, and nothing here takes it out again.
 */
#include "GdiTestSupport.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace {

// Write callback for cairo, which may deliver the PNG in several pieces; adding each at the end
// keeps them in order. The closure must point to a std::vector<BYTE>.
cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::vector<BYTE>*>(closure)->insert(static_cast<std::vector<BYTE>*>(closure)->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// A 4 x 2 PNG: left half opaque red, right half transparent.
std::vector<BYTE> MakePng()
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 2);
    cairo_t* cr = cairo_create(surface);
    // A new ARGB32 surface starts fully transparent, so painting just the left 2 x 2 pixels leaves
    // the right half clear.
    cairo_rectangle(cr, 0, 0, 2, 2);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_fill(cr);
    cairo_destroy(cr);
    std::vector<BYTE> png;
    cairo_surface_write_to_png_stream(surface, Append, &png);
    cairo_surface_destroy(surface);
    return png;
}

// A non-null instance asks for the program's own pictures, while nullptr asks for the system ones.
// The value is only handed on and never read through here.
HINSTANCE const kProgram = reinterpret_cast<HINSTANCE>(0x400000);

}  // namespace

TEST(GdiPicture, BitmapsAndIconsFromTheResourceTable)
{
    std::vector<BYTE> png = MakePng();
    ASSERT_TRUE(PnRegisterPicture(PN_PICTURE_BITMAP, "Logo", png.data(), png.size(), 0, 0));
    // The same PNG is registered under a number, so both kinds of key are covered.
    ASSERT_TRUE(PnRegisterPicture(PN_PICTURE_ICON, MAKEINTRESOURCEA(7), png.data(), png.size(), 0, 0));

    // Names compare without case; a bitmap has no transparency, so it lies on white.
    HBITMAP logo = LoadBitmapA(kProgram, "LOGO");
    ASSERT_NE(logo, nullptr);
    BITMAP info{};
    GetObjectA(logo, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 4);
    EXPECT_EQ(info.bmHeight, 2);
    // Pixels are read through a DC, so the bitmap has to be selected into a memory DC first, and
    // taken out again before either is deleted.
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, logo);
    EXPECT_EQ(GetPixel(memory, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(memory, 3, 1), RGB(255, 255, 255));
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(logo);
    EXPECT_EQ(LoadBitmapA(kProgram, "Missing"), nullptr);

    // An icon is drawn over what is there and clipped like everything else.
    HICON icon = LoadIconA(kProgram, MAKEINTRESOURCEA(7));
    ASSERT_NE(icon, nullptr);
    // Loading the same icon twice gives the same handle, so callers share it.
    EXPECT_EQ(LoadIconA(kProgram, MAKEINTRESOURCEA(7)), icon);
    Canvas canvas(6, 2, RGB(0, 0, 255));
    // Only row 0 may be painted. With the icon at x = 1, its red half lands on columns 1 and 2,
    // and its transparent half leaves columns 3 and 4 blue.
    IntersectClipRect(canvas.dc(), 0, 0, 6, 1);
    EXPECT_TRUE(DrawIcon(canvas.dc(), 1, 0, icon));
    // The clip must go before the picture is taken, since pixels outside it cannot be read and
    // would come out as '?'.
    SelectClipRgn(canvas.dc(), nullptr);
    const std::map<COLORREF, char> legend{{RGB(255, 0, 0), 'r'}, {RGB(0, 0, 255), 'b'}};
    EXPECT_EQ(canvas.Picture(legend), "brrbbb\nbbbbbb\n");
    EXPECT_TRUE(DestroyIcon(icon));
    // Destroying the shared icon must not remove the picture from the table: it can still be
    // loaded.
    EXPECT_NE(LoadIconA(kProgram, MAKEINTRESOURCEA(7)), nullptr);
}

TEST(GdiPicture, SystemPictures)
{
    for (LPCSTR id : {IDI_APPLICATION, IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK}) {
        HICON icon = LoadIconA(nullptr, id);
        ASSERT_NE(icon, nullptr);
        Canvas canvas(32, 32);
        EXPECT_TRUE(DrawIcon(canvas.dc(), 0, 0, icon));
        int painted = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) painted += canvas.At(x, y) != RGB(255, 255, 255);
        // Asks only that a fair part of the 1024 pixels is no longer white, not what the icon
        // looks like.
        EXPECT_GT(painted, 200) << reinterpret_cast<ULONG_PTR>(id);
    }
    HBITMAP close = LoadBitmapA(nullptr, MAKEINTRESOURCEA(OBM_CLOSE));
    ASSERT_NE(close, nullptr);
    BITMAP info{};
    GetObjectA(close, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 32);
    EXPECT_EQ(info.bmHeight, 16);
    DeleteObject(close);
}

TEST(GdiPicture, PixelsGoToPng)
{
    Canvas canvas(3, 2);
    SetPixel(canvas.dc(), 2, 1, RGB(10, 200, 30));
    std::string path = ScratchPath("gdi-three-by-two.png");
    ASSERT_TRUE(PnSaveDCToPng(canvas.dc(), path.c_str()));
    cairo_surface_t* read = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(read), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(read), 3);
    auto* pixels = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(read));
    // The stride is in bytes and is divided by 4 to count 32-bit pixels, so stride + 2 is the
    // pixel at (2, 1).
    int stride = cairo_image_surface_get_stride(read) / 4;
    // cairo keeps red in the high colour byte, whereas COLORREF has it in the low one: 10, 200, 30
    // reads as 0x0AC81E. Swapped channels would show here. The mask drops the top byte.
    EXPECT_EQ(pixels[stride + 2] & 0xFFFFFF, 0x0AC81Eu);
    cairo_surface_destroy(read);
    // The bitmap is still selected into the canvas DC at this point, and saving it has to work all
    // the same.
    EXPECT_TRUE(PnSaveBitmapToPng(canvas.bitmap(), path.c_str()));
    std::remove(path.c_str());
    // An information context has no pixels behind it, so saving it must fail.
    HDC ic = CreateICA(nullptr, "Pennaril PDF", nullptr, nullptr);
    EXPECT_FALSE(PnSaveDCToPng(ic, path.c_str()));
    DeleteDC(ic);
}

// One drawing of much of the layer, left in the scratch folder for a person to look at.
TEST(GdiPicture, SampleSheet)
{
    Canvas canvas(240, 120, RGB(128, 128, 128));
    HDC dc = canvas.dc();
    static const BYTE patterns[10][8] = {
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, {0, 0, 0, 0, 0, 0, 0, 0},
        {0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F}, {0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
        {0x03, 0x03, 0x03, 0x03, 0x03, 0x03, 0x03, 0x03}, {0, 0, 0, 0, 0, 0, 0xFF, 0xFF},
        {0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77}, {0, 0xFF, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0xFF},
        {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}, {0x77, 0xFF, 0xDD, 0xFF, 0x77, 0xFF, 0xDD, 0xFF}};
    // A monochrome pattern brush takes its colours from the DC: 0 bits are painted in the text
    // colour and 1 bits in the background colour.
    SetTextColor(dc, RGB(0, 0, 128));
    for (int i = 0; i < 10; ++i) {
        // CreateBitmap expects each scan line padded to 16 bits, so every pattern byte gets a WORD
        // of its own.
        WORD bits[8];
        for (int r = 0; r < 8; ++r) bits[r] = patterns[i][r];
        HBITMAP bitmap = CreateBitmap(8, 8, 1, 1, bits);
        HBRUSH brush = CreatePatternBrush(bitmap);
        // The brush keeps its own copy of the pattern, so the bitmap can go before the brush is
        // used.
        DeleteObject(bitmap);
        // Swatches are 20 pixels wide, 23 apart; the last one ends at 4 + 9 * 23 + 20 = 231,
        // within the 240 of the canvas.
        RECT r{4 + i * 23, 4, 4 + i * 23 + 20, 36};
        FillRect(dc, &r, brush);
        DeleteObject(brush);
    }
    // The hatch styles are consecutive numbers from 0, so the style also serves as the column.
    for (int style = HS_HORIZONTAL; style <= HS_DIAGCROSS; ++style) {
        HBRUSH hatch = CreateHatchBrush(style, RGB(160, 0, 0));
        RECT r{4 + style * 23, 40, 4 + style * 23 + 20, 70};
        FillRect(dc, &r, hatch);
        DeleteObject(hatch);
    }
    HPEN wide = CreatePen(PS_SOLID, 7, RGB(0, 160, 0));
    HGDIOBJ oldPen = SelectObject(dc, wide);
    MoveToEx(dc, 150, 50, nullptr);
    LineTo(dc, 225, 60);
    LineTo(dc, 200, 105);
    SelectObject(dc, oldPen);
    DeleteObject(wide);
    HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
    HGDIOBJ oldBrush = SelectObject(dc, yellow);
    POINT triangle[] = {{10, 80}, {60, 115}, {5, 115}};
    Polygon(dc, triangle, 3);
    SelectObject(dc, oldBrush);
    DeleteObject(yellow);
    HPEN dotted = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
    oldPen = SelectObject(dc, dotted);
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, 70, 78, 130, 116);
    SelectObject(dc, oldPen);
    DeleteObject(dotted);
    SetROP2(dc, R2_NOT);
    SelectObject(dc, GetStockObject(NULL_PEN));
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    // Inverts what is already drawn, so it must follow the other figures. On the bare grey 128
    // only becomes 127, so the effect shows where it crosses the swatches and the wide line.
    Rectangle(dc, 90, 20, 180, 90);
    SetROP2(dc, R2_COPYPEN);
    DrawIcon(dc, 140, 84, LoadIconA(nullptr, IDI_EXCLAMATION));
    DrawIcon(dc, 176, 84, LoadIconA(nullptr, IDI_QUESTION));
    EXPECT_TRUE(PnSaveDCToPng(dc, ScratchPath("gdi-sample-sheet.png").c_str()));
}
