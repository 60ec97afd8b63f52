/*
 * Formats printf-style text into a buffer of fixed size. wnsprintfA hands its arguments to
 * wvnsprintfA, which walks the format once, reads each conversion into a FieldFormat and sends the
 * value through PutNumber or PutField. All output ends in BoundedOutput, which clips it, and
 * Finish must come last because it writes the NUL. The result is the number of bytes stored, not
 * the length the full text would have had.
 */
#include "platform/win32/Strings.h"

#include <cstdint>
#include <cstring>

namespace {

// Appends to a fixed buffer and silently drops whatever does not fit, keeping room for the NUL.
class BoundedOutput {
public:
    // One byte is set aside for the NUL, so `size` must be at least 1; wvnsprintfA returns before
    // this for less.
    BoundedOutput(char* buffer, int size) : buffer_(buffer), capacity_(size - 1) {}

    void Put(char c)
    {
        if (length_ < capacity_)
            buffer_[length_++] = c;
        else
            cut_ = true;
    }
    void Repeat(char c, int count)
    {
        for (int i = 0; i < count; ++i)
            Put(c);
    }
    void Append(const char* text, int count)
    {
        for (int i = 0; i < count; ++i)
            Put(text[i]);
    }
    int Finish()
    {
        // Cut at the end of the buffer, the output never ends with half a double-byte character.
        if (cut_) {
            // Walks from the start because a trail byte can have the value of a lead byte. With 61
            // 62 82 stored and the trail byte dropped, the walk stops at 2 and the lone 82 is
            // removed.
            int whole = 0;
            while (whole < length_) {
                int step = IsDBCSLeadByte(static_cast<BYTE>(buffer_[whole])) ? 2 : 1;
                if (whole + step > length_)
                    break;
                whole += step;
            }
            length_ = whole;
        }
        buffer_[length_] = '\0';
        return length_;
    }

private:
    char* buffer_;
    int capacity_;
    int length_ = 0;
    bool cut_ = false;
};

// A precision of -1 means none was given, which differs from 0: "%.0s" prints nothing, while "%s"
// prints the whole text.
struct FieldFormat {
    bool leftAlign = false;
    bool zeroPad = false;
    bool alternate = false;
    int width = 0;
    int precision = -1;
};

void PutField(BoundedOutput& out, const FieldFormat& field, const char* prefix, const char* body, int bodyLength,
              int zeros)
{
    int prefixLength = static_cast<int>(std::strlen(prefix));
    // `zeros` are the digits that the precision asks for, apart from the padding: "%6.3d" with 42
    // has one such zero and 3 spaces, giving "   042".
    int padding = field.width - prefixLength - zeros - bodyLength;
    if (padding < 0)
        padding = 0;
    // Left alignment or a precision overrides the 0 flag. Zero padding goes after the prefix, so
    // "%05d" with -42 gives "-0042"; space padding goes before it.
    bool padWithZeros = field.zeroPad && !field.leftAlign && field.precision < 0;
    if (!field.leftAlign && !padWithZeros)
        out.Repeat(' ', padding);
    out.Append(prefix, prefixLength);
    if (padWithZeros)
        out.Repeat('0', padding);
    out.Repeat('0', zeros);
    out.Append(body, bodyLength);
    if (field.leftAlign)
        out.Repeat(' ', padding);
}

void PutNumber(BoundedOutput& out, const FieldFormat& field, uint32_t magnitude, bool negative, unsigned base,
               bool upper)
{
    const char* digitsOf = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    // Filled from the last digit to the first. 32 bits need at most 10 decimal digits, so 16
    // places are enough.
    char digits[16];
    int count = 0;
    // Tested at the end of the loop so that zero still yields one digit.
    do {
        digits[count++] = digitsOf[magnitude % base];
        magnitude /= base;
    } while (magnitude != 0);
    char body[16];
    for (int i = 0; i < count; ++i)
        body[i] = digits[count - 1 - i];
    int zeros = field.precision > count ? field.precision - count : 0;
    const char* prefix = "";
    // The 0x prefix is left out for zero: "%#x" gives "0xff" for 255 but "0" for 0.
    if (negative)
        prefix = "-";
    else if (field.alternate && base == 16 && !(count == 1 && body[0] == '0'))
        prefix = upper ? "0X" : "0x";
    PutField(out, field, prefix, body, count, zeros);
}

} // namespace

int wvnsprintfA(LPSTR buffer, int size, LPCSTR format, va_list arguments)
{
    if (buffer == nullptr || size <= 0)
        return 0;
    BoundedOutput out(buffer, size);
    if (format == nullptr)
        return out.Finish();
    va_list args;
    // Reads from a copy, so the caller's own list is not advanced.
    va_copy(args, arguments);
    const char* p = format;
    while (*p != '\0') {
        if (*p != '%') {
            out.Put(*p++);
            continue;
        }
        const char* start = p++;
        FieldFormat field;
        // Flags may come in any order and be repeated. A leading 0 is taken here, so the width
        // starts at the first other digit.
        for (;; ++p) {
            if (*p == '-')
                field.leftAlign = true;
            else if (*p == '0')
                field.zeroPad = true;
            else if (*p == '#')
                field.alternate = true;
            else
                break;
        }
        // Stops taking digits once the width reaches 100000, which keeps it from overflowing. The
        // next loop skips the remaining digits, so they are not mistaken for the conversion
        // letter.
        while (*p >= '0' && *p <= '9' && field.width < 100000)
            field.width = field.width * 10 + (*p++ - '0');
        while (*p >= '0' && *p <= '9')
            ++p;
        if (*p == '.') {
            ++p;
            // A point without digits means precision 0.
            field.precision = 0;
            while (*p >= '0' && *p <= '9' && field.precision < 100000)
                field.precision = field.precision * 10 + (*p++ - '0');
            while (*p >= '0' && *p <= '9')
                ++p;
        }
        // With 'h' the value is cut to 16 bits after it is read, so "%hd" prints 65537 as 1.
        bool isShort = false;
        if (*p == 'l')
            ++p;
        else if (*p == 'h') {
            isShort = true;
            ++p;
        }
        switch (*p) {
        case 'd':
        case 'i': {
            int32_t value = static_cast<int32_t>(va_arg(args, int));
            if (isShort)
                value = static_cast<int16_t>(value);
            // Negates as unsigned, because the lowest value, -2147483648, has no positive
            // counterpart in int32_t.
            uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
            PutNumber(out, field, magnitude, value < 0, 10, false);
            break;
        }
        case 'u':
        case 'x':
        case 'X': {
            uint32_t value = static_cast<uint32_t>(va_arg(args, unsigned int));
            if (isShort)
                value = static_cast<uint16_t>(value);
            PutNumber(out, field, value, false, *p == 'u' ? 10 : 16, *p == 'X');
            break;
        }
        case 'c': {
            char c = static_cast<char>(va_arg(args, int));
            PutField(out, field, "", &c, 1, 0);
            break;
        }
        case 's': {
            const char* text = va_arg(args, const char*);
            if (text == nullptr)
                text = "(null)";
            int length = 0;
            while (text[length] != '\0' && (field.precision < 0 || length < field.precision))
                ++length;
            PutField(out, field, "", text, length, 0);
            break;
        }
        case '%':
            out.Put('%');
            break;
        case '\0':
            // A lone '%' at the end is printed as it stands.
            out.Append(start, static_cast<int>(p - start));
            // Leaves `p` on the NUL so that the loop ends; the step after the switch would carry
            // it past the end of the format.
            continue;
        default:
            // An unknown conversion is printed as it stands, consuming no argument.
            out.Append(start, static_cast<int>(p + 1 - start));
            break;
        }
        ++p;
    }
    va_end(args);
    return out.Finish();
}

int wnsprintfA(LPSTR buffer, int size, LPCSTR format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    int length = wvnsprintfA(buffer, size, format, arguments);
    va_end(arguments);
    return length;
}
