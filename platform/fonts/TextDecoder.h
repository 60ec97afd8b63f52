#pragma once
// Decodes the program's bytes into Unicode characters for the font rasteriser, by the code page of a
// font's character set: SHIFTJIS_CHARSET as CP932, every other charset as CP1252.
#include "platform/win32/Types.h"

#include <cstdint>

struct DecodedChar {
    uint32_t unicode;   // 0 when the bytes do not decode: they stand for one default character
    uint16_t code;      // the program's character code: the byte, or lead * 256 + trail
    uint8_t byteCount;  // 1 or 2
};

class TextDecoder {
public:
    static bool IsLeadByte(BYTE b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
    static bool IsTrailByte(BYTE b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

    // The character at text[0], never reading past count (count >= 1).
    static DecodedChar Next(bool shiftJis, const BYTE* text, int count);

    // Unicode of a program code: a single byte in CP932 or CP1252, or a CP932 double-byte code; 0 if unassigned.
    static uint32_t ToUnicode(bool shiftJis, uint16_t code);

    // CP932 text (NUL-terminated) to UTF-8 and back; false when a character does not convert.
    static bool Cp932ToUtf8(const char* text, char* out, int outSize);
    static bool Utf8ToCp932(const char* text, char* out, int outSize);
};
