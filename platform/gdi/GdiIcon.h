#pragma once
// An icon or cursor picture: premultiplied 32-bit pixels with alpha, drawn over what is there.

#include "platform/gdi/GdiObject.h"

typedef struct _cairo_surface cairo_surface_t;

namespace pn::gdi {

class GdiIcon : public GdiObject {
public:
    // Takes over an ARGB32 surface.
    GdiIcon(cairo_surface_t* surface, int hotX, int hotY, bool shared);
    ~GdiIcon() override;

    cairo_surface_t* Surface() const { return surface_; }
    int Width() const;
    int Height() const;
    int HotX() const { return hotX_; }
    int HotY() const { return hotY_; }
    // Icons loaded from the resource table are shared: destroying them does nothing.
    bool IsShared() const { return shared_; }

private:
    cairo_surface_t* surface_;
    int hotX_;
    int hotY_;
    bool shared_;
};

}  // namespace pn::gdi
