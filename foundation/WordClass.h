#pragma once
// Classes of characters for word motion: a word is a run of one class.
#include "foundation/CharCode.h"

enum WordClass {
  WordClassOther = 0,  // punctuation and symbols: a word is a run of one same code
  WordClassSpace = 1,
  WordClassDigit = 2,
  WordClassLetter = 3,
  WordClassHalfKatakana = 4,
  WordClassHiragana = 5,
  WordClassKatakana = 6,
  WordClassKanji = 7,
};

WordClass WordClassOf(CharCode code);
