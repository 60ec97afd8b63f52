#include "platform/fonts/FontCatalog.h"

#include "platform/fonts/FontFile.h"
#include "platform/fonts/TextDecoder.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <pthread.h>
#include <strings.h>

namespace {

// The em in which enumeration reports a face's cell height and average width.
constexpr double EnumerationEm = 16.0;

struct AliasRow {
    const char* alias;
    const char* targets[3];
};

// Faces that documents and settings written on Windows name, and the installed faces that take their
// place, best first. Literals are CP932 like every program string.
const AliasRow AliasRows[] = {
    {"ＭＳ 明朝", {"IPA明朝", "IPAex明朝", nullptr}},
    {"ＭＳ Ｐ明朝", {"IPA P明朝", "IPAex明朝", "IPA明朝"}},
    {"ＭＳ ゴシック", {"IPAゴシック", "IPAexゴシック", nullptr}},
    {"ＭＳ Ｐゴシック", {"IPA Pゴシック", "IPAexゴシック", "IPAゴシック"}},
    {"ＭＳ ＵＩ Gothic", {"IPA Pゴシック", "IPAexゴシック", "IPAゴシック"}},
    {"MS Mincho", {"IPA明朝", "IPAex明朝", nullptr}},
    {"MS PMincho", {"IPA P明朝", "IPAex明朝", "IPA明朝"}},
    {"MS Gothic", {"IPAゴシック", "IPAexゴシック", nullptr}},
    {"MS PGothic", {"IPA Pゴシック", "IPAexゴシック", "IPAゴシック"}},
    {"Arial", {"DejaVu Sans", nullptr, nullptr}},
    {"Helvetica", {"DejaVu Sans", nullptr, nullptr}},
    {"MS Sans Serif", {"DejaVu Sans", nullptr, nullptr}},
    {"Times New Roman", {"DejaVu Serif", nullptr, nullptr}},
    {"Times", {"DejaVu Serif", nullptr, nullptr}},
    {"Century", {"DejaVu Serif", nullptr, nullptr}},
    {"MS Serif", {"DejaVu Serif", nullptr, nullptr}},
    {"Courier New", {"DejaVu Sans Mono", nullptr, nullptr}},
    {"Courier", {"DejaVu Sans Mono", nullptr, nullptr}},
};

// Face names compare without case in their single-byte letters only: a trail byte of a double-byte
// character can look like a letter and must match exactly.
bool SameFaceName(const char* a, const char* b)
{
    while (*a && *b) {
        BYTE x = (BYTE)*a, y = (BYTE)*b;
        if (TextDecoder::IsLeadByte(x)) {
            if (x != y || !a[1] || a[1] != b[1])
                return false;
            a += 2;
            b += 2;
            continue;
        }
        if (std::tolower(x) != std::tolower(y))
            return false;
        ++a;
        ++b;
    }
    return *a == *b;
}

bool Contains(const std::string& text, const char* part)
{
    return strcasestr(text.c_str(), part) != nullptr;
}

// Serif or sans: the name says it for nearly every face; the PANOSE serif style decides the rest.
bool LooksSerif(const std::string& names, const FaceDesignMetrics& design)
{
    static const char* serifWords[] = {"Mincho", "Serif", "Roman", "Times", "Century", "Ming", "Song"};
    static const char* sansWords[] = {"Gothic", "Sans", "Grotesk", "Mono", "Hei"};
    for (const char* word : sansWords)
        if (Contains(names, word))
            return Contains(names, "Serif") && !Contains(names, "Sans");
    for (const char* word : serifWords)
        if (Contains(names, word))
            return true;
    if (design.panoseFamily == 2)
        return design.panoseSerif >= 2 && design.panoseSerif <= 10;
    return false;
}

struct FamilyFiles {
    std::string englishName;
    std::string japaneseName;
    std::string allNames;
    bool japanese = false;
    // Best file per style: distance from the normal width and weight, then the file name for stability.
    std::string files[4];
    int indices[4] = {};
    int scores[4] = {1 << 30, 1 << 30, 1 << 30, 1 << 30};
};

int StyleSlot(int weight, int slant)
{
    bool bold = weight >= FC_WEIGHT_DEMIBOLD;
    bool italic = slant != FC_SLANT_ROMAN;
    return (bold ? 1 : 0) + (italic ? 2 : 0);
}

int StyleScore(int weight, int width, int slot)
{
    int wantedWeight = (slot & 1) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
    return std::abs(width - FC_WIDTH_NORMAL) * 10 + std::abs(weight - wantedWeight);
}

// A face name the program can hold: CP932, at most 31 bytes, not starting with the marks the program
// gives meaning to ("@" for vertical twins, "$" for hidden faces).
bool MakeFaceName(const std::string& utf8, char* face)
{
    size_t start = utf8.find_first_not_of("@$");
    if (start == std::string::npos)
        return false;
    char converted[256];
    if (!TextDecoder::Utf8ToCp932(utf8.c_str() + start, converted, sizeof converted))
        return false;
    size_t length = std::strlen(converted);
    if (length == 0 || length >= LF_FACESIZE)
        return false;
    std::memcpy(face, converted, length + 1);
    return true;
}

// The scalable fonts fontconfig knows, under the configuration that found them.
struct FontList {
    FcConfig* config = nullptr;
    FcFontSet* fonts = nullptr;
};

// Calls nothing but fontconfig, which allocates with malloc, so that it can run on a thread of its own:
// the program's own heap, behind operator new, serves one thread only.
FontList ListScalableFonts()
{
    FontList list;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config)
        return list;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT,
                                            FC_WIDTH, FC_LANG, FC_OUTLINE, nullptr);
    list.config = config;
    list.fonts = FcFontList(config, pattern, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return list;
}

void Release(FontList& list)
{
    if (list.fonts)
        FcFontSetDestroy(list.fonts);
    if (list.config)
        FcConfigDestroy(list.config);
    list = FontList();
}

// The installed families, from fontconfig's list of their files.
std::map<std::string, FamilyFiles> GatherFamilies(FcFontSet* set)
{
    std::map<std::string, FamilyFiles> families;
    for (int i = 0; set && i < set->nfont; ++i) {
        FcPattern* font = set->fonts[i];
        FcChar8* family0 = nullptr;
        FcChar8* file = nullptr;
        FcBool outline = FcFalse;
        if (FcPatternGetString(font, FC_FAMILY, 0, &family0) != FcResultMatch
            || FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch)
            continue;
        if (FcPatternGetBool(font, FC_OUTLINE, 0, &outline) == FcResultMatch && !outline)
            continue;
        int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN, width = FC_WIDTH_NORMAL;
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(font, FC_SLANT, 0, &slant);
        FcPatternGetInteger(font, FC_WIDTH, 0, &width);
        FamilyFiles& entry = families[(const char*)family0];
        entry.englishName = (const char*)family0;
        FcChar8* name = nullptr;
        for (int n = 0; FcPatternGetString(font, FC_FAMILY, n, &name) == FcResultMatch; ++n) {
            entry.allNames += (const char*)name;
            entry.allNames += ' ';
            FcChar8* lang = nullptr;
            if (FcPatternGetString(font, FC_FAMILYLANG, n, &lang) == FcResultMatch
                && std::strncmp((const char*)lang, "ja", 2) == 0 && entry.japaneseName.empty())
                entry.japaneseName = (const char*)name;
        }
        FcLangSet* langs = nullptr;
        if (FcPatternGetLangSet(font, FC_LANG, 0, &langs) == FcResultMatch
            && FcLangSetHasLang(langs, (const FcChar8*)"ja") == FcLangEqual)
            entry.japanese = true;
        int slot = StyleSlot(weight, slant);
        int score = StyleScore(weight, width, slot);
        std::string path = (const char*)file;
        if (score < entry.scores[slot] || (score == entry.scores[slot] && path < entry.files[slot])) {
            entry.scores[slot] = score;
            entry.files[slot] = path;
            entry.indices[slot] = index;
        }
    }
    return families;
}

// The font list read ahead by StartReading, waited for; read now when nobody started that.
struct FontListReader {
    pthread_t thread{};
    bool started = false;
    bool catalogMade = false;
    FontList list;
};

FontListReader& Reader()
{
    static FontListReader* reader = new FontListReader();
    return *reader;
}

void* ReadFontList(void* reader)
{
    static_cast<FontListReader*>(reader)->list = ListScalableFonts();
    return nullptr;
}

// A process that ends before it needed its fonts waits for the reader and lets its list go.
void FinishReading()
{
    FontListReader& reader = Reader();
    if (!reader.started)
        return;
    pthread_join(reader.thread, nullptr);
    reader.started = false;
    Release(reader.list);
}

std::map<std::string, FamilyFiles> TakeFamilies()
{
    FontListReader& reader = Reader();
    reader.catalogMade = true;
    FontList list;
    if (reader.started) {
        pthread_join(reader.thread, nullptr);
        reader.started = false;
        list = reader.list;
        reader.list = FontList();
    } else {
        list = ListScalableFonts();
    }
    std::map<std::string, FamilyFiles> families = GatherFamilies(list.fonts);
    Release(list);
    return families;
}

} // namespace

FontFile* CatalogFace::StyleFile(bool bold, bool italic, bool* synthBold, bool* synthItalic) const
{
    int wanted = (bold ? 1 : 0) + (italic ? 2 : 0);
    // The nearest style that exists, keeping italic before bold; what is missing is synthesised.
    const int order[4][4] = {{0, 1, 2, 3}, {1, 0, 3, 2}, {2, 0, 3, 1}, {3, 2, 1, 0}};
    for (int slot : order[wanted]) {
        if (files[slot].empty())
            continue;
        FontFile* file = FontFile::Open(files[slot], indices[slot]);
        if (!file)
            continue;
        *synthBold = bold && !(slot & 1);
        *synthItalic = italic && !(slot & 2);
        return file;
    }
    *synthBold = *synthItalic = false;
    return nullptr;
}

const FontCatalog& FontCatalog::Instance()
{
    static const FontCatalog* catalog = new FontCatalog();
    return *catalog;
}

FontCatalog::FontCatalog()
{
    Load();
}

void FontCatalog::StartReading()
{
    FontListReader& reader = Reader();
    if (reader.started || reader.catalogMade)
        return;
    reader.started = pthread_create(&reader.thread, nullptr, &ReadFontList, &reader) == 0;
    static bool finishAtExit = std::atexit(&FinishReading) == 0;
    (void)finishAtExit;
}

void FontCatalog::Load()
{
    std::map<std::string, FamilyFiles> families = TakeFamilies();
    int order = 0;
    for (auto& [key, entry] : families) {
        CatalogFace face;
        if (!(entry.japanese && MakeFaceName(entry.japaneseName, face.face)) && !MakeFaceName(entry.englishName, face.face))
            continue;
        // A family without an upright regular face still gets one: its nearest style stands in.
        for (int slot : {0, 2, 1, 3}) {
            if (!entry.files[slot].empty() && face.files[0].empty()) {
                face.files[0] = entry.files[slot];
                face.indices[0] = entry.indices[slot];
            }
        }
        for (int slot = 1; slot < 4; ++slot) {
            face.files[slot] = entry.files[slot];
            face.indices[slot] = entry.indices[slot];
        }
        face.japanese = entry.japanese;
        face.charset = face.japanese ? SHIFTJIS_CHARSET : ANSI_CHARSET;
        face.allNames = std::move(entry.allNames);
        face.order = order++;
        found_.push_back(std::move(face));
    }
    // Byte order of the names: the same list on every run and every device.
    std::stable_sort(found_.begin(), found_.end(),
                     [](const CatalogFace& a, const CatalogFace& b) { return std::strcmp(a.face, b.face) < 0; });
}

bool FontCatalog::Complete(CatalogFace& face) const
{
    if (face.reading != CatalogFace::Reading::NotYet)
        return face.reading == CatalogFace::Reading::Usable;
    face.reading = CatalogFace::Reading::Unusable;
    FontFile* regular = FontFile::Open(face.files[0], face.indices[0]);
    if (!regular)
        return false;
    const FaceDesignMetrics& design = regular->Design();
    face.serif = LooksSerif(face.allNames, design);
    face.fixedPitch = regular->Summary().equalAsciiAdvances;
    if (face.japanese)
        face.family = face.serif ? FF_ROMAN : FF_MODERN;
    else
        face.family = face.fixedPitch ? FF_MODERN : face.serif ? FF_ROMAN : FF_SWISS;
    double unitsToEnum = EnumerationEm / design.unitsPerEm;
    face.enumHeight = std::lround((design.winAscent + design.winDescent) * unitsToEnum);
    int xAdvance = regular->Summary().xAdvance;
    face.enumWidth = std::lround((xAdvance >= 0 ? xAdvance : design.unitsPerEm / 2) * unitsToEnum);
    face.reading = CatalogFace::Reading::Usable;
    return true;
}

const CatalogFace* FontCatalog::FindFace(const char* face) const
{
    const CatalogFace* found = FindUsable(face);
    FontFile::SaveSummaries();
    return found;
}

const CatalogFace* FontCatalog::FindUsable(const char* face) const
{
    // Of the families that share a name, the first fontconfig lists whose file can be read.
    for (;;) {
        CatalogFace* next = nullptr;
        for (CatalogFace& entry : found_)
            if (entry.reading != CatalogFace::Reading::Unusable && SameFaceName(entry.face, face)
                && (!next || entry.order < next->order))
                next = &entry;
        if (!next)
            return nullptr;
        if (Complete(*next))
            return next;
    }
}

const std::vector<const CatalogFace*>& FontCatalog::Faces() const
{
    if (!listedAll_) {
        listedAll_ = true;
        for (const CatalogFace& entry : found_)
            if (FindUsable(entry.face) == &entry)
                listed_.push_back(&entry);
        FontFile::SaveSummaries();
    }
    return listed_;
}

const char* FontCatalog::AliasTarget(const char* face)
{
    for (const AliasRow& row : AliasRows) {
        if (!SameFaceName(row.alias, face))
            continue;
        for (const char* target : row.targets)
            if (target && Instance().FindFace(target))
                return target;
        return nullptr;
    }
    return nullptr;
}

const CatalogFace* FontCatalog::DefaultJapaneseFace() const
{
    return Substitute(true, FF_MODERN, FIXED_PITCH);
}

const CatalogFace* FontCatalog::Substitute(bool japanese, BYTE family, BYTE pitch) const
{
    // Rank: the wanted script, then the family, then the pitch, then the shorter and earlier name.
    // Japanese faces are serif (mincho) or sans (gothic); every sans family asks for gothic.
    if (japanese && family != FF_DONTCARE && family != FF_ROMAN)
        family = FF_MODERN;
    // The faces that stand for the Windows faces of that kind come first, so that the choice does not
    // depend on whatever other fonts a machine has.
    const char* windowsFace = nullptr;
    bool fixed = pitch != VARIABLE_PITCH;
    if (japanese)
        windowsFace = family == FF_ROMAN ? (fixed ? "ＭＳ 明朝" : "ＭＳ Ｐ明朝") : (fixed ? "ＭＳ ゴシック" : "ＭＳ Ｐゴシック");
    else
        windowsFace = family == FF_ROMAN ? "Times New Roman" : (family == FF_MODERN || pitch == FIXED_PITCH) ? "Courier New" : "Arial";
    if (const char* target = AliasTarget(windowsFace))
        if (const CatalogFace* face = FindFace(target); face && face->japanese == japanese)
            return face;
    const CatalogFace* best = nullptr;
    auto rank = [&](const CatalogFace& face) {
        int score = 0;
        if (face.japanese != japanese)
            score += 8;
        if (family != FF_DONTCARE && face.family != family)
            score += 4;
        if ((pitch == FIXED_PITCH && !face.fixedPitch) || (pitch == VARIABLE_PITCH && face.fixedPitch))
            score += 2;
        return score;
    };
    for (const CatalogFace* face : Faces()) {
        if (!best || rank(*face) < rank(*best)
            || (rank(*face) == rank(*best) && std::strlen(face->face) < std::strlen(best->face)))
            best = face;
    }
    return best;
}

const CatalogFace* FontCatalog::Resolve(const LOGFONTA& request, bool* vertical) const
{
    char name[LF_FACESIZE];
    std::memcpy(name, request.lfFaceName, LF_FACESIZE);
    name[LF_FACESIZE - 1] = 0;
    const char* wanted = name;
    *vertical = wanted[0] == '@';
    if (*vertical)
        ++wanted;
    bool needJapanese = request.lfCharSet == SHIFTJIS_CHARSET;
    auto canShow = [&](const CatalogFace* face) { return face && (face->japanese || !needJapanese); };
    const CatalogFace* face = nullptr;
    if (wanted[0]) {
        face = FindFace(wanted);
        if (!canShow(face)) {
            const char* target = AliasTarget(wanted);
            face = target ? FindFace(target) : nullptr;
        }
    }
    if (!canShow(face)) {
        BYTE family = request.lfPitchAndFamily & 0xF0;
        BYTE pitch = request.lfPitchAndFamily & 0x03;
        // A request without a name is the default font: the Japanese system face, like the stock font.
        bool japanese = needJapanese || !wanted[0];
        face = wanted[0] ? Substitute(japanese, family, pitch) : DefaultJapaneseFace();
    }
    // Only Japanese faces have vertical twins, and only while "@" and the name fit the face field.
    if (face && (!face->japanese || std::strlen(face->face) >= LF_FACESIZE - 1))
        *vertical = false;
    return face;
}

LOGFONTA FontCatalog::EnumLogFont(const CatalogFace& face, bool vertical) const
{
    LOGFONTA font = {};
    font.lfHeight = face.enumHeight;
    font.lfWidth = face.enumWidth;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = face.charset;
    font.lfOutPrecision = OUT_STROKE_PRECIS;
    font.lfClipPrecision = CLIP_STROKE_PRECIS;
    font.lfQuality = DRAFT_QUALITY;
    font.lfPitchAndFamily = face.family | (face.fixedPitch ? FIXED_PITCH : VARIABLE_PITCH);
    if (vertical) {
        font.lfFaceName[0] = '@';
        std::memcpy(font.lfFaceName + 1, face.face, LF_FACESIZE - 2);
    } else {
        std::memcpy(font.lfFaceName, face.face, LF_FACESIZE);
    }
    font.lfFaceName[LF_FACESIZE - 1] = 0;
    return font;
}
