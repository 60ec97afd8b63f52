/*
 * Works out paper sizes, margins and header and footer limits in document units, 360 to the inch.
 * ComputePageDefaults converts the settings, given in tenths of a millimetre, into PageDefaults,
 * and the other functions read that, so it has to run before them and again after a setting
 * changes. A paper is named by its index and orientation; the user's own size has an index of its
 * own beside the table.
 */
#include "document/PageDefaults.h"

#include <algorithm>

#include "document/BuiltinBlueprints.h"
#include "shell/Settings.h"

// The row number is the paper index that the settings use, so rows must keep their places. Sizes
// are 360ths of an inch: 3060 by 3960 is 8.5 by 11 inches. Some rows are wider than high as they
// stand.
const PaperSizeRow PaperSizeTable[PaperSizeCount] = {
    {"A3", 4208, 5947},
    {"A4", 2973, 4208},
    {"A5", 2098, 2973},
    {"B4", 3643, 5158},
    {"B5", 2577, 3643},
    {"はがき", 1440, 2160},
    {"レター", 3060, 3960},
    {"レター(小)", 3060, 3960},
    {"タブロイド", 3960, 6120},
    {"レジャー", 6120, 3960},
    {"リーガル", 3060, 5040},
    {"ステートメント", 1980, 3060},
    {"エグゼクティブ", 2610, 3780},
    {"フォリオ", 3060, 4680},
    {"クオルト", 3045, 3898},
    {"10 x 14 インチ", 3600, 5040},
    {"11 x 17 インチ", 3960, 6120},
    {"ノート", 3060, 3960},
    {"#9 封筒", 1396, 3196},
    {"#10 封筒", 1486, 3420},
    {"#11 封筒", 1620, 3736},
    {"#12 封筒", 1710, 3960},
    {"#14 封筒", 1800, 4140},
    {"レター エクストラ", 3420, 4320},
    {"リーガル エクストラ", 3420, 5400},
    {"タブロイド エクストラ", 4208, 6480},
    {"A4エクストラ", 3337, 4568},
};

// In the order top, bottom, left, right: a sixth of an inch at each side.
const FrameMargins OrdinaryDefaultMargins(0, 0, 60, 60);

PageDefaultValues PageDefaults;

namespace {

PaperExtent PortraitExtent(int index)
{
    // An index that is neither the user's nor in the table returns this as PaperExtent initialises
    // it.
    PaperExtent extent;
    if (index == UserPaperIndex)
    {
        extent.width = PageDefaults.userWidth;
        extent.height = PageDefaults.userHeight;
    }
    else if (index >= 0 && index < PaperSizeCount)
    {
        extent.width = PaperSizeTable[index].width;
        extent.height = PaperSizeTable[index].height;
    }
    return extent;
}

// The two minimum margins of one axis, shared out when together they leave less than the least
// body extent.
void MinimumPair(int32_t extent, int32_t wantedFirst, int32_t wantedSecond, int32_t* first, int32_t* second)
{
    const int32_t available = extent - PageBodyMinExtent;
    // Each is capped on its own first, so that for margins of 0 or more the sharing below cannot
    // turn one negative.
    int32_t a = std::min(wantedFirst, available);
    int32_t b = std::min(wantedSecond, available);
    if (a + b > available)
    {
        // Takes half the excess from each. With 1000 available, 800 and 600 are 400 too many: c =
        // (800 + 1000 - 600) / 2 = 600, leaving 400 for the second.
        const int32_t c = (a + available - b) / 2;
        a = c;
        b = available - c;
    }
    *first = a;
    *second = b;
}

// The same sharing as MinimumPair, done in place; a pair that already fits is left alone.
void FitPair(int32_t extent, int32_t* first, int32_t* second)
{
    const int32_t available = extent - PageBodyMinExtent;
    if (*first + *second <= available)
        return;
    const int32_t c = std::min(*first, available);
    const int32_t d = std::min(*second, available);
    // Capping alone can be enough: with 1000 available, 1200 and 0 become 1000 and 0.
    if (c + d > available)
    {
        const int32_t e = (c + available - d) / 2;
        *first = e;
        *second = available - e;
    }
    else
    {
        *first = c;
        *second = d;
    }
}

int32_t DividedMargin(int32_t extent)
{
    // ComputePageDefaults stores at least 3; the test keeps a zero divisor from any other source
    // out of the division.
    return PageDefaults.marginDivisor != 0 ? extent / PageDefaults.marginDivisor : 0;
}

} // namespace

int32_t PaperWidth(int index, int orientation)
{
    const PaperExtent extent = PortraitExtent(index);
    // Landscape swaps the two lengths and does not compare them, so a table row that is wider than
    // high comes out upright. Any other orientation value counts as portrait.
    return orientation == OrientationLandscape ? extent.height : extent.width;
}

int32_t PaperHeight(int index, int orientation)
{
    const PaperExtent extent = PortraitExtent(index);
    return orientation == OrientationLandscape ? extent.width : extent.height;
}

PaperExtent PaperSize(int index, int orientation)
{
    PaperExtent extent;
    extent.width = PaperWidth(index, orientation);
    extent.height = PaperHeight(index, orientation);
    return extent;
}

void MinVerticalMargins(int index, int orientation, int32_t* top, int32_t* bottom)
{
    MinimumPair(PaperHeight(index, orientation), PageDefaults.minimumMargins.top, PageDefaults.minimumMargins.bottom,
                top, bottom);
}

void MinHorizontalMargins(int index, int orientation, int32_t* left, int32_t* right)
{
    MinimumPair(PaperWidth(index, orientation), PageDefaults.minimumMargins.left, PageDefaults.minimumMargins.right,
                left, right);
}

namespace
{

// A default margin is the user's or the divided paper length, but never below the paper's minimum.
int32_t DefaultMargin(int index, int32_t userMargin, int32_t paperLength, int32_t minimum)
{
    // On a table paper 4208 long with a divisor of 10 the margin is 420; a minimum of 500 would
    // raise it to 500.
    const int32_t margin = index == UserPaperIndex ? userMargin : DividedMargin(paperLength);
    return std::max(margin, minimum);
}

} // namespace

int32_t DefaultTopMargin(int index, int orientation)
{
    int32_t top = 0;
    int32_t bottom = 0;
    // Both minimums are needed even for one margin, since a short paper makes them share the room.
    MinVerticalMargins(index, orientation, &top, &bottom);
    return DefaultMargin(index, PageDefaults.userMargins.top, PaperHeight(index, orientation), top);
}

int32_t DefaultBottomMargin(int index, int orientation)
{
    int32_t top = 0;
    int32_t bottom = 0;
    MinVerticalMargins(index, orientation, &top, &bottom);
    return DefaultMargin(index, PageDefaults.userMargins.bottom, PaperHeight(index, orientation), bottom);
}

int32_t DefaultLeftMargin(int index, int orientation)
{
    int32_t left = 0;
    int32_t right = 0;
    MinHorizontalMargins(index, orientation, &left, &right);
    return DefaultMargin(index, PageDefaults.userMargins.left, PaperWidth(index, orientation), left);
}

int32_t DefaultRightMargin(int index, int orientation)
{
    int32_t left = 0;
    int32_t right = 0;
    MinHorizontalMargins(index, orientation, &left, &right);
    return DefaultMargin(index, PageDefaults.userMargins.right, PaperWidth(index, orientation), right);
}

FrameMargins DefaultMargins(int index, int orientation)
{
    return FrameMargins(DefaultTopMargin(index, orientation), DefaultBottomMargin(index, orientation),
                        DefaultLeftMargin(index, orientation), DefaultRightMargin(index, orientation));
}

PaperExtent DefaultPaperSize()
{
    return PaperSize(PageDefaults.paperIndex, PageDefaults.orientation);
}

FrameMargins DefaultPaperMargins()
{
    return DefaultMargins(PageDefaults.paperIndex, PageDefaults.orientation);
}

int32_t HeaderLimit()
{
    // The header can never be allowed more than the default top margin, however large the setting.
    return std::min(DefaultTopMargin(PageDefaults.paperIndex, PageDefaults.orientation), PageDefaults.headerLimit);
}

int32_t FooterLimit()
{
    return std::min(DefaultBottomMargin(PageDefaults.paperIndex, PageDefaults.orientation), PageDefaults.footerLimit);
}

void FitMarginsToSize(FrameMargins* margins, PaperExtent size)
{
    FitPair(size.height, &margins->top, &margins->bottom);
    FitPair(size.width, &margins->left, &margins->right);
}

int32_t TenthsMmToDocument(int32_t tenths)
{
    // An inch is 254 tenths of a millimetre. Adding 127, half the divisor, rounds values of 0 or
    // more to the nearest: 100 gives 36127 / 254 = 142.
    return (tenths * 360 + 127) / 254;
}

int32_t DocumentToTenthsMm(int32_t units)
{
    // The way back, rounded alike: 142 gives (36068 + 180) / 360 = 100.
    return (units * 254 + 180) / 360;
}

void ComputePageDefaults()
{
    PageDefaultValues values;
    // An index out of range falls back to row 1, A4.
    values.paperIndex = DefaultPaper >= 0 && DefaultPaper <= UserPaperIndex ? DefaultPaper : 1;
    values.orientation = DefaultOrientation == OrientationLandscape ? OrientationLandscape : OrientationPortrait;
    values.userWidth = std::clamp(TenthsMmToDocument(UserPageWidth), PaperSizeMin, PaperSizeMax);
    values.userHeight = std::clamp(TenthsMmToDocument(UserPageHeight), PaperSizeMin, PaperSizeMax);
    values.userMargins = FrameMargins(TenthsMmToDocument(UserTopMargin), TenthsMmToDocument(UserBottomMargin),
                                      TenthsMmToDocument(UserLeftMargin), TenthsMmToDocument(UserRightMargin));
    values.minimumMargins = FrameMargins(TenthsMmToDocument(MinTopMargin), TenthsMmToDocument(MinBottomMargin),
                                         TenthsMmToDocument(MinLeftMargin), TenthsMmToDocument(MinRightMargin));
    // With at least 3, two opposite margins from the division take no more than two thirds of the
    // paper.
    values.marginDivisor = std::max(DefaultMarginDiv, 3);
    values.headerLimit = TenthsMmToDocument(DefaultHeaderSize);
    values.footerLimit = TenthsMmToDocument(DefaultFooterSize);
    // Needs the clamped user size from above, and takes it as an argument because PageDefaults
    // still holds the previous values.
    FitMarginsToSize(&values.userMargins, PaperExtent{values.userWidth, values.userHeight});
    // Everything is replaced in one assignment, after the last value has been adjusted.
    PageDefaults = values;
    BuiltinBlueprints();
}
