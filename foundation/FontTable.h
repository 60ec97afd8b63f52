#pragma once
// PLACEHOLDER until the font table is built: the table, its two default fonts and the virtual
// fonts, with no enumeration and no menus. The font-table work replaces it.

#include "foundation/BaseTable.h"
#include "foundation/FontEntry.h"

class BaseFontTable : public BaseTable<FontEntry>
{
public:
    BaseFontTable() : BaseTable<FontEntry>("BaseFontTable") {}
};

class FontTable : public BaseFontTable
{
public:
    void ResetMarks() override { BaseFontTable::ResetMarks(); }

    // Releases every font that is neither virtual, nor marked used, nor already free.
    void SweepUnusedFonts();
    // Placeholder: no font is enumerated, the defaults stay as they are.
    void ChooseDefaultFonts(HDC dc);

    int16_t defaultLatinFont = 0;
    int16_t defaultJapaneseFont = 0;
};

extern FontTable TheFontTable;
extern int VirtualMinchoFont;
extern int VirtualGothicFont;
