/*
 * Wraps a RectRegion so that a handle can name it; the non-const Region changes it in place, for
 * everyone using that handle.
 */
#pragma once
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/RectRegion.h"
#include "platform/win32/Gdi.h"

namespace pn::gdi {

class GdiRegion : public GdiObject {
public:
    explicit GdiRegion(RectRegion region) : GdiObject(ObjectKind::Region), region_(std::move(region)) {}
    RectRegion& Region() { return region_; }
    const RectRegion& Region() const { return region_; }
    DWORD ObjectType() const override { return OBJ_REGION; }

private:
    RectRegion region_;
};

}  // namespace pn::gdi
