/*
 * Converts between document units and device pixels by two ratios, unitsPerInch to logPixelsX and
 * to logPixelsY, shifted by an origin in document units. Zooming changes only unitsPerInch, while
 * the resolution is read whenever a DC is made or attached. Until then 96 dots per inch are
 * assumed. A DC is either owned, made on demand by GetDC and given back by ReleaseOwnedDC, or
 * attached by a caller who keeps it.
 */
#include "shell/ViewMapping.h"

#include "platform/win32/User.h"

#include <cstdint>
#include <numeric>

ViewMapping ScreenMapping(true);
ViewMapping MeasuringMapping(false);

namespace {

struct ZoomStep
{
    int percent;
    int unitsPerInch;
};

// The steps the zoom commands offer; 33 % and 67 % are exact thirds, not 36000 / percent.
constexpr ZoomStep ZoomTable[] = {
    {25, 1440}, {33, 1080}, {50, 720}, {67, 540}, {100, 360}, {150, 240}, {200, 180}, {300, 120},
};

constexpr int FullZoomUnits = 36000;

} // namespace

int MulDivRounded(int a, int b, int c)
{
    // The product is taken in 64 bits: positions far down a long document times a printer's
    // resolution do not fit in 32.
    int64_t product = static_cast<int64_t>(a) * c;
    // Division truncates toward zero, so negative values need a smaller correction for halves to
    // go upward: −3 / 2 gives (−3 − 0) / 2 = −1, 3 / 2 gives (3 + 1) / 2 = 2. The sign is judged
    // by c alone, so a must not be negative and b must be positive.
    int64_t result = c >= 0 ? (product + (b >> 1)) / b : (product - ((b - 1) >> 1)) / b;
    return static_cast<int>(result);
}

ViewMapping::ViewMapping(bool screenOutput) : isScreen(screenOutput) {}

ViewMapping::~ViewMapping() = default;

HDC ViewMapping::MakeDC()
{
    return nullptr;
}

HWND ViewMapping::GetWindow()
{
    return nullptr;
}

void ViewMapping::ReleaseDC(HDC) {}

HDC ViewMapping::GetDC()
{
    if (dc == nullptr)
    {
        dc = MakeDC();
        if (dc != nullptr)
        {
            ownsDC = true;
            ReadResolution();
        }
    }
    return dc;
}

void ViewMapping::AttachDC(HDC deviceContext)
{
    dc = deviceContext;
    ownsDC = false;
    ReadResolution();
}

void ViewMapping::ReleaseOwnedDC()
{
    // An attached DC is left in place here; ForgetDC is what drops it. The resolution stays, so
    // conversions go on working without a DC.
    if (dc != nullptr && ownsDC)
    {
        ReleaseDC(dc);
        dc = nullptr;
        ownsDC = false;
    }
}

void ViewMapping::ForgetDC()
{
    dc = nullptr;
    ownsDC = false;
}

void ViewMapping::ReadResolution()
{
    logPixelsX = GetDeviceCaps(dc, LOGPIXELSX);
    logPixelsY = GetDeviceCaps(dc, LOGPIXELSY);
}

bool ViewMapping::SetZoom(int percent)
{
    // 36000 percent still gives 1 unit per inch; more would give 0, a divisor in the
    // document-to-device conversions.
    if (percent <= 0 || percent > FullZoomUnits)
        return false;
    for (const ZoomStep& step : ZoomTable)
    {
        if (step.percent == percent)
        {
            unitsPerInch = step.unitsPerInch;
            return true;
        }
    }
    // 80 % gives 450 units per inch; the division drops any remainder.
    unitsPerInch = FullZoomUnits / percent;
    return true;
}

bool ViewMapping::SetUnitsPerInch(int units)
{
    if (units < 1)
        return false;
    unitsPerInch = units;
    return true;
}

POINT ViewMapping::DocToDevicePoint(POINT doc) const
{
    return POINT{DocToDeviceX(doc.x), DocToDeviceY(doc.y)};
}

POINT ViewMapping::DeviceToDocPoint(POINT device) const
{
    return POINT{DeviceToDocX(device.x), DeviceToDocY(device.y)};
}

RECT ViewMapping::DocToDeviceRect(const IntRect& doc) const
{
    // Each edge is converted on its own, so adjoining rectangles still meet, but a width may
    // differ from its converted length: at 360 units and 96 dots per inch, edges 2 and 4 both land
    // on pixel 1, though a length of 2 converts to 1.
    return RECT{DocToDeviceX(doc.left), DocToDeviceY(doc.top), DocToDeviceX(doc.right), DocToDeviceY(doc.bottom)};
}

int ViewMapping::StepX() const
{
    // With 360 units and 96 dots per inch the greatest common divisor is 24: 15 units are exactly
    // 4 pixels.
    return unitsPerInch / std::gcd(unitsPerInch, logPixelsX);
}

int ViewMapping::DeviceStepX() const
{
    return logPixelsX / std::gcd(unitsPerInch, logPixelsX);
}

int ViewMapping::StepY() const
{
    return unitsPerInch / std::gcd(unitsPerInch, logPixelsY);
}

int ViewMapping::DeviceStepY() const
{
    return logPixelsY / std::gcd(unitsPerInch, logPixelsY);
}

void ViewMapping::SetBrushOrigin(POINT point, HBRUSH brush)
{
    // With a window the point is taken as client coordinates and turned into screen ones; without
    // one it is used as given.
    if (HWND window = GetWindow())
        ClientToScreen(window, &point);
    UnrealizeObject(brush);
    SetBrushOrgEx(GetDC(), point.x, point.y, nullptr);
}
