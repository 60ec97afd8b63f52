#pragma once
// Numbers spelled for variable text: half-width digits, full-width digits, or kanji numerals
// with their place units. Every text returned is a new 0-terminated string of character codes
// from AllocBlock (free it with FreeBlock).

#include "foundation/SjisText.h"

// The number forms a page number or a date-and-time part is shown in.
enum NumberForm : int
{
    NumberFormHalfWidth = 512,
    NumberFormFullWidth = 513,
    NumberFormKanji = 514,
};

// FormatNumberText flags.
enum NumberTextFlag : unsigned
{
    NumberTextKanjiUnits = 0x10,
    NumberTextKanjiDigits = 0x40,  // implies full width
    NumberTextFullWidth = 0x80,
};

// The decimal text of n ("%d") in the form; an unknown form counts as half-width.
CharCode* FormatVariableNumber(int n, int form);
// The same with at least two digits ("%02d").
CharCode* FormatVariableNumber2(int n, int form);

// A decimal text (an optional leading minus, then digits) in double-byte characters; a minus
// becomes parentheses around the number. Null when the text is not such a number.
CharCode* FormatNumberText(const char* text, unsigned flags);

// Appends one digit ('0'-'9') to a Shift-JIS text at *out: a kanji with the kanji-digit flag, a
// full-width digit with the full-width flag, else the digit byte itself.
void AppendDigitText(char** out, char digit, unsigned flags);

// The kanji of a weekday, 0 Sunday to 6 Saturday; null outside 0-6.
CharCode* WeekdayText(int weekday);

// Turns a 0-terminated Shift-JIS string, in place, into 0-terminated 16-bit codes (lead byte
// x 256 + trail byte). The buffer must hold 2 bytes per character and 2 for the end; read as
// codes afterwards it must be 2-byte aligned, as every AllocBlock block is. The text ends at the
// first byte that does not begin a whole double-byte character.
void PackDoubleByteText(char* text);
