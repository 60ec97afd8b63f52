#pragma once
// Line-breaking classes of character codes; the line breaker looks pairs of them up.

#include <array>
#include <cstdint>

#include "foundation/SjisText.h"

enum BreakClass : uint8_t {
  kBreakOrdinary = 0,
  kBreakOpening = 1,
  kBreakClosing = 2,
  kBreakSpace = 3,
  kBreakControl = 4,
  kBreakDigit = 5,
  kBreakLetter = 6,
  kBreakHalfWidthKana = 7,
  kBreakHalfWidthSmallKana = 8,
  kBreakHiragana = 9,
  kBreakSmallHiragana = 10,
  kBreakKatakana = 11,
  kBreakSmallKatakana = 12,
  kBreakKanji = 13,
  kBreakKanjiIteration = 14,
  kBreakObject = 15,
};

// The double-byte table covers 0x8140-0x839D; the codes above it are classed by range.
constexpr CharCode kFirstTabledDoubleByte = 0x8140;
constexpr CharCode kLastTabledDoubleByte = 0x839D;

constexpr int kDoubleByteCount = kLastTabledDoubleByte - kFirstTabledDoubleByte + 1;

extern std::array<uint8_t, 256> SingleByteBreakClasses;    // by the code
extern std::array<uint8_t, 256> HalfWidthBreakClasses;     // by the low byte
extern std::array<uint8_t, kDoubleByteCount> DoubleByteBreakClasses;  // from kFirstTabledDoubleByte

int BreakClassOf(CharCode code);

// With soft-zenkaku-space off, the full-width space and the half-width space 0xA0 break like ordinary characters.
void ApplySoftZenkakuSpaceOff();
