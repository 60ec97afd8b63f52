#pragma once
// Whether a line may break between two characters, by their break classes [previous][current]:
// 0 forbids a break; any other value allows one and weighs the gap in justification.

#include <cstdint>

extern const int8_t BreakPairTable[16][16];
