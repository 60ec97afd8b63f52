/*
 * Exercises record and content streams over stdio files: a round trip through a temporary file,
 * failures reported by the run-time library, and chunk skips that run past the data. The tests
 * open the FILE, hand it to a stream and close it themselves with fclose. A file that was just
 * written is rewound before a reader is opened on it, and the outcome is read from the stream's
 * Error().
 */
#include "foundation/ContentStream.h"
#include "foundation/FileStream.h"
#include "foundation/MemoryManager.h"
#include "tests/foundation/StreamTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

FILE* FileHolding(const ByteList& bytes)
{
    // tmpfile gives an update stream that is removed when closed. The rewind below puts reading at
    // the first byte and is also the positioning call C requires between writing and reading.
    FILE* file = tmpfile();
    fwrite(bytes.data(), 1, bytes.size(), file);
    rewind(file);
    return file;
}

TEST(FileStream, RecordsRoundTripThroughAFile)
{
    FILE* file = tmpfile();
    ASSERT_NE(file, nullptr);
    // 70000 is more than 65535, so the blob's length does not fit in 16 bits.
    ByteList picture(70000, 0x5A);
    {
        std::unique_ptr<ContentStream> writer = ContentStream::OpenFile(file, 15);
        EXPECT_EQ(writer->Flags(), 15u);
        writer->WriteStreamHeader();
        writer->BeginChunk(ChunkTag('v', 'k'), 2);
        writer->WriteString("名前");
        writer->WriteLargeBlob(picture.data(), (uint32_t)picture.size());
        writer->WriteSigned(-5);
        writer->EndChunk();
        writer->FinishWriting();
        EXPECT_EQ(writer->Error(), StreamOk);
    }
    rewind(file);
    std::unique_ptr<RecordStream> reader = RecordStream::OpenFile(file);
    reader->ReadStreamHeader();
    uint16_t version = 0;
    reader->EnterChunk(ChunkTag('v', 'k'), &version);
    EXPECT_EQ(version, 2);
    char* name = reader->ReadString();
    EXPECT_STREQ(name, "名前");
    // ReadString hands over a block that the caller must release with FreeBlock.
    FreeBlock(name);
    reader->LeaveChunk();
    reader->FinishReading();
    EXPECT_EQ(reader->Error(), StreamOk);
    fclose(file);
}

// A full disk often shows only when the run-time library writes out its own buffer.
TEST(FileStream, WriteErrorsAtTheEndAreNotLost)
{
    FILE* full = fopen("/dev/full", "wb");
    if (full == nullptr)
        GTEST_SKIP() << "no /dev/full";
    {
        std::unique_ptr<RecordStream> small = RecordStream::OpenFile(full);
        small->WriteStreamHeader();
        small->WriteString("a few bytes that fit the run-time buffer");
        small->FinishWriting();
        // The few bytes only reach the device when the buffer is flushed, so the error must be
        // visible after FinishWriting.
        EXPECT_EQ(small->Error(), StreamLimitReached);
    }
    {
        ByteList large(100000);
        std::unique_ptr<RecordStream> big = RecordStream::OpenFile(full);
        big->WriteLargeBlob(large.data(), (uint32_t)large.size());
        // 100000 bytes overflow the buffer, so the error shows without FinishWriting.
        EXPECT_EQ(big->Error(), StreamLimitReached);
    }
    fclose(full);
}

TEST(FileStream, LibraryFailuresAreError3)
{
    FILE* input = fopen("/dev/null", "rb");
    ASSERT_NE(input, nullptr);
    FileStream writingInput(input);
    writingInput.Write("x", 1);
    EXPECT_EQ(writingInput.Error(), StreamReadWriteFailed);
    fclose(input);

    FILE* output = fopen("/dev/null", "wb");
    ASSERT_NE(output, nullptr);
    FileStream readingOutput(output);
    uint8_t byte;
    // A zero count alone could mean end of data; the error code tells the wrong open mode apart
    // from that.
    EXPECT_EQ(readingOutput.Read(&byte, 1), 0u);
    EXPECT_EQ(readingOutput.Error(), StreamReadWriteFailed);
    fclose(output);
}

// Skips go forward only, and a length beyond the file stops at its end.
TEST(FileStream, HugeSkipLengthsEndTheData)
{
    // Read low byte first, the last length is 65536, still more than the 5002 bytes that follow
    // it.
    for (const char* length : {"53 00 00 00 80", "53 FF FF FF FF", "53 00 00 01 00"})
    {
        SCOPED_TRACE(length);
        FILE* file = FileHolding(Concat({Hex("20"), Hex(length), ByteList(5000, 0x21), Hex("21 65")}));
        std::unique_ptr<RecordStream> reader = RecordStream::OpenFile(file);
        reader->EnterChunk(0, nullptr);
        reader->LeaveChunk();
        EXPECT_EQ(reader->Error(), StreamEndsEarly);
        fclose(file);
    }

    // The length bytes 88 13 are 0x1388 = 5000, exactly the filler, so the skip stops right before
    // 21 65 and the value after the chunk is still readable.
    FILE* file = FileHolding(Concat({Hex("20 52 88 13"), ByteList(5000, 0x21), Hex("21 65")}));
    std::unique_ptr<RecordStream> reader = RecordStream::OpenFile(file);
    reader->EnterChunk(0, nullptr);
    reader->LeaveChunk();
    EXPECT_EQ(reader->ReadUInt8(), 5);
    EXPECT_EQ(reader->Error(), StreamOk);
    fclose(file);
}

}  // namespace
