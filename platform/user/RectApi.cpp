// Rectangle arithmetic; right and bottom are exclusive.
#include "platform/win32/User.h"

#include <algorithm>

namespace {
// Inverted rectangles count as empty as well as those without width or height: {5, 0, 5, 10} and
// {6, 6, 4, 4} both do.
bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
}

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom)
{
    if (!rect) return FALSE;
    *rect = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(LPRECT rect) { return SetRect(rect, 0, 0, 0, 0); }

BOOL CopyRect(LPRECT dst, const RECT* src)
{
    if (!dst || !src) return FALSE;
    *dst = *src;
    return TRUE;
}

// Negative amounts shrink, and nothing stops the edges from crossing: {0, 0, 10, 10} inflated by
// -6 becomes {6, 6, 4, 4}, which IsRectEmpty reports as empty.
BOOL InflateRect(LPRECT rect, int dx, int dy)
{
    if (!rect) return FALSE;
    rect->left -= dx;
    rect->top -= dy;
    rect->right += dx;
    rect->bottom += dy;
    return TRUE;
}

BOOL OffsetRect(LPRECT rect, int dx, int dy)
{
    if (!rect) return FALSE;
    rect->left += dx;
    rect->top += dy;
    rect->right += dx;
    rect->bottom += dy;
    return TRUE;
}

BOOL IsRectEmpty(const RECT* rect) { return !rect || Empty(*rect) ? TRUE : FALSE; }

BOOL PtInRect(const RECT* rect, POINT point)
{
    // With {0, 0, 10, 10}, the point (9, 9) is inside and (10, 10) is not.
    return rect && point.x >= rect->left && point.x < rect->right && point.y >= rect->top && point.y < rect->bottom
               ? TRUE
               : FALSE;
}

BOOL IntersectRect(LPRECT dst, const RECT* a, const RECT* b)
{
    if (!dst || !a || !b) return FALSE;
    // Built in a local, so dst may be the same rectangle as a or b. Neighbours that only touch do
    // not intersect: {0, 0, 10, 10} and {10, 0, 20, 10} give left 10 and right 10, hence zeros and
    // FALSE.
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    if (Empty(r)) {
        *dst = RECT{0, 0, 0, 0};
        return FALSE;
    }
    *dst = r;
    return TRUE;
}

BOOL UnionRect(LPRECT dst, const RECT* a, const RECT* b)
{
    if (!dst || !a || !b) return FALSE;
    // An empty operand is left out, so {0, 0, 0, 0} does not stretch the union to the origin.
    if (Empty(*a)) *dst = Empty(*b) ? RECT{0, 0, 0, 0} : *b;
    else if (Empty(*b)) *dst = *a;
    else *dst = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                     std::max(a->bottom, b->bottom)};
    return Empty(*dst) ? FALSE : TRUE;
}

BOOL EqualRect(const RECT* a, const RECT* b)
{
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom ? TRUE
                                                                                                              : FALSE;
}
