/*
 * Fills the font table from the device and picks the fonts that documents use by default.
 * ChooseDefaultFonts enumerates first, then ranks the Shift-JIS faces to fill the two virtual
 * fonts, and lastly settles the Latin and Japanese defaults, which may fall back on the virtual
 * Mincho font chosen just before. Settings can replace the ranking by a face name. Index 0 means
 * no font throughout.
 */
#include "foundation/FontTable.h"

#include "foundation/AttsTable.h"
#include "foundation/FontCandidate.h"
#include "platform/win32/Strings.h"
#include "shell/DynamicMenu.h"
#include "shell/Settings.h"

FontTable TheFontTable;
int VirtualMinchoFont = 0;
int VirtualGothicFont = 0;

namespace {

constexpr int FamilyMincho = FF_ROMAN;
constexpr int FamilyGothic = FF_MODERN;
constexpr int FamilyLatin = FF_ROMAN;

// "$" faces, and their vertical "@$" twins, are never chosen.
bool IsDollarFace(const char* face)
{
    return face[0] == '$' || (face[0] == '@' && face[1] == '$');
}

bool IsLatinCharset(BYTE charset)
{
    return charset == ANSI_CHARSET || charset == OEM_CHARSET;
}

// The virtual fonts are copies of the choice; they never rank against the faces they stand for.
bool TakesPart(const FontEntry& entry)
{
    // Freed entries still lie within the index range that the loops walk, so they have to be
    // skipped here.
    return entry.freeFlag == 0 && entry.kind == FontKindPlain && !IsDollarFace(entry.logFont.lfFaceName);
}

struct RankedChoice
{
    FontCandidate best;
    int index = 0;

    void Offer(const FontEntry& entry, int entryIndex, int family)
    {
        FontCandidate candidate = MakeFontCandidate(entry);
        // An equal candidate replaces the best one. As the loops offer entries from the highest
        // index down, the lowest index wins a tie.
        if (CompareFontCandidates(best, candidate, family) <= 0)
        {
            best = candidate;
            index = entryIndex;
        }
    }
};

// The virtual font of a kind: made at the first choice, afterwards given the new face in place,
// keeping its index (documents refer to it) and its hash chain (it is never looked up by face).
void SetVirtualFont(FontTable& table, int* virtualFont, int chosen, uint8_t kind)
{
    FontEntry* source = table.At(chosen);
    if (*virtualFont == 0)
    {
        *virtualFont = table.Intern(FontEntry::CopyAsKind(*source, kind));
        return;
    }
    // The kind is not copied: the source is a plain font, and a target turned plain would take
    // part in the next choice.
    FontEntry* target = table.At(*virtualFont);
    target->fontType = source->fontType;
    target->logFont = source->logFont;
}

void SweepFontCallback(FontEntry* entry, int index, void*)
{
    if (index == VirtualMinchoFont || index == VirtualGothicFont)
        return;
    if (entry->mark != 0 || entry->freeFlag != 0)
        return;
    // The entry leaves its menu before its release, while it still describes the font whose
    // charset decides the menu.
    entry->RemoveFromMenu(index);
    entry->Release();
}

} // namespace

int EnumFontsCallback(const LOGFONTA* logFont, const TEXTMETRICA*, DWORD fontType, LPARAM data)
{
    return reinterpret_cast<FontTable*>(data)->AddEnumeratedFont(*logFont, static_cast<int32_t>(fontType));
}

int FontTable::AddEnumeratedFont(const LOGFONTA& logFont, int32_t fontType)
{
    Intern(FontEntry::FromLogFont(logFont, fontType));
    // A nonzero answer keeps EnumFontsA going; 0 would end the enumeration after this font.
    return 1;
}

void FontTable::SweepUnusedFonts()
{
    ForEach(SweepFontCallback, nullptr);
}

void FontTable::ChooseDefaultFonts(HDC dc)
{
    EnumFontsA(dc, nullptr, EnumFontsCallback, reinterpret_cast<LPARAM>(this));

    RankedChoice mincho;
    RankedChoice gothic;
    int namedMincho = 0;
    int namedGothic = 0;
    for (int index = NextFree() - 1; index >= 1; --index)
    {
        const FontEntry& entry = *At(index);
        if (!TakesPart(entry) || !entry.IsShiftJis())
            continue;
        mincho.Offer(entry, index, FamilyMincho);
        gothic.Offer(entry, index, FamilyGothic);
        if (lstrcmpA(entry.logFont.lfFaceName, DefaultMinchoFont) == 0)
            namedMincho = index;
        if (lstrcmpA(entry.logFont.lfFaceName, DefaultGothicFont) == 0)
            namedGothic = index;
    }
    // Without the automatic mechanism, an installed face named in the settings overrules the
    // ranking. A name that matches nothing leaves the ranked choice standing.
    if (AutoMingoFontMechanism == 0)
    {
        if (namedMincho != 0)
            mincho.index = namedMincho;
        if (namedGothic != 0)
            gothic.index = namedGothic;
    }
    SetVirtualFont(*this, &VirtualMinchoFont, mincho.index, FontKindVirtualMincho);
    SetVirtualFont(*this, &VirtualGothicFont, gothic.index, FontKindVirtualGothic);

    // The setting "no" counts as settled with index 0, so the loop below skips each Latin face and
    // no Latin default is set.
    bool latinSettled = lstrcmpiA(DefaultAnsiFont, "no") == 0;
    int latinFont = 0;
    RankedChoice latin;
    bool kanjiWanted = AutoDefFontMechanism == 0 && DefaultKanjiFont[0] != 0;
    int japaneseFont = 0;
    // This walk also meets the virtual fonts, which may have just been added at the end of the
    // table; TakesPart rejects them by kind. The first match from the top settles each name.
    for (int index = NextFree() - 1; index >= 1; --index)
    {
        const FontEntry& entry = *At(index);
        if (!TakesPart(entry))
            continue;
        const char* face = entry.logFont.lfFaceName;
        if (IsLatinCharset(entry.logFont.lfCharSet))
        {
            if (latinSettled)
                continue;
            if (DefaultAnsiFont[0] != 0 && lstrcmpiA(face, DefaultAnsiFont) == 0)
            {
                latinSettled = true;
                latinFont = index;
            }
            else
            {
                latin.Offer(entry, index, FamilyLatin);
            }
        }
        else if (entry.IsShiftJis() && kanjiWanted && lstrcmpiA(face, DefaultKanjiFont) == 0)
        {
            japaneseFont = index;
            kanjiWanted = false;
        }
    }
    if (japaneseFont == 0)
        japaneseFont = VirtualMinchoFont;
    // The ranked Latin face serves only when there is no Japanese font, not even the virtual one.
    // Otherwise an unsettled Latin default stays 0, and FontPair then uses the Japanese font for
    // slot 0 too.
    if (!latinSettled && japaneseFont == 0)
        latinFont = latin.index;

    defaultJapaneseFont = static_cast<int16_t>(japaneseFont);
    defaultLatinFont = static_cast<int16_t>(latinFont);
    // Before the standard sets exist (tests, early start-up) there is nothing to write into.
    if (StandardCharAtts != 0)
    {
        AttsEntry* standard = TheAttsTable.At(StandardCharAtts);
        // Written in place, so the set keeps its index; a FontPair already made for it picks up
        // the change at its next Recompute.
        standard->values[CharAttr::JapaneseFont] = japaneseFont;
        standard->values[CharAttr::LatinFont] = latinFont;
    }
}

void AddFontMenuItems()
{
    DynamicMenuAddFixed(DynamicMenuLatinFonts, 0, "和文フォントを使用", CharEnglishFontNone);
    // Both virtual indices are passed as they stand now, so the fonts should have been chosen
    // before the menus are built.
    DynamicMenuAddFixed(DynamicMenuJapaneseFonts, VirtualMinchoFont, "[明朝]", CharJapaneseFontMincho);
    DynamicMenuAddFixed(DynamicMenuJapaneseFonts, VirtualGothicFont, "[ゴシック]", CharJapaneseFontGothic);
}
