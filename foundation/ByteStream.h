#pragma once
// The lowest layer of the record stream: a source or sink of raw bytes with a sticky error code
// and an optional size limit.

#include <cstdint>

// Error codes shared by every layer of the stream. Once set, a code stays; the operation's owner
// turns it into its own message.
enum StreamError : int32_t
{
    StreamOk = 0,
    StreamWrongTag = 1,
    StreamReadWriteFailed = 3,
    StreamSeekFailed = 4,
    StreamBadVersion = 5,
    StreamNoData = 8,
    StreamEndsEarly = 9,
    StreamChunkEnd = 12,
    StreamBadLeadByte = 13,
    StreamItemNotChunk = 14,
    StreamChunkNotItem = 15,
    StreamTooLong = 16,
    StreamOutOfRange = 18,
    StreamStringNotInteger = 19,
    StreamTooWide = 20,
    StreamLimitReached = 21,
};

// Asked once when a limited stream is about to pass its limit: true stops the writer (error 21),
// false lets the stream grow without limit from then on.
typedef bool (*StreamLimitCallback)();

class ByteStream
{
public:
    ByteStream() = default;
    ByteStream(const ByteStream&) = delete;
    ByteStream& operator=(const ByteStream&) = delete;
    virtual ~ByteStream() = default;

    // Returns the number of bytes read.
    virtual uint32_t Read(void* buffer, uint32_t n) = 0;
    virtual void Write(const void* buffer, uint32_t n) = 0;
    virtual void Skip(uint32_t n) = 0;
    // Pushes bytes held below this stream (a run-time file buffer) to their device, so that a
    // failure there is seen before the writer reports success.
    virtual void Flush() {}

    void SetLimit(uint32_t limit, StreamLimitCallback callback);
    // Returns false when the write that brings the stream to `size` bytes must not happen.
    bool CheckLimit(uint64_t size);

    int32_t Error() const { return error_; }
    uint32_t Position() const { return position_; }

protected:
    // Keeps the first code: later failures are consequences of it.
    void Fail(int32_t code)
    {
        if (error_ == StreamOk)
            error_ = code;
    }

    int32_t error_ = StreamOk;
    uint32_t position_ = 0;
    uint32_t limit_ = 0;
    StreamLimitCallback limitCallback_ = nullptr;
    bool limitActive_ = false;
    bool limitReported_ = false;
};
