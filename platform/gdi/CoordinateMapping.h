#pragma once
// The logical-to-device mapping of a DC: map mode, window and viewport origins and extents.
// Device = (logical - window origin) * viewport extent / window extent + viewport origin,
// rounded to the nearest pixel; a negative extent mirrors.

#include "platform/win32/Types.h"

namespace pn::gdi {

class CoordinateMapping {
public:
    // Device coordinates stay within this distance of 0, far beyond any page or screen, so
    // that sums and differences of them (pen margins, sizes) cannot overflow.
    static constexpr int kDeviceLimit = 1 << 27;
    // start + length for logical coordinates, held to the int range.
    static int LogicalEnd(int start, int length);

    // dpiX/dpiY: the device resolution the fixed modes are measured against.
    void SetResolution(int dpiX, int dpiY) { dpiX_ = dpiX; dpiY_ = dpiY; }

    int Mode() const { return mode_; }
    // Returns the previous mode, 0 for an unknown one.
    int SetMode(int mode);

    POINT WindowOrg() const { return windowOrg_; }
    POINT ViewportOrg() const { return viewportOrg_; }
    SIZE WindowExt() const { return windowExt_; }
    SIZE ViewportExt() const { return viewportExt_; }
    void SetWindowOrg(int x, int y) { windowOrg_ = {x, y}; }
    void SetViewportOrg(int x, int y);
    // Offsets move an origin as far as the ranges allow and no further.
    void OffsetWindowOrg(int dx, int dy);
    void OffsetViewportOrg(int dx, int dy);
    // Extents change only in the isotropic and anisotropic modes; 0 is refused.
    bool SetWindowExt(int cx, int cy);
    bool SetViewportExt(int cx, int cy);

    POINT ToDevice(POINT logical) const;
    POINT ToLogical(POINT device) const;
    // A length along x in device pixels (pen widths), never negative.
    int LengthToDeviceX(int logical) const;

private:
    void ApplyIsotropy();

    int mode_ = 1;  // MM_TEXT
    int dpiX_ = 96;
    int dpiY_ = 96;
    POINT windowOrg_{0, 0};
    POINT viewportOrg_{0, 0};
    SIZE windowExt_{1, 1};
    SIZE viewportExt_{1, 1};
    SIZE requestedViewportExt_{1, 1};
};

}  // namespace pn::gdi
