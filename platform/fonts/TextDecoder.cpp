#include "platform/fonts/TextDecoder.h"

#include "platform/text/Codepage.h"

#include <cstring>
#include <string>

DecodedChar TextDecoder::Next(bool shiftJis, const BYTE* text, int count)
{
    BYTE first = text[0];
    if (shiftJis && IsLeadByte(first)) {
        // A lead byte without a valid trail byte stands alone as one default character.
        if (count < 2 || !IsTrailByte(text[1]))
            return DecodedChar{0, first, 1};
        uint16_t code = (uint16_t)(first * 256 + text[1]);
        return DecodedChar{ToUnicode(true, code), code, 2};
    }
    return DecodedChar{ToUnicode(shiftJis, first), first, 1};
}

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
    if (!converted || outSize <= 0 || (int)result.size() >= outSize) {
        if (outSize > 0)
            out[0] = 0;
        return false;
    }
    std::memcpy(out, result.c_str(), result.size() + 1);
    return true;
}

} // namespace

bool TextDecoder::Cp932ToUtf8(const char* text, char* out, int outSize)
{
    std::string result;
    return CopyOut(pn::text::Cp932ToUtf8(text, result), result, out, outSize);
}

bool TextDecoder::Utf8ToCp932(const char* text, char* out, int outSize)
{
    std::string result;
    return CopyOut(pn::text::Utf8ToCp932(text, result), result, out, outSize);
}
