/*
 * Plays a metafile's records onto a DC. Play checks the header, walks the records and hands them
 * to PlayRecord, which reads the current one through params_ and words_ and turns it into GDI
 * calls. Created objects go into slots_, and later records name them by slot index. A font is
 * stored as a description and made when selected, because its size depends on the mapping at that
 * moment. At the end Play undoes open saves, reselects the caller's pen, brush and font, and
 * deletes what the records made.
 */
#include "platform/gdi/MetafilePlayer.h"

#include "platform/gdi/DibFormat.h"
#include "platform/gdi/MetafileRecords.h"
#include "platform/win32/Fonts.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pn::gdi {

namespace {

using namespace metafile;

// While a DIB inside a record is drawn, the layer's DIB checks learn where the record ends.
struct ExtentScope {
    const uint8_t* begin;
    const uint8_t* end;
    ExtentScope* outer;
};
// Head of a stack linked through outer. The scopes live inside RecordExtent objects, so these must
// end in the reverse order of their creation.
ExtentScope* innermostScope = nullptr;
// The query that was installed before the outermost scope; it answers for pointers outside the
// records and is put back at the end.
DibFormat::BlockExtentQuery queryOutside = nullptr;

size_t ScopedExtent(const void* pointer)
{
    const auto* p = static_cast<const uint8_t*>(pointer);
    // Searches from the innermost scope outwards and answers the bytes left: a pointer 40 bytes
    // before a record's end gives 40.
    for (ExtentScope* scope = innermostScope; scope; scope = scope->outer)
        if (p >= scope->begin && p < scope->end) return size_t(scope->end - p);
    // With no outer query the extent is unknown, and SIZE_MAX sets no limit.
    return queryOutside ? queryOutside(pointer) : SIZE_MAX;
}

class RecordExtent {
public:
    RecordExtent(const uint8_t* begin, const uint8_t* end) : scope_{begin, end, innermostScope}
    {
        // Only the outermost scope swaps the query. A nested one would save ScopedExtent as the
        // outside query, which would then call itself without end.
        if (!innermostScope) {
            queryOutside = DibFormat::CurrentBlockExtentQuery();
            DibFormat::SetBlockExtentQuery(ScopedExtent);
        }
        innermostScope = &scope_;
    }
    ~RecordExtent()
    {
        innermostScope = scope_.outer;
        if (!innermostScope) DibFormat::SetBlockExtentQuery(queryOutside);
    }

private:
    ExtentScope scope_;
};

constexpr double kPi = 3.14159265358979323846;

// Points enough that the outline looks round at the figure's device size.
int StepsFor(HDC hdc, int left, int top, int right, int bottom)
{
    // The corners are converted first, so the count follows the size in pixels and not in logical
    // units: 100 by 50 pixels gives 150 steps.
    POINT corners[2] = {{left, top}, {right, bottom}};
    LPtoDP(hdc, corners, 2);
    int span = std::abs(int(corners[1].x - corners[0].x)) + std::abs(int(corners[1].y - corners[0].y));
    return std::clamp(span, 12, 720);
}

}  // namespace

MetafilePlayer::~MetafilePlayer()
{
    // Play empties both lists before it returns normally, so there is work here only if it was
    // left early by an exception.
    for (Slot& slot : slots_)
        if (slot.object) ::DeleteObject(slot.object);
    for (HGDIOBJ font : realisedFonts_) ::DeleteObject(font);
}

bool MetafilePlayer::HeaderFits(const uint8_t* bits, size_t size)
{
    if (!bits || size < kHeaderBytes) return false;
    uint16_t type = Le16(bits), headerWords = Le16(bits + 2);
    // The header length is counted in 16-bit words, not bytes.
    return (type == 1 || type == 2) && headerWords == kHeaderWords;
}

bool MetafilePlayer::Play(const uint8_t* bits, size_t size)
{
    if (!HeaderFits(bits, size)) return false;
    // The header fixes the number of slots for the whole playback; AddObject does not grow the
    // table.
    slots_.assign(Le16(bits + 10), Slot{});
    HGDIOBJ pen = GetCurrentObject(hdc_, OBJ_PEN), brush = GetCurrentObject(hdc_, OBJ_BRUSH),
            font = GetCurrentObject(hdc_, OBJ_FONT);
    // SaveDC is used as a probe for the current depth and undone at once. If it answers 3, the
    // caller had 2 levels, and the metafile's own start at 3.
    baseLevel_ = ::SaveDC(hdc_) - 1;
    ::RestoreDC(hdc_, -1);
    savedLevels_ = 0;

    bool complete = false;
    size_t offset = kHeaderBytes;
    while (offset + kRecordHeaderWords * 2 <= size) {
        uint64_t recordWords = Le32(bits + offset);
        uint16_t function = Le16(bits + offset + 4);
        // A record shorter than its own header would make the parameter count below wrap, and one
        // longer than the rest would be read past the end; both stop playback as incomplete. The
        // size is held in 64 bits because doubling 0x80000001 in 32 bits would give 2 and pass the
        // test.
        if (recordWords < kRecordHeaderWords || recordWords * 2 > size - offset) break;
        if (function == EndOfFile) {
            complete = true;
            break;
        }
        params_ = bits + offset + kRecordHeaderWords * 2;
        words_ = size_t(recordWords - kRecordHeaderWords);
        PlayRecord(function);
        offset += size_t(recordWords * 2);
        // A metafile without an end record still counts as complete when its last record ends
        // exactly at the end of the data.
        if (offset == size) complete = true;
    }

    // Two saves left open give RestoreDC(-2), which undoes both. Colours, modes and mapping
    // changed outside a save stay as the records left them.
    if (savedLevels_ > 0) ::RestoreDC(hdc_, -savedLevels_);
    // The DC gets back what was selected before; the metafile's own objects go.
    if (pen) ::SelectObject(hdc_, pen);
    if (brush) ::SelectObject(hdc_, brush);
    if (font) ::SelectObject(hdc_, font);
    // Comes after the reselection, because an object that a DC state still refers to is only
    // marked for deletion and not freed.
    for (Slot& slot : slots_) {
        if (slot.object) ::DeleteObject(slot.object);
        slot = Slot{};
    }
    for (HGDIOBJ made : realisedFonts_) ::DeleteObject(made);
    realisedFonts_.clear();
    return complete;
}

void MetafilePlayer::PlayRecord(uint16_t function)
{
    // Most calls find their arguments stored last one first: a Rectangle record holds bottom,
    // right, top, left, hence S(3), S(2), S(1), S(0). A colour or raster operation takes two
    // words. Records too short for their call are skipped, but creation records then still take a
    // slot.
    switch (function) {
    case SetBkColor: if (Has(2)) ::SetBkColor(hdc_, U32(0)); break;
    case SetTextColor: if (Has(2)) ::SetTextColor(hdc_, U32(0)); break;
    case SetBkMode: if (Has(1)) ::SetBkMode(hdc_, int(U(0))); break;
    case SetMapMode: if (Has(1)) ::SetMapMode(hdc_, int(U(0))); break;
    case SetROP2: if (Has(1)) ::SetROP2(hdc_, int(U(0))); break;
    case SetPolyFillMode: if (Has(1)) ::SetPolyFillMode(hdc_, int(U(0))); break;
    case SetStretchBltMode: if (Has(1)) ::SetStretchBltMode(hdc_, int(U(0))); break;
    case SetTextCharExtra: if (Has(1)) ::SetTextCharacterExtra(hdc_, S(0)); break;
    case SetTextAlign: if (Has(1)) ::SetTextAlign(hdc_, U(0)); break;
    case SetWindowOrg: if (Has(2)) ::SetWindowOrgEx(hdc_, S(1), S(0), nullptr); break;
    case SetWindowExt: if (Has(2)) ::SetWindowExtEx(hdc_, S(1), S(0), nullptr); break;
    case SetViewportOrg: if (Has(2)) ::SetViewportOrgEx(hdc_, S(1), S(0), nullptr); break;
    case SetViewportExt: if (Has(2)) ::SetViewportExtEx(hdc_, S(1), S(0), nullptr); break;
    case OffsetWindowOrg: if (Has(2)) ::OffsetWindowOrgEx(hdc_, S(1), S(0), nullptr); break;
    case OffsetViewportOrg: if (Has(2)) ::OffsetViewportOrgEx(hdc_, S(1), S(0), nullptr); break;
    case MoveTo: if (Has(2)) ::MoveToEx(hdc_, S(1), S(0), nullptr); break;
    case LineTo: if (Has(2)) ::LineTo(hdc_, S(1), S(0)); break;
    case Rectangle: if (Has(4)) ::Rectangle(hdc_, S(3), S(2), S(1), S(0)); break;
    case IntersectClipRect: if (Has(4)) ::IntersectClipRect(hdc_, S(3), S(2), S(1), S(0)); break;
    case ExcludeClipRect: if (Has(4)) ::ExcludeClipRect(hdc_, S(3), S(2), S(1), S(0)); break;
    case SetPixel: if (Has(4)) ::SetPixel(hdc_, S(3), S(2), U32(0)); break;
    case PatBlt: if (Has(6)) ::PatBlt(hdc_, S(5), S(4), S(3), S(2), U32(0)); break;
    case Ellipse:
    case Arc:
    case Pie:
    case Chord: PlayCurve(function); break;
    case RoundRect: PlayRoundRect(); break;
    case Polygon:
    case Polyline: {
        if (!Has(1)) break;
        size_t count = U(0);
        // Three points need 1 + 3 * 2 = 7 words. Points are stored x first, unlike the reversed
        // arguments of other records.
        if (!Has(1 + count * 2)) break;
        std::vector<POINT> points(count);
        for (size_t i = 0; i < count; ++i) points[i] = POINT{S(1 + i * 2), S(2 + i * 2)};
        if (function == Polygon) ::Polygon(hdc_, points.data(), int(count));
        else ::Polyline(hdc_, points.data(), int(count));
        break;
    }
    case PolyPolygon: PlayPolyPolygon(); break;
    case TextOut: PlayText(false); break;
    case ExtTextOut: PlayText(true); break;
    case SaveDC:
        if (::SaveDC(hdc_) > 0) ++savedLevels_;
        break;
    case RestoreDC: {
        // Only levels this metafile saved; the caller's own stay.
        if (!Has(1)) break;
        int level = S(0);
        if (level < 0 && -level <= savedLevels_) {
            // A relative level is negative, so adding it lowers the count: 3 saved and level -2
            // leave 1.
            if (::RestoreDC(hdc_, level)) savedLevels_ += level;
        } else if (level > baseLevel_ && level <= baseLevel_ + savedLevels_) {
            // An absolute level is undone together with those above it. With a base of 2 and 3
            // saved, the metafile owns levels 3 to 5, and restoring 4 leaves 4 - 2 - 1 = 1.
            if (::RestoreDC(hdc_, level)) savedLevels_ = level - baseLevel_ - 1;
        }
        break;
    }
    case CreatePenIndirect:
        if (Has(5)) {
            // The pen width is stored as a point whose y, word 2, is not used, so the colour
            // starts at word 3.
            LOGPEN pen{U(0), POINT{S(1), 0}, U32(3)};
            AddObject(::CreatePenIndirect(&pen));
        } else {
            AddObject(nullptr);
        }
        break;
    case CreateBrushIndirect:
        // For pattern styles the hatch field would be taken as a handle, which a word from a
        // record cannot supply, so they get an empty slot.
        if (Has(4) && (U(0) == BS_SOLID || U(0) == BS_NULL || U(0) == BS_HATCHED)) {
            LOGBRUSH brush{U(0), U32(1), ULONG_PTR(U(3))};
            AddObject(::CreateBrushIndirect(&brush));
        } else {
            AddObject(nullptr);
        }
        break;
    case CreateFontIndirect:
        // Five numbers and eight single bytes make up the 9 words; the face name follows them.
        if (Has(9)) {
            LOGFONTA font{};
            font.lfHeight = S(0);
            font.lfWidth = S(1);
            font.lfEscapement = S(2);
            font.lfOrientation = S(3);
            font.lfWeight = S(4);
            const uint8_t* b = Bytes(5);
            font.lfItalic = b[0];
            font.lfUnderline = b[1];
            font.lfStrikeOut = b[2];
            font.lfCharSet = b[3];
            font.lfOutPrecision = b[4];
            font.lfClipPrecision = b[5];
            font.lfQuality = b[6];
            font.lfPitchAndFamily = b[7];
            // The subtraction cannot wrap, since 9 words are known to be there. The cap leaves the
            // last byte of the zeroed name untouched, so the name stays terminated.
            size_t faceBytes = std::min<size_t>(LF_FACESIZE - 1, (words_ - 9) * 2);
            std::memcpy(font.lfFaceName, b + 8, faceBytes);
            // The slot gets the description without an object; SelectFont makes the font later.
            if (Slot* slot = AddObject(nullptr)) {
                slot->isFont = true;
                slot->font = font;
            }
        } else {
            AddObject(nullptr);
        }
        break;
    // Kinds this layer does not play still take their slot, so later indexes stay right.
    case CreatePalette:
    case CreatePatternBrush:
    case DibCreatePatternBrush:
    case CreateRegion: AddObject(nullptr); break;
    case SelectObject: if (Has(1)) SelectSlot(U(0)); break;
    case DeleteObject: if (Has(1)) DeleteSlot(U(0)); break;
    case StretchDib:
    case DibStretchBlt:
    case DibBitBlt: PlayDib(function); break;
    default: break;  // escapes, palettes, regions and everything unknown
    }
}

// Takes over the object and puts it in the lowest free slot, as the records' indexes expect: with
// 0, 1 and 2 used and 1 deleted, the next object becomes 1. Null takes a slot too. When the table
// is full, the object is deleted and the result is null.
MetafilePlayer::Slot* MetafilePlayer::AddObject(HGDIOBJ object)
{
    for (Slot& slot : slots_) {
        if (!slot.used) {
            slot.used = true;
            slot.object = object;
            return &slot;
        }
    }
    // No room in the table the header declared.
    if (object) ::DeleteObject(object);
    return nullptr;
}

void MetafilePlayer::SelectSlot(unsigned index)
{
    // The index comes from the metafile, so it may lie outside the table or name a slot already
    // deleted.
    if (index >= slots_.size() || !slots_[index].used) return;
    if (slots_[index].isFont) SelectFont(slots_[index].font);
    else if (slots_[index].object) ::SelectObject(hdc_, slots_[index].object);
}

// Font heights are logical units; the text layer takes them as pixels, so the font is made at
// the height the current mapping gives it.
void MetafilePlayer::SelectFont(const LOGFONTA& font)
{
    LOGFONTA scaled = font;
    // Subtracting the converted origin leaves the scale without the offset. At two logical units
    // to a pixel, a height of -24 becomes -12.
    POINT p[3] = {{0, 0}, {font.lfWidth, 0}, {0, font.lfHeight}};
    LPtoDP(hdc_, p, 3);
    LONG height = std::abs(int(p[2].y - p[0].y)), width = std::abs(int(p[1].x - p[0].x));
    // The sign is kept because it tells character height from cell height. The result is at least
    // 1 in size, since 0 would ask for the default height.
    if (font.lfHeight != 0) scaled.lfHeight = font.lfHeight < 0 ? -std::max<LONG>(height, 1) : std::max<LONG>(height, 1);
    if (font.lfWidth != 0) scaled.lfWidth = std::max<LONG>(width, 1);
    HFONT made = ::CreateFontIndirectA(&scaled);
    if (!made) return;
    // Each selection makes another font. They are collected here, apart from the slots, and
    // deleted when Play ends.
    realisedFonts_.push_back(made);
    ::SelectObject(hdc_, made);
}

void MetafilePlayer::DeleteSlot(unsigned index)
{
    if (index >= slots_.size() || !slots_[index].used) return;
    // A selected object stays alive in the DC until it is replaced.
    if (slots_[index].object) ::DeleteObject(slots_[index].object);
    // Clearing the slot lets AddObject hand out the same index again. Fonts already made from it
    // stay in realisedFonts_.
    slots_[index] = Slot{};
}

void MetafilePlayer::PlayCurve(uint16_t function)
{
    // Arc, pie and chord records hold their two end points in the first four words, so their box
    // starts at word 4.
    size_t first = function == Ellipse ? 0 : 4;
    if (!Has(first + 4)) return;
    int left = S(first + 3), top = S(first + 2), right = S(first + 1), bottom = S(first);
    // Worked in device space, where "counter-clockwise" is what the user sees.
    POINT box[2] = {{left, top}, {right, bottom}};
    LPtoDP(hdc_, box, 2);
    double cx = (box[0].x + box[1].x) / 2.0, cy = (box[0].y + box[1].y) / 2.0;
    double rx = std::abs(box[1].x - box[0].x) / 2.0, ry = std::abs(box[1].y - box[0].y) / 2.0;
    // A figure less than a pixel wide or high is not drawn, which also keeps the divisions by the
    // radii below away from zero.
    if (rx < 0.5 || ry < 0.5) return;
    double from = 0, to = 2 * kPi;
    if (function != Ellipse) {
        POINT ends[2] = {{S(3), S(2)}, {S(1), S(0)}};
        LPtoDP(hdc_, ends, 2);
        // Dividing by the radii turns the ellipse into a unit circle, so the angle suits the
        // cosine and sine below. The minus is there because device y grows downwards: a point
        // straight above the centre gives a quarter turn, not minus a quarter.
        from = std::atan2(-(ends[0].y - cy) / ry, (ends[0].x - cx) / rx);
        to = std::atan2(-(ends[1].y - cy) / ry, (ends[1].x - cx) / rx);
        // Keeps the sweep counter-clockwise. From a quarter turn to 0 becomes a quarter to a full
        // turn, three quarters in all, and equal ends give the whole ellipse.
        if (to <= from) to += 2 * kPi;
    }
    // The steps shrink with the share of the ellipse that is drawn, but at least two remain, so a
    // short arc keeps a middle point.
    int steps = std::max(2, int(StepsFor(hdc_, left, top, right, bottom) * (to - from) / (2 * kPi)));
    std::vector<POINT> points;
    for (int i = 0; i <= steps; ++i) {
        double angle = from + (to - from) * i / steps;
        points.push_back(POINT{LONG(std::lround(cx + rx * std::cos(angle))), LONG(std::lround(cy - ry * std::sin(angle)))});
    }
    // The centre as last point gives a pie its two straight sides; a chord is closed by Polygon
    // directly from end to start.
    if (function == Pie) points.push_back(POINT{LONG(std::lround(cx)), LONG(std::lround(cy))});
    // The drawing calls expect logical points, so the device points are converted back.
    DPtoLP(hdc_, points.data(), int(points.size()));
    if (function == Arc) ::Polyline(hdc_, points.data(), int(points.size()));
    else ::Polygon(hdc_, points.data(), int(points.size()));
}

void MetafilePlayer::PlayRoundRect()
{
    if (!Has(6)) return;
    int cornerHeight = S(0), cornerWidth = S(1), bottom = S(2), right = S(3), top = S(4), left = S(5);
    // A corner may not pass the middle of its side: a corner width of 40 on a box 30 wide gives a
    // radius of 15.
    double rx = std::min(std::abs(cornerWidth) / 2.0, std::abs(right - left) / 2.0);
    double ry = std::min(std::abs(cornerHeight) / 2.0, std::abs(bottom - top) / 2.0);
    int x0 = std::min(left, right), x1 = std::max(left, right), y0 = std::min(top, bottom), y1 = std::max(top, bottom);
    struct Corner { double cx, cy, start; };
    // The corners follow each other around the box, each quarter turn starting at the angle where
    // the previous one ended. The straight sides need no points of their own, because Polygon
    // joins one arc's end to the next one's start.
    const Corner corners[4] = {{x1 - rx, y0 + ry, 0}, {x0 + rx, y0 + ry, kPi / 2}, {x0 + rx, y1 - ry, kPi},
                               {x1 - rx, y1 - ry, 3 * kPi / 2}};
    // The four corners together form one ellipse, so each gets a quarter of its steps.
    int steps = std::max(2, StepsFor(hdc_, 0, 0, int(rx * 2), int(ry * 2)) / 4);
    std::vector<POINT> points;
    for (const Corner& c : corners)
        for (int i = 0; i <= steps; ++i) {
            double angle = c.start + (kPi / 2) * i / steps;
            points.push_back(POINT{LONG(std::lround(c.cx + rx * std::cos(angle))), LONG(std::lround(c.cy - ry * std::sin(angle)))});
        }
    ::Polygon(hdc_, points.data(), int(points.size()));
}

void MetafilePlayer::PlayText(bool extended)
{
    if (!extended) {
        if (!Has(1)) return;
        // Text is padded to whole words, so 5 characters take 3 words; y and then x follow the
        // padded text.
        size_t count = U(0), textWords = (count + 1) / 2;
        if (!Has(1 + textWords + 2)) return;
        ::TextOutA(hdc_, S(2 + textWords), S(1 + textWords), reinterpret_cast<const char*>(Bytes(1)), int(count));
        return;
    }
    if (!Has(4)) return;
    int y = S(0), x = S(1);
    size_t count = U(2);
    UINT options = U(3);
    size_t next = 4;
    RECT rect{};
    // The rectangle is in the record only when one of these options is set; otherwise the text
    // starts at word 4.
    bool hasRect = (options & (kEtoOpaque | kEtoClipped)) != 0;
    if (hasRect) {
        if (!Has(8)) return;
        rect = RECT{S(4), S(5), S(6), S(7)};
        next = 8;
    }
    size_t textWords = (count + 1) / 2;
    if (!Has(next + textWords)) return;
    const char* text = reinterpret_cast<const char*>(Bytes(next));
    std::vector<INT> advances;
    // The advances are optional. If there are not enough for all characters, none are used and
    // ExtTextOutA gets null, which means the font's own spacing.
    if (count > 0 && Has(next + textWords + count)) {
        for (size_t i = 0; i < count; ++i) advances.push_back(S(next + textWords + i));
    }
    ::ExtTextOutA(hdc_, x, y, options, hasRect ? &rect : nullptr, text, UINT(count),
                  advances.empty() ? nullptr : advances.data());
}

void MetafilePlayer::PlayPolyPolygon()
{
    if (!Has(1)) return;
    size_t polygons = U(0);
    // The point counts of all polygons come first and must be present before they can be added up.
    if (!Has(1 + polygons)) return;
    size_t total = 0;
    for (size_t i = 0; i < polygons; ++i) total += U(1 + i);
    // Two polygons of 3 and 4 points need 1 + 2 + 7 * 2 = 17 words.
    if (!Has(1 + polygons + total * 2)) return;
    size_t at = 1 + polygons;
    for (size_t i = 0; i < polygons; ++i) {
        size_t count = U(1 + i);
        std::vector<POINT> points(count);
        for (size_t k = 0; k < count; ++k) points[k] = POINT{S(at + k * 2), S(at + k * 2 + 1)};
        // Moves on before the size test below, so an outline too small to draw still has its
        // points skipped.
        at += count * 2;
        if (count >= 2) ::Polygon(hdc_, points.data(), int(count));
    }
}

void MetafilePlayer::PlayDib(uint16_t function)
{
    // The same function without a bitmap is one word of its base form longer than the header,
    // and paints with the brush alone.
    size_t baseWords = size_t(function >> 8);
    // The high byte of the function number is that base length: 0x0940 for DibBitBlt gives 9
    // words, which covers the read of word 8.
    if (function != StretchDib && words_ == baseWords) {
        if (function == DibStretchBlt) ::PatBlt(hdc_, S(10), S(9), S(8), S(7), U32(0));
        else ::PatBlt(hdc_, S(8), S(7), S(6), S(5), U32(0));
        return;
    }
    int dibWord, xDest, yDest, width, height, xSrc, ySrc, srcWidth, srcHeight;
    // StretchDib alone carries a colour usage word; the other two forms keep this value.
    UINT usage = DIB_RGB_COLORS;
    if (function == StretchDib) {
        if (!Has(11)) return;
        usage = U(2);
        srcHeight = S(3), srcWidth = S(4), ySrc = S(5), xSrc = S(6), height = S(7), width = S(8), yDest = S(9), xDest = S(10);
        dibWord = 11;
    } else if (function == DibStretchBlt) {
        if (!Has(10)) return;
        srcHeight = S(2), srcWidth = S(3), ySrc = S(4), xSrc = S(5), height = S(6), width = S(7), yDest = S(8), xDest = S(9);
        dibWord = 10;
    } else {
        if (!Has(8)) return;
        ySrc = S(2), xSrc = S(3), height = S(4), width = S(5), yDest = S(6), xDest = S(7);
        // This form has no source size of its own, so the picture is drawn without scaling.
        srcWidth = width, srcHeight = height;
        dibWord = 8;
    }
    const uint8_t* dib = Bytes(size_t(dibWord));
    const uint8_t* end = params_ + words_ * 2;
    size_t infoBytes = DibInfoBytes(dib, size_t(end - dib));
    // The pixels start infoBytes into the DIB, so at least one byte has to follow the header and
    // colours.
    if (infoBytes == 0 || infoBytes >= size_t(end - dib)) return;
    // Has to stay alive across the call below, so that the layer's checks on the DIB stop at the
    // end of this record and not at the end of the whole metafile.
    RecordExtent extent(dib, end);
    ::StretchDIBits(hdc_, xDest, yDest, width, height, xSrc, ySrc, srcWidth, srcHeight, dib + infoBytes,
                    reinterpret_cast<const BITMAPINFO*>(dib), usage, U32(0));
}

}  // namespace pn::gdi
