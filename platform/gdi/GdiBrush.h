#pragma once
// Solid, hatched and pattern brushes. A pattern brush keeps its own copy of the bitmap, so the
// bitmap may be deleted once the brush is made. Colours of monochrome patterns and of hatch
// gaps are not fixed here: they come from the DC at each use (see PaintSource).

#include "platform/gdi/GdiObject.h"
#include "platform/win32/Gdi.h"

#include <cstdint>
#include <vector>

namespace pn::gdi {

class GdiBitmap;

class GdiBrush : public GdiObject {
public:
    enum class Style { Solid, Null, Hatched, Pattern };

    static GdiBrush* CreateSolid(COLORREF colour);
    static GdiBrush* CreateNull();
    static GdiBrush* CreateHatched(int hatch, COLORREF colour);  // none for an unknown hatch
    static GdiBrush* CreatePattern(const GdiBitmap& bitmap);

    Style BrushStyle() const { return style_; }
    COLORREF Colour() const { return colour_; }
    int Hatch() const { return hatch_; }
    bool IsMonochromePattern() const { return monochrome_; }
    int PatternWidth() const { return width_; }
    int PatternHeight() const { return height_; }
    // Pattern cells top-down: for a monochrome pattern 0 or 1 (the bitmap's bit), otherwise a pixel.
    // For a hatch, 1 marks the hatch line.
    uint32_t Cell(int x, int y) const { return cells_[size_t(y) * width_ + x]; }

    int Describe(int size, void* buffer) const override;
    DWORD ObjectType() const override { return OBJ_BRUSH; }

private:
    explicit GdiBrush(Style style) : GdiObject(ObjectKind::Brush), style_(style) {}

    Style style_;
    COLORREF colour_ = 0;
    int hatch_ = 0;
    bool monochrome_ = false;
    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t> cells_;
};

}  // namespace pn::gdi
