/*
 * Keeps a step's five values in a zero-based array behind one-based numbers, so value 1 is
 * values_[0] and number 6 touches nothing.
 */
#include "document/BlueprintStep.h"

BlueprintStep::BlueprintStep(int32_t kind, int16_t value1, int16_t value2, int16_t value3, int16_t value4,
                             int16_t value5)
    : kind_(kind), values_{value1, value2, value3, value4, value5}
{
}

int16_t BlueprintStep::Value(int n) const
{
    return n >= 1 && n <= 5 ? values_[n - 1] : 0;
}

void BlueprintStep::SetValue(int n, int16_t value)
{
    if (n >= 1 && n <= 5)
        values_[n - 1] = value;
}
