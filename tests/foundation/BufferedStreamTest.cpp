/*
 * Checks a buffer that sits between typed reads or writes and a plain byte stream. Reads are
 * served from known bytes and compared by position, while writes end in a sink that records the
 * size of each piece. The stream is given a pointer to its source or sink, so that object is
 * declared first and outlives it. Written bytes are certain to arrive only after Close.
 */
#include "foundation/BufferedStream.h"
#include "tests/foundation/StreamTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Remembers how the buffer hands its bytes down.
class RecordingSink : public ByteStream
{
public:
    uint32_t Read(void*, uint32_t) override { return 0; }
    void Write(const void* buffer, uint32_t n) override
    {
        writes.push_back(n);
        bytes.insert(bytes.end(), static_cast<const uint8_t*>(buffer), static_cast<const uint8_t*>(buffer) + n);
    }
    void Skip(uint32_t) override {}
    void Flush() override { ++flushes; }

    std::vector<uint32_t> writes;
    ByteList bytes;
    int flushes = 0;
};

// The pattern repeats after 251 bytes, not after a power of two, so a block taken from a wrong
// buffer offset does not match by chance.
ByteList Counting(size_t n)
{
    ByteList bytes(n);
    for (size_t i = 0; i < n; ++i)
        bytes[i] = (uint8_t)(i % 251);
    return bytes;
}

TEST(BufferedStream, ReadsRefillAcrossTheBufferAndStopAtTheEnd)
{
    ByteList data = Counting(5000);
    BytesSource source(data);
    BufferedStream stream(&source);
    ByteList back(5000);
    stream.ReadBytes(back.data(), 2000);
    stream.ReadBytes(back.data() + 2000, 2000);
    // 2000 + 2000 + 993 leaves the position at 4993. The byte, the word and the dword that follow
    // then use up exactly the last 7 bytes, low byte first.
    stream.ReadBytes(back.data() + 4000, 993);
    EXPECT_EQ(stream.ReadByte(), data[4993]);
    EXPECT_EQ(stream.ReadWord(), data[4994] | data[4995] << 8);
    EXPECT_EQ(stream.ReadDword(), (uint32_t)(data[4996] | data[4997] << 8 | data[4998] << 16 | data[4999] << 24));
    EXPECT_TRUE(std::equal(back.begin(), back.begin() + 4993, data.begin()));
    EXPECT_EQ(stream.Error(), StreamOk);
    // Reaching the end is no error in itself. The first read past it returns 0 and sets the error.
    EXPECT_EQ(stream.ReadByte(), 0);
    EXPECT_EQ(stream.Error(), StreamEndsEarly);
}

TEST(BufferedStream, ShortReadsGiveWhatThereIsAndError9)
{
    for (int width : {1, 2, 4, 8})
    {
        SCOPED_TRACE(width);
        BytesSource source(Hex("AA BB CC"));
        BufferedStream stream(&source);
        // Takes AA, so two bytes are left for each width. The byte and word cases use them up
        // first and then read past the end, while the dword and the block start with too few.
        stream.ReadByte();
        uint8_t buffer[8] = {};
        uint32_t value = 1;
        switch (width)
        {
        case 1: value = stream.ReadByte(), value = stream.ReadByte(), value = stream.ReadByte(); break;
        case 2: value = stream.ReadWord(), value = stream.ReadWord(); break;
        case 4: value = stream.ReadDword(); break;
        // ReadBytes returns no value, so value is set to 0 to pass the shared check; what was read
        // is compared below.
        case 8: stream.ReadBytes(buffer, 8), value = 0; break;
        }
        EXPECT_EQ(value, 0u);
        EXPECT_EQ(stream.Error(), StreamEndsEarly);
        if (width == 8)
        {
            EXPECT_EQ(ByteList(buffer, buffer + 3), Hex("BB CC 00"));
        }
    }
}

TEST(BufferedStream, SkipAndRawReadsTakeTheBufferedBytesFirst)
{
    ByteList data = Counting(10000);
    BytesSource source(data);
    BufferedStream stream(&source);
    EXPECT_EQ(stream.ReadByte(), data[0]);
    stream.SkipBytes(100);
    EXPECT_EQ(stream.ReadByte(), data[101]);
    stream.SkipBytes(3000);
    EXPECT_EQ(stream.ReadByte(), data[3102]);
    ByteList raw(5000);
    EXPECT_EQ(stream.ReadRaw(raw.data(), 5000), 5000u);
    EXPECT_TRUE(std::equal(raw.begin(), raw.end(), data.begin() + 3103));
    // After 3103 + 5000 bytes, 1897 remain. A raw read that comes up short reports this in its
    // count and leaves the error unset, whereas skipping past the end sets it.
    EXPECT_EQ(stream.ReadRaw(raw.data(), 5000), 10000u - 8103);
    EXPECT_EQ(stream.Error(), StreamOk);
    stream.SkipBytes(1);
    EXPECT_EQ(stream.Error(), StreamEndsEarly);
}

// Bytes reach the byte stream at most one buffer at a time, except raw transfers, which pass
// in one piece after what was buffered.
TEST(BufferedStream, WritesGatherInTheBuffer)
{
    RecordingSink sink;
    BufferedStream stream(&sink);
    ByteList data = Counting(5000);
    stream.PutByte(1);
    stream.PutWord(0x0302);
    stream.PutDword(0x07060504);
    stream.PutNewline();
    stream.WriteBytes(data.data(), 5000);
    stream.WriteRaw(data.data(), 3000);
    stream.WriteBytes(data.data(), 10);
    // The last 10 bytes are still in the buffer here. The raw write has already pushed out the 9 +
    // 5000 bytes before it, which keeps the order intact.
    EXPECT_EQ(sink.bytes.size(), 9u + 5000 + 3000);
    stream.Close();
    EXPECT_EQ(sink.flushes, 1);

    ByteList expected = Concat({Hex("01 02 03 04 05 06 07 0D 0A"), data, ByteList(data.begin(), data.begin() + 3000),
                                ByteList(data.begin(), data.begin() + 10)});
    EXPECT_EQ(sink.bytes, expected);
    for (uint32_t n : sink.writes)
    {
        // 3000 is the size of the raw transfer, which passes in one piece and is exempt from the
        // buffer limit.
        if (n != 3000)
        {
            EXPECT_LE(n, BufferedStream::BufferUsed);
        }
    }
    EXPECT_NE(std::find(sink.writes.begin(), sink.writes.end(), 3000u), sink.writes.end());
}

TEST(BufferedStream, BytesNotFlushedAreDroppedWithTheStream)
{
    RecordingSink sink;
    {
        BufferedStream stream(&sink);
        stream.PutByte(1);
    }
    EXPECT_TRUE(sink.bytes.empty());
}

}  // namespace
