/*
 * Measures characters with a font selected into the shared measuring DC and keeps the widths in
 * document units. CharWidth answers from the fixed widths and the pages filled here, and falls
 * back to MeasureCharWidth, which goes through MeasureChar and Select. SelectedCachedFont and
 * SelectedFontHandle lie outside the object and must change together, since Select trusts them to
 * tell what the DC holds.
 */
#include "foundation/CachedFont.h"

#include <cstring>

#include "foundation/FontCache.h"
#include "foundation/MemoryManager.h"
#include "shell/ViewMapping.h"

namespace {

constexpr uint16_t DoubleByteFlag = 0x8000;
constexpr int FaceRoomForAt = LF_FACESIZE - 1; // the "@" face must still fit with its NUL

int ExtentOf(HDC dc, const char* text, int count)
{
    SIZE size = {};
    GetTextExtentPoint32A(dc, text, count, &size);
    return size.cx;
}

} // namespace

HDC CachedFont::Select()
{
    HDC dc = MeasuringMapping.GetDC();
    if (SelectedCachedFont == this)
        return dc;
    HFONT font = CreateFontIndirectA(&key);
    if (font == nullptr)
        return dc; // measuring goes on with the font selected before
    // The new font goes in before the old one is deleted, because GDI does not delete a font
    // properly while it is selected into a DC.
    SelectObject(dc, font);
    if (SelectedFontHandle != nullptr)
        DeleteObject(SelectedFontHandle);
    SelectedFontHandle = font;
    SelectedCachedFont = this;
    return dc;
}

int CachedFont::MeasureChar(uint16_t code)
{
    HDC dc = Select();
    char text[4];
    int length;
    if ((code & DoubleByteFlag) != 0)
    {
        text[0] = static_cast<char>(code >> 8);
        text[1] = static_cast<char>(code);
        length = 2;
    }
    else
    {
        // Only the low byte is the character: half-width code 0x01B1 is measured as byte 0xB1.
        text[0] = static_cast<char>(code);
        length = 1;
    }
    // Two copies of a two-byte character fill the four bytes exactly; no terminator is needed, as
    // the count is passed. If one copy measures 12 with 2 of overhang and two measure 22, the
    // result is 10.
    std::memcpy(text + length, text, length);
    return ExtentOf(dc, text, 2 * length) - ExtentOf(dc, text, length);
}

int CachedFont::MeasureCharWidth(uint16_t code)
{
    if (code >= FirstDoubleByteWidthCode)
    {
        if (fixedDoubleWidth != 0)
            return fixedDoubleWidth;
        return MeasuringMapping.DeviceToDocLengthX(MeasureChar(code));
    }
    if (fixedWidth != 0)
        return fixedWidth;
    // Code 0x1B1 uses page 2, slot 0x31.
    int32_t*& page = widthPages[code < 0x80 ? 0 : code < 0x100 ? 1 : 2];
    if (page == nullptr)
    {
        page = static_cast<int32_t*>(PopFreeBlock(WidthPageClass));
        // The block comes raw, and stale bytes would be taken for measured widths.
        std::memset(page, 0, WidthPageSlots * sizeof(int32_t));
    }
    int32_t& slot = page[code & 0x7F];
    // A character whose width comes out as 0 is measured again at each request.
    if (slot == 0)
        slot = MeasuringMapping.DeviceToDocLengthX(MeasureChar(code));
    return slot;
}

LOGFONTA CachedFont::LogFontForView(const ViewMapping& view) const
{
    LOGFONTA result = key;
    // The measuring device's own units need no change (printing); the screen gets the
    // measured size scaled to its pixels.
    if (!view.isScreen)
        return result;
    // A negative height makes GDI match the em height instead of the cell height.
    result.lfHeight = -view.DocToDeviceLengthY(emHeight);
    result.lfWidth = view.DocToDeviceLengthX(averageWidth);
    result.lfWeight = weight;
    result.lfItalic = italic;
    result.lfStrikeOut = strikeOut;
    result.lfCharSet = charset;
    result.lfQuality = PROOF_QUALITY;
    // Keeps the family bits and drops the pitch bits in the low half.
    result.lfPitchAndFamily = pitchAndFamily & 0xF0;
    return result;
}

// The answer is remembered even when it is the font itself, so the search runs once per font.
CachedFont* CachedFont::GetVerticalFont()
{
    if (verticalVariant != nullptr)
        return verticalVariant;
    CachedFont* result = this;
    size_t faceLength = strnlen(actualFace, LF_FACESIZE);
    // At most 30 bytes of name pass: with the "@" and the NUL they fill the 32 of lfFaceName.
    if (charset == SHIFTJIS_CHARSET && actualFace[0] != '@' && faceLength < FaceRoomForAt)
    {
        LOGFONTA vertical = key;
        std::memset(vertical.lfFaceName, 0, LF_FACESIZE);
        vertical.lfFaceName[0] = '@';
        std::memcpy(vertical.lfFaceName + 1, actualFace, faceLength);
        CachedFont* found = FindOrCreateCachedFont(vertical);
        // Windows may realise a different face from the one requested, so the face actually
        // obtained decides.
        if (found->charset == SHIFTJIS_CHARSET && found->actualFace[0] == '@')
            result = found;
    }
    verticalVariant = result;
    return result;
}
