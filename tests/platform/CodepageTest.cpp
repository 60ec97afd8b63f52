#include "platform/text/Codepage.h"

#include <gtest/gtest.h>

#include <string>

using namespace pn::text;

namespace {
std::string Utf8(const char8_t* text)
{
    return std::string(reinterpret_cast<const char*>(text));
}
} // namespace

// Narrow literals are CP932 here, u8 literals UTF-8: each pair is one text in both code pages,
// including the NEC row (①), the IBM row (ⅰ), half-width katakana and a trail byte equal to "\".
TEST(Codepage, Cp932AndUtf8RoundTrip)
{
    struct Case {
        const char* cp932;
        const char8_t* utf8;
    } cases[] = {
        {"abc\\def", u8"abc\\def"},
        {"日本語の文書", u8"日本語の文書"},
        {"表示", u8"表示"},
        {"①②", u8"①②"},
        {"ⅰ", u8"ⅰ"},
        {"ｱｲｳ", u8"ｱｲｳ"},
        {"", u8""},
    };
    for (const Case& c : cases) {
        std::string out;
        ASSERT_TRUE(Cp932ToUtf8(c.cp932, out)) << c.cp932;
        EXPECT_EQ(out, Utf8(c.utf8));
        ASSERT_TRUE(Utf8ToCp932(Utf8(c.utf8), out));
        EXPECT_EQ(out, c.cp932);
    }
}

TEST(Codepage, RefusesWhatTheOtherSideCannotSpell)
{
    std::string out = "stale";
    EXPECT_FALSE(Cp932ToUtf8("ab\x82", out)) << "lead byte without its trail";
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(Cp932ToUtf8("\x82\x20", out)) << "trail byte out of range";
    // Inside a test macro a text would be compiled to CP932 too, so names without a CP932 form
    // are made outside them.
    std::string cafe = Utf8(u8"café");
    EXPECT_FALSE(Utf8ToCp932(cafe, out)) << "CP932 has no e with acute";
    EXPECT_FALSE(Utf8ToCp932("\xff\xfe", out)) << "not UTF-8";
    // Spellings by a neighbouring character would name another file on the way back; the yen
    // sign would even become a path separator.
    std::string yen = Utf8(u8"a¥b");
    std::string waveDash = Utf8(u8"\u301C");
    EXPECT_FALSE(Utf8ToCp932(yen, out));
    EXPECT_FALSE(Utf8ToCp932(waveDash, out));
    std::string fullWidthTilde = Utf8(u8"～");
    EXPECT_TRUE(Utf8ToCp932(fullWidthTilde, out));
    EXPECT_EQ(out, "～");
}

TEST(Codepage, SingleCharactersBothWays)
{
    EXPECT_EQ(Cp932CharToUnicode('A'), 0x41u);
    EXPECT_EQ(Cp932CharToUnicode(0x82A0), 0x3042u); // あ
    EXPECT_EQ(Cp932CharToUnicode(0x955C), 0x8868u); // 表, trail byte 0x5C
    EXPECT_EQ(Cp932CharToUnicode(0xB1), 0xFF71u);   // ｱ
    EXPECT_EQ(Cp932CharToUnicode(0x8740), 0x2460u); // ①
    EXPECT_EQ(Cp932CharToUnicode(0x8200), 0u);
    EXPECT_EQ(Cp932CharToUnicode(0x10000), 0u);
    EXPECT_EQ(UnicodeToCp932Char(0x3042), 0x82A0u);
    EXPECT_EQ(UnicodeToCp932Char(0x8868), 0x955Cu);
    EXPECT_EQ(UnicodeToCp932Char('z'), static_cast<unsigned>('z'));
    EXPECT_EQ(UnicodeToCp932Char(0xE9), 0u);
}

TEST(Codepage, WrittenUtf8IsTheAppendedUtf8AtEveryLengthAndBoundary)
{
    const uint32_t codes[] = {0x00, 0x41, 0x7F, 0x80, 0xA5, 0x7FF, 0x800, 0x3042, 0xFFFD, 0xFFFF, 0x10000, 0x20B9F, 0x10FFFF};
    const size_t lengths[] = {1, 1, 1, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4};
    for (size_t i = 0; i < std::size(codes); ++i) {
        char bytes[8] = {'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x'};
        const int written = WriteUtf8(codes[i], bytes);
        ASSERT_EQ(size_t(written), lengths[i]) << std::hex << codes[i];
        EXPECT_EQ(bytes[written], 'x') << "nothing is written past the character";
        std::string appended = "ab";
        AppendUtf8(codes[i], appended);
        EXPECT_EQ(appended, "ab" + std::string(bytes, size_t(written))) << std::hex << codes[i];
    }
    char bytes[4];
    EXPECT_EQ(std::string(bytes, size_t(WriteUtf8(0x3042, bytes))), Utf8(u8"あ"));
    EXPECT_EQ(std::string(bytes, size_t(WriteUtf8(0x20B9F, bytes))), Utf8(u8"\U00020B9F"));
}

TEST(Codepage, Cp1252DecodesEveryByte)
{
    EXPECT_EQ(Cp1252ByteToUnicode(0x41), 0x41u);
    EXPECT_EQ(Cp1252ByteToUnicode(0x80), 0x20ACu); // €
    EXPECT_EQ(Cp1252ByteToUnicode(0x93), 0x201Cu); // “
    EXPECT_EQ(Cp1252ByteToUnicode(0xE9), 0xE9u);
    for (unsigned undefined : {0x81u, 0x8Du, 0x8Fu, 0x90u, 0x9Du})
        EXPECT_EQ(Cp1252ByteToUnicode(static_cast<unsigned char>(undefined)), undefined);

    std::string out;
    std::string euroAcuteC1 = Utf8(u8"€é\u0081");
    std::string euroAcute = Utf8(u8"€é");
    ASSERT_TRUE(Cp1252ToUtf8("\x80\xe9\x81", out));
    EXPECT_EQ(out, euroAcuteC1);
    ASSERT_TRUE(Utf8ToCp1252(euroAcute, out));
    EXPECT_EQ(out, "\x80\xe9");
    EXPECT_FALSE(Utf8ToCp1252(Utf8(u8"あ"), out));
}
