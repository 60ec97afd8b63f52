/*
 * Rasterises lines, polygons and wide strokes into a grid with one byte per device pixel, sized by
 * the constructor to the given bounds. Each byte keeps the highest part that reached it, so a
 * figure's pieces give the same result in whichever order they are marked. Line goes through Mark,
 * FillPolygon and MarkRect go through MarkSpan, and those two do the clipping. Stroke has cairo
 * draw a mask of the same size and writes the cells itself.
 */
#include "platform/gdi/Coverage.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace pn::gdi {

namespace {

// Plain division truncates towards zero, which would round negative offsets the other way: -4 / 8
// gives 0, here -1.
int64_t FloorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

}  // namespace

Coverage::Coverage(const RECT& bounds) : bounds_(bounds)
{
    if (bounds_.right <= bounds_.left || bounds_.bottom <= bounds_.top) {
        // Empty or inverted bounds become one zero rectangle without cells, so Width() is 0 rather
        // than negative and the range checks in Mark and MarkSpan turn every pixel away.
        bounds_ = RECT{0, 0, 0, 0};
        return;
    }
    cells_.assign(size_t(Width()) * (bounds_.bottom - bounds_.top), kNone);
}

void Coverage::Mark(int x, int y, Part part)
{
    if (x < bounds_.left || x >= bounds_.right || y < bounds_.top || y >= bounds_.bottom) return;
    uint8_t& cell = cells_[size_t(y - bounds_.top) * Width() + (x - bounds_.left)];
    if (part > cell) cell = part;
}

void Coverage::MarkSpan(int y, int left, int right, Part part)
{
    if (y < bounds_.top || y >= bounds_.bottom) return;
    left = std::max(left, int(bounds_.left));
    right = std::min(right, int(bounds_.right));
    uint8_t* row = cells_.data() + size_t(y - bounds_.top) * Width();
    for (int x = left; x < right; ++x)
        if (part > row[x - bounds_.left]) row[x - bounds_.left] = part;
}

void Coverage::MarkRect(const RECT& rect, Part part)
{
    int top = std::max(rect.top, bounds_.top), bottom = std::min(rect.bottom, bounds_.bottom);
    for (int y = top; y < bottom; ++y) MarkSpan(y, rect.left, rect.right, part);
}

void Coverage::Line(POINT a, POINT b, bool includeEnd, const std::vector<int>& dashes, bool markGaps, int thickness)
{
    if (IsEmpty()) return;
    int64_t dx = int64_t(b.x) - a.x, dy = int64_t(b.y) - a.y;
    bool xMajor = std::llabs(dx) >= std::llabs(dy);
    int64_t major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
    int64_t steps = std::llabs(major);
    // With both ends on one pixel there is no length to divide by below; without includeEnd
    // nothing is marked.
    if (steps == 0) {
        if (includeEnd) Mark(a.x, a.y, kOutline);
        return;
    }
    int step = major > 0 ? 1 : -1;
    int64_t last = includeEnd ? steps : steps - 1;
    // Only the steps whose major coordinate falls in the bounds are visited, so a line with
    // far-away ends costs no more than its visible part.
    int64_t lo = xMajor ? bounds_.left : bounds_.top, hi = (xMajor ? bounds_.right : bounds_.bottom) - 1;
    int64_t start = xMajor ? a.x : a.y;
    int64_t first = 0;
    if (step > 0) {
        first = std::max<int64_t>(0, lo - start);
        last = std::min<int64_t>(last, hi - start);
    } else {
        // Going down, step i lies at start - i, so the bounds swap roles: from 10 towards 0 with
        // lo 3 and hi 7, i runs from 3 to 7.
        first = std::max<int64_t>(0, start - hi);
        last = std::min<int64_t>(last, start - lo);
    }
    int period = 0;
    for (int d : dashes) period += d;
    for (int64_t i = first; i <= last; ++i) {
        // Rounded to the nearest pixel, halves towards the larger coordinate.
        int64_t m = FloorDiv(2 * i * minor + steps, 2 * steps);
        int64_t x = xMajor ? a.x + i * step : a.x + m;
        int64_t y = xMajor ? a.y + m : a.y + i * step;
        Part part = kOutline;
        if (period > 0) {
            // The phase counts from a, not from the first visible pixel, so clipping does not
            // shift the pattern. With dashes {3, 1} steps 0 to 2 are on and step 3 is off.
            int64_t phase = i % period;
            bool on = true;
            for (size_t k = 0; k < dashes.size(); ++k) {
                if (phase < dashes[k]) { on = (k % 2) == 0; break; }
                phase -= dashes[k];
            }
            if (!on) {
                if (!markGaps) continue;
                part = kGap;
            }
        }
        // An even thickness puts its extra pixel on the larger side: 4 covers offsets -1 to 2,
        // matching the shift in Stroke.
        int before = (thickness - 1) / 2;
        for (int k = -before; k < thickness - before; ++k) Mark(int(xMajor ? x : x + k), int(xMajor ? y + k : y), part);
    }
}

void Coverage::FillPolygon(const POINT* points, int count, bool winding, Part part)
{
    if (IsEmpty() || count < 3) return;
    struct Crossing { double x; int direction; };
    std::vector<Crossing> crossings;
    for (int y = bounds_.top; y < bounds_.bottom; ++y) {
        // Vertices have whole coordinates, so a sample at the half never hits one and each row
        // crosses the closed outline an even number of times.
        double sampleY = y + 0.5;
        crossings.clear();
        for (int i = 0; i < count; ++i) {
            POINT p = points[i], q = points[(i + 1) % count];
            if (p.y == q.y) continue;
            int direction = q.y > p.y ? 1 : -1;
            double top = std::min(p.y, q.y), bottom = std::max(p.y, q.y);
            if (sampleY < top || sampleY >= bottom) continue;
            double x = p.x + (sampleY - p.y) * double(q.x - p.x) / double(q.y - p.y);
            crossings.push_back({x, direction});
        }
        std::sort(crossings.begin(), crossings.end(), [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
        // Alternate counts crossings, winding adds their directions: where two squares drawn the
        // same way round overlap, winding reaches 2 and fills, alternate reaches 2 and leaves a
        // hole.
        int inside = 0;
        for (size_t k = 0; k + 1 < crossings.size(); ++k) {
            inside += winding ? crossings[k].direction : 1;
            bool filled = winding ? inside != 0 : (inside % 2) == 1;
            if (!filled) continue;
            // Pixel centres x + 0.5 in [left, right).
            double left = std::ceil(crossings[k].x - 0.5), right = std::ceil(crossings[k + 1].x - 0.5);
            // Crossings at 2.0 and 5.0 give pixels 2, 3 and 4; a polygon sharing the edge at 5.0
            // starts at pixel 5, without overlap or gap.
            left = std::max(left, double(bounds_.left));
            right = std::min(right, double(bounds_.right));
            if (left < right) MarkSpan(y, int(left), int(right), part);
        }
    }
}

void Coverage::Stroke(const POINT* points, int count, bool closed, int width)
{
    if (IsEmpty() || count < 1) return;
    int w = Width(), h = bounds_.bottom - bounds_.top;
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    cairo_t* cr = cairo_create(mask);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_translate(cr, -bounds_.left, -bounds_.top);
    // Odd widths centre on the pixel, even widths on the corner after it, so the pen covers
    // exactly width pixels across.
    double shift = (width % 2) ? 0.5 : 1.0;
    for (int i = 0; i < count; ++i) {
        if (i == 0)
            cairo_move_to(cr, points[i].x + shift, points[i].y + shift);
        else
            cairo_line_to(cr, points[i].x + shift, points[i].y + shift);
    }
    if (closed) cairo_close_path(cr);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_destroy(cr);
    cairo_surface_flush(mask);
    const unsigned char* data = cairo_image_surface_get_data(mask);
    int stride = cairo_image_surface_get_stride(mask);
    for (int y = 0; y < h; ++y) {
        // kOutline is the highest part, so a plain store keeps the precedence. The mask's rows lie
        // stride bytes apart, which can be more than w.
        uint8_t* row = cells_.data() + size_t(y) * w;
        for (int x = 0; x < w; ++x)
            if (data[size_t(y) * stride + x] >= 128) row[x] = kOutline;
    }
    cairo_surface_destroy(mask);
}

}  // namespace pn::gdi
