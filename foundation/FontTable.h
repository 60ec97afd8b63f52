#pragma once
// The program-wide table of typefaces, the two virtual fonts, and the choice of the default
// Japanese and Latin fonts of the standard character set.

#include "foundation/BaseTable.h"
#include "foundation/FontEntry.h"

class BaseFontTable : public BaseTable<FontEntry>
{
public:
    BaseFontTable() : BaseTable<FontEntry>("BaseFontTable") {}

    // Fonts are defined, not interned: an entry of the same kind and face takes the new
    // description in place and keeps its index.
    int Intern(const FontEntry& entry) { return Define(entry); }
};

class FontTable : public BaseFontTable
{
public:
    // The body of the enumeration callback: defines the font and goes on.
    int AddEnumeratedFont(const LOGFONTA& logFont, int32_t fontType);
    // Releases every font that is neither virtual, nor marked used, nor already free.
    void SweepUnusedFonts();
    // Enumerates the device's fonts, chooses the virtual fonts and the two defaults, and writes
    // the defaults into the standard character set.
    void ChooseDefaultFonts(HDC dc);

    int16_t defaultLatinFont = 0;
    int16_t defaultJapaneseFont = 0;
};

extern FontTable TheFontTable;
extern int VirtualMinchoFont;
extern int VirtualGothicFont;

// The callback handed to EnumFontsA; the data is the table.
int EnumFontsCallback(const LOGFONTA* logFont, const TEXTMETRICA* metrics, DWORD fontType, LPARAM data);

// The fixed entries of the font menus, added when the menus are first built.
void AddFontMenuItems();
constexpr int CharJapaneseFontMincho = 0x1206; // char-japanese-font-mincho
constexpr int CharJapaneseFontGothic = 0x1207; // char-japanese-font-gothic
constexpr int CharEnglishFontNone = 0x1208;    // char-english-font-none
