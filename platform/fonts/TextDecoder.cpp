#include "platform/fonts/TextDecoder.h"

#include <iconv.h>

#include <cstring>
#include <vector>

namespace {

// Both code pages are turned into tables once, through iconv, so that measuring a character is a lookup.
struct CodeTables {
    uint32_t cp1252[256] = {};
    uint32_t cp932Single[256] = {};
    std::vector<uint32_t> cp932Double = std::vector<uint32_t>(65536, 0);

    CodeTables()
    {
        Fill("CP1252", cp1252);
        Fill("CP932", cp932Single);
        iconv_t cd = iconv_open("UTF-32LE", "CP932");
        if (cd == (iconv_t)-1)
            return;
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            if (!TextDecoder::IsLeadByte((BYTE)lead))
                continue;
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                if (!TextDecoder::IsTrailByte((BYTE)trail))
                    continue;
                char in[2] = {(char)lead, (char)trail};
                cp932Double[lead * 256 + trail] = Convert(cd, in, 2);
            }
        }
        iconv_close(cd);
    }

    static uint32_t Convert(iconv_t cd, char* in, size_t inLength)
    {
        uint32_t out[2] = {};
        char* inPtr = in;
        char* outPtr = (char*)out;
        size_t outLeft = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &inPtr, &inLength, &outPtr, &outLeft) == (size_t)-1 || inLength != 0
            || outLeft != sizeof out - 4)
            return 0;
        return out[0];
    }

    static void Fill(const char* codePage, uint32_t* table)
    {
        iconv_t cd = iconv_open("UTF-32LE", codePage);
        if (cd == (iconv_t)-1)
            return;
        for (int b = 1; b < 256; ++b) {
            if (std::strcmp(codePage, "CP932") == 0 && TextDecoder::IsLeadByte((BYTE)b))
                continue;
            char in[1] = {(char)b};
            table[b] = Convert(cd, in, 1);
        }
        iconv_close(cd);
    }
};

const CodeTables& Tables()
{
    static const CodeTables tables;
    return tables;
}

bool ConvertString(const char* from, const char* to, const char* text, char* out, int outSize)
{
    if (outSize <= 0)
        return false;
    iconv_t cd = iconv_open(to, from);
    if (cd == (iconv_t)-1)
        return false;
    char* inPtr = const_cast<char*>(text);
    size_t inLeft = std::strlen(text);
    char* outPtr = out;
    size_t outLeft = (size_t)outSize - 1;
    size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    *outPtr = 0;
    return result != (size_t)-1 && inLeft == 0;
}

} // namespace

DecodedChar TextDecoder::Next(bool shiftJis, const BYTE* text, int count)
{
    BYTE first = text[0];
    if (!shiftJis)
        return DecodedChar{Tables().cp1252[first], first, 1};
    if (IsLeadByte(first)) {
        // A lead byte without a valid trail byte stands alone as one default character.
        if (count < 2 || !IsTrailByte(text[1]))
            return DecodedChar{0, first, 1};
        uint16_t code = (uint16_t)(first * 256 + text[1]);
        return DecodedChar{Tables().cp932Double[code], code, 2};
    }
    return DecodedChar{Tables().cp932Single[first], first, 1};
}

uint32_t TextDecoder::ToUnicode(bool shiftJis, uint16_t code)
{
    if (code < 0x100)
        return shiftJis ? Tables().cp932Single[code] : Tables().cp1252[code];
    return shiftJis ? Tables().cp932Double[code] : 0;
}

bool TextDecoder::Cp932ToUtf8(const char* text, char* out, int outSize)
{
    return ConvertString("CP932", "UTF-8", text, out, outSize);
}

bool TextDecoder::Utf8ToCp932(const char* text, char* out, int outSize)
{
    return ConvertString("UTF-8", "CP932", text, out, outSize);
}
