/*
 * Describes one font of the font table: its identity, its place in the font menus and its stored
 * form. Entries are equal by kind and face alone. Loading unpacks either of two record layouts and
 * then passes through InternLoaded, which maps the virtual fonts onto those already chosen. An
 * entry has to leave its menu before Release marks it free.
 */
#include "foundation/FontEntry.h"

#include <cstring>

#include "foundation/ContentStream.h"
#include "foundation/FontTable.h"
#include "shell/DynamicMenu.h"
#include "shell/Settings.h"

namespace {

constexpr int WideFieldCount = 5; // height, width, escapement, orientation, weight
constexpr int ByteFieldCount = 8;
constexpr uint8_t FontKindCount = 3;

// The order of this list is the order in the file, shared by packing and both ways of unpacking.
// Changing it would make stored fonts unreadable.
LONG* WideFields(LOGFONTA* logFont, int i)
{
    LONG* fields[WideFieldCount] = {&logFont->lfHeight, &logFont->lfWidth, &logFont->lfEscapement,
                                    &logFont->lfOrientation, &logFont->lfWeight};
    return fields[i];
}

BYTE* ByteFields(LOGFONTA* logFont, int i)
{
    BYTE* fields[ByteFieldCount] = {&logFont->lfItalic,       &logFont->lfUnderline,   &logFont->lfStrikeOut,
                                    &logFont->lfCharSet,      &logFont->lfOutPrecision, &logFont->lfClipPrecision,
                                    &logFont->lfQuality,      &logFont->lfPitchAndFamily};
    return fields[i];
}

// Writes 5 * 4 bytes of wide fields, 8 single bytes and 32 bytes of face, 60 in all, whatever the
// padding of the structure in memory.
void PackLogFont(const LOGFONTA& source, uint8_t* out)
{
    // The field accessors need a writable structure, hence the copy.
    LOGFONTA logFont = source;
    for (int i = 0; i < WideFieldCount; ++i)
    {
        uint32_t value = static_cast<uint32_t>(*WideFields(&logFont, i));
        // Lowest byte first: a weight of 400, or 0x190, is stored as 90 01 00 00.
        for (int b = 0; b < 4; ++b)
            *out++ = static_cast<uint8_t>(value >> (8 * b));
    }
    for (int i = 0; i < ByteFieldCount; ++i)
        *out++ = *ByteFields(&logFont, i);
    // NUL-padded: the bytes behind the face's end never carry stale memory into a file.
    size_t length = strnlen(logFont.lfFaceName, LF_FACESIZE);
    std::memset(out, 0, LF_FACESIZE);
    // A face that fills the whole array is cut by one byte, so the stored form ends in NUL.
    std::memcpy(out, logFont.lfFaceName, length < LF_FACESIZE ? length : LF_FACESIZE - 1);
}

// The eight bytes and the face, common to both stored forms.
void UnpackTail(const uint8_t* in, LOGFONTA* logFont)
{
    for (int i = 0; i < ByteFieldCount; ++i)
        *ByteFields(logFont, i) = *in++;
    std::memcpy(logFont->lfFaceName, in, LF_FACESIZE);
    // A damaged file may bring a face without its end.
    logFont->lfFaceName[LF_FACESIZE - 1] = 0;
}

void UnpackLogFont(const uint8_t* in, LOGFONTA* logFont)
{
    for (int i = 0; i < WideFieldCount; ++i, in += 4)
        *WideFields(logFont, i) = static_cast<LONG>(in[0] | in[1] << 8 | in[2] << 16 | static_cast<uint32_t>(in[3]) << 24);
    UnpackTail(in, logFont);
}

// The older layout has 2-byte wide fields, 50 bytes in all. The cast to a signed 16-bit number
// keeps negative heights: F0 FF becomes -16, not 65520.
void ConvertLogFont16(const uint8_t* in, LOGFONTA* logFont)
{
    for (int i = 0; i < WideFieldCount; ++i, in += 2)
        *WideFields(logFont, i) = static_cast<int16_t>(in[0] | in[1] << 8);
    UnpackTail(in, logFont);
}

bool StartsWith(const char* face, char c)
{
    return face[0] == c;
}

} // namespace

FontEntry FontEntry::FromLogFont(const LOGFONTA& logFont, int32_t fontType)
{
    FontEntry entry;
    entry.fontType = fontType;
    entry.logFont = logFont;
    return entry;
}

// Starts from a fresh entry instead of copying the source whole, so the source's table state, such
// as its free flag, is not carried over.
FontEntry FontEntry::CopyAsKind(const FontEntry& source, uint8_t kind)
{
    FontEntry entry = FromLogFont(source.logFont, source.fontType);
    entry.kind = kind;
    return entry;
}

// Covers the face only. Entries of different kinds with one face share a hash and are told apart
// by Equals; size and weight count in neither.
uint8_t FontEntry::Hash() const
{
    uint8_t h = 0;
    for (int i = 0; i < LF_FACESIZE && logFont.lfFaceName[i] != 0; ++i)
        h = static_cast<uint8_t>(h ^ (h << 3) ^ static_cast<uint8_t>(logFont.lfFaceName[i]));
    return h;
}

bool FontEntry::Equals(const FontEntry& other) const
{
    return kind == other.kind && std::strncmp(logFont.lfFaceName, other.logFont.lfFaceName, LF_FACESIZE) == 0;
}

// A loaded virtual font yields to the current one even if its face differs, so text read from a
// file follows the present choice.
int FontEntry::InternLoaded(const FontEntry& entry)
{
    if (entry.kind == FontKindVirtualMincho && VirtualMinchoFont != 0)
        return VirtualMinchoFont;
    if (entry.kind == FontKindVirtualGothic && VirtualGothicFont != 0)
        return VirtualGothicFont;
    // Before any device was bound no virtual font exists yet: the loaded one stands in for it
    // until the choice overwrites it in place.
    int index = TheFontTable.Intern(entry);
    if (entry.kind == FontKindVirtualMincho)
        VirtualMinchoFont = index;
    else if (entry.kind == FontKindVirtualGothic)
        VirtualGothicFont = index;
    return index;
}

int FontEntry::InsertRead(BaseTable<FontEntry>&, const FontEntry& entry)
{
    return InternLoaded(entry);
}

void FontEntry::Release()
{
    // Makes a second release harmless, since the entry is unlinked only once.
    if (freeFlag != 0)
        return;
    freeFlag = 1;
    TheFontTable.Unlink(this);
}

void FontEntry::AddToMenu(FontEntry* entry, int index)
{
    const char* face = entry->logFont.lfFaceName;
    // Latin fonts are sorted out first, so the settings for "$" and "@" faces hide Japanese fonts
    // only.
    if (!entry->IsShiftJis())
    {
        DynamicMenuAddSorted(DynamicMenuLatinFonts, index, face);
        return;
    }
    if (StartsWith(face, '$') && ShowDollarFont == 0)
        return;
    if (StartsWith(face, '@') && ShowTategakiFont == 0)
        return;
    DynamicMenuAddSorted(DynamicMenuJapaneseFonts, index, face);
}

// Does nothing for a freed entry, so it has to run before Release. The character set picks the
// same menu list as in AddToMenu.
void FontEntry::RemoveFromMenu(int index) const
{
    if (freeFlag != 0)
        return;
    DynamicMenuRemove(IsShiftJis() ? DynamicMenuJapaneseFonts : DynamicMenuLatinFonts, index);
}

void FontEntry::Write(ContentStream* stream) const
{
    uint8_t bytes[LogFontBytes];
    PackLogFont(logFont, bytes);
    stream->BeginChunk(ChunkTagFe, ChunkVersion);
    stream->WriteUInt16(static_cast<uint32_t>(fontType));
    stream->WriteBlob(bytes, LogFontBytes);
    stream->WriteUnsigned(kind);
    stream->EndChunk();
}

void FontEntry::Read(ContentStream* stream)
{
    uint16_t version = 0;
    stream->EnterChunk(ChunkTagFe, &version);
    if (stream->Error() != StreamOk)
        return;
    fontType = stream->ReadUInt16();
    if (stream->Error() != StreamOk)
        return;
    uint8_t bytes[LogFontBytes];
    // Version 0 chunks hold the shorter 16-bit layout; reading the wrong length would shift the
    // kind that follows.
    if (version >= 1)
    {
        stream->ReadBlob(bytes, LogFontBytes);
        if (stream->Error() != StreamOk)
            return;
        UnpackLogFont(bytes, &logFont);
    }
    else
    {
        stream->ReadBlob(bytes, OldLogFontBytes);
        if (stream->Error() != StreamOk)
            return;
        ConvertLogFont16(bytes, &logFont);
    }
    // The kind is last, so a chunk that ends here is accepted and the entry keeps the kind it had.
    // A number of 3 or more is ignored in the same way, without an error.
    uint8_t readKind = stream->ReadUInt8();
    if (stream->Error() == StreamChunkEnd)
        stream->SetError(StreamOk); // written before fonts had kinds
    else if (stream->Error() != StreamOk)
        return;
    else if (readKind < FontKindCount)
        kind = readKind;
    stream->LeaveChunk();
}
