/*
 * Checks rectangle helpers on integer edges: whether a point or rectangle lies inside, whether two
 * overlap, and what intersection and union leave behind. Pointer, reference and array forms share
 * cases in places, so their answers must agree. Intersection and union write their result into the
 * first argument, so each such check starts from fresh rectangles and then compares all four
 * edges.
 */
#include "foundation/Rect.h"

#include <gtest/gtest.h>

namespace
{

void ExpectRect(const IntRect& rect, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    EXPECT_EQ(rect.left, left);
    EXPECT_EQ(rect.top, top);
    EXPECT_EQ(rect.right, right);
    EXPECT_EQ(rect.bottom, bottom);
}

} // namespace

TEST(Rect, ContainsPointExcludesRightAndBottom)
{
    IntRect rect(0, 0, 10, 10);
    struct Case
    {
        int32_t x, y;
        bool inside;
    };
    const Case cases[] = {
        {0, 0, true}, {9, 9, true}, {10, 5, false}, {5, 10, false}, {-1, 5, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(RectContainsPoint(&rect, c.x, c.y), c.inside) << c.x << "," << c.y;
        EXPECT_EQ(RectRefContainsPoint(rect, c.x, c.y), c.inside) << c.x << "," << c.y;
    }
    // The grid's own test keeps the edges.
    EXPECT_TRUE(rect.ContainsPoint(10, 10));
    EXPECT_FALSE(rect.ContainsPoint(11, 10));
}

TEST(Rect, TouchingIsNotOverlapping)
{
    struct Case
    {
        IntRect other;
        bool overlaps;
        bool containedIn;
    };
    const IntRect base(0, 0, 10, 10);
    const Case cases[] = {
        {{10, 0, 20, 10}, false, false}, // touches on the right
        {{0, 10, 10, 20}, false, false}, // touches below
        {{-5, -5, 0, 0}, false, false},  // touches at a corner
        {{9, 9, 20, 20}, true, false},
        {{0, 0, 10, 10}, true, true}, // edges coincide
        {{2, 2, 8, 8}, true, true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(RectsOverlap(&base, &c.other), c.overlaps);
        // Overlap must not depend on argument order; containment is asked one way only because it
        // is not symmetric.
        EXPECT_EQ(RectsOverlap(&c.other, &base), c.overlaps);
        EXPECT_EQ(RectContainsRect(&base, &c.other), c.containedIn);
        const int32_t a[4] = {base.left, base.top, base.right, base.bottom};
        const int32_t b[4] = {c.other.left, c.other.top, c.other.right, c.other.bottom};
        EXPECT_EQ(RectArraysOverlap(a, b), c.overlaps);
    }
}

TEST(Rect, IntersectCollapsesAnEmptyResult)
{
    IntRect rect(0, 0, 10, 10);
    IntRect touching(10, 0, 20, 10);
    // The larger left is 10 and the smaller right is 10, so no width remains. The bottom then
    // collapses onto the top as well, although the vertical ranges share 0 to 10.
    EXPECT_EQ(RectIntersect(&rect, &touching), 0);
    ExpectRect(rect, 10, 0, 10, 0);

    IntRect apart(0, 0, 10, 10);
    IntRect far(20, 30, 40, 50);
    // Left and top take the larger values, 20 and 30, and right and bottom follow them instead of
    // staying at 10, which would invert the rectangle.
    EXPECT_EQ(RectRefIntersect(apart, far), 0);
    ExpectRect(apart, 20, 30, 20, 30);

    IntRect crossing(0, 0, 10, 10);
    IntRect other(5, -5, 15, 5);
    EXPECT_EQ(RectRefIntersect(crossing, other), 1);
    ExpectRect(crossing, 5, 0, 10, 5);
}

TEST(Rect, UnionGrowsTheFirst)
{
    IntRect rect(0, 0, 10, 10);
    IntRect other(5, -5, 15, 5);
    RectUnion(&rect, &other);
    ExpectRect(rect, 0, -5, 15, 10);
}
