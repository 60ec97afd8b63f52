#pragma once
// A set of device pixels made of rectangles, kept as disjoint rectangles in bands of equal
// top and bottom, sorted by top then left, with touching bands of equal spans merged. Two
// regions covering the same pixels therefore hold the same rectangles.

#include "platform/win32/Types.h"

#include <vector>

namespace pn::gdi {

class RectRegion {
public:
    enum class Op { And, Or, Xor, Diff };

    RectRegion() = default;
    // Right and bottom are exclusive; an empty rectangle gives the empty region.
    static RectRegion FromRect(int left, int top, int right, int bottom);
    static RectRegion FromRect(const RECT& rect) { return FromRect(rect.left, rect.top, rect.right, rect.bottom); }

    static RectRegion Combine(const RectRegion& a, const RectRegion& b, Op op);

    bool IsEmpty() const { return rects_.empty(); }
    // NULLREGION, SIMPLEREGION or COMPLEXREGION.
    int Complexity() const;
    RECT Box() const;
    bool Contains(int x, int y) const;
    bool Intersects(const RECT& rect) const;
    void Offset(int dx, int dy);
    bool operator==(const RectRegion& other) const;

    const std::vector<RECT>& Rects() const { return rects_; }

private:
    std::vector<RECT> rects_;
};

}  // namespace pn::gdi
