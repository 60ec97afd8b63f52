// Coordinates, sizes and font heights at the ends of their ranges (from a damaged document or a
// metafile) must draw nothing wrong and never overflow: each call below once aborted under the
// sanitizers or ran for seconds.
#include "GdiTestSupport.h"
#include "WindowFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Calls the drawing, stretching, bitmap, font, text and window functions with values at or near
// the ends of int, where adding, negating or multiplying no longer fits in 32 bits. The drawing
// tests work on a small Canvas and compare its Picture, where a dot is an untouched white pixel
// and # a black one. Blank builds the picture of a canvas nothing reached, each row ended by a
// newline. Several calls have no expectation of their own: running through them without an abort
// is the check.
std::string Blank(int width, int height)
{
    std::string rows;
    for (int y = 0; y < height; ++y) rows += std::string(size_t(width), '.') + "\n";
    return rows;
}

// Each case gets a fresh white canvas and a black source, so a coordinate that wraps around into
// view leaves a mark that Blank does not have.
TEST(ExtremeCoordinates, DrawingCallsAtTheIntLimitsStayOffTheCanvas)
{
    struct Case {
        const char* what;
        std::function<void(HDC, HDC)> draw;
    };
    const Case cases[] = {
        {"PatBlt at 2^30", [](HDC dc, HDC) { PatBlt(dc, 1 << 30, 1 << 30, 1 << 30, 1 << 30, BLACKNESS); }},
        {"PatBlt from INT_MAX", [](HDC dc, HDC) { PatBlt(dc, INT_MAX, 0, INT_MAX, 4, BLACKNESS); }},
        {"BitBlt at INT_MAX-5", [](HDC dc, HDC src) { BitBlt(dc, INT_MAX - 5, INT_MAX - 5, 100, 100, src, 0, 0, SRCCOPY); }},
        {"BitBlt from INT_MAX-5", [](HDC dc, HDC src) { BitBlt(dc, 0, 0, 8, 8, src, INT_MAX - 5, INT_MAX - 5, SRCCOPY); }},
        {"StretchBlt width INT_MIN",
         [](HDC dc, HDC src) { StretchBlt(dc, 0, 0, INT_MIN, INT_MIN, src, 0, 0, 4, 4, SRCCOPY); }},
        {"StretchBlt source width INT_MIN",
         [](HDC dc, HDC src) { StretchBlt(dc, 100, 0, 8, 8, src, 0, 0, INT_MIN, INT_MIN, SRCCOPY); }},
        {"Rectangle after window origin INT_MIN",
         [](HDC dc, HDC) {
             // With this origin the device position of INT_MAX - 10 is 2,147,483,637 +
             // 2,147,483,648 = 4,294,967,285, which wraps to a small negative number in 32 bits.
             SetWindowOrgEx(dc, INT_MIN, INT_MIN, nullptr);
             SelectObject(dc, GetStockObject(BLACK_BRUSH));
             Rectangle(dc, INT_MAX - 10, INT_MAX - 10, INT_MAX, INT_MAX);
         }},
        {"offsets past the viewport's range",
         [](HDC dc, HDC) {
             // 70,000 steps of 32,767 add up to 2,293,690,000, past INT_MAX, so the running origin
             // itself has to be kept in range.
             for (int i = 0; i < 70000; ++i) OffsetViewportOrgEx(dc, 32767, 32767, nullptr);
             Rectangle(dc, 0, 0, 10, 10);
             OffsetWindowOrgEx(dc, INT_MAX, INT_MAX, nullptr);
             // The second offset takes the sum past INT_MAX; the first alone still fits.
             OffsetWindowOrgEx(dc, INT_MAX, INT_MAX, nullptr);
             Rectangle(dc, 0, 0, 10, 10);
         }},
        {"huge scale with a wide pen",
         [](HDC dc, HDC) {
             // The mode comes first, since the extents can be set only in a mode that allows them.
             SetMapMode(dc, MM_ANISOTROPIC);
             SetWindowExtEx(dc, 1, 1, nullptr);
             SetViewportExtEx(dc, 32767, 32767, nullptr);
             // One logical unit is now 32,767 pixels, so logical 10 falls at 327,670 + 100 =
             // 327,770, well beyond half the pen's width from the canvas.
             SetViewportOrgEx(dc, 100, 100, nullptr);
             HPEN pen = CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
             HGDIOBJ old = SelectObject(dc, pen);
             // The pen is 98,301 pixels wide here; the figures lie beyond its half.
             POINT points[3] = {{10, 10}, {32767, 10}, {32767, 32767}};
             MoveToEx(dc, 10, 32767, nullptr);
             LineTo(dc, 32767, 10);
             Polyline(dc, points, 3);
             Polygon(dc, points, 3);
             Rectangle(dc, 32000, 32000, 32767, 32767);
             // A pen still selected into a device context cannot be deleted, so the old one goes
             // back first.
             SelectObject(dc, old);
             DeleteObject(pen);
         }},
    };
    for (const Case& c : cases) {
        Canvas canvas(8, 8);
        Canvas source(4, 4, RGB(0, 0, 0));
        c.draw(canvas.dc(), source.dc());
        // Some cases leave the mode and the origins changed. Logical and device units must agree
        // again before the picture is read.
        SetMapMode(canvas.dc(), MM_TEXT);
        SetWindowOrgEx(canvas.dc(), 0, 0, nullptr);
        SetViewportOrgEx(canvas.dc(), 0, 0, nullptr);
        EXPECT_EQ(canvas.Picture(), Blank(8, 8)) << c.what;
    }
}

// A shrinking blit does work for the pixels it writes, not for the source: the part outside
// the source bitmap leaves the destination alone, and a large source is sampled.
TEST(ExtremeCoordinates, ShrinkingBlitCostFollowsTheDestination)
{
    Canvas source(64, 64, RGB(0, 0, 0));
    // The three modes combine source pixels differently, and each could loop over the whole source
    // rectangle.
    for (int mode : {BLACKONWHITE, COLORONCOLOR, HALFTONE}) {
        Canvas canvas(64, 64);
        SetStretchBltMode(canvas.dc(), mode);
        EXPECT_TRUE(StretchBlt(canvas.dc(), 0, 0, 1, 1, source.dc(), 0, 0, 32767, 32767, SRCCOPY));
        // 46,340 is the largest side whose square, 2,147,395,600, still fits in an int. Each
        // destination pixel stands for about 724 source pixels a side, far more than the 64 that
        // exist.
        EXPECT_TRUE(StretchBlt(canvas.dc(), 0, 0, 64, 64, source.dc(), 0, 0, 46340, 46340, SRCCOPY));
        EXPECT_EQ(canvas.At(0, 0), RGB(255, 255, 255)) << mode;  // source partly outside: left alone
    }
    Canvas large(4000, 4000, RGB(0, 0, 0));
    Canvas canvas(2, 2);
    SetStretchBltMode(canvas.dc(), HALFTONE);
    // The source is black throughout, so the result is the same whichever of its 16 million pixels
    // are sampled.
    EXPECT_TRUE(StretchBlt(canvas.dc(), 0, 0, 2, 2, large.dc(), 0, 0, 4000, 4000, SRCCOPY));
    EXPECT_EQ(canvas.Picture(), "##\n##\n");
}

// 16384 times 16384 is exactly 2 to the 28th, and INT_MAX times 2 does not fit in an int. The 16
// by 16 bitmap shows that the size, not the screen context, is what gets refused.
TEST(ExtremeCoordinates, BitmapsOfTwoTo28PixelsAreRefused)
{
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(screen, 16384, 16384), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(screen, INT_MAX, 2), nullptr);
    HBITMAP fits = CreateCompatibleBitmap(screen, 16, 16);
    EXPECT_NE(fits, nullptr);
    DeleteObject(fits);
    ReleaseDC(nullptr, screen);
}

// Font sizes from a damaged document are made at a size some page could need, and text drawn
// and measured with them stays in range.
TEST(ExtremeCoordinates, FontsOfExtremeSizesDrawAndMeasure)
{
    struct Case {
        LONG height, width;
    };
    // A negative height asks for a character height and a positive one for a cell height, so both
    // signs are tried. INT_MIN is the one value whose negation does not fit in a LONG.
    const Case cases[] = {{INT_MIN, 0}, {INT_MAX, 0}, {-1000000000, 0}, {20000, 0}, {12, INT_MAX}, {12, INT_MIN},
                          {INT_MIN, INT_MIN}};
    for (const Case& c : cases) {
        LOGFONTA font{};
        font.lfHeight = c.height;
        font.lfWidth = c.width;
        font.lfCharSet = ANSI_CHARSET;
        std::strcpy(font.lfFaceName, "DejaVu Sans");
        HFONT made = CreateFontIndirectA(&font);
        ASSERT_NE(made, nullptr) << c.height << " " << c.width;
        Canvas canvas(16, 16);
        HGDIOBJ old = SelectObject(canvas.dc(), made);
        TextOutA(canvas.dc(), 0, 0, "WWWWWWWWWW", 10);
        SIZE size{};
        EXPECT_TRUE(GetTextExtentPoint32A(canvas.dc(), "WWWWWWWWWW", 10, &size)) << c.height << " " << c.width;
        EXPECT_GE(size.cx, 0);
        // The bound shows that the font was made at a limited size and not at the one asked for.
        EXPECT_LT(size.cy, 100000) << c.height << " " << c.width;
        TEXTMETRICA metrics{};
        EXPECT_TRUE(GetTextMetricsA(canvas.dc(), &metrics));
        // The font has to leave the canvas before it can be deleted.
        SelectObject(canvas.dc(), old);
        DeleteObject(made);
    }
}

TEST(ExtremeCoordinates, TextSpacingAndAdvancesAtTheLimits)
{
    Canvas canvas(16, 16);
    std::string text(70000, 'W');
    // Even 32,767 is enough to overflow here: over 70,000 characters it adds 2,293,690,000.
    for (int extra : {INT_MAX, INT_MIN, 32767}) {
        SetTextCharacterExtra(canvas.dc(), extra);
        SIZE size{};
        EXPECT_TRUE(GetTextExtentPoint32A(canvas.dc(), text.c_str(), int(text.size()), &size)) << extra;
        TextOutA(canvas.dc(), 0, 0, text.c_str(), 4);
    }
    // Without this the extra spacing of the last round would be added to the advances below.
    SetTextCharacterExtra(canvas.dc(), 0);
    // Two such advances already pass INT_MAX, and there are 70,000 of them.
    std::vector<INT> advances(text.size(), INT_MAX);
    ExtTextOutA(canvas.dc(), 0, 0, 0, nullptr, text.c_str(), UINT(text.size()), advances.data());
    // Now the text also moves the current position by its total advance, a second place where the
    // sum has to be held in range.
    SetTextAlign(canvas.dc(), TA_UPDATECP);
    ExtTextOutA(canvas.dc(), 0, 0, 0, nullptr, text.c_str(), UINT(text.size()), advances.data());
    POINT position{};
    GetCurrentPositionEx(canvas.dc(), &position);
    // A sum that wrapped around could leave the position negative.
    EXPECT_GE(position.x, 0);
}

class ExtremeWindowTest : public WindowTest {};

// Creates a window and a child at the largest sizes, then moves both through further extremes. The
// moves must succeed and leave rectangles that are not inside out.
TEST_F(ExtremeWindowTest, WindowsOfIntMaxSizeAreHeldToTheirRange)
{
    HWND top = CreateWindowExA(0, kClass, "Huge", WS_OVERLAPPEDWINDOW | WS_VISIBLE, INT_MAX, INT_MAX, INT_MAX, INT_MAX,
                               nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(top, nullptr);
    HWND child = CreateWindowExA(0, kClass, "", WS_CHILD | WS_VISIBLE | WS_BORDER, -5, -5, INT_MAX, INT_MAX, top,
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    UpdateWindow(top);
    // Each RECT only carries four numbers: right and bottom are passed to MoveWindow as width and
    // height, not as edges.
    for (RECT r : {RECT{0, 0, INT_MAX, INT_MAX}, RECT{INT_MAX, INT_MAX, INT_MAX, INT_MAX},
                   RECT{INT_MIN, INT_MIN, INT_MAX, INT_MAX}}) {
        EXPECT_TRUE(MoveWindow(top, r.left, r.top, r.right, r.bottom, TRUE));
        EXPECT_TRUE(MoveWindow(child, r.left, r.top, r.right, r.bottom, TRUE));
        UpdateWindow(top);
        RECT window{}, client{};
        GetWindowRect(top, &window);
        GetClientRect(child, &client);
        // Left plus width wrapping around would put the right edge before the left one.
        EXPECT_LE(window.left, window.right);
        EXPECT_LE(window.top, window.bottom);
        EXPECT_GE(client.right, 0);
        // The far client corner added to the window's screen position is the largest sum this
        // conversion can meet. Only the addition matters, so the result is not looked at.
        POINT p{client.right, client.bottom};
        ClientToScreen(child, &p);
    }
    // This destroys the child too.
    DestroyWindow(top);
}

}  // namespace
