/*
 * Converts between the program's bytes and Unicode through the code page library, refusing codes
 * that hold no whole character and results that overrun the buffer.
 */
#include "platform/fonts/TextDecoder.h"

#include "platform/text/Codepage.h"

#include <cstring>
#include <string>

uint32_t TextDecoder::ToUnicode(bool shiftJis, uint16_t code)
{
    if (!shiftJis)
        return code < 0x100 ? pn::text::Cp1252ByteToUnicode((unsigned char)code) : 0;
    if (code < 0x100 && IsLeadByte((BYTE)code))
        return 0;
    return pn::text::Cp932CharToUnicode(code);
}

namespace {

bool CopyOut(bool converted, const std::string& result, char* out, int outSize)
{
    // The length must stay below outSize to leave room for the NUL: 7 bytes need a buffer of 8. A
    // failure leaves an empty string wherever there is room for one.
    if (!converted || outSize <= 0 || (int)result.size() >= outSize) {
        if (outSize > 0)
            out[0] = 0;
        return false;
    }
    std::memcpy(out, result.c_str(), result.size() + 1);
    return true;
}

} // namespace

bool TextDecoder::Utf8ToCp932(const char* text, char* out, int outSize)
{
    std::string result;
    return CopyOut(pn::text::Utf8ToCp932(text, result), result, out, outSize);
}
