#include "foundation/FontEntry.h"

#include <cstring>

#include "foundation/ContentStream.h"
#include "foundation/FontTable.h"

namespace {
constexpr uint16_t FontChunkVersion = 1;
constexpr int LogFontBytes = 60;
constexpr int OldLogFontBytes = 50;

void PutLong(uint8_t* out, LONG value)
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

LONG GetLong(const uint8_t* in)
{
    return static_cast<LONG>(in[0] | in[1] << 8 | in[2] << 16 | static_cast<uint32_t>(in[3]) << 24);
}

void PutTail(uint8_t* out, const LOGFONTA& font)
{
    const BYTE bytes[8] = {font.lfItalic,        font.lfUnderline,     font.lfStrikeOut, font.lfCharSet,
                           font.lfOutPrecision,  font.lfClipPrecision, font.lfQuality,   font.lfPitchAndFamily};
    std::memcpy(out, bytes, 8);
    std::memcpy(out + 8, font.lfFaceName, LF_FACESIZE);
}

void GetTail(const uint8_t* in, LOGFONTA* font)
{
    font->lfItalic = in[0];
    font->lfUnderline = in[1];
    font->lfStrikeOut = in[2];
    font->lfCharSet = in[3];
    font->lfOutPrecision = in[4];
    font->lfClipPrecision = in[5];
    font->lfQuality = in[6];
    font->lfPitchAndFamily = in[7];
    std::memcpy(font->lfFaceName, in + 8, LF_FACESIZE);
    font->lfFaceName[LF_FACESIZE - 1] = 0;
}
} // namespace

FontEntry FontEntry::FromLogFont(const LOGFONTA& logFont, int32_t fontType)
{
    FontEntry entry;
    entry.logFont = logFont;
    entry.fontType = fontType;
    return entry;
}

FontEntry FontEntry::CopyAsKind(const FontEntry& source, uint8_t kind)
{
    FontEntry entry = FromLogFont(source.logFont, source.fontType);
    entry.kind = kind;
    return entry;
}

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

int FontEntry::InternLoaded(const FontEntry& entry)
{
    int* virtualFont = entry.kind == FontKindVirtualMincho   ? &VirtualMinchoFont
                       : entry.kind == FontKindVirtualGothic ? &VirtualGothicFont
                                                             : nullptr;
    if (virtualFont == nullptr)
        return TheFontTable.Define(entry);
    // Before any device was bound the virtual font does not exist yet: the loaded one becomes it.
    if (*virtualFont == 0)
        *virtualFont = TheFontTable.Define(entry);
    return *virtualFont;
}

void FontEntry::Release()
{
    if (freeFlag != 0)
        return;
    freeFlag = 1;
    TheFontTable.Unlink(this);
}

void FontEntry::Write(ContentStream* stream) const
{
    uint8_t bytes[LogFontBytes] = {};
    PutLong(bytes, logFont.lfHeight);
    PutLong(bytes + 4, logFont.lfWidth);
    PutLong(bytes + 8, logFont.lfEscapement);
    PutLong(bytes + 12, logFont.lfOrientation);
    PutLong(bytes + 16, logFont.lfWeight);
    PutTail(bytes + 20, logFont);
    stream->BeginChunk(ChunkTagFe, FontChunkVersion);
    stream->WriteUInt16(static_cast<uint32_t>(fontType));
    stream->WriteBlob(bytes, LogFontBytes);
    stream->WriteUnsigned(kind);
    stream->EndChunk();
}

void FontEntry::Read(ContentStream* stream)
{
    uint16_t version = 0;
    stream->EnterChunk(ChunkTagFe, &version);
    if (stream->Error() != 0)
        return;
    fontType = stream->ReadUInt16();
    if (stream->Error() != 0)
        return;
    uint8_t bytes[LogFontBytes] = {};
    if (version >= 1)
    {
        stream->ReadBlob(bytes, LogFontBytes);
        if (stream->Error() != 0)
            return;
        logFont.lfHeight = GetLong(bytes);
        logFont.lfWidth = GetLong(bytes + 4);
        logFont.lfEscapement = GetLong(bytes + 8);
        logFont.lfOrientation = GetLong(bytes + 12);
        logFont.lfWeight = GetLong(bytes + 16);
        GetTail(bytes + 20, &logFont);
    }
    else
    {
        stream->ReadBlob(bytes, OldLogFontBytes);
        if (stream->Error() != 0)
            return;
        LONG* wide[5] = {&logFont.lfHeight, &logFont.lfWidth, &logFont.lfEscapement, &logFont.lfOrientation,
                         &logFont.lfWeight};
        for (int i = 0; i < 5; ++i)
            *wide[i] = static_cast<int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
        GetTail(bytes + 10, &logFont);
    }
    uint8_t readKind = stream->ReadUInt8();
    if (stream->Error() == StreamChunkEnd)
        stream->SetError(0);
    else if (stream->Error() != 0)
        return;
    else if (readKind < 3)
        kind = readKind;
    stream->LeaveChunk();
}
