/*
 * Builds record streams that carry content flags, over a file, a memory block or a caller's byte
 * stream.
 */
#include "foundation/ContentStream.h"

#include "foundation/FileStream.h"
#include "foundation/MemoryStream.h"

// Passes false for ownership: the byte stream remains the caller's.
ContentStream::ContentStream(ByteStream* stream, uint32_t flags) : ContentStream(stream, false, flags) {}

ContentStream::ContentStream(ByteStream* stream, bool ownsStream, uint32_t flags)
    : RecordStream(stream, ownsStream), flags_(flags)
{
}

std::unique_ptr<ContentStream> ContentStream::OpenFile(FILE* file, uint32_t flags)
{
    // The owning constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<ContentStream>(new ContentStream(new FileStream(file), true, flags));
}

std::unique_ptr<ContentStream> ContentStream::OpenMemory(MemoryBlock** block, uint32_t flags)
{
    return std::unique_ptr<ContentStream>(new ContentStream(new MemoryStream(block), true, flags));
}
