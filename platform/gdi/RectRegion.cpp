/*
 * Does set arithmetic on pixel areas stored as lists of rectangles. Combine cuts both inputs into
 * horizontal bands at each top and bottom edge, reduces a band to x spans, applies the operation
 * to those, and stacks the results back into rectangles. It joins neighbouring spans and equal
 * touching bands as it goes, which gives each area a single form. Equality and Complexity depend
 * on that form, so code that changes the rectangles has to preserve it.
 */
#include "platform/gdi/RectRegion.h"

#include <algorithm>

namespace pn::gdi {

namespace {

// Half-open: left belongs to the span, right does not, so spans that touch share no pixel.
struct Span {
    int left;
    int right;
    bool operator==(const Span& o) const { return left == o.left && right == o.right; }
};

// The x spans a region covers in the band [top, bottom); every rectangle of a normalised
// region either covers such a band or misses it, because the band edges come from all tops
// and bottoms.
std::vector<Span> SpansInBand(const std::vector<RECT>& rects, int top, int bottom)
{
    std::vector<Span> spans;
    for (const RECT& r : rects)
        if (r.top <= top && r.bottom >= bottom) spans.push_back({r.left, r.right});
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.left < b.left; });
    return spans;
}

bool Inside(const std::vector<Span>& spans, int x)
{
    for (const Span& s : spans)
        if (x >= s.left && x < s.right) return true;
    return false;
}

bool Apply(RectRegion::Op op, bool a, bool b)
{
    switch (op) {
    case RectRegion::Op::And: return a && b;
    case RectRegion::Op::Or: return a || b;
    case RectRegion::Op::Xor: return a != b;
    case RectRegion::Op::Diff: return a && !b;
    }
    return false;
}

// Between two neighbouring edges membership cannot change, so testing the left edge settles the
// whole stretch. For [0, 10) and [5, 15) the edges are 0, 5, 10 and 15: Xor gives [0, 5) and [10,
// 15), Or gives [0, 15).
std::vector<Span> CombineSpans(const std::vector<Span>& a, const std::vector<Span>& b, RectRegion::Op op)
{
    std::vector<int> edges;
    for (const Span& s : a) { edges.push_back(s.left); edges.push_back(s.right); }
    for (const Span& s : b) { edges.push_back(s.left); edges.push_back(s.right); }
    std::sort(edges.begin(), edges.end());
    // Duplicate edges would produce stretches of zero width.
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::vector<Span> out;
    for (size_t i = 0; i + 1 < edges.size(); ++i) {
        int x = edges[i];
        if (!Apply(op, Inside(a, x), Inside(b, x))) continue;
        // Grows the last span when the new stretch touches it; otherwise Or above would return
        // three spans instead of one.
        if (!out.empty() && out.back().right == x)
            out.back().right = edges[i + 1];
        else
            out.push_back({x, edges[i + 1]});
    }
    return out;
}

}  // namespace

RectRegion RectRegion::FromRect(int left, int top, int right, int bottom)
{
    RectRegion region;
    // A rectangle with no width or height stores nothing, which keeps empty rectangles out of the
    // list.
    if (left < right && top < bottom) region.rects_.push_back({left, top, right, bottom});
    return region;
}

RectRegion RectRegion::Combine(const RectRegion& a, const RectRegion& b, Op op)
{
    // Painting meets this case for every frame and every text run: two rectangles overlapping.
    if (op == Op::And && a.rects_.size() <= 1 && b.rects_.size() <= 1) {
        if (a.rects_.empty() || b.rects_.empty()) return RectRegion();
        const RECT& r = a.rects_.front();
        const RECT& q = b.rects_.front();
        // When the two do not overlap, the larger left is not below the smaller right, or likewise
        // for top and bottom, and FromRect returns the empty region.
        return FromRect(std::max(r.left, q.left), std::max(r.top, q.top), std::min(r.right, q.right),
                        std::min(r.bottom, q.bottom));
    }
    // Or of (0, 0, 10, 10) and (5, 5, 15, 15) has the edges 0, 5, 10 and 15. Its three bands hold
    // the spans [0, 10), [0, 15) and [5, 15), so the result is three rectangles.
    std::vector<int> edges;
    for (const RECT& r : a.rects_) { edges.push_back(r.top); edges.push_back(r.bottom); }
    for (const RECT& r : b.rects_) { edges.push_back(r.top); edges.push_back(r.bottom); }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    RectRegion result;
    std::vector<Span> previous;
    int previousBottom = 0;
    size_t bandStart = 0;  // first rectangle of the band that may still grow downwards
    for (size_t i = 0; i + 1 < edges.size(); ++i) {
        int top = edges[i], bottom = edges[i + 1];
        std::vector<Span> spans = CombineSpans(SpansInBand(a.rects_, top, bottom), SpansInBand(b.rects_, top, bottom), op);
        if (spans.empty()) {
            // A gap ends the current run, so an equal band below it starts new rectangles instead
            // of stretching the old ones across the gap.
            previous.clear();
            continue;
        }
        if (!previous.empty() && previousBottom == top && spans == previous) {
            // Same spans directly below: the whole last band is stretched, which may be several
            // rectangles, hence the start index.
            for (size_t k = bandStart; k < result.rects_.size(); ++k) result.rects_[k].bottom = bottom;
        } else {
            bandStart = result.rects_.size();
            for (const Span& s : spans) result.rects_.push_back({s.left, top, s.right, bottom});
            previous = spans;
        }
        previousBottom = bottom;
    }
    return result;
}

int RectRegion::Complexity() const
{
    if (rects_.empty()) return 1;  // NULLREGION
    return rects_.size() == 1 ? 2 : 3;  // SIMPLEREGION : COMPLEXREGION
}

RECT RectRegion::Box() const
{
    // The empty region has no first rectangle to start from, so it answers with zeros.
    if (rects_.empty()) return RECT{0, 0, 0, 0};
    RECT box = rects_.front();
    for (const RECT& r : rects_) {
        box.left = std::min(box.left, r.left);
        box.top = std::min(box.top, r.top);
        box.right = std::max(box.right, r.right);
        box.bottom = std::max(box.bottom, r.bottom);
    }
    return box;
}

bool RectRegion::Contains(int x, int y) const
{
    for (const RECT& r : rects_)
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
    return false;
}

bool RectRegion::Intersects(const RECT& rect) const
{
    // Accepts corners in either order. The strict comparisons below mean that sharing just an edge
    // is no intersection.
    int left = std::min(rect.left, rect.right), right = std::max(rect.left, rect.right);
    int top = std::min(rect.top, rect.bottom), bottom = std::max(rect.top, rect.bottom);
    for (const RECT& r : rects_)
        if (r.left < right && left < r.right && r.top < bottom && top < r.bottom) return true;
    return false;
}

// Moving all rectangles by the same amount keeps their order and banding, so nothing has to be
// rebuilt.
void RectRegion::Offset(int dx, int dy)
{
    for (RECT& r : rects_) {
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
    }
}

// Comparing the lists in order is enough because equal areas have equal lists. Rectangles stored
// unsorted or unmerged would make equal areas compare as different.
bool RectRegion::operator==(const RectRegion& other) const
{
    if (rects_.size() != other.rects_.size()) return false;
    for (size_t i = 0; i < rects_.size(); ++i) {
        const RECT &a = rects_[i], &b = other.rects_[i];
        if (a.left != b.left || a.top != b.top || a.right != b.right || a.bottom != b.bottom) return false;
    }
    return true;
}

}  // namespace pn::gdi
