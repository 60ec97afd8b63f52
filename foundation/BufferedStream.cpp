/*
 * Moves bytes between callers and a lower byte stream through one buffer block. The same buffer
 * and used_ serve both directions: in reading, the bytes from used_ to held_ are still unread; in
 * writing, used_ counts the bytes gathered. One object therefore either reads or writes. After
 * each transfer the lower stream's error is copied up, and the first error stays until SetError
 * replaces it.
 */
#include "foundation/BufferedStream.h"

#include "foundation/FileStream.h"
#include "foundation/MemoryManager.h"
#include "foundation/MemoryStream.h"

#include <cstring>

BufferedStream::BufferedStream(ByteStream* stream) : BufferedStream(stream, false) {}

BufferedStream::BufferedStream(ByteStream* stream, bool ownsStream)
    : buffer_(static_cast<uint8_t*>(PopFreeBlock(BufferSizeClass))), ownsStream_(ownsStream), stream_(stream)
{
}

BufferedStream::~BufferedStream()
{
    PushFreeBlock(buffer_, BufferSizeClass);
    if (ownsStream_)
        delete stream_;
}

std::unique_ptr<BufferedStream> BufferedStream::OpenMemory(MemoryBlock** block)
{
    // Passing true makes the destructor delete the stream created here.
    return std::unique_ptr<BufferedStream>(new BufferedStream(new MemoryStream(block), true));
}

std::unique_ptr<BufferedStream> BufferedStream::OpenFile(FILE* file)
{
    return std::unique_ptr<BufferedStream>(new BufferedStream(new FileStream(file), true));
}

// Slides the unread tail to the front and fills the space behind it: with 3 bytes unread it asks
// for 2045. A short read marks the source exhausted, which stops the slow readers from refilling
// again.
void BufferedStream::Refill()
{
    uint32_t tail = Available();
    memmove(buffer_, buffer_ + used_, tail);
    uint32_t want = BufferUsed - tail;
    uint32_t got = stream_->Read(buffer_ + tail, want);
    TakeStreamError();
    if (got < want)
        exhausted_ = true;
    used_ = 0;
    held_ = tail + got;
}

void BufferedStream::ReadBytesSlow(void* buffer, uint32_t n)
{
    // A request larger than the buffer could never be met by refilling, so it goes through
    // ReadRaw.
    if (n > BufferUsed)
    {
        if (ReadRaw(buffer, n) < n)
            Fail(StreamEndsEarly);
        return;
    }
    if (Available() < n && !exhausted_)
        Refill();
    // On short data the caller gets the bytes there are, and the rest of its buffer is left
    // untouched.
    if (Available() < n)
    {
        Fail(StreamEndsEarly);
        n = Available();
    }
    if (n > 0)
        memcpy(buffer, buffer_ + used_, n);
    used_ += n;
}

uint8_t BufferedStream::ReadByteSlow()
{
    if (!exhausted_)
        Refill();
    if (Available() < 1)
    {
        Fail(StreamEndsEarly);
        return 0;
    }
    return buffer_[used_++];
}

uint16_t BufferedStream::ReadWordSlow()
{
    if (!exhausted_)
        Refill();
    // A single leftover byte is not consumed by the failure; it can still be read with ReadByte.
    if (Available() < 2)
    {
        Fail(StreamEndsEarly);
        return 0;
    }
    // Two bytes are buffered by now, so ReadWord takes its inline path and does not call back
    // here.
    return ReadWord();
}

uint32_t BufferedStream::ReadDwordSlow()
{
    if (!exhausted_)
        Refill();
    if (Available() < 4)
    {
        Fail(StreamEndsEarly);
        return 0;
    }
    return ReadDword();
}

void BufferedStream::SkipBytes(uint32_t n)
{
    if (n < Available())
    {
        used_ += n;
        return;
    }
    // Buffered bytes count towards the skip: with 30 of them unread, skipping 100 moves the lower
    // stream by 70. The buffer is then emptied, as its contents lie before the new position.
    stream_->Skip(n - Available());
    TakeStreamError();
    used_ = held_ = 0;
}

uint32_t BufferedStream::ReadRaw(void* block, uint32_t n)
{
    uint32_t fromBuffer = n < Available() ? n : Available();
    if (fromBuffer > 0)
        memcpy(block, buffer_ + used_, fromBuffer);
    used_ += fromBuffer;
    uint32_t got = fromBuffer;
    if (got < n)
    {
        got += stream_->Read(static_cast<uint8_t*>(block) + got, n - got);
        TakeStreamError();
        if (got < n)
            exhausted_ = true;
    }
    return got;
}

void BufferedStream::WriteBytesSlow(const void* buffer, uint32_t n)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(buffer);
    // From an empty buffer, 5000 bytes are stored as 2048, 2048 and 904, with a flush before each
    // later piece; the last 904 wait for the next flush.
    while (n > 0)
    {
        if (used_ + n > BufferUsed)
            Flush();
        uint32_t piece = n < BufferUsed ? n : BufferUsed;
        memcpy(buffer_ + used_, bytes, piece);
        used_ += piece;
        bytes += piece;
        n -= piece;
    }
}

void BufferedStream::PutWord(uint16_t value)
{
    uint8_t* room = Room(2);
    room[0] = (uint8_t)value;
    room[1] = (uint8_t)(value >> 8);
}

void BufferedStream::PutDword(uint32_t value)
{
    // The lowest byte goes first whatever the machine's byte order, as ReadDword expects:
    // 0x11223344 is stored as 44 33 22 11.
    uint8_t* room = Room(4);
    for (int i = 0; i < 4; ++i)
        room[i] = (uint8_t)(value >> (8 * i));
}

void BufferedStream::PutNewline()
{
    uint8_t* room = Room(2);
    room[0] = 13;
    room[1] = 10;
}

void BufferedStream::Flush()
{
    if (used_ > 0)
        stream_->Write(buffer_, used_);
    TakeStreamError();
    used_ = 0;
}

void BufferedStream::WriteRaw(const void* buffer, uint32_t n)
{
    // Bytes gathered earlier must go down first, or they would land behind this block.
    Flush();
    stream_->Write(buffer, n);
    TakeStreamError();
}

void BufferedStream::Close()
{
    closed_ = true;
    Flush();
    // The error is taken after this second flush, so that a failure met only there still reaches
    // Error().
    stream_->Flush();
    TakeStreamError();
}
