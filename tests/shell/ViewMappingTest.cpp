/*
 * Checks the arithmetic that turns document units into device pixels and back, and the rules for
 * who gives a mapping's DC back. A mapping holds units per inch, set by the zoom, pixels per inch,
 * read from the attached DC, and an origin. Positions subtract the origin before they are scaled,
 * while lengths are scaled alone. PageDrawContext sits on top of a mapping and first adds the
 * corner of its page. The arithmetic cases write the resolution straight into the mapping and need
 * no device; the attach, ownership and brush cases work on device contexts.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "shell/PageDrawContext.h"
#include "shell/ViewMapping.h"

namespace {

// A mapping whose resolution the test sets, as a device with that LOGPIXELS would give.
struct Mapping : ViewMapping
{
    Mapping(int dpiX, int dpiY, int zoom = 100)
    {
        logPixelsX = dpiX;
        logPixelsY = dpiY;
        // The result is dropped here: a refused percentage would leave the mapping at its initial
        // 360 units per inch without failing the test.
        SetZoom(zoom);
    }
};

// The function gives a * c / b, with exact halves going towards positive infinity rather than away
// from zero, so 1.5 becomes 2 but -1.5 becomes -1.
TEST(MulDivRoundedTest, HalvesRoundUpward)
{
    struct Case
    {
        int a, b, c, expected;
    } cases[] = {
        {1, 2, 3, 2},      // 1.5
        {1, 2, -3, -1},    // -1.5
        {1, 2, -5, -2},    // -2.5
        {1, 3, -4, -1},    // -1.33
        {2, 3, -4, -3},    // -2.67
        {96, 360, 360, 96}, {96, 360, 1, 0}, {96, 360, 2, 1}, {96, 360, -2, -1}, {96, 360, -3, -1},
        {360, 96, 1, 4},   // 3.75
        {0, 7, 100, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDivRounded(c.a, c.b, c.c), c.expected) << c.a << "*" << c.c << "/" << c.b;
}

TEST(MulDivRoundedTest, ProductsBeyond32BitsStayExact)
{
    // A point 4 million units down a long document on a 600-dpi printer.
    EXPECT_EQ(MulDivRounded(600, 360, 4000000), 6666667);
    // The product 600 * 4000000 is 2.4 billion, above the signed 32-bit limit of about 2.147
    // billion, so it has to be formed in a wider type before the division by 360.
    EXPECT_EQ(MulDivRounded(600, 360, -4000000), -6666667);
}

TEST(ViewMappingTest, NewMappingIsAtFullSizeOnTheScreen)
{
    ViewMapping mapping;
    EXPECT_EQ(mapping.originX, 0);
    EXPECT_EQ(mapping.originY, 0);
    EXPECT_EQ(mapping.dc, nullptr);
    EXPECT_EQ(mapping.unitsPerInch, 360);
    EXPECT_TRUE(mapping.isScreen);
    EXPECT_EQ(mapping.MakeDC(), nullptr);
    EXPECT_EQ(mapping.GetWindow(), nullptr);
    EXPECT_EQ(mapping.GetDC(), nullptr) << "the base class makes no DC";
    EXPECT_FALSE(MeasuringMapping.isScreen);
    EXPECT_TRUE(ScreenMapping.isScreen);
}

TEST(ViewMappingTest, ZoomTableAndOtherPercents)
{
    struct Case
    {
        // Units per inch are 36000 / percent, so 75 gives 480. The steps 33 and 67 differ:
        // division would give 1090 and 537, but they are fixed at 1080 and 540, which share larger
        // factors with the usual resolutions.
        int percent, units;
    } cases[] = {{25, 1440}, {33, 1080}, {50, 720}, {67, 540}, {100, 360}, {150, 240},
                 {200, 180}, {300, 120}, {75, 480}, {400, 90}, {36000, 1}};
    for (const Case& c : cases)
    {
        ViewMapping mapping;
        EXPECT_TRUE(mapping.SetZoom(c.percent));
        EXPECT_EQ(mapping.unitsPerInch, c.units) << c.percent;
    }
}

TEST(ViewMappingTest, ZoomWithNoUnitsLeftIsRefused)
{
    // 36001 is the first percentage for which 36000 / percent drops to 0, and scaling to the
    // device divides by the units per inch.
    for (int percent : {0, -5, 36001, 65535})
    {
        ViewMapping mapping;
        // Starting from 720 rather than the initial 360 tells a zoom left alone from one reset to
        // the default.
        mapping.SetZoom(50);
        EXPECT_FALSE(mapping.SetZoom(percent)) << percent;
        EXPECT_EQ(mapping.unitsPerInch, 720) << "the zoom stays as it was";
    }
    ViewMapping mapping;
    EXPECT_FALSE(mapping.SetUnitsPerInch(0));
    EXPECT_EQ(mapping.unitsPerInch, 360);
    EXPECT_TRUE(mapping.SetUnitsPerInch(1000));
    EXPECT_EQ(mapping.unitsPerInch, 1000);
}

TEST(ViewMappingTest, ConversionsAtFullSizeOn96Dpi)
{
    Mapping mapping(96, 96);
    EXPECT_EQ(mapping.DocToDeviceLengthX(360), 96);
    EXPECT_EQ(mapping.DeviceToDocLengthX(96), 360);
    // The step is 360 / gcd(360, 96) = 360 / 24 = 15 units, and the matching pixel count is 96 /
    // 24 = 4.
    EXPECT_EQ(mapping.StepX(), 15);
    EXPECT_EQ(mapping.DeviceStepX(), 4);
    // At 2 pixels per inch a pixel is 180 units, so 270 units is exactly 1.5 pixels.
    Mapping half(2, 2, 100);
    EXPECT_EQ(half.DocToDeviceLengthX(270), 2) << "+1.5 pixels";
    EXPECT_EQ(half.DocToDeviceLengthX(-270), -1) << "-1.5 pixels";
}

TEST(ViewMappingTest, OriginShiftsPositionsButNotLengths)
{
    Mapping mapping(96, 96);
    mapping.originX = -720; // the page starts two inches right of the device origin
    mapping.originY = 360;
    // The origin is subtracted first: (0 + 720) * 96 / 360 = 192 across, and (0 - 360) * 96 / 360
    // = -96 down.
    EXPECT_EQ(mapping.DocToDeviceX(0), 192);
    EXPECT_EQ(mapping.DocToDeviceY(0), -96);
    EXPECT_EQ(mapping.DeviceToDocX(192), 0);
    EXPECT_EQ(mapping.DeviceToDocY(-96), 0);
    EXPECT_EQ(mapping.DocToDeviceLengthX(360), 96);
    POINT device = mapping.DocToDevicePoint(POINT{360, 720});
    EXPECT_EQ(device.x, 288);
    EXPECT_EQ(device.y, 96);
    POINT doc = mapping.DeviceToDocPoint(device);
    EXPECT_EQ(doc.x, 360);
    EXPECT_EQ(doc.y, 720);
    // The mapping converts the edges as plain positions, so right = (360 + 720) * 96 / 360 = 288,
    // with no extra unit for an inclusive edge as PageDrawContext adds.
    RECT r = mapping.DocToDeviceRect(IntRect(0, 360, 360, 720));
    EXPECT_EQ(r.left, 192);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, 288);
    EXPECT_EQ(r.bottom, 96);
}

TEST(ViewMappingTest, StepsAtEveryZoomStepOn96And120Dpi)
{
    for (int dpi : {96, 120})
    {
        for (int zoom : {25, 33, 50, 67, 100, 150, 200, 300})
        {
            Mapping mapping(dpi, dpi, zoom);
            int step = mapping.StepX();
            int pixels = mapping.DeviceStepX();
            SCOPED_TRACE(testing::Message() << dpi << " dpi at " << zoom << " %");
            // At 120 dpi and 67 % the units are 540 and the gcd is 60, giving 9 units for 2
            // pixels: 9 * 120 = 2 * 540.
            EXPECT_EQ(step * dpi, pixels * mapping.unitsPerInch) << "a step is a whole number of pixels";
            EXPECT_EQ(std::gcd(step, pixels), 1) << "and the smallest such";
            EXPECT_EQ(mapping.DocToDeviceLengthX(step), pixels);
            EXPECT_EQ(mapping.DeviceToDocLengthX(pixels), step);
            EXPECT_EQ(mapping.StepY(), step);
            EXPECT_EQ(mapping.DeviceStepY(), pixels);
        }
    }
    Mapping third(96, 96, 33);
    EXPECT_EQ(third.StepX(), 45);
    EXPECT_EQ(third.DeviceStepX(), 4);
}

TEST(ViewMappingTest, AttachingReadsTheResolutionOfTheDevice)
{
    HDC printer = CreateICA(nullptr, "Pennaril PDF", nullptr, nullptr);
    ASSERT_NE(printer, nullptr);
    ViewMapping mapping(false);
    mapping.AttachDC(printer);
    EXPECT_EQ(mapping.logPixelsX, 600);
    EXPECT_EQ(mapping.logPixelsY, 600);
    EXPECT_FALSE(mapping.ownsDC);
    EXPECT_EQ(mapping.GetDC(), printer);
    EXPECT_EQ(mapping.DocToDeviceLengthX(360), 600);
    EXPECT_EQ(mapping.DocToDeviceLengthY(3), 5);
    EXPECT_EQ(mapping.StepX(), 3);
    EXPECT_EQ(mapping.DeviceStepX(), 5);
    mapping.ReleaseOwnedDC();
    EXPECT_EQ(mapping.dc, printer) << "a DC that is not owned is not given back";
    // ForgetDC clears the pointer without deleting the DC, so the test itself deletes both
    // contexts at the end.
    mapping.ForgetDC();
    EXPECT_EQ(mapping.dc, nullptr);

    HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    mapping.AttachDC(screen);
    EXPECT_EQ(mapping.logPixelsX, 96) << "the resolution is read again on every attach";
    mapping.ForgetDC();
    DeleteDC(screen);
    DeleteDC(printer);
}

// A mapping that makes its DC itself, as a window's mapping does.
struct OwningMapping : ViewMapping
{
    HDC MakeDC() override
    {
        ++made;
        return CreateICA(nullptr, "Pennaril PDF", nullptr, nullptr);
    }
    // Must undo what MakeDC did: a context from CreateICA is ended with DeleteDC.
    void ReleaseDC(HDC dc) override
    {
        ++released;
        DeleteDC(dc);
    }
    int made = 0;
    int released = 0;
};

// The first GetDC makes the context, marks it owned and reads its resolution; the second returns
// the same one. Releasing clears the pointer, which is why a second release does nothing.
TEST(ViewMappingTest, MadeDCIsOwnedAndGivenBack)
{
    OwningMapping mapping;
    HDC dc = mapping.GetDC();
    ASSERT_NE(dc, nullptr);
    EXPECT_TRUE(mapping.ownsDC);
    EXPECT_EQ(mapping.logPixelsX, 600);
    EXPECT_EQ(mapping.GetDC(), dc);
    EXPECT_EQ(mapping.made, 1);
    mapping.ReleaseOwnedDC();
    EXPECT_EQ(mapping.released, 1);
    EXPECT_EQ(mapping.dc, nullptr);
    mapping.ReleaseOwnedDC();
    EXPECT_EQ(mapping.released, 1);
}

TEST(ViewMappingTest, BrushOriginIsSetOnTheDevice)
{
    HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    ViewMapping mapping;
    mapping.AttachDC(screen);
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    // The point is taken in device pixels: scaled as document units at 96 dpi, 5 would have become
    // 1.
    mapping.SetBrushOrigin(POINT{5, 3}, brush);
    POINT origin{};
    GetBrushOrgEx(screen, &origin);
    EXPECT_EQ(origin.x, 5);
    EXPECT_EQ(origin.y, 3);
    DeleteObject(brush);
    mapping.ForgetDC();
    DeleteDC(screen);
}

TEST(PageDrawContextTest, PageRelativeRectanglesIncludeTheirEdges)
{
    Mapping mapping(96, 96);
    mapping.originY = -360;
    PageDrawContext page(&mapping, IntRect(360, 0, 360 + 4200 - 1, 5940 - 1));
    EXPECT_FALSE(page.IsPrinting());
    EXPECT_EQ(page.ToDeviceX(0), 96);
    EXPECT_EQ(page.ToDeviceY(360), 192);
    // Inclusive edges gain one unit before scaling: right = (360 + 14 + 1) * 96 / 360 = 100.
    RECT r = page.ToDeviceRect(IntRect(0, 0, 14, 14)); // 15 units: exactly 4 pixels
    EXPECT_EQ(r.left, 96);
    EXPECT_EQ(r.top, 96);
    EXPECT_EQ(r.right, 100);
    EXPECT_EQ(r.bottom, 100);
    Mapping printer(600, 600);
    printer.isScreen = false;
    // The page corner comes from the context but origin and resolution from the mapping passed in,
    // so right = (360 + 2 + 1) * 600 / 360 = 605 and the page mapping's vertical origin has no
    // effect.
    RECT p = page.ToDeviceRectWith(&printer, IntRect(0, 0, 2, 2));
    EXPECT_EQ(p.left, 600);
    EXPECT_EQ(p.right, 605);
    EXPECT_EQ(p.top, 0);
    EXPECT_EQ(p.bottom, 5);
    PageDrawContext printing(&printer, IntRect(0, 0, 99, 99));
    EXPECT_TRUE(printing.IsPrinting());
}

} // namespace
