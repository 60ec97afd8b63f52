/*
 * Linear searches through a 0-terminated ascending table; a value with no neighbour on the wanted
 * side comes back unchanged.
 */
#include "foundation/StepTable.h"

int32_t NextStepAbove(int32_t v, const int32_t* table)
{
    for (const int32_t* step = table; *step; ++step)
    {
        if (*step > v)
            return *step;
    }
    return v;
}

int32_t NextStepBelow(int32_t v, const int32_t* table)
{
    int32_t below = v;
    // With 10, 12, 14, 0 and v = 12 the loop stops at 12 and gives 10.
    for (const int32_t* step = table; *step && *step < v; ++step)
        below = *step;
    return below;
}

int32_t StepValue(int32_t v, int direction, const int32_t* table)
{
    return direction == 1 ? NextStepAbove(v, table) : NextStepBelow(v, table);
}
