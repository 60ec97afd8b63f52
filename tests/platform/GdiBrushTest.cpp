#include "GdiTestSupport.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiBitmap.h"

#include <gtest/gtest.h>

namespace {

// An 8 x 8 one-bit pattern from eight row bytes (bit 7 leftmost), WORD-aligned rows as
// CreateBitmap takes them.
HBRUSH PatternBrush(const BYTE (&rows)[8])
{
    WORD bits[8];
    for (int i = 0; i < 8; ++i) bits[i] = rows[i];
    HBITMAP bitmap = CreateBitmap(8, 8, 1, 1, bits);
    HBRUSH brush = CreatePatternBrush(bitmap);
    DeleteObject(bitmap);
    return brush;
}

std::string Row(const Canvas& canvas, int y, COLORREF on)
{
    std::string out;
    for (int x = 0; x < canvas.width(); ++x) out += canvas.At(x, y) == on ? '#' : '.';
    return out;
}

}  // namespace

TEST(GdiBrush, StockBrushesHaveTheirExactColours)
{
    struct Case { int index; COLORREF colour; } cases[] = {
        {WHITE_BRUSH, RGB(255, 255, 255)}, {LTGRAY_BRUSH, RGB(192, 192, 192)}, {GRAY_BRUSH, RGB(128, 128, 128)},
        {DKGRAY_BRUSH, RGB(64, 64, 64)},   {BLACK_BRUSH, RGB(0, 0, 0)},
    };
    for (const Case& c : cases) {
        Canvas canvas(2, 2, RGB(1, 2, 3));
        RECT r{0, 0, 2, 2};
        FillRect(canvas.dc(), &r, (HBRUSH)GetStockObject(c.index));
        EXPECT_EQ(canvas.At(1, 1), c.colour) << c.index;
        LOGBRUSH logBrush{};
        ASSERT_EQ(GetObjectA(GetStockObject(c.index), sizeof logBrush, &logBrush), int(sizeof logBrush));
        EXPECT_EQ(logBrush.lbColor, c.colour);
        // Stock objects survive DeleteObject.
        EXPECT_TRUE(DeleteObject(GetStockObject(c.index)));
        EXPECT_EQ(GetObjectType(GetStockObject(c.index)), DWORD(OBJ_BRUSH));
    }
}

// 0 bits in the text colour, 1 bits in the background colour, in either background mode,
// taken when the brush is used, not when it is made; the bitmap may go once the brush exists.
TEST(GdiBrush, MonochromePatternTakesTheDcColoursAtUse)
{
    const BYTE dotted[8] = {0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F};
    HBRUSH brush = PatternBrush(dotted);
    ASSERT_NE(brush, nullptr);
    for (int mode : {OPAQUE, TRANSPARENT}) {
        Canvas canvas(16, 1);
        SetTextColor(canvas.dc(), RGB(255, 0, 0));
        SetBkColor(canvas.dc(), RGB(0, 0, 255));
        SetBkMode(canvas.dc(), mode);
        RECT r{0, 0, 16, 1};
        FillRect(canvas.dc(), &r, brush);
        EXPECT_EQ(Row(canvas, 0, RGB(255, 0, 0)), "###.....###.....") << mode;
        EXPECT_EQ(Row(canvas, 0, RGB(0, 0, 255)), "...#####...#####") << mode;
    }
    DeleteObject(brush);
}

TEST(GdiBrush, PatternsAlignToTheBrushOrigin)
{
    const BYTE dotted[8] = {0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F};
    HBRUSH brush = PatternBrush(dotted);
    Canvas canvas(16, 1);
    SetBrushOrgEx(canvas.dc(), 2, 0, nullptr);
    UnrealizeObject(brush);
    RECT left{0, 0, 7, 1}, right{7, 0, 16, 1};
    FillRect(canvas.dc(), &left, brush);
    FillRect(canvas.dc(), &right, brush);
    // Two fills join as one pattern starting at x = 2.
    EXPECT_EQ(Row(canvas, 0, RGB(0, 0, 0)), "..###.....###...");
    POINT old{};
    SetBrushOrgEx(canvas.dc(), 0, 0, &old);
    EXPECT_EQ(old.x, 2);
    DeleteObject(brush);
}

// A window DC's brush origin is a screen position: a window at screen x = 5 whose program sets
// the origin to its client origin paints the pattern from its own left edge.
TEST(GdiBrush, WindowDcOriginsAreScreenPositions)
{
    using namespace pn::gdi;
    const BYTE dotted[8] = {0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F};
    HBRUSH brush = PatternBrush(dotted);
    HBITMAP backing = CreateBitmap(16, 1, 1, 32, nullptr);
    GdiBitmap* surface = GdiObject::As<GdiBitmap>(backing, ObjectKind::Bitmap);
    DeviceContext* window = DeviceContext::CreateOnSurface(surface, POINT{0, 0}, RectRegion::FromRect(0, 0, 16, 1),
                                                           POINT{5, 0}, DeviceInfo::ForScreen(1024, 768));
    HDC dc = ToHandle(window);
    SetBrushOrgEx(dc, 5, 0, nullptr);
    RECT r{0, 0, 16, 1};
    FillRect(dc, &r, brush);
    std::string row;
    for (int x = 0; x < 16; ++x) row += GetPixel(dc, x, 0) == RGB(0, 0, 0) ? '#' : '.';
    EXPECT_EQ(row, "###.....###.....");
    DeleteDC(dc);
    DeleteObject(backing);
    DeleteObject(brush);
}

TEST(GdiBrush, HatchGapsFollowTheBackgroundMode)
{
    HBRUSH hatch = CreateHatchBrush(HS_FDIAGONAL, RGB(0, 0, 0));
    Canvas canvas(8, 2, RGB(0, 255, 0));
    SetBkColor(canvas.dc(), RGB(255, 255, 255));
    RECT top{0, 0, 8, 1}, bottom{0, 1, 8, 2};
    FillRect(canvas.dc(), &top, hatch);
    SetBkMode(canvas.dc(), TRANSPARENT);
    FillRect(canvas.dc(), &bottom, hatch);
    const std::map<COLORREF, char> legend{{RGB(255, 255, 255), '.'}, {RGB(0, 0, 0), '#'}, {RGB(0, 255, 0), 'g'}};
    EXPECT_EQ(canvas.Picture(legend), "#.......\ng#gggggg\n");
    DeleteObject(hatch);
}

TEST(GdiBrush, HatchStylesRepeatEveryEightPixels)
{
    struct Case { int style; const char* picture; } cases[] = {
        {HS_HORIZONTAL, "########\n........\n"},
        {HS_VERTICAL, "#.......\n#.......\n"},
        {HS_FDIAGONAL, "#.......\n.#......\n"},
        {HS_BDIAGONAL, ".......#\n......#.\n"},
        {HS_CROSS, "########\n#.......\n"},
        {HS_DIAGCROSS, "#......#\n.#....#.\n"},
    };
    for (const Case& c : cases) {
        Canvas canvas(16, 10);
        HBRUSH hatch = CreateHatchBrush(c.style, RGB(0, 0, 0));
        RECT all{0, 0, 16, 10};
        FillRect(canvas.dc(), &all, hatch);
        std::string picture;
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 8; ++x) picture += canvas.At(x, y) == RGB(0, 0, 0) ? '#' : '.';
            picture += '\n';
        }
        EXPECT_EQ(picture, c.picture) << c.style;
        EXPECT_EQ(canvas.At(8, 8), canvas.At(0, 0));
        DeleteObject(hatch);
    }
}

TEST(GdiBrush, PatBltWithPatternAndInversion)
{
    const BYTE checker[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    HBRUSH brush = PatternBrush(checker);
    Canvas canvas(4, 2);
    HGDIOBJ old = SelectObject(canvas.dc(), brush);
    PatBlt(canvas.dc(), 0, 0, 4, 2, PATCOPY);
    EXPECT_EQ(canvas.Picture(), ".#.#\n#.#.\n");
    PatBlt(canvas.dc(), 0, 0, 4, 1, PATINVERT);  // the pattern onto itself: all black
    EXPECT_EQ(canvas.Picture(), "####\n#.#.\n");
    PatBlt(canvas.dc(), 4, 2, -4, -2, DSTINVERT);  // negative sizes count back from the corner
    EXPECT_EQ(canvas.Picture(), "....\n.#.#\n");
    PatBlt(canvas.dc(), 0, 0, 2, 2, BLACKNESS);
    PatBlt(canvas.dc(), 2, 0, 2, 2, WHITENESS);
    EXPECT_EQ(canvas.Picture(), "##..\n##..\n");
    EXPECT_FALSE(PatBlt(canvas.dc(), 0, 0, 1, 1, SRCCOPY));
    SelectObject(canvas.dc(), old);
    DeleteObject(brush);
}

// What the window manager hands out: a DC onto part of a backing surface, limited to the
// window's visible region. Drawing lands offset and clipped; a memory DC's contents copied in
// compose with later XOR drawing exactly as drawing there directly would.
TEST(GdiWindowDc, OffsetAndVisibleRegion)
{
    using namespace pn::gdi;
    HBITMAP backing = CreateBitmap(8, 4, 1, 32, nullptr);
    GdiBitmap* surface = GdiObject::As<GdiBitmap>(backing, ObjectKind::Bitmap);
    RectRegion visible = RectRegion::Combine(RectRegion::FromRect(0, 0, 5, 3), RectRegion::FromRect(3, 0, 5, 1),
                                             RectRegion::Op::Diff);
    HDC dc = ToHandle(DeviceContext::CreateOnSurface(surface, POINT{2, 1}, visible, POINT{2, 1},
                                                     DeviceInfo::ForScreen(1024, 768)));
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
    Canvas page(5, 3);
    RECT all{0, 0, 5, 3};
    FillRect(page.dc(), &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    BitBlt(dc, 0, 0, 5, 3, page.dc(), 0, 0, SRCCOPY);
    SelectObject(dc, GetStockObject(NULL_PEN));
    SetROP2(dc, R2_NOT);
    Rectangle(dc, 0, 0, 3, 3);  // inverts device (0,0)-(2,2)
    HDC reader = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(reader, backing);
    std::string picture;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) picture += GetPixel(reader, x, y) == RGB(0, 0, 0) ? '#' : '.';
        picture += '\n';
    }
    // The backing surface starts black; the window's visible pixels got the white page, and
    // the inverted square went black again.
    EXPECT_EQ(picture,
              "########\n"
              "####.###\n"
              "####...#\n"
              "##.....#\n");
    SelectObject(reader, old);
    DeleteDC(reader);
    DeleteDC(dc);
    DeleteObject(backing);
}
