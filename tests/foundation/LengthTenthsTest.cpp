// Document units and tenths of a millimetre: to the nearest both ways, halves away from zero.
#include "foundation/LengthTenths.h"

#include <gtest/gtest.h>

namespace {

TEST(LengthTenths, NegativeLengthsRoundLikePositiveOnes)
{
    struct Case
    {
        int64_t units;
        int64_t tenths;
    } cases[] = {
        {0, 0}, {1, 1}, {36, 25}, {180, 127}, {360, 254}, {-1, -1}, {-36, -25}, {-180, -127}, {-360, -254},
        {-7, -5}, {-35, -25},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.tenths, DocUnitsToTenths(c.units)) << c.units;
    for (int64_t v = 0; v <= 40000; ++v)
    {
        ASSERT_EQ(-DocUnitsToTenths(v), DocUnitsToTenths(-v)) << v;
        ASSERT_EQ(-TenthsToDocUnits(v), TenthsToDocUnits(-v)) << v;
    }
}

// Every value a field can show comes back from the units it stands for.
TEST(LengthTenths, EveryShownValueConvertsBackToItself)
{
    for (int64_t tenths = -23119; tenths <= 23119; ++tenths)
    {
        const int64_t units = TenthsToDocUnits(tenths);
        ASSERT_EQ(tenths, DocUnitsToTenths(units)) << tenths;
        ASSERT_EQ(units, TenthsToDocUnits(DocUnitsToTenths(units))) << tenths;
    }
    EXPECT_EQ(-35, TenthsToDocUnits(-25));
    EXPECT_EQ(-33, TenthsToDocUnits(-23));
}

} // namespace
