// A printer DC's primitives: the pixel figures become filled rectangles on the job's page, so a
// page keeps its lines sharp at any zoom and costs nothing where nothing is drawn.
#include "platform/gdi/Coverage.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiBitmap.h"
#include "platform/gdi/RasterOps.h"

#include <cairo.h>

#include <algorithm>

namespace pn::gdi {

namespace {

void SetPixelSource(cairo_t* cr, uint32_t pixel)
{
    cairo_set_source_rgb(cr, ((pixel >> 16) & 0xFF) / 255.0, ((pixel >> 8) & 0xFF) / 255.0, (pixel & 0xFF) / 255.0);
}

// Limits drawing to the union of the rectangles. An empty list leaves an empty path, which clips
// everything away. A cairo clip can only shrink, so callers save the state first and restore it
// afterwards.
void ClipTo(cairo_t* cr, const std::vector<RECT>& clip)
{
    for (const RECT& r : clip) cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    cairo_clip(cr);
}

// A patterned fill of one rectangle, as an image of the pattern's pixels (transparent cells left out).
void PaintPatternRect(cairo_t* cr, const RECT& rect, const PaintSource& source)
{
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) return;
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        return;
    }
    auto* data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(image));
    // Cairo gives the stride in bytes; the rows are stepped in 32-bit pixels.
    int stride = cairo_image_surface_get_stride(image) / 4;
    std::vector<uint8_t> mask(size_t(width), 1);
    for (int y = 0; y < height; ++y) {
        uint32_t* row = data + size_t(y) * size_t(stride);
        bool masked = source.FillRow(rect.left, rect.top + y, width, row, mask.data());
        // Painted cells get full alpha, so their colours need no premultiplying. Cells left out
        // become zero, which is fully transparent. The mask is consulted only when FillRow reports
        // transparent cells.
        for (int x = 0; x < width; ++x) row[x] = (!masked || mask[size_t(x)]) ? (row[x] | 0xFF000000u) : 0;
    }
    // Cairo must be told of pixels written behind its back before the image serves as a source.
    cairo_surface_mark_dirty(image);
    cairo_set_source_surface(cr, image, rect.left, rect.top);
    cairo_rectangle(cr, rect.left, rect.top, width, height);
    cairo_fill(cr);
    cairo_surface_destroy(image);
}

}  // namespace

// Fills rectangles given in device coordinates within the DC's clip. A solid colour, black or
// white goes out as one path and one fill, while a pattern needs an image for each rectangle.
void DeviceContext::FillPageRects(const std::vector<RECT>& rects, const PaintSource& source, uint8_t rop3)
{
    cairo_t* cr = job_->Page();
    if (!cr || rects.empty()) return;
    bool patterned = Rop3UsesPattern(rop3);
    if (patterned && source.IsNone()) return;
    // Without pixels to combine with, only blackness, whiteness and pattern painting mean anything.
    if (!patterned && rop3 != 0x00 && rop3 != 0xFF) return;
    cairo_save(cr);
    ClipTo(cr, ClipRects());
    if (patterned && !source.IsSolid()) {
        for (const RECT& r : rects) PaintPatternRect(cr, r, source);
    } else {
        // Without a pattern only 0x00 (black) and 0xFF (white) get this far.
        SetPixelSource(cr, !patterned ? (rop3 == 0x00 ? 0 : 0xFFFFFF) : source.SolidPixel());
        for (const RECT& r : rects)
            if (r.left < r.right && r.top < r.bottom) cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// Converts a pixel figure into rectangles, then paints them part by part. Row runs 2..5, 2..5 and
// 2..6 on rows 0 to 2 give two rectangles: columns 2 to 5 over rows 0 and 1, and a new one
// starting at row 2.
void DeviceContext::PaintCoverageOnPage(const Coverage& coverage, const PaintSource* sources)
{
    if (coverage.IsEmpty()) return;
    const RECT& bounds = coverage.Bounds();
    int width = coverage.Width();
    // Runs of one part, grown downward while the next row repeats them: a filled rectangle or a
    // straight line becomes one rectangle.
    struct Run {
        RECT rect;
        uint8_t part;
    };
    // open holds the runs that reached the previous row, next those of the current row, and done
    // the finished ones. open and next stay sorted by left edge, because rows are scanned left to
    // right.
    std::vector<Run> open, next, done;
    for (int y = bounds.top; y < bounds.bottom; ++y) {
        const uint8_t* row = coverage.Row(y);
        next.clear();
        size_t o = 0;
        for (int i = 0; i < width;) {
            uint8_t part = row[i];
            int j = i + 1;
            while (j < width && row[j] == part) ++j;
            // The kNone test comes first, so sources is never indexed with that value.
            if (part != Coverage::kNone && !sources[part].IsNone()) {
                // Since both lists are sorted, an open run that starts further left can match
                // neither this run nor a later one, so it is finished.
                LONG left = bounds.left + i, right = bounds.left + j;
                while (o < open.size() && open[o].rect.left < left) done.push_back(open[o++]);
                // Growing needs the same left edge, right edge and part; any difference starts a
                // new rectangle.
                if (o < open.size() && open[o].rect.left == left && open[o].rect.right == right && open[o].part == part) {
                    Run grown = open[o++];
                    grown.rect.bottom = y + 1;
                    next.push_back(grown);
                } else {
                    next.push_back(Run{RECT{left, y, right, y + 1}, part});
                }
            }
            i = j;
        }
        while (o < open.size()) done.push_back(open[o++]);
        open.swap(next);
    }
    // Runs that reach the last row are still open when the scan ends.
    done.insert(done.end(), open.begin(), open.end());
    std::vector<RECT> rects;
    // Fill comes before outline, with one call per part because each has its own source.
    for (uint8_t part = Coverage::kFill; part <= Coverage::kOutline; ++part) {
        rects.clear();
        for (const Run& run : done)
            if (run.part == part) rects.push_back(run.rect);
        if (!rects.empty()) FillPageRects(rects, sources[part], Rop3FromRop2(R2_COPYPEN));
    }
}

// Returns the page's context, clipped to the DC, or null without a page. The caller owes a
// cairo_restore for the save and a cairo_destroy for the extra reference.
cairo_t* DeviceContext::BeginPageCairo()
{
    cairo_t* cr = job_->Page();
    if (!cr) return nullptr;
    cairo_save(cr);
    ClipTo(cr, ClipRects());
    return cairo_reference(cr);
}

// Redirects drawing to a temporary bitmap, for the part of the box inside the page's visible area.
// False means nothing was changed: no page, a surface already in place, an empty overlap or no
// bitmap. After true, EndScratch must follow to put the result on the page.
bool DeviceContext::BeginScratch(const RECT& box)
{
    if (!job_ || !job_->Page() || fixedSurface_.Get()) return false;
    RECT page = visible_.Box();
    RECT area{std::max(box.left, page.left), std::max(box.top, page.top), std::min(box.right, page.right),
              std::min(box.bottom, page.bottom)};
    if (area.left >= area.right || area.top >= area.bottom) return false;
    GdiBitmap* scratch = GdiBitmap::Create(area.right - area.left, area.bottom - area.top, false);
    if (!scratch) return false;
    // The scratch starts as white paper, so operations that read the destination see white, not
    // what the page already holds.
    cairo_t* white = cairo_create(scratch->Surface());
    cairo_set_source_rgb(white, 1, 1, 1);
    cairo_paint(white);
    cairo_destroy(white);
    scratch->MarkDirty();
    fixedSurface_.Reset(scratch);
    // Device coordinates stay valid while the target is smaller: for an area starting at (100, 50)
    // the origin is (-100, -50), and device point (100, 50) lands on scratch pixel (0, 0).
    origin_ = POINT{-area.left, -area.top};
    // The page's visible region is kept for EndScratch before the scratch area replaces it.
    pageBox_ = visible_;
    visible_ = RectRegion::FromRect(area.left, area.top, area.right, area.bottom);
    InvalidateClip();
    return true;
}

// Does nothing unless a scratch is in place. The area is read from visible_ before the page's
// region returns, and the clip is rebuilt after that, so the image is placed by the former and
// clipped by the latter.
void DeviceContext::EndScratch()
{
    auto* scratch = static_cast<GdiBitmap*>(fixedSurface_.Get());
    if (!scratch) return;
    scratch->Flush();
    RECT area = visible_.Box();
    visible_ = pageBox_;
    InvalidateClip();
    if (cairo_t* cr = job_->Page()) {
        cairo_save(cr);
        ClipTo(cr, ClipRects());
        cairo_set_source_surface(cr, scratch->Surface(), area.left, area.top);
        // Device pixels stay pixels: no smoothing between them when the page is scaled.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_rectangle(cr, area.left, area.top, area.right - area.left, area.bottom - area.top);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    // The scratch is let go only after it has been painted, as its surface is the source above.
    fixedSurface_.Reset(nullptr);
    origin_ = POINT{0, 0};
}

}  // namespace pn::gdi
