#pragma once
// Two ints: a point, or a width and a height, as the mouse modes keep them.
#include <cstdint>

struct Point
{
    int32_t x = 0;
    int32_t y = 0;
    void Set(int32_t newX, int32_t newY)
    {
        x = newX;
        y = newY;
    }
    void Subtract(const Point& other)
    {
        x -= other.x;
        y -= other.y;
    }
};
