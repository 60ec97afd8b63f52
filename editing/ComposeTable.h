#pragma once
// The two-key compose of the European characters 0xA0 to 0xFF: each code has a pair of ASCII
// keys, typed in either order.
#include "foundation/CharCode.h"

struct ComposePair
{
    char first;
    char second;  // 0 where the code cannot be composed
};

constexpr int ComposeFirstCode = 0xA0;
constexpr int ComposeRowCount = 96;
extern const ComposePair ComposeTable[ComposeRowCount];

// The code the two keys compose in either order, 0 when none.
int ComposeCode(char a, char b);
