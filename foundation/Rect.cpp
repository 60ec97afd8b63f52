/*
 * Compares and combines rectangles by their four edges, with right and bottom outside the
 * rectangle. The reference and array forms pass their arguments on to the same tests, so all forms
 * agree.
 */
#include "foundation/Rect.h"

#include <algorithm>

namespace
{

bool Overlap(int32_t aLeft, int32_t aTop, int32_t aRight, int32_t aBottom, int32_t bLeft,
             int32_t bTop, int32_t bRight, int32_t bBottom)
{
    // With 0..10 and 10..20 on one axis, 10 < 10 fails, so neighbours sharing an edge do not
    // overlap.
    return aLeft < bRight && bLeft < aRight && aTop < bBottom && bTop < aBottom;
}

} // namespace

bool RectContainsPoint(const IntRect* rect, int32_t x, int32_t y)
{
    return rect->left <= x && x < rect->right && rect->top <= y && y < rect->bottom;
}

bool RectsOverlap(const IntRect* a, const IntRect* b)
{
    return Overlap(a->left, a->top, a->right, a->bottom, b->left, b->top, b->right, b->bottom);
}

bool RectContainsRect(const IntRect* outer, const IntRect* inner)
{
    return outer->left <= inner->left && outer->top <= inner->top && inner->right <= outer->right &&
           inner->bottom <= outer->bottom;
}

// Empty rectangles get no special treatment: one lying at 0,0 still stretches the target to that
// corner.
void RectUnion(IntRect* target, const IntRect* other)
{
    target->left = std::min(target->left, other->left);
    target->top = std::min(target->top, other->top);
    target->right = std::max(target->right, other->right);
    target->bottom = std::max(target->bottom, other->bottom);
}

int RectIntersect(IntRect* target, const IntRect* other)
{
    target->left = std::max(target->left, other->left);
    target->top = std::max(target->top, other->top);
    target->right = std::min(target->right, other->right);
    target->bottom = std::min(target->bottom, other->bottom);
    // Disjoint spans cross over: 0..10 with 20..30 gives left 20 and right 10, and right is then
    // set to 20.
    if (target->right <= target->left || target->bottom <= target->top)
    {
        target->right = target->left;
        target->bottom = target->top;
        return 0;
    }
    return 1;
}

bool RectRefContainsPoint(const IntRect& rect, int32_t x, int32_t y)
{
    return RectContainsPoint(&rect, x, y);
}

bool RectArraysOverlap(const int32_t a[4], const int32_t b[4])
{
    return Overlap(a[0], a[1], a[2], a[3], b[0], b[1], b[2], b[3]);
}

int RectRefIntersect(IntRect& target, const IntRect& other)
{
    return RectIntersect(&target, &other);
}
