#pragma once
// Helpers for the stream tests: byte lists written as hex text, a source that ends exactly where
// its bytes end, what a memory stream wrote, what a writer puts into a fresh stream, and a record
// stream writing into a memory block.

#include "foundation/MemoryBlock.h"
#include "foundation/MemoryStream.h"
#include "foundation/RecordStream.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

typedef std::vector<uint8_t> ByteList;

// "26 73 70" -> {0x26, 0x73, 0x70}
inline ByteList Hex(const char* text)
{
    ByteList bytes;
    char* end = nullptr;
    for (const char* p = text; *p != 0; p = end)
    {
        unsigned long value = strtoul(p, &end, 16);
        if (end == p)
            break;
        bytes.push_back((uint8_t)value);
    }
    return bytes;
}

inline ByteList Concat(std::initializer_list<ByteList> parts)
{
    ByteList all;
    for (const ByteList& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Reads end where the bytes end, so that a damaged stream meets a real end of data.
class BytesSource : public ByteStream
{
public:
    explicit BytesSource(ByteList bytes) : bytes_(std::move(bytes)) {}

    uint32_t Read(void* buffer, uint32_t n) override
    {
        uint32_t left = (uint32_t)bytes_.size() - position_;
        if (n > left)
            n = left;
        if (n > 0)
            memcpy(buffer, bytes_.data() + position_, n);
        position_ += n;
        return n;
    }
    void Write(const void*, uint32_t) override {}
    void Skip(uint32_t n) override
    {
        uint32_t left = (uint32_t)bytes_.size() - position_;
        if (n > left)
        {
            position_ = (uint32_t)bytes_.size();
            Fail(StreamEndsEarly);
            return;
        }
        position_ += n;
    }

private:
    ByteList bytes_;
};

// What a memory stream has written into its block (nothing while it has no block).
inline ByteList WrittenBytes(const MemoryBlock* block, const MemoryStream& memory)
{
    const uint8_t* data = block != nullptr ? static_cast<const uint8_t*>(block->Data()) : nullptr;
    return data != nullptr ? ByteList(data, data + memory.Position()) : ByteList();
}

// The bytes a writer puts into a fresh stream of the given kind over memory (made with the
// arguments that follow its byte stream), which must end without an error.
template <typename Stream, typename... Arguments>
ByteList StreamBytes(const std::function<void(Stream*)>& write, Arguments... arguments)
{
    MemoryBlock* block = nullptr;
    ByteList bytes;
    {
        MemoryStream memory(&block);
        Stream stream(&memory, arguments...);
        write(&stream);
        stream.Flush();
        EXPECT_EQ(StreamOk, stream.Error());
        bytes = WrittenBytes(block, memory);
    }
    delete block;
    return bytes;
}

// A record stream over given bytes.
struct RecordReader
{
    explicit RecordReader(ByteList bytes) : source(std::move(bytes)), stream(&source) {}
    BytesSource source;
    RecordStream stream;
};

// A record stream writing into a memory block; Bytes() flushes and gives what was written.
struct RecordWriter
{
    RecordWriter() : memory(&block), stream(&memory) {}
    ~RecordWriter() { delete block; }

    ByteList Bytes()
    {
        stream.Flush();
        return WrittenBytes(block, memory);
    }

    MemoryBlock* block = nullptr;
    MemoryStream memory;
    RecordStream stream;
};
