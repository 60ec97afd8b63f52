/*
 * Converts clipboard contents between UTF-8 text, BMP and PNG on one side and CP932 text, packed
 * DIBs and global memory blocks on the other. Incoming DIBs and BMPs pass through one checking
 * routine that rewrites them with a plain 40-byte header, and both DIB exports start from that
 * checked copy, so they can rely on its layout. PNG input is bounded, decoded by cairo and written
 * out in the same layout. The functions keep no state between calls; a failed image conversion
 * returns false, while text that has no counterpart becomes a question mark and is counted.
 */
#include "platform/controls/ClipboardConversion.h"

#include "platform/gdi/DibFormat.h"
#include "platform/text/Codepage.h"
#include "platform/win32/GlobalMemory.h"
#include "platform/win32/Strings.h"

#include <cairo.h>

#include <cstring>
#include <vector>

namespace pn::controls {

namespace {

// The first two are the sizes of BITMAPCOREHEADER and BITMAPINFOHEADER, the last that of the BMP
// file header; a longer info header is accepted up to the maximum.
constexpr size_t kCoreHeaderSize = 12;
constexpr size_t kInfoHeaderSize = 40;
constexpr size_t kMaxHeaderSize = 1024;
constexpr size_t kFileHeaderSize = 14;
// A PNG decodes to 4 bytes a pixel before anything can check it, so its size is bounded first.
constexpr uint64_t kMaxPngPixels = uint64_t(1) << 26;

// These readers build values byte by byte, so the address needs no alignment. They check no
// bounds; the caller must know the bytes are there. DIB and BMP fields are little-endian, PNG
// fields big-endian.
uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }
uint32_t Be32(const uint8_t* p) { return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]; }

void PutLe16(std::string& out, uint16_t v)
{
    out += char(v & 0xFF);
    out += char(v >> 8);
}
void PutLe32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xFF);
}

const uint8_t* Bytes(std::string_view data) { return reinterpret_cast<const uint8_t*>(data.data()); }

// One UTF-8 sequence at `p`: its code point and length, or false for a byte that starts none
// (overlong forms, surrogates and values past U+10FFFF included).
bool DecodeUtf8(const uint8_t* p, size_t left, uint32_t& codePoint, size_t& length)
{
    uint8_t b = p[0];
    // The smallest code point that needs a sequence of this length. C0 AF decodes to 0x2F, below
    // the 0x80 of two-byte forms, and is refused as overlong.
    uint32_t minimum;
    if (b < 0x80) {
        codePoint = b;
        length = 1;
        return true;
    } else if ((b & 0xE0) == 0xC0) {
        codePoint = b & 0x1F;
        length = 2;
        minimum = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        codePoint = b & 0x0F;
        length = 3;
        minimum = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        codePoint = b & 0x07;
        length = 4;
        minimum = 0x10000;
    } else {
        return false;
    }
    // Tested before any continuation byte is read, so a sequence cut off at the end of the data is
    // not read past.
    if (length > left) return false;
    for (size_t i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80) return false;
        codePoint = (codePoint << 6) | (p[i] & 0x3F);
    }
    return codePoint >= minimum && codePoint <= 0x10FFFF && (codePoint < 0xD800 || codePoint > 0xDFFF);
}

// The checked, canonical copy of a DIB whose header starts `info`; its bits start `bitsOffset`
// bytes after the header's start, or right behind the colour table when 0.
bool Canonicalise(const uint8_t* info, size_t available, size_t bitsOffset, std::string& out)
{
    // The header's size field must be readable before it can say which header this is.
    if (available < 4) return false;
    size_t headerSize = Le32(info);
    bool core = headerSize == kCoreHeaderSize;
    // Sizes other than 12 must lie between 40 and 1024 and fit the data, so the fixed fields read
    // below are all present.
    if (core ? available < kCoreHeaderSize
             : headerSize < kInfoHeaderSize || headerSize > kMaxHeaderSize || headerSize > available)
        return false;
    unsigned bitCount = core ? Le16(info + 10) : Le16(info + 14);
    uint32_t colourCount = core ? 0 : Le32(info + 32);
    size_t entrySize = core ? 3 : 4;
    size_t entries;
    if (bitCount <= 8 && bitCount > 0) {
        // A count of 0 means a full table: 4 bits a pixel gives 16 entries. A larger count than
        // the pixels can index is refused.
        uint32_t maximum = 1u << bitCount;
        if (colourCount > maximum) return false;
        entries = colourCount ? colourCount : maximum;
    } else {
        // A table may stand before true-colour bits too; nothing draws with it.
        if (colourCount > 256) return false;
        entries = colourCount;
    }
    // Core tables use 3 bytes an entry, the others 4. A 16-colour image with a 40-byte header has
    // its table end at 104.
    size_t tableEnd = headerSize + entries * entrySize;
    if (tableEnd > available) return false;
    pn::gdi::DibFormat format;
    // The parser gets a pointer and no length, which is why the header and colour table are
    // checked against the available bytes first.
    if (!format.Parse(info)) return false;
    if (bitsOffset == 0) bitsOffset = tableEnd;
    // The order matters: the offset is known to be within the data before it is subtracted, or the
    // unsigned difference would wrap to a huge size.
    if (bitsOffset < tableEnd || bitsOffset > available || format.ImageSize() > available - bitsOffset) return false;

    const std::vector<uint32_t>& palette = format.Palette();
    out.clear();
    out.reserve(kInfoHeaderSize + palette.size() * 4 + format.ImageSize());
    PutLe32(out, uint32_t(kInfoHeaderSize));
    PutLe32(out, uint32_t(format.Width()));
    // The sign of the height carries the row order, negative for top-down, so the bits can be
    // copied as they stand.
    PutLe32(out, uint32_t(format.IsBottomUp() ? format.Height() : -format.Height()));
    PutLe16(out, 1);
    PutLe16(out, uint16_t(format.BitCount()));
    PutLe32(out, 0);  // BI_RGB
    PutLe32(out, uint32_t(format.ImageSize()));
    // The resolution is carried over from the longer headers; a core header has none, so 0 is
    // written.
    PutLe32(out, core ? 0 : Le32(info + 24));
    PutLe32(out, core ? 0 : Le32(info + 28));
    // The count is written out even for a full table, so a reader finds the start of the bits from
    // this field alone.
    PutLe32(out, uint32_t(palette.size()));
    PutLe32(out, 0);
    // The fourth byte of an entry is reserved and written as 0.
    for (uint32_t colour : palette) PutLe32(out, colour & 0xFFFFFF);
    out.append(reinterpret_cast<const char*>(info + bitsOffset), format.ImageSize());
    return true;
}

// The resolution a PNG states in pixels per metre (its pHYs chunk), 0 when it states none.
void PngResolution(std::string_view png, uint32_t& xPerMetre, uint32_t& yPerMetre)
{
    xPerMetre = yPerMetre = 0;
    const uint8_t* p = Bytes(png);
    // Chunks start after the 8-byte signature. Each has 12 bytes around its data: length, type and
    // checksum.
    size_t at = 8;
    while (at + 12 <= png.size()) {
        uint32_t length = Be32(p + at);
        // The loop condition has made sure of 12 bytes here, so the subtraction cannot wrap, and
        // an overlong chunk ends the search with 0.
        if (length > png.size() - at - 12) return;
        const uint8_t* type = p + at + 4;
        // A pHYs chunk must stand before the image data, so there is no point in looking further.
        if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0) return;
        // Nine bytes of data hold two resolutions and a unit. Only unit 1, the metre, gives a real
        // resolution; otherwise the values state just a pixel shape.
        if (std::memcmp(type, "pHYs", 4) == 0 && length == 9 && p[at + 16] == 1) {
            xPerMetre = Be32(p + at + 8);
            yPerMetre = Be32(p + at + 12);
            return;
        }
        at += 12 + size_t(length);
    }
}

// A read position in PNG bytes that belong to the caller, which must outlive the decoding.
struct PngReader {
    const unsigned char* next;
    size_t left;
};

cairo_status_t ReadPng(void* closure, unsigned char* data, unsigned int length)
{
    auto* reader = static_cast<PngReader*>(closure);
    // Cairo expects exactly the number of bytes it asks for, so a shortfall is an error, not a
    // partial read.
    if (length > reader->left) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, reader->next, length);
    reader->next += length;
    reader->left -= length;
    return CAIRO_STATUS_SUCCESS;
}

cairo_status_t WritePng(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

// Stops at the first zero byte or at the end of the data, whichever comes first. CR LF becomes LF,
// while a CR on its own is kept.
std::string ClipboardConversion::TextToUtf8(std::string_view cp932, size_t* replaced)
{
    std::string out;
    out.reserve(cp932.size() + cp932.size() / 2);
    size_t unmapped = 0;
    const uint8_t* p = Bytes(cp932);
    size_t n = cp932.size();
    for (size_t i = 0; i < n && p[i] != 0;) {
        uint8_t b = p[i];
        if (b == '\r' && i + 1 < n && p[i + 1] == '\n') {
            out += '\n';
            i += 2;
            continue;
        }
        if (b < 0x80) {
            out += char(b);
            ++i;
            continue;
        }
        unsigned code = b;
        size_t length = 1;
        // A lead byte with nothing behind it, or with the terminator behind it, is looked up
        // alone, so the pair never swallows the end of the text.
        if (IsDBCSLeadByte(b) && i + 1 < n && p[i + 1] != 0) {
            code = (unsigned(b) << 8) | p[i + 1];
            length = 2;
        }
        uint32_t codePoint = pn::text::Cp932CharToUnicode(code);
        if (codePoint) {
            pn::text::AppendUtf8(codePoint, out);
        } else {
            out += '?';
            ++unmapped;
        }
        i += length;
    }
    if (replaced) *replaced = unmapped;
    return out;
}

// The reverse direction: the result includes a terminating zero byte, so its size is the size of
// the block to hand over, and it is one byte long for empty input.
std::string ClipboardConversion::Utf8ToText(std::string_view utf8, size_t* replaced)
{
    std::string out;
    out.reserve(utf8.size() + utf8.size() / 8 + 1);
    size_t unmapped = 0;
    const uint8_t* p = Bytes(utf8);
    size_t n = utf8.size();
    size_t i = 0;
    // A byte-order mark says nothing in UTF-8 and is not text.
    if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) i = 3;
    while (i < n && p[i] != 0) {
        uint8_t b = p[i];
        if (b < 0x80) {
            // A CR is added only where none was just written: "a\nb\r\nc" becomes "a\r\nb\r\nc",
            // with no CR doubled.
            if (b == '\n' && (out.empty() || out.back() != '\r')) out += '\r';
            out += char(b);
            ++i;
            continue;
        }
        uint32_t codePoint;
        size_t length;
        if (!DecodeUtf8(p + i, n - i, codePoint, length)) {
            out += '?';
            ++unmapped;
            // Only one byte is skipped after a bad sequence, so decoding picks up again at the
            // next valid character; each byte skipped this way gives its own question mark.
            ++i;
            continue;
        }
        i += length;
        unsigned code = pn::text::UnicodeToCp932Char(codePoint);
        if (code == 0) {
            out += '?';
            ++unmapped;
        } else if (code > 0xFF) {
            // Double-byte characters are stored lead byte first.
            out += char(code >> 8);
            out += char(code & 0xFF);
        } else {
            out += char(code);
        }
    }
    out += '\0';
    if (replaced) *replaced = unmapped;
    return out;
}

// An offset of 0 tells the checker that the bits follow the colour table directly, as they do in a
// packed DIB.
bool ClipboardConversion::CheckDib(std::string_view dib, std::string& canonical)
{
    return Canonicalise(Bytes(dib), dib.size(), 0, canonical);
}

bool ClipboardConversion::BmpToDib(std::string_view bmp, std::string& dib)
{
    const uint8_t* p = Bytes(bmp);
    // Asks for the file header and the 4-byte size field behind it; the checker tests the rest.
    if (bmp.size() < kFileHeaderSize + 4 || p[0] != 'B' || p[1] != 'M') return false;
    size_t bitsOffset = Le32(p + 10);
    // Writers that leave the offset 0 put the bits right behind the colour table.
    if (bitsOffset != 0) {
        if (bitsOffset < kFileHeaderSize) return false;
        // The file counts its offset from its own start, the checker from the info header. For 256
        // colours, 1078 becomes 1064, which is 40 plus 256 entries of 4 bytes.
        bitsOffset -= kFileHeaderSize;
        // An offset of exactly 14 would turn into 0 and be taken as "behind the colour table",
        // although it points at the header itself, so it is refused here.
        if (bitsOffset == 0) return false;
    }
    return Canonicalise(p + kFileHeaderSize, bmp.size() - kFileHeaderSize, bitsOffset, dib);
}

bool ClipboardConversion::PngToDib(std::string_view png, std::string& dib)
{
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const uint8_t* p = Bytes(png);
    // 33 bytes are the signature and the whole IHDR chunk (8 + 12 + 13), so the size fields read
    // next are within the data.
    if (png.size() < 33 || std::memcmp(p, kSignature, 8) != 0 || std::memcmp(p + 12, "IHDR", 4) != 0) return false;
    uint64_t width = Be32(p + 16), height = Be32(p + 20);
    // The product is formed in 64 bits, where two 32-bit sizes cannot overflow.
    if (width == 0 || height == 0 || width * height > kMaxPngPixels) return false;

    PngReader reader{p, png.size()};
    cairo_surface_t* decoded = cairo_image_surface_create_from_png_stream(&ReadPng, &reader);
    if (cairo_surface_status(decoded) != CAIRO_STATUS_SUCCESS) {
        // Cairo returns a surface object even for a failed decode, and it has to be released as
        // well.
        cairo_surface_destroy(decoded);
        return false;
    }
    int w = cairo_image_surface_get_width(decoded), h = cairo_image_surface_get_height(decoded);
    // Transparent parts show on white, as on a page.
    cairo_surface_t* flat = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(flat);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_surface(cr, decoded, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(decoded);
    // Drawing must be finished before the pixels are read directly from memory.
    cairo_surface_flush(flat);
    bool ok = cairo_surface_status(flat) == CAIRO_STATUS_SUCCESS;
    if (ok) {
        uint32_t xPerMetre, yPerMetre;
        PngResolution(png, xPerMetre, yPerMetre);
        // DIB rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits take 9 bytes and fill
        // 12.
        size_t stride = pn::gdi::DibFormat::StrideFor(w, 24);
        dib.clear();
        dib.reserve(kInfoHeaderSize + stride * size_t(h));
        PutLe32(dib, uint32_t(kInfoHeaderSize));
        PutLe32(dib, uint32_t(w));
        PutLe32(dib, uint32_t(h));
        PutLe16(dib, 1);
        PutLe16(dib, 24);
        PutLe32(dib, 0);
        PutLe32(dib, uint32_t(stride * size_t(h)));
        PutLe32(dib, xPerMetre);
        PutLe32(dib, yPerMetre);
        PutLe32(dib, 0);
        PutLe32(dib, 0);
        const unsigned char* data = cairo_image_surface_get_data(flat);
        int sourceStride = cairo_image_surface_get_stride(flat);
        // One buffer serves all rows. The padding at its end is never written, so it stays zero.
        std::string row(stride, '\0');
        // The positive height in the header promises bottom-up rows, so the last line of the
        // picture is written first.
        for (int y = h - 1; y >= 0; --y) {
            const uint32_t* pixels = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(sourceStride));
            for (int x = 0; x < w; ++x) {
                // DIB pixels are stored blue, green, red: 0x00FF8040 becomes the bytes 40, 80, FF.
                row[size_t(x) * 3] = char(pixels[x] & 0xFF);
                row[size_t(x) * 3 + 1] = char((pixels[x] >> 8) & 0xFF);
                row[size_t(x) * 3 + 2] = char((pixels[x] >> 16) & 0xFF);
            }
            dib += row;
        }
    }
    cairo_surface_destroy(flat);
    return ok;
}

bool ClipboardConversion::DibToBmp(std::string_view dib, std::string& bmp)
{
    std::string canonical;
    if (!CheckDib(dib, canonical)) return false;
    // Offset 32 holds the colour count, which the checked copy states in full. With 16 colours the
    // table ends at 104, and the bits start at 118 in the file.
    size_t tableEnd = kInfoHeaderSize + size_t(Le32(Bytes(canonical) + 32)) * 4;
    bmp.clear();
    bmp += "BM";
    PutLe32(bmp, uint32_t(kFileHeaderSize + canonical.size()));
    PutLe32(bmp, 0);
    PutLe32(bmp, uint32_t(kFileHeaderSize + tableEnd));
    bmp += canonical;
    return true;
}

bool ClipboardConversion::DibToPng(std::string_view dib, std::string& png)
{
    std::string canonical;
    if (!CheckDib(dib, canonical)) return false;
    pn::gdi::DibFormat format;
    format.Parse(canonical.data());
    size_t bitsOffset = kInfoHeaderSize + format.Palette().size() * 4;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, format.Width(), format.Height());
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return false;
    }
    // Pixels are written behind cairo's back between this flush and the mark_dirty below, which
    // tells it to drop anything cached.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const uint8_t* bits = Bytes(canonical) + bitsOffset;
    for (int row = 0; row < format.Height(); ++row) {
        int y = format.IsBottomUp() ? format.Height() - 1 - row : row;
        format.DecodeRow(bits + size_t(row) * format.Stride(), reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride)));
    }
    cairo_surface_mark_dirty(surface);
    png.clear();
    bool ok = cairo_surface_write_to_png_stream(surface, &WritePng, &png) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

// Copies the bytes into a new movable block that the caller owns. Null means that it could not be
// allocated or locked, and nothing is left behind then.
HGLOBAL ClipboardConversion::ToGlobal(std::string_view bytes)
{
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!handle) return nullptr;
    void* target = GlobalLock(handle);
    if (!target) {
        GlobalFree(handle);
        return nullptr;
    }
    if (!bytes.empty()) std::memcpy(target, bytes.data(), bytes.size());
    GlobalUnlock(handle);
    return handle;
}

// Copies the whole block, including whatever follows a text's terminator. A block without a size
// and one that cannot be locked both give an empty string; the handle is not freed.
std::string ClipboardConversion::FromGlobal(HGLOBAL handle)
{
    std::string bytes;
    SIZE_T size = GlobalSize(handle);
    if (size == 0) return bytes;
    const void* source = GlobalLock(handle);
    if (!source) return bytes;
    bytes.assign(static_cast<const char*>(source), size);
    GlobalUnlock(handle);
    return bytes;
}

}  // namespace pn::controls
