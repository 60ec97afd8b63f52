#pragma once
// A rectangle of four signed 32-bit numbers in the order left, top, right, bottom. Frame margins
// use the same record in the order top, bottom, left, right.

#include <cstdint>

struct IntRect
{
    IntRect() = default;
    IntRect(int32_t leftValue, int32_t topValue, int32_t rightValue, int32_t bottomValue)
        : left(leftValue), top(topValue), right(rightValue), bottom(bottomValue)
    {
    }

    // Edges included: a point on a grid line belongs to the cells on both sides.
    bool ContainsPoint(int32_t x, int32_t y) const
    {
        return left <= x && x <= right && top <= y && y <= bottom;
    }

    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};
