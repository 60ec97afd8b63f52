// The Win32 font and measuring calls: creating fonts, enumerating faces, metrics and text extents.
#include "platform/fonts/FixedMetricsDevice.h"
#include "platform/fonts/FontCatalog.h"
#include "platform/fonts/FontObject.h"
#include "platform/fonts/RealisedFont.h"
#include "platform/fonts/TextDevice.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/StockObjects.h"
#include "platform/win32/Fonts.h"
#include "platform/win32/Gdi.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

using pn::gdi::DeviceContext;

namespace {

// Starts from a zeroed structure and copies at most LF_FACESIZE - 1 bytes, so the face name stays
// terminated even when it is cut.
LOGFONTA StockDescription(LONG height, BYTE charset, BYTE pitchAndFamily, const char* face)
{
    LOGFONTA font = {};
    font.lfHeight = height;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = charset;
    font.lfPitchAndFamily = pitchAndFamily;
    std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return font;
}

// The stock fonts join the GDI stock objects before any DC is made, so a fresh DC starts with the
// system font selected. Their faces are resolved only when first realised.
struct StockFontRegistrar {
    // Runs during static initialisation. The four system and device entries share one description
    // but get separate font objects, so each stock index has its own handle.
    StockFontRegistrar()
    {
        using pn::gdi::StockObjects;
        const LOGFONTA system = StockDescription(16, SHIFTJIS_CHARSET, FIXED_PITCH | FF_MODERN, "");
        StockObjects::Register(SYSTEM_FONT, new FontObject(system));
        StockObjects::Register(SYSTEM_FIXED_FONT, new FontObject(system));
        StockObjects::Register(OEM_FIXED_FONT, new FontObject(system));
        StockObjects::Register(DEVICE_DEFAULT_FONT, new FontObject(system));
        StockObjects::Register(ANSI_VAR_FONT,
                               new FontObject(StockDescription(13, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "DejaVu Sans")));
        StockObjects::Register(ANSI_FIXED_FONT,
                               new FontObject(StockDescription(13, ANSI_CHARSET, FIXED_PITCH | FF_MODERN, "DejaVu Sans Mono")));
        StockObjects::Register(DEFAULT_GUI_FONT,
                               new FontObject(StockDescription(-12, SHIFTJIS_CHARSET, VARIABLE_PITCH | FF_MODERN, "ＭＳ Ｐゴシック")));
    }
};
// Exists only for the effect of its constructor; removing it as unused would leave the stock fonts
// unregistered.
const StockFontRegistrar stockFonts;

// Lists the fixed device's faces: the Latin one, the Japanese one and the Japanese one's "@" form.
// Returns the callback's last answer, 0 as soon as it asks to stop, or 1 when no face matched the
// requested name.
int EnumFixedFaces(LPCSTR face, FONTENUMPROCA proc, LPARAM data)
{
    struct Listed { const char* prefix; const char* name; BYTE charset; BYTE family; };
    const Listed faces[] = {
        {"", RealisedFont::FixedLatinFace, ANSI_CHARSET, FF_MODERN},
        {"", RealisedFont::FixedJapaneseFace, SHIFTJIS_CHARSET, FF_ROMAN},
        {"@", RealisedFont::FixedJapaneseFace, SHIFTJIS_CHARSET, FF_ROMAN},
    };
    int result = 1;
    for (const Listed& entry : faces) {
        // The negative height asks for an em size rather than a cell height, and the width below
        // is half that em.
        LOGFONTA listed = StockDescription(-RealisedFont::FixedDefaultEm, entry.charset, entry.family | FIXED_PITCH, "");
        listed.lfWidth = RealisedFont::FixedDefaultEm / 2;
        listed.lfOutPrecision = OUT_STROKE_PRECIS;
        listed.lfClipPrecision = CLIP_STROKE_PRECIS;
        listed.lfQuality = DRAFT_QUALITY;
        std::snprintf(listed.lfFaceName, LF_FACESIZE, "%s%s", entry.prefix, entry.name);
        // A null or empty name lists every face. Otherwise the comparison is exact, including case
        // and the "@" prefix, so the name has to be composed first.
        if (face && face[0] && std::strcmp(face, listed.lfFaceName) != 0)
            continue;
        TEXTMETRICA metrics = RealisedFont::RealiseFixed(listed)->Metrics();
        result = proc(&listed, &metrics, TRUETYPE_FONTTYPE, data);
        if (result == 0)
            return 0;
    }
    return result;
}

} // namespace

HFONT CreateFontIndirectA(const LOGFONTA* logFont)
{
    if (!logFont)
        return nullptr;
    return (new FontObject(*logFont))->Handle();
}

// Calls the procedure for each listed face whose name matches, or for all of them when the name is
// null or empty. A result of 0 means a bad DC, no procedure or a callback that stopped the
// listing; 1 can also mean that nothing matched and the callback never ran.
int EnumFontsA(HDC dc, LPCSTR face, FONTENUMPROCA proc, LPARAM data)
{
    DeviceContext* device = pn::gdi::FromHdc(dc);
    if (!device || !proc)
        return 0;
    if (FixedMetricsDevice::Is(device))
        return EnumFixedFaces(face, proc, data);
    const FontCatalog& catalog = FontCatalog::Instance();
    int result = 1;
    for (const CatalogFace* listedFace : catalog.Faces()) {
        const CatalogFace& entry = *listedFace;
        // A Japanese face is listed twice: itself, then its vertical twin, while "@" + name still fits.
        bool hasTwin = entry.japanese && std::strlen(entry.face) < LF_FACESIZE - 1;
        for (int vertical = 0; vertical <= (hasTwin ? 1 : 0); ++vertical) {
            LOGFONTA listed = catalog.EnumLogFont(entry, vertical != 0);
            if (face && face[0] && std::strcmp(face, listed.lfFaceName) != 0)
                continue;
            // Realised at the DC's own resolution, so the metrics fit that device. A face that
            // cannot be realised is still reported, with zeroed metrics.
            RealisedFont* realised = RealisedFont::Realise(listed, device->Device().dpiX, device->Device().dpiY);
            TEXTMETRICA metrics = realised ? realised->Metrics() : TEXTMETRICA{};
            result = proc(&listed, &metrics, TRUETYPE_FONTTYPE, data);
            if (result == 0)
                return 0;
        }
    }
    return result;
}

// Without a buffer, returns the size needed including the terminator. With one, copies as many
// whole characters as fit and returns the bytes written, again counting the terminator.
int GetTextFaceA(HDC dc, int count, LPSTR face)
{
    RealisedFont* font = TextDevice::SelectedFont(dc);
    if (!font)
        return 0;
    const char* name = font->Face();
    int length = (int)std::strlen(name);
    if (!face)
        return length + 1;
    if (count <= 0)
        return 0;
    int copied = 0;
    // Never cut a double-byte character in half.
    while (copied < length) {
        int step = TextDecoder::IsLeadByte((BYTE)name[copied]) && copied + 1 < length ? 2 : 1;
        // One byte is kept for the terminator. With a count of 4 and a name of double-byte
        // characters, the first takes 2 bytes, the second would reach 4 where only 3 are free, and
        // the call returns 3.
        if (copied + step > count - 1)
            break;
        copied += step;
    }
    std::memcpy(face, name, (size_t)copied);
    face[copied] = 0;
    return copied + 1;
}

BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics)
{
    RealisedFont* font = TextDevice::SelectedFont(dc);
    if (!font || !metrics)
        return FALSE;
    *metrics = font->Metrics();
    return TRUE;
}

// The count is in bytes, not characters, and the text needs no terminator. A null text is accepted
// only with a count of 0.
BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int count, SIZE* size)
{
    if (!size || count < 0 || (count > 0 && !text))
        return FALSE;
    DeviceContext* device = pn::gdi::FromHdc(dc);
    RealisedFont* font = TextDevice::SelectedFont(device);
    if (!font)
        return FALSE;
    // The DC's extra character spacing goes into the width, so a change through
    // SetTextCharacterExtra shows in the next measurement. The height is that of the font,
    // whatever the text.
    size->cx = font->Extent((const BYTE*)text, count, device->Current().charExtra);
    size->cy = font->Metrics().tmHeight;
    return TRUE;
}

// Fills one advance per code from first to last inclusive, so the array needs last - first + 1
// entries. The limit of 0xFFFF keeps each code within the two bytes built below.
BOOL GetCharWidthA(HDC dc, UINT first, UINT last, INT* widths)
{
    RealisedFont* font = TextDevice::SelectedFont(dc);
    if (!font || !widths || first > last || last > 0xFFFF)
        return FALSE;
    for (UINT code = first; code <= last; ++code) {
        // Code 0x8140 gives the bytes 0x81 0x40 and is read from the first; code 0x41 gives 0x00
        // 0x41 and is read from the second, as a single byte.
        BYTE bytes[2] = {(BYTE)(code >> 8), (BYTE)code};
        // Codes above a byte are double-byte characters, lead byte first.
        const BYTE* start = code > 0xFF ? bytes : bytes + 1;
        int byteCount = 0;
        widths[code - first] = font->GlyphAt(start, code > 0xFF ? 2 : 1, &byteCount).advance;
    }
    return TRUE;
}

// Returns the spacing that was in force before, or 0x80000000 for a bad DC. The clamp keeps that
// error value apart from any spacing set here: a request for 40000 is stored, and later reported,
// as 32767.
int SetTextCharacterExtra(HDC dc, int extra)
{
    DeviceContext* device = pn::gdi::FromHdc(dc);
    if (!device)
        return (int)0x80000000;
    int previous = device->Current().charExtra;
    // Spacing beyond what a 16-bit record can carry means nothing on a page, and would make
    // text widths overflow.
    device->Current().charExtra = std::clamp(extra, -32768, 32767);
    return previous;
}

int GetTextCharacterExtra(HDC dc)
{
    DeviceContext* device = pn::gdi::FromHdc(dc);
    return device ? device->Current().charExtra : (int)0x80000000;
}
