/*
 * String functions that take a CP932 lead byte and the byte after it as one character.
 * IsDBCSLeadByte decides what starts a pair; CharNextA steps by it, CharPrevA finds its way by
 * repeating CharNextA, and lstrcmpiA uses it to keep trail bytes from being folded. The length and
 * copy functions count plain bytes.
 */
#include "platform/win32/Strings.h"

#include <cstring>

BOOL IsDBCSLeadByte(BYTE testChar)
{
    return (testChar >= 0x81 && testChar <= 0x9F) || (testChar >= 0xE0 && testChar <= 0xFC);
}

LPSTR CharNextA(LPCSTR current)
{
    if (current == nullptr)
        return nullptr;
    if (*current == '\0')
        return const_cast<LPSTR>(current);
    // A lead byte right before the NUL counts as one byte, or the step would jump over the
    // terminator.
    if (IsDBCSLeadByte(static_cast<BYTE>(current[0])) && current[1] != '\0')
        return const_cast<LPSTR>(current + 2);
    return const_cast<LPSTR>(current + 1);
}

LPSTR CharPrevA(LPCSTR start, LPCSTR current)
{
    if (start == nullptr || current == nullptr || current <= start)
        return const_cast<LPSTR>(start);
    // Scans from the start, because a byte alone does not tell whether it is a trail byte. With 41
    // 83 5C and `current` at offset 3, the steps reach 1 and then 3, so the answer is offset 1,
    // not the 5C.
    LPCSTR scan = start;
    for (;;) {
        LPCSTR next = CharNextA(scan);
        // An embedded NUL before `current` does not stop the scan: step over it as one byte.
        if (next == scan)
            next = scan + 1;
        if (next >= current)
            return const_cast<LPSTR>(scan);
        scan = next;
    }
}

int lstrcmpA(LPCSTR first, LPCSTR second)
{
    if (first == nullptr || second == nullptr)
        return (first == second) ? 0 : (first == nullptr ? -1 : 1);
    int result = std::strcmp(first, second);
    // Reduces the result to -1, 0 or 1, since strcmp promises only the sign.
    return (result > 0) - (result < 0);
}

static unsigned char FoldAscii(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

int lstrcmpiA(LPCSTR first, LPCSTR second)
{
    if (first == nullptr || second == nullptr)
        return (first == second) ? 0 : (first == nullptr ? -1 : 1);
    const unsigned char* a = reinterpret_cast<const unsigned char*>(first);
    const unsigned char* b = reinterpret_cast<const unsigned char*>(second);
    for (;;) {
        bool doubleA = IsDBCSLeadByte(a[0]) && a[1] != 0;
        bool doubleB = IsDBCSLeadByte(b[0]) && b[1] != 0;
        unsigned char ca = doubleA ? a[0] : FoldAscii(a[0]);
        unsigned char cb = doubleB ? b[0] : FoldAscii(b[0]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
        // The first bytes are equal but only one is followed by a trail byte; the other string
        // ends here, so the longer one is greater.
        if (doubleA != doubleB)
            return doubleA ? 1 : -1;
        if (doubleA) {
            if (a[1] != b[1])
                return a[1] < b[1] ? -1 : 1;
            a += 2;
            b += 2;
        } else {
            ++a;
            ++b;
        }
    }
}

int lstrlenA(LPCSTR text)
{
    return text == nullptr ? 0 : static_cast<int>(std::strlen(text));
}

LPSTR lstrcpynA(LPSTR destination, LPCSTR source, int maxLength)
{
    if (destination == nullptr || maxLength <= 0)
        return destination;
    int count = 0;
    // The limit includes the NUL: "abcdef" with 4 gives "abc". A null source gives an empty
    // string.
    if (source != nullptr)
        while (count < maxLength - 1 && source[count] != '\0') {
            destination[count] = source[count];
            ++count;
        }
    destination[count] = '\0';
    return destination;
}
