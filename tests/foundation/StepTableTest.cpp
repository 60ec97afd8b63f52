/*
 * Checks stepping a value up or down through an ascending table ended by 0, including an empty
 * one.
 */
#include "foundation/StepTable.h"

#include <gtest/gtest.h>

TEST(StepTable, StepValue)
{
    static const int32_t table[] = {8, 10, 12, 14, 0};
    struct Case
    {
        int32_t value;
        int direction;
        int32_t expected;
    };
    // Between entries 11 goes to 12 or 10; beyond the ends 20 and 2 stay put; direction 0 steps
    // down.
    const Case cases[] = {
        {12, 1, 14}, {12, -1, 10}, {20, 1, 20}, {20, -1, 14}, {11, 1, 12},
        {11, -1, 10}, {8, -1, 8},  {2, 1, 8},   {2, -1, 2},   {12, 0, 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StepValue(c.value, c.direction, table), c.expected) << c.value << " " << c.direction;
}

TEST(StepTable, EmptyTableKeepsTheValue)
{
    static const int32_t empty[] = {0};
    EXPECT_EQ(NextStepAbove(5, empty), 5);
    EXPECT_EQ(NextStepBelow(5, empty), 5);
}
