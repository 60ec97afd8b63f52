// Regions of device pixels.
#include "platform/gdi/Handles.h"

#include <algorithm>

using namespace pn::gdi;

namespace {

// Win32 orders the corners, so a rectangle given right-to-left still names the same pixels.
RectRegion Normalised(int left, int top, int right, int bottom)
{
    // With this, corners (10, 10) and (0, 0) give the pixels 0 to 9 in both directions.
    return RectRegion::FromRect(std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom));
}

}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    // Corners that enclose nothing still make a region object, an empty one, which can later serve
    // as a destination for CombineRgn.
    return HandleOf<HRGN>(new GdiRegion(Normalised(left, top, right, bottom)));
}

HRGN CreateRectRgnIndirect(const RECT* rect)
{
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom)
{
    GdiRegion* target = RegionOf(region);
    if (!target) return FALSE;
    // Replaces the contents in place, so the caller's handle stays the same.
    target->Region() = Normalised(left, top, right, bottom);
    return TRUE;
}

// The destination must already exist, since the result is stored in it. Returns the kind of region
// that results, or ERROR with the destination unchanged.
int CombineRgn(HRGN dst, HRGN src1, HRGN src2, int mode)
{
    GdiRegion* target = RegionOf(dst);
    GdiRegion* a = RegionOf(src1);
    if (!target || !a) return ERROR;
    // Handled before the second source is looked up, because a copy does not use it and callers
    // may pass null.
    if (mode == RGN_COPY) {
        target->Region() = a->Region();
        return target->Region().Complexity();
    }
    GdiRegion* b = RegionOf(src2);
    if (!b) return ERROR;
    RectRegion::Op op;
    switch (mode) {
    case RGN_AND: op = RectRegion::Op::And; break;
    case RGN_OR: op = RectRegion::Op::Or; break;
    case RGN_XOR: op = RectRegion::Op::Xor; break;
    case RGN_DIFF: op = RectRegion::Op::Diff; break;
    // Leaves before anything is stored, so an unknown mode does not disturb the destination.
    default: return ERROR;
    }
    // The destination may be one of the sources: combine first, then store.
    RectRegion result = RectRegion::Combine(a->Region(), b->Region(), op);
    target->Region() = std::move(result);
    return target->Region().Complexity();
}

int OffsetRgn(HRGN region, int dx, int dy)
{
    GdiRegion* target = RegionOf(region);
    if (!target) return ERROR;
    target->Region().Offset(dx, dy);
    return target->Region().Complexity();
}

int GetRgnBox(HRGN region, LPRECT box)
{
    GdiRegion* target = RegionOf(region);
    // Both checks come first, so on ERROR the caller's rectangle is not written.
    if (!target || !box) return ERROR;
    *box = target->Region().Box();
    return target->Region().Complexity();
}

BOOL PtInRegion(HRGN region, int x, int y)
{
    GdiRegion* target = RegionOf(region);
    return target && target->Region().Contains(x, y) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN region, const RECT* rect)
{
    GdiRegion* target = RegionOf(region);
    // The rectangle's corners may come in either order; Intersects sorts them.
    return target && rect && target->Region().Intersects(*rect) ? TRUE : FALSE;
}

BOOL EqualRgn(HRGN a, HRGN b)
{
    GdiRegion* first = RegionOf(a);
    GdiRegion* second = RegionOf(b);
    // ERROR is 0 in Win32, the same value as FALSE, so a bad handle reads as not equal.
    if (!first || !second) return ERROR;
    return first->Region() == second->Region() ? TRUE : FALSE;
}
