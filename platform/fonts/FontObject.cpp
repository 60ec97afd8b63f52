/*
 * Cleans and stores a logical font description, answers queries about it and fetches shared
 * realisations of it on demand, holding plain pointers to objects that the table of realised fonts
 * owns.
 */
#include "platform/fonts/FontObject.h"

#include "platform/fonts/RealisedFont.h"
#include "platform/win32/Gdi.h"

#include <algorithm>
#include <cstring>

FontObject::FontObject(const LOGFONTA& description)
    : GdiObject(pn::gdi::ObjectKind::Font), description_(description)
{
    // The face name is a 32-byte field: whatever follows its NUL is not part of the name.
    description_.lfFaceName[LF_FACESIZE - 1] = 0;
    size_t length = std::strlen(description_.lfFaceName);
    std::memset(description_.lfFaceName + length, 0, LF_FACESIZE - length);
}

RealisedFont* FontObject::RealiseFor(int dpiX, int dpiY)
{
    // A null result does not count as kept, so a failed realisation is tried again at the next
    // call, even at the same resolution.
    if (!realised_ || dpiX != realisedDpiX_ || dpiY != realisedDpiY_) {
        realised_ = RealisedFont::Realise(description_, dpiX, dpiY);
        realisedDpiX_ = dpiX;
        realisedDpiY_ = dpiY;
    }
    return realised_;
}

RealisedFont* FontObject::RealiseFixed()
{
    if (!fixed_)
        fixed_ = RealisedFont::RealiseFixed(description_);
    return fixed_;
}

int FontObject::Describe(int size, void* buffer) const
{
    // A null buffer asks for the size needed; a short buffer gets a truncated copy.
    if (!buffer)
        return (int)sizeof(LOGFONTA);
    int copied = std::min(size, (int)sizeof(LOGFONTA));
    if (copied <= 0)
        return 0;
    std::memcpy(buffer, &description_, (size_t)copied);
    return copied;
}

DWORD FontObject::ObjectType() const
{
    return OBJ_FONT;
}

FontObject* FontObject::FromHandle(const void* handle)
{
    return GdiObject::As<FontObject>(handle, pn::gdi::ObjectKind::Font);
}
