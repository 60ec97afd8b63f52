#include "foundation/BreakClass.h"


namespace {

constexpr std::array<uint8_t, 256> MakeSingleByteClasses() {
  std::array<uint8_t, 256> t{};  // the control codes and & * + - / = \ ^ _ ~ ` | stay ordinary
  t[0x00] = kBreakControl;
  t['\n'] = kBreakControl;
  t['\t'] = kBreakSpace;
  t[' '] = kBreakSpace;
  for (char c : {'#', '$', '%', '(', '<', '[', '{', '@'}) t[static_cast<uint8_t>(c)] = kBreakOpening;
  for (char c : {'!', ')', ',', '.', ':', ';', '>', '?', ']', '}'}) t[static_cast<uint8_t>(c)] = kBreakClosing;
  for (int c = '0'; c <= '9'; ++c) t[c] = kBreakDigit;
  for (int c = 'A'; c <= 'Z'; ++c) t[c] = kBreakLetter;
  for (int c = 'a'; c <= 'z'; ++c) t[c] = kBreakLetter;
  t['"'] = kBreakLetter;
  t['\''] = kBreakLetter;
  for (int c = 0x80; c <= 0xFF; ++c) t[c] = kBreakLetter;
  return t;
}

constexpr std::array<uint8_t, 256> MakeHalfWidthClasses() {
  std::array<uint8_t, 256> t{};
  t[0xA0] = kBreakSpace;
  t[0xA1] = kBreakClosing;
  t[0xA2] = kBreakOpening;
  for (int c = 0xA3; c <= 0xA5; ++c) t[c] = kBreakClosing;
  t[0xA6] = kBreakHalfWidthKana;
  for (int c = 0xA7; c <= 0xB0; ++c) t[c] = kBreakHalfWidthSmallKana;
  for (int c = 0xB1; c <= 0xDD; ++c) t[c] = kBreakHalfWidthKana;
  t[0xDE] = kBreakHalfWidthSmallKana;
  t[0xDF] = kBreakHalfWidthSmallKana;
  return t;
}

constexpr CharCode kSmallHiragana[] = {0x829F, 0x82A1, 0x82A3, 0x82A5, 0x82A7,
                                       0x82C1, 0x82E1, 0x82E3, 0x82E5, 0x82EC};
constexpr CharCode kSmallKatakana[] = {0x8340, 0x8342, 0x8344, 0x8346, 0x8348, 0x8362,
                                       0x8383, 0x8385, 0x8387, 0x838E, 0x8395, 0x8396};

constexpr std::array<uint8_t, kDoubleByteCount> MakeDoubleByteClasses() {
  std::array<uint8_t, kDoubleByteCount> t{};
  auto set = [&t](int first, int last, uint8_t cls) {
    for (int c = first; c <= last; ++c) t[c - kFirstTabledDoubleByte] = cls;
  };
  set(0x8140, 0x8140, kBreakSpace);
  set(0x8141, 0x8149, kBreakClosing);
  set(0x814A, 0x814B, kBreakSmallHiragana);
  set(0x8152, 0x8156, kBreakSmallHiragana);
  set(0x8157, 0x8158, kBreakKanjiIteration);
  set(0x815B, 0x815B, kBreakSmallKatakana);
  set(0x8163, 0x8164, kBreakClosing);
  set(0x818B, 0x818D, kBreakClosing);
  for (int c = 0x8165; c <= 0x8179; c += 2) set(c, c, kBreakOpening);
  for (int c = 0x8166; c <= 0x817A; c += 2) set(c, c, kBreakClosing);
  set(0x818E, 0x8198, kBreakOpening);
  set(0x824F, 0x8258, kBreakDigit);
  set(0x8260, 0x829A, kBreakLetter);
  set(0x829F, 0x82F1, kBreakHiragana);
  for (CharCode c : kSmallHiragana) set(c, c, kBreakSmallHiragana);
  set(0x8340, 0x8396, kBreakKatakana);
  for (CharCode c : kSmallKatakana) set(c, c, kBreakSmallKatakana);
  return t;
}

}  // namespace

// Variables, not constants: the space setting rewrites two entries at start-up.
constinit std::array<uint8_t, 256> SingleByteBreakClasses = MakeSingleByteClasses();
constinit std::array<uint8_t, 256> HalfWidthBreakClasses = MakeHalfWidthClasses();
constinit std::array<uint8_t, kDoubleByteCount> DoubleByteBreakClasses = MakeDoubleByteClasses();

int BreakClassOf(CharCode code) {
  unsigned high = code >> 8;
  if (high == 0x00) return SingleByteBreakClasses[code];
  if (high == 0x01) return HalfWidthBreakClasses[code & 0xFF];
  if (high >= 0x10 && high <= 0x1F) return kBreakObject;
  if (high < 0x80) return kBreakOrdinary;
  if (code < kFirstTabledDoubleByte) return kBreakOrdinary;
  if (code <= kLastTabledDoubleByte) return DoubleByteBreakClasses[code - kFirstTabledDoubleByte];
  if (code <= 0x889E) return kBreakLetter;
  return kBreakKanji;
}

void ApplySoftZenkakuSpaceOff() {
  DoubleByteBreakClasses[0x8140 - kFirstTabledDoubleByte] = kBreakOrdinary;
  HalfWidthBreakClasses[0xA0] = kBreakOrdinary;
}
