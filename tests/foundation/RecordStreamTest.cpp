/*
 * Pins down the byte format of the record stream from both sides: writers are compared with exact
 * bytes, and readers are fed valid, lenient and damaged bytes. A stream is a run of items, which
 * are numbers or byte strings, and of chunks that nest and close with an end byte. Failures are
 * not thrown but kept as an error code in the stream, so a test reads first and then looks at
 * Error(). Meeting the end of a chunk is also such a code, which a reader may clear to go on. The
 * later tests build on the item encoding that the first ones establish.
 */
#include "foundation/MemoryManager.h"
#include "foundation/RecordStream.h"
#include "tests/foundation/StreamTestSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// --- items ---

struct NumberCase
{
    bool isSigned;
    int64_t value;
    const char* bytes;
};

// Every number takes the fewest bytes its value needs, and reads back with the same signedness.
TEST(RecordStreamItems, NumbersTakeTheirSmallestForm)
{
    const NumberCase cases[] = {
        {false, 0, "60"},       {false, 15, "6F"},          {false, 16, "41 10"},
        {false, 255, "41 FF"},  {false, 256, "42 00 01"},   {false, 65535, "42 FF FF"},
        {false, 65536, "43 00 00 01 00"},                   {false, 0xFFFFFFFF, "43 FF FF FF FF"},
        {true, -1, "41 FF"},    {true, 127, "41 7F"},       {true, 128, "42 80 00"},
        {true, -32769, "43 FF 7F FF FF"},                   {true, 15, "6F"},
        {true, -128, "41 80"},  {true, -129, "42 7F FF"},   {true, 32767, "42 FF 7F"},
        {true, -32768, "42 00 80"},                         {true, 32768, "43 00 80 00 00"},
    };
    for (const NumberCase& c : cases)
    {
        SCOPED_TRACE(c.bytes);
        RecordWriter writer;
        if (c.isSigned)
            writer.stream.WriteSigned((int32_t)c.value);
        else
            writer.stream.WriteUnsigned((uint32_t)c.value);
        EXPECT_EQ(writer.Bytes(), Hex(c.bytes));

        RecordReader reader(Hex(c.bytes));
        // Starts out true so that the check below proves the reader cleared it.
        bool isString = true;
        int64_t read = c.isSigned ? (int64_t)reader.stream.ReadSignedItem(&isString)
                                  : (int64_t)reader.stream.ReadUnsignedItem(&isString);
        EXPECT_EQ(read, c.value);
        EXPECT_FALSE(isString);
        EXPECT_EQ(reader.stream.Error(), StreamOk);
    }
}

TEST(RecordStreamItems, NarrowWritersTruncateAndByteStringsAddTheFlag)
{
    // Each narrow writer keeps only the low bits: 0x18000 becomes 0x8000, which is -32768 and goes
    // out as 42 00 80, and 0x12345 becomes 0x2345. The string flag adds 0x10 to the lead byte, so
    // length 3 is 73 instead of 63, and 200 has lead 51 instead of 41.
    RecordWriter writer;
    writer.stream.WriteByte(0x1FF);
    writer.stream.WriteInt16(0x18000);
    writer.stream.WriteUInt16(0x12345);
    writer.stream.WriteUInt32(0x10000);
    writer.stream.WriteUnsignedItem(3, true);
    writer.stream.WriteUnsignedItem(200, true);
    writer.stream.WriteUnsignedItem(300, true);
    writer.stream.WriteUnsignedItem(70000, true);
    EXPECT_EQ(writer.Bytes(), Hex("41 FF  42 00 80  42 45 23  43 00 00 01 00  73  51 C8  52 2C 01  53 70 11 01 00"));
}

// The same bytes are read once as unsigned and once as signed, hence two expected values. Rows
// with an error expect 0 from both.
struct DecodeCase
{
    const char* bytes;
    uint32_t unsignedValue;
    int32_t signedValue;
    bool isString;
    int32_t error;
};

// Readers accept every lead byte of a width by its low two bits, and chunk bytes by bit 0.
TEST(RecordStreamItems, DecodersAreLenientOnlyWhereTheEncodingAllows)
{
    // The low two bits give the width: 45 ends in 01 and takes one byte, 46 in 10 and takes two,
    // 4B in 11 and takes four. With 00, as in 40, 44, 50 and 5C, there is no width and the lead is
    // bad. In chunk bytes a set bit 0 means the end, so 3F ends a chunk just like 21.
    const DecodeCase cases[] = {
        {"45 07", 7, 7, false, StreamOk},
        {"41 FF", 255, -1, false, StreamOk},
        {"46 00 80", 0x8000, -32768, false, StreamOk},
        {"4B FE FF FF FF", 0xFFFFFFFE, -2, false, StreamOk},
        {"51 C8", 200, 200, true, StreamOk},  // lengths are never sign-extended
        {"5D 05", 5, 5, true, StreamOk},
        {"7A", 10, 10, true, StreamOk},
        {"40", 0, 0, false, StreamBadLeadByte},
        {"44 01", 0, 0, false, StreamBadLeadByte},
        {"50", 0, 0, false, StreamBadLeadByte},
        {"5C", 0, 0, false, StreamBadLeadByte},
        {"1F", 0, 0, false, StreamBadLeadByte},
        {"00", 0, 0, false, StreamBadLeadByte},
        {"80", 0, 0, false, StreamBadLeadByte},
        {"FF", 0, 0, false, StreamBadLeadByte},
        {"20", 0, 0, false, StreamChunkNotItem},
        {"26 73 70 00 01", 0, 0, false, StreamChunkNotItem},
        {"21", 0, 0, false, StreamChunkEnd},
        {"3F", 0, 0, false, StreamChunkEnd},
        {"42 01", 0, 0, false, StreamEndsEarly},
        {"", 0, 0, false, StreamEndsEarly},
    };
    for (const DecodeCase& c : cases)
    {
        SCOPED_TRACE(c.bytes);
        bool isString = false;
        RecordReader asUnsigned(Hex(c.bytes));
        EXPECT_EQ(asUnsigned.stream.ReadUnsignedItem(&isString), c.unsignedValue);
        EXPECT_EQ(isString, c.isString);
        EXPECT_EQ(asUnsigned.stream.Error(), c.error);
        // The end flag is separate from the error code and is raised by an end byte alone, not by
        // the other failures.
        EXPECT_EQ(asUnsigned.stream.EndFlag(), c.error == StreamChunkEnd);

        RecordReader asSigned(Hex(c.bytes));
        EXPECT_EQ(asSigned.stream.ReadSignedItem(&isString), c.signedValue);
        EXPECT_EQ(asSigned.stream.Error(), c.error);
    }
}

enum class Reader { Int8, UInt8, Int16, UInt16, Int32, UInt32 };

struct TypedCase
{
    Reader reader;
    const char* bytes;
    int64_t value;
    int32_t error;
};

// Widens each result to 64 bits so that one expected column serves all readers: -1 from ReadInt32
// stays apart from 0xFFFFFFFF from ReadUInt32.
int64_t ReadTyped(RecordStream& stream, Reader reader)
{
    switch (reader)
    {
    case Reader::Int8: return stream.ReadInt8();
    case Reader::UInt8: return stream.ReadUInt8();
    case Reader::Int16: return stream.ReadInt16();
    case Reader::UInt16: return stream.ReadUInt16();
    case Reader::Int32: return stream.ReadInt32();
    case Reader::UInt32: return stream.ReadUInt32();
    }
    return 0;
}

TEST(RecordStreamItems, TypedReadersRefuseByteStringsAndValuesTooWide)
{
    // The limit applies to the value and not to the width it was stored in, so Int8 takes 255 from
    // the two bytes 42 FF 00. It refuses 41 FF, which sign-extends to -1. A byte string is refused
    // even where its length would fit, as with 72 41 42.
    const TypedCase cases[] = {
        {Reader::UInt16, "43 00 00 01 00", 0, StreamTooWide},
        {Reader::UInt16, "72 41 42", 0, StreamStringNotInteger},
        {Reader::UInt16, "42 FF FF", 65535, StreamOk},
        {Reader::UInt16, "41 FF", 255, StreamOk},  // -1 written signed reads as 255 unsigned
        {Reader::Int16, "43 00 80 00 00", 0, StreamTooWide},
        {Reader::Int16, "43 FF 7F FF FF", 0, StreamTooWide},
        {Reader::Int16, "42 00 80", -32768, StreamOk},
        {Reader::UInt8, "42 00 01", 0, StreamTooWide},
        {Reader::UInt8, "41 FF", 255, StreamOk},
        {Reader::Int8, "42 FF 00", 255, StreamOk},
        {Reader::Int8, "41 FF", 0, StreamTooWide},
        {Reader::Int32, "43 FF FF FF FF", -1, StreamOk},
        {Reader::Int32, "71 00", 0, StreamStringNotInteger},
        {Reader::UInt32, "43 FF FF FF FF", 0xFFFFFFFF, StreamOk},
        {Reader::UInt32, "51 C8", 0, StreamStringNotInteger},
    };
    for (const TypedCase& c : cases)
    {
        SCOPED_TRACE(c.bytes);
        RecordReader reader(Hex(c.bytes));
        EXPECT_EQ(ReadTyped(reader.stream, c.reader), c.value);
        EXPECT_EQ(reader.stream.Error(), c.error);
    }

    // The item form of the 16-bit reader reports a byte string through the flag instead of
    // refusing it; the value is then the length, 2.
    RecordReader item(Hex("72 41 42"));
    bool isString = false;
    EXPECT_EQ(item.stream.ReadUInt16Item(&isString), 2);
    EXPECT_TRUE(isString);
    EXPECT_EQ(item.stream.Error(), StreamOk);
}

// What the 8- and 16-bit readers must give, from the item decoder: 0 and the error for a byte
// string or a value too wide.
int64_t NarrowReadByItem(RecordStream& stream, Reader reader)
{
    bool isString = false;
    const uint32_t value = stream.ReadUnsignedItem(&isString);
    // An error from the decoder itself goes first and must not be replaced by one of the codes
    // below.
    if (stream.Error() != StreamOk)
        return 0;
    const uint32_t widest = reader == Reader::UInt8 ? 0xFF : 0xFFFF;
    // The 16-bit reader looks at the width first, the 8-bit one at the string flag.
    const bool tooWide = value > widest;
    // The order shows when an item is both a string and too wide: a string length of 70000 gives
    // StreamTooWide from the 16-bit reader but StreamStringNotInteger from the 8-bit one.
    if (reader == Reader::UInt16 && tooWide)
        stream.SetError(StreamTooWide);
    else if (isString)
        stream.SetError(StreamStringNotInteger);
    else if (tooWide)
        stream.SetError(StreamTooWide);
    return stream.Error() == StreamOk ? value : 0;
}

// The narrow readers decode their common items in place; whether an item lies whole in the
// buffer or runs across its end, they read what the item decoder reads, and after a chunk end
// whose error was cleared they read nothing.
TEST(RecordStreamItems, NarrowReadersAgreeWithTheItemDecoderAcrossTheBuffer)
{
    static const uint8_t leads[] = {0x41, 0x42, 0x43, 0x45, 0x46, 0x4B, 0x51, 0x52, 0x60,
                                    0x6F, 0x70, 0x7A, 0x21, 0x20, 0x40, 0x44};
    // A fixed seed makes a failing round come out the same on every run.
    std::mt19937 random(6802);
    for (int round = 0; round < 400; ++round)
    {
        // Small items up to a few bytes before the buffer's end, then random items across it.
        const uint32_t padding = BufferedStream::BufferUsed - random() % 12;
        // Each 60 is a complete item of value 0, so the padding can be read item by item and
        // leaves the position 0 to 11 bytes short of the buffer's end.
        ByteList bytes(padding, 0x60);
        std::vector<Reader> readers;
        for (int item = 0; item < 12; ++item)
        {
            // The number of bytes behind a lead is drawn without regard to its width, so items may
            // be cut short or leave bytes over that the next read takes as a lead.
            bytes.push_back(leads[random() % sizeof leads]);
            for (uint32_t n = random() % 5; n > 0; --n)
                bytes.push_back(uint8_t(random()));
            readers.push_back(random() % 2 ? Reader::UInt8 : Reader::UInt16);
        }
        RecordReader fast(bytes), full(bytes);
        bool isString = false;
        // Both streams pass the padding through the same item decoder, so they reach the boundary
        // in the same state.
        for (uint32_t n = 0; n < padding; ++n)
        {
            fast.stream.ReadUnsignedItem(&isString);
            full.stream.ReadUnsignedItem(&isString);
        }
        for (size_t step = 0; step < readers.size(); ++step)
        {
            SCOPED_TRACE(testing::Message() << "round " << round << ", read " << step);
            EXPECT_EQ(ReadTyped(fast.stream, readers[step]), NarrowReadByItem(full.stream, readers[step]));
            // Stops the test at the first difference, since from there on the two streams would no
            // longer be in step.
            ASSERT_EQ(fast.stream.Error(), full.stream.Error());
            if (fast.stream.Error() == StreamChunkEnd)
            {
                // Clearing the code leaves the end of the chunk noted in the stream, so the next
                // reads try the case of reading past an end.
                fast.stream.SetError(StreamOk);
                full.stream.SetError(StreamOk);
            }
            else if (fast.stream.Error() != StreamOk)
            {
                // Other codes stay set and would turn the remaining reads into no-ops, so the
                // round has nothing more to compare.
                break;
            }
        }
    }
}

// Once set, the code makes every later read do nothing and keeps its first value.
TEST(RecordStreamItems, ErrorsAreSticky)
{
    // The bad lead 40 is consumed by the first read. The following 61 has to survive the refused
    // calls and come out as 1 once the error is cleared.
    RecordReader reader(Hex("40 61 62 24 61 70"));
    bool isString;
    reader.stream.ReadUnsignedItem(&isString);
    ASSERT_EQ(reader.stream.Error(), StreamBadLeadByte);
    EXPECT_EQ(reader.stream.ReadUInt16(), 0);
    reader.stream.EnterChunk(ChunkTag('x', 'y'), nullptr);
    EXPECT_EQ(reader.stream.Error(), StreamBadLeadByte);

    // Cleared, the stream goes on from where it stopped: nothing was consumed meanwhile.
    reader.stream.SetError(StreamOk);
    EXPECT_EQ(reader.stream.ReadUInt16(), 1);
}

// --- chunks ---

struct HeadCase
{
    uint16_t tag;
    uint16_t version;
    const char* bytes;
};

TEST(RecordStreamChunks, HeadsOmitAZeroTagOrVersion)
{
    // Bit 2 of the head byte announces a tag and bit 1 a version, so 24 has a tag only, 22 a
    // version only, 26 both and 20 neither. Both fields are stored low byte first, which makes the
    // tag of 'p' and 'a' appear as 61 70.
    const HeadCase cases[] = {
        {ChunkTag('p', 'a'), 0, "24 61 70"},
        {RecordStream::EnvelopeTag, RecordStream::EnvelopeVersion, "26 73 70 00 01"},
        {0, 0x0203, "22 03 02"},
        {0, 0, "20"},
    };
    for (const HeadCase& c : cases)
    {
        SCOPED_TRACE(c.bytes);
        RecordWriter writer;
        writer.stream.BeginChunk(c.tag, c.version);
        writer.stream.EndChunk();
        ByteList expected = Concat({Hex(c.bytes), Hex("21")});
        EXPECT_EQ(writer.Bytes(), expected);

        RecordReader reader(expected);
        // Filled with a value no case uses, so that a version left out of the head must really be
        // stored as 0.
        uint16_t version = 0xAAAA;
        EXPECT_EQ(reader.stream.EnterChunk(c.tag, &version), c.tag);
        EXPECT_EQ(version, c.version);
        reader.stream.LeaveChunk();
        EXPECT_EQ(reader.stream.Error(), StreamOk);
    }
    // The first letter is the high byte.
    EXPECT_EQ(ChunkTag('p', 's'), 0x7073);
}

struct HeadReadCase
{
    const char* bytes;
    uint16_t tag;
    uint16_t version;
    int32_t error;
};

TEST(RecordStreamChunks, HeadDecoderIgnoresUnusedBitsAndRefusesItems)
{
    // In 2E bit 3 is set without meaning and is ignored, while bits 1 and 2 call for tag and
    // version; 38 has neither of those, so both are 0. Number and string leads are complete items,
    // hence a code of their own and not StreamBadLeadByte.
    const HeadReadCase cases[] = {
        {"2E 61 70 05 00", ChunkTag('p', 'a'), 5, StreamOk},
        {"38", 0, 0, StreamOk},
        {"21", 0, 0, StreamChunkEnd},
        {"61", 0, 0, StreamItemNotChunk},
        {"51 02 00 00", 0, 0, StreamItemNotChunk},
        {"10", 0, 0, StreamBadLeadByte},
        {"A0", 0, 0, StreamBadLeadByte},
        {"24 61", 0, 0, StreamEndsEarly},
    };
    for (const HeadReadCase& c : cases)
    {
        SCOPED_TRACE(c.bytes);
        RecordReader reader(Hex(c.bytes));
        // Starting at 1 shows that a head without fields writes zeros.
        uint16_t tag = 1, version = 1;
        reader.stream.ReadChunkHead(&tag, &version);
        EXPECT_EQ(reader.stream.Error(), c.error);
        // The outputs are compared only after success; nothing is asked of them on failure.
        if (c.error == StreamOk)
        {
            EXPECT_EQ(tag, c.tag);
            EXPECT_EQ(version, c.version);
        }
    }
}

TEST(RecordStreamChunks, EnterChunkWantsItsTagAndTheEnvelopeItsVersion)
{
    RecordReader wrongTag(Hex("24 62 70 21"));
    // The tag that was found is returned even when it is not the wanted one, so a caller can see
    // what stood there.
    EXPECT_EQ(wrongTag.stream.EnterChunk(ChunkTag('p', 'a'), nullptr), ChunkTag('p', 'b'));
    EXPECT_EQ(wrongTag.stream.Error(), StreamWrongTag);

    RecordReader notEnvelope(Hex("26 74 70 00 01 21"));
    notEnvelope.stream.ReadStreamHeader();
    EXPECT_EQ(notEnvelope.stream.Error(), StreamWrongTag);

    RecordReader otherVersion(Hex("26 73 70 00 02 21"));
    otherVersion.stream.ReadStreamHeader();
    EXPECT_EQ(otherVersion.stream.Error(), StreamBadVersion);

    // A missing version counts as 0, so the envelope is refused for its version and not for its
    // tag.
    RecordReader noVersion(Hex("24 73 70 21"));
    noVersion.stream.ReadStreamHeader();
    EXPECT_EQ(noVersion.stream.Error(), StreamBadVersion);

    // With the end of the current chunk already met, there is no head to read.
    RecordReader ended(Hex("21 24 61 70"));
    bool isString;
    ended.stream.ReadUnsignedItem(&isString);
    ended.stream.SetError(StreamOk);
    ended.stream.EnterChunk(ChunkTag('p', 'a'), nullptr);
    EXPECT_EQ(ended.stream.Error(), StreamChunkEnd);
}

TEST(RecordStreamChunks, EnvelopeWrapsTheContent)
{
    // WriteStreamHeader opens the envelope chunk and FinishWriting closes it, which adds the final
    // 21. The reading side has the same pair of calls around its content.
    RecordWriter writer;
    writer.stream.WriteStreamHeader();
    writer.stream.WriteUnsigned(7);
    writer.stream.FinishWriting();
    ASSERT_EQ(writer.stream.Error(), StreamOk);
    EXPECT_EQ(writer.Bytes(), Hex("26 73 70 00 01 67 21"));

    RecordReader reader(writer.Bytes());
    reader.stream.ReadStreamHeader();
    EXPECT_EQ(reader.stream.ReadUInt8(), 7);
    reader.stream.FinishReading();
    EXPECT_EQ(reader.stream.Error(), StreamOk);
}

// A reader that knows only the first field skips everything behind it, whatever it holds.
TEST(RecordStreamChunks, LeaveChunkSkipsUnknownItemsNestedChunksAndByteStrings)
{
    ByteList blob(200, 0x21);  // end bytes inside a string must not end the chunk
    RecordWriter writer;
    writer.stream.BeginChunkTagged(ChunkTag('p', 'a'));
    writer.stream.WriteUnsigned(1);
    writer.stream.WriteSigned(-70000);
    writer.stream.BeginChunk(ChunkTag('b', 'u'), 3);
    // The string's two bytes look like a chunk end and a chunk head, so a skip that did not step
    // over its length would lose count of the nesting.
    writer.stream.WriteBlob("\x21\x20", 2);
    writer.stream.BeginChunkPlain();
    writer.stream.WriteUnsigned(0x60);
    writer.stream.EndChunk();
    writer.stream.EndChunk();
    writer.stream.WriteBlob(blob.data(), (uint16_t)blob.size());
    writer.stream.EndChunk();
    writer.stream.WriteUnsigned(9);
    ByteList bytes = writer.Bytes();
    ASSERT_NE(std::search(bytes.begin(), bytes.end(), blob.begin(), blob.end()), bytes.end());
    // The blob is preceded by its lead and one length byte, C8 for 200, so the lead stands two
    // bytes before the data.
    EXPECT_EQ(*(std::search(bytes.begin(), bytes.end(), blob.begin(), blob.end()) - 2), 0x51);

    RecordReader reader(bytes);
    reader.stream.EnterChunk(ChunkTag('p', 'a'), nullptr);
    EXPECT_EQ(reader.stream.ReadUInt16(), 1);
    reader.stream.LeaveChunk();
    // The 9 was written behind the chunk, so reading it proves that skipping stopped right after
    // the matching end byte.
    EXPECT_EQ(reader.stream.ReadUInt16(), 9);
    EXPECT_EQ(reader.stream.Error(), StreamOk);
}

struct SkipCase
{
    const char* chunk;
    int32_t error;
};

// Skipping decodes every item it passes, so it meets bad bytes and short data like a reader.
TEST(RecordStreamChunks, SkippingStopsAtBadBytesAndShortData)
{
    // In the first row 5E announces a string with a two-byte length of 2, so the next two 21 bytes
    // are its data and only the third ends the chunk. In the third row 22 opens a nested chunk
    // with version 1, 23 closes it and 21 closes the outer one.
    const SkipCase cases[] = {
        {"20 45 01 5E 02 00 21 21 21", StreamOk}, // lenient widths; a string of end bytes
        {"20 2E 61 70 01 00 21 21", StreamOk},    // a nested head with unused bits
        {"20 22 01 00 23 21", StreamOk},          // an odd byte ends a chunk
        {"20 44 21", StreamBadLeadByte},
        {"20 80 21", StreamBadLeadByte},
        {"20 0F 21", StreamBadLeadByte},
        {"20 43 01 00", StreamEndsEarly},
        {"20 26 73 70", StreamEndsEarly},
        {"20 73 61 62", StreamEndsEarly},
    };
    for (const SkipCase& c : cases)
    {
        SCOPED_TRACE(c.chunk);
        // The added 67 is the item 7 behind the chunk. In the short rows it is swallowed as data:
        // the string of length 3 takes 61 62 67, and then no end byte is left.
        RecordReader reader(Concat({Hex(c.chunk), Hex("67")}));
        reader.stream.EnterChunk(0, nullptr);
        reader.stream.LeaveChunk();
        EXPECT_EQ(reader.stream.Error(), c.error);
        if (c.error == StreamOk)
        {
            EXPECT_EQ(reader.stream.ReadUInt16(), 7);
        }
    }
}

// A field that older writers did not write: the reader accepts 12, takes its default, and
// leaving the chunk consumes nothing more.
TEST(RecordStreamChunks, MissingTrailingFieldEndsTheChunk)
{
    RecordReader reader(Hex("24 66 74 65 21 68"));
    reader.stream.EnterChunk(ChunkTag('t', 'f'), nullptr);
    EXPECT_EQ(reader.stream.ReadUInt16(), 5);
    // The 21 stands where the second field would be, so the read gives 0 and the end is noted.
    EXPECT_EQ(reader.stream.ReadUInt16(), 0);
    EXPECT_EQ(reader.stream.Error(), StreamChunkEnd);
    EXPECT_TRUE(reader.stream.EndFlag());
    // The code has to be cleared before LeaveChunk, as reads do nothing while an error is set.
    // LeaveChunk then finds the end already met and only drops the flag; skipping on would swallow
    // the 68.
    reader.stream.SetError(StreamOk);
    reader.stream.LeaveChunk();
    EXPECT_FALSE(reader.stream.EndFlag());
    EXPECT_EQ(reader.stream.ReadUInt16(), 8);
    EXPECT_EQ(reader.stream.Error(), StreamOk);
}

// A damaged stream of nothing but chunk heads must not exhaust the stack while it is skipped.
TEST(RecordStreamChunks, SkippingDeepNestingNeedsNoStack)
{
    // A skip that called itself for each level would need a million stack frames here.
    const size_t depth = 1000000;
    ByteList unbalanced = Concat({Hex("20"), ByteList(depth, 0x20)});
    RecordReader damaged(unbalanced);
    damaged.stream.EnterChunk(0, nullptr);
    damaged.stream.LeaveChunk();
    EXPECT_EQ(damaged.stream.Error(), StreamEndsEarly);

    // The million inner ends are followed by the 21 of the entered chunk and then by the item 3,
    // which is reached only if the depth is counted exactly.
    ByteList balanced = Concat({Hex("20"), ByteList(depth, 0x20), ByteList(depth, 0x21), Hex("21 63")});
    RecordReader deep(balanced);
    deep.stream.EnterChunk(0, nullptr);
    deep.stream.LeaveChunk();
    EXPECT_EQ(deep.stream.ReadUInt16(), 3);
    EXPECT_EQ(deep.stream.Error(), StreamOk);
}

// Byte-string lengths are unsigned 32-bit values from the data itself.
TEST(RecordStreamChunks, HugeSkipLengthsEndTheDataInsteadOfWrapping)
{
    // Added to a 32-bit position, FF FF FF FF would step back by one, and 00 00 00 80 is negative
    // as a signed number. Either could make the skip land inside the buffer again, on the end
    // bytes that follow. The last length, 65535, is ordinary but larger than the data.
    for (const char* length : {"53 FF FF FF FF", "53 00 00 00 80", "52 FF FF"})
    {
        SCOPED_TRACE(length);
        RecordReader reader(Concat({Hex("20"), Hex(length), Hex("61 62 21 21 65")}));
        reader.stream.EnterChunk(0, nullptr);
        reader.stream.LeaveChunk();
        EXPECT_EQ(reader.stream.Error(), StreamEndsEarly);
        // The error stays set, so the bytes still in the buffer are not handed out.
        EXPECT_EQ(reader.stream.ReadUInt16(), 0);
    }
}

// --- byte strings and strings ---

struct BlobCase
{
    uint32_t written;
    int32_t error;
};

TEST(RecordStreamStrings, BlobsMustHaveExactlyTheSizeAsked)
{
    // The readers ask for 64 bytes. A shorter string gives StreamEndsEarly although the stream
    // itself goes on, and a longer one gives StreamTooLong after the first 64 bytes have been
    // stored.
    const BlobCase cases[] = {{60, StreamEndsEarly}, {64, StreamOk}, {70, StreamTooLong}};
    for (const BlobCase& c : cases)
    {
        SCOPED_TRACE(c.written);
        ByteList data(c.written);
        // The values run from 1 to at most 70 and are never 0, so the zeros left in the buffer can
        // be told from copied bytes.
        for (uint32_t i = 0; i < c.written; ++i)
            data[i] = (uint8_t)(i + 1);
        RecordWriter writer;
        writer.stream.WriteBlob(data.data(), (uint16_t)data.size());
        writer.stream.WriteUnsigned(5);
        ByteList bytes = writer.Bytes();

        for (bool toBlock : {false, true})
        {
            RecordReader reader(bytes);
            uint8_t buffer[64] = {};
            if (toBlock)
                reader.stream.ReadBlobToBlock(buffer, sizeof buffer);
            else
                reader.stream.ReadBlob(buffer, sizeof buffer);
            EXPECT_EQ(reader.stream.Error(), c.error);
            // For 60 written bytes the last four of the buffer must stay 0: the item written
            // behind the string must not be drawn in to fill it up.
            uint32_t filled = std::min<uint32_t>(c.written, sizeof buffer);
            EXPECT_TRUE(std::equal(buffer, buffer + filled, data.begin()));
            EXPECT_TRUE(std::all_of(buffer + filled, buffer + sizeof buffer, [](uint8_t b) { return b == 0; }));
        }
    }
}

TEST(RecordStreamStrings, LargeBlobsBypassTheBuffer)
{
    // The size 100000 is 0x186A0, more than 16 bits hold, so the length appears as A0 86 01 00
    // behind the lead 53.
    ByteList data(100000);
    // Multiplying by 7 repeats only after 256 bytes, so most shifts of the data would show as a
    // difference.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = (uint8_t)(i * 7);
    RecordWriter writer;
    writer.stream.WriteUnsigned(1);
    writer.stream.WriteLargeBlob(data.data(), (uint32_t)data.size());
    writer.stream.WriteBlob(data.data(), 3000);
    writer.stream.WriteUnsigned(2);
    ByteList bytes = writer.Bytes();
    EXPECT_EQ(ByteList(bytes.begin(), bytes.begin() + 6), Hex("61 53 A0 86 01 00"));

    RecordReader reader(bytes);
    ByteList back(data.size());
    EXPECT_EQ(reader.stream.ReadUInt8(), 1);
    reader.stream.ReadBlobToBlock(back.data(), (uint32_t)back.size());
    EXPECT_EQ(back, data);
    reader.stream.ReadBlob(back.data(), 3000);
    EXPECT_TRUE(std::equal(back.begin(), back.begin() + 3000, data.begin()));
    // Small items before and after the two strings check that the position is still right when
    // reading returns to the buffer.
    EXPECT_EQ(reader.stream.ReadUInt8(), 2);
    EXPECT_EQ(reader.stream.Error(), StreamOk);
}

struct StringCase
{
    const char* text;
    const char* bytes;
};

TEST(RecordStreamStrings, StringsAreALengthItemAndRawBytes)
{
    // The length counts the closing zero, so abc has length 4. That keeps null, with length 0,
    // apart from the empty string, with length 1.
    const StringCase cases[] = {{"abc", "64 61 62 63 00"}, {nullptr, "60"}, {"", "61 00"}};
    for (const StringCase& c : cases)
    {
        SCOPED_TRACE(c.bytes);
        RecordWriter writer;
        writer.stream.WriteString(c.text);
        EXPECT_EQ(writer.Bytes(), Hex(c.bytes));

        RecordReader reader(Hex(c.bytes));
        char* text = reader.stream.ReadString();
        EXPECT_EQ(reader.stream.Error(), StreamOk);
        if (c.text == nullptr)
            EXPECT_EQ(text, nullptr);
        else
            EXPECT_STREQ(text, c.text);
        // ReadString hands over a block that the caller must free with FreeBlock.
        FreeBlock(text);
    }
}

// Lengths from 32767 up need the allocation path beyond the size classes; 65535 bytes and more
// cannot be stored in the 16-bit length and are refused rather than cut.
TEST(RecordStreamStrings, LongStringsRoundTripUpToTheLengthLimit)
{
    // With its closing zero the longer text takes 65535 bytes, the largest length that 16 bits
    // hold.
    for (size_t length : {40000u, 65534u})
    {
        SCOPED_TRACE(length);
        std::string text(length, 'x');
        // One different letter in the middle would reveal a part copied to the wrong place.
        text[length / 2] = 'y';
        RecordWriter writer;
        writer.stream.WriteString(text.c_str());
        writer.stream.WriteUnsigned(4);
        ASSERT_EQ(writer.stream.Error(), StreamOk);

        RecordReader reader(writer.Bytes());
        char* back = reader.stream.ReadString();
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(std::string(back), text);
        FreeBlock(back);
        EXPECT_EQ(reader.stream.ReadUInt8(), 4);
    }

    RecordWriter writer;
    // One letter more than above makes the length 65536 and the write fails.
    std::string tooLong(65535, 'x');
    writer.stream.WriteString(tooLong.c_str());
    EXPECT_EQ(writer.stream.Error(), StreamTooWide);
}

TEST(RecordStreamStrings, DamagedStringsAreNeverUnterminatedOrShort)
{
    // The length 4 covers 61 62 63 64, and the last of these is not zero. The reader puts the
    // terminator in its place, giving abc, and still consumes all four bytes, so the next item is
    // 5.
    RecordReader unterminated(Hex("64 61 62 63 64 65"));
    char* text = unterminated.stream.ReadString();
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "abc");
    FreeBlock(text);
    EXPECT_EQ(unterminated.stream.ReadUInt8(), 0x05);

    // The length is 0xF000, or 61440, with three bytes behind it. The result is null, not a string
    // made of the bytes that were there.
    RecordReader cut(Hex("42 00 F0 61 62 63"));
    EXPECT_EQ(cut.stream.ReadString(), nullptr);
    EXPECT_EQ(cut.stream.Error(), StreamEndsEarly);

    // The length 65536 is refused by its size alone, before any text is read.
    RecordReader tooWide(Hex("43 00 00 01 00 61"));
    EXPECT_EQ(tooWide.stream.ReadString(), nullptr);
    EXPECT_EQ(tooWide.stream.Error(), StreamTooWide);
}

// Random damage: whatever the bytes, a reader walking them stops with a code, never reads or
// writes outside its buffers (the sanitizers watch) and gets only terminated strings.
TEST(RecordStreamStrings, RandomDamageNeverOverruns)
{
    static const uint8_t leads[] = {0x20, 0x21, 0x24, 0x26, 0x41, 0x42, 0x43, 0x51, 0x52, 0x53,
                                    0x60, 0x64, 0x6F, 0x70, 0x73, 0x7F, 0x00, 0xFF, 0x45, 0x2B};
    std::mt19937 random(1234);
    for (int round = 0; round < 3000; ++round)
    {
        ByteList bytes(random() % 80);
        for (uint8_t& b : bytes)
            b = random() % 2 ? leads[random() % sizeof leads] : (uint8_t)random();
        RecordReader reader(bytes);
        // The bytes seldom begin with a fitting head; the error is cleared so that the walk goes
        // on from wherever this left the stream.
        reader.stream.EnterChunk(0, nullptr);
        reader.stream.SetError(StreamOk);
        for (int step = 0; step < 40 && reader.stream.Error() == StreamOk; ++step)
        {
            uint8_t buffer[16];
            // The calls take turns whatever the data holds, so LeaveChunk is also tried when no
            // chunk is open.
            switch (step % 4)
            {
            case 0:
                if (char* text = reader.stream.ReadString())
                {
                    // A length fits in 16 bits and includes the terminator, so a longer text would
                    // mean that it was missing.
                    EXPECT_LT(strlen(text), 0x10000u);
                    FreeBlock(text);
                }
                break;
            case 1: reader.stream.ReadBlob(buffer, sizeof buffer); break;
            case 2: reader.stream.ReadInt32(); break;
            case 3: reader.stream.LeaveChunk(); break;
            }
            // The end of a chunk is no damage, so it is cleared and the walk continues; another
            // code ends the loop.
            if (reader.stream.Error() == StreamChunkEnd)
                reader.stream.SetError(StreamOk);
        }
    }
}

}  // namespace
