/*
 * Draws fills, lines, polygons and single pixels on small in-memory canvases, then compares either
 * the whole text picture or chosen pixels with what GDI should give. Every test builds its own
 * Canvas, so pens, brushes, raster modes and background settings cannot carry over from one test
 * to the next. Tests that create a pen or brush select another object before deleting it, because
 * a GDI object must not be deleted while a DC still holds it.
 */
#include "GdiTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Collects pixels row by row, so pixel (x, y) sits at index y * width + x and comparing two
// vectors compares whole canvases of the same size.
std::vector<COLORREF> Snapshot(const Canvas& canvas)
{
    std::vector<COLORREF> pixels;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) pixels.push_back(canvas.At(x, y));
    return pixels;
}

// A busy background, so that inversions and masks show on every channel.
void PaintStripes(Canvas& canvas)
{
    // Each channel follows a different formula, so neighbouring pixels differ: (3, 2) becomes
    // RGB(51, 46, 6). The mask keeps the product within a byte, as 23 * 19 = 437 becomes 181.
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) SetPixel(canvas.dc(), x, y, RGB(x * 17, y * 23, (x * y) & 0xFF));
}

}  // namespace

TEST(GdiFill, FillRectLeavesRightAndBottomEdges)
{
    Canvas canvas(6, 5);
    // The right and bottom edges are exclusive: columns 1 to 3 and rows 1 to 2 are painted, 3 x 2
    // pixels.
    RECT r{1, 1, 4, 3};
    FillRect(canvas.dc(), &r, (HBRUSH)GetStockObject(BLACK_BRUSH));
    EXPECT_EQ(canvas.Picture(),
              "......\n"
              ".###..\n"
              ".###..\n"
              "......\n"
              "......\n");
}

TEST(GdiFill, RectangleWithNullPenFillsOnePixelShort)
{
    Canvas canvas(6, 5);
    SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
    SelectObject(canvas.dc(), GetStockObject(BLACK_BRUSH));
    // The figure spans columns 1 to 4 and rows 1 to 3. Without a pen the fill also gives up the
    // last column and row, where the border would have been, leaving columns 1 to 3 and rows 1 to
    // 2.
    Rectangle(canvas.dc(), 1, 1, 5, 4);
    EXPECT_EQ(canvas.Picture(),
              "......\n"
              ".###..\n"
              ".###..\n"
              "......\n"
              "......\n");
}

TEST(GdiFill, RectangleWithPenFramesTheWholeFigure)
{
    Canvas canvas(7, 6);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ oldBrush = SelectObject(canvas.dc(), red);
    // No pen is selected, so the DC's default black one draws the border. Right 6 and bottom 5 are
    // exclusive, which puts the border on columns 1 and 5 and rows 1 and 4, with 3 x 2 red pixels
    // inside.
    Rectangle(canvas.dc(), 1, 1, 6, 5);
    const std::map<COLORREF, char> legend{{RGB(255, 255, 255), '.'}, {RGB(0, 0, 0), '#'}, {RGB(255, 0, 0), 'r'}};
    EXPECT_EQ(canvas.Picture(legend),
              ".......\n"
              ".#####.\n"
              ".#rrr#.\n"
              ".#rrr#.\n"
              ".#####.\n"
              ".......\n");
    SelectObject(canvas.dc(), oldBrush);
    DeleteObject(red);
}

TEST(GdiFill, FrameRectAndInvertRect)
{
    Canvas canvas(6, 5);
    RECT r{0, 0, 5, 4};
    FrameRect(canvas.dc(), &r, (HBRUSH)GetStockObject(BLACK_BRUSH));
    // Covers just (1, 1) and (2, 1). Both are white inside the frame and turn black, which joins
    // them to the left border.
    RECT inner{1, 1, 3, 2};
    InvertRect(canvas.dc(), &inner);
    EXPECT_EQ(canvas.Picture(),
              "#####.\n"
              "###.#.\n"
              "#...#.\n"
              "#####.\n"
              "......\n");
}

TEST(GdiLine, LineToLeavesOutTheEndPoint)
{
    Canvas canvas(8, 5);
    MoveToEx(canvas.dc(), 1, 1, nullptr);
    LineTo(canvas.dc(), 6, 1);
    MoveToEx(canvas.dc(), 1, 2, nullptr);
    // The line paints (1, 2), (2, 3) and (3, 3). Its end (4, 4) stays white, yet the current
    // position still moves there, so a following LineTo would start on that pixel.
    LineTo(canvas.dc(), 4, 4);
    POINT at{};
    GetCurrentPositionEx(canvas.dc(), &at);
    EXPECT_EQ(at.x, 4);
    EXPECT_EQ(at.y, 4);
    EXPECT_EQ(canvas.Picture(),
              "........\n"
              ".#####..\n"
              ".#......\n"
              "..##....\n"
              "........\n");
}

TEST(GdiLine, PolylineJoinsSegmentsWithoutDoublingCorners)
{
    Canvas canvas(6, 5);
    SetROP2(canvas.dc(), R2_NOT);
    // The last point is left out as with LineTo, so column 4 is painted from row 1 to row 3 and
    // (4, 4) stays white.
    POINT points[] = {{1, 1}, {4, 1}, {4, 4}};
    Polyline(canvas.dc(), points, 3);
    // A corner drawn twice under R2_NOT would come back white.
    EXPECT_EQ(canvas.Picture(),
              "......\n"
              ".####.\n"
              "....#.\n"
              "....#.\n"
              "......\n");
}

// Rubber-band drawing: the same figure drawn twice in R2_NOT leaves no trace, whatever the pen,
// even where the ends of two lines overlap.
TEST(GdiLine, NotModeTwiceRestoresThePixels)
{
    // Covers thin, even and odd widths, solid and dotted, because each may take pixels in a
    // different way and any pixel inverted twice within one drawing would show.
    struct Case { int style; int width; } cases[] = {{PS_SOLID, 1}, {PS_SOLID, 2}, {PS_SOLID, 5}, {PS_DOT, 1}, {PS_DOT, 3}};
    for (const Case& c : cases) {
        Canvas canvas(24, 20);
        PaintStripes(canvas);
        std::vector<COLORREF> before = Snapshot(canvas);
        HPEN pen = CreatePen(c.style, c.width, RGB(0, 0, 0));
        HGDIOBJ old = SelectObject(canvas.dc(), pen);
        SetROP2(canvas.dc(), R2_NOT);
        // The second line starts where the first ends, at (20, 15), so wide pens overlap there.
        // Starting with MoveToEx makes a second call retrace exactly the same path.
        auto draw = [&] {
            MoveToEx(canvas.dc(), 3, 4, nullptr);
            LineTo(canvas.dc(), 20, 15);
            LineTo(canvas.dc(), 20, 3);
        };
        draw();
        // Without this check the test would also pass if nothing were drawn at all.
        EXPECT_NE(before, Snapshot(canvas)) << "style " << c.style << " width " << c.width;
        draw();
        EXPECT_EQ(before, Snapshot(canvas)) << "style " << c.style << " width " << c.width;
        SelectObject(canvas.dc(), old);
        DeleteObject(pen);
    }
}

TEST(GdiLine, NotModeInvertsRegardlessOfPenColour)
{
    Canvas canvas(4, 1, RGB(0x12, 0x34, 0x56));
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(canvas.dc(), red);
    SetROP2(canvas.dc(), R2_NOT);
    MoveToEx(canvas.dc(), 0, 0, nullptr);
    LineTo(canvas.dc(), 4, 0);
    // Each channel is the complement of the fill: 0x12 gives 0xED, 0x34 gives 0xCB and 0x56 gives
    // 0xA9. The red of the pen plays no part.
    EXPECT_EQ(canvas.At(2, 0), RGB(0xED, 0xCB, 0xA9));
    // The mode is DC state: it stays after the pen is put back.
    SelectObject(canvas.dc(), old);
    EXPECT_EQ(GetROP2(canvas.dc()), R2_NOT);
    DeleteObject(red);
}

// Each binary mode on one destination and pen colour, channel by channel.
TEST(GdiLine, BinaryRasterOperations)
{
    // The two colours mix set and clear bits so that every mode in the table gives a different
    // result. In the red channel, 0xF0 and 0xAA give 0xA0 masked, 0xFA merged and 0x5A under XOR.
    const COLORREF dst = RGB(0xF0, 0xCC, 0x0F), pen = RGB(0xAA, 0x0F, 0x3C);
    struct Case { int rop; COLORREF expected; } cases[] = {
        {R2_COPYPEN, pen},
        {R2_NOT, RGB(0x0F, 0x33, 0xF0)},
        {R2_XORPEN, RGB(0x5A, 0xC3, 0x33)},
        {R2_MASKPEN, RGB(0xA0, 0x0C, 0x0C)},
        {R2_MERGEPEN, RGB(0xFA, 0xCF, 0x3F)},
        {R2_NOTXORPEN, RGB(0xA5, 0x3C, 0xCC)},
        {R2_BLACK, RGB(0, 0, 0)},
        {R2_WHITE, RGB(255, 255, 255)},
        {R2_NOP, dst},
        {R2_NOTCOPYPEN, RGB(0x55, 0xF0, 0xC3)},
    };
    for (const Case& c : cases) {
        // A fresh canvas for each mode keeps the destination colour the same for all of them.
        Canvas canvas(3, 1, dst);
        HPEN p = CreatePen(PS_SOLID, 1, pen);
        HGDIOBJ old = SelectObject(canvas.dc(), p);
        SetROP2(canvas.dc(), c.rop);
        MoveToEx(canvas.dc(), 0, 0, nullptr);
        LineTo(canvas.dc(), 3, 0);
        EXPECT_EQ(canvas.At(1, 0), c.expected) << "rop " << c.rop;
        SelectObject(canvas.dc(), old);
        DeleteObject(p);
    }
}

TEST(GdiLine, MaskPenAppliesToRectangleAndPolygonFills)
{
    Canvas canvas(8, 4, RGB(0xFF, 0xFF, 0x00));
    HBRUSH cyan = CreateSolidBrush(RGB(0x00, 0xFF, 0xFF));
    SelectObject(canvas.dc(), cyan);
    SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
    SetROP2(canvas.dc(), R2_MASKPEN);
    // With the null pen this fills columns and rows 0 to 2, which is why (3, 3) keeps its yellow.
    Rectangle(canvas.dc(), 0, 0, 4, 4);
    POINT triangle[] = {{4, 0}, {8, 0}, {8, 4}};
    Polygon(canvas.dc(), triangle, 3);
    EXPECT_EQ(canvas.At(1, 1), RGB(0, 0xFF, 0));  // yellow AND cyan
    EXPECT_EQ(canvas.At(7, 1), RGB(0, 0xFF, 0));
    EXPECT_EQ(canvas.At(3, 3), RGB(0xFF, 0xFF, 0));  // one short of the right and bottom edge
    // Puts a stock brush in the DC so that the cyan one is free to be deleted.
    SelectObject(canvas.dc(), GetStockObject(WHITE_BRUSH));
    DeleteObject(cyan);
}

TEST(GdiLine, WidePensHaveRoundCaps)
{
    Canvas canvas(16, 9);
    HPEN pen = CreatePen(PS_SOLID, 5, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(canvas.dc(), pen);
    MoveToEx(canvas.dc(), 4, 4, nullptr);
    // The pen reaches two pixels to each side, so rows 2 to 6 are painted, and the caps carry the
    // line from column 4 - 2 = 2 to column 11 + 2 = 13. Unlike with a one-pixel pen, the end point
    // is covered.
    LineTo(canvas.dc(), 11, 4);
    EXPECT_EQ(canvas.Picture(),
              "................\n"
              "................\n"
              "...##########...\n"
              "..############..\n"
              "..############..\n"
              "..############..\n"
              "...##########...\n"
              "................\n"
              "................\n");
    SelectObject(canvas.dc(), old);
    DeleteObject(pen);
}

TEST(GdiLine, DottedPensStayDottedAndFillGapsWhenOpaque)
{
    Canvas canvas(8, 3, RGB(0, 0, 255));
    HPEN dot = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(canvas.dc(), dot);
    SetBkColor(canvas.dc(), RGB(255, 255, 255));
    MoveToEx(canvas.dc(), 0, 0, nullptr);
    // The background mode is still the default OPAQUE here, so the gaps take the white background
    // colour. The second line is drawn TRANSPARENT and lets the blue canvas show through.
    LineTo(canvas.dc(), 8, 0);
    SetBkMode(canvas.dc(), TRANSPARENT);
    MoveToEx(canvas.dc(), 0, 1, nullptr);
    LineTo(canvas.dc(), 8, 1);
    const std::map<COLORREF, char> legend{{RGB(255, 255, 255), '.'}, {RGB(0, 0, 0), '#'}, {RGB(0, 0, 255), 'b'}};
    EXPECT_EQ(canvas.Picture(legend),
              "#.#.#.#.\n"
              "#b#b#b#b\n"
              "bbbbbbbb\n");
    SelectObject(canvas.dc(), old);
    DeleteObject(dot);

    Canvas wide(12, 3);
    // Windows draws a CreatePen dot pen wider than one pixel as a solid line; here it stays
    // dotted. Dots and gaps grow with the width: two pixels on, two off, over rows 0 and 1.
    HPEN wideDot = CreatePen(PS_DOT, 2, RGB(0, 0, 0));
    old = SelectObject(wide.dc(), wideDot);
    SetBkMode(wide.dc(), TRANSPARENT);
    MoveToEx(wide.dc(), 0, 0, nullptr);
    LineTo(wide.dc(), 12, 0);
    EXPECT_EQ(wide.Picture(),
              "##..##..##..\n"
              "##..##..##..\n"
              "............\n");
    SelectObject(wide.dc(), old);
    DeleteObject(wideDot);
}

TEST(GdiFigure, PolygonFillRules)
{
    // A five-pointed star: its centre is inside by winding, outside by alternation.
    POINT star[] = {{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}};
    // The vertices skip a neighbour each time, so the edges cross and go round the centre twice.
    // Two is even, hence outside for ALTERNATE, but not zero, hence inside for WINDING.
    for (int mode : {ALTERNATE, WINDING}) {
        Canvas canvas(21, 20);
        SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
        SelectObject(canvas.dc(), GetStockObject(BLACK_BRUSH));
        SetPolyFillMode(canvas.dc(), mode);
        Polygon(canvas.dc(), star, 5);
        EXPECT_EQ(canvas.At(10, 11), mode == WINDING ? RGB(0, 0, 0) : RGB(255, 255, 255)) << mode;
        // This pixel lies in the top point, which is enclosed only once, so both modes fill it.
        EXPECT_EQ(canvas.At(10, 3), RGB(0, 0, 0));
        SelectObject(canvas.dc(), GetStockObject(WHITE_BRUSH));
    }
}

TEST(GdiFigure, PolygonRectangleCoversPixelCentresInside)
{
    Canvas canvas(6, 5);
    SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
    SelectObject(canvas.dc(), GetStockObject(BLACK_BRUSH));
    // A pixel is filled when its centre lies inside: centres 1.5 to 3.5 fall between 1 and 4,
    // giving columns 1 to 3. Unlike Rectangle with a null pen, nothing more is lost at the right
    // and bottom.
    POINT box[] = {{1, 1}, {4, 1}, {4, 3}, {1, 3}};
    Polygon(canvas.dc(), box, 4);
    EXPECT_EQ(canvas.Picture(),
              "......\n"
              ".###..\n"
              ".###..\n"
              "......\n"
              "......\n");
}

TEST(GdiFigure, SetPixelAndGetPixel)
{
    Canvas canvas(3, 3);
    EXPECT_EQ(SetPixel(canvas.dc(), 1, 2, RGB(192, 192, 192)), RGB(192, 192, 192));
    EXPECT_EQ(canvas.At(1, 2), RGB(192, 192, 192));
    // Column 3 is one past the last of a three-pixel row. Both setting and reading outside the
    // bitmap report CLR_INVALID.
    EXPECT_EQ(SetPixel(canvas.dc(), 3, 0, RGB(0, 0, 0)), CLR_INVALID);
    EXPECT_EQ(GetPixel(canvas.dc(), -1, 0), CLR_INVALID);
}
