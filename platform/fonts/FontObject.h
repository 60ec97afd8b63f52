#pragma once
// The object an HFONT names: the description given to CreateFontIndirectA, realised on demand at the
// resolution of the DC it is selected into. The last realisation is kept, so a DC that selects the font
// again measures without looking it up.
#include "platform/gdi/GdiObject.h"
#include "platform/win32/Fonts.h"

class RealisedFont;

class FontObject : public pn::gdi::GdiObject {
public:
    explicit FontObject(const LOGFONTA& description);

    const LOGFONTA& Description() const { return description_; }
    // Null only when no face at all is installed.
    RealisedFont* RealiseFor(int dpiX, int dpiY);
    RealisedFont* RealiseFixed();

    int Describe(int size, void* buffer) const override;
    DWORD ObjectType() const override;

    static FontObject* FromHandle(const void* handle);
    HFONT Handle() { return reinterpret_cast<HFONT>(static_cast<pn::gdi::GdiObject*>(this)); }

private:
    LOGFONTA description_;
    RealisedFont* realised_ = nullptr;
    int realisedDpiX_ = 0;
    int realisedDpiY_ = 0;
    RealisedFont* fixed_ = nullptr;
};
