/*
 * Checks the arithmetic that turns the global PageDefaults into paper extents, margins and header
 * and footer limits. A test writes the fields it depends on and then calls the free functions,
 * which read that global, so no document is built. The fixture resets the global afterwards,
 * because values left behind would change the next test's results.
 */
#include <gtest/gtest.h>

#include "document/PageDefaults.h"

namespace {

class PageDefaultsTest : public ::testing::Test
{
protected:
    ~PageDefaultsTest() override { PageDefaults = PageDefaultValues(); }
};

TEST_F(PageDefaultsTest, PaperExtentsComeFromTheTableOrTheUserSizeAndTurnWithTheOrientation)
{
    PageDefaults.userWidth = 1000;
    PageDefaults.userHeight = 2000;
    struct Case
    {
        int index;
        int orientation;
        int32_t width;
        int32_t height;
    };
    for (const Case c : {Case{1, OrientationPortrait, 2973, 4208}, Case{1, OrientationLandscape, 4208, 2973},
                         Case{26, OrientationPortrait, 3337, 4568}, Case{UserPaperIndex, OrientationPortrait, 1000, 2000},
                         Case{UserPaperIndex, OrientationLandscape, 2000, 1000}})
    {
        const PaperExtent extent = PaperSize(c.index, c.orientation);
        EXPECT_EQ(c.width, extent.width) << c.index;
        EXPECT_EQ(c.height, extent.height) << c.index;
        EXPECT_EQ(c.width, PaperWidth(c.index, c.orientation));
        EXPECT_EQ(c.height, PaperHeight(c.index, c.orientation));
    }
}

TEST_F(PageDefaultsTest, DefaultMarginsAreThePaperDividedButNeverBelowTheMinimum)
{
    PageDefaults.marginDivisor = 18;
    EXPECT_EQ(4208 / 18, DefaultTopMargin(1, OrientationPortrait));
    // 4208 / 18 truncates to 233, so the minimum of 425 wins. No left minimum is set, so the left
    // margin stays at 2973 / 18 = 165.
    PageDefaults.minimumMargins.top = 425;
    EXPECT_EQ(425, DefaultTopMargin(1, OrientationPortrait));
    EXPECT_EQ(2973 / 18, DefaultLeftMargin(1, OrientationPortrait));

    PageDefaults.userWidth = 1500;
    PageDefaults.userHeight = 1500;
    // User paper takes these margins instead of a quotient, yet the minimum still applies: the top
    // of 10 is raised to 425.
    PageDefaults.userMargins = FrameMargins(10, 500, 30, 40);
    EXPECT_EQ(FrameMargins(425, 500, 30, 40), DefaultMargins(UserPaperIndex, OrientationPortrait));
}

TEST_F(PageDefaultsTest, MinimumMarginsThatLeaveNoBodyAreSharedOut)
{
    // A5 landscape is 2098 high: 2038 are left for the margins.
    PageDefaults.minimumMargins = FrameMargins(3000, 2000, 0, 0);
    int32_t top = 0;
    int32_t bottom = 0;
    MinVerticalMargins(2, OrientationLandscape, &top, &bottom);
    EXPECT_EQ(1038, top);
    EXPECT_EQ(1000, bottom);
    // Starting from -1 shows that the zeros expected below were written by the call.
    int32_t left = -1;
    int32_t right = -1;
    MinHorizontalMargins(2, OrientationLandscape, &left, &right);
    EXPECT_EQ(0, left);
    EXPECT_EQ(0, right);
}

TEST_F(PageDefaultsTest, FittingMarginsKeepsTheLeastBodyExtent)
{
    struct Case
    {
        FrameMargins margins;
        PaperExtent size;
        FrameMargins fitted;
    };
    // A body of 60 is kept, so a height of 4000 leaves 3940 for top and bottom. 3000 + 2000 is
    // 1060 too much, and each side gives up 530. With 5000 and 10 an equal cut of 535 would turn
    // the bottom negative, so it keeps 5 and the top gets 3935.
    for (const Case& c : {Case{FrameMargins(3000, 2000, 0, 0), PaperExtent{1000, 4000}, FrameMargins(2470, 1470, 0, 0)},
                          Case{FrameMargins(5000, 10, 900, 900), PaperExtent{1000, 4000}, FrameMargins(3935, 5, 470, 470)},
                          Case{FrameMargins(100, 100, 100, 100), PaperExtent{1000, 4000}, FrameMargins(100, 100, 100, 100)}})
    {
        FrameMargins margins = c.margins;
        FitMarginsToSize(&margins, c.size);
        EXPECT_EQ(c.fitted, margins) << margins.top << "," << margins.bottom << "," << margins.left << ","
                                     << margins.right;
    }
}

TEST_F(PageDefaultsTest, HeaderAndFooterLimitsAreCappedByTheDefaultMargins)
{
    PageDefaults.paperIndex = 1;
    PageDefaults.marginDivisor = 10;
    PageDefaults.headerLimit = 142;
    PageDefaults.footerLimit = 283;
    EXPECT_EQ(142, HeaderLimit());
    EXPECT_EQ(283, FooterLimit());
    // The default bottom margin, 4208 / 10 = 420, is the cap; the 283 above lay below it and
    // passed unchanged.
    PageDefaults.footerLimit = 5000;
    EXPECT_EQ(420, FooterLimit());
}

} // namespace
