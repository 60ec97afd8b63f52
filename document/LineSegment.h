#pragma once
// One run of a laid-out line: the units the line breaker placed on it, in order.

#include <cstdint>

// Sixteen bytes, as every laid-out line holds one: a run never holds more than a paragraph's
// characters.
struct LineSegment
{
    LineSegment* next = nullptr;
    int end = 0;       // line-axis offset where the run ends
    int16_t count = 0; // characters in the run
    // The space run that ends the line: its characters get positions but are not drawn.
    bool trailingSpaces = false;
};
