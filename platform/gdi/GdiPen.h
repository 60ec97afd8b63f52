/*
 * Holds a pen's style, width and colour, fixed once it is constructed.
 */
#pragma once
#include "platform/gdi/GdiObject.h"
#include "platform/win32/Gdi.h"

namespace pn::gdi {

class GdiPen : public GdiObject {
public:
    // Style bits outside PS_STYLE_MASK, such as end caps and joins, are dropped, and a negative
    // width becomes 0.
    GdiPen(int style, int width, COLORREF colour)
        : GdiObject(ObjectKind::Pen), style_(style & PS_STYLE_MASK), width_(width < 0 ? 0 : width), colour_(colour)
    {}
    int Style() const { return style_; }
    int Width() const { return width_; }
    COLORREF Colour() const { return colour_; }
    int Describe(int size, void* buffer) const override;
    DWORD ObjectType() const override { return OBJ_PEN; }

private:
    int style_;
    int width_;
    COLORREF colour_;
};

}  // namespace pn::gdi
