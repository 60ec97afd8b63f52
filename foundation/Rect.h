#pragma once
// Rectangle functions. Right and bottom are exclusive here, unlike IntRect::ContainsPoint.
// The Ref forms take references, the Arrays form four-number arrays (left, top, right, bottom).

#include "foundation/IntRect.h"

bool RectContainsPoint(const IntRect* rect, int32_t x, int32_t y);
// Strict: rectangles that only touch do not overlap.
bool RectsOverlap(const IntRect* a, const IntRect* b);
// Edges may coincide.
bool RectContainsRect(const IntRect* outer, const IntRect* inner);
// The first grows to include the second.
void RectUnion(IntRect* target, const IntRect* other);
// The first becomes the intersection. An empty result collapses to its top-left corner
// (right = left, bottom = top) and gives 0; otherwise 1.
int RectIntersect(IntRect* target, const IntRect* other);

bool RectRefContainsPoint(const IntRect& rect, int32_t x, int32_t y);
bool RectArraysOverlap(const int32_t a[4], const int32_t b[4]);
int RectRefIntersect(IntRect& target, const IntRect& other);
