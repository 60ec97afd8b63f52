/*
 * Turns drawing requests into clipped pixel writes on a surface, or passes them to the page
 * routines when there is a print job and no surface. The factories set the surface, visible region
 * and origin; Surface() then yields the selected bitmap for memory DCs and the fixed surface for
 * the others. Fills and coverage end in row writes that are cut to ClipRects() and shifted by
 * origin_. That list is cached, so a change to visible_ or the state's clip must be followed by
 * InvalidateClip(). Direct pixel writes belong between BeginPixels() and EndPixels(), cairo
 * drawing between BeginCairo() and EndCairo().
 */
#include "platform/gdi/DeviceContext.h"

#include "platform/gdi/Coverage.h"
#include "platform/gdi/GdiBitmap.h"
#include "platform/gdi/GdiBrush.h"
#include "platform/gdi/GdiPen.h"
#include "platform/gdi/RasterOps.h"
#include "platform/gdi/ScreenDamage.h"
#include "platform/gdi/StockObjects.h"

#include <cairo.h>

#include <algorithm>

namespace pn::gdi {

namespace {

// Process-wide hooks, null until SetWindowDcHooks installs them, so whoever fetches one has to
// allow for null.
DeviceContext::WindowDcGetter windowGetter = nullptr;
DeviceContext::WindowDcReleaser windowReleaser = nullptr;

constexpr int kDefaultScreenWidth = 1024;
constexpr int kDefaultScreenHeight = 768;

ObjectRef& ScreenBitmapRef()
{
    static ObjectRef screen;
    return screen;
}

}  // namespace

// The screen bitmap is made on first use at the default size, unless SetScreenSize has already put
// one in place. It is marked stock, which exempts it from the one-DC-at-a-time bookkeeping.
GdiBitmap* DeviceContext::ScreenSurface()
{
    ObjectRef& ref = ScreenBitmapRef();
    if (!ref.Get()) {
        GdiBitmap* bitmap = GdiBitmap::Create(kDefaultScreenWidth, kDefaultScreenHeight, false);
        bitmap->MarkStock();
        ref.Reset(bitmap);
    }
    return static_cast<GdiBitmap*>(ref.Get());
}

// Swaps in a new bitmap without copying the old pixels, then reports the whole screen as damaged.
// A size for which no bitmap can be made leaves the current screen in place. Screen DCs created
// earlier keep the surface they were given.
void DeviceContext::SetScreenSize(int width, int height)
{
    GdiBitmap* bitmap = GdiBitmap::Create(width, height, false);
    if (!bitmap) return;
    bitmap->MarkStock();
    ScreenBitmapRef().Reset(bitmap);
    ScreenDamage::AddWholeScreen();
}

DeviceContext::DeviceContext(Type type, const DeviceInfo& device)
    : GdiObject(ObjectKind::DeviceContext), type_(type), device_(device)
{
    InitialiseState();
}

DeviceContext::~DeviceContext()
{
    // Select refuses a bitmap that still names a DC, so the back pointer is cleared here.
    // Otherwise the bitmap would point at a destroyed DC and could not be selected again.
    if (GdiBitmap* bitmap = SelectedBitmap(); bitmap && !bitmap->IsStock()) bitmap->SetSelectedInto(nullptr);
}

void DeviceContext::InitialiseState()
{
    // The reset also replaces the mapping, so the resolution has to be set after it. The bitmap
    // slot stays empty here; CreateMemory fills it.
    state_ = State();
    state_.mapping.SetResolution(device_.dpiX, device_.dpiY);
    state_.pen.Reset(StockObjects::Get(BLACK_PEN));
    state_.brush.Reset(StockObjects::Get(WHITE_BRUSH));
    state_.font.Reset(StockObjects::Get(SYSTEM_FONT));
    state_.palette.Reset(StockObjects::Get(DEFAULT_PALETTE));
}

DeviceContext* DeviceContext::CreateScreen()
{
    GdiBitmap* screen = ScreenSurface();
    DeviceContext* dc = new DeviceContext(Type::Screen, DeviceInfo::ForScreen(screen->Width(), screen->Height()));
    dc->fixedSurface_.Reset(screen);
    dc->visible_ = RectRegion::FromRect(0, 0, screen->Width(), screen->Height());
    return dc;
}

// The compatible DC lends its device description and nothing else: neither its drawing state nor
// its bitmap is taken over. The stock default bitmap gives the new DC a surface until another is
// selected.
DeviceContext* DeviceContext::CreateMemory(const DeviceContext* compatible)
{
    DeviceInfo device;
    if (compatible)
        device = compatible->device_;
    else
        device = DeviceInfo::ForScreen(ScreenSurface()->Width(), ScreenSurface()->Height());
    DeviceContext* dc = new DeviceContext(Type::Memory, device);
    dc->AttachBitmap(StockObjects::DefaultBitmap());
    return dc;
}

// With neither a surface nor a job, CanDraw() is false. The visible region still covers the
// device, so clip queries have something to work on.
DeviceContext* DeviceContext::CreateInfo(const DeviceInfo& info)
{
    DeviceContext* dc = new DeviceContext(Type::Info, info);
    dc->visible_ = RectRegion::FromRect(0, 0, info.horzRes, info.vertRes);
    return dc;
}

DeviceContext* DeviceContext::CreatePrinter(const DeviceInfo& info, PrintSink* job)
{
    DeviceContext* dc = new DeviceContext(Type::Printer, info);
    dc->job_.reset(job);
    dc->visible_ = RectRegion::FromRect(0, 0, info.horzRes, info.vertRes);
    return dc;
}

// Device coordinates may be negative here. For an 800 by 600 surface with origin (100, 50), the
// surface spans (-100, -50) to (700, 550) in device coordinates, and PixelAt adds the origin back
// to reach surface pixel (0, 0).
DeviceContext* DeviceContext::CreateOnSurface(GdiBitmap* surface, POINT origin, const RectRegion& visible,
                                              POINT screenOrigin, const DeviceInfo& info)
{
    if (!surface) return nullptr;
    DeviceContext* dc = new DeviceContext(Type::Window, info);
    dc->fixedSurface_.Reset(surface);
    dc->origin_ = origin;
    dc->screenOrigin_ = screenOrigin;
    // The visible part never reaches outside the surface.
    RectRegion inside = RectRegion::FromRect(-origin.x, -origin.y, surface->Width() - origin.x, surface->Height() - origin.y);
    dc->visible_ = RectRegion::Combine(visible, inside, RectRegion::Op::And);
    return dc;
}

// Keeps three things in step: the bitmap slot, the bitmap's back pointer to its DC, and a visible
// region of the bitmap's size. The bitmap must not be null, and the caller has to make sure that
// no other DC holds it.
void DeviceContext::AttachBitmap(GdiBitmap* bitmap)
{
    // The stock default bitmap sits in every fresh memory DC at once.
    if (GdiBitmap* old = SelectedBitmap(); old && !old->IsStock()) old->SetSelectedInto(nullptr);
    state_.bitmap.Reset(bitmap);
    if (!bitmap->IsStock()) bitmap->SetSelectedInto(this);
    visible_ = RectRegion::FromRect(0, 0, bitmap->Width(), bitmap->Height());
    InvalidateClip();
}

// Returns the new depth, so the first save yields 1, and that number can be passed to Restore.
int DeviceContext::Save()
{
    saved_.push_back(state_);
    return int(saved_.size());
}

bool DeviceContext::Restore(int level)
{
    // Negative levels count back from the newest save: with three saves, -1 gives 3 - 1 + 1 = 3
    // and -3 gives 1. Level 0 stays 0 and is refused.
    int target = level < 0 ? int(saved_.size()) + level + 1 : level;
    if (target < 1 || target > int(saved_.size())) return false;
    // Noted before the assignment below, which overwrites the bitmap slot along with the rest of
    // the state.
    GdiBitmap* current = SelectedBitmap();
    state_ = saved_[size_t(target) - 1];
    // Drops the restored entry and those saved after it: restoring level 2 of 3 leaves one save.
    saved_.resize(size_t(target) - 1);
    if (type_ == Type::Memory) {
        GdiBitmap* restored = static_cast<GdiBitmap*>(state_.bitmap.Get());
        if (restored != current) {
            // A bitmap taken by another DC meanwhile stays there; this DC keeps its current one.
            if (restored->SelectedInto() && restored->SelectedInto() != this) {
                state_.bitmap.Reset(current);
            } else {
                // The slot already names the restored bitmap, so AttachBitmap would take that one
                // for the old bitmap. The bitmap being left has to be released here.
                if (!current->IsStock()) current->SetSelectedInto(nullptr);
                AttachBitmap(restored);
            }
        }
    }
    InvalidateClip();
    return true;
}

GdiObject* DeviceContext::Select(GdiObject* object)
{
    if (!object) return nullptr;
    ObjectRef* slot = nullptr;
    switch (object->Kind()) {
    case ObjectKind::Pen: slot = &state_.pen; break;
    case ObjectKind::Brush: slot = &state_.brush; break;
    case ObjectKind::Font: slot = &state_.font; break;
    case ObjectKind::Palette: slot = &state_.palette; break;
    case ObjectKind::Bitmap: {
        if (type_ != Type::Memory) return nullptr;
        auto* bitmap = static_cast<GdiBitmap*>(object);
        GdiBitmap* previous = SelectedBitmap();
        // Tested before the ownership check, which would refuse a bitmap that already belongs to
        // this very DC.
        if (bitmap == previous) return previous;
        if (bitmap->SelectedInto()) return nullptr;  // a bitmap is in one DC at a time
        AttachBitmap(bitmap);
        return previous;
    }
    default: return nullptr;
    }
    GdiObject* previous = slot->Get();
    slot->Reset(object);
    return previous;
}

GdiBitmap* DeviceContext::SelectedBitmap() const { return static_cast<GdiBitmap*>(state_.bitmap.Get()); }

bool DeviceContext::IsMonochrome() const
{
    GdiBitmap* surface = Surface();
    return surface && surface->IsMonochrome();
}

// Copies the region, so the caller's may be temporary, as in CombineClip. Null removes the clip.
// The result describes the clip after it is cut to the visible region, not the region passed in.
int DeviceContext::SelectClip(const RectRegion* region)
{
    if (region) {
        state_.hasClip = true;
        state_.clip = *region;
    } else {
        state_.hasClip = false;
        state_.clip = RectRegion();
    }
    InvalidateClip();
    return RectRegion::Combine(visible_, state_.hasClip ? state_.clip : visible_, RectRegion::Op::And).Complexity();
}

int DeviceContext::CombineClip(const RectRegion& region, RectRegion::Op op)
{
    // Without a clip region the whole device is the starting point.
    RectRegion base = state_.hasClip ? state_.clip : RectRegion::FromRect(-(1 << 28), -(1 << 28), 1 << 28, 1 << 28);
    RectRegion combined = RectRegion::Combine(base, region, op);
    return SelectClip(&combined);
}

void DeviceContext::OffsetClip(int dx, int dy)
{
    if (!state_.hasClip) return;
    state_.clip.Offset(dx, dy);
    InvalidateClip();
}

// Rebuilt on demand and then reused. The reference shows new contents after the next rebuild, so
// don't hold it across a clip or bitmap change.
const std::vector<RECT>& DeviceContext::ClipRects()
{
    if (!clipValid_) {
        clipRects_ = state_.hasClip ? RectRegion::Combine(visible_, state_.clip, RectRegion::Op::And).Rects() : visible_.Rects();
        clipValid_ = true;
    }
    return clipRects_;
}

// The smallest rectangle around all the clip rectangles; it may include pixels outside the clip.
// An empty clip gives an all-zero box, which makes FillDeviceRect stop early.
RECT DeviceContext::ClipBox()
{
    const std::vector<RECT>& rects = ClipRects();
    if (rects.empty()) return RECT{0, 0, 0, 0};
    RECT box = rects.front();
    for (const RECT& r : rects) {
        box.left = std::min(box.left, r.left);
        box.top = std::min(box.top, r.top);
        box.right = std::max(box.right, r.right);
        box.bottom = std::max(box.bottom, r.bottom);
    }
    return box;
}

GdiBitmap* DeviceContext::Surface() const
{
    if (type_ == Type::Memory) return SelectedBitmap();
    return static_cast<GdiBitmap*>(fixedSurface_.Get());
}

bool DeviceContext::HasPixels() const { return Surface() != nullptr; }

RECT DeviceContext::Bounds() const { return visible_.Box(); }

// Does no bounds check and needs a surface. Coordinates must already lie within the visible
// region, as FillSpan ensures by cutting to ClipRects() first.
uint32_t* DeviceContext::PixelAt(int x, int y) const
{
    return Surface()->Pixels().Row(y + origin_.y) + (x + origin_.x);
}

// Cairo requires a surface to be flushed before its memory is accessed directly and marked dirty
// after it is changed; this call and EndPixels bracket such access.
void DeviceContext::BeginPixels() const
{
    if (GdiBitmap* surface = Surface()) surface->Flush();
}

void DeviceContext::EndPixels() const
{
    if (GdiBitmap* surface = Surface()) {
        surface->MarkDirty();
        NoteScreenDamage();
    }
}

// Reports the area that drawing could have touched, not the exact pixels: the visible box cut by
// the clip's box. Adding the origin turns it into screen pixels, so with origin (100, 50) a box
// from (0, 0) to (20, 20) is reported as (100, 50) to (120, 70).
void DeviceContext::NoteScreenDamage() const
{
    if (!ScreenDamage::IsTracking() || Surface() != ScreenBitmapRef().Get()) return;
    RECT box = visible_.Box();
    if (state_.hasClip) {
        RECT clip = state_.clip.Box();
        box = RECT{std::max(box.left, clip.left), std::max(box.top, clip.top), std::min(box.right, clip.right),
                   std::min(box.bottom, clip.bottom)};
    }
    ScreenDamage::Add(RECT{box.left + origin_.x, box.top + origin_.y, box.right + origin_.x, box.bottom + origin_.y});
}

DcColours DeviceContext::Colours() const
{
    DcColours colours;
    colours.text = state_.textColour;
    colours.background = state_.backgroundColour;
    colours.backgroundMode = state_.backgroundMode;
    colours.monochrome = IsMonochrome();
    return colours;
}

// With the window at screen (100, 50) and a brush origin of (4, 2), the phase is (96, 48).
POINT DeviceContext::BrushPhase() const
{
    return POINT{screenOrigin_.x - state_.brushOrigin.x, screenOrigin_.y - state_.brushOrigin.y};
}

PaintSource DeviceContext::BrushSource() const
{
    return PaintSource::FromBrush(static_cast<const GdiBrush*>(state_.brush.Get()), Colours(), BrushPhase());
}

// A missing pen and a PS_NULL pen both become the empty source, which PaintCoverage skips.
PaintSource DeviceContext::PenColourSource() const
{
    auto* pen = static_cast<const GdiPen*>(state_.pen.Get());
    if (!pen || pen->Style() == PS_NULL) return PaintSource::None();
    return PaintSource::Solid(pen->Colour(), Colours());
}

// Fills pixels from left up to but excluding right on one row. It neither flushes nor marks the
// surface, so callers wrap their whole batch in BeginPixels and EndPixels.
void DeviceContext::FillSpan(int y, int left, int right, const PaintSource& source, uint8_t rop3)
{
    if (job_ && !HasPixels()) {
        FillPageRects({RECT{left, y, right, y + 1}}, source, rop3);
        return;
    }
    if (source.IsNone() && Rop3UsesPattern(rop3)) return;
    // Static so that the buffers keep their capacity between spans. All DCs share them, and their
    // contents matter just for the clip rectangle at hand.
    static std::vector<uint32_t> pattern;
    static std::vector<uint8_t> mask;
    for (const RECT& clip : ClipRects()) {
        if (y < clip.top || y >= clip.bottom) continue;
        int l = std::max(left, int(clip.left)), r = std::min(right, int(clip.right));
        if (l >= r) continue;
        uint32_t* dst = PixelAt(l, y);
        int n = r - l;
        if (source.IsSolid() || !Rop3UsesPattern(rop3)) {
            ApplyRop3(rop3, dst, nullptr, nullptr, source.SolidPixel(), n);
            continue;
        }
        pattern.resize(size_t(n));
        mask.resize(size_t(n));
        // False means that the mask can be ignored and the whole piece painted in one go.
        if (!source.FillRow(l, y, n, pattern.data(), mask.data())) {
            ApplyRop3(rop3, dst, nullptr, pattern.data(), 0, n);
            continue;
        }
        // Transparent cells: only the runs the source paints.
        for (int i = 0; i < n;) {
            if (!mask[size_t(i)]) { ++i; continue; }
            int j = i;
            while (j < n && mask[size_t(j)]) ++j;
            ApplyRop3(rop3, dst + i, nullptr, pattern.data() + i, 0, j - i);
            i = j;
        }
    }
}

void DeviceContext::FillDeviceRect(const RECT& rect, const PaintSource& source, uint8_t rop3)
{
    if (job_ && !HasPixels()) {
        FillPageRects({rect}, source, rop3);
        return;
    }
    if (!HasPixels()) return;
    RECT box = ClipBox();
    int top = std::max(rect.top, box.top), bottom = std::min(rect.bottom, box.bottom);
    int left = std::max(rect.left, box.left), right = std::min(rect.right, box.right);
    // Leaves before BeginPixels, so a fill outside the clip horizontally marks nothing dirty and
    // reports no damage.
    if (left >= right) return;
    BeginPixels();
    if (source.IsSolid() || !Rop3UsesPattern(rop3)) {
        // A solid fill goes clip rectangle by clip rectangle, rows addressed from one surface
        // look-up, instead of searching the clip for every row.
        PixelImage image = Surface()->Pixels();
        for (const RECT& clip : ClipRects()) {
            int t = std::max(top, int(clip.top)), b = std::min(bottom, int(clip.bottom));
            int l = std::max(left, int(clip.left)), r = std::min(right, int(clip.right));
            for (int y = t; y < b && l < r; ++y)
                ApplyRop3(rop3, image.Row(y + origin_.y) + (l + origin_.x), nullptr, nullptr, source.SolidPixel(), r - l);
        }
    } else {
        for (int y = top; y < bottom; ++y) FillSpan(y, left, right, source, rop3);
    }
    EndPixels();
}

// Each coverage byte is an index into sources, with kNone for uncovered pixels, so sources needs
// an entry for every other value in the mask. Equal neighbours are joined into one span: with
// bounds.left 10, a run from i = 3 to j = 7 fills pixels 13 to 16.
void DeviceContext::PaintCoverage(const Coverage& coverage, const PaintSource* sources, int rop2)
{
    if (job_ && !HasPixels()) {
        // A page keeps no pixels to combine with: every mixing mode paints like the copy mode,
        // except those that only change what is there.
        if (rop2 != R2_NOP && rop2 != R2_NOT) PaintCoverageOnPage(coverage, sources);
        return;
    }
    if (!HasPixels() || coverage.IsEmpty()) return;
    uint8_t rop3 = Rop3FromRop2(rop2);
    const RECT& bounds = coverage.Bounds();
    BeginPixels();
    for (int y = bounds.top; y < bounds.bottom; ++y) {
        const uint8_t* row = coverage.Row(y);
        int width = coverage.Width();
        for (int i = 0; i < width;) {
            uint8_t part = row[i];
            int j = i + 1;
            while (j < width && row[j] == part) ++j;
            // A null brush or pen paints nothing, whatever the raster operation (R2_NOT included).
            if (part != Coverage::kNone && !sources[part].IsNone())
                FillSpan(y, bounds.left + i, bounds.left + j, sources[part], rop3);
            i = j;
        }
    }
    EndPixels();
}

cairo_t* DeviceContext::BeginCairo()
{
    if (job_ && !HasPixels()) return BeginPageCairo();
    GdiBitmap* surface = Surface();
    if (!surface) return nullptr;
    cairo_t* cr = cairo_create(surface->Surface());
    cairo_translate(cr, origin_.x, origin_.y);
    // The rectangles form one path, so the clip is their union. With no rectangles the path is
    // empty, and cairo then clips everything away.
    for (const RECT& r : ClipRects()) cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    cairo_clip(cr);
    return cr;
}

void DeviceContext::EndCairo(cairo_t* cr)
{
    if (!cr) return;
    // Cairo needs a matching cairo_save for this, so the context from BeginPageCairo must arrive
    // with one open.
    if (job_ && !HasPixels()) cairo_restore(cr);
    cairo_destroy(cr);
    if (GdiBitmap* surface = Surface()) {
        surface->Flush();
        surface->MarkDirty();
        NoteScreenDamage();
    }
}

// Maps two opposite corners and sorts them, because a mapping can flip an axis. Corners landing at
// (10, 40) and (60, 5) give left 10, top 5, right 60, bottom 40.
RECT DeviceContext::ToDeviceRect(const RECT& logical) const
{
    POINT a = state_.mapping.ToDevice(POINT{logical.left, logical.top});
    POINT b = state_.mapping.ToDevice(POINT{logical.right, logical.bottom});
    return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

void DeviceContext::SetWindowDcHooks(WindowDcGetter getter, WindowDcReleaser releaser)
{
    windowGetter = getter;
    windowReleaser = releaser;
}

DeviceContext::WindowDcGetter DeviceContext::WindowGetter() { return windowGetter; }

DeviceContext::WindowDcReleaser DeviceContext::WindowReleaser() { return windowReleaser; }

}  // namespace pn::gdi
