/*
 * Builds the value behind a variable text from a kind number and frames its stored form.
 * ReadRecord takes the kind from the chunk, has Create make the object and lets it read its own
 * fields; WriteHead and WriteTail bracket those fields in the same layout.
 */
#include "foundation/VariableTextValue.h"

#include "foundation/DateTimeValue.h"
#include "foundation/FileNameValue.h"
#include "foundation/PageNumberValue.h"
#include "foundation/VariableNumberText.h"

VariableTextValue* VariableTextValue::Create(Document* document, int32_t kind)
{
    switch (kind)
    {
    case PageNumberKind:
        return new PageNumberValue(document, NumberFormHalfWidth);
    case FileNameKind:
        return new FileNameValue(document);
    case DateTimeKind:
        return DateTimeValue::CreateForReading();
    default:
        return nullptr;
    }
}

VariableTextValue* VariableTextValue::ReadRecord(RecordStream* stream, Document* document)
{
    uint16_t version = 0;
    stream->EnterChunk(ChunkTag, &version);
    if (stream->Error() != StreamOk)
        return nullptr;
    uint16_t kind = stream->ReadUInt16();
    VariableTextValue* value = nullptr;
    if (stream->Error() == StreamOk)
    {
        value = Create(document, kind);
        if (value != nullptr)
            value->Read(stream);
    }
    stream->LeaveChunk();
    // Reading the fields or leaving the chunk can fail too, so the stream is checked again and a
    // half-read value is deleted; an unknown kind passes here as null.
    if (stream->Error() != StreamOk)
    {
        delete value;
        return nullptr;
    }
    return value;
}

void VariableTextValue::WriteHead(RecordStream* stream)
{
    stream->BeginChunkTagged(ChunkTag);
    stream->WriteUInt16(static_cast<uint32_t>(kind_));
}

void VariableTextValue::WriteTail(RecordStream* stream)
{
    stream->EndChunk();
}
