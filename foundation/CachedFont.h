#pragma once
// A font as the measuring device realises it: its metrics in document units and the widths of
// its characters, measured once where the font allows it. A node of the font cache.

#include <cstdint>

#include "platform/win32/Fonts.h"

class ViewMapping;

class CachedFont
{
public:
    static constexpr int WidthPageCount = 3;
    static constexpr int WidthPageSlots = 128;
    // Width pages are raw blocks of this size class (128 widths of 4 bytes).
    static constexpr int WidthPageClass = 9;

    // The measuring DC with this font selected into it.
    HDC Select();
    // Device width of a character, its overhang cancelled: the character twice minus once.
    int MeasureChar(uint16_t code);
    // Document width of a character. The fixed and already measured widths are answered inline:
    // the line breaker asks for every character it lays out.
    int CharWidth(uint16_t code)
    {
        if (code >= FirstDoubleByteWidthCode)
        {
            if (fixedDoubleWidth != 0)
                return fixedDoubleWidth;
        }
        else if (fixedWidth != 0)
        {
            return fixedWidth;
        }
        else if (const int32_t* page = widthPages[code < 0x80 ? 0 : code < 0x100 ? 1 : 2])
        {
            if (const int32_t width = page[code & 0x7F])
                return width;
        }
        return MeasureCharWidth(code);
    }
    // The description to draw with on a view's device, so that screen text keeps the measuring
    // device's metrics.
    LOGFONTA LogFontForView(const ViewMapping& view) const;
    // The vertical-writing variant ("@" face), else the font itself.
    CachedFont* GetVerticalFont();

    // The bucket tree.
    CachedFont* parent;
    CachedFont* less;
    CachedFont* greater;

    CachedFont* verticalVariant; // null until first asked
    int32_t fixedDoubleWidth;    // 0: measured each time
    int32_t fixedWidth;          // 0: none
    // Codes 0x00-0x7F, 0x80-0xFF and 0x100-0x1FF; a slot holding 0 is not yet measured.
    int32_t* widthPages[WidthPageCount];

    LOGFONTA key;
    char actualFace[LF_FACESIZE];
    int32_t ascent;
    int32_t descent;
    int32_t emHeight;
    int32_t averageWidth;
    int32_t overhang;
    int32_t weight;
    uint8_t italic;
    uint8_t strikeOut;
    uint8_t charset;
    uint8_t pitchAndFamily;

private:
    static constexpr uint16_t FirstDoubleByteWidthCode = 0x200;

    // The width CharWidth does not hold yet, measured (and kept when the font allows it).
    int MeasureCharWidth(uint16_t code);
};
