#include "foundation/VariableNumberText.h"

#include "foundation/MemoryManager.h"

#include <cstdio>
#include <cstring>

namespace
{

const char* const KanjiDigits[10] = {"〇", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
const char* const FullWidthDigits[10] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
// Units of the tens, hundreds and thousands place within a group of four digits.
const char* const PlaceUnits[4] = {nullptr, "十", "百", "千"};
// Units of the groups of four digits, counted from the right.
const char* const GroupUnits[4] = {nullptr, "万", "億", "兆"};
constexpr int MaxUnitDigits = 16;
const char* const OpenParenthesis = "（";
const char* const CloseParenthesis = "）";
const char* const WeekdayKanji[7] = {"日", "月", "火", "水", "木", "金", "土"};

void AppendDoubleByte(char** out, const char* character)
{
    (*out)[0] = character[0];
    (*out)[1] = character[1];
    *out += 2;
}

// The Shift-JIS text is packed in the block that collected it.
CharCode* PackedCopy(const char* character)
{
    char* block = static_cast<char*>(AllocBlock(4));
    memcpy(block, character, 2);
    block[2] = 0;
    PackDoubleByteText(block);
    return reinterpret_cast<CharCode*>(block);
}

void AppendKanjiNumber(char** out, const char* digits, int count, unsigned flags)
{
    bool wroteAny = false;
    bool groupHasDigit = false;
    for (int i = 0; i < count; ++i)
    {
        int digit = digits[i] - '0';
        int fromRight = count - 1 - i;
        int place = fromRight % 4;
        int group = fromRight / 4;
        if (digit != 0)
        {
            // 十, 百 and 千 stand alone for a one; a one before a group unit stays (一万).
            if (digit != 1 || place == 0)
                AppendDigitText(out, digits[i], flags);
            if (place != 0)
                AppendDoubleByte(out, PlaceUnits[place]);
            groupHasDigit = true;
            wroteAny = true;
        }
        if (place == 0)
        {
            if (groupHasDigit && group != 0)
                AppendDoubleByte(out, GroupUnits[group]);
            groupHasDigit = false;
        }
    }
    if (!wroteAny)
        AppendDigitText(out, '0', flags);
}

} // namespace

void AppendDigitText(char** out, char digit, unsigned flags)
{
    int value = digit - '0';
    if (value < 0 || value > 9)
        return;
    if ((flags & NumberTextKanjiDigits) != 0)
    {
        AppendDoubleByte(out, KanjiDigits[value]);
    }
    else if ((flags & NumberTextFullWidth) != 0)
    {
        AppendDoubleByte(out, FullWidthDigits[value]);
    }
    else
    {
        **out = digit;
        *out += 1;
    }
}

CharCode* FormatNumberText(const char* text, unsigned flags)
{
    if (text == nullptr)
        return nullptr;
    bool negative = text[0] == '-';
    const char* digits = text + (negative ? 1 : 0);
    int count = 0;
    while (digits[count] >= '0' && digits[count] <= '9')
        ++count;
    if (count == 0 || digits[count] != 0)
        return nullptr;
    bool units = (flags & NumberTextKanjiUnits) != 0;
    if (units && count > MaxUnitDigits)
        return nullptr;
    // The result is double-byte text whatever the flags ask for the digits.
    flags |= NumberTextFullWidth;

    // At most a digit and a unit per digit, a group unit per four, the parentheses and the
    // terminator, which becomes a 16-bit code.
    int characters = 2 * count + count / 4 + 1 + 2;
    char* block = static_cast<char*>(AllocBlock(2 * characters + 2));
    char* out = block;
    if (negative)
        AppendDoubleByte(&out, OpenParenthesis);
    if (units)
    {
        AppendKanjiNumber(&out, digits, count, flags);
    }
    else
    {
        for (int i = 0; i < count; ++i)
            AppendDigitText(&out, digits[i], flags);
    }
    if (negative)
        AppendDoubleByte(&out, CloseParenthesis);
    *out = 0;
    PackDoubleByteText(block);
    return reinterpret_cast<CharCode*>(block);
}

static CharCode* FormatDecimalText(const char* text, int form)
{
    switch (form)
    {
    case NumberFormFullWidth:
        return FormatNumberText(text, NumberTextFullWidth);
    case NumberFormKanji:
        return FormatNumberText(text, NumberTextKanjiDigits | NumberTextKanjiUnits);
    default:
    {
        int count = 0;
        return SjisStringToCodes(text, &count);
    }
    }
}

CharCode* FormatVariableNumber(int n, int form)
{
    char text[16];
    snprintf(text, sizeof text, "%d", n);
    return FormatDecimalText(text, form);
}

CharCode* FormatVariableNumber2(int n, int form)
{
    char text[16];
    snprintf(text, sizeof text, "%02d", n);
    return FormatDecimalText(text, form);
}

CharCode* WeekdayText(int weekday)
{
    if (weekday < 0 || weekday > 6)
        return nullptr;
    return PackedCopy(WeekdayKanji[weekday]);
}

void PackDoubleByteText(char* text)
{
    int read = 0;
    int written = 0;
    // A byte that does not begin a whole double-byte character ends the text: reading on would
    // step over the terminator, and a single byte has no room to grow into a code in place.
    while (IsSjisLeadByte(static_cast<unsigned char>(text[read])) && text[read + 1] != 0)
    {
        uint16_t code = static_cast<uint16_t>(static_cast<unsigned char>(text[read]) << 8
                                              | static_cast<unsigned char>(text[read + 1]));
        memcpy(text + written, &code, sizeof code);
        read += 2;
        written += 2;
    }
    uint16_t terminator = 0;
    memcpy(text + written, &terminator, sizeof terminator);
}
