#pragma once
// What a pen or brush paints, resolved against one DC at the moment of use: a monochrome
// pattern takes the DC's text colour for 0 bits and its background colour for 1 bits (in any
// background mode); hatch gaps take the background colour in OPAQUE mode and are left alone in
// TRANSPARENT mode; on a monochrome surface every colour becomes black or white.

#include "platform/gdi/PixelImage.h"
#include "platform/win32/Gdi.h"

#include <cstdint>
#include <vector>

namespace pn::gdi {

class GdiBrush;

struct DcColours {
    COLORREF text = 0;
    COLORREF background = 0xFFFFFF;
    int backgroundMode = OPAQUE;
    bool monochrome = false;
};

class PaintSource {
public:
    static PaintSource None() { return PaintSource(); }
    static PaintSource Solid(COLORREF colour, const DcColours& colours);
    // phase: the pattern cell painted at device (0, 0) is (phase.x mod w, phase.y mod h).
    static PaintSource FromBrush(const GdiBrush* brush, const DcColours& colours, POINT phase);

    bool IsNone() const { return kind_ == Kind::None; }
    bool IsSolid() const { return kind_ == Kind::Solid; }
    uint32_t SolidPixel() const { return solid_; }

    // Fills out[0..n) with the pixels for device row y from column x, and mask[0..n) with 1
    // where the source paints (all 1 unless the source has transparent cells). Returns
    // whether any cell is transparent.
    bool FillRow(int x, int y, int n, uint32_t* out, uint8_t* mask) const;

private:
    enum class Kind { None, Solid, Pattern };

    Kind kind_ = Kind::None;
    uint32_t solid_ = 0;
    int width_ = 0;
    int height_ = 0;
    int phaseX_ = 0;
    int phaseY_ = 0;
    bool hasTransparent_ = false;
    std::vector<uint32_t> pixels_;
    std::vector<uint8_t> opaque_;
};

}  // namespace pn::gdi
