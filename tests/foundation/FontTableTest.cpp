/*
 * Checks how enumerated fonts are stored, listed in menus, ranked, released and saved in streams.
 * Enumerate plays the device and hands back the index TheFontTable gives a font;
 * ChooseDefaultFonts then ranks the stored fonts and sets VirtualMinchoFont, VirtualGothicFont and
 * the two defaults. These are globals, so the fixture empties table and menus around each test and
 * puts the settings back afterwards. A ranking test has to enumerate its fonts and set the options
 * before it calls ChooseDefaultFonts. FontChunkTest builds on the same fixture and adds helpers
 * that write and read a font as a chunk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/AttributeAccess.h"
#include "foundation/AttsTable.h"
#include "foundation/ContentStream.h"
#include "foundation/FontCandidate.h"
#include "foundation/FontTable.h"
#include "foundation/InternalError.h"
#include "foundation/MemoryManager.h"
#include "shell/Application.h"
#include "shell/DynamicMenu.h"
#include "shell/Settings.h"
#include "tests/foundation/StreamTestSupport.h"

namespace {

// Starts from zeroed memory, so fields that are not set compare equal byte for byte. The default
// size of 20 by 10 makes the height exactly twice the width, the aspect that ranks best, so tests
// about other criteria can leave it alone.
LOGFONTA Face(const char* name, BYTE charset, BYTE family, LONG height = 20, LONG width = 10)
{
    LOGFONTA font = {};
    font.lfHeight = height;
    font.lfWidth = width;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = charset;
    // The family sits in the high four bits and the pitch in the low ones: FF_ROMAN (0x10) with
    // VARIABLE_PITCH (0x02) gives the 0x12 that the chunk test expects.
    font.lfPitchAndFamily = static_cast<BYTE>(family | VARIABLE_PITCH);
    std::strncpy(font.lfFaceName, name, LF_FACESIZE - 1);
    return font;
}

LOGFONTA Japanese(const char* name, BYTE family = FF_ROMAN) { return Face(name, SHIFTJIS_CHARSET, family); }
LOGFONTA Latin(const char* name, BYTE family = FF_ROMAN) { return Face(name, ANSI_CHARSET, family); }

// Enumeration stands in for the device: each call offers one font as EnumFontsA would.
int Enumerate(const LOGFONTA& font, int32_t type = TRUETYPE_FONTTYPE)
{
    TheFontTable.AddEnumeratedFont(font, type);
    // Looks the font up by the table's key through a second entry, so the index comes back alike
    // for a new font and for one already there; 0 means not found.
    return TheFontTable.Find(FontEntry::FromLogFont(font, type));
}

std::string FaceOf(int index)
{
    return TheFontTable.At(index)->logFont.lfFaceName;
}

// The menu must exist. Its texts are separate blocks and have to be freed while the entries still
// hold the pointers.
void ClearMenu(int number)
{
    DynamicMenu* menu = FindDynamicMenu(number);
    for (DynamicMenuEntry& entry : menu->fixedEntries)
        FreeBlock(entry.text);
    for (DynamicMenuEntry& entry : menu->sortedEntries)
        FreeBlock(entry.text);
    menu->fixedEntries.clear();
    menu->sortedEntries.clear();
}

// Every test starts from a font table whose entries are all released, so that only its own fonts
// rank, with the settings at their standard values and the font menus empty.
class FontTableTest : public testing::Test
{
protected:
    void SetUp() override
    {
        reports().clear();
        // The hook is a plain function pointer, so the lambda cannot capture the fixture and
        // writes to a static list instead. It is installed before the table is emptied, so reports
        // from that step are collected too.
        previousHook_ = SetInternalErrorHook([](const char* text) { reports().push_back(text); });
        EmptyFontTable();
    }

    void TearDown() override
    {
        // SetUp does not assign the settings, so each test relies on the one before it having
        // restored them here.
        DefaultAnsiFont = "";
        DefaultKanjiFont = "ＭＳ ゴシック";
        DefaultMinchoFont = "ＭＳ 明朝";
        DefaultGothicFont = "ＭＳ ゴシック";
        AutoMingoFontMechanism = 1;
        AutoDefFontMechanism = 1;
        ShowDollarFont = 0;
        ShowTategakiFont = 0;
        WindowsVersion = savedVersion_;
        EmptyFontTable();
        // Goes back last, so a report raised while the table is emptied still lands in the list.
        SetInternalErrorHook(previousHook_);
    }

    static void EmptyFontTable()
    {
        TheFontTable.ForEach(
            [](FontEntry* entry, int index, void*) {
                entry->RemoveFromMenu(index);
                entry->Release();
            },
            nullptr);
        // The old indices would point at released slots, and ChooseDefaultFonts keeps a virtual
        // index that is already set.
        VirtualMinchoFont = 0;
        VirtualGothicFont = 0;
        ClearMenu(DynamicMenuJapaneseFonts);
        ClearMenu(DynamicMenuLatinFonts);
    }

    static std::vector<std::string>& reports()
    {
        static std::vector<std::string> list;
        return list;
    }

    InternalErrorHook previousHook_ = nullptr;
    WORD savedVersion_ = WindowsVersion;
};

// Height, pitch and family differ between the two definitions but the face does not, so the second
// lands on the same index and overwrites the description. A copy with another kind gets an entry
// of its own despite the equal face.
TEST_F(FontTableTest, TheKeyIsKindAndFaceAndADefinitionReplacesTheDescription)
{
    LOGFONTA small = Japanese("Key Mincho");
    int index = Enumerate(small);
    LOGFONTA large = small;
    large.lfHeight = 40;
    large.lfPitchAndFamily = FF_MODERN;
    EXPECT_EQ(Enumerate(large), index);
    EXPECT_EQ(TheFontTable.At(index)->logFont.lfHeight, 40);
    EXPECT_EQ(TheFontTable.At(index)->logFont.lfPitchAndFamily, FF_MODERN);

    int asVirtual = TheFontTable.Intern(FontEntry::CopyAsKind(*TheFontTable.At(index), FontKindVirtualMincho));
    EXPECT_NE(asVirtual, index);
    EXPECT_EQ(FaceOf(asVirtual), "Key Mincho");
}

// The slots are released in the order second, first, yet the next new font gets the higher index
// and the one after it the lower: position decides, not the time of release. "Reuse Three" was not
// released and is found again instead of being added.
TEST_F(FontTableTest, ReleasedSlotsAreReusedFromTheTop)
{
    int first = Enumerate(Latin("Reuse One"));
    int second = Enumerate(Latin("Reuse Two"));
    int third = Enumerate(Latin("Reuse Three"));
    TheFontTable.At(second)->Release();
    TheFontTable.At(first)->Release();
    EXPECT_EQ(TheFontTable.Find(FontEntry::FromLogFont(Latin("Reuse Two"), TRUETYPE_FONTTYPE)), 0);
    // Earlier releases may have left the three in free slots, taken from the top down.
    EXPECT_EQ(Enumerate(Latin("Reuse Four")), std::max(first, second));
    EXPECT_EQ(Enumerate(Latin("Reuse Five")), std::min(first, second));
    EXPECT_EQ(Enumerate(Latin("Reuse Three")), third);
}

struct MenuCase
{
    const char* name;
    LOGFONTA font;
    int showDollar;
    int showTategaki;
    int menu; // -1: none
};

// Each case has a face of its own, because a repeated face would be found again and not count as
// new. Both menus are checked every time, so a font listed in the wrong one fails as well.
TEST_F(FontTableTest, NewFontsJoinTheMenuOfTheirCharsetExceptHiddenFaces)
{
    const MenuCase cases[] = {
        {"Japanese face", Japanese("Menu Mincho"), 0, 0, DynamicMenuJapaneseFonts},
        {"Latin face", Latin("Menu Serif"), 0, 0, DynamicMenuLatinFonts},
        {"symbol charset goes with the Latin fonts", Face("Menu Symbol", SYMBOL_CHARSET, FF_DECORATIVE), 0, 0,
         DynamicMenuLatinFonts},
        {"dollar face hidden", Japanese("$Menu Dollar"), 0, 0, -1},
        {"dollar face shown", Japanese("$Menu Dollar2"), 1, 0, DynamicMenuJapaneseFonts},
        {"vertical face hidden", Japanese("@Menu Mincho"), 0, 0, -1},
        {"vertical face shown", Japanese("@Menu Mincho2"), 0, 1, DynamicMenuJapaneseFonts},
        {"dollar rule is for Japanese faces only", Latin("$Menu Latin"), 0, 0, DynamicMenuLatinFonts},
    };
    for (const MenuCase& c : cases)
    {
        ShowDollarFont = c.showDollar;
        ShowTategakiFont = c.showTategaki;
        int index = Enumerate(c.font);
        const char* inJapanese = DynamicMenuFindText(DynamicMenuJapaneseFonts, index);
        const char* inLatin = DynamicMenuFindText(DynamicMenuLatinFonts, index);
        const char* expected = c.font.lfFaceName;
        // EXPECT_STREQ accepts null against null but not null against text, so the same check
        // serves listed and hidden faces.
        EXPECT_STREQ(inJapanese, c.menu == DynamicMenuJapaneseFonts ? expected : nullptr) << c.name;
        EXPECT_STREQ(inLatin, c.menu == DynamicMenuLatinFonts ? expected : nullptr) << c.name;

        TheFontTable.At(index)->RemoveFromMenu(index);
        EXPECT_EQ(DynamicMenuFindText(DynamicMenuJapaneseFonts, index), nullptr) << c.name;
        EXPECT_EQ(DynamicMenuFindText(DynamicMenuLatinFonts, index), nullptr) << c.name;
    }
}

// After the choice the lookup by index finds an item for the virtual Mincho font. AddFontMenuItems
// takes the virtual fonts out of that lookup and gives them fixed items that carry the same index
// as value.
TEST_F(FontTableTest, FixedMenuItemsShowTheVirtualFontsOnlyUnderTheirOwnNames)
{
    Enumerate(Japanese("ＭＳ 明朝", FF_ROMAN));
    Enumerate(Japanese("ＭＳ ゴシック", FF_MODERN));
    TheFontTable.ChooseDefaultFonts(nullptr);
    ASSERT_NE(DynamicMenuFindText(DynamicMenuJapaneseFonts, VirtualMinchoFont), nullptr);

    AddFontMenuItems();
    EXPECT_EQ(DynamicMenuFindText(DynamicMenuJapaneseFonts, VirtualMinchoFont), nullptr);
    EXPECT_EQ(DynamicMenuFindText(DynamicMenuJapaneseFonts, VirtualGothicFont), nullptr);
    const std::vector<DynamicMenuEntry>& japanese = FindDynamicMenu(DynamicMenuJapaneseFonts)->fixedEntries;
    ASSERT_EQ(japanese.size(), 2u);
    EXPECT_STREQ(japanese[0].text, "[明朝]");
    EXPECT_EQ(japanese[0].value, VirtualMinchoFont);
    EXPECT_EQ(japanese[0].commandId, 0x1206u);
    EXPECT_STREQ(japanese[1].text, "[ゴシック]");
    EXPECT_EQ(japanese[1].value, VirtualGothicFont);
    EXPECT_EQ(japanese[1].commandId, 0x1207u);
    const std::vector<DynamicMenuEntry>& latin = FindDynamicMenu(DynamicMenuLatinFonts)->fixedEntries;
    ASSERT_EQ(latin.size(), 1u);
    EXPECT_STREQ(latin[0].text, "和文フォントを使用");
    EXPECT_EQ(latin[0].value, 0);
    EXPECT_EQ(latin[0].commandId, 0x1208u);
}

// The marks are reset after the choice and one font is marked by hand, so exactly one counts as
// used. The virtual fonts carry no mark either and survive because of their kind.
TEST_F(FontTableTest, SweepReleasesOnlyUnmarkedPlainFonts)
{
    Enumerate(Japanese("ＭＳ 明朝", FF_ROMAN));
    Enumerate(Japanese("ＭＳ ゴシック", FF_MODERN));
    int used = Enumerate(Latin("Sweep Used"));
    int unused = Enumerate(Latin("Sweep Unused"));
    TheFontTable.ChooseDefaultFonts(nullptr);
    TheFontTable.ResetMarks();
    TheFontTable.At(used)->mark = 1;

    TheFontTable.SweepUnusedFonts();
    EXPECT_EQ(TheFontTable.At(used)->freeFlag, 0);
    EXPECT_NE(DynamicMenuFindText(DynamicMenuLatinFonts, used), nullptr);
    EXPECT_EQ(TheFontTable.At(unused)->freeFlag, 1);
    EXPECT_EQ(DynamicMenuFindText(DynamicMenuLatinFonts, unused), nullptr);
    EXPECT_EQ(TheFontTable.At(VirtualMinchoFont)->freeFlag, 0);
    EXPECT_EQ(TheFontTable.At(VirtualGothicFont)->freeFlag, 0);
}

// No text uses this font, only the derivation of a character style. MarkAllStylesUsed has to run
// between ResetTableMarks and the sweep to carry the mark from the style to the font; without it
// the font would look unused.
TEST_F(FontTableTest, AFontUsedOnlyByAStyleSurvivesTheSweepOnceStylesAreMarked)
{
    if (StandardCharAtts == 0)
        CreateStandardEntries();
    int font = Enumerate(Latin("Style Only Serif"));
    WORD derivation = SetDerivValue(GetEmptyDeriv(true), CharAttr::LatinFont, font);
    ASSERT_NE(DefineCharStyle("書体だけのスタイル", derivation), 0);

    ResetTableMarks();
    MarkAllStylesUsed();
    TheFontTable.SweepUnusedFonts();
    EXPECT_EQ(TheFontTable.At(font)->freeFlag, 0);
    // Fonts no text and no style uses are still released.
    int unused = Enumerate(Latin("Nobody's Serif"));
    ResetTableMarks();
    MarkAllStylesUsed();
    TheFontTable.SweepUnusedFonts();
    EXPECT_EQ(TheFontTable.At(unused)->freeFlag, 1);
    ResetTableMarks();
}

FontCandidate Candidate(const char* face, int family, int type, LONG height, LONG width)
{
    LOGFONTA font = Face(face, SHIFTJIS_CHARSET, static_cast<BYTE>(family), height, width);
    return MakeFontCandidate(FontEntry::FromLogFont(font, type));
}

struct RankCase
{
    const char* name;
    FontCandidate better;
    FontCandidate worse;
};

// Most pairs give the worse candidate an advantage in a later criterion, so the order of the
// criteria is tested and not just their presence. In the first pair the winner is vertical, a
// raster font and without width, and still wins by its family. For the aspect, 21 by 10 is 1 away
// from twice the width and beats 30 by 10, which is 10 away, despite its longer name.
TEST_F(FontTableTest, CandidatesRankByFamilyThenUprightThenTypeThenAspectThenName)
{
    const RankCase cases[] = {
        {"family match first", Candidate("@Raster", FF_ROMAN, RASTER_FONTTYPE, 20, 0),
         Candidate("TrueType", FF_MODERN, TRUETYPE_FONTTYPE, 20, 10)},
        {"upright over vertical", Candidate("Raster", FF_ROMAN, RASTER_FONTTYPE, 50, 1),
         Candidate("@TrueType", FF_ROMAN, TRUETYPE_FONTTYPE, 20, 10)},
        {"TrueType over device", Candidate("Device Long Name", FF_ROMAN, TRUETYPE_FONTTYPE, 50, 1),
         Candidate("D", FF_ROMAN, DEVICE_FONTTYPE, 20, 10)},
        {"device over raster", Candidate("B", FF_ROMAN, DEVICE_FONTTYPE, 20, 0),
         Candidate("A", FF_ROMAN, RASTER_FONTTYPE, 20, 10)},
        {"height nearer twice the width", Candidate("Longer Name", FF_ROMAN, TRUETYPE_FONTTYPE, 21, 10),
         Candidate("Short", FF_ROMAN, TRUETYPE_FONTTYPE, 30, 10)},
        {"no width is the worst aspect", Candidate("Longer Name", FF_ROMAN, TRUETYPE_FONTTYPE, 200, 1),
         Candidate("Short", FF_ROMAN, TRUETYPE_FONTTYPE, 20, 0)},
        {"shorter name", Candidate("Zz", FF_ROMAN, TRUETYPE_FONTTYPE, 20, 10),
         Candidate("Aaa", FF_ROMAN, TRUETYPE_FONTTYPE, 20, 10)},
        {"byte order on equal lengths", Candidate("Ab", FF_ROMAN, TRUETYPE_FONTTYPE, 20, 10),
         Candidate("Ac", FF_ROMAN, TRUETYPE_FONTTYPE, 20, 10)},
        {"any font over the empty candidate", Candidate("@Raster", FF_SCRIPT, RASTER_FONTTYPE, 20, 0),
         FontCandidate()},
    };
    for (const RankCase& c : cases)
    {
        // Both directions are compared, so the sign has to flip when the arguments are swapped.
        EXPECT_GT(CompareFontCandidates(c.better, c.worse, FF_ROMAN), 0) << c.name;
        EXPECT_LT(CompareFontCandidates(c.worse, c.better, FF_ROMAN), 0) << c.name;
    }
    FontCandidate same = Candidate("Same", FF_ROMAN, TRUETYPE_FONTTYPE, 20, 10);
    EXPECT_EQ(CompareFontCandidates(same, same, FF_ROMAN), 0);
}

// Family, aspect and upright face are equal. Once the TrueType bit is ignored the device font
// comes first, and its name is also the shorter one, 6 bytes against 8.
TEST_F(FontTableTest, BeforeWindows310TheTrueTypeBitDoesNotCount)
{
    FontCandidate trueType = Candidate("TrueType", FF_ROMAN, TRUETYPE_FONTTYPE, 20, 10);
    FontCandidate device = Candidate("Device", FF_ROMAN, DEVICE_FONTTYPE, 20, 10);
    EXPECT_GT(CompareFontCandidates(trueType, device, FF_ROMAN), 0);
    WindowsVersion = 0x0300;
    // Built again, so the new version applies to making the candidates as well as to comparing
    // them.
    trueType = Candidate("TrueType", FF_ROMAN, TRUETYPE_FONTTYPE, 20, 10);
    device = Candidate("Device", FF_ROMAN, DEVICE_FONTTYPE, 20, 10);
    EXPECT_LT(CompareFontCandidates(trueType, device, FF_ROMAN), 0);
}

// The other fonts each fail on at least one point: a leading @ or $, the raster type or the Latin
// charset. The vertical faces are enumerated first, so simply keeping the first match would fail.
TEST_F(FontTableTest, VirtualFontsStandForTheBestUprightSerifAndSansFaces)
{
    Enumerate(Japanese("@ＭＳ 明朝", FF_ROMAN));
    Enumerate(Japanese("ＭＳ 明朝", FF_ROMAN));
    Enumerate(Japanese("@ＭＳ ゴシック", FF_MODERN));
    Enumerate(Japanese("ＭＳ ゴシック", FF_MODERN));
    Enumerate(Japanese("$Dollar", FF_ROMAN));
    Enumerate(Japanese("@$Dollar", FF_MODERN));
    Enumerate(Japanese("Raster Mincho", FF_ROMAN), RASTER_FONTTYPE);
    Enumerate(Latin("Serif", FF_ROMAN));

    TheFontTable.ChooseDefaultFonts(nullptr);
    ASSERT_NE(VirtualMinchoFont, 0);
    ASSERT_NE(VirtualGothicFont, 0);
    EXPECT_EQ(FaceOf(VirtualMinchoFont), "ＭＳ 明朝");
    EXPECT_EQ(TheFontTable.At(VirtualMinchoFont)->kind, FontKindVirtualMincho);
    EXPECT_EQ(FaceOf(VirtualGothicFont), "ＭＳ ゴシック");
    EXPECT_EQ(TheFontTable.At(VirtualGothicFont)->kind, FontKindVirtualGothic);
    EXPECT_EQ(TheFontTable.defaultJapaneseFont, VirtualMinchoFont);
    EXPECT_EQ(TheFontTable.defaultLatinFont, 0); // the Japanese default serves Latin text
    EXPECT_TRUE(reports().empty());
}

TEST_F(FontTableTest, DollarFacesAreNeverChosenEvenAlone)
{
    Enumerate(Japanese("$Only Dollar", FF_ROMAN));
    Enumerate(Japanese("Plain Gothic", FF_MODERN));
    TheFontTable.ChooseDefaultFonts(nullptr);
    // The family criterion is only the first of several: the one candidate left wins both.
    EXPECT_EQ(FaceOf(VirtualMinchoFont), "Plain Gothic");
    EXPECT_EQ(FaceOf(VirtualGothicFont), "Plain Gothic");
}

// With the automatic choice on, both names are ignored. With it off, the named Mincho face is
// taken although it is vertical and would rank behind "Best Mincho"; the Gothic name differs in
// case from the installed face, finds nothing and falls back to the ranking.
TEST_F(FontTableTest, NamedFacesReplaceTheRankingOnlyWhenTheAutomaticChoiceIsOff)
{
    Enumerate(Japanese("Best Mincho", FF_ROMAN));
    Enumerate(Japanese("Best Gothic", FF_MODERN));
    Enumerate(Japanese("@Named Serif", FF_ROMAN));
    Enumerate(Japanese("Named Sans", FF_SWISS));
    DefaultMinchoFont = "@Named Serif";
    DefaultGothicFont = "named sans"; // the comparison keeps case

    TheFontTable.ChooseDefaultFonts(nullptr);
    EXPECT_EQ(FaceOf(VirtualMinchoFont), "Best Mincho");
    EXPECT_EQ(FaceOf(VirtualGothicFont), "Best Gothic");

    AutoMingoFontMechanism = 0;
    // The entry is rewritten with the new face at its old index, so references to the virtual font
    // stay valid.
    int minchoIndex = VirtualMinchoFont;
    TheFontTable.ChooseDefaultFonts(nullptr);
    EXPECT_EQ(VirtualMinchoFont, minchoIndex);
    EXPECT_EQ(FaceOf(VirtualMinchoFont), "@Named Serif");
    EXPECT_EQ(FaceOf(VirtualGothicFont), "Best Gothic");
}

// This lookup ignores case, unlike the one for the virtual fonts: "USER GOTHIC" finds "User
// Gothic", and the default becomes the index of that plain entry. A name that is not installed
// leads back to the virtual Mincho font.
TEST_F(FontTableTest, TheJapaneseDefaultIsTheVirtualMinchoUnlessTheUserNamesOne)
{
    Enumerate(Japanese("Best Mincho", FF_ROMAN));
    int named = Enumerate(Japanese("User Gothic", FF_MODERN));
    DefaultKanjiFont = "USER GOTHIC";

    TheFontTable.ChooseDefaultFonts(nullptr);
    EXPECT_EQ(TheFontTable.defaultJapaneseFont, VirtualMinchoFont);

    AutoDefFontMechanism = 0;
    TheFontTable.ChooseDefaultFonts(nullptr);
    EXPECT_EQ(TheFontTable.defaultJapaneseFont, named);

    DefaultKanjiFont = "Not Installed";
    TheFontTable.ChooseDefaultFonts(nullptr);
    EXPECT_EQ(TheFontTable.defaultJapaneseFont, VirtualMinchoFont);
}

struct AnsiCase
{
    const char* setting;
    const char* expectedFace; // null: no Latin default
};

// The cases share one table and run in order: "Not Installed" follows "sans like", so its 0 shows
// that an earlier choice does not linger. A name that finds nothing is not replaced by a ranked
// font, though two Latin fonts are there.
TEST_F(FontTableTest, TheLatinDefaultComesFromTheSettingOrNone)
{
    Enumerate(Japanese("Best Mincho", FF_ROMAN));
    Enumerate(Latin("Times Like", FF_ROMAN));
    Enumerate(Latin("Sans Like", FF_SWISS));
    const AnsiCase cases[] = {
        {"", nullptr}, {"no", nullptr}, {"No", nullptr}, {"NO", nullptr},
        {"sans like", "Sans Like"}, {"Not Installed", nullptr},
    };
    for (const AnsiCase& c : cases)
    {
        DefaultAnsiFont = c.setting;
        TheFontTable.ChooseDefaultFonts(nullptr);
        if (c.expectedFace == nullptr)
            EXPECT_EQ(TheFontTable.defaultLatinFont, 0) << c.setting;
        else
            EXPECT_EQ(FaceOf(TheFontTable.defaultLatinFont), c.expectedFace) << c.setting;
    }
}

TEST_F(FontTableTest, ARankedLatinFontIsTheDefaultOnlyWithoutAJapaneseDefault)
{
    // Without a Shift-JIS font the virtual fonts are made from the blank entry after a report;
    // they still exist, so the Japanese default is set and Latin text keeps using it.
    Enumerate(Latin("Times Like", FF_ROMAN));
    TheFontTable.ChooseDefaultFonts(nullptr);
    ASSERT_FALSE(reports().empty());
    EXPECT_EQ(reports()[0], "内部エラー: zero entry in BaseFontTable table(0)");
    EXPECT_NE(VirtualMinchoFont, 0);
    EXPECT_EQ(FaceOf(VirtualMinchoFont), "");
    EXPECT_EQ(TheFontTable.defaultJapaneseFont, VirtualMinchoFont);
    EXPECT_EQ(TheFontTable.defaultLatinFont, 0);
}

// The new face has 22 bytes and the old one 10, with family, type and size equal. If the virtual
// entry with the old face took part in the ranking, it would win by its shorter name.
TEST_F(FontTableTest, ADeviceChangeGivesTheVirtualFontsTheNewBestFacesInPlace)
{
    int oldMincho = Enumerate(Japanese("Old Mincho", FF_ROMAN));
    Enumerate(Japanese("Old Gothic", FF_MODERN));
    TheFontTable.ChooseDefaultFonts(nullptr);
    int mincho = VirtualMinchoFont;
    int gothic = VirtualGothicFont;

    // The new device lacks the old face; nothing uses it, so the sweep releases it. The virtual
    // font still carries the old face but must not rank against the new device's faces.
    TheFontTable.ResetMarks();
    TheFontTable.SweepUnusedFonts();
    EXPECT_EQ(TheFontTable.At(oldMincho)->freeFlag, 1);
    Enumerate(Japanese("New Mincho Longer Name", FF_ROMAN));
    TheFontTable.ChooseDefaultFonts(nullptr);
    EXPECT_EQ(VirtualMinchoFont, mincho);
    EXPECT_EQ(VirtualGothicFont, gothic);
    EXPECT_EQ(FaceOf(VirtualMinchoFont), "New Mincho Longer Name");
    EXPECT_EQ(TheFontTable.At(VirtualMinchoFont)->kind, FontKindVirtualMincho);
}

// The standard attributes refer to fonts by index. The Japanese value is the virtual font's, which
// keeps its index when its face changes; the Latin value belongs to the plain entry.
TEST_F(FontTableTest, TheDefaultsAreWrittenIntoTheStandardCharacterSet)
{
    if (StandardCharAtts == 0)
        CreateStandardEntries();
    Enumerate(Japanese("Best Mincho", FF_ROMAN));
    Enumerate(Latin("Times Like", FF_ROMAN));
    DefaultAnsiFont = "Times Like";
    TheFontTable.ChooseDefaultFonts(nullptr);
    const AttsEntry* standard = TheAttsTable.At(StandardCharAtts);
    EXPECT_EQ(standard->values[CharAttr::JapaneseFont], VirtualMinchoFont);
    EXPECT_EQ(FaceOf(standard->values[CharAttr::LatinFont]), "Times Like");
}

// Runs against a real printer, which must be installed and offer the two faces looked up below. An
// information context is enough to query fonts.
TEST_F(FontTableTest, TheMeasuringDevicesFontsAreListedAndRanked)
{
    HDC printer = CreateICA(nullptr, "Pennaril PDF", nullptr, nullptr);
    ASSERT_NE(printer, nullptr);
    TheFontTable.ChooseDefaultFonts(printer);
    DeleteDC(printer);

    const FontEntry* mincho = TheFontTable.At(VirtualMinchoFont);
    const FontEntry* gothic = TheFontTable.At(VirtualGothicFont);
    EXPECT_EQ(mincho->logFont.lfPitchAndFamily & 0xF0, FF_ROMAN);
    EXPECT_EQ(gothic->logFont.lfPitchAndFamily & 0xF0, FF_MODERN);
    EXPECT_TRUE(mincho->IsShiftJis());
    EXPECT_TRUE(gothic->IsShiftJis());
    EXPECT_NE(mincho->logFont.lfFaceName[0], '@');
    EXPECT_NE(gothic->logFont.lfFaceName[0], '@');
    // Type 0 is passed whatever the device reported, because the type is not part of the key.
    int listed = TheFontTable.Find(FontEntry::FromLogFont(Japanese("IPA明朝"), 0));
    ASSERT_NE(listed, 0);
    EXPECT_STREQ(DynamicMenuFindText(DynamicMenuJapaneseFonts, listed), "IPA明朝");
    int vertical = TheFontTable.Find(FontEntry::FromLogFont(Japanese("@IPA明朝"), 0));
    ASSERT_NE(vertical, 0);
    EXPECT_EQ(DynamicMenuFindText(DynamicMenuJapaneseFonts, vertical), nullptr);
    EXPECT_TRUE(reports().empty());
}

// ---- the "fe" chunk

class FontChunkTest : public FontTableTest
{
protected:
    // Collects written bytes in a memory block. The member order matters: block is null before
    // MemoryStream gets its address, and the stream is built on the finished memory.
    struct Written
    {
        Written() : memory(&block), stream(&memory, 0) {}
        ~Written() { delete block; }
        ByteList Bytes()
        {
            // Bytes still held by the stream would otherwise be missing. The length comes from the
            // write position, not from the size of the block.
            stream.Flush();
            const uint8_t* data = static_cast<const uint8_t*>(block->Data());
            return ByteList(data, data + memory.Position());
        }
        MemoryBlock* block = nullptr;
        MemoryStream memory;
        ContentStream stream;
    };

    // A chunk of the given version holding the font type, a description of n bytes and,
    // when kind >= 0, the kind.
    static ByteList Chunk(uint16_t version, const ByteList& description, int kind, uint32_t type = TRUETYPE_FONTTYPE)
    {
        Written out;
        out.stream.BeginChunk(FontEntry::ChunkTagFe, version);
        out.stream.WriteUInt16(type);
        out.stream.WriteBlob(description.data(), static_cast<uint16_t>(description.size()));
        if (kind >= 0)
            out.stream.WriteUnsigned(static_cast<uint32_t>(kind));
        out.stream.EndChunk();
        return out.Bytes();
    }

    // Fills in only the face, in the last 32 bytes: at offset 28 of 60, or at 0 when the size is
    // 32, the smallest allowed. The copy adds no terminator, so a face of 32 bytes fills the field
    // to its end.
    static ByteList Description(int size, const char* face)
    {
        ByteList bytes(size, 0);
        int faceAt = size - LF_FACESIZE;
        std::memcpy(bytes.data() + faceAt, face, std::min<size_t>(std::strlen(face), LF_FACESIZE));
        return bytes;
    }

    static FontEntry ReadFrom(const ByteList& bytes, int* error)
    {
        BytesSource source(bytes);
        ContentStream stream(&source, 0);
        FontEntry entry;
        entry.Read(&stream);
        *error = stream.Error();
        return entry;
    }
};

// Five 32-bit numbers, eight single bytes and the 32-byte face make 60. In the hex text -12 is F4
// FF FF FF, 2700 is 0x0A8C and so 8C 0A, and FW_BOLD is 700, or 0x02BC. Further on, 80 is the
// Shift-JIS charset, 02 the quality and 12 family and pitch.
TEST_F(FontChunkTest, WritesTheDescriptionInSixtyLittleEndianBytes)
{
    LOGFONTA font = Japanese("Round Trip");
    font.lfHeight = -12;
    font.lfWidth = 0x01020304;
    font.lfEscapement = 2700;
    font.lfWeight = FW_BOLD;
    font.lfItalic = 1;
    font.lfQuality = PROOF_QUALITY;
    FontEntry entry = FontEntry::CopyAsKind(FontEntry::FromLogFont(font, DEVICE_FONTTYPE), FontKindVirtualGothic);
    Written out;
    entry.Write(&out.stream);
    ByteList bytes = out.Bytes();

    ByteList description = Concat({Hex("F4 FF FF FF 04 03 02 01 8C 0A 00 00 00 00 00 00 BC 02 00 00"),
                                   Hex("01 00 00 80 00 00 02 12"), Description(LF_FACESIZE, "Round Trip")});
    EXPECT_EQ(bytes, Chunk(1, description, FontKindVirtualGothic, DEVICE_FONTTYPE));

    int error = -1;
    FontEntry read = ReadFrom(bytes, &error);
    EXPECT_EQ(error, StreamOk);
    EXPECT_EQ(std::memcmp(&read.logFont, &entry.logFont, sizeof(LOGFONTA)), 0);
    EXPECT_EQ(read.fontType, DEVICE_FONTTYPE);
    EXPECT_EQ(read.kind, FontKindVirtualGothic);
}

// Version 0 stores the five numbers in 16 bits each, which gives 10 + 8 + 32 = 50 bytes. Without
// sign extension F4 FF would read as a height of 65524 instead of -12.
TEST_F(FontChunkTest, ReadsTheOldSixteenBitFormWithSignExtension)
{
    ByteList description = Concat({Hex("F4 FF 0A 00 00 00 00 00 90 01"), Hex("00 00 00 80 00 00 00 11"),
                                   Description(LF_FACESIZE, "Old Face")});
    int error = -1;
    FontEntry read = ReadFrom(Chunk(0, description, 0), &error);
    EXPECT_EQ(error, StreamOk);
    EXPECT_EQ(read.logFont.lfHeight, -12);
    EXPECT_EQ(read.logFont.lfWidth, 10);
    EXPECT_EQ(read.logFont.lfWeight, 400);
    EXPECT_EQ(read.logFont.lfCharSet, SHIFTJIS_CHARSET);
    EXPECT_EQ(read.logFont.lfPitchAndFamily, 0x11);
    EXPECT_STREQ(read.logFont.lfFaceName, "Old Face");
}

// -1 leaves the field out, while 5 and 3 are stored as they are. Neither is a stream error, so the
// description stays usable.
TEST_F(FontChunkTest, AMissingOrUnknownKindReadsAsPlain)
{
    ByteList description = Description(FontEntry::LogFontBytes, "Kindless");
    for (int kind : {-1, 5, 3})
    {
        int error = -1;
        FontEntry read = ReadFrom(Chunk(1, description, kind), &error);
        EXPECT_EQ(error, StreamOk) << kind;
        EXPECT_EQ(read.kind, FontKindPlain) << kind;
        EXPECT_STREQ(read.logFont.lfFaceName, "Kindless") << kind;
    }
}

// The length wanted depends on the version: 59 is one too few and 61 one too many for version 1,
// while 60 is ten too many for version 0.
TEST_F(FontChunkTest, ADescriptionOfAnotherLengthIsAnError)
{
    int error = -1;
    ReadFrom(Chunk(1, Description(59, "Short"), 0), &error);
    EXPECT_EQ(error, StreamEndsEarly);
    ReadFrom(Chunk(1, Description(61, "Long"), 0), &error);
    EXPECT_EQ(error, StreamTooLong);
    ReadFrom(Chunk(0, Description(60, "Old Too Long"), 0), &error);
    EXPECT_EQ(error, StreamTooLong);
}

// The reader must give up the last byte, '5', for the terminator, or the comparison as a C string
// would run past the array.
TEST_F(FontChunkTest, AFaceWithoutItsEndIsCutToThirtyOneBytes)
{
    const char* full = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"; // 32 bytes, no NUL among them
    for (uint16_t version : {0, 1})
    {
        int size = version == 0 ? FontEntry::OldLogFontBytes : FontEntry::LogFontBytes;
        int error = -1;
        FontEntry read = ReadFrom(Chunk(version, Description(size, full), 0), &error);
        EXPECT_EQ(error, StreamOk);
        EXPECT_EQ(std::string(read.logFont.lfFaceName), std::string(full, 31)) << version;
    }
}

// A plain font with a known face takes that index, and its description, here the height 77,
// replaces the stored one. A virtual font goes to the present virtual entry and its own face is
// dropped. An unknown face becomes a new entry with a menu item.
TEST_F(FontChunkTest, LoadedFontsMapToInstalledFacesVirtualFontsOrNewEntries)
{
    int installed = Enumerate(Japanese("Installed Mincho"));
    Enumerate(Japanese("ＭＳ 明朝", FF_ROMAN));
    Enumerate(Japanese("ＭＳ ゴシック", FF_MODERN));
    TheFontTable.ChooseDefaultFonts(nullptr);

    LOGFONTA documentFont = Japanese("Installed Mincho");
    documentFont.lfHeight = 77;
    EXPECT_EQ(FontEntry::InternLoaded(FontEntry::FromLogFont(documentFont, TRUETYPE_FONTTYPE)), installed);
    EXPECT_EQ(TheFontTable.At(installed)->logFont.lfHeight, 77);

    FontEntry virtualGothic = FontEntry::CopyAsKind(FontEntry::FromLogFont(Japanese("Elsewhere"), 0), FontKindVirtualGothic);
    EXPECT_EQ(FontEntry::InternLoaded(virtualGothic), VirtualGothicFont);
    EXPECT_EQ(FaceOf(VirtualGothicFont), "ＭＳ ゴシック");

    int missing = FontEntry::InternLoaded(FontEntry::FromLogFont(Latin("Not Here Serif"), TRUETYPE_FONTTYPE));
    EXPECT_NE(missing, 0);
    EXPECT_STREQ(DynamicMenuFindText(DynamicMenuLatinFonts, missing), "Not Here Serif");
}

// The Latin font is written twice around another one, so the stream has to handle a repeated
// reference, and the reader must give one index for both.
TEST_F(FontChunkTest, CompactReferencesCarryTheFontsThroughAStream)
{
    int latin = Enumerate(Latin("Stream Serif"));
    Enumerate(Japanese("ＭＳ 明朝", FF_ROMAN));
    Enumerate(Japanese("ＭＳ ゴシック", FF_MODERN));
    TheFontTable.ChooseDefaultFonts(nullptr);

    MemoryBlock* block = nullptr;
    ByteList bytes;
    {
        MemoryStream memory(&block);
        ContentStream out(&memory, ContentStream::ContentCompactTableRefs);
        ResetTableMarks();
        TheFontTable.WriteRef(&out, latin);
        TheFontTable.WriteRef(&out, VirtualMinchoFont);
        TheFontTable.WriteRef(&out, latin);
        out.Flush();
        const uint8_t* data = static_cast<const uint8_t*>(block->Data());
        bytes.assign(data, data + memory.Position());
        ResetTableMarks();
    }
    delete block;

    // Another machine: the Latin face is installed under another index.
    TheFontTable.At(latin)->RemoveFromMenu(latin);
    TheFontTable.At(latin)->Release();
    // Added while the slot is free, so that "Stream Serif" has to be added anew from the
    // description in the stream.
    Enumerate(Latin("Placeholder Serif"));
    BytesSource source(bytes);
    ContentStream in(&source, ContentStream::ContentCompactTableRefs);
    // Marks are cleared before and after each pass, so nothing recorded while writing can help the
    // reader.
    ResetTableMarks();
    int first = TheFontTable.ReadRef(&in);
    int second = TheFontTable.ReadRef(&in);
    int third = TheFontTable.ReadRef(&in);
    ResetTableMarks();
    EXPECT_EQ(in.Error(), StreamOk);
    EXPECT_EQ(FaceOf(first), "Stream Serif");
    EXPECT_EQ(second, VirtualMinchoFont);
    EXPECT_EQ(third, first);
}

} // namespace
