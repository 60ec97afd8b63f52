#include "platform/gdi/CoordinateMapping.h"

#include "platform/win32/Gdi.h"

#include <cstdlib>

namespace pn::gdi {

namespace {

// value * num / den rounded half away from zero, in 64 bits.
LONG Scale(int64_t value, int64_t num, int64_t den)
{
    if (den == 0) return 0;
    int64_t product = value * num;
    if ((product < 0) != (den < 0)) return LONG((product - den / 2) / den);
    return LONG((product + den / 2) / den);
}

// Logical units per inch of the fixed modes.
int UnitsPerInch(int mode)
{
    switch (mode) {
    case MM_LOMETRIC: return 254;
    case MM_HIMETRIC: return 2540;
    case MM_LOENGLISH: return 100;
    case MM_HIENGLISH: return 1000;
    case MM_TWIPS: return 1440;
    }
    return 0;
}

}  // namespace

int CoordinateMapping::SetMode(int mode)
{
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
    int previous = mode_;
    mode_ = mode;
    if (mode == MM_TEXT) {
        windowExt_ = {1, 1};
        viewportExt_ = {1, 1};
    } else if (int units = UnitsPerInch(mode)) {
        // Fixed modes count y upwards.
        windowExt_ = {units, units};
        viewportExt_ = {dpiX_, -dpiY_};
    } else if (mode == MM_ISOTROPIC && previous != MM_ISOTROPIC && previous != MM_ANISOTROPIC) {
        // Isotropic starts from the metric scale, as Win32 does; anisotropic keeps the current one.
        windowExt_ = {254, 254};
        viewportExt_ = {dpiX_, -dpiY_};
    }
    requestedViewportExt_ = viewportExt_;
    ApplyIsotropy();
    return previous;
}

bool CoordinateMapping::SetWindowExt(int cx, int cy)
{
    if (mode_ != MM_ISOTROPIC && mode_ != MM_ANISOTROPIC) return true;
    if (cx == 0 || cy == 0) return false;
    windowExt_ = {cx, cy};
    ApplyIsotropy();
    return true;
}

bool CoordinateMapping::SetViewportExt(int cx, int cy)
{
    if (mode_ != MM_ISOTROPIC && mode_ != MM_ANISOTROPIC) return true;
    if (cx == 0 || cy == 0) return false;
    viewportExt_ = {cx, cy};
    requestedViewportExt_ = viewportExt_;
    ApplyIsotropy();
    return true;
}

// One logical unit must cover the same number of pixels both ways: the viewport extent of the
// axis with the larger scale shrinks, keeping its sign. The shrinking starts each time from the
// extent last asked for, so that a viewport set before the window (as metafiles are played)
// is fitted to the window that follows, not to the one before.
void CoordinateMapping::ApplyIsotropy()
{
    if (mode_ != MM_ISOTROPIC) return;
    viewportExt_ = requestedViewportExt_;
    int64_t wx = std::llabs(windowExt_.cx), wy = std::llabs(windowExt_.cy);
    int64_t vx = std::llabs(viewportExt_.cx), vy = std::llabs(viewportExt_.cy);
    // Compare vx/wx with vy/wy on a pixel-aspect-corrected basis (dpiY/dpiX).
    int64_t scaleX = vx * wy * dpiY_, scaleY = vy * wx * dpiX_;
    if (scaleX > scaleY) {
        LONG v = LONG(vy * wx * dpiX_ / (wy * dpiY_));
        viewportExt_.cx = viewportExt_.cx < 0 ? -v : v;
    } else if (scaleY > scaleX) {
        LONG v = LONG(vx * wy * dpiY_ / (wx * dpiX_));
        viewportExt_.cy = viewportExt_.cy < 0 ? -v : v;
    }
    if (viewportExt_.cx == 0) viewportExt_.cx = 1;
    if (viewportExt_.cy == 0) viewportExt_.cy = 1;
}

POINT CoordinateMapping::ToDevice(POINT p) const
{
    return {Scale(int64_t(p.x) - windowOrg_.x, viewportExt_.cx, windowExt_.cx) + viewportOrg_.x,
            Scale(int64_t(p.y) - windowOrg_.y, viewportExt_.cy, windowExt_.cy) + viewportOrg_.y};
}

POINT CoordinateMapping::ToLogical(POINT p) const
{
    return {Scale(int64_t(p.x) - viewportOrg_.x, windowExt_.cx, viewportExt_.cx) + windowOrg_.x,
            Scale(int64_t(p.y) - viewportOrg_.y, windowExt_.cy, viewportExt_.cy) + windowOrg_.y};
}

int CoordinateMapping::LengthToDeviceX(int logical) const
{
    return std::abs(int(Scale(logical, viewportExt_.cx, windowExt_.cx)));
}

}  // namespace pn::gdi
