/*
 * Turns drawing calls on a metafile DC into a list of 16-bit words and, on closing, into a
 * finished metafile in global memory. Create makes an information DC and registers a recorder for
 * it; a drawing call looks the recorder up by handle and adds records through it. Every record
 * passes through Append, which also tracks the largest one for the header. Objects live in a slot
 * table: selecting an unknown one writes its description first, and deleting it writes a delete
 * record and frees the slot. A recording ends in Close or Discard, and both drop the recorder
 * through Unregister.
 */
#include "platform/gdi/MetafileRecorder.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiBitmap.h"
#include "platform/gdi/MetafileRecords.h"
#include "platform/win32/Fonts.h"
#include "platform/win32/GlobalMemory.h"
#include "platform/win32/Metafile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace pn::gdi {

namespace {

using namespace metafile;

// Runs parallel to RecordingDcs: entry i here records the DC at entry i there, so both lists must
// be changed together and in the same order.
std::vector<MetafileRecorder*>& Recorders()
{
    static std::vector<MetafileRecorder*> recorders;
    return recorders;
}
std::vector<HDC>& RecordingDcs()
{
    static std::vector<HDC> dcs;
    return dcs;
}

// Keeps the low 16 bits, so -5 becomes 0xFFFB and reads back as -5 when taken as a signed word.
uint16_t Word(int value) { return uint16_t(int16_t(value)); }

// Packs bytes two to a word, the first in the low half. An odd count is padded with a zero byte,
// so the next parameter starts on a whole word: 41 42 43 becomes 0x4241, 0x0043.
void AppendBytes(std::vector<uint16_t>& words, const void* bytes, size_t count)
{
    const auto* p = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i < count; i += 2) words.push_back(uint16_t(p[i] | (i + 1 < count ? p[i + 1] << 8 : 0)));
}

}  // namespace

HDC MetafileRecorder::Create()
{
    // The information DC takes the screen's size, and null comes back before anything is
    // registered if it cannot be made.
    DeviceContext* dc = DeviceContext::CreateInfo(DeviceInfo::ForScreen(DeviceContext::ScreenSurface()->Width(),
                                                                         DeviceContext::ScreenSurface()->Height()));
    if (!dc) return nullptr;
    HDC hdc = ToHandle(dc);
    Recorders().push_back(new MetafileRecorder(hdc));
    RecordingDcs().push_back(hdc);
    return hdc;
}

MetafileRecorder* MetafileRecorder::Find(HDC hdc)
{
    std::vector<HDC>& dcs = RecordingDcs();
    for (size_t i = 0; i < dcs.size(); ++i)
        if (dcs[i] == hdc) return Recorders()[i];
    return nullptr;
}

HMETAFILE MetafileRecorder::Close(HDC hdc)
{
    MetafileRecorder* recorder = Find(hdc);
    if (!recorder) return nullptr;
    // The end record has no parameters, so it is three words. An empty recording is therefore 18 +
    // 6 = 24 bytes, or 12 words in the size field, with a largest record of 3.
    recorder->Append(EndOfFile, {});
    size_t bytes = kHeaderBytes + recorder->records_.size() * 2;
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (handle) {
        auto* out = static_cast<uint8_t*>(GlobalLock(handle));
        PutLe16(out, kMemoryMetafile);
        PutLe16(out + 2, kHeaderWords);
        PutLe16(out + 4, kVersion);
        PutLe32(out + 6, uint32_t(bytes / 2));
        // The slot table never shrinks, so its size is the most slots held at one time, which is
        // what a player has to reserve.
        PutLe16(out + 10, uint16_t(recorder->slots_.size()));
        PutLe32(out + 12, recorder->largestRecord_);
        PutLe16(out + 16, 0);
        for (size_t i = 0; i < recorder->records_.size(); ++i) PutLe16(out + kHeaderBytes + i * 2, recorder->records_[i]);
        GlobalUnlock(handle);
    }
    // The recorder goes before its DC, so a Discard for this handle during DeleteDC finds nothing
    // left to drop. Nothing may read the recorder after this.
    Unregister(hdc);
    DeleteDC(hdc);
    return MetaFileOfGlobal(handle);
}

void MetafileRecorder::Unregister(HDC hdc)
{
    std::vector<HDC>& dcs = RecordingDcs();
    auto found = std::find(dcs.begin(), dcs.end(), hdc);
    if (found == dcs.end()) return;
    // The index is taken before the erase, which invalidates the iterator, because the same
    // position has to be removed from the other list.
    size_t index = size_t(found - dcs.begin());
    delete Recorders()[index];
    dcs.erase(found);
    Recorders().erase(Recorders().begin() + long(index));
}

void MetafileRecorder::Discard(HDC hdc) { Unregister(hdc); }

void MetafileRecorder::ForgetObject(HGDIOBJ object)
{
    for (MetafileRecorder* recorder : Recorders()) recorder->Forget(object);
}

// The delete record is written while the slot number is still known. Clearing the slot matters
// because slots are matched by handle value alone: a new object given the same value would
// otherwise pass as already written.
void MetafileRecorder::Forget(HGDIOBJ object)
{
    int slot = SlotOf(object);
    if (slot < 0) return;
    Record(DeleteObject, {slot});
    slots_[size_t(slot)] = nullptr;
}

int MetafileRecorder::SlotOf(HGDIOBJ object) const
{
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i] == object) return int(i);
    return -1;
}

// The size counts the three header words and is stored low word first. A SelectObject record with
// one parameter comes out as 4, 0, 0x012D, slot.
void MetafileRecorder::Append(uint16_t function, const std::vector<uint16_t>& params)
{
    uint32_t size = uint32_t(kRecordHeaderWords + params.size());
    records_.push_back(uint16_t(size));
    records_.push_back(uint16_t(size >> 16));
    records_.push_back(function);
    records_.insert(records_.end(), params.begin(), params.end());
    largestRecord_ = std::max(largestRecord_, size);
}

void MetafileRecorder::Record(uint16_t function, std::initializer_list<int> params)
{
    std::vector<uint16_t> words;
    for (int p : params) words.push_back(Word(p));
    Append(function, words);
}

// Points keep x before y here, after a leading count: (1,2) and (3,4) give 2, 1, 2, 3, 4.
void MetafileRecorder::RecordPoints(uint16_t function, const POINT* points, int count)
{
    std::vector<uint16_t> words{Word(count)};
    for (int i = 0; i < count; ++i) {
        words.push_back(Word(points[i].x));
        words.push_back(Word(points[i].y));
    }
    Append(function, words);
}

// Writes a create record only for an object without a slot, then a select record in every
// supported case. The create record must come first, since the select record refers to the object
// by slot number alone.
void MetafileRecorder::RecordSelect(HGDIOBJ object)
{
    int slot = SlotOf(object);
    if (slot < 0) {
        std::vector<uint16_t> words;
        uint16_t function = 0;
        switch (GetObjectType(object)) {
        case OBJ_PEN: {
            LOGPEN pen{};
            GetObjectA(object, sizeof pen, &pen);
            function = CreatePenIndirect;
            // The width is a point of which only x is used, hence the zero word. The colour
            // follows as low word, then high word.
            words = {Word(int(pen.lopnStyle)), Word(pen.lopnWidth.x), 0, uint16_t(pen.lopnColor),
                     uint16_t(pen.lopnColor >> 16)};
            break;
        }
        case OBJ_BRUSH: {
            LOGBRUSH brush{};
            GetObjectA(object, sizeof brush, &brush);
            function = CreateBrushIndirect;
            // Pattern brushes have no indirect form; they are written as solid white.
            if (brush.lbStyle == BS_PATTERN) brush = LOGBRUSH{BS_SOLID, 0xFFFFFF, 0};
            words = {uint16_t(brush.lbStyle), uint16_t(brush.lbColor), uint16_t(brush.lbColor >> 16),
                     uint16_t(brush.lbHatch)};
            break;
        }
        case OBJ_FONT: {
            LOGFONTA font{};
            GetObjectA(object, sizeof font, &font);
            function = CreateFontIndirect;
            words = {Word(font.lfHeight), Word(font.lfWidth), Word(font.lfEscapement), Word(font.lfOrientation),
                     Word(font.lfWeight)};
            uint8_t tail[8 + LF_FACESIZE] = {font.lfItalic,       font.lfUnderline,     font.lfStrikeOut,
                                             font.lfCharSet,      font.lfOutPrecision,  font.lfClipPrecision,
                                             font.lfQuality,      font.lfPitchAndFamily};
            std::memcpy(tail + 8, font.lfFaceName, LF_FACESIZE);
            // The name field has a fixed length, so its last byte is forced to zero and the name
            // always ends inside the record.
            tail[8 + LF_FACESIZE - 1] = 0;
            AppendBytes(words, tail, sizeof tail);
            break;
        }
        default: return;  // bitmaps and palettes are not recorded
        }
        // A create record carries no slot number, so the choice here has to match the player's own
        // count. With slots A, free, C a new object gets 1; with no free slot it is appended.
        auto free = std::find(slots_.begin(), slots_.end(), nullptr);
        slot = int(free - slots_.begin());
        if (free == slots_.end()) slots_.push_back(object);
        else *free = object;
        Append(function, words);
    }
    Record(SelectObject, {slot});
}

void MetafileRecorder::RecordText(int x, int y, UINT options, const RECT* rect, const char* text, int count,
                                  const INT* advances)
{
    // Missing text or a negative count is recorded as an empty string, which also keeps the loops
    // below from reading.
    if (!text || count < 0) count = 0;
    std::vector<uint16_t> words;
    // The short form puts the position after the string: "Abc" at x 10, y 20 gives 3, 0x6241,
    // 0x0063, 20, 10.
    if (!rect && !advances && options == 0) {
        words.push_back(Word(count));
        AppendBytes(words, text, size_t(count));
        words.push_back(Word(y));
        words.push_back(Word(x));
        Append(TextOut, words);
        return;
    }
    // Only the two flags that need a rectangle survive, and only if there is one. The rectangle is
    // written just when a flag remains, so the option word tells a reader whether four more words
    // follow.
    options &= rect ? (kEtoOpaque | kEtoClipped) : 0;
    words = {Word(y), Word(x), Word(count), uint16_t(options)};
    if (options) {
        for (LONG v : {rect->left, rect->top, rect->right, rect->bottom}) words.push_back(Word(v));
    }
    AppendBytes(words, text, size_t(count));
    if (advances)
        for (int i = 0; i < count; ++i) words.push_back(Word(advances[i]));
    Append(ExtTextOut, words);
}

void MetafileRecorder::RecordStretchDib(int x, int y, int width, int height, int srcX, int srcY, int srcWidth,
                                        int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop)
{
    size_t infoBytes = DibInfoBytes(reinterpret_cast<const uint8_t*>(info), SIZE_MAX);
    const auto* header = reinterpret_cast<const uint8_t*>(info);
    size_t rows = 0, stride = 0;
    // The 12-byte header holds width and height as 16-bit fields; the longer ones use 32 bits and
    // put the bit count at another offset.
    if (Le32(header) == 12) {
        rows = Le16(header + 6);
        stride = ((size_t(Le16(header + 4)) * Le16(header + 10) + 31) / 32) * 4;
    } else {
        int32_t h = int32_t(Le32(header + 8));
        // A negative height marks a top-down DIB and still counts rows. Negating in 64 bits keeps
        // the smallest 32-bit value from overflowing.
        rows = size_t(h < 0 ? -int64_t(h) : int64_t(h));
        // Rows are padded to four bytes: 10 pixels at 24 bits are 240 bits, which round up to 8
        // units of 32 bits, or 32 bytes.
        stride = ((size_t(uint32_t(Le32(header + 4))) * Le16(header + 14) + 31) / 32) * 4;
    }
    std::vector<uint16_t> words{uint16_t(rop), uint16_t(rop >> 16), uint16_t(usage), Word(srcHeight), Word(srcWidth),
                                Word(srcY), Word(srcX), Word(height), Word(width), Word(y), Word(x)};
    // One run of bytes: a colour table of 3-byte entries may end on an odd byte.
    std::vector<uint8_t> dib(infoBytes + stride * rows);
    std::memcpy(dib.data(), info, infoBytes);
    std::memcpy(dib.data() + infoBytes, bits, stride * rows);
    AppendBytes(words, dib.data(), dib.size());
    Append(StretchDib, words);
}

}  // namespace pn::gdi
