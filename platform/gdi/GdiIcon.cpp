/*
 * Holds a cairo surface that the destructor gives up, and reads the picture's size from that
 * surface instead of storing it.
 */
#include "platform/gdi/GdiIcon.h"

#include <cairo.h>

namespace pn::gdi {

GdiIcon::GdiIcon(cairo_surface_t* surface, int hotX, int hotY, bool shared)
    : GdiObject(ObjectKind::Icon), surface_(surface), hotX_(hotX), hotY_(hotY), shared_(shared)
{}

GdiIcon::~GdiIcon() { cairo_surface_destroy(surface_); }

int GdiIcon::Width() const { return cairo_image_surface_get_width(surface_); }

int GdiIcon::Height() const { return cairo_image_surface_get_height(surface_); }

}  // namespace pn::gdi
