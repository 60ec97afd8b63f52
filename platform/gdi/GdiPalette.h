#pragma once
// The default palette: on this true-colour layer palettes change nothing.
#include "platform/gdi/GdiObject.h"
#include "platform/win32/Gdi.h"

namespace pn::gdi {

class GdiPalette : public GdiObject {
public:
    GdiPalette() : GdiObject(ObjectKind::Palette) {}
    DWORD ObjectType() const override { return OBJ_PAL; }
};

}  // namespace pn::gdi
