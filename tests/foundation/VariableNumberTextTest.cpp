/*
 * Checks how numbers and weekdays are spelled as zero-terminated character codes in half-width,
 * full-width and kanji form. FormatVariableNumber and its two-digit variant take an int, while
 * FormatNumberText takes decimal text and flags. The last tests go down to the helpers that append
 * one digit and pack bytes into codes. Results are heap blocks that must be released, either by
 * TakeCodesText or by FreeBlock.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "foundation/VariableNumberText.h"
#include "tests/foundation/VariableTextTestSupport.h"

namespace {

struct NumberCase
{
    int n;
    const char* halfWidth;
    const char* fullWidth;
    const char* kanji;
};

class NumberForms : public ::testing::TestWithParam<NumberCase>
{};

TEST_P(NumberForms, SpellTheNumberInEachForm)
{
    const NumberCase& c = GetParam();
    EXPECT_EQ(TakeCodesText(FormatVariableNumber(c.n, NumberFormHalfWidth)), c.halfWidth);
    EXPECT_EQ(TakeCodesText(FormatVariableNumber(c.n, NumberFormFullWidth)), c.fullWidth);
    EXPECT_EQ(TakeCodesText(FormatVariableNumber(c.n, NumberFormKanji)), c.kanji);
}

// Kanji numbers go by groups of four digits. A leading one is dropped before ten, hundred and
// thousand (10 is 十, 1000 is 千) but kept before the group units (10000 is 一万), and groups of zeros
// are left out. Negative numbers get a minus sign in half width and double-byte parentheses in the
// other forms. The smallest int is written as a subtraction because 2147483648 does not fit an
// int.
INSTANTIATE_TEST_SUITE_P(Numbers, NumberForms,
                         ::testing::Values(NumberCase{7, "7", "７", "七"},
                                           NumberCase{0, "0", "０", "〇"},
                                           NumberCase{10, "10", "１０", "十"},
                                           NumberCase{11, "11", "１１", "十一"},
                                           NumberCase{12, "12", "１２", "十二"},
                                           NumberCase{21, "21", "２１", "二十一"},
                                           NumberCase{100, "100", "１００", "百"},
                                           NumberCase{105, "105", "１０５", "百五"},
                                           NumberCase{110, "110", "１１０", "百十"},
                                           NumberCase{1000, "1000", "１０００", "千"},
                                           NumberCase{1001, "1001", "１００１", "千一"},
                                           NumberCase{1999, "1999", "１９９９", "千九百九十九"},
                                           NumberCase{10000, "10000", "１００００", "一万"},
                                           NumberCase{20000, "20000", "２００００", "二万"},
                                           NumberCase{110000, "110000", "１１００００", "十一万"},
                                           NumberCase{1000000, "1000000", "１００００００", "百万"},
                                           NumberCase{100010001, "100010001", "１０００１０００１", "一億一万一"},
                                           NumberCase{2147483647, "2147483647", "２１４７４８３６４７",
                                                      "二十一億四千七百四十八万三千六百四十七"},
                                           NumberCase{-3, "-3", "（３）", "（三）"},
                                           NumberCase{-2147483647 - 1, "-2147483648", "（２１４７４８３６４８）",
                                                      "（二十一億四千七百四十八万三千六百四十八）"}));

TEST(NumberForms, HalfWidthGivesSingleByteCodesAndTheOthersDoubleByteCodes)
{
    CharCode* half = FormatVariableNumber(7, NumberFormHalfWidth);
    EXPECT_EQ(half[0], '7');
    EXPECT_EQ(half[1], 0);
    FreeBlock(half);
    CharCode* full = FormatVariableNumber(7, NumberFormFullWidth);
    EXPECT_EQ(full[0], 0x8256); // ７
    EXPECT_EQ(full[1], 0);
    FreeBlock(full);
    CharCode* kanji = FormatVariableNumber(7, NumberFormKanji);
    EXPECT_EQ(kanji[0], 0x8EB5); // 七
    EXPECT_EQ(kanji[1], 0);
    FreeBlock(kanji);
}

TEST(NumberForms, AnUnknownFormIsHalfWidth)
{
    EXPECT_EQ(TakeCodesText(FormatVariableNumber(42, 0)), "42");
    EXPECT_EQ(TakeCodesText(FormatVariableNumber(42, 600)), "42");
}

TEST(NumberForms, TwoDigitVariantKeepsTheLeadingZeroOnlyWhereDigitsAreWritten)
{
    EXPECT_EQ(TakeCodesText(FormatVariableNumber2(5, NumberFormHalfWidth)), "05");
    EXPECT_EQ(TakeCodesText(FormatVariableNumber2(5, NumberFormFullWidth)), "０５");
    EXPECT_EQ(TakeCodesText(FormatVariableNumber2(5, NumberFormKanji)), "五");
    EXPECT_EQ(TakeCodesText(FormatVariableNumber2(0, NumberFormHalfWidth)), "00");
    EXPECT_EQ(TakeCodesText(FormatVariableNumber2(0, NumberFormKanji)), "〇");
    // Two digits are a minimum, so longer numbers are not cut.
    EXPECT_EQ(TakeCodesText(FormatVariableNumber2(123, NumberFormHalfWidth)), "123");
}

TEST(NumberText, RefusesTextThatIsNotANumber)
{
    // Accepted text is one optional minus followed by digits up to the very end, so a plus sign or
    // a space on either side is refused.
    for (const char* text : {"", "-", "12a", "1-2", "+3", " 3", "--3", "3 "})
        EXPECT_EQ(FormatNumberText(text, NumberTextFullWidth), nullptr) << text;
    EXPECT_EQ(FormatNumberText(nullptr, NumberTextFullWidth), nullptr);
}

TEST(NumberText, KanjiDigitsWithoutUnitsWriteEveryDigit)
{
    // Without the units flag the zero is written too, whereas 105 with units is 百五.
    EXPECT_EQ(TakeCodesText(FormatNumberText("105", NumberTextKanjiDigits)), "一〇五");
}

TEST(NumberText, KanjiUnitsReachTheTrillionsAndNoFurther)
{
    EXPECT_EQ(TakeCodesText(FormatNumberText("1000000000000", NumberTextKanjiDigits | NumberTextKanjiUnits)),
              "一兆");
    // Sixteen digits fill the four groups up to 兆. One digit more has no unit left, and the result
    // is null instead of a shortened number.
    EXPECT_EQ(TakeCodesText(FormatNumberText("9999999999999999", NumberTextKanjiDigits | NumberTextKanjiUnits)),
              "九千九百九十九兆九千九百九十九億九千九百九十九万九千九百九十九");
    EXPECT_EQ(FormatNumberText("10000000000000000", NumberTextKanjiDigits | NumberTextKanjiUnits), nullptr);
}

TEST(NumberText, DigitsAreDoubleByteWhateverTheFlagsAsk)
{
    EXPECT_EQ(TakeCodesText(FormatNumberText("-12", 0)), "（１２）");
}

TEST(DigitText, EachFlagWritesItsOwnCharacter)
{
    // The zeroed buffer supplies the terminator for the string comparison. The count of 5 is two
    // bytes for 三, two for ３, one for 3 and none for x, which is no digit. Kanji wins when both
    // flags are set.
    char buffer[8] = {};
    char* out = buffer;
    AppendDigitText(&out, '3', NumberTextKanjiDigits | NumberTextFullWidth);
    AppendDigitText(&out, '3', NumberTextFullWidth);
    AppendDigitText(&out, '3', 0);
    AppendDigitText(&out, 'x', NumberTextFullWidth);
    EXPECT_EQ(out - buffer, 5);
    EXPECT_STREQ(buffer, "三３3");
}

TEST(WeekdayText, SundayFirstAndNullOutsideTheWeek)
{
    const char* expected[7] = {"日", "月", "火", "水", "木", "金", "土"};
    for (int day = 0; day < 7; ++day)
        EXPECT_EQ(TakeCodesText(WeekdayText(day)), expected[day]);
    EXPECT_EQ(WeekdayText(-1), nullptr);
    EXPECT_EQ(WeekdayText(7), nullptr);
}

TEST(PackDoubleByteText, PairsBytesInPlace)
{
    // Packing ends with a 16-bit zero, so two characters need 6 bytes where the byte string itself
    // takes 5. The block has to leave room for that.
    char* block = static_cast<char*>(AllocBlock(8));
    strcpy(block, "七十");
    PackDoubleByteText(block);
    const CharCode* codes = reinterpret_cast<const CharCode*>(block);
    EXPECT_EQ(codes[0], 0x8EB5);
    EXPECT_EQ(codes[1], 0x8F5C);
    EXPECT_EQ(codes[2], 0);
    FreeBlock(block);
}

TEST(PackDoubleByteText, StopsAtAByteThatBeginsNoWholeCharacter)
{
    // A single byte, or a lead byte cut by the end, must not carry the packing past the end.
    char* block = static_cast<char*>(AllocBlock(8));
    // Six bytes take in the terminator. Packing ends at the single-byte 5, so the 十 behind it is
    // dropped.
    memcpy(block, "七5十", 6);
    PackDoubleByteText(block);
    const CharCode* codes = reinterpret_cast<const CharCode*>(block);
    EXPECT_EQ(codes[0], 0x8EB5);
    EXPECT_EQ(codes[1], 0);

    // Here the lead byte is followed by the terminator. Pairing the two would step over the end of
    // the text.
    memcpy(block, "七\x8E\0", 4);
    PackDoubleByteText(block);
    EXPECT_EQ(codes[0], 0x8EB5);
    EXPECT_EQ(codes[1], 0);
    FreeBlock(block);
}

} // namespace
