/*
 * Sorts a character code into the class that word motion groups by. The kind of code picks one of
 * three sets of ranges, whose tests run top down with the leftovers at the end.
 */
#include "foundation/WordClass.h"

namespace {
WordClass SingleByteClass(unsigned byte) {
  if (byte <= 32) return WordClassSpace;
  if (byte >= 48 && byte <= 57) return WordClassDigit;
  // The quote bytes 34 and 39 count as letters, which keeps "don't" a single word.
  if (byte == 34 || byte == 39 || (byte >= 65 && byte <= 90) || (byte >= 97 && byte <= 122) || byte >= 128)
    return WordClassLetter;
  return WordClassOther;
}

WordClass HalfWidthClass(CharCode code) {
  if (code == 0x01A0) return WordClassSpace;
  if (code >= 0x01A1 && code <= 0x01A5) return WordClassOther;
  return WordClassHalfKatakana;
}

WordClass DoubleByteClass(CharCode code) {
  if (code == 0x8140) return WordClassSpace;
  if (code >= 0x8152 && code <= 0x8156) return WordClassHiragana;
  if (code == 0x8157 || code == 0x8158) return WordClassKanji;
  if (code == 0x815B) return WordClassKatakana;
  if (code >= 0x824F && code <= 0x825F) return WordClassDigit;
  if (code >= 0x8260 && code <= 0x829E) return WordClassLetter;
  if (code >= 0x829F && code <= 0x833F) return WordClassHiragana;
  if (code >= 0x8340 && code <= 0x839E) return WordClassKatakana;
  if (code >= 0x839F && code <= 0x849E) return WordClassLetter;
  // Codes from 0x849F to 0x87FF match no test and fall through to WordClassOther, while everything
  // higher is kanji.
  if (code > 0x87FF) return WordClassKanji;
  return WordClassOther;
}
}  // namespace

WordClass WordClassOf(CharCode code) {
  switch (CodeKindOf(code)) {
    case CodeKindSingleByte: return SingleByteClass(code);
    case CodeKindHalfWidth: return HalfWidthClass(code);
    case CodeKindDoubleByte: return DoubleByteClass(code);
    default: return WordClassOther;
  }
}
