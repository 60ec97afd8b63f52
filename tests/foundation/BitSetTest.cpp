/*
 * Checks a bit set's single-bit access, its search for the first clear bit and its stream form.
 * Bits go in through Assign or Fill, pass through Write into a recording writer and come back
 * through Read, which returns a new set or null. Tests that expect a set take it over in a
 * unique_ptr and check it for null before comparing bits. Damaged input must give null together
 * with the stream error named for that case.
 */
#include "foundation/BitSet.h"

#include "StreamTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

TEST(BitSet, TestAndAssign)
{
    BitSet bits(40);
    EXPECT_FALSE(bits.Test(33));
    bits.Assign(33, true);
    bits.Assign(0, true);
    EXPECT_TRUE(bits.Test(33));
    EXPECT_TRUE(bits.Test(0));
    EXPECT_FALSE(bits.Test(32));
    bits.Assign(33, false);
    EXPECT_FALSE(bits.Test(33));

    // Outside the set nothing is written and nothing reads as set.
    bits.Assign(40, true);
    bits.Assign(5000, true);
    EXPECT_FALSE(bits.Test(40));
    EXPECT_EQ(bits.FirstClear(), 1u);
}

TEST(BitSet, FirstClear)
{
    struct Case
    {
        uint32_t size;
        uint32_t setBelow; // bits 0 .. setBelow - 1 are set
        bool fill;
        uint32_t expected;
    };
    // When no bit is clear, the result depends on how the set was filled. Bits assigned one by one
    // give the size, 32 for 32 bits, while Fill(true) gives the size plus one, 33. The empty set
    // follows the same pattern with 0 and 1, so a result at or above the size means that no bit is
    // free.
    const Case cases[] = {
        {32, 0, false, 0},  {32, 5, false, 5},  {32, 32, false, 32},
        {32, 0, true, 33},  {40, 40, false, 40}, {4001, 1, false, 1},
        {0, 0, false, 0},   {0, 0, true, 1},
    };
    for (const Case& c : cases)
    {
        BitSet bits(c.size);
        if (c.fill)
            bits.Fill(true);
        for (uint32_t i = 0; i < c.setBelow; ++i)
            bits.Assign(i, true);
        EXPECT_EQ(bits.FirstClear(), c.expected) << c.size << " bits, " << c.setBelow << " set";
    }
}

TEST(BitSet, FillClearsAgain)
{
    BitSet bits(64);
    bits.Fill(true);
    EXPECT_TRUE(bits.Test(63));
    bits.Fill(false);
    EXPECT_FALSE(bits.Test(63));
    EXPECT_EQ(bits.FirstClear(), 0u);
}

TEST(BitSet, StreamFormOfThirtyTwoBits)
{
    BitSet bits(32);
    for (uint32_t i = 0; i < 32; ++i)
        bits.Assign(i, true);
    RecordWriter writer;
    bits.Write(writer.stream);
    // 41 20 holds the count 32 and 78 opens a byte string of 8 bytes. The 32 bits take two 4-byte
    // words, the second one zero.
    EXPECT_EQ(writer.Bytes(), Hex("41 20 78 FF FF FF FF 00 00 00 00"));

    RecordReader reader(writer.Bytes());
    std::unique_ptr<BitSet> read(BitSet::Read(reader.stream));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(reader.stream.Error(), StreamOk);
    EXPECT_EQ(read->Size(), 32u);
    EXPECT_EQ(read->FirstClear(), 32u);
}

// Sizes on both sides of the write buffer: the large form bypasses it.
TEST(BitSet, StreamRoundTrip)
{
    for (uint32_t size : {0u, 4001u, 100000u, 1000000u})
    {
        BitSet bits(size);
        for (uint32_t i = 0; i < size; i += 7)
            bits.Assign(i, true);
        RecordWriter writer;
        bits.Write(writer.stream);
        // The 5 behind the set shows that Read stops exactly at the end of its own bytes; one byte
        // too many or too few would change what is read next.
        writer.stream.WriteUnsigned(5);

        RecordReader reader(writer.Bytes());
        std::unique_ptr<BitSet> read(BitSet::Read(reader.stream));
        ASSERT_NE(read, nullptr) << size;
        EXPECT_EQ(read->Size(), size);
        // Steps of 3 meet both set and clear bits: 0, 21 and 42 are multiples of 7, the numbers
        // between them are not.
        for (uint32_t i = 0; i < size; i += 3)
            ASSERT_EQ(read->Test(i), i % 7 == 0) << "bit " << i << " of " << size;
        EXPECT_EQ(reader.stream.ReadUInt8(), 5);
        EXPECT_EQ(reader.stream.Error(), StreamOk);
    }
}

TEST(BitSet, DamagedStreamGivesNoSet)
{
    struct Case
    {
        const char* name;
        ByteList bytes;
        int32_t error;
    };
    // A count of 32 needs a string of 8 bytes, so 74 with 4 is too short and 7C with 12 is too
    // long. In the huge case 53 00 00 00 20 announces 0x20000000 bytes, which is the length that
    // fits 2^32 - 1 bits.
    const Case cases[] = {
        {"words missing", Hex("41 20 74 FF FF FF FF"), StreamEndsEarly},
        {"a word too many", Hex("41 20 7C 00 00 00 00 00 00 00 00 00 00 00 00"), StreamTooLong},
        {"bytes end early", Hex("41 20 78 FF FF FF"), StreamEndsEarly},
        // A count of 2^32 - 1 bits would need 512 MB: a short string stops it before anything
        // is allocated, and a matching length finds no bytes behind it.
        {"huge count", Hex("43 FF FF FF FF 78 00 00 00 00 00 00 00 00"), StreamEndsEarly},
        {"huge count, huge length", Hex("43 FF FF FF FF 53 00 00 00 20 FF FF"), StreamEndsEarly},
        {"count as byte string", Hex("72 20 00 78 00 00 00 00 00 00 00 00"), StreamStringNotInteger},
        {"no words at all", Hex("41 20"), StreamEndsEarly},
    };
    for (const Case& c : cases)
    {
        RecordReader reader(c.bytes);
        EXPECT_EQ(BitSet::Read(reader.stream), nullptr) << c.name;
        EXPECT_EQ(reader.stream.Error(), c.error) << c.name;
    }
}
