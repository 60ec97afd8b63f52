/*
 * Hashes a line kind for table lookup and carries it through a stream as one chunk. Write and Read
 * have to agree on the order and size of the fields, since nothing in the chunk names them. Hash
 * visits the same five fields in an order of its own.
 */
#include "foundation/BorderEntry.h"

#include "foundation/ContentStream.h"

namespace {
// Mixes in the lowest byte first and keeps 8 bits of each result. A four-byte value of 1 takes h
// from 0 through 1, 3 and 5 to 15, so zero bytes still change a nonzero hash.
uint8_t HashBytes(uint8_t h, uint32_t value, int byteCount)
{
    for (int i = 0; i < byteCount; ++i)
        h = static_cast<uint8_t>(h ^ (h << 1) ^ static_cast<uint8_t>(value >> (8 * i)));
    return h;
}
} // namespace

uint8_t BorderEntry::Hash() const
{
    uint8_t h = 0;
    h = HashBytes(h, static_cast<uint32_t>(lineKind.kind), 4);
    h = HashBytes(h, static_cast<uint16_t>(lineKind.width), 2);
    h = HashBytes(h, static_cast<uint32_t>(lineKind.flags), 4);
    h = HashBytes(h, lineKind.hairline, 1);
    h = HashBytes(h, lineKind.single, 1);
    return h;
}

void BorderEntry::Write(ContentStream* stream) const
{
    stream->BeginChunkTagged(ChunkTagBe);
    stream->WriteByte(lineKind.single);
    stream->WriteUInt16(static_cast<uint32_t>(lineKind.kind));
    stream->WriteUInt16(static_cast<uint16_t>(lineKind.width));
    stream->WriteByte(lineKind.hairline);
    stream->WriteUInt16(static_cast<uint32_t>(lineKind.flags));
    stream->EndChunk();
}

void BorderEntry::Read(ContentStream* stream)
{
    // Defaults come first, so a read that stops at an error leaves the remaining fields at them.
    // Callers learn of the failure only from the stream's error.
    lineKind.SetDefaults();
    uint16_t version = 0;
    stream->EnterChunk(ChunkTagBe, &version);
    if (stream->Error() != 0)
        return;
    uint8_t single = stream->ReadUInt8();
    if (stream->Error() != 0)
        return;
    lineKind.single = single != 0 ? 1 : 0;
    int16_t kind = stream->ReadInt16();
    if (stream->Error() != 0)
        return;
    lineKind.kind = kind;
    uint16_t width = stream->ReadUInt16();
    if (stream->Error() != 0)
        return;
    // The width is read unsigned and regains its sign here: 65535 becomes -1.
    lineKind.width = static_cast<int16_t>(width);
    uint8_t hairline = stream->ReadUInt8();
    if (stream->Error() != 0)
        return;
    lineKind.hairline = hairline != 0 ? 1 : 0;
    uint16_t flags = stream->ReadUInt16();
    if (stream->Error() != 0)
        return;
    lineKind.flags = flags;
    stream->LeaveChunk();
}
