#pragma once
// The layer's own conversions between the program's code pages and the host's UTF-8.
// Program text is CP932 (Shift-JIS with the NEC and IBM rows); Latin faces decode their
// bytes as CP1252. Nothing of the program includes this header: it serves the layer where
// it meets the host (file names, fonts, X11).

#include <cstdint>
#include <string>
#include <string_view>

namespace pn::text {

// Whole-string conversions. They fail (and leave `out` empty) when a byte sequence has no
// counterpart in the target code page, so that no name is ever silently altered.
bool Cp932ToUtf8(std::string_view cp932, std::string& out);
// One code point in UTF-8.
std::string EncodeUtf8(uint32_t codePoint);
bool Utf8ToCp932(std::string_view utf8, std::string& out);
bool Cp1252ToUtf8(std::string_view cp1252, std::string& out);
bool Utf8ToCp1252(std::string_view utf8, std::string& out);

// One CP932 character: a single byte (0x00-0xFF) or lead * 256 + trail. Returns the Unicode
// code point, or 0 when the code is not a CP932 character (0 itself maps to 0).
uint32_t Cp932CharToUnicode(unsigned code);
// The CP932 code of a code point (single byte or lead * 256 + trail), 0 when CP932 has none.
unsigned UnicodeToCp932Char(uint32_t codePoint);

// Appends one code point in UTF-8.
void AppendUtf8(uint32_t codePoint, std::string& out);
// Writes one code point in UTF-8 into `out`, which has room for four bytes; the bytes written.
int WriteUtf8(uint32_t codePoint, char* out);

// One CP1252 byte. The five bytes CP1252 leaves undefined decode to the C1 control of the same
// value, as Windows does, so every byte has a code point.
uint32_t Cp1252ByteToUnicode(unsigned char byte);

} // namespace pn::text
