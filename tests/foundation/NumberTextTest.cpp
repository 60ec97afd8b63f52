/*
 * Checks the conversions between text and numbers: integers, reals, and fixed-point values held as
 * whole tenths or quarters, along with two arithmetic helpers and the dialog calls given no
 * dialog. The parsers return whether the text was accepted and write through a pointer, setting 0
 * on failure. The tests therefore put another value there first, so that a result left untouched
 * is noticed. The formatters return text that the caller must release with FreeBlock.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/Arithmetic.h"
#include "foundation/DialogNumbers.h"
#include "foundation/MemoryManager.h"
#include "foundation/NumberText.h"

namespace {

struct IntegerCase
{
    const char* text;
    bool ok;
    int value;
};

// Shift-JIS bytes are shown as hex so that test names stay readable.
void PrintTo(const IntegerCase& c, std::ostream* os)
{
    *os << '"';
    for (const char* p = c.text; *p != 0; ++p)
    {
        // Plain char may be signed, and a byte from 0x80 up would then be negative and pass the
        // test below as ASCII.
        unsigned char b = static_cast<unsigned char>(*p);
        if (b < 0x80)
            *os << *p;
        else
            *os << "\\x" << std::hex << static_cast<int>(b) << std::dec;
    }
    *os << '"';
}

class ParseIntegerTest : public testing::TestWithParam<IntegerCase>
{};

TEST_P(ParseIntegerTest, AcceptsOrRejects)
{
    int value = 99;
    EXPECT_EQ(ParseInteger(GetParam().text, &value), GetParam().ok) << GetParam().text;
    EXPECT_EQ(value, GetParam().value) << GetParam().text;
}

// The rows cover full-width digits, signs and blanks, and both ends of the int range with the
// first value beyond each. The minimum is written as -2147483647 - 1 because 2147483648 does not
// fit an int literal.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseIntegerTest,
    testing::Values(IntegerCase{"１２３", true, 123}, IntegerCase{"  -45  ", true, -45},
                    IntegerCase{"－４５", true, -45}, IntegerCase{"+7", true, 7},
                    IntegerCase{"　８", true, 8}, IntegerCase{"2147483647", true, 2147483647},
                    IntegerCase{"-2147483648", true, -2147483647 - 1}, IntegerCase{"", false, 0},
                    IntegerCase{"12a", false, 0}, IntegerCase{"2147483648", false, 0},
                    IntegerCase{"-2147483649", false, 0}, IntegerCase{"99999999999999999999", false, 0},
                    IntegerCase{"1 2", false, 0}, IntegerCase{"-", false, 0}, IntegerCase{"+ 3", false, 0},
                    IntegerCase{"１あ", false, 0}));

TEST(IsRealSyntax, Table)
{
    for (const char* text : {".5", "1e3", "2.50", " -1.5D+2 ", "3", "+0.25e-1", "7d2"})
    {
        EXPECT_TRUE(IsRealSyntax(text)) << text;
    }
    // A point needs a digit after it, though not before: "1." fails where ".5" passes. An exponent
    // needs digits on both sides of its letter, and blanks are allowed only around the number.
    for (const char* text : {"1.", "e3", "1e", ".", "", "1e+", "1.5.2", "--1", "1 e3", "0x10", "inf"})
    {
        EXPECT_FALSE(IsRealSyntax(text)) << text;
    }
}

TEST(ParseReal, ConvertsDExponentsAndFullWidth)
{
    double value = 0;
    EXPECT_TRUE(ParseReal("1.5D2", &value));
    EXPECT_DOUBLE_EQ(value, 150);
    EXPECT_TRUE(ParseReal("２．５", &value));
    EXPECT_DOUBLE_EQ(value, 2.5);
    // 1e999 is well-formed but beyond the range of double, so it is refused and the 2.5 left from
    // above becomes 0.
    EXPECT_FALSE(ParseReal("1e999", &value));
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(ParseReal("abc", &value));
}

TEST(ParseTenths, RoundsHalfUp)
{
    int value = 99;
    EXPECT_TRUE(ParseTenths("12.34", &value));
    EXPECT_EQ(value, 123);
    EXPECT_TRUE(ParseTenths("-0.05", &value));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(ParseTenths("-1.26", &value));
    EXPECT_EQ(value, -13);
    EXPECT_FALSE(ParseTenths("300000000", &value));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(ParseQuarters("1.5", &value));
    EXPECT_EQ(value, 6);
    EXPECT_TRUE(ParseQuarters("1.1", &value));
    EXPECT_EQ(value, 4);
}

// Copies the text before freeing it, so the comparison never reads released memory.
std::string Take(char* text)
{
    std::string result(text);
    FreeBlock(text);
    return result;
}

TEST(FormatNumbers, Texts)
{
    EXPECT_EQ(Take(FormatInteger(-2147483647 - 1)), "-2147483648");
    EXPECT_EQ(Take(FormatTenths(-15)), "-1.5");
    // Dividing -5 by 10 gives 0 and loses the sign, so the minus has to be produced separately.
    // The minimum int below is a further edge, as it cannot be negated within int.
    EXPECT_EQ(Take(FormatTenths(-5)), "-0.5");
    EXPECT_EQ(Take(FormatTenths(120)), "12.0");
    EXPECT_EQ(Take(FormatTenths(-2147483647 - 1)), "-214748364.8");
    EXPECT_EQ(Take(FormatQuarters(6)), "1.50");
    EXPECT_EQ(Take(FormatQuarters(4)), "1.00");
    EXPECT_EQ(Take(FormatQuarters(7)), "1.75");
    EXPECT_EQ(Take(FormatQuarters(-6)), "-1.50");
}

TEST(Arithmetic, GcdAndCeilLog2)
{
    EXPECT_EQ(Gcd(12, 18), 6);
    EXPECT_EQ(Gcd(7, 5), 1);
    EXPECT_EQ(Gcd(96, 360), 24);
    // The result is the smallest k with 2^k >= n, so 16384 gives 14 and 16385 gives 15; 0 is
    // defined to give 0.
    EXPECT_EQ(CeilLog2(0), 0);
    EXPECT_EQ(CeilLog2(1), 0);
    EXPECT_EQ(CeilLog2(2), 1);
    EXPECT_EQ(CeilLog2(3), 2);
    EXPECT_EQ(CeilLog2(4), 2);
    EXPECT_EQ(CeilLog2(5), 3);
    EXPECT_EQ(CeilLog2(16384), 14);
    EXPECT_EQ(CeilLog2(16385), 15);
}

TEST(DialogNumbers, AReadWithoutADialogFails)
{
    int value = 5;
    EXPECT_FALSE(ReadDialogInteger(nullptr, 100, &value));
    EXPECT_EQ(value, 0);
    value = 5;
    EXPECT_FALSE(ReadDialogNumber(nullptr, 100, true, &value));
    EXPECT_EQ(value, 0);
    // There is no result to check: the call passes by returning without a dialog to write to.
    WriteDialogQuarters(nullptr, 100, 6);
}

} // namespace
