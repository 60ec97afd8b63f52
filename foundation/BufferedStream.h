#pragma once
// A 2048-byte buffer over a byte stream: reads refill it, writes gather in it and are handed down
// one buffer at a time. Large transfers bypass it.

#include "foundation/ByteStream.h"

#include <cstdio>
#include <cstring>
#include <memory>

class MemoryBlock;

class BufferedStream
{
public:
    // Bytes used of the buffer; the buffer itself is one block of the 4096-byte size class.
    static constexpr uint32_t BufferUsed = 2048;
    static constexpr int BufferSizeClass = 12;

    // Over an existing byte stream, which stays the caller's.
    explicit BufferedStream(ByteStream* stream);
    BufferedStream(const BufferedStream&) = delete;
    BufferedStream& operator=(const BufferedStream&) = delete;
    // Bytes not flushed are dropped: writers end with Close.
    ~BufferedStream();

    static std::unique_ptr<BufferedStream> OpenMemory(MemoryBlock** block);
    static std::unique_ptr<BufferedStream> OpenFile(FILE* file);

    int32_t Error() const { return error_; }
    // Readers set 0 to accept an expected error: 12 for a missing optional trailing field, 9 at the
    // end of plain text.
    void SetError(int32_t code) { error_ = code; }
    void SetLimit(uint32_t limit, StreamLimitCallback callback) { stream_->SetLimit(limit, callback); }

    // Reading.
    void Refill();
    // Items are read a few bytes at a time: the common case stays inline.
    void ReadBytes(void* buffer, uint32_t n)
    {
        if (n <= Available())
        {
            if (n > 0)
                memcpy(buffer, buffer_ + used_, n);
            used_ += n;
            return;
        }
        ReadBytesSlow(buffer, n);
    }
    uint8_t ReadByte()
    {
        if (used_ < held_)
            return buffer_[used_++];
        return ReadByteSlow();
    }
    uint16_t ReadWord()
    {
        if (Available() < 2)
            return ReadWordSlow();
        const uint8_t* p = buffer_ + used_;
        used_ += 2;
        return (uint16_t)(p[0] | p[1] << 8);
    }
    uint32_t ReadDword()
    {
        if (Available() < 4)
            return ReadDwordSlow();
        const uint8_t* p = buffer_ + used_;
        used_ += 4;
        return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
    }
    void SkipBytes(uint32_t n);
    // Buffered bytes first, the rest straight from the byte stream; returns the count read.
    uint32_t ReadRaw(void* block, uint32_t n);

    // Writing.
    void WriteBytes(const void* buffer, uint32_t n)
    {
        if (used_ + n <= BufferUsed)
        {
            if (n > 0)
                memcpy(buffer_ + used_, buffer, n);
            used_ += n;
            return;
        }
        WriteBytesSlow(buffer, n);
    }
    void PutByte(uint8_t value) { *Room(1) = value; }
    void PutWord(uint16_t value);
    void PutDword(uint32_t value);
    void PutNewline();
    void Flush();
    void WriteRaw(const void* buffer, uint32_t n);

    void Close();
    void MarkClosed() { closed_ = true; }

protected:
    BufferedStream(ByteStream* stream, bool ownsStream);

    void Fail(int32_t code)
    {
        if (error_ == StreamOk)
            error_ = code;
    }
    // Bytes buffered and not yet read.
    uint32_t Available() const { return held_ - used_; }
    // Space for n bytes (at most a buffer) in one piece, flushing first when they do not fit.
    // The block behind the used half has room for at least 8 more bytes, so a caller may store
    // a whole 8-byte word there and count only n of it.
    uint8_t* Room(uint32_t n)
    {
        if (used_ + n > BufferUsed)
            Flush();
        uint8_t* room = buffer_ + used_;
        used_ += n;
        return room;
    }
    void TakeStreamError()
    {
        if (stream_->Error() != StreamOk)
            Fail(stream_->Error());
    }

    uint8_t* buffer_;
    // Reading: bytes consumed; writing: bytes stored.
    uint32_t used_ = 0;
    uint32_t held_ = 0;
    bool exhausted_ = false;
    int32_t error_ = StreamOk;
    bool ownsStream_;
    ByteStream* stream_;
    bool closed_ = false;

private:
    void ReadBytesSlow(void* buffer, uint32_t n);
    uint8_t ReadByteSlow();
    uint16_t ReadWordSlow();
    uint32_t ReadDwordSlow();
    void WriteBytesSlow(const void* buffer, uint32_t n);
};
