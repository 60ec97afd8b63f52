/*
 * Combines rectangles into regions and checks the reported complexity, the bounding box and which
 * points lie inside, then uses regions as the clip of a DC and checks what drawing gets through.
 * Result regions are created empty beforehand, because CombineRgn replaces the contents of an
 * existing region and does not make one. The clip tests lift the clip, or restore the DC, before
 * taking a picture, since pixels outside the clip cannot be read.
 */
#include "GdiTestSupport.h"

#include <gtest/gtest.h>

namespace {

RECT Box(HRGN region)
{
    RECT r{};
    GetRgnBox(region, &r);
    return r;
}

bool Same(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

TEST(GdiRegion, CombineModes)
{
    HRGN a = CreateRectRgn(0, 0, 10, 10);
    HRGN b = CreateRectRgn(5, 5, 15, 15);
    HRGN out = CreateRectRgn(0, 0, 0, 0);
    // Each case has one point inside the result and one outside. For RGN_OR, (12, 2) lies in the
    // bounding box but in neither square, so the box alone would not be enough. For RGN_COPY, (10,
    // 10) is outside because right and bottom edges are exclusive.
    struct Case { int mode; int complexity; RECT box; POINT in; POINT out; } cases[] = {
        {RGN_AND, SIMPLEREGION, {5, 5, 10, 10}, {5, 5}, {4, 4}},
        {RGN_OR, COMPLEXREGION, {0, 0, 15, 15}, {14, 14}, {12, 2}},
        {RGN_XOR, COMPLEXREGION, {0, 0, 15, 15}, {2, 2}, {7, 7}},
        {RGN_DIFF, COMPLEXREGION, {0, 0, 10, 10}, {9, 2}, {7, 7}},
        {RGN_COPY, SIMPLEREGION, {0, 0, 10, 10}, {9, 9}, {10, 10}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CombineRgn(out, a, b, c.mode), c.complexity) << c.mode;
        EXPECT_TRUE(Same(Box(out), c.box)) << c.mode;
        EXPECT_TRUE(PtInRegion(out, c.in.x, c.in.y)) << c.mode;
        EXPECT_FALSE(PtInRegion(out, c.out.x, c.out.y)) << c.mode;
    }
    DeleteObject(a);
    DeleteObject(b);
    DeleteObject(out);
}

// Two rectangles' common part is answered without the general band walk; it must be what the
// walk gives, here as a minus (a minus b), which takes the walk.
TEST(GdiRegion, TheCommonPartOfTwoRectanglesIsWhatTheGeneralCombineGives)
{
    // The set holds overlapping, touching, nested, separate, empty and equal rectangles, one of
    // them with negative corners. The loops pair each with each in both orders, including with
    // itself.
    const RECT rects[] = {{0, 0, 10, 10}, {5, 5, 15, 15}, {10, 0, 20, 10}, {0, 10, 10, 20}, {2, 2, 8, 8},
                          {-5, -5, 3, 30}, {0, 0, 0, 0}, {3, 3, 3, 9}, {11, 11, 12, 12}, {0, 0, 10, 10}};
    HRGN out = CreateRectRgn(0, 0, 0, 0);
    HRGN apart = CreateRectRgn(0, 0, 0, 0);
    HRGN expected = CreateRectRgn(0, 0, 0, 0);
    for (const RECT& r : rects) {
        for (const RECT& q : rects) {
            // Made anew for every pair, because the in-place combine further down overwrites a.
            HRGN a = CreateRectRgnIndirect(&r);
            HRGN b = CreateRectRgnIndirect(&q);
            const int kind = CombineRgn(out, a, b, RGN_AND);
            CombineRgn(apart, a, b, RGN_DIFF);
            // Taking away from a what lies outside b leaves the common part. For {0, 0, 10, 10}
            // and {5, 5, 15, 15}, apart is an L shape and the result is {5, 5, 10, 10}.
            const int expectedKind = CombineRgn(expected, a, apart, RGN_DIFF);
            EXPECT_EQ(kind, expectedKind) << r.left << "," << r.top << " " << q.left << "," << q.top;
            EXPECT_TRUE(EqualRgn(out, expected)) << r.left << "," << r.top << " " << q.left << "," << q.top;
            // The destination may be a source here too.
            EXPECT_EQ(CombineRgn(a, a, b, RGN_AND), expectedKind);
            EXPECT_TRUE(EqualRgn(a, expected));
            DeleteObject(a);
            DeleteObject(b);
        }
    }
    DeleteObject(out);
    DeleteObject(apart);
    DeleteObject(expected);
}

TEST(GdiRegion, EmptyResultsAndEdges)
{
    HRGN a = CreateRectRgn(0, 0, 4, 4);
    HRGN b = CreateRectRgn(4, 0, 8, 4);  // touching, not overlapping
    HRGN out = CreateRectRgn(0, 0, 0, 0);
    // A missing rectangle is reported as an error, even though the region itself is valid.
    EXPECT_EQ(GetRgnBox(out, nullptr), ERROR);
    EXPECT_EQ(CombineRgn(out, a, b, RGN_AND), NULLREGION);
    // Side by side rectangles of one band merge into one.
    EXPECT_EQ(CombineRgn(out, a, b, RGN_OR), SIMPLEREGION);
    EXPECT_TRUE(Same(Box(out), RECT{0, 0, 8, 4}));
    EXPECT_EQ(CombineRgn(out, a, a, RGN_DIFF), NULLREGION);
    // Starts at column 4, the first one outside a, so the two touch without sharing a pixel. The
    // next rectangle shares just the pixel (3, 3), and that is enough.
    RECT edge{4, 0, 5, 1};
    EXPECT_FALSE(RectInRegion(a, &edge));
    RECT inside{3, 3, 9, 9};
    EXPECT_TRUE(RectInRegion(a, &inside));
    // The destination may be a source.
    EXPECT_EQ(CombineRgn(a, a, b, RGN_OR), SIMPLEREGION);
    HRGN whole = CreateRectRgn(8, 4, 0, 0);  // corners in any order
    // After the in-place union a is {0, 0, 8, 4}, the same area as the rectangle given by its
    // opposite corners.
    EXPECT_TRUE(EqualRgn(a, whole));
    EXPECT_EQ(OffsetRgn(whole, 2, 3), SIMPLEREGION);
    EXPECT_TRUE(Same(Box(whole), RECT{2, 3, 10, 7}));
    EXPECT_EQ(CombineRgn(out, a, nullptr, RGN_AND), ERROR);
    DeleteObject(a);
    DeleteObject(b);
    DeleteObject(out);
    DeleteObject(whole);
}

TEST(GdiClip, SelectClipRgnCopiesAndNullClears)
{
    Canvas canvas(6, 3);
    HRGN region = CreateRectRgn(1, 0, 3, 3);
    EXPECT_EQ(SelectClipRgn(canvas.dc(), region), SIMPLEREGION);
    // Changing the region afterwards does not change the clip.
    SetRectRgn(region, 0, 0, 6, 3);
    RECT all{0, 0, 6, 3};
    // Asks for the whole canvas, but only columns 1 and 2 may change.
    FillRect(canvas.dc(), &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
    RECT box{};
    EXPECT_EQ(GetClipBox(canvas.dc(), &box), SIMPLEREGION);
    EXPECT_TRUE(Same(box, RECT{1, 0, 3, 3}));
    // Pixels outside the clip cannot be read.
    EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), CLR_INVALID);
    SelectClipRgn(canvas.dc(), nullptr);
    EXPECT_EQ(canvas.Picture(), ".##...\n.##...\n.##...\n");
    GetClipBox(canvas.dc(), &box);
    // With no clip set, the clip box is the whole bitmap.
    EXPECT_TRUE(Same(box, RECT{0, 0, 6, 3}));
    DeleteObject(region);
}

TEST(GdiClip, IntersectAndExcludeAreUndoneByRestoreDC)
{
    Canvas canvas(6, 3);
    int saved = SaveDC(canvas.dc());
    EXPECT_EQ(IntersectClipRect(canvas.dc(), 1, 0, 5, 3), SIMPLEREGION);
    // Cuts (2, 1) and (3, 1) out of the middle, leaving a ring that no single rectangle can
    // describe.
    EXPECT_EQ(ExcludeClipRect(canvas.dc(), 2, 1, 4, 2), COMPLEXREGION);
    // The raster mode and text colour are changed only so that RestoreDC has something to put
    // back.
    SetROP2(canvas.dc(), R2_NOT);
    SetTextColor(canvas.dc(), RGB(1, 2, 3));
    RECT all{0, 0, 6, 3};
    FillRect(canvas.dc(), &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
    EXPECT_TRUE(RestoreDC(canvas.dc(), saved));
    EXPECT_EQ(canvas.Picture(), ".####.\n.#..#.\n.####.\n");
    EXPECT_EQ(GetROP2(canvas.dc()), R2_COPYPEN);
    EXPECT_EQ(GetTextColor(canvas.dc()), RGB(0, 0, 0));
    // Reaches (0, 0), which the clip kept white before, so the restore did undo it.
    FillRect(canvas.dc(), &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
    EXPECT_EQ(canvas.At(0, 0), RGB(0, 0, 0));
    // Restoring a level uses it up, so the same number cannot be restored twice.
    EXPECT_FALSE(RestoreDC(canvas.dc(), saved));
}

TEST(GdiClip, SaveLevelsAndRelativeRestore)
{
    Canvas canvas(1, 1);
    EXPECT_EQ(SaveDC(canvas.dc()), 1);
    SetBkMode(canvas.dc(), TRANSPARENT);
    EXPECT_EQ(SaveDC(canvas.dc()), 2);
    SetBkMode(canvas.dc(), OPAQUE);
    SetBkColor(canvas.dc(), RGB(9, 9, 9));
    // A negative number counts back from the newest save, so -1 returns to level 2, saved when the
    // mode was TRANSPARENT and the background colour still white.
    EXPECT_TRUE(RestoreDC(canvas.dc(), -1));
    EXPECT_EQ(GetBkMode(canvas.dc()), TRANSPARENT);
    EXPECT_EQ(GetBkColor(canvas.dc()), RGB(255, 255, 255));
    // A positive number names the level itself; level 1 was saved before any change.
    EXPECT_TRUE(RestoreDC(canvas.dc(), 1));
    EXPECT_EQ(GetBkMode(canvas.dc()), OPAQUE);
    // Both saved levels are used up by now, so there is nothing left to restore.
    EXPECT_FALSE(RestoreDC(canvas.dc(), -1));
}
