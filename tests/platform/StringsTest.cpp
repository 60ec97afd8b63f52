/*
 * Pins down the byte-string functions of the Win32 layer for CP932 text: stepping by character,
 * comparing, measuring, copying and formatting. The Japanese literals must reach the tests as
 * CP932 bytes, since the expected offsets and lengths count bytes, two for each full-width
 * character. Buffers are filled with '#' beforehand where a test has to show which bytes stayed
 * untouched.
 */
#include "platform/win32/Strings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(DbcsStrings, LeadBytesAreCp932s)
{
    // The counter is an int because a BYTE would wrap to 0 and never reach 256. The gap from 0xA0
    // to 0xDF holds the single-byte half-width katakana.
    for (int b = 0; b < 256; ++b) {
        bool expected = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        EXPECT_EQ(IsDBCSLeadByte(static_cast<BYTE>(b)) != 0, expected) << std::hex << b;
    }
}

TEST(DbcsStrings, CharNextStepsWholeCharactersAndStopsAtTheEnd)
{
    const char* text = "a表b"; // 表 is 0x95 0x5C: its trail byte is a backslash
    const char* p = CharNextA(text);
    EXPECT_EQ(p, text + 1);
    p = CharNextA(p);
    EXPECT_EQ(p, text + 3);
    p = CharNextA(p);
    EXPECT_EQ(p, text + 4);
    EXPECT_EQ(CharNextA(p), p) << "never past the terminator";

    // The 'y' lies behind the terminator: taking 0x82 as half of a pair would step from index 1 to
    // 3 and land on it.
    const char leadThenEnd[] = {'x', '\x82', '\0', 'y', '\0'};
    EXPECT_EQ(CharNextA(leadThenEnd + 1), leadThenEnd + 2) << "a lead byte before the NUL is one byte";
    EXPECT_EQ(CharNextA(leadThenEnd + 2), leadThenEnd + 2);
}

TEST(DbcsStrings, CharPrevFindsCharacterStartsByScanningFromTheStart)
{
    // Characters start at 0, 2 and 3. Looking back from offset 2 or 3 shows the same byte 0x5C,
    // and only a walk from the start tells the trail byte from the backslash.
    const char* text = "表\\表"; // 95 5C 5C 95 5C
    ASSERT_EQ(std::strlen(text), 5u);
    EXPECT_EQ(CharPrevA(text, text + 5), text + 3);
    EXPECT_EQ(CharPrevA(text, text + 3), text + 2) << "the real backslash";
    EXPECT_EQ(CharPrevA(text, text + 2), text) << "a trail byte 0x5C is not a character";
    EXPECT_EQ(CharPrevA(text, text), text);
    EXPECT_EQ(CharPrevA(text, text + 1), text);

    const char leadThenEnd[] = {'a', '\x82', '\0'};
    EXPECT_EQ(CharPrevA(leadThenEnd, leadThenEnd + 2), leadThenEnd + 1);
}

TEST(DbcsStrings, ComparisonsFoldAsciiOnly)
{
    EXPECT_EQ(lstrcmpA("abc", "abc"), 0);
    EXPECT_LT(lstrcmpA("abc", "abd"), 0);
    EXPECT_NE(lstrcmpA("ABC", "abc"), 0);

    EXPECT_EQ(lstrcmpiA("Default-Kanji-Font", "default-kanji-font"), 0);
    EXPECT_EQ(lstrcmpiA("NO", "no"), 0);
    EXPECT_EQ(lstrcmpiA("ＭＳ 明朝", "ＭＳ 明朝"), 0);
    // ア is 83 41 and ャ is 83 61: their trail bytes look like "A" and "a" but must not fold.
    EXPECT_NE(lstrcmpiA("ア", "ャ"), 0);
    // Full-width letters are different characters from their lower-case forms.
    EXPECT_NE(lstrcmpiA("Ａ", "ａ"), 0);
    // Case is folded before lengths count: the first three letters match, so the shorter string
    // comes first. By raw bytes 'a' (0x61) would sort after 'A' (0x41).
    EXPECT_LT(lstrcmpiA("abc", "ABCD"), 0);
    EXPECT_GT(lstrcmpiA("b", "A"), 0);
    EXPECT_EQ(lstrcmpiA(nullptr, nullptr), 0);
    EXPECT_LT(lstrcmpiA(nullptr, "a"), 0);
}

TEST(DbcsStrings, LengthAndBoundedCopy)
{
    EXPECT_EQ(lstrlenA("日本"), 4);
    EXPECT_EQ(lstrlenA(nullptr), 0);

    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    // The size includes the terminator: 5 leaves room for "abcd" and the NUL at index 4, so index
    // 5 keeps its '#'.
    EXPECT_EQ(lstrcpynA(buffer, "abcdefghij", 5), buffer);
    EXPECT_STREQ(buffer, "abcd");
    EXPECT_EQ(buffer[5], '#');

    std::memset(buffer, '#', sizeof buffer);
    lstrcpynA(buffer, "abc", 1);
    EXPECT_EQ(buffer[0], '\0');
    std::memset(buffer, '#', sizeof buffer);
    lstrcpynA(buffer, "abc", 0);
    EXPECT_EQ(buffer[0], '#') << "nothing is written for a size of 0";
}

TEST(Formatting, Win32Subset)
{
    char buffer[64];
    // The call to wsprintfA is an argument, so it has filled the buffer before the body compares
    // it. The returned count is in bytes, without the terminator.
    auto check = [&](const char* expected, int written) {
        EXPECT_STREQ(buffer, expected);
        EXPECT_EQ(written, static_cast<int>(std::strlen(expected)));
    };
    check("42 -7 7", wsprintfA(buffer, "%d %i %u", 42, -7, 7u));
    check("ff FF 00ff 0xff", wsprintfA(buffer, "%x %X %04x %#x", 255, 255, 255, 255));
    // The lowest LONG is written as a subtraction because 2147483648 does not fit a 32-bit int.
    check("-2147483648 4294967295", wsprintfA(buffer, "%ld %lu", static_cast<LONG>(-2147483647 - 1), 0xFFFFFFFFu));
    // The h prefix keeps the low 16 bits: 0xFFFF is -1 when signed, and 0x1FFFF becomes 0xFFFF,
    // 65535.
    check("-1 65535", wsprintfA(buffer, "%hd %hu", 0xFFFF, 0x1FFFF));
    check("00000042|   -42|-42   |", wsprintfA(buffer, "%08d|%6d|%-6d|", 42, -42, -42));
    // The sign counts towards the width and stands before the zeros: "-", "00" and "42" make 5.
    check("-0042", wsprintfA(buffer, "%05d", -42));
    check("007", wsprintfA(buffer, "%.3d", 7));
    check("[abc] x (3)", wsprintfA(buffer, "[%s] %c (%d)", "abc", 'x', 3));
    // The precision cuts first, "abcdef" to "ab", and then the width pads to 4, on the left or,
    // with '-', on the right.
    check("  ab|ab  |abc", wsprintfA(buffer, "%4.2s|%-4.2s|%s", "abcdef", "abcdef", "abc"));
    check("100% (null)", wsprintfA(buffer, "100%% %s", static_cast<const char*>(nullptr)));
    check("「文書」は既に", wsprintfA(buffer, "「%s」は既に", "文書"));
    // An unknown conversion and a lone % at the end come out as they are written.
    check("%q and end %", wsprintfA(buffer, "%q and end %"));
    check("バージョン 1.2", wsprintfA(buffer, "バージョン %i.%i", 1, 2));
}

TEST(Formatting, NeverWritesPastTheBuffer)
{
    struct Guarded {
        char buffer[8];
        char guard[8];
    } g;
    std::memset(&g, '#', sizeof g);
    // The whole text would be "abcdefgh-123456", 15 bytes. The array holds 8, so 7 and the NUL are
    // kept, and the count returned is of what was written, not of what was wanted.
    int written = wsprintfA(g.buffer, "%s-%d", "abcdefgh", 123456);
    EXPECT_EQ(written, 7);
    EXPECT_STREQ(g.buffer, "abcdefg");
    EXPECT_EQ(std::string(g.guard, 8), "########");

    std::memset(&g, '#', sizeof g);
    EXPECT_EQ(wsprintfA(g.buffer, "%20d", 5), 7);
    EXPECT_EQ(std::string(g.guard, 8), "########");

    std::memset(&g, '#', sizeof g);
    // Size 3 gives two characters and the NUL at index 2; size 1 has room for the NUL alone.
    EXPECT_EQ(wnsprintfA(g.buffer, 3, "%s", "xyz"), 2);
    EXPECT_STREQ(g.buffer, "xy");
    EXPECT_EQ(g.buffer[3], '#');
    EXPECT_EQ(wnsprintfA(g.buffer, 1, "%s", "xyz"), 0);
    EXPECT_EQ(g.buffer[0], '\0');
    EXPECT_EQ(wnsprintfA(g.buffer, 0, "%s", "xyz"), 0);

    // An internal-error text of 300 bytes is cut at 255 in a 256-byte buffer.
    char message[256];
    std::string longText(300, 'e');
    EXPECT_EQ(wsprintfA(message, "%s", longText.c_str()), 255);
    EXPECT_EQ(std::strlen(message), 255u);
}

namespace {
// Taking the array by reference keeps its size of 16 in the type, which a char* would lose; the
// cut at 15 characters is tested through it.
int FormatThroughList(char (&buffer)[16], const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    int written = wvsprintfA(buffer, format, arguments);
    va_end(arguments);
    return written;
}
} // namespace

TEST(Formatting, ArgumentListForm)
{
    char buffer[16];
    EXPECT_EQ(FormatThroughList(buffer, "%s<%d>", "doc", 2), 6);
    EXPECT_STREQ(buffer, "doc<2>");
    EXPECT_EQ(FormatThroughList(buffer, "%s", "0123456789abcdefghij"), 15);
}
