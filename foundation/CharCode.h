#pragma once
// Character codes and attribute words of paragraph text.
#include "platform/win32/Types.h"

// A character: its high byte selects its kind through CodeKindTable.
typedef WORD CharCode;
// Beside every character and every paragraph end: derivation index and highlight bits.
typedef WORD AttrWord;

enum CodeKind {
  CodeKindNone = 0,
  CodeKindSingleByte = 1,
  CodeKindHalfWidth = 2,
  CodeKindDoubleByte = 3,
  CodeKindObject = 4,
};

extern const int CodeKindTable[256];

inline int CodeKindOf(CharCode code) { return CodeKindTable[code >> 8]; }
inline bool IsObjectCode(CharCode code) { return CodeKindOf(code) == CodeKindObject; }
inline WORD ObjectIdFromCode(CharCode code) { return code & 0x0FFF; }

const CharCode LineFeedCode = 10;

// Codes made from the bytes of plain text.
inline CharCode SingleByteCharCode(unsigned b) { return CharCode(b & 0xFF); }
// A byte from 0x80 up that begins no double-byte pair.
inline CharCode HalfWidthCharCode(unsigned b) { return CharCode((b & 0xFF) | 0x100); }
inline CharCode DoubleByteCharCode(unsigned lead, unsigned trail) { return CharCode((lead & 0xFF) << 8 | (trail & 0xFF)); }
inline CharCode CombineCharCode(unsigned a, unsigned b) { return CharCode(a | b); }

const AttrWord AttrDerivMask = 0x3FFF;
const AttrWord AttrCurrentHighlight = 0x8000;
const AttrWord AttrOtherHighlight = 0x4000;
const AttrWord AttrHighlightMask = AttrCurrentHighlight | AttrOtherHighlight;
