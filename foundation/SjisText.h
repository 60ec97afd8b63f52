#pragma once
// Shift-JIS bytes and the 16-bit character codes of the text model.

#include <cstdint>

#include "foundation/CharCode.h"

// The Shift-JIS byte classes, independent of the host locale.
inline bool IsSjisLeadByte(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
inline bool IsSjisTrailByte(unsigned char b)
{
    return b >= 0x40 && b <= 0xFC && b != 0x7F;
}
inline bool IsHalfWidthKanaByte(unsigned char b)
{
    return b >= 0xA0 && b <= 0xDF;
}

// The longest results of the converters: their blocks must stay within the allocator's size classes.
constexpr int MaxConvertedCodes = 16367;
constexpr int MaxConvertedBytes = 32734;

// ASCII code -> the double-byte character that stands for it, 0 where none.
extern const uint16_t FullWidthAsciiTable[128];

// A new 0-terminated array of codes (AllocBlock); *count excludes the terminator.
CharCode* SjisToCodes(const char* bytes, int length, int* count);
CharCode* SjisStringToCodes(const char* string, int* count);

// A new 0-terminated byte string (AllocBlock); *byteCount is the length of the text.
char* CodesToSjis(const CharCode* codes, int n, int* byteCount);

// A new string with full-width characters replaced by their ASCII forms; null when one has none.
char* FullWidthToAscii(const char* string);

// Copies at most n - 1 bytes and a terminating 0, never splitting a double-byte character.
void CopyBoundedSjis(char* destination, const char* source, int n);

char* DuplicateString(const char* string);
int WideLength(const CharCode* codes);
