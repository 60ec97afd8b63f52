#pragma once
// One typeface of the font table: an enumerated font of the measuring device, a font a document
// brought with it, or one of the two virtual fonts that stand for the best installed Japanese
// serif and sans-serif faces.

#include "foundation/BaseTableCore.h"
#include "platform/win32/Fonts.h"

class ContentStream;
template <class Entry>
class BaseTable;

enum FontKind : uint8_t
{
    FontKindPlain = 0,
    FontKindVirtualMincho = 1,
    FontKindVirtualGothic = 2,
};

struct FontEntry : ReleasableEntryHeader
{
    static constexpr uint16_t ChunkTagFe = 0x6665; // "fe"
    static constexpr uint16_t ChunkVersion = 1;
    // The stored description: five 32-bit numbers, eight bytes, the face.
    static constexpr int LogFontBytes = 60;
    // The older form: the five numbers in 16 bits.
    static constexpr int OldLogFontBytes = 50;

    int32_t fontType = 0; // RASTER_FONTTYPE, DEVICE_FONTTYPE, TRUETYPE_FONTTYPE bits
    LOGFONTA logFont = {};
    uint8_t kind = FontKindPlain;

    static FontEntry FromLogFont(const LOGFONTA& logFont, int32_t fontType);
    static FontEntry CopyAsKind(const FontEntry& entry, uint8_t kind);

    bool IsShiftJis() const { return logFont.lfCharSet == SHIFTJIS_CHARSET; }

    // The key is the kind and the face; no other member of the description counts.
    uint8_t Hash() const;
    bool Equals(const FontEntry& other) const;

    // The index of an entry read from a stream: the virtual kinds are the virtual fonts, every
    // other font is defined by its face, so an installed face takes the document's description.
    static int InternLoaded(const FontEntry& entry);
    static int InsertRead(BaseTable<FontEntry>& table, const FontEntry& entry);
    void Release();

    // The font menus: a new entry joins the menu of its charset, a removed one leaves it.
    static void AddToMenu(FontEntry* entry, int index);
    static void RegisterNew(FontEntry* entry, int index) { AddToMenu(entry, index); }
    void RemoveFromMenu(int index) const;

    void Write(ContentStream* stream) const;
    void Read(ContentStream* stream);
};
