#pragma once
// The byte layout of Windows metafiles: the 18-byte header, then records of a 32-bit size in
// 16-bit words (the record's own 6 bytes included), a function word and 16-bit parameters.
// Coordinates in parameters come last-first (y before x, bottom before top).

#include <cstddef>
#include <cstdint>

namespace pn::gdi::metafile {

constexpr size_t kHeaderBytes = 18;
constexpr uint16_t kHeaderWords = 9;
constexpr uint16_t kMemoryMetafile = 1;
constexpr uint16_t kVersion = 0x0300;
// Size word, function word: the least a record can be.
constexpr uint32_t kRecordHeaderWords = 3;

enum Function : uint16_t {
    EndOfFile = 0x0000,
    SetBkColor = 0x0201,
    SetBkMode = 0x0102,
    SetMapMode = 0x0103,
    SetROP2 = 0x0104,
    SetPolyFillMode = 0x0106,
    SetStretchBltMode = 0x0107,
    SetTextCharExtra = 0x0108,
    SetTextColor = 0x0209,
    SetWindowOrg = 0x020B,
    SetWindowExt = 0x020C,
    SetViewportOrg = 0x020D,
    SetViewportExt = 0x020E,
    OffsetWindowOrg = 0x020F,
    OffsetViewportOrg = 0x0211,
    LineTo = 0x0213,
    MoveTo = 0x0214,
    ExcludeClipRect = 0x0415,
    IntersectClipRect = 0x0416,
    Arc = 0x0817,
    Ellipse = 0x0418,
    Pie = 0x081A,
    Rectangle = 0x041B,
    RoundRect = 0x061C,
    PatBlt = 0x061D,
    SaveDC = 0x001E,
    SetPixel = 0x041F,
    TextOut = 0x0521,
    Polygon = 0x0324,
    Polyline = 0x0325,
    Escape = 0x0626,
    RestoreDC = 0x0127,
    SelectClipRegion = 0x012C,
    SelectObject = 0x012D,
    SetTextAlign = 0x012E,
    Chord = 0x0830,
    ExtTextOut = 0x0A32,
    SelectPalette = 0x0234,
    RealizePalette = 0x0035,
    PolyPolygon = 0x0538,
    DibBitBlt = 0x0940,
    DibStretchBlt = 0x0B41,
    DibCreatePatternBrush = 0x0142,
    StretchDib = 0x0F43,
    DeleteObject = 0x01F0,
    CreatePalette = 0x00F7,
    CreatePatternBrush = 0x01F9,
    CreatePenIndirect = 0x02FA,
    CreateFontIndirect = 0x02FB,
    CreateBrushIndirect = 0x02FC,
    CreateRegion = 0x06FF,
};

inline uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t Le32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline void PutLe16(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
inline void PutLe32(uint8_t* p, uint32_t v)
{
    PutLe16(p, uint16_t(v));
    PutLe16(p + 2, uint16_t(v >> 16));
}

// Bytes of a packed DIB's header and colour table, read from its own fields; 0 when the header
// does not fit in `available` bytes.
inline size_t DibInfoBytes(const uint8_t* dib, size_t available)
{
    if (available < 4) return 0;
    uint32_t headerSize = Le32(dib);
    if (headerSize == 12) {
        if (available < 12) return 0;
        unsigned bitCount = Le16(dib + 10);
        return 12 + (bitCount <= 8 ? (size_t(1) << bitCount) * 3 : 0);
    }
    if (headerSize < 40 || headerSize > available) return 0;
    unsigned bitCount = Le16(dib + 14);
    uint32_t used = Le32(dib + 32);
    if (bitCount > 8) return headerSize + size_t(used) * 4;
    uint32_t most = 1u << bitCount;
    return headerSize + size_t(used == 0 || used > most ? most : used) * 4;
}

// ExtTextOut options that bring a rectangle with them.
constexpr uint16_t kEtoOpaque = 0x0002;
constexpr uint16_t kEtoClipped = 0x0004;

}  // namespace pn::gdi::metafile
