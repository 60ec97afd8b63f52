/*
 * Turns typed text into numbers and numbers into dialog text. The parsers first make an ASCII copy
 * of the text, parse that copy and free it; tenths and quarters are real numbers scaled to whole
 * units and rounded. Blanks may stand before and after a number, but other trailing text refuses
 * it. The formatters do the reverse with whole-number arithmetic, so no rounding enters there.
 */
#include "foundation/NumberText.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/MemoryManager.h"
#include "foundation/SjisText.h"

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

const char* SkipBlanks(const char* p)
{
    while (IsBlank(*p))
        ++p;
    return p;
}

const char* SkipDigits(const char* p, int* digits)
{
    while (IsDigit(*p))
    {
        ++p;
        ++*digits;
    }
    return p;
}

bool ParseAsciiInteger(const char* text, int* value)
{
    const char* p = SkipBlanks(text);
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    if (!IsDigit(*p))
        return false;
    // strtol cannot find the limit: long has 64 bits here, so the 32-bit range is checked by hand.
    int64_t magnitude = 0;
    while (IsDigit(*p))
    {
        magnitude = magnitude * 10 + (*p++ - '0');
        // Checked after each digit, so magnitude cannot overflow its 64 bits however long the text
        // is. The limit is one above INT_MAX because -2147483648 is valid; the same magnitude
        // without a minus is refused below.
        if (magnitude > int64_t{INT_MAX} + 1)
            return false;
    }
    if (*SkipBlanks(p) != 0)
        return false;
    int64_t result = negative ? -magnitude : magnitude;
    if (result > INT_MAX)
        return false;
    *value = static_cast<int>(result);
    return true;
}

// A real number for the run-time conversion; the D exponents the syntax allows become e.
bool ParseAsciiReal(char* text, double* value)
{
    // The syntax check comes first because strtod alone would accept more, such as hexadecimal
    // numbers, "inf" or a number followed by other text.
    if (!IsRealSyntax(text))
        return false;
    for (char* p = text; *p != 0; ++p)
    {
        if (*p == 'D' || *p == 'd')
            *p = 'e';
    }
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // refuse a good number.
    errno = 0;
    double result = strtod(text, nullptr);
    if (errno == ERANGE)
        return false;
    *value = result;
    return true;
}

// Rounds x × scale to the nearest whole number, halves upward.
bool ScaleToInt(double x, double scale, int* value)
{
    // For tenths, 10.25 becomes 102.5, then 103; -0.25 becomes -2.5, then -2.
    double scaled = floor(x * scale + 0.5);
    if (!(scaled >= INT_MIN && scaled <= INT_MAX))
        return false;
    *value = static_cast<int>(scaled);
    return true;
}

} // namespace

bool ParseInteger(const char* text, int* value)
{
    *value = 0;
    char* ascii = FullWidthToAscii(text);
    if (ascii == nullptr)
        return false;
    bool ok = ParseAsciiInteger(ascii, value);
    FreeBlock(ascii);
    if (!ok)
        *value = 0;
    return ok;
}

bool IsRealSyntax(const char* text)
{
    if (text == nullptr)
        return false;
    const char* p = SkipBlanks(text);
    if (*p == '+' || *p == '-')
        ++p;
    int digits = 0;
    p = SkipDigits(p, &digits);
    if (*p == '.')
    {
        int fraction = 0;
        p = SkipDigits(p + 1, &fraction);
        // A point needs digits after it: ".5" passes and "5." does not.
        if (fraction == 0)
            return false;
        digits += fraction;
    }
    if (digits == 0)
        return false;
    if (*p == 'D' || *p == 'E' || *p == 'd' || *p == 'e')
    {
        ++p;
        if (*p == '+' || *p == '-')
            ++p;
        int exponent = 0;
        p = SkipDigits(p, &exponent);
        if (exponent == 0)
            return false;
    }
    return *SkipBlanks(p) == 0;
}

bool ParseReal(const char* text, double* value)
{
    *value = 0;
    char* ascii = FullWidthToAscii(text);
    if (ascii == nullptr)
        return false;
    bool ok = ParseAsciiReal(ascii, value);
    FreeBlock(ascii);
    if (!ok)
        *value = 0;
    return ok;
}

bool ParseTenths(const char* text, int* value)
{
    double x;
    if (ParseReal(text, &x) && ScaleToInt(x, 10, value))
        return true;
    *value = 0;
    return false;
}

bool ParseQuarters(const char* text, int* value)
{
    double x;
    if (ParseReal(text, &x) && ScaleToInt(x, 4, value))
        return true;
    *value = 0;
    return false;
}

char* FormatInteger(int n)
{
    char text[16];
    snprintf(text, sizeof text, "%d", n);
    return DuplicateString(text);
}

char* FormatTenths(int n)
{
    char text[24];
    // Widened before the sign is turned, since -INT_MIN does not fit an int. The sign is printed
    // apart because -5 / 10 is 0 and would lose it; -5 gives "-0.5".
    long magnitude = n < 0 ? -static_cast<long>(n) : n;
    snprintf(text, sizeof text, "%s%ld.%d", n < 0 ? "-" : "", magnitude / 10,
             static_cast<int>(magnitude % 10));
    return DuplicateString(text);
}

char* FormatQuarters(int n)
{
    // Sizes are at least 1; a negative value is shown as a minus sign and its magnitude.
    char text[24];
    long magnitude = n < 0 ? -static_cast<long>(n) : n;
    // 42 quarters give 42 / 4 = 10 and 2 * 25 = 50, shown as "10.50".
    snprintf(text, sizeof text, "%s%d.%02d", n < 0 ? "-" : "", static_cast<int>(magnitude / 4),
             static_cast<int>(magnitude % 4) * 25);
    return DuplicateString(text);
}
