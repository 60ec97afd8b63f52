/*
 * Converts between CP932 or CP1252 and UTF-8 in two ways. Whole strings go through a shared iconv
 * descriptor for each direction, and the conversions out of UTF-8 are then converted back and
 * compared before they are accepted. Single characters are looked up in tables built from those
 * same converters on first use: the forward CP932 table comes first, and the reverse one is
 * derived from it. Failure shows as false with an empty string, or as 0 for a single CP932
 * character.
 */
#include "platform/text/Codepage.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace pn::text {

namespace {

// iconv_open is expensive, so each direction keeps one descriptor for the life of the process.
class Converter {
public:
    Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
    ~Converter()
    {
        if (handle_ != reinterpret_cast<iconv_t>(-1))
            iconv_close(handle_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Clears `out` first and assigns it only at the end, so every failure leaves it empty. For the
    // same reason `in` must not be a view of `out`.
    bool Convert(std::string_view in, std::string& out)
    {
        out.clear();
        if (handle_ == reinterpret_cast<iconv_t>(-1))
            return false;
        // Puts the descriptor back in its initial state, since an earlier call may have stopped in
        // the middle of a character.
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        if (in.empty())
            return true;
        // Four output bytes for each input byte are enough both ways. The steepest growth is a
        // one-byte katakana such as 0xB1, which becomes three bytes of UTF-8. The conversion can
        // therefore be done in one call, without a loop that enlarges the buffer.
        std::vector<char> buffer(in.size() * 4 + 16);
        char* inPtr = const_cast<char*>(in.data());
        size_t inLeft = in.size();
        char* outPtr = buffer.data();
        size_t outLeft = buffer.size();
        size_t result = iconv(handle_, &inPtr, &inLeft, &outPtr, &outLeft);
        // A positive result counts irreversible conversions and passes here; the functions
        // converting out of UTF-8 find those by converting back.
        if (result == static_cast<size_t>(-1) || inLeft != 0)
            return false;
        // A converter that keeps state must be flushed, or a final character can be lost.
        if (iconv(handle_, nullptr, nullptr, &outPtr, &outLeft) == static_cast<size_t>(-1))
            return false;
        out.assign(buffer.data(), outPtr - buffer.data());
        return true;
    }

private:
    iconv_t handle_;
};

Converter& Cp932ToUtf8Converter()
{
    static Converter converter("UTF-8", "CP932");
    return converter;
}

Converter& Utf8ToCp932Converter()
{
    static Converter converter("CP932", "UTF-8");
    return converter;
}

Converter& Cp1252ToUtf8Converter()
{
    static Converter converter("UTF-8", "CP1252");
    return converter;
}

Converter& Utf8ToCp1252Converter()
{
    static Converter converter("CP1252", "UTF-8");
    return converter;
}

// Accepts a string only when its length agrees with its first byte, so it must hold exactly one
// character. Continuation bytes are not checked, because the input is what iconv has just
// produced.
bool DecodeOneUtf8(const std::string& utf8, uint32_t& codePoint)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8.data());
    size_t n = utf8.size();
    if (n == 1 && p[0] < 0x80) {
        codePoint = p[0];
        return true;
    }
    if (n == 2 && (p[0] & 0xE0) == 0xC0) {
        codePoint = ((p[0] & 0x1F) << 6) | (p[1] & 0x3F);
        return true;
    }
    if (n == 3 && (p[0] & 0xF0) == 0xE0) {
        // For example E3 81 82 gives 0x3000 | 0x40 | 0x02, which is U+3042.
        codePoint = ((p[0] & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
        return true;
    }
    if (n == 4 && (p[0] & 0xF8) == 0xF0) {
        codePoint = ((p[0] & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F);
        return true;
    }
    return false;
}

// Character-by-character callers (text measuring, drawing) would be slow through iconv, so the
// whole CP932 table is taken from iconv once, on first use.
const std::vector<uint32_t>& Cp932Table()
{
    static const std::vector<uint32_t> table = [] {
        // Indexed by the code itself, lead * 256 + trail; entries that stay 0 mean there is no
        // such character.
        std::vector<uint32_t> codes(0x10000, 0);
        std::string utf8;
        for (unsigned code = 0; code < 0x10000; ++code) {
            unsigned lead = code >> 8;
            unsigned trail = code & 0xFF;
            std::string bytes;
            if (lead == 0) {
                bytes += static_cast<char>(trail);
            } else {
                bool isLead = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC);
                // Skips codes that cannot be a pair, which saves most of the iconv calls. What
                // remains may still be undefined, and Convert then refuses it.
                if (!isLead || trail < 0x40)
                    continue;
                bytes += static_cast<char>(lead);
                bytes += static_cast<char>(trail);
            }
            uint32_t codePoint = 0;
            // Code 0x82A0, for example, is converted as the bytes 82 A0 and stored as U+3042.
            if (Cp932ToUtf8Converter().Convert(bytes, utf8) && DecodeOneUtf8(utf8, codePoint))
                codes[code] = codePoint;
        }
        return codes;
    }();
    return table;
}

} // namespace

int WriteUtf8(uint32_t codePoint, char* out)
{
    if (codePoint < 0x80) {
        out[0] = static_cast<char>(codePoint);
        return 1;
    }
    if (codePoint < 0x800) {
        out[0] = static_cast<char>(0xC0 | (codePoint >> 6));
        out[1] = static_cast<char>(0x80 | (codePoint & 0x3F));
        return 2;
    }
    if (codePoint < 0x10000) {
        // The top 4 bits go into the first byte and 6 bits into each of the others: U+3042 becomes
        // E3 81 82.
        out[0] = static_cast<char>(0xE0 | (codePoint >> 12));
        out[1] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (codePoint & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (codePoint >> 18));
    out[1] = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (codePoint & 0x3F));
    return 4;
}

void AppendUtf8(uint32_t codePoint, std::string& out)
{
    char bytes[4];
    out.append(bytes, size_t(WriteUtf8(codePoint, bytes)));
}

std::string EncodeUtf8(uint32_t codePoint)
{
    std::string out;
    AppendUtf8(codePoint, out);
    return out;
}

bool Cp932ToUtf8(std::string_view cp932, std::string& out)
{
    return Cp932ToUtf8Converter().Convert(cp932, out);
}

// iconv spells some code points by a neighbour (U+00A5 as 0x5C, U+301C as 0x8160). Such a
// spelling names another character on the way back, and would even turn a yen sign into a
// path separator, so only conversions that come back unchanged are accepted.
bool ComesBackUnchanged(std::string_view utf8, std::string_view converted,
                        bool (*back)(std::string_view, std::string&))
{
    std::string again;
    return back(converted, again) && again == utf8;
}

bool Utf8ToCp932(std::string_view utf8, std::string& out)
{
    // The order matters: `out` is compared only after a successful conversion, and a spelling that
    // does not come back is cleared so that no caller can use it by mistake.
    if (!Utf8ToCp932Converter().Convert(utf8, out) || !ComesBackUnchanged(utf8, out, Cp932ToUtf8)) {
        out.clear();
        return false;
    }
    return true;
}

bool Cp1252ToUtf8(std::string_view cp1252, std::string& out)
{
    out.clear();
    // Goes through the byte table instead of iconv, because the table has a value for bytes that
    // iconv refuses. This direction therefore cannot fail.
    for (char c : cp1252)
        out += EncodeUtf8(Cp1252ByteToUnicode(static_cast<unsigned char>(c)));
    return true;
}

bool Utf8ToCp1252(std::string_view utf8, std::string& out)
{
    if (!Utf8ToCp1252Converter().Convert(utf8, out) || !ComesBackUnchanged(utf8, out, Cp1252ToUtf8)) {
        out.clear();
        return false;
    }
    return true;
}

uint32_t Cp932CharToUnicode(unsigned code)
{
    if (code >= 0x10000)
        return 0;
    return Cp932Table()[code];
}

namespace {

// Asks iconv itself for one character, including the check that it comes back unchanged. It must
// not use the reverse table, which calls it while being built.
unsigned SlowUnicodeToCp932Char(uint32_t codePoint)
{
    std::string bytes;
    if (!Utf8ToCp932(EncodeUtf8(codePoint), bytes))
        return 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.size() == 1)
        return p[0];
    if (bytes.size() == 2)
        return (p[0] << 8) | p[1];
    return 0;
}

// The reverse of the CP932 table, for text converted character by character (the clipboard).
// Code points that several CP932 codes share (the NEC and IBM rows) take the one iconv picks.
const std::vector<uint16_t>& ReverseCp932Table()
{
    static const std::vector<uint16_t> table = [] {
        const std::vector<uint32_t>& forward = Cp932Table();
        std::vector<uint16_t> reverse(0x10000, 0);
        std::vector<bool> shared(0x10000, false);
        // Starts at 1 because 0 in the reverse table means that no code has been seen yet.
        for (unsigned code = 1; code < 0x10000; ++code) {
            uint32_t codePoint = forward[code];
            if (codePoint == 0 || codePoint >= 0x10000)
                continue;
            // The first code is kept and the clash only noted. U+7E8A, for instance, is met at
            // 0xED40 and again at 0xFA5C, so it is marked as shared and settled below.
            if (reverse[codePoint] != 0)
                shared[codePoint] = true;
            else
                reverse[codePoint] = uint16_t(code);
        }
        // Only the shared code points need the slow way through iconv, which keeps building the
        // table cheap.
        for (uint32_t codePoint = 1; codePoint < 0x10000; ++codePoint)
            if (shared[codePoint])
                reverse[codePoint] = uint16_t(SlowUnicodeToCp932Char(codePoint));
        return reverse;
    }();
    return table;
}

} // namespace

unsigned UnicodeToCp932Char(uint32_t codePoint)
{
    // Code points beyond the table are refused before indexing. None is lost by this, since the
    // table is filled only with code points below 0x10000.
    if (codePoint == 0 || codePoint >= 0x10000)
        return 0;
    return ReverseCp932Table()[codePoint];
}

uint32_t Cp1252ByteToUnicode(unsigned char byte)
{
    static const std::vector<uint32_t> table = [] {
        std::vector<uint32_t> codes(256);
        std::string utf8;
        for (unsigned value = 0; value < 256; ++value) {
            char in = static_cast<char>(value);
            uint32_t codePoint = 0;
            bool mapped = Cp1252ToUtf8Converter().Convert(std::string_view(&in, 1), utf8) &&
                          DecodeOneUtf8(utf8, codePoint);
            // A byte that iconv refuses keeps its own value, so no entry is left at 0 by a
            // failure.
            codes[value] = mapped ? codePoint : value;
        }
        return codes;
    }();
    return table[byte];
}

} // namespace pn::text
