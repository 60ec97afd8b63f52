#pragma once
// Line-breaking classes of character codes; the line breaker looks pairs of them up.

#include <array>
#include <cstdint>

#include "foundation/SjisText.h"

enum BreakClass : uint8_t
{
    BreakOrdinary = 0,
    BreakOpening = 1,
    BreakClosing = 2,
    BreakSpace = 3,
    BreakControl = 4,
    BreakDigit = 5,
    BreakLetter = 6,
    BreakHalfWidthKana = 7,
    BreakHalfWidthSmallKana = 8,
    BreakHiragana = 9,
    BreakSmallHiragana = 10,
    BreakKatakana = 11,
    BreakSmallKatakana = 12,
    BreakKanji = 13,
    BreakKanjiIteration = 14,
    BreakObject = 15,
};

// The double-byte table covers 0x8140-0x839D; the codes above it are classed by range.
constexpr CharCode FirstTabledDoubleByte = 0x8140;
constexpr CharCode LastTabledDoubleByte = 0x839D;

constexpr int DoubleByteCount = LastTabledDoubleByte - FirstTabledDoubleByte + 1;

extern std::array<uint8_t, 256> SingleByteBreakClasses;             // by the code
extern std::array<uint8_t, 256> HalfWidthBreakClasses;              // by the low byte
extern std::array<uint8_t, DoubleByteCount> DoubleByteBreakClasses; // from FirstTabledDoubleByte

// Inline: the line breaker asks once for every character it lays out.
inline int BreakClassOf(CharCode code)
{
    switch (CodeKindOf(code))
    {
    case CodeKindSingleByte:
        return SingleByteBreakClasses[code];
    case CodeKindHalfWidth:
        return HalfWidthBreakClasses[code & 0xFF];
    case CodeKindObject:
        return BreakObject;
    case CodeKindDoubleByte:
        if (code < FirstTabledDoubleByte)
            return BreakOrdinary;
        if (code <= LastTabledDoubleByte)
            return DoubleByteBreakClasses[code - FirstTabledDoubleByte];
        return code <= 0x889E ? BreakLetter : BreakKanji;
    default:
        return BreakOrdinary;
    }
}

// With soft-zenkaku-space off, the full-width space and the half-width space 0xA0 break like ordinary
// characters.
void ApplySoftZenkakuSpaceOff();
