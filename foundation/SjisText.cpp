/*
 * Converts text between Shift-JIS bytes and 16-bit character codes, and copies byte strings
 * without splitting a double-byte character. The converters size their block for the worst case up
 * front, write in one pass and end the result with a 0. Results that are returned come from
 * AllocBlock and belong to the caller; CopyBoundedSjis writes into the caller's buffer instead.
 */
#include "foundation/SjisText.h"

#include <cstring>

#include "foundation/MemoryManager.h"

namespace {

// The ASCII character a double-byte code stands for, or 0.
char AsciiOfFullWidth(uint16_t code)
{
    // The search covers the printable characters, whose entries are all nonzero, so 0 is free to
    // mean that nothing matched.
    for (int c = 0x20; c < 0x7F; ++c)
    {
        if (FullWidthAsciiTable[c] == code)
            return static_cast<char>(c);
    }
    return 0;
}

} // namespace

// Indexed by the ASCII character: 'A' is 0x41 and its entry is 0x8260. Control characters have 0.
const uint16_t FullWidthAsciiTable[128] = {
    0,      0,      0,      0,      0,      0,      0,      0,      // 0x00
    0,      0,      0,      0,      0,      0,      0,      0,      // 0x08
    0,      0,      0,      0,      0,      0,      0,      0,      // 0x10
    0,      0,      0,      0,      0,      0,      0,      0,      // 0x18
    0x8140, 0x8149, 0x8168, 0x8194, 0x8190, 0x8193, 0x8195, 0x8166, // 0x20
    0x8169, 0x816A, 0x8196, 0x817B, 0x8143, 0x817C, 0x8144, 0x815E, // 0x28
    0x824F, 0x8250, 0x8251, 0x8252, 0x8253, 0x8254, 0x8255, 0x8256, // 0x30
    0x8257, 0x8258, 0x8146, 0x8147, 0x8183, 0x8181, 0x8184, 0x8148, // 0x38
    0x8197, 0x8260, 0x8261, 0x8262, 0x8263, 0x8264, 0x8265, 0x8266, // 0x40
    0x8267, 0x8268, 0x8269, 0x826A, 0x826B, 0x826C, 0x826D, 0x826E, // 0x48
    0x826F, 0x8270, 0x8271, 0x8272, 0x8273, 0x8274, 0x8275, 0x8276, // 0x50
    0x8277, 0x8278, 0x8279, 0x816D, 0x815F, 0x816E, 0x814F, 0x8151, // 0x58
    0x8165, 0x8281, 0x8282, 0x8283, 0x8284, 0x8285, 0x8286, 0x8287, // 0x60
    0x8288, 0x8289, 0x828A, 0x828B, 0x828C, 0x828D, 0x828E, 0x828F, // 0x68
    0x8290, 0x8291, 0x8292, 0x8293, 0x8294, 0x8295, 0x8296, 0x8297, // 0x70
    0x8298, 0x8299, 0x829A, 0x816F, 0x8162, 0x8170, 0x8150, 0,      // 0x78
};

// No byte yields more than one code, so length codes are enough room. Text beyond
// MaxConvertedCodes is cut, and count receives the number of codes without the final 0. Null or a
// negative length gives an empty result, not null.
CharCode* SjisToCodes(const char* bytes, int length, int* count)
{
    const unsigned char* in = reinterpret_cast<const unsigned char*>(bytes);
    if (length < 0 || in == nullptr)
        length = 0;
    int capacity = length < MaxConvertedCodes ? length : MaxConvertedCodes;
    CharCode* codes = static_cast<CharCode*>(AllocBlock((capacity + 1) * static_cast<int>(sizeof(CharCode))));
    int n = 0;
    for (int i = 0; i < length && n < capacity; ++i)
    {
        unsigned char b = in[i];
        // Carriage returns are dropped, so a CR LF pair leaves a single line feed.
        if (b == 0 || b == '\r')
            continue;
        if (IsSjisLeadByte(b))
        {
            // A lead byte with nothing behind it is dropped, since its character is incomplete.
            if (i + 1 >= length)
                break;
            unsigned char trail = in[++i];
            // The pair 82 A0 becomes 0x82A0. When the trail byte is not valid, both bytes are
            // lost.
            if (IsSjisTrailByte(trail))
                codes[n++] = static_cast<CharCode>(b << 8 | trail);
        }
        else if (IsHalfWidthKanaByte(b))
        {
            // The offset keeps these codes apart from plain bytes: B1 becomes 0x01B1, and
            // CodesToSjis gets B1 back from the low byte.
            codes[n++] = static_cast<CharCode>(0x0100 + b);
        }
        else
        {
            codes[n++] = b;
        }
    }
    codes[n] = 0;
    if (count != nullptr)
        *count = n;
    return codes;
}

CharCode* SjisStringToCodes(const char* string, int* count)
{
    return SjisToCodes(string, string != nullptr ? static_cast<int>(strlen(string)) : 0, count);
}

char* CodesToSjis(const CharCode* codes, int n, int* byteCount)
{
    if (codes == nullptr || n < 0)
        n = 0;
    // Every code gives at most two bytes, so the block need not be larger than that.
    long wanted = 2L * n;
    int capacity = wanted < MaxConvertedBytes ? static_cast<int>(wanted) : MaxConvertedBytes;
    char* out = static_cast<char*>(AllocBlock(capacity + 1));
    int length = 0;
    for (int i = 0; i < n; ++i)
    {
        CharCode code = codes[i];
        char pair[2];
        int size;
        int kind = CodeKindOf(code);
        // Tested before the kinds, because a line feed must go out as two bytes.
        if (code == LineFeedCode)
        {
            pair[0] = '\r';
            pair[1] = '\n';
            size = 2;
        }
        else if (kind == CodeKindSingleByte || kind == CodeKindHalfWidth)
        {
            pair[0] = static_cast<char>(code & 0xFF);
            size = 1;
        }
        else if (kind == CodeKindDoubleByte)
        {
            pair[0] = static_cast<char>(code >> 8);
            pair[1] = static_cast<char>(code & 0xFF);
            size = 2;
        }
        else
        {
            continue; // objects and codes that stand for no character have no text
        }
        // Stopping before the whole character keeps a pair from being cut in half at the limit.
        if (length + size > capacity)
            break;
        memcpy(out + length, pair, size);
        length += size;
    }
    out[length] = 0;
    if (byteCount != nullptr)
        *byteCount = length;
    return out;
}

// It is all or nothing: one double-byte character without an ASCII equivalent makes the result
// null. Single bytes are copied unchanged, so the output is never longer than the input.
char* FullWidthToAscii(const char* string)
{
    if (string == nullptr)
        return nullptr;
    const unsigned char* in = reinterpret_cast<const unsigned char*>(string);
    char* out = static_cast<char*>(AllocBlock(static_cast<int>(strlen(string)) + 1));
    int length = 0;
    while (*in != 0)
    {
        // A lead byte right before the terminating 0 is copied as a single byte; taking it as a
        // pair would step past the end.
        if (IsSjisLeadByte(in[0]) && in[1] != 0)
        {
            char ascii = AsciiOfFullWidth(static_cast<uint16_t>(in[0] << 8 | in[1]));
            if (ascii == 0)
            {
                FreeBlock(out);
                return nullptr;
            }
            out[length++] = ascii;
            in += 2;
        }
        else
        {
            out[length++] = static_cast<char>(*in++);
        }
    }
    out[length] = 0;
    return out;
}

// The size n includes the terminating 0. With n = 4, two double-byte characters do not fit: the
// first is copied, and the second would need bytes 2 and 3, leaving no room for the 0. With n of 0
// or less the destination stays untouched.
void CopyBoundedSjis(char* destination, const char* source, int n)
{
    if (destination == nullptr || n <= 0)
        return;
    const unsigned char* in = reinterpret_cast<const unsigned char*>(source != nullptr ? source : "");
    int length = 0;
    while (in[length] != 0)
    {
        unsigned char b = in[length];
        if (IsSjisLeadByte(b))
        {
            // An invalid trail byte also ends the copy, with what came before it kept.
            if (length + 2 > n - 1 || !IsSjisTrailByte(in[length + 1]))
                break;
            destination[length] = static_cast<char>(b);
            destination[length + 1] = static_cast<char>(in[length + 1]);
            length += 2;
        }
        else
        {
            if (length + 1 > n - 1)
                break;
            destination[length] = static_cast<char>(b);
            length += 1;
        }
    }
    destination[length] = 0;
}

char* DuplicateString(const char* string)
{
    if (string == nullptr)
        return nullptr;
    int size = static_cast<int>(strlen(string)) + 1;
    char* copy = static_cast<char*>(AllocBlock(size));
    memcpy(copy, string, size);
    return copy;
}

// Counts codes, not bytes, up to the 0; null counts as empty.
int WideLength(const CharCode* codes)
{
    int n = 0;
    if (codes != nullptr)
    {
        while (codes[n] != 0)
            ++n;
    }
    return n;
}
