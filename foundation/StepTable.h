#pragma once
// Stepping through tables of preset values (character sizes, zoom steps). A table holds
// ascending values and ends with 0; its user owns it.

#include <cstdint>

// The first value above v, else v.
int32_t NextStepAbove(int32_t v, const int32_t* table);
// The last value below v, else v.
int32_t NextStepBelow(int32_t v, const int32_t* table);
// Above when the direction is 1, else below.
int32_t StepValue(int32_t v, int direction, const int32_t* table);
