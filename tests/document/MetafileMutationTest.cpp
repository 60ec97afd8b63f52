// Metafiles come out of documents and the clipboard, so every record is outside input. Damaged
// copies of two metafiles, made from a fixed seed, are drawn in every mapping mode on the screen
// and when printing: the sanitizers see no fault and every one ends.
#include "document/MetafilePicture.h"
#include "platform/gdi/MetafileRecords.h"
#include "platform/win32/Fonts.h"
#include "shell/Settings.h"
#include "tests/document/PictureTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <random>
#include <vector>

namespace {

namespace record = pn::gdi::metafile;

// Metafile bits written record by record.
class MetafileBits {
public:
    // The object count only goes into the header; it is not worked out from the records, so a
    // caller must allow for every object that is alive at once.
    explicit MetafileBits(uint16_t objects) : objects_(objects) {}

    // Parameters are written in the order given, and metafile records hold them in the reverse of
    // the GDI call: Rectangle {40, 40, 5, 5} is bottom, right, top, left.
    MetafileBits& Add(uint16_t function, std::initializer_list<int> params)
    {
        Words({}, function, params);
        return *this;
    }
    // A record whose parameters end with raw bytes (text, a DIB), padded to a whole word.
    MetafileBits& AddWithBytes(uint16_t function, std::initializer_list<int> params, const std::vector<uint8_t>& bytes,
                               std::initializer_list<int> after = {})
    {
        // Bytes are paired with the low byte first, and an odd last byte gets a zero high byte:
        // 'A', 'b', 0x82 become 0x6241, 0x0082. The `after` words are for records such as TextOut,
        // where y and x follow the string.
        std::vector<uint16_t> words;
        for (size_t i = 0; i < bytes.size(); i += 2)
            words.push_back(uint16_t(bytes[i] | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0)));
        Words(words, function, params, after);
        return *this;
    }

    std::vector<uint8_t> Finish() const
    {
        // Works on a copy, so the closing record never enters records_. That record is 3 words
        // long: two for the size and one for function 0.
        std::vector<uint16_t> all = records_;
        all.insert(all.end(), {3, 0, 0});  // end of file
        std::vector<uint8_t> out(record::kHeaderBytes + all.size() * 2);
        record::PutLe16(out.data(), record::kMemoryMetafile);
        record::PutLe16(out.data() + 2, record::kHeaderWords);
        record::PutLe16(out.data() + 4, record::kVersion);
        // The header gives the size of the whole metafile in 16-bit words, itself included, hence
        // the division by 2.
        record::PutLe32(out.data() + 6, uint32_t(out.size() / 2));
        record::PutLe16(out.data() + 10, objects_);
        // The largest record size, in words, is a fixed figure and not computed. The longest
        // record built here is StretchDib with 3 + 11 + 28 = 42 words; a longer one than 64 would
        // need this raised.
        record::PutLe32(out.data() + 12, 64);
        for (size_t i = 0; i < all.size(); ++i) record::PutLe16(out.data() + record::kHeaderBytes + i * 2, all[i]);
        return out;
    }

private:
    void Words(const std::vector<uint16_t>& bytes, uint16_t function, std::initializer_list<int> params,
               std::initializer_list<int> after = {})
    {
        // A record's size counts words, including the 3 of its own size and function: SetWindowOrg
        // with two parameters has size 5. The size is stored low word first. Negative parameters
        // wrap to 16 bits, so -12 is stored as 0xFFF4.
        uint32_t size = uint32_t(3 + params.size() + bytes.size() + after.size());
        records_.push_back(uint16_t(size));
        records_.push_back(uint16_t(size >> 16));
        records_.push_back(function);
        for (int p : params) records_.push_back(uint16_t(p));
        records_.insert(records_.end(), bytes.begin(), bytes.end());
        for (int p : after) records_.push_back(uint16_t(p));
    }

    uint16_t objects_;
    std::vector<uint16_t> records_;
};

// A 2 x 2 24-bit packed DIB.
std::vector<uint8_t> SmallDib()
{
    // Two pixels of 3 bytes make 6, padded to 8 because DIB rows end on 4-byte boundaries; two
    // such rows follow the 40-byte header, 56 bytes in all. Header fields not set below stay zero,
    // which means no compression and no colour table.
    std::vector<uint8_t> dib(40 + 2 * 8, 0x80);
    std::fill(dib.begin(), dib.begin() + 40, 0);
    record::PutLe32(dib.data(), 40);
    record::PutLe32(dib.data() + 4, 2);
    record::PutLe32(dib.data() + 8, 2);
    record::PutLe16(dib.data() + 12, 1);
    record::PutLe16(dib.data() + 14, 24);
    return dib;
}

std::vector<uint8_t> FontRecordTail(const char* face)
{
    // These bytes continue a font record after its five words of height, width, escapement,
    // orientation and weight. The face name follows them and needs its closing zero.
    std::vector<uint8_t> bytes = {0, 0, 0, 1, 0, 0, 0, 0};  // italic ... pitch; charset SHIFTJIS below
    bytes[3] = SHIFTJIS_CHARSET;
    for (const char* c = face; *c; ++c) bytes.push_back(uint8_t(*c));
    bytes.push_back(0);
    return bytes;
}

// Every kind of record the player draws, at ordinary sizes.
std::vector<uint8_t> EverydayMetafile()
{
    MetafileBits bits(4);
    // Created objects take the lowest free slot, so the pen is 0, the brush 1 and the font 2, and
    // SelectObject and DeleteObject name them by these numbers. Moving a Create record changes
    // what later indexes mean. Raster operations take two words, low word first: 0x0049, 0x005A is
    // PATINVERT and 0x0020, 0x00CC is SRCCOPY.
    bits.Add(record::SetWindowOrg, {0, 0})
        .Add(record::SetWindowExt, {100, 100})
        .Add(record::CreatePenIndirect, {PS_SOLID, 3, 0, 0x00FF, 0})
        .Add(record::CreateBrushIndirect, {BS_SOLID, 0x8000, 0, 0})
        .AddWithBytes(record::CreateFontIndirect, {-12, 0, 0, 0, FW_BOLD}, FontRecordTail("IPAMincho"))
        .Add(record::SelectObject, {0})
        .Add(record::SelectObject, {1})
        .Add(record::SelectObject, {2})
        .Add(record::Rectangle, {40, 40, 5, 5})
        .Add(record::Ellipse, {90, 90, 50, 50})
        .Add(record::Arc, {0, 0, 10, 10, 60, 60, 10, 10})
        .Add(record::Pie, {50, 0, 0, 50, 80, 80, 20, 20})
        .Add(record::Chord, {0, 50, 50, 0, 70, 90, 30, 10})
        .Add(record::RoundRect, {8, 8, 95, 95, 60, 60})
        .Add(record::Polygon, {3, 10, 10, 90, 10, 50, 90})
        .Add(record::Polyline, {3, 10, 90, 50, 10, 90, 90})
        .Add(record::PolyPolygon, {2, 3, 3, 0, 0, 20, 0, 0, 20, 50, 50, 70, 50, 50, 70})
        .Add(record::MoveTo, {0, 0})
        .Add(record::LineTo, {99, 99})
        .Add(record::SaveDC, {})
        .Add(record::IntersectClipRect, {80, 80, 20, 20})
        .Add(record::SetROP2, {R2_NOT})
        .Add(record::PatBlt, {0x0049, 0x005A, 30, 30, 30, 30})
        .Add(record::RestoreDC, {-1})
        .Add(record::SetPixel, {0, 0, 50, 50})
        .AddWithBytes(record::TextOut, {4}, {'A', 'b', 0x82, 0xA0}, {20, 10})
        .AddWithBytes(record::ExtTextOut, {60, 10, 2, ETO_CLIPPED, 0, 0, 100, 100}, {'x', 'y'}, {8, 8})
        .AddWithBytes(record::StretchDib, {0x0020, 0x00CC, DIB_RGB_COLORS, 2, 2, 0, 0, 40, 40, 50, 50}, SmallDib())
        .AddWithBytes(record::DibBitBlt, {0x0020, 0x00CC, 0, 0, 2, 2, 5, 5}, SmallDib())
        .Add(record::DeleteObject, {0})
        .Add(record::DeleteObject, {2});
    return bits.Finish();
}

// A mapping that magnifies 32767 times, origins pushed to the ends, and figures, text and bits
// that span the whole 16-bit range.
std::vector<uint8_t> HugeScaleMetafile()
{
    MetafileBits bits(3);
    // The mapping mode comes first because extents are ignored in the fixed modes. With origins
    // starting at 0, x = 32767 lands on (32767 + 32768) * 32767 + 65534 = 2147450879, only 32768
    // below the signed 32-bit limit, so a little more offset in the player's sums would overflow.
    bits.Add(record::SetMapMode, {MM_ANISOTROPIC})
        .Add(record::SetWindowExt, {1, 1})
        .Add(record::SetViewportExt, {32767, 32767})
        .Add(record::OffsetViewportOrg, {32767, 32767})
        .Add(record::OffsetViewportOrg, {32767, 32767})
        .Add(record::OffsetWindowOrg, {-32768, -32768})
        .Add(record::CreatePenIndirect, {PS_DASH, 3, 0, 0, 0})
        .AddWithBytes(record::CreateFontIndirect, {-32768, 32767, 0, 0, FW_NORMAL}, FontRecordTail("IPAGothic"))
        .Add(record::SelectObject, {0})
        .Add(record::SelectObject, {1})
        .Add(record::Ellipse, {32767, 32767, -32768, -32768})
        .Add(record::Arc, {-32768, 32767, 32767, -32768, 32767, 32767, -32768, -32768})
        .Add(record::Pie, {32767, 0, 0, 32767, 32767, 32767, -32768, -32768})
        .Add(record::Chord, {0, -32768, -32768, 0, 32767, 32767, -32768, -32768})
        .Add(record::RoundRect, {32767, 32767, 32767, 32767, -32768, -32768})
        .Add(record::Rectangle, {32767, 32767, -32768, -32768})
        .Add(record::Polygon, {3, -32768, -32768, 32767, -32768, 0, 32767})
        .Add(record::MoveTo, {-32768, -32768})
        .Add(record::LineTo, {32767, 32767})
        .AddWithBytes(record::TextOut, {2}, {'W', 'W'}, {-1, -1})
        .AddWithBytes(record::StretchDib, {0x0020, 0x00CC, DIB_RGB_COLORS, 2, 2, 0, 0, 32767, 32767, -32768, -32768},
                      SmallDib())
        .Add(record::SetViewportOrg, {-32768, -32768})
        .Add(record::PatBlt, {0x0042, 0x0000, 32767, 32767, -32768, -32768});
    return bits.Finish();
}

// The ways a metafile is damaged: bytes overwritten, words set to the ends of their range,
// the block cut short.
std::vector<uint8_t> Mutate(const std::vector<uint8_t>& original, std::mt19937& random)
{
    // The original is left untouched for later rounds, while the generator is shared by reference,
    // so each call carries on the same sequence.
    std::vector<uint8_t> bits = original;
    static const uint16_t extremes[] = {0, 1, 0x7FFF, 0x8000, 0xFFFF, 0x8001, 0x7FFE, 3};
    int changes = 1 + int(random() % 8);
    for (int i = 0; i < changes; ++i) {
        // Mostly past the header, so that the records are played.
        size_t from = random() % 10 == 0 ? 0 : record::kHeaderBytes;
        // The position may be odd, so a word can straddle two fields. Finish writes a closing
        // record, so there are bytes past the header and the modulus is not zero.
        size_t at = from + random() % (bits.size() - from);
        switch (random() % 3) {
        case 0: bits[at] = uint8_t(random()); break;
        case 1:
            // A word needs two bytes; at the very last byte this change is skipped.
            if (at + 1 < bits.size()) record::PutLe16(bits.data() + at, extremes[random() % 8]);
            break;
        case 2: bits[at] ^= uint8_t(1u << (random() % 8)); break;
        }
    }
    // The new size lies between the bare header and one byte less than before, so a cut loses
    // something but keeps the header whole.
    if (random() % 8 == 0) bits.resize(record::kHeaderBytes + random() % (bits.size() - record::kHeaderBytes));
    return bits;
}

class MetafileMutationTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Both settings are global and would otherwise carry over into later tests.
        DisplayMetafile = 0;
        PrinterMetafile = 0;
    }
};

TEST_F(MetafileMutationTest, DamagedMetafilesDrawWithoutFaultInEveryMode)
{
    const int modes[] = {MM_TEXT,     MM_LOMETRIC, MM_HIMETRIC,  MM_LOENGLISH,
                         MM_HIENGLISH, MM_TWIPS,   MM_ISOTROPIC, MM_ANISOTROPIC};
    const std::vector<uint8_t> originals[] = {EverydayMetafile(), HugeScaleMetafile()};
    // The sequence of mt19937 is set by the C++ standard and its values are used through %, not a
    // distribution, so a failing round can be repeated with another library.
    std::mt19937 random(20261219);
    // One canvas serves every round, so DC state left behind by one picture would reach the next.
    Canvas canvas(48, 32);
    for (const std::vector<uint8_t>& original : originals) {
        for (int round = 0; round < 160; ++round) {
            std::vector<uint8_t> bits = round == 0 ? original : Mutate(original, random);
            // Damaged bits may be refused, which is an accepted outcome. The drawing method below
            // also takes a random number, so a change in which metafiles are refused shifts the
            // damage of later rounds.
            HMETAFILE metafile = SetMetaFileBitsEx(UINT(bits.size()), bits.data());
            if (!metafile) continue;
            // The divisors differ so that the settings mix. Round 9, for example, uses MM_LOMETRIC
            // (9 % 8 = 1), prints (9 / 8 = 1), goes through a bitmap (9 % 5 = 4) and has the
            // extent 32767 (9 % 3 = 0).
            int mode = modes[round % 8];
            bool printing = (round / 8) % 2 == 1;
            // Mostly played; now and then through a bitmap.
            DisplayMetafile = PrinterMetafile = round % 5 == 4 ? int(1 + random() % 3) : 0;
            LONG extent = round % 3 == 0 ? 32767 : 2000;
            // The picture takes over the record and its metafile, so neither is freed here.
            std::unique_ptr<MetafilePicture> picture(
                MetafilePicture::Adopt(new METAFILEPICT{mode, extent, mode == MM_TEXT ? 0 : extent, metafile}));
            CanvasPage page(canvas, printing);
            picture->Draw(page.Context(), IntRect(4, 4, 160, 100));
            SCOPED_TRACE(round);
            EXPECT_EQ(GetMapMode(canvas.dc()), MM_TEXT);  // the page's DC is handed back as it was
        }
    }
}

}  // namespace
