#pragma once
// Byte strings in the program's code page (CP932): double-byte stepping, comparison, copying
// and the Win32 formatting subset.

#include "platform/win32/Types.h"

#include <cstdarg>
#include <cstddef>

// CP932 rules whatever the host locale: lead bytes 0x81-0x9F and 0xE0-0xFC.
BOOL IsDBCSLeadByte(BYTE testChar);
// One character on; never past the terminating NUL (a lead byte before the NUL is one byte).
LPSTR CharNextA(LPCSTR current);
// The start of the character before `current`, found by scanning from `start`; `start` itself
// when `current` is at or before it.
LPSTR CharPrevA(LPCSTR start, LPCSTR current);

int lstrcmpA(LPCSTR first, LPCSTR second);
// Folds ASCII letters only; the two bytes of a double-byte character are compared as they are,
// so a trail byte in the letter range is never folded.
int lstrcmpiA(LPCSTR first, LPCSTR second);
int lstrlenA(LPCSTR text);
// Copies at most maxLength - 1 bytes and always terminates (nothing is written for 0).
LPSTR lstrcpynA(LPSTR destination, LPCSTR source, int maxLength);

// Formatting: %d %i %u %x %X %c %s and %%, flags '-' '0' '#', width, precision, 'l' and 'h'.
// 'l' reads a 32-bit LONG, as on Win32. No floating point. The output is cut to size - 1 bytes
// and always terminated; the result is the number of bytes stored without the terminator.
int wvnsprintfA(LPSTR buffer, int size, LPCSTR format, va_list arguments);
int wnsprintfA(LPSTR buffer, int size, LPCSTR format, ...);

// wsprintfA and wvsprintfA take no size on Win32. Here they accept only a real array, whose size
// bounds the output; a plain pointer has to go through wnsprintfA with its size.
template <size_t N>
inline int wvsprintfA(char (&buffer)[N], LPCSTR format, va_list arguments)
{
    static_assert(N > 0 && N <= 0x7FFFFFFF);
    return wvnsprintfA(buffer, static_cast<int>(N), format, arguments);
}

template <size_t N>
inline int wsprintfA(char (&buffer)[N], LPCSTR format, ...)
{
    static_assert(N > 0 && N <= 0x7FFFFFFF);
    va_list arguments;
    va_start(arguments, format);
    int length = wvnsprintfA(buffer, static_cast<int>(N), format, arguments);
    va_end(arguments);
    return length;
}
