/*
 * Answers measurements, glyph numbers, advances and cairo faces for one face of a font file, in
 * font units. Open looks first among the files already opened, then for a remembered summary whose
 * stamp still fits the file, and only then loads the file through FreeType to measure it. Queries
 * the summary cannot answer go through ReadFace, which loads the FreeType face and the HarfBuzz
 * font on first need. New summaries gather in a process-wide store and reach the disk when
 * SaveSummaries is called.
 */
#include "platform/fonts/FontFile.h"

#include "platform/kernel/HostPath.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_ADVANCES_H
#include <hb-ot.h>
#include <hb.h>
#include <sys/stat.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

namespace {

FT_Library Library()
{
    // Runs once. A failed start is kept as null, and ReadFace then refuses each file.
    static FT_Library library = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0)
            return (FT_Library) nullptr;
        return made;
    }();
    return library;
}

// Font files stay open until the process ends: glyphs drawn by cairo keep referring to them.
std::map<std::pair<std::string, int>, std::unique_ptr<FontFile>>& OpenFiles()
{
    // Never deleted, so no FontFile is destroyed at exit. A null value marks a file that could not
    // be read.
    static auto* files = new std::map<std::pair<std::string, int>, std::unique_ptr<FontFile>>();
    return *files;
}

// ---- summaries remembered across runs in the cache folder, each valid while its file keeps its size
// and time; processes running side by side each replace the whole file, so a reader sees one of them

constexpr const char* SummaryFileName = "/fontcache.dat";
// The first line of the cache file must equal this exactly, or none of its lines are used. Change
// it whenever the order or meaning of the numbers changes, else old lines would be read as wrong
// values.
constexpr const char* SummaryHeader = "pennaril font summaries 1";
// ToNumbers, FromNumbers and the bounds table are tied together by position alone, so a new number
// must go to the same place in all three.
constexpr int SummaryNumbers = 14;

// Compared for equality, not for age: a font replaced by an older copy also makes its summary
// invalid.
struct FileStamp {
    long long size = 0;
    long long seconds = 0;
    long long nanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
};

bool StampOf(const std::string& path, FileStamp* stamp)
{
    struct stat status {};
    if (stat(path.c_str(), &status) != 0)
        return false;
    stamp->size = status.st_size;
    stamp->seconds = status.st_mtim.tv_sec;
    stamp->nanoseconds = status.st_mtim.tv_nsec;
    return true;
}

struct StoredSummary {
    FileStamp stamp;
    FontFileSummary summary;
};

// Open sets changed when it measures a font; SaveSummaries clears it.
struct SummaryStore {
    bool loaded = false;
    bool changed = false;
    std::map<std::pair<std::string, int>, StoredSummary> entries;
};

void ToNumbers(const FontFileSummary& summary, long long* numbers)
{
    const FaceDesignMetrics& d = summary.design;
    const long long values[SummaryNumbers] = {d.unitsPerEm, d.winAscent, d.winDescent, d.maxAdvance,
        d.underlinePosition, d.underlineThickness, d.strikeoutPosition, d.strikeoutThickness, d.panoseFamily,
        d.panoseSerif, d.hasVertical ? 1 : 0, summary.xAdvance, summary.wideKanaAdvance,
        summary.equalAsciiAdvances ? 1 : 0};
    std::copy(values, values + SummaryNumbers, numbers);
}

// Expects numbers that passed CouldComeFromAFont, whose bounds all fit an int, so the casts lose
// nothing.
FontFileSummary FromNumbers(const long long* n)
{
    FontFileSummary summary;
    FaceDesignMetrics& d = summary.design;
    d.unitsPerEm = int(n[0]);
    d.winAscent = int(n[1]);
    d.winDescent = int(n[2]);
    d.maxAdvance = int(n[3]);
    d.underlinePosition = int(n[4]);
    d.underlineThickness = int(n[5]);
    d.strikeoutPosition = int(n[6]);
    d.strikeoutThickness = int(n[7]);
    d.panoseFamily = int(n[8]);
    d.panoseSerif = int(n[9]);
    d.hasVertical = n[10] != 0;
    summary.xAdvance = int(n[11]);
    summary.wideKanaAdvance = int(n[12]);
    summary.equalAsciiAdvances = n[13] != 0;
    return summary;
}

// Whether the numbers are a summary some font file could give (SummaryOf keeps to the same bounds):
// each within the range of what FreeType reports it from, the flags 0 or 1, and a cell of some height.
bool CouldComeFromAFont(const long long* n)
{
    struct Bounds {
        long long low, high;
    };
    static const Bounds bounds[SummaryNumbers] = {
        {1, 0xFFFF},            // units per em
        {-0x8000, 0xFFFF},      // ascent: the OS/2 Windows ascent, else the ascender
        {-0x8000, 0xFFFF},      // descent
        {-0x8000, 0x7FFF},      // largest advance
        {-0x8000, 0x7FFF},      // underline position
        {0, 0x7FFF},            // underline thickness
        {-0x8000, 0x7FFF},      // strike-out position
        {0, 0x7FFF},            // strike-out thickness
        {0, 0xFF},              // PANOSE family
        {0, 0xFF},              // PANOSE serif style
        {0, 1},                 // vertical metrics
        {-1, 0xFFFF},           // advance of 'x'
        {-1, 0xFFFF},           // advance of U+3042
        {0, 1},                 // equal ASCII advances
    };
    for (int i = 0; i < SummaryNumbers; ++i)
        if (n[i] < bounds[i].low || n[i] > bounds[i].high)
            return false;
    // One of the two may be negative, but not their sum: 800 and -200 leave a cell of 600 and
    // pass, 0 and 0 fail.
    return n[1] + n[2] > 0;
}

// One line: path, face index, size, seconds, nanoseconds, then the summary's numbers, tab-separated.
bool ParseSummaryLine(const std::string& line, std::pair<std::string, int>* key, StoredSummary* stored)
{
    // The first tab ends the path, which works because SaveSummaries leaves out paths that hold a
    // tab. A tab at position 0 means an empty path.
    size_t tab = line.find('\t');
    if (tab == 0 || tab == std::string::npos)
        return false;
    key->first = line.substr(0, tab);
    long long numbers[4 + SummaryNumbers];
    const char* cursor = line.c_str() + tab;
    // The cursor stands on the tab before each number, and strtoll leaves it on the character
    // after the digits. For "\t0\t5120" the first round reads 0 and stops at the second tab, the
    // next reads 5120.
    for (long long& number : numbers) {
        if (*cursor != '\t')
            return false;
        char* end = nullptr;
        number = std::strtoll(cursor + 1, &end, 10);
        if (end == cursor + 1)
            return false;
        cursor = end;
    }
    // The line must end right after the last number, so extra fields reject it. The face index is
    // checked here, before it is narrowed to int.
    if (*cursor != 0 || numbers[0] < 0 || numbers[0] > 0xFFFF || !CouldComeFromAFont(numbers + 4))
        return false;
    key->second = int(numbers[0]);
    stored->stamp = FileStamp{numbers[1], numbers[2], numbers[3]};
    stored->summary = FromNumbers(numbers + 4);
    return true;
}

SummaryStore& Summaries()
{
    static SummaryStore* store = new SummaryStore();
    if (!store->loaded) {
        // Set before reading, so a missing or unusable cache file is not tried again on each call.
        store->loaded = true;
        std::string directory = pn::kernel::CacheDirectoryHost();
        std::string content;
        if (!directory.empty() && pn::kernel::ReadFileWhole(directory + SummaryFileName, content)) {
            size_t start = content.find('\n');
            if (start != std::string::npos && content.compare(0, start, SummaryHeader) == 0) {
                // Here start is the newline ending the previous line, and the increment moves it
                // to the next line's first character. The header has 25 characters, so its newline
                // is at 25 and the first entry begins at 26.
                while (++start < content.size()) {
                    size_t end = content.find('\n', start);
                    // A last line without its newline may be cut short, so it is dropped.
                    if (end == std::string::npos)
                        break;
                    std::pair<std::string, int> key;
                    StoredSummary stored;
                    // A line that fails to parse is skipped alone; of two lines with one key the
                    // later wins.
                    if (ParseSummaryLine(content.substr(start, end - start), &key, &stored))
                        store->entries[key] = stored;
                    start = end;
                }
            }
        }
    }
    return *store;
}

FontFileSummary SummaryOf(FT_Face face)
{
    FontFileSummary summary;
    FaceDesignMetrics& design = summary.design;
    // Never 0, because FontCatalog::Complete divides by it.
    design.unitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 1000;
    design.maxAdvance = face->max_advance_width;
    design.hasVertical = FT_HAS_VERTICAL(face);
    design.winAscent = face->ascender;
    // FreeType counts the descender upwards from the baseline, so it is normally negative: -200
    // becomes a descent of 200.
    design.winDescent = -face->descender;
    design.underlinePosition = face->underline_position;
    // Without a thickness of its own, a font with an em of 1000 gets 50.
    design.underlineThickness = face->underline_thickness > 0 ? face->underline_thickness : design.unitsPerEm / 20;
    design.strikeoutPosition = design.unitsPerEm * 3 / 10;
    design.strikeoutThickness = design.underlineThickness;
    // FreeType marks an absent OS/2 table with version 0xFFFF; the values taken above then stand.
    if (auto* os2 = (TT_OS2*)FT_Get_Sfnt_Table(face, FT_SFNT_OS2); os2 && os2->version != 0xFFFF) {
        // Windows takes the cell from the OS/2 Windows ascent and descent.
        if (os2->usWinAscent + os2->usWinDescent > 0) {
            design.winAscent = os2->usWinAscent;
            design.winDescent = os2->usWinDescent;
        }
        if (os2->yStrikeoutSize > 0) {
            design.strikeoutPosition = os2->yStrikeoutPosition;
            design.strikeoutThickness = os2->yStrikeoutSize;
        }
        design.panoseFamily = os2->panose[0];
        design.panoseSerif = os2->panose[1];
    }
    // A font that claims no height at all gets the usual split of its em.
    if (design.winAscent + design.winDescent <= 0) {
        // Adding 50 rounds to the nearest unit: an em of 512 gives 45106 / 100 = 451. The descent
        // takes the remainder, 61, so that both add up to the em.
        design.winAscent = (design.unitsPerEm * 88 + 50) / 100;
        design.winDescent = design.unitsPerEm - design.winAscent;
    }
    auto advanceOf = [face](uint32_t glyph) {
        FT_Fixed advance = 0;
        // Without scaling FreeType returns the advance in font units, so no size has to be set on
        // the face first.
        if (FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING, &advance) != 0)
            return 0;
        return (int)advance;
    };
    auto characterAdvance = [&](uint32_t unicode) {
        uint32_t glyph = FT_Get_Char_Index(face, unicode);
        // Glyph 0 means the font lacks the character. That gives -1, distinct from an advance of
        // 0, and lets FontCatalog::Complete fall back to half the em for 'x'.
        return glyph ? advanceOf(glyph) : -1;
    };
    summary.xAdvance = characterAdvance('x');
    summary.wideKanaAdvance = characterAdvance(0x3042);
    int common = -1;
    summary.equalAsciiAdvances = true;
    // Visible ASCII, '!' to '~', without the space. Characters the font lacks are passed over, and
    // the first differing advance ends the loop: 500, 500, 600 stops at the third.
    for (uint32_t c = 0x21; c < 0x7F && summary.equalAsciiAdvances; ++c) {
        uint32_t glyph = FT_Get_Char_Index(face, c);
        if (!glyph)
            continue;
        int advance = advanceOf(glyph);
        if (common < 0)
            common = advance;
        else if (advance != common)
            summary.equalAsciiAdvances = false;
    }
    // A font with none of these characters leaves common at -1 and must not count as fixed pitch;
    // neither must one whose advances are all 0.
    summary.equalAsciiAdvances = summary.equalAsciiAdvances && common > 0;
    return summary;
}

} // namespace

FontFile* FontFile::Open(const std::string& path, int index)
{
    auto& files = OpenFiles();
    auto key = std::make_pair(path, index);
    auto found = files.find(key);
    // May return null: an earlier failure is remembered and the file is not tried again in this
    // process.
    if (found != files.end())
        return found->second.get();
    std::unique_ptr<FontFile> file(new FontFile());
    file->path_ = path;
    file->index_ = index;
    SummaryStore& store = Summaries();
    FileStamp stamp;
    // Taken before the file is read. If the file changes in between, the summary is stored under
    // the old stamp and will not match next time.
    bool stamped = StampOf(path, &stamp);
    auto stored = store.entries.find(key);
    // On a match the font is not loaded at all; ReadFace does that later if a glyph is asked for.
    if (stamped && stored != store.entries.end() && stored->second.stamp == stamp) {
        file->summary_ = stored->second.summary;
    } else if (file->ReadFace()) {
        file->summary_ = SummaryOf(file->face_);
        // Without a stamp nothing could tell later whether the summary still holds, so it is not
        // stored.
        if (stamped) {
            store.entries[key] = StoredSummary{stamp, file->summary_};
            store.changed = true;
        }
    } else {
        files[key] = nullptr;
        return nullptr;
    }
    // Fetched before the move empties the pointer. The map owns the file, so callers must not
    // delete it.
    FontFile* result = file.get();
    files[key] = std::move(file);
    return result;
}

// FontCatalog calls this after each face lookup, so it returns at once when no font was measured
// since the last save.
void FontFile::SaveSummaries()
{
    SummaryStore& store = Summaries();
    if (!store.changed)
        return;
    store.changed = false;
    std::string directory = pn::kernel::CacheDirectoryHost();
    if (directory.empty())
        return;
    std::string content = SummaryHeader;
    content.push_back('\n');
    // The loop has no step of its own, since erase already returns the following entry.
    for (auto entry = store.entries.begin(); entry != store.entries.end();) {
        const std::string& path = entry->first.first;
        FileStamp now;
        // Fonts removed or changed since are forgotten.
        if (!StampOf(path, &now) || !(now == entry->second.stamp)) {
            entry = store.entries.erase(entry);
            continue;
        }
        // A tab or newline in the path would break the line format. Such a font stays in the store
        // but is measured anew in the next run.
        if (path.find_first_of("\t\n") == std::string::npos) {
            long long numbers[SummaryNumbers];
            ToNumbers(entry->second.summary, numbers);
            content.append(path);
            std::vector<long long> fields = {entry->first.second, now.size, now.seconds, now.nanoseconds};
            fields.insert(fields.end(), numbers, numbers + SummaryNumbers);
            for (long long number : fields) {
                content.push_back('\t');
                content.append(std::to_string(number));
            }
            content.push_back('\n');
        }
        ++entry;
    }
    pn::kernel::ReplaceFileWhole(directory + SummaryFileName, content, false);
}

// Tries once and remembers the outcome, failure included. On success both face_ and shaper_ are
// set; otherwise face_ stays null.
bool FontFile::ReadFace() const
{
    if (faceRead_)
        return face_ != nullptr;
    faceRead_ = true;
    FT_Library library = Library();
    FT_Face face = nullptr;
    // The scalable test runs only once the face has loaded. A bitmap-only font therefore arrives
    // below with a live face, which has to be released.
    if (!library || FT_New_Face(library, path_.c_str(), index_, &face) != 0 || !FT_IS_SCALABLE(face)) {
        if (face)
            FT_Done_Face(face);
        return false;
    }
    face_ = face;
    // HarfBuzz reads the file itself, in font units (its default scale is the em).
    hb_blob_t* blob = hb_blob_create_from_file(path_.c_str());
    hb_face_t* shapingFace = hb_face_create(blob, (unsigned)index_);
    shaper_ = hb_font_create(shapingFace);
    // The font holds a reference to the face and the face one to the blob, so these calls give up
    // only the local references and shaper_ keeps the data alive.
    hb_face_destroy(shapingFace);
    hb_blob_destroy(blob);
    return true;
}

FT_Face FontFile::Face() const
{
    ReadFace();
    return face_;
}

cairo_font_face_t* FontFile::CairoFace(bool embolden)
{
    // A reference to the slot, so the assignment below stores the face for later calls. Plain and
    // bold have separate slots because the synthesis is set on the cairo face itself.
    cairo_font_face_t*& made = cairoFaces_[embolden ? 1 : 0];
    if (!made && ReadFace()) {
        made = cairo_ft_font_face_create_for_ft_face(face_, FT_LOAD_NO_HINTING);
        if (embolden)
            cairo_ft_font_face_set_synthesize(made, CAIRO_FT_SYNTHESIZE_BOLD);
    }
    return made;
}

uint32_t FontFile::GlyphOf(uint32_t unicode) const
{
    // Glyph 0, the missing glyph, also answers for character 0 and for a file that cannot be read.
    return unicode && ReadFace() ? FT_Get_Char_Index(face_, unicode) : 0;
}

uint32_t FontFile::VerticalGlyphOf(uint32_t unicode) const
{
    if (!unicode || !ReadFace())
        return 0;
    // Shaped alone, in vertical direction: HarfBuzz applies the 'vert' substitution and nothing joins across
    // characters, so widths stay additive.
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_codepoints(buffer, &unicode, 1, 0, 1);
    hb_buffer_set_direction(buffer, HB_DIRECTION_TTB);
    // Script and language are given outright, because a lone punctuation mark does not reveal them
    // and they decide which of the font's substitutions apply.
    hb_buffer_set_script(buffer, HB_SCRIPT_HAN);
    hb_buffer_set_language(buffer, hb_language_from_string("ja", -1));
    hb_shape(shaper_, buffer, nullptr, 0);
    unsigned int length = 0;
    hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &length);
    // After shaping, codepoint holds a glyph number, no longer the character. Should the character
    // yield anything but one glyph, its horizontal form is used.
    uint32_t glyph = length == 1 ? info[0].codepoint : GlyphOf(unicode);
    hb_buffer_destroy(buffer);
    return glyph;
}

int FontFile::HorizontalAdvance(uint32_t glyph) const
{
    FT_Fixed advance = 0;
    if (!ReadFace() || FT_Get_Advance(face_, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING, &advance) != 0)
        return 0;
    return (int)advance;
}

int FontFile::VerticalAdvance(uint32_t glyph) const
{
    const FaceDesignMetrics& design = summary_.design;
    // The flag comes from the summary, so a font without vertical metrics is answered without
    // loading it: each glyph advances by one em.
    if (!design.hasVertical)
        return design.unitsPerEm;
    FT_Fixed advance = 0;
    if (!ReadFace()
        || FT_Get_Advance(face_, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_VERTICAL_LAYOUT, &advance) != 0)
        return design.unitsPerEm;
    return (int)advance;
}

// In font units, measured from the glyph's horizontal origin; both are 0 when the file cannot be
// read.
void FontFile::VerticalOrigin(uint32_t glyph, int* x, int* y) const
{
    hb_position_t originX = 0, originY = 0;
    if (ReadFace())
        hb_font_get_glyph_v_origin(shaper_, glyph, &originX, &originY);
    *x = originX;
    *y = originY;
}
