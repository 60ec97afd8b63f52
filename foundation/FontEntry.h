#pragma once
// PLACEHOLDER until the font table is built: a typeface record with its stream chunk, and no
// menus. The font-table work replaces it.

#include "foundation/BaseTableCore.h"
#include "platform/win32/Fonts.h"

class ContentStream;

enum FontKind : uint8_t { FontKindPlain = 0, FontKindVirtualMincho = 1, FontKindVirtualGothic = 2 };

struct FontEntry : ReleasableEntryHeader
{
    static constexpr uint16_t ChunkTagFe = 0x6665; // "fe"

    int32_t fontType = 0;
    LOGFONTA logFont = {};
    uint8_t kind = FontKindPlain;

    static FontEntry FromLogFont(const LOGFONTA& logFont, int32_t fontType);
    static FontEntry CopyAsKind(const FontEntry& entry, uint8_t kind);

    bool IsShiftJis() const { return logFont.lfCharSet == SHIFTJIS_CHARSET; }

    uint8_t Hash() const;
    bool Equals(const FontEntry& other) const;

    // Maps an entry read from a stream: the virtual kinds to the virtual fonts, others by face.
    static int InternLoaded(const FontEntry& entry);
    void Release();

    void Write(ContentStream* stream) const;
    void Read(ContentStream* stream);
};
