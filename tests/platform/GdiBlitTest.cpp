/*
 * Checks copies between memory bitmaps by comparing pixels read back from the target with values
 * worked out by hand. A test fills small canvases with known colours, runs a blit through their
 * DCs, and reads single pixels or the canvas as text, where # stands for black. Raster operations,
 * monochrome conversion, stretching, overlap and clipping are covered this way, along with the
 * ownership rules for bitmaps. Objects selected by hand are swapped back out before they are
 * deleted, because a selected bitmap refuses deletion.
 */
#include "GdiTestSupport.h"

#include <gtest/gtest.h>

// Each ternary operation on one pattern, source and destination value, channel by channel.
TEST(GdiBlit, TernaryRasterOperations)
{
    // In each channel the three bytes together run through the eight possible combinations of
    // pattern, source and destination bit. One pixel therefore exercises the whole truth table of
    // an operation, and a wrong operation cannot match by luck.
    const COLORREF P = RGB(0xF0, 0xF0, 0x0F), S = RGB(0xCC, 0x33, 0xCC), D = RGB(0xAA, 0xAA, 0x55);
    auto expect = [](unsigned p, unsigned s, unsigned d, DWORD rop) -> unsigned {
        switch (rop) {
        case SRCCOPY: return s;
        case SRCAND: return s & d;
        case SRCPAINT: return s | d;
        case SRCINVERT: return s ^ d;
        // The operands are 32-bit unsigned, so inverting one also sets the 24 bits above the
        // channel; the mask brings the result back to a byte.
        case NOTSRCCOPY: return ~s & 0xFF;
        case SRCERASE: return s & ~d & 0xFF;
        case MERGECOPY: return p & s;
        case PATCOPY: return p;
        case PATINVERT: return p ^ d;
        case DSTINVERT: return ~d & 0xFF;
        case BLACKNESS: return 0;
        case WHITENESS: return 0xFF;
        }
        return 0x1234;
    };
    for (DWORD rop : {SRCCOPY, SRCAND, SRCPAINT, SRCINVERT, NOTSRCCOPY, SRCERASE, MERGECOPY, PATCOPY, PATINVERT,
                      DSTINVERT, BLACKNESS, WHITENESS}) {
        // The destination is an operand too, so both canvases are made afresh for each code. For
        // red, SRCERASE gives 0xCC & ~0xAA = 0x44.
        Canvas source(2, 2, S), target(2, 2, D);
        HBRUSH brush = CreateSolidBrush(P);
        HGDIOBJ old = SelectObject(target.dc(), brush);
        EXPECT_TRUE(BitBlt(target.dc(), 0, 0, 2, 2, source.dc(), 0, 0, rop));
        COLORREF got = target.At(1, 1);
        COLORREF want = RGB(expect(GetRValue(P), GetRValue(S), GetRValue(D), rop),
                            expect(GetGValue(P), GetGValue(S), GetGValue(D), rop),
                            expect(GetBValue(P), GetBValue(S), GetBValue(D), rop));
        EXPECT_EQ(got, want) << std::hex << rop;
        SelectObject(target.dc(), old);
        DeleteObject(brush);
    }
}

TEST(GdiBlit, SourceInvertTwiceRestores)
{
    Canvas source(4, 4, RGB(0x12, 0x80, 0xFE)), target(4, 4, RGB(0x33, 0x44, 0x55));
    BitBlt(target.dc(), 1, 1, 2, 2, source.dc(), 0, 0, SRCINVERT);
    // Red is 0x33 ^ 0x12 = 0x21, green 0x44 ^ 0x80 = 0xC4 and blue 0x55 ^ 0xFE = 0xAB. Applying
    // the same source again cancels it.
    EXPECT_EQ(target.At(1, 1), RGB(0x21, 0xC4, 0xAB));
    BitBlt(target.dc(), 1, 1, 2, 2, source.dc(), 0, 0, SRCINVERT);
    EXPECT_EQ(target.At(1, 1), RGB(0x33, 0x44, 0x55));
    // This pixel lies outside the 2 x 2 target at (1, 1), so neither blit may touch it.
    EXPECT_EQ(target.At(0, 0), RGB(0x33, 0x44, 0x55));
}

// A monochrome source paints 0 bits in the destination's text colour and 1 bits in its
// background colour; a colour source onto a monochrome bitmap gives 1 where it had the source
// DC's background colour.
TEST(GdiBlit, MonochromeAndColourConvertThroughDcColours)
{
    // The low byte 0xA0 comes first in memory and its top bit is the leftmost pixel.
    WORD bits[1] = {0x00A0};  // 1 0 1 0
    HBITMAP mono = CreateBitmap(4, 1, 1, 1, bits);
    HDC monoDc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(monoDc, mono);
    Canvas target(4, 1);
    SetTextColor(target.dc(), RGB(255, 0, 0));
    SetBkColor(target.dc(), RGB(0, 0, 255));
    BitBlt(target.dc(), 0, 0, 4, 1, monoDc, 0, 0, SRCCOPY);
    EXPECT_EQ(target.At(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(target.At(1, 0), RGB(255, 0, 0));

    Canvas colour(4, 1, RGB(10, 20, 30));
    SetPixel(colour.dc(), 2, 0, RGB(200, 100, 0));
    SetBkColor(colour.dc(), RGB(10, 20, 30));
    BitBlt(monoDc, 0, 0, 4, 1, colour.dc(), 0, 0, SRCCOPY);
    // The fill colour equals the source DC's background, so pixel 0 becomes a 1 bit, read back as
    // white. Pixel 2 differs and becomes 0; it held a 1 before, which shows that the blit wrote
    // it.
    EXPECT_EQ(GetPixel(monoDc, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(monoDc, 2, 0), RGB(0, 0, 0));
    SelectObject(monoDc, old);
    DeleteObject(mono);
    DeleteDC(monoDc);
}

TEST(GdiBlit, CompatibleBitmapFollowsTheTargetDc)
{
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAP info{};
    // A fresh memory DC holds a one-bit bitmap, so a bitmap compatible with it is monochrome.
    HBITMAP fromMemory = CreateCompatibleBitmap(memory, 8, 8);
    GetObjectA(fromMemory, sizeof info, &info);
    EXPECT_EQ(info.bmBitsPixel, 1);
    HBITMAP fromScreen = CreateCompatibleBitmap(screen, 8, 8);
    GetObjectA(fromScreen, sizeof info, &info);
    EXPECT_EQ(info.bmBitsPixel, 32);
    EXPECT_EQ(info.bmWidth, 8);
    // Eight pixels of four bytes each make a 32-byte row.
    EXPECT_EQ(info.bmWidthBytes, 32);
    EXPECT_EQ(info.bmPlanes, 1);
    EXPECT_EQ(CreateCompatibleBitmap(screen, -1, 4), nullptr);
    DeleteObject(fromMemory);
    DeleteObject(fromScreen);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

TEST(GdiBlit, StretchBltScalesAndMirrors)
{
    Canvas source(2, 1);
    SetPixel(source.dc(), 0, 0, RGB(0, 0, 0));
    Canvas target(4, 2, RGB(0, 255, 0));
    SetStretchBltMode(target.dc(), COLORONCOLOR);
    EXPECT_TRUE(StretchBlt(target.dc(), 0, 0, 4, 2, source.dc(), 0, 0, 2, 1, SRCCOPY));
    EXPECT_EQ(target.Picture(), "##..\n##..\n");
    // A negative width runs left from x = 4 and covers columns 0 to 3, so source pixel 0 lands on
    // the right. The height of 1 leaves the second row as the first stretch drew it.
    EXPECT_TRUE(StretchBlt(target.dc(), 4, 0, -4, 1, source.dc(), 0, 0, 2, 1, SRCCOPY));
    EXPECT_EQ(target.Picture(), "..##\n##..\n");
}

// Each target pixel stands for four source pixels, and the black one at x = 5 falls in the second
// group. BLACKONWHITE combines a group with AND, so one black pixel darkens the result, while
// COLORONCOLOR drops the surplus columns and loses it.
TEST(GdiBlit, ShrinkingKeepsBlackLinesInBlackOnWhiteMode)
{
    Canvas source(8, 1);
    SetPixel(source.dc(), 5, 0, RGB(0, 0, 0));
    for (int mode : {BLACKONWHITE, COLORONCOLOR}) {
        Canvas target(2, 1);
        SetStretchBltMode(target.dc(), mode);
        StretchBlt(target.dc(), 0, 0, 2, 1, source.dc(), 0, 0, 8, 1, SRCCOPY);
        EXPECT_EQ(target.Picture(), mode == BLACKONWHITE ? ".#\n" : "..\n") << mode;
    }
}

TEST(GdiBlit, OverlappingCopyWithinOneSurface)
{
    Canvas canvas(6, 1);
    SetPixel(canvas.dc(), 0, 0, RGB(0, 0, 0));
    SetPixel(canvas.dc(), 1, 0, RGB(0, 0, 0));
    // Source and target share pixels 1 to 4, so the result must come from the values before the
    // copy. Copying in place from left to right would reread pixels just written and smear black
    // across the row.
    BitBlt(canvas.dc(), 1, 0, 5, 1, canvas.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(canvas.Picture(), "###...\n");
}

TEST(GdiBlit, ClippedByTheDestinationAndLimitedToTheSource)
{
    Canvas source(3, 3, RGB(0, 0, 0));
    Canvas target(6, 4);
    HRGN clip = CreateRectRgn(0, 0, 6, 2);
    SelectClipRgn(target.dc(), clip);
    // The DC keeps its own copy of the clip region, so the handle can go before the blit.
    DeleteObject(clip);
    // The source has 3 x 3 pixels: the rest of the 5 x 4 blit leaves the destination alone.
    BitBlt(target.dc(), 1, 1, 5, 3, source.dc(), 0, 0, SRCCOPY);
    SelectClipRgn(target.dc(), nullptr);
    // The source reaches x = 1 to 3 and y = 1 to 3, but the clip ends above y = 2, which leaves
    // three pixels in row 1.
    EXPECT_EQ(target.Picture(), "......\n.###..\n......\n......\n");
}

TEST(GdiBlit, LoadedStyleBitmapCopiesAtItsOwnSize)
{
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 3, 2);  // new bitmaps are black
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(memory, bitmap);
    EXPECT_NE(old, nullptr);
    // A bitmap is in one DC at a time and is not deleted while selected.
    HDC other = CreateCompatibleDC(screen);
    EXPECT_EQ(SelectObject(other, bitmap), nullptr);
    EXPECT_FALSE(DeleteObject(bitmap));
    Canvas target(4, 3);
    BitBlt(target.dc(), 1, 1, 3, 2, memory, 0, 0, SRCCOPY);
    EXPECT_EQ(target.Picture(), "....\n.###\n.###\n");
    // Putting the old bitmap back releases this one, and only then does the DeleteObject that
    // failed above succeed.
    EXPECT_EQ(SelectObject(memory, old), bitmap);
    EXPECT_TRUE(DeleteObject(bitmap));
    DeleteDC(other);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}
