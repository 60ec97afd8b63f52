#pragma once
// The space kept free inside a frame's cell, or inside the paper, in document units. The same four
// numbers as an IntRect, in the order top, bottom, left, right.

#include <cstdint>

struct FrameMargins
{
    FrameMargins() = default;
    FrameMargins(int32_t topValue, int32_t bottomValue, int32_t leftValue, int32_t rightValue)
        : top(topValue), bottom(bottomValue), left(leftValue), right(rightValue)
    {
    }

    bool operator==(const FrameMargins& other) const
    {
        return top == other.top && bottom == other.bottom && left == other.left && right == other.right;
    }

    int32_t top = 0;
    int32_t bottom = 0;
    int32_t left = 0;
    int32_t right = 0;
};
