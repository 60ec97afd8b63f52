/*
 * Checks which line-break class a character code gets, across single-byte, half-width, double-byte
 * and object codes. The classes come from lookup tables that ApplySoftZenkakuSpaceOff changes in
 * place, so the test of that call has to restore them for whatever runs later in the same process.
 */
#include <gtest/gtest.h>

#include "foundation/BreakClass.h"

namespace {

struct ClassCase
{
    CharCode code;
    int breakClass;
};

// GoogleTest finds this by argument lookup and uses it to print a failing parameter. The code is
// shown in hex and the class in decimal.
void PrintTo(const ClassCase& c, std::ostream* os)
{
    *os << std::hex << "0x" << c.code << " -> " << std::dec << c.breakClass;
}

class BreakClassOfTest : public testing::TestWithParam<ClassCase>
{};

TEST_P(BreakClassOfTest, Classifies)
{
    EXPECT_EQ(BreakClassOf(GetParam().code), GetParam().breakClass) << std::hex << GetParam().code;
}

// Many codes sit at the edges of a range: 0x889E is still 6 and 0x889F already 13, 0x8396 is 12
// and 0x8397 is 0. Small kana differ from full-size ones, as 0x829F gives 10 and 0x82A0 gives 9.
INSTANTIATE_TEST_SUITE_P(
    Codes, BreakClassOfTest,
    testing::Values(ClassCase{'\n', 4}, ClassCase{0, 4}, ClassCase{'\t', 3}, ClassCase{'7', 5},
                    ClassCase{'&', 0}, ClassCase{'|', 0}, ClassCase{'@', 1}, ClassCase{'(', 1},
                    ClassCase{'?', 2}, ClassCase{'"', 6}, ClassCase{'q', 6}, ClassCase{0xE9, 6},
                    ClassCase{0x01A1, 2}, ClassCase{0x01A2, 1}, ClassCase{0x01A6, 7}, ClassCase{0x01A7, 8},
                    ClassCase{0x01B0, 8}, ClassCase{0x01B1, 7}, ClassCase{0x01DE, 8}, ClassCase{0x01E0, 0},
                    ClassCase{0x8141, 2}, // 、
                    ClassCase{0x8175, 1}, // 「
                    ClassCase{0x8176, 2}, // 」
                    ClassCase{0x8179, 1}, ClassCase{0x817A, 2}, ClassCase{0x817B, 0}, ClassCase{0x8157, 14},
                    ClassCase{0x815B, 12}, ClassCase{0x8154, 10}, ClassCase{0x818F, 1}, ClassCase{0x8250, 5},
                    ClassCase{0x827C, 6}, ClassCase{0x82A0, 9}, ClassCase{0x829F, 10}, ClassCase{0x82EC, 10},
                    ClassCase{0x82F1, 9}, ClassCase{0x8341, 11}, ClassCase{0x8396, 12}, ClassCase{0x8397, 0},
                    ClassCase{0x8100, 0}, ClassCase{0x8800, 6}, ClassCase{0x889E, 6}, ClassCase{0x889F, 13},
                    ClassCase{0x1005, 15}, ClassCase{0x0300, 0}, ClassCase{0x2041, 0}));

TEST(ApplySoftZenkakuSpaceOff, MakesTheSpacesOrdinary)
{
    EXPECT_EQ(BreakClassOf(0x8140), 3);
    EXPECT_EQ(BreakClassOf(0x01A0), 3);
    // Both tables are saved before the call and put back at the end. The checks between are
    // EXPECT, not ASSERT, because an ASSERT would return early and leave the changed tables
    // behind.
    auto doubleBytes = DoubleByteBreakClasses;
    auto halfWidth = HalfWidthBreakClasses;
    ApplySoftZenkakuSpaceOff();
    EXPECT_EQ(BreakClassOf(0x8140), 0);
    EXPECT_EQ(BreakClassOf(0x01A0), 0);
    EXPECT_EQ(BreakClassOf(' '), 3);
    DoubleByteBreakClasses = doubleBytes;
    HalfWidthBreakClasses = halfWidth;
}

} // namespace
