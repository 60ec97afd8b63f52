#include "foundation/BitSet.h"

#include <gtest/gtest.h>

TEST(BitSet, TestAndAssign)
{
    BitSet bits(40);
    EXPECT_FALSE(bits.Test(33));
    bits.Assign(33, true);
    bits.Assign(0, true);
    EXPECT_TRUE(bits.Test(33));
    EXPECT_TRUE(bits.Test(0));
    EXPECT_FALSE(bits.Test(32));
    bits.Assign(33, false);
    EXPECT_FALSE(bits.Test(33));

    // Outside the set nothing is written and nothing reads as set.
    bits.Assign(40, true);
    bits.Assign(5000, true);
    EXPECT_FALSE(bits.Test(40));
    EXPECT_EQ(bits.FirstClear(), 1u);
}

TEST(BitSet, FirstClear)
{
    struct Case
    {
        uint32_t size;
        uint32_t setBelow; // bits 0 .. setBelow - 1 are set
        bool fill;
        uint32_t expected;
    };
    const Case cases[] = {
        {32, 0, false, 0},  {32, 5, false, 5},  {32, 32, false, 32},
        {32, 0, true, 33},  {40, 40, false, 40}, {4001, 1, false, 1},
        {0, 0, false, 0},   {0, 0, true, 1},
    };
    for (const Case& c : cases)
    {
        BitSet bits(c.size);
        if (c.fill)
            bits.Fill(true);
        for (uint32_t i = 0; i < c.setBelow; ++i)
            bits.Assign(i, true);
        EXPECT_EQ(bits.FirstClear(), c.expected) << c.size << " bits, " << c.setBelow << " set";
    }
}

TEST(BitSet, FillClearsAgain)
{
    BitSet bits(64);
    bits.Fill(true);
    EXPECT_TRUE(bits.Test(63));
    bits.Fill(false);
    EXPECT_FALSE(bits.Test(63));
    EXPECT_EQ(bits.FirstClear(), 0u);
}
