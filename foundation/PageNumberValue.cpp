#include "foundation/PageNumberValue.h"

#include "foundation/VariableNumberText.h"

CharCode* PageNumberValue::Text(int pageNumber)
{
    return FormatVariableNumber(pageNumber, form_);
}

void PageNumberValue::Read(RecordStream* stream)
{
    form_ = stream->ReadUInt16();
    // Older files end the chunk before the form: their page numbers are half-width.
    if (stream->Error() == StreamChunkEnd)
    {
        form_ = NumberFormHalfWidth;
        stream->SetError(StreamOk);
    }
}

void PageNumberValue::Write(RecordStream* stream)
{
    WriteHead(stream);
    stream->WriteUInt16(form_);
    WriteTail(stream);
}
