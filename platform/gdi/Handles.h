/*
 * Casts objects to typed handles and looks handles up again; the lookups go through GdiObject::As,
 * so a handle that is null, no longer live or of another kind gives null.
 */
#pragma once
// Between handles and the objects they name.

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiBitmap.h"
#include "platform/gdi/GdiBrush.h"
#include "platform/gdi/GdiPen.h"
#include "platform/gdi/GdiRegion.h"

namespace pn::gdi {

// An unchecked cast: the caller must choose the handle type that matches the object's kind.
template <class H> H HandleOf(GdiObject* object) { return reinterpret_cast<H>(object); }
inline GdiBitmap* BitmapOf(HBITMAP h) { return GdiObject::As<GdiBitmap>(h, ObjectKind::Bitmap); }
inline GdiBrush* BrushOf(HBRUSH h) { return GdiObject::As<GdiBrush>(h, ObjectKind::Brush); }
inline GdiPen* PenOf(HPEN h) { return GdiObject::As<GdiPen>(h, ObjectKind::Pen); }
inline GdiRegion* RegionOf(HRGN h) { return GdiObject::As<GdiRegion>(h, ObjectKind::Region); }

}  // namespace pn::gdi
