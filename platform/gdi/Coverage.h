#pragma once
// Which pixels of a figure each part paints, gathered before any pixel changes: a figure's
// fill, its outline and the gaps of a styled outline never touch one pixel twice, so XOR-like
// operations give Win32's result and drawing a figure twice restores the pixels.

#include "platform/win32/Types.h"

#include <cstdint>
#include <vector>

namespace pn::gdi {

class Coverage {
public:
    // Later parts take precedence over earlier ones: an outline covers its fill.
    enum Part : uint8_t { kNone = 0, kFill = 1, kGap = 2, kOutline = 3 };

    // bounds: the device pixels that may matter (the clip box); nothing outside is kept.
    explicit Coverage(const RECT& bounds);

    const RECT& Bounds() const { return bounds_; }
    bool IsEmpty() const { return cells_.empty(); }
    const uint8_t* Row(int y) const { return cells_.data() + size_t(y - bounds_.top) * Width(); }
    int Width() const { return bounds_.right - bounds_.left; }

    void Mark(int x, int y, Part part);
    void MarkSpan(int y, int left, int right, Part part);
    void MarkRect(const RECT& rect, Part part);

    // A one-pixel line from a to b; the end pixel only when includeEnd. dashes: alternating
    // on and off lengths in pixels along the major axis (empty: solid); off pixels become gaps
    // when markGaps. thickness > 1 widens each pixel across the line (styled wide pens).
    void Line(POINT a, POINT b, bool includeEnd, const std::vector<int>& dashes, bool markGaps, int thickness = 1);
    // Pixels whose centres lie inside the polygon (alternate or winding rule).
    void FillPolygon(const POINT* points, int count, bool winding, Part part);
    // A wide solid line or outline through the pixel centres of the points, with round caps
    // and joins.
    void Stroke(const POINT* points, int count, bool closed, int width);

private:
    RECT bounds_;
    std::vector<uint8_t> cells_;
};

}  // namespace pn::gdi
