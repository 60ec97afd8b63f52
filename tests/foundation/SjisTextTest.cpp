/*
 * Checks conversion between Shift-JIS bytes and 16-bit character codes, and the byte-level string
 * helpers beside it. A two-byte character becomes one code with the lead byte high, while a
 * half-width kana byte gets 0x01 as its high byte. Both directions return a terminated block and a
 * count; the two helpers check the terminator, copy the result and release the block. The Japanese
 * literals must be compiled as Shift-JIS, since the expected sizes count two bytes a character.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/MemoryManager.h"
#include "foundation/SjisText.h"

namespace {

std::vector<CharCode> ToCodes(const std::string& bytes, int* count = nullptr)
{
    // Starting at -1 makes a count that was never set show up instead of passing for an empty
    // result.
    int n = -1;
    CharCode* codes = SjisToCodes(bytes.data(), static_cast<int>(bytes.size()), &n);
    std::vector<CharCode> result(codes, codes + n);
    EXPECT_EQ(codes[n], 0);
    FreeBlock(codes);
    if (count != nullptr)
        *count = n;
    return result;
}

std::string ToBytes(const std::vector<CharCode>& codes)
{
    int n = -1;
    char* bytes = CodesToSjis(codes.data(), static_cast<int>(codes.size()), &n);
    std::string result(bytes, n);
    EXPECT_EQ(bytes[n], 0);
    FreeBlock(bytes);
    return result;
}

TEST(SjisBytes, Classes)
{
    EXPECT_TRUE(IsSjisLeadByte(0x81));
    EXPECT_TRUE(IsSjisLeadByte(0x9F));
    EXPECT_TRUE(IsSjisLeadByte(0xE0));
    EXPECT_TRUE(IsSjisLeadByte(0xFC));
    EXPECT_FALSE(IsSjisLeadByte(0x80));
    EXPECT_FALSE(IsSjisLeadByte(0xA0));
    EXPECT_FALSE(IsSjisLeadByte(0xFD));
    EXPECT_TRUE(IsSjisTrailByte(0x40));
    // 0x5C is also the ASCII backslash, so a byte search for one can hit the second half of a
    // character.
    EXPECT_TRUE(IsSjisTrailByte(0x5C));
    EXPECT_TRUE(IsSjisTrailByte(0xFC));
    EXPECT_FALSE(IsSjisTrailByte(0x7F));
    EXPECT_FALSE(IsSjisTrailByte(0x3F));
    EXPECT_FALSE(IsSjisTrailByte(0xFD));
    EXPECT_TRUE(IsHalfWidthKanaByte(0xA0));
    EXPECT_TRUE(IsHalfWidthKanaByte(0xDF));
    EXPECT_FALSE(IsHalfWidthKanaByte(0xE0));
}

TEST(SjisToCodes, DropsNulAndCrAndBadPairs)
{
    // The explicit length 7 keeps the final NUL in the input, which a plain literal would lose.
    EXPECT_EQ(ToCodes(std::string("\x41\x0D\x0A\x82\xA0\xB1\x00", 7)),
              (std::vector<CharCode>{0x0041, 0x000A, 0x82A0, 0x01B1}));
    // 0x7F cannot be a trail byte, so both bytes of the pair are dropped and reading resumes at
    // 0x41.
    EXPECT_EQ(ToCodes("\x82\x7F\x41"), (std::vector<CharCode>{0x0041}));
    EXPECT_EQ(ToCodes("\x41\x82"), (std::vector<CharCode>{0x0041})); // a lead byte at the very end
    EXPECT_EQ(ToCodes("\x80\xFD\xA0"), (std::vector<CharCode>{0x0080, 0x00FD, 0x01A0}));
}

TEST(SjisToCodes, CutsLongInput)
{
    std::string bytes(MaxConvertedCodes + 10, 'a');
    int n = 0;
    EXPECT_EQ(ToCodes(bytes, &n).size(), static_cast<size_t>(MaxConvertedCodes));
    EXPECT_EQ(n, MaxConvertedCodes);
}

TEST(SjisToCodes, StringStopsAtTerminatorAfterLeadByte)
{
    // The terminator after 0x82 must not be taken as its trail byte, or the scan would run past
    // the end of the string.
    char text[] = "a\x82";
    int n = -1;
    CharCode* codes = SjisStringToCodes(text, &n);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(codes[0], 'a');
    EXPECT_EQ(codes[1], 0);
    FreeBlock(codes);
}

TEST(CodesToSjis, ExpandsLineFeedAndSkipsObjects)
{
    EXPECT_EQ(ToBytes({0x0041, 0x000A, 0x82A0, 0x1005}), "\x41\x0D\x0A\x82\xA0");
    EXPECT_EQ(ToBytes({0x01B1, 0x0300, 0x00E9}), "\xB1\xE9"); // kind 0 gives nothing
}

TEST(CodesToSjis, CutsWithoutSplittingACharacter)
{
    // These characters fill all but two bytes of the limit, the line feed's CR LF takes those two,
    // and the last character no longer fits.
    std::vector<CharCode> codes(MaxConvertedBytes / 2 - 1, 0x82A0);
    codes.push_back('\n'); // would end exactly at the limit
    codes.push_back(0x82A0);
    std::string bytes = ToBytes(codes);
    EXPECT_EQ(bytes.size(), static_cast<size_t>(MaxConvertedBytes));
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    // One leading single byte makes the last pair straddle the limit, so it is left out whole and
    // the result ends one byte short.
    codes.assign(1, 'a');
    codes.insert(codes.end(), MaxConvertedBytes / 2, 0x82A0);
    EXPECT_EQ(ToBytes(codes).size(), static_cast<size_t>(MaxConvertedBytes - 1));
}

TEST(FullWidthAsciiTable, Entries)
{
    EXPECT_EQ(FullWidthAsciiTable[' '], 0x8140);
    EXPECT_EQ(FullWidthAsciiTable['0'], 0x824F);
    EXPECT_EQ(FullWidthAsciiTable['9'], 0x8258);
    EXPECT_EQ(FullWidthAsciiTable['Z'], 0x8279);
    EXPECT_EQ(FullWidthAsciiTable['a'], 0x8281);
    EXPECT_EQ(FullWidthAsciiTable['-'], 0x817C);
    EXPECT_EQ(FullWidthAsciiTable['\\'], 0x815F);
    EXPECT_EQ(FullWidthAsciiTable['~'], 0x8150);
    EXPECT_EQ(FullWidthAsciiTable[0x1F], 0);
    EXPECT_EQ(FullWidthAsciiTable[0x7F], 0);
}

TEST(FullWidthToAscii, ReplacesAndFails)
{
    char* ascii = FullWidthToAscii("１２Ａｂ－＋ x\xB1");
    ASSERT_NE(ascii, nullptr);
    EXPECT_STREQ(ascii, "12Ab-+ x\xB1");
    FreeBlock(ascii);
    // A character without an ASCII counterpart fails the whole conversion; no partial string is
    // returned.
    EXPECT_EQ(FullWidthToAscii("１あ"), nullptr);
    EXPECT_EQ(FullWidthToAscii(nullptr), nullptr);
}

TEST(CopyBoundedSjis, NeverSplitsACharacter)
{
    char field[8];
    memset(field, 'x', sizeof field);
    // The size 6 includes the terminator: two characters take 4 bytes, a third would need 7 in
    // all, so the NUL lands at index 4 and index 5 stays untouched.
    CopyBoundedSjis(field, "あいう", 6);
    EXPECT_STREQ(field, "あい");
    EXPECT_EQ(field[5], 'x');

    CopyBoundedSjis(field, "abcdefghij", 6);
    EXPECT_STREQ(field, "abcde");
    // The literal is split because the hex escape would otherwise take in the b as another digit.
    CopyBoundedSjis(field,
                    "a\x82\x7F"
                    "b",
                    8); // an invalid trail ends the copy
    EXPECT_STREQ(field, "a");
    CopyBoundedSjis(field, "a\x82", 8);
    EXPECT_STREQ(field, "a");
    CopyBoundedSjis(field, nullptr, 8);
    EXPECT_STREQ(field, "");
    CopyBoundedSjis(field, "abc", 1);
    EXPECT_STREQ(field, "");
}

TEST(DuplicateString, CopiesAndMeasures)
{
    char* copy = DuplicateString("表示");
    EXPECT_STREQ(copy, "表示");
    FreeBlock(copy);
    const CharCode codes[] = {0x82A0, 'a', 0};
    EXPECT_EQ(WideLength(codes), 2);
    EXPECT_EQ(WideLength(codes + 2), 0);
}

} // namespace
