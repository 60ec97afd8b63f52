/*
 * Turns the font attributes of an effective character set into two cached device fonts and keeps
 * them current. A new pair links itself into a global list and computes at once. GetFont compares
 * the pair's generation with FontCacheGeneration and recomputes on a mismatch, while
 * RebuildAllFontPairs empties the cache and then refreshes the whole list.
 */
#include "foundation/FontPair.h"

#include <cstdlib>
#include <cstring>

#include "foundation/AttributeAccess.h"
#include "foundation/AttsTable.h"
#include "foundation/FontCache.h"
#include "foundation/FontTable.h"
#include "foundation/MemoryManager.h"
#include "shell/Settings.h"
#include "shell/ViewMapping.h"

FontPair* FontPairList = nullptr;

namespace {

constexpr LONG DocUnitsPerPoint = 5; // 360 units per inch, 72 points per inch

bool NamesFont(LONG fontIndex)
{
    return fontIndex != 0 && fontIndex != AttrUnspecified;
}

} // namespace

void* FontPair::operator new(size_t size)
{
    return AllocPermanent(static_cast<int>(size));
}

FontPair::FontPair(int effectiveSet) : next_(FontPairList), effectiveSet_(effectiveSet)
{
    FontPairList = this;
    Recompute();
}

FontPair* NewFontPair(int effectiveSet)
{
    return new FontPair(effectiveSet);
}

void FontPair::SetFontFromAtts(int slot, LONG fontIndex, const LONG* values)
{
    LOGFONTA description;
    std::memset(&description, 0, sizeof description);
    if (NamesFont(fontIndex))
    {
        description = TheFontTable.At(fontIndex)->logFont;
        // Script lowers the size whatever its sign: SizeAdjust 1 with Script -2 gives -1, one step
        // down.
        LONG steps = values[CharAttr::SizeAdjust] - std::labs(values[CharAttr::Script]);
        LONG size = values[CharAttr::Size];
        for (; steps > 0; --steps)
            size = StepCharSize(size, 1);
        for (; steps < 0; ++steps)
            size = StepCharSize(size, -1);
        if (size < 0)
            size = 1;
        // A negative height asks GDI for character height rather than cell height; size 10 becomes
        // 50 document units before the mapping to pixels.
        description.lfHeight = -MeasuringMapping.DocToDeviceLengthY(size * DocUnitsPerPoint);
        description.lfWidth = 0;
        description.lfEscapement = 0;
        description.lfOrientation = 0;
        description.lfWeight = values[CharAttr::Bold] != 0 ? FW_BOLD : FW_NORMAL;
        if (values[CharAttr::Italic] != 0)
            description.lfItalic = 1;
        description.lfUnderline = 0;
        description.lfStrikeOut = static_cast<BYTE>(values[CharAttr::StrikeOut]);
        description.lfQuality = static_cast<BYTE>(PrintQuality);
    }
    font_[slot != 0 ? 1 : 0] = FindOrCreateCachedFont(description);
}

CachedFont* FontPair::GetFont(int slot)
{
    if (generation_ != FontCacheGeneration)
        Recompute();
    return font_[slot != 0 ? 1 : 0];
}

void FontPair::Recompute()
{
    generation_ = FontCacheGeneration;
    const LONG* values = TheAttsTable.At(effectiveSet_)->values;
    // Slot 1 falls back to the Latin font, and slot 0 below to slot 1, so slot 1 must be filled
    // first. With neither font named, both slots share the font found for an all-zero description.
    LONG japanese = values[CharAttr::JapaneseFont];
    if (!NamesFont(japanese))
        japanese = values[CharAttr::LatinFont];
    SetFontFromAtts(1, japanese, values);
    LONG latin = values[CharAttr::LatinFont];
    if (NamesFont(latin))
        SetFontFromAtts(0, latin, values);
    else
        font_[0] = font_[1];
}

void RebuildAllFontPairs()
{
    ClearFontCache();
    for (FontPair* pair = FontPairList; pair != nullptr; pair = pair->Next())
        pair->Recompute();
}
