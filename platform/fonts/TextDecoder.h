#pragma once
// Decodes the program's bytes into Unicode characters for the font rasteriser, by the code page of a
// font's character set: SHIFTJIS_CHARSET as CP932, every other charset as CP1252.
#include "platform/win32/Types.h"

#include <cstdint>

class TextDecoder {
public:
    static bool IsLeadByte(BYTE b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
    static bool IsTrailByte(BYTE b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

    // Unicode of a program code: a single byte in CP932 or CP1252, or a CP932 double-byte code
    // (lead * 256 + trail); 0 when the code is no character (a lone lead byte, an unassigned pair).
    static uint32_t ToUnicode(bool shiftJis, uint16_t code);

    // A host name (UTF-8) in CP932, NUL-terminated; false when a character has no CP932 form or the
    // result does not fit.
    static bool Utf8ToCp932(const char* text, char* out, int outSize);
};
