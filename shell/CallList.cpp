/*
 * Builds call texts and parses them back, both in the shared settings buffer. Writing runs from
 * CallListBegin through the appends to CallListWriteEnd; reading runs from CallListLoad through
 * CallListNext until it returns false. Loading overwrites a text being built, so the two must not
 * be interleaved. The parser puts terminators into the buffer, and the names and strings it hands
 * out point there, valid only until the buffer is next written.
 */
#include "shell/CallList.h"

#include <climits>
#include <cstdarg>
#include <cstring>
#include <string>

#include "platform/win32/Strings.h"
#include "shell/SettingsFile.h"

namespace {

// Appends are ignored unless begun is set. The length excludes the terminator, and reading is the
// parser's position, null when nothing is loaded.
bool begun = false;
int length = 0;
char* reading = nullptr;

bool IsBlank(char c)
{
    return c == ' ' || (c >= 9 && c <= 13);
}

char* SkipBlanks(char* p)
{
    while (IsBlank(*p))
        ++p;
    return p;
}

// Appends whole or not at all: the buffer keeps its terminator.
void AppendText(const char* text, int textLength)
{
    if (!begun || SettingsBuffer == nullptr)
        return;
    // One byte is reserved for the terminator: with a size of 100 and 90 bytes used, 9 more fit
    // and 10 do not.
    if (textLength > SettingsBufferSize - 1 - length)
        return;
    std::memcpy(SettingsBuffer + length, text, textLength);
    length += textLength;
    SettingsBuffer[length] = 0;
}

// Decimal, saturating instead of overflowing; text that is no number gives 0.
int32_t ReadNumber(const char* p, const char* end)
{
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+'))
        negative = *p++ == '-';
    int64_t magnitude = 0;
    while (p < end && *p >= '0' && *p <= '9')
    {
        magnitude = magnitude * 10 + (*p++ - '0');
        // Capping after each digit keeps the next multiplication within 64 bits. The cap is one
        // above INT_MAX so that -2147483648 comes out exactly, while 3000000000 ends as
        // 2147483647.
        if (magnitude > int64_t{INT_MAX} + 1)
            magnitude = int64_t{INT_MAX} + 1;
    }
    int64_t value = negative ? -magnitude : magnitude;
    if (value > INT_MAX)
        value = INT_MAX;
    return static_cast<int32_t>(value);
}

} // namespace

void CallListBegin()
{
    begun = SettingsBuffer != nullptr;
    length = 0;
    if (begun)
        SettingsBuffer[0] = 0;
}

void CallListAppend(const CallRecord& call)
{
    // The leading blank separates this call from the one before; the reader skips it. The call is
    // put together here first so that AppendText can take or refuse it in one piece.
    std::string text = " ";
    text += call.name;
    if (call.argumentCount > 0)
    {
        text += "(";
        for (int i = 0; i < call.argumentCount && i < CallArgumentLimit; ++i)
        {
            const CallArgument& argument = call.arguments[i];
            if (i > 0)
                text += ", ";
            if (argument.isString)
            {
                text += '"';
                // Byte by byte, as the reader undoes it: a trail byte 0x5C is escaped like a backslash.
                for (const char* p = argument.text != nullptr ? argument.text : ""; *p != 0; ++p)
                {
                    if (*p == '"' || *p == '\\')
                        text += '\\';
                    text += *p;
                }
                text += '"';
            }
            else
            {
                text += std::to_string(argument.number);
            }
        }
        text += ")";
    }
    AppendText(text.data(), static_cast<int>(text.size()));
}

void CallListPrintf(const char* format, ...)
{
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    int written = wvnsprintfA(text, sizeof text, format, arguments);
    va_end(arguments);
    AppendText(text, written);
}

// If nothing was begun, the key keeps its old value. Afterwards a new CallListBegin is needed
// before anything can be appended.
void CallListWriteEnd(const char* key)
{
    if (begun && SettingsBuffer != nullptr)
        WriteProfileString(key, SettingsBuffer);
    begun = false;
    length = 0;
}

const char* CallListText()
{
    return begun ? SettingsBuffer : nullptr;
}

void CallListLoad(const char* text)
{
    reading = nullptr;
    if (SettingsBuffer == nullptr || text == nullptr)
        return;
    if (text != SettingsBuffer)
    {
        size_t size = std::strlen(text);
        // A longer text is cut to what the buffer holds. The move below allows for a source that
        // lies inside the buffer itself.
        if (size > static_cast<size_t>(SettingsBufferSize - 1))
            size = SettingsBufferSize - 1;
        std::memmove(SettingsBuffer, text, size);
        SettingsBuffer[size] = 0;
    }
    reading = SettingsBuffer;
}

// Parses one call and leaves the position behind it. A missing closing parenthesis is accepted:
// the text's end closes the call.
bool CallListNext(CallRecord* call)
{
    call->name = "";
    call->argumentCount = 0;
    if (reading == nullptr)
        return false;
    char* p = SkipBlanks(reading);
    if (*p == 0)
    {
        reading = p;
        return false;
    }
    call->name = p;
    while (*p != 0 && !IsBlank(*p) && *p != '(')
        ++p;
    // The stop character is saved, and the parenthesis looked for, before the terminator goes in,
    // because in "size(8, 20)" the terminator replaces the parenthesis itself. In "size (8, 20)"
    // it replaces the blank.
    char stop = *p;
    char* nameEnd = p;
    if (stop != 0 && stop != '(')
        p = SkipBlanks(p + 1);
    bool hasArguments = *p == '(';
    *nameEnd = 0;
    if (!hasArguments)
    {
        reading = stop == 0 ? nameEnd : p;
        return true;
    }
    ++p;
    for (;;)
    {
        p = SkipBlanks(p);
        if (*p == 0)
            break;
        if (*p == ')')
        {
            ++p;
            break;
        }
        CallArgument argument = {};
        if (*p == '"')
        {
            char* text = ++p;
            char* out = text;
            while (*p != 0 && *p != '"')
            {
                // Drops the backslash and takes the next byte as it is. Output never gets ahead of
                // input, so the string can be unescaped in place.
                if (*p == '\\' && p[1] != 0)
                    ++p;
                *out++ = *p++;
            }
            // Must be read before the terminator is written: in a string without escapes, that
            // write lands on the closing quote.
            bool closed = *p == '"';
            char* after = closed ? p + 1 : p;
            *out = 0;
            p = after;
            argument.isString = true;
            argument.text = text;
        }
        else
        {
            char* token = p;
            while (*p != 0 && !IsBlank(*p) && *p != ')' && *p != ',')
                ++p;
            // The token is bounded by its end pointer and not terminated, since the comma or
            // parenthesis after it is still needed. An empty argument gives 0, so "size(,5)"
            // yields 0 and 5.
            argument.number = ReadNumber(token, p);
        }
        // Arguments over the limit are parsed but not stored, so the position still gets past the
        // call.
        if (call->argumentCount < CallArgumentLimit)
            call->arguments[call->argumentCount++] = argument;
        p = SkipBlanks(p);
        if (*p == ')')
        {
            ++p;
            break;
        }
        if (*p == 0)
            break;
        ++p;
    }
    reading = p;
    return true;
}
