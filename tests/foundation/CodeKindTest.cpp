/*
 * Checks how a character code is sorted by kind and by word class. The kind follows from the high
 * byte, while the word class also depends on the low byte. Both tests run a table of codes and
 * print the failing code in hex.
 */
#include <gtest/gtest.h>

#include "foundation/CharCode.h"
#include "foundation/WordClass.h"

TEST(CodeKindTest, HighByteSelectsTheKind) {
  struct Case { CharCode code; int kind; } cases[] = {
      {0x0041, CodeKindSingleByte}, {0x00FF, CodeKindSingleByte}, {0x01B1, CodeKindHalfWidth},
      {0x0200, CodeKindNone},       {0x0F00, CodeKindNone},       {0x1001, CodeKindObject},
      {0x1FA0, CodeKindObject},     {0x2000, CodeKindNone},       {0x7FFF, CodeKindNone},
      {0x8140, CodeKindDoubleByte}, {0xFCFC, CodeKindDoubleByte}};
  for (const Case& c : cases) EXPECT_EQ(CodeKindOf(c.code), c.kind) << std::hex << c.code;
  // The object number is what remains below the leading 1: 0x1FA0 gives 0xFA0.
  EXPECT_EQ(ObjectIdFromCode(0x1FA0), 0xFA0);
}

TEST(WordClassTest, ClassesOfTheTable) {
  // Neighbouring codes mark where a class changes: 0x8156 is hiragana and 0x8157 kanji, 0x825F a
  // digit and 0x8260 a letter, 0x87FF other and 0x8800 kanji. Object codes and codes without a
  // kind fall under other.
  struct Case { CharCode code; WordClass cls; } cases[] = {
      {0, WordClassSpace},          {32, WordClassSpace},          {33, WordClassOther},
      {34, WordClassLetter},        {39, WordClassLetter},         {40, WordClassOther},
      {'0', WordClassDigit},        {'z', WordClassLetter},        {127, WordClassOther},
      {0xE9, WordClassLetter},      {0x01A0, WordClassSpace},      {0x01A5, WordClassOther},
      {0x01B1, WordClassHalfKatakana}, {0x8140, WordClassSpace},   {0x8152, WordClassHiragana},
      {0x8156, WordClassHiragana},  {0x8157, WordClassKanji},      {0x8158, WordClassKanji},
      {0x815B, WordClassKatakana},  {0x815C, WordClassOther},      {0x824F, WordClassDigit},
      {0x825F, WordClassDigit},     {0x8260, WordClassLetter},     {0x829F, WordClassHiragana},
      {0x8340, WordClassKatakana},  {0x839F, WordClassLetter},     {0x849F, WordClassOther},
      {0x87FF, WordClassOther},     {0x8800, WordClassKanji},      {0x1001, WordClassOther},
      {0x0300, WordClassOther}};
  for (const Case& c : cases) EXPECT_EQ(WordClassOf(c.code), c.cls) << std::hex << c.code;
}
