#include "platform/gdi/CoordinateMapping.h"

#include "platform/win32/Gdi.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace pn::gdi {

namespace {

typedef __int128 Wide;

// value * num / den rounded half away from zero; the product of a 33-bit value and a 32-bit
// extent needs more than 64 bits, the quotient is held to +-2^62.
int64_t Scale(int64_t value, int64_t num, int64_t den)
{
    if (den == 0) return 0;
    Wide product = Wide(value) * num;
    Wide quotient = (product < 0) != (den < 0) ? (product - den / 2) / den : (product + den / 2) / den;
    const Wide limit = Wide(1) << 62;
    return int64_t(quotient < -limit ? -limit : quotient > limit ? limit : quotient);
}

LONG Clamped(int64_t value, int64_t limit) { return LONG(std::clamp<int64_t>(value, -limit, limit)); }

LONG ToDeviceRange(int64_t value) { return Clamped(value, CoordinateMapping::kDeviceLimit); }
LONG ToIntRange(int64_t value) { return LONG(std::clamp<int64_t>(value, INT_MIN, INT_MAX)); }
LONG WideToIntRange(Wide value) { return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : LONG(value); }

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

int CoordinateMapping::LogicalEnd(int start, int length) { return ToIntRange(int64_t(start) + length); }

void CoordinateMapping::SetViewportOrg(int x, int y) { viewportOrg_ = {ToDeviceRange(x), ToDeviceRange(y)}; }

void CoordinateMapping::OffsetWindowOrg(int dx, int dy)
{
    windowOrg_ = {ToIntRange(int64_t(windowOrg_.x) + dx), ToIntRange(int64_t(windowOrg_.y) + dy)};
}

void CoordinateMapping::OffsetViewportOrg(int dx, int dy)
{
    SetViewportOrg(ToIntRange(int64_t(viewportOrg_.x) + dx), ToIntRange(int64_t(viewportOrg_.y) + dy));
}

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
    Wide scaleX = Wide(vx) * wy * dpiY_, scaleY = Wide(vy) * wx * dpiX_;
    if (scaleX > scaleY) {
        LONG v = WideToIntRange(scaleY / (Wide(wy) * dpiY_));
        viewportExt_.cx = viewportExt_.cx < 0 ? -v : v;
    } else if (scaleY > scaleX) {
        LONG v = WideToIntRange(scaleX / (Wide(wx) * dpiX_));
        viewportExt_.cy = viewportExt_.cy < 0 ? -v : v;
    }
    if (viewportExt_.cx == 0) viewportExt_.cx = 1;
    if (viewportExt_.cy == 0) viewportExt_.cy = 1;
}

POINT CoordinateMapping::ToDevice(POINT p) const
{
    return {ToDeviceRange(Scale(int64_t(p.x) - windowOrg_.x, viewportExt_.cx, windowExt_.cx) + viewportOrg_.x),
            ToDeviceRange(Scale(int64_t(p.y) - windowOrg_.y, viewportExt_.cy, windowExt_.cy) + viewportOrg_.y)};
}

POINT CoordinateMapping::ToLogical(POINT p) const
{
    return {ToIntRange(Scale(int64_t(p.x) - viewportOrg_.x, windowExt_.cx, viewportExt_.cx) + windowOrg_.x),
            ToIntRange(Scale(int64_t(p.y) - viewportOrg_.y, windowExt_.cy, viewportExt_.cy) + windowOrg_.y)};
}

int CoordinateMapping::LengthToDeviceX(int logical) const
{
    return std::abs(ToDeviceRange(Scale(logical, viewportExt_.cx, windowExt_.cx)));
}

}  // namespace pn::gdi
