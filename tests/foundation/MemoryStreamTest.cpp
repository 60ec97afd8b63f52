/*
 * Tests a stream that reads and writes a memory block belonging to its caller, and the size limit
 * of the buffered stream on top of it. MemoryStream gets the address of the owner's pointer, so a
 * write can create or replace the block, and the tests look at the block through that pointer
 * afterwards and delete it themselves. Errors stick: once a write fails, later ones do nothing.
 * The limit tests go through RecordWriter, whose stream flushes into its memory, and share the
 * counter limitCalls, which must be zeroed before it is checked.
 */
#include "foundation/MemoryBlock.h"
#include "foundation/MemoryStream.h"
#include "platform/testing/GlobalMemoryFaults.h"
#include "tests/foundation/StreamTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Adding i / 256 changes the pattern from one 256-byte page to the next: byte 0 is 0 and byte 256
// is 1. Data displaced by a whole page is therefore noticed too.
ByteList Counting(size_t n)
{
    ByteList bytes(n);
    for (size_t i = 0; i < n; ++i)
        bytes[i] = (uint8_t)(i * 13 + i / 256);
    return bytes;
}

TEST(MemoryStream, GrowsTheOwnersBlockAndReadsItBack)
{
    // Starting at 16 bytes, the block has to grow repeatedly to take 200 writes of 1000 bytes.
    MemoryBlock* block = CreateMemoryBlock(16);
    MemoryStream writer(&block);
    ByteList data = Counting(200000);
    for (size_t at = 0; at < data.size(); at += 1000)
        writer.Write(data.data() + at, 1000);
    ASSERT_EQ(writer.Error(), StreamOk);
    EXPECT_EQ(writer.Position(), 200000u);
    ASSERT_GE(block->Size(), 200000u);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), static_cast<const uint8_t*>(block->Data())));

    MemoryStream reader(&block);
    ByteList back(data.size());
    EXPECT_EQ(reader.Read(back.data(), 200000), 200000u);
    EXPECT_EQ(back, data);
    // Reads end at the block's size, not at what was written.
    EXPECT_EQ(reader.Read(back.data(), 200000), block->Size() - 200000);
    EXPECT_EQ(reader.Read(back.data(), 1), 0u);
    delete block;
}

TEST(MemoryStream, StartsABlockWhenTheOwnerHasNone)
{
    MemoryBlock* block = nullptr;
    MemoryStream writer(&block);
    // The write creates the block and stores it in the caller's variable, so the caller has to
    // delete it.
    writer.Write("abc", 3);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(memcmp(block->Data(), "abc", 3), 0);
    delete block;
}

TEST(MemoryStream, SkipsStopAtTheEndOfTheBlock)
{
    MemoryBlock* block = CreateMemoryBlock(100);
    const uint32_t size = block->Size();
    // After the skip of 99, size - 98 is one byte more than remains. The largest value would wrap
    // in 32 bits, since 99 + 0xFFFFFFFF gives 98, so the end test must not rely on the plain sum.
    for (uint32_t huge : {size - 98, 0x80000000u, 0xFFFFFFFFu})
    {
        SCOPED_TRACE(huge);
        MemoryStream reader(&block);
        reader.Skip(99);
        EXPECT_EQ(reader.Position(), 99u);
        reader.Skip(huge);
        EXPECT_EQ(reader.Position(), size);
        EXPECT_EQ(reader.Error(), StreamEndsEarly);
        uint8_t byte;
        EXPECT_EQ(reader.Read(&byte, 1), 0u);
    }
    delete block;
}

// A block that cannot grow stays the owner's, whole; the write that needed more is not made.
TEST(MemoryStream, GrowthFailureKeepsTheOldBlock)
{
    for (uint32_t start : {32768u, 65536u})
    {
        SCOPED_TRACE(start);
        MemoryBlock* block = CreateMemoryBlock(start - 1);
        ASSERT_EQ(block->Size(), start);
        MemoryBlock* before = block;
        MemoryStream writer(&block);
        ByteList data = Counting(start);
        // This fills the block to its last byte, so the next four bytes cannot be written without
        // growing.
        writer.Write(data.data(), start);
        ASSERT_EQ(writer.Error(), StreamOk);

        GlobalMemoryFaults::FailAfter(0);
        writer.Write("more", 4);
        // Allocation works again from here on, so the second write below can fail only because of
        // the remembered error.
        GlobalMemoryFaults::Reset();
        EXPECT_EQ(writer.Error(), StreamLimitReached);
        EXPECT_EQ(block, before);
        ASSERT_NE(block->Data(), nullptr);
        EXPECT_EQ(block->Size(), start);
        EXPECT_TRUE(std::equal(data.begin(), data.end(), static_cast<const uint8_t*>(block->Data())));
        EXPECT_EQ(writer.Position(), start);

        // The error stops the writer: nothing more is written even when memory is back.
        writer.Write("more", 4);
        EXPECT_EQ(writer.Position(), start);
        delete block;
    }
}

// --- the size limit ---

int limitCalls;
// Returning true tells the stream to stop at the limit; GrowPastLimit returns false to let it
// carry on.
bool StopAtLimit()
{
    ++limitCalls;
    return true;
}
bool GrowPastLimit()
{
    ++limitCalls;
    return false;
}

// Writes two-byte items until the stream stops, so that every flush hands down 2048 bytes.
uint32_t WriteUntilStopped(RecordWriter& writer, int items)
{
    for (int i = 0; i < items && writer.stream.Error() == StreamOk; ++i)
        writer.stream.WriteUnsigned(16 + i % 200);
    // Hands down the last, partly filled buffer; after an error it adds nothing, as the exact
    // counts in the tests show.
    writer.stream.Flush();
    return writer.memory.Position();
}

TEST(MemoryStreamLimit, TheFlushThatWouldPassTheLimitIsDroppedWhole)
{
    RecordWriter unlimited;
    WriteUntilStopped(unlimited, 20000);
    ByteList all = unlimited.Bytes();

    limitCalls = 0;
    RecordWriter limited;
    limited.stream.SetLimit(30000, StopAtLimit);
    uint32_t kept = WriteUntilStopped(limited, 20000);
    EXPECT_EQ(limited.stream.Error(), StreamLimitReached);
    EXPECT_EQ(limitCalls, 1);
    // Fourteen flushes make 28672 bytes; a fifteenth would reach 30720 and pass 30000, so none of
    // it is kept.
    EXPECT_EQ(kept, 14u * 2048);
    EXPECT_EQ(limited.Bytes(), ByteList(all.begin(), all.begin() + kept));

    RecordWriter noCallback;
    noCallback.stream.SetLimit(30000, nullptr);
    EXPECT_EQ(WriteUntilStopped(noCallback, 20000), 14u * 2048);
    EXPECT_EQ(noCallback.stream.Error(), StreamLimitReached);
}

TEST(MemoryStreamLimit, ACallbackMayLetTheStreamGrowOn)
{
    limitCalls = 0;
    RecordWriter writer;
    writer.stream.SetLimit(30000, GrowPastLimit);
    // 40000 items of two bytes each arrive complete. Many flushes lie beyond 30000, yet the
    // callback runs once, so its consent holds for the rest of the stream.
    EXPECT_EQ(WriteUntilStopped(writer, 40000), 80000u);
    EXPECT_EQ(writer.stream.Error(), StreamOk);
    EXPECT_EQ(limitCalls, 1);
}

}  // namespace
