/*
 * Tests the cache of measured fonts and the Latin and Japanese font pairs built on it, using a
 * fixed-metrics device, the screen and a printer's information context. A fixture attaches one
 * device context to MeasuringMapping; cached fonts are then looked up by LOGFONTA, selected into
 * that context and measured, with stored metrics in document units of 1/360 inch. The cache
 * buckets, the selected font, the mapping and the list of pairs are globals shared between tests.
 * A change of device therefore has to clear the cache, attach the new context and rebuild the
 * pairs, in that order.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "foundation/AttsEntry.h"
#include "foundation/AttsTable.h"
#include "foundation/CachedFont.h"
#include "foundation/FontCache.h"
#include "foundation/FontPair.h"
#include "foundation/FontTable.h"
#include "shell/Settings.h"
#include "shell/ViewMapping.h"
#include "tests/support/FontRequest.h"

namespace {

constexpr uint16_t HiraganaA = 0x82A0; // "あ"
constexpr uint16_t KanjiOne = 0x88EA;  // "一"

// Text is measured on a device bound to the measuring mapping, as start-up binds the printer.
class MeasuringTest : public testing::Test
{
protected:
    void Bind(HDC dc)
    {
        // Cleared before the mapping changes, so that no width or selection from an earlier device
        // is carried over to this one.
        ClearFontCache();
        MeasuringMapping.AttachDC(dc);
        dc_ = dc;
    }

    void TearDown() override
    {
        // Pairs made here outlive the test; leave them measured on a device that still exists
        // until the selection is given back.
        RebuildAllFontPairs();
        // The rebuild above made and selected fonts again. Clearing gives the selection back while
        // the context is still attached, before it is forgotten and destroyed.
        ClearFontCache();
        MeasuringMapping.ForgetDC();
        if (isScreen_)
            ReleaseDC(nullptr, dc_);
        else
            DeleteDC(dc_);
    }

    HDC dc_ = nullptr;
    // Decides how TearDown gives the context back: one from GetDC needs ReleaseDC, a created one
    // needs DeleteDC.
    bool isScreen_ = false;
};

// 360 dpi: device units are document units. Every face has em = height, half-width em / 2.
class FixedMeasuringTest : public MeasuringTest
{
protected:
    void SetUp() override { Bind(PnCreateFixedMetricsIC()); }

    // A negative lfHeight asks for an em height, so -60 is an em of 60 units, or 12 points: 60 *
    // 72 / 360.
    CachedFont* Mincho(LONG height = -60) { return FindOrCreateCachedFont(FontRequest("Fixed Mincho", height)); }
    CachedFont* Latin(LONG height = -60) { return FindOrCreateCachedFont(FontRequest("Fixed Latin", height, ANSI_CHARSET)); }
};

// The real fonts, on the printer's information context.
class PrinterMeasuringTest : public MeasuringTest
{
protected:
    void SetUp() override
    {
        // An information context answers metric queries without starting a print job. If it cannot
        // be made, the fatal assertion in SetUp keeps the test body from running.
        HDC printer = CreateICA(nullptr, "Pennaril PDF", nullptr, nullptr);
        ASSERT_NE(printer, nullptr);
        Bind(printer);
    }
};

TEST_F(FixedMeasuringTest, RequestsThatDifferOnlyInEscapementOrientationOrUnderlineShareANode)
{
    LOGFONTA plain = FontRequest("Fixed Mincho", -60);
    CachedFont* font = FindOrCreateCachedFont(plain);
    LOGFONTA turned = plain;
    turned.lfEscapement = 2700;
    turned.lfOrientation = 2700;
    turned.lfUnderline = 1;
    EXPECT_EQ(FindOrCreateCachedFont(turned), font);
    // The turned request found the node made for the plain one, so the stored key must still hold
    // zeros and not the 2700 and 1 just asked for.
    EXPECT_EQ(font->key.lfEscapement, 0);
    EXPECT_EQ(font->key.lfUnderline, 0);

    // The unary plus turns each lambda into a plain function pointer. Lambdas have distinct types,
    // and the braced list needs a single one.
    for (auto change : {+[](LOGFONTA* f) { f->lfHeight = -61; }, +[](LOGFONTA* f) { f->lfWeight = FW_BOLD; },
                        +[](LOGFONTA* f) { f->lfItalic = 1; }, +[](LOGFONTA* f) { f->lfStrikeOut = 1; },
                        +[](LOGFONTA* f) { f->lfQuality = PROOF_QUALITY; }, +[](LOGFONTA* f) { f->lfFaceName[1] = 'X'; }})
    {
        LOGFONTA other = plain;
        change(&other);
        EXPECT_NE(FindOrCreateCachedFont(other), font);
    }
    // Bytes behind the face's end do not count.
    LOGFONTA stale = plain;
    // The face has 12 characters, so its terminator is at index 12 and the 'Z' lands at index 30.
    // Keys are ordered by memcmp over the whole LOGFONTA, so leftover bytes would give the same
    // font a second node unless they are dropped before the lookup.
    stale.lfFaceName[LF_FACESIZE - 2] = 'Z';
    stale.lfFaceName[std::strlen(plain.lfFaceName)] = 0;
    EXPECT_EQ(FindOrCreateCachedFont(stale), font);
}

TEST_F(FixedMeasuringTest, MetricsAreKeptInDocumentUnits)
{
    CachedFont* font = Mincho();
    EXPECT_STREQ(font->actualFace, "Fixed Mincho");
    // Ascent and descent add up to the em: 53 + 7 = 60.
    EXPECT_EQ(font->ascent, 53);
    EXPECT_EQ(font->descent, 7);
    EXPECT_EQ(font->emHeight, 60);
    EXPECT_EQ(font->averageWidth, 30);
    EXPECT_EQ(font->overhang, 0);
    EXPECT_EQ(font->weight, FW_NORMAL);
    EXPECT_EQ(font->charset, SHIFTJIS_CHARSET);
    // Its average is half its maximum: no single fixed width, but "あ" gives the double-byte one.
    EXPECT_EQ(font->fixedWidth, 0);
    EXPECT_EQ(font->fixedDoubleWidth, 60);
    EXPECT_EQ(Latin()->fixedWidth, 30);
    EXPECT_EQ(Latin()->fixedDoubleWidth, 0);
}

TEST_F(FixedMeasuringTest, MeasureCharIsTheCharacterTwiceMinusOnce)
{
    CachedFont* font = Mincho();
    // Measuring the pair and taking off the single leaves one advance: 120 - 60 = 60.
    EXPECT_EQ(font->MeasureChar(HiraganaA), 60);
    EXPECT_EQ(font->MeasureChar('A'), 30);
    EXPECT_EQ(font->MeasureChar(0x01B1), 30); // half-width katakana is its low byte
    // Character extra adds after every character; twice minus once keeps one of it.
    SetTextCharacterExtra(font->Select(), 4);
    // Two characters measure 2 * (30 + 4) = 68 and one measures 34, which leaves 34.
    EXPECT_EQ(font->MeasureChar('A'), 34);
    // The extra belongs to the device context, not to the font, so it would distort later
    // measurements if it stayed set.
    SetTextCharacterExtra(font->Select(), 0);
}

TEST_F(FixedMeasuringTest, SingleByteAndHalfWidthCodesUseSeparatePagesMeasuredOnce)
{
    // Width pages are allocated on first use, and the low seven bits of the code are the index
    // within a page. 0x31 uses page 0, 0xE9 uses page 1 at 0x69, and 0x1B1 uses page 2 at 0x31.
    CachedFont* font = Mincho();
    EXPECT_EQ(font->CharWidth(0x31), 30);
    ASSERT_NE(font->widthPages[0], nullptr);
    EXPECT_EQ(font->widthPages[1], nullptr);
    EXPECT_EQ(font->widthPages[2], nullptr);
    EXPECT_EQ(font->widthPages[0][0x31], 30);

    EXPECT_EQ(font->CharWidth(0x1B1), 30);
    ASSERT_NE(font->widthPages[2], nullptr);
    EXPECT_EQ(font->widthPages[2][0x31], 30);
    EXPECT_EQ(font->widthPages[1], nullptr);
    EXPECT_EQ(font->CharWidth(0xE9), 30);
    ASSERT_NE(font->widthPages[1], nullptr);
    EXPECT_EQ(font->widthPages[1][0x69], 30);

    // A stored width answers without selecting the font again.
    font->widthPages[0][0x31] = 17;
    font->widthPages[2][0x31] = 23;
    // 17 and 23 differ from the real width of 30, so getting them back proves the stored value was
    // used. With another font selected first, a new measurement would also show up as a changed
    // SelectedCachedFont.
    Latin()->Select();
    EXPECT_EQ(font->CharWidth(0x31), 17);
    EXPECT_EQ(font->CharWidth(0x1B1), 23);
    EXPECT_NE(SelectedCachedFont, font);
}

TEST_F(FixedMeasuringTest, FixedWidthsAnswerWithoutMeasuring)
{
    CachedFont* latin = Latin();
    CachedFont* mincho = Mincho();
    // The other font is selected before each query, so a query that had to measure would move the
    // selection. The Latin font's page staying null shows that nothing was stored either.
    mincho->Select();
    EXPECT_EQ(latin->CharWidth('W'), 30);
    EXPECT_EQ(latin->widthPages[0], nullptr);
    latin->Select();
    EXPECT_EQ(mincho->CharWidth(KanjiOne), 60);
    EXPECT_EQ(mincho->CharWidth(0x200), 60); // the double-byte path starts at 0x200
    EXPECT_EQ(SelectedCachedFont, latin);
}

TEST_F(FixedMeasuringTest, SelectingCreatesAFontObjectOnlyWhenTheFontChanges)
{
    CachedFont* mincho = Mincho();
    CachedFont* latin = Latin();
    HDC dc = mincho->Select();
    EXPECT_EQ(dc, dc_);
    HFONT handle = SelectedFontHandle;
    // Selecting the current font again must return the same context and keep the same handle; a
    // new font object is made only for a different node.
    EXPECT_EQ(mincho->Select(), dc);
    EXPECT_EQ(SelectedFontHandle, handle);
    latin->Select();
    EXPECT_NE(SelectedFontHandle, handle);
    EXPECT_EQ(SelectedCachedFont, latin);

    DeselectCachedFont();
    EXPECT_EQ(SelectedFontHandle, nullptr);
    EXPECT_EQ(SelectedCachedFont, nullptr);
    // Deselecting puts back the stock system font, which is what a fresh context starts with. A
    // font object must not be deleted while it is still selected.
    EXPECT_EQ(GetCurrentObject(dc_, OBJ_FONT), GetStockObject(SYSTEM_FONT));
}

TEST_F(FixedMeasuringTest, ScreenViewsGetTheMeasuredSizeInTheirPixels)
{
    LOGFONTA request = FontRequest("Fixed Mincho", -60);
    request.lfWeight = FW_BOLD;
    request.lfOutPrecision = OUT_STROKE_PRECIS;
    CachedFont* font = FindOrCreateCachedFont(request);

    ViewMapping screen(true);
    screen.logPixelsX = 96;
    screen.logPixelsY = 96;
    LOGFONTA onScreen = font->LogFontForView(screen);
    // 60 document units at 96 dpi are 60 * 96 / 360 = 16 pixels, and the average width of 30
    // becomes 8.
    EXPECT_EQ(onScreen.lfHeight, -16);
    EXPECT_EQ(onScreen.lfWidth, 8);
    EXPECT_EQ(onScreen.lfWeight, FW_BOLD);
    EXPECT_EQ(onScreen.lfCharSet, SHIFTJIS_CHARSET);
    EXPECT_EQ(onScreen.lfQuality, PROOF_QUALITY);
    // The high four bits hold the font family; the pitch flags in the low bits are left out of the
    // request.
    EXPECT_EQ(onScreen.lfPitchAndFamily, font->pitchAndFamily & 0xF0);
    EXPECT_EQ(onScreen.lfOutPrecision, OUT_STROKE_PRECIS);
    EXPECT_STREQ(onScreen.lfFaceName, "Fixed Mincho");

    ViewMapping printer(false);
    LOGFONTA onPrinter = font->LogFontForView(printer);
    // A mapping that is not for the screen gets the cache key byte for byte, so output uses the
    // very description that was measured.
    EXPECT_EQ(std::memcmp(&onPrinter, &font->key, sizeof(LOGFONTA)), 0);
}

TEST_F(FixedMeasuringTest, TheVerticalVariantIsTheAtFaceWhenTheDeviceHasOne)
{
    CachedFont* mincho = Mincho();
    CachedFont* vertical = mincho->GetVerticalFont();
    ASSERT_NE(vertical, mincho);
    EXPECT_STREQ(vertical->actualFace, "@Fixed Mincho");
    EXPECT_STREQ(vertical->key.lfFaceName, "@Fixed Mincho");
    EXPECT_EQ(vertical->key.lfHeight, -60);
    // Asking again must lead to the same node, not to a second copy of the "@" face.
    EXPECT_EQ(mincho->GetVerticalFont(), vertical);
    EXPECT_EQ(vertical->GetVerticalFont(), vertical); // already an "@" face

    CachedFont* latin = Latin();
    EXPECT_EQ(latin->GetVerticalFont(), latin);

    // A face of 31 bytes leaves no room for the "@": the font serves vertical text itself.
    CachedFont* longFace = Mincho(-61);
    // With the "@" and the terminator the name would need 33 bytes, and lfFaceName holds 32. The
    // height of -61 gives a node of its own, so overwriting its face leaves the one checked above
    // alone.
    std::memset(longFace->actualFace, 'M', 31);
    longFace->actualFace[31] = 0;
    EXPECT_EQ(longFace->GetVerticalFont(), longFace);
}

// A lookup moves the node it finds to the root of its bucket's tree. The test makes 700 nodes,
// stirs the trees with scattered lookups, then checks order, links and count.
TEST_F(FixedMeasuringTest, SplayedTreesKeepTheirOrderAndFindEveryNodeAgain)
{
    std::vector<CachedFont*> made;
    for (int height = 1; height <= 700; ++height)
        made.push_back(Mincho(-height));
    for (int round = 0; round < 3; ++round)
    {
        // The rounds start at index 0, 1 and 2 and step by 7. Index i was made with height -(i +
        // 1), so the request must return made[i].
        for (size_t i = round; i < made.size(); i += 7)
        {
            CachedFont* font = Mincho(-static_cast<int>(i + 1));
            ASSERT_EQ(font, made[i]);
            ASSERT_EQ(FontCacheBuckets[FontKeyHash(font->key)], font);
        }
    }
    size_t counted = 0;
    for (CachedFont* root : FontCacheBuckets)
    {
        // Walk in order with the parent links and check that the keys ascend.
        CachedFont* node = root;
        // The leftmost node has the smallest key, so the walk starts there. An empty bucket leaves
        // node null and both loops are passed over.
        while (node != nullptr && node->less != nullptr)
            node = node->less;
        const CachedFont* previous = nullptr;
        while (node != nullptr)
        {
            ++counted;
            if (previous != nullptr) {
                // Strictly less, so two nodes with equal keys in one bucket would fail too.
                ASSERT_LT(std::memcmp(&previous->key, &node->key, sizeof(LOGFONTA)), 0);
            }
            if (node->less != nullptr) {
                ASSERT_EQ(node->less->parent, node);
            }
            if (node->greater != nullptr) {
                ASSERT_EQ(node->greater->parent, node);
            }
            previous = node;
            // The next key in order is the leftmost node of the greater subtree, if there is one.
            if (node->greater != nullptr)
            {
                node = node->greater;
                while (node->less != nullptr)
                    node = node->less;
            }
            else
            {
                // Without a greater subtree, climb for as long as this node is its parent's
                // greater child; the parent reached after that comes next. After the largest key
                // the climb ends at the root, whose null parent ends the walk.
                while (node->parent != nullptr && node->parent->greater == node)
                    node = node->parent;
                node = node->parent;
            }
        }
    }
    // SetUp cleared the cache, so exactly the 700 nodes made here must be found. A smaller count
    // would mean that a rotation had dropped a subtree.
    EXPECT_EQ(counted, made.size());
}

TEST_F(FixedMeasuringTest, ClearingTheCacheEmptiesEveryBucketAndReusesTheNodes)
{
    CachedFont* font = Mincho();
    // These two calls fill pages 0 and 2, so the checks below show that a reused node does not
    // keep widths of its former font.
    font->CharWidth('a');
    font->CharWidth(0x1B1);
    ClearFontCache();
    EXPECT_EQ(SelectedFontHandle, nullptr);
    for (CachedFont* root : FontCacheBuckets)
        EXPECT_EQ(root, nullptr);
    CachedFont* again = Latin();
    EXPECT_EQ(again, font); // the node came back from the free list, cleared
    EXPECT_EQ(again->widthPages[0], nullptr);
    EXPECT_EQ(again->widthPages[2], nullptr);
    EXPECT_STREQ(again->actualFace, "Fixed Latin");
}

// Without a usable printer the screen is the measuring device.
class ScreenMeasuringTest : public MeasuringTest
{
protected:
    void SetUp() override
    {
        // Set before binding, so that TearDown releases the screen's context and does not try to
        // delete it.
        isScreen_ = true;
        Bind(GetDC(nullptr));
    }
};

TEST_F(ScreenMeasuringTest, WidthsAndMetricsComeBackInDocumentUnits)
{
    // The worked numbers hold only at 96 dpi: 16 pixels * 360 / 96 = 60 document units.
    ASSERT_EQ(MeasuringMapping.logPixelsY, 96);
    // 12 points: 60 document units, 16 pixels.
    CachedFont* font = FindOrCreateCachedFont(FontRequest("IPAゴシック", -16));
    EXPECT_EQ(font->emHeight, 60);
    EXPECT_EQ(font->fixedDoubleWidth, 60);
    EXPECT_EQ(font->CharWidth(KanjiOne), 60);
    // MeasureChar answers in device units and CharWidth in document units. At 360 dpi the two
    // agree, so only a device of another resolution can show a missing conversion.
    EXPECT_EQ(font->CharWidth('M'), MeasuringMapping.DeviceToDocLengthX(font->MeasureChar('M')));
}

TEST_F(PrinterMeasuringTest, ProportionalShiftJisFontsMeasureEveryDoubleByteCharacter)
{
    CachedFont* proportional = FindOrCreateCachedFont(FontRequest("IPA P明朝", -100));
    CachedFont* fixed = FindOrCreateCachedFont(FontRequest("IPA明朝", -100));
    EXPECT_STREQ(proportional->actualFace, "IPA P明朝");
    // Despite its name, TMPF_FIXED_PITCH is set when the pitch varies and clear when it is fixed.
    EXPECT_NE(proportional->pitchAndFamily & TMPF_FIXED_PITCH, 0);
    EXPECT_EQ(proportional->fixedDoubleWidth, 0);
    EXPECT_EQ(proportional->fixedWidth, 0);
    // The fixed font is selected before both calls, and both times the selection ends on the
    // proportional one. A double-byte width is thus measured anew on the second call, not taken
    // from a page.
    fixed->Select();
    int width = proportional->CharWidth(KanjiOne);
    EXPECT_GT(width, 0);
    EXPECT_EQ(SelectedCachedFont, proportional);
    fixed->Select();
    EXPECT_EQ(proportional->CharWidth(KanjiOne), width);
    EXPECT_EQ(SelectedCachedFont, proportional);

    // The fixed-pitch face: "あ" measures twice its average, and every double-byte code takes it.
    EXPECT_STREQ(fixed->actualFace, "IPA明朝");
    EXPECT_EQ(fixed->pitchAndFamily & TMPF_FIXED_PITCH, 0);
    ASSERT_NE(fixed->fixedDoubleWidth, 0);
    EXPECT_EQ(fixed->fixedDoubleWidth, MeasuringMapping.DeviceToDocLengthX(fixed->MeasureChar(HiraganaA)));
    // The reverse case: the fixed font answers from fixedDoubleWidth, so the selection does not
    // move.
    proportional->Select();
    EXPECT_EQ(fixed->CharWidth(KanjiOne), fixed->fixedDoubleWidth);
    EXPECT_EQ(SelectedCachedFont, proportional);
}

TEST_F(PrinterMeasuringTest, TheVerticalVariantFollowsTheFaceReallySelected)
{
    CachedFont* font = FindOrCreateCachedFont(FontRequest("ＭＳ 明朝", -100));
    CachedFont* vertical = font->GetVerticalFont();
    ASSERT_NE(vertical, font);
    // Compared with the face the device reports and not the one requested, since the font mapper
    // may substitute another.
    EXPECT_EQ(std::string("@") + font->actualFace, vertical->actualFace);
    EXPECT_EQ(vertical->charset, SHIFTJIS_CHARSET);
}

TEST_F(PrinterMeasuringTest, MetricsAreConvertedFromTheDevicesUnits)
{
    CachedFont* font = FindOrCreateCachedFont(FontRequest("IPAゴシック", -200));
    TEXTMETRICA metrics = {};
    GetTextMetricsA(font->Select(), &metrics);
    // At 360 dpi a conversion would change nothing and the checks below would prove little.
    ASSERT_NE(MeasuringMapping.logPixelsY, 360);
    // The em is the cell height without its internal leading. Device units become document units
    // by * 360 / dpi; at 600 dpi, for example, 200 would become 120.
    EXPECT_EQ(font->emHeight, MulDivRounded(360, MeasuringMapping.logPixelsY, metrics.tmHeight - metrics.tmInternalLeading));
    EXPECT_EQ(font->ascent, MulDivRounded(360, MeasuringMapping.logPixelsY, metrics.tmAscent));
    EXPECT_EQ(font->averageWidth, MulDivRounded(360, MeasuringMapping.logPixelsX, metrics.tmAveCharWidth));
}

// ---- font pairs

int CharSet(LONG latin, LONG japanese, LONG size, LONG sizeAdjust = 0, LONG script = 0)
{
    // The values go by position: slot 1 is the Latin font, 2 the Japanese font, 3 the size, 4 the
    // size adjustment and 7 the script. The interned result is the index a FontPair is built from.
    const LONG values[AttsValueCount] = {0, latin, japanese, size, sizeAdjust, 0, 0, script, 0, 0, 0, 0, 0, 0, TabLeft, 0};
    return AttsEntry::FromValues(CharAttsKind, values, AttsValueCount).Intern();
}

class FontPairTest : public FixedMeasuringTest
{
protected:
    void SetUp() override
    {
        FixedMeasuringTest::SetUp();
        LOGFONTA mincho = FontRequest("Fixed Mincho", -60);
        LOGFONTA latin = FontRequest("Fixed Latin", -60, ANSI_CHARSET);
        // Pairs name their fonts by index in TheFontTable. Index 0 counts as no font, as the zero
        // arguments to CharSet in these tests rely on.
        minchoFont_ = TheFontTable.Intern(FontEntry::FromLogFont(mincho, TRUETYPE_FONTTYPE));
        latinFont_ = TheFontTable.Intern(FontEntry::FromLogFont(latin, TRUETYPE_FONTTYPE));
    }

    int minchoFont_ = 0;
    int latinFont_ = 0;
};

struct SizeCase
{
    LONG size;
    LONG sizeAdjust;
    LONG script;
    // The expected size after all steps, in points.
    LONG points;
};

TEST_F(FontPairTest, SizesStepBySizeAdjustLessTheScriptSteps)
{
    // The net step is sizeAdjust less the magnitude of script: 1 - 2 = -1 takes 12 down to 11, and
    // script -1 alone does the same. Two steps up take 12 to 18. 72 does not grow further, 0 stays
    // 0, and -4 comes out as 1.
    const SizeCase cases[] = {
        {12, 0, 0, 12}, {12, 1, 2, 11}, {12, 2, 0, 18}, {12, 0, -1, 11}, {72, 3, 0, 72}, {0, 0, 0, 0}, {-4, 0, 0, 1},
    };
    for (const SizeCase& c : cases)
    {
        FontPair* pair = new FontPair(CharSet(0, minchoFont_, c.size, c.sizeAdjust, c.script));
        // A point is 360 / 72 = 5 document units, so 12 points give a height of -60.
        EXPECT_EQ(pair->GetFont(1)->key.lfHeight, -c.points * 5) << c.size << " " << c.sizeAdjust << " " << c.script;
    }
}

TEST_F(FontPairTest, TheDescriptionTakesWeightItalicStrikeOutAndQuality)
{
    // Slots 5, 6 and 13 are switched on for bold, italic and strike-out.
    LONG values[AttsValueCount] = {0, 0, minchoFont_, 10, 0, 1, 1, 0, 0, 0, 0, 0, 0, 1, TabLeft, 0};
    // The quality is read while the pair is built: the global is back at 0 before GetFont is
    // called, yet the key keeps PROOF_QUALITY. Resetting it also keeps it out of the tests that
    // follow.
    PrintQuality = PROOF_QUALITY;
    FontPair* pair = new FontPair(AttsEntry::FromValues(CharAttsKind, values, AttsValueCount).Intern());
    PrintQuality = 0;
    const LOGFONTA& key = pair->GetFont(1)->key;
    EXPECT_EQ(key.lfHeight, -50);
    EXPECT_EQ(key.lfWidth, 0);
    EXPECT_EQ(key.lfWeight, FW_BOLD);
    EXPECT_EQ(key.lfItalic, 1);
    EXPECT_EQ(key.lfStrikeOut, 1);
    EXPECT_EQ(key.lfQuality, PROOF_QUALITY);
    EXPECT_STREQ(key.lfFaceName, "Fixed Mincho");
    EXPECT_EQ(pair->GetFont(1)->weight, FW_BOLD);
}

TEST_F(FontPairTest, LatinTextUsesTheJapaneseFontUnlessALatinFontIsSet)
{
    FontPair* shared = new FontPair(CharSet(0, minchoFont_, 12));
    EXPECT_EQ(shared->GetFont(0), shared->GetFont(1));
    EXPECT_STREQ(shared->GetFont(1)->actualFace, "Fixed Mincho");

    // AttrUnspecified in the Latin slot acts like 0: the Japanese font serves both sides.
    FontPair* open = new FontPair(CharSet(AttrUnspecified, minchoFont_, 12));
    EXPECT_EQ(open->GetFont(0), open->GetFont(1));

    FontPair* both = new FontPair(CharSet(latinFont_, minchoFont_, 12));
    EXPECT_STREQ(both->GetFont(0)->actualFace, "Fixed Latin");
    EXPECT_STREQ(both->GetFont(1)->actualFace, "Fixed Mincho");
    // Equal descriptions lead to the same cache node, even from different pairs.
    EXPECT_EQ(both->GetFont(1), shared->GetFont(1));

    // The fallback works the other way as well: without a Japanese font the Latin one takes its
    // place.
    FontPair* latinOnly = new FontPair(CharSet(latinFont_, 0, 12));
    EXPECT_STREQ(latinOnly->GetFont(1)->actualFace, "Fixed Latin");

    // No font at all: the all-zero description, which the device still realises.
    FontPair* none = new FontPair(CharSet(0, 0, 12));
    LOGFONTA zero = {};
    EXPECT_EQ(std::memcmp(&none->GetFont(1)->key, &zero, sizeof(LOGFONTA)), 0);
    // A new pair goes to the head of the list.
    EXPECT_EQ(FontPairList, none);
}

TEST_F(FontPairTest, RebuildingRecomputesEveryPairOnTheNewDevice)
{
    FontPair* pair = new FontPair(CharSet(latinFont_, minchoFont_, 12));
    EXPECT_EQ(pair->GetFont(1)->emHeight, 60);

    HDC printer = CreateICA(nullptr, "Pennaril PDF", nullptr, nullptr);
    ASSERT_NE(printer, nullptr);
    // Clearing comes first, while the old context is still attached, so that its selected font is
    // given back before DeleteDC.
    ClearFontCache();
    MeasuringMapping.AttachDC(printer);
    DeleteDC(dc_);
    // TearDown deletes whatever dc_ holds, so it must now be the printer's context; the old one is
    // already gone.
    dc_ = printer;
    // Clearing sent the nodes used so far to the free list, so the pairs must find their fonts
    // again before GetFont is used, and only once the new device is attached.
    RebuildAllFontPairs();
    // 12 points stay 60 document units on every device.
    EXPECT_NEAR(pair->GetFont(1)->emHeight, 60, 1);
    // The key's height is in the new device's units: 60 document units converted, and negative
    // because it asks for an em height. Rounding to whole device units and back is why the em
    // above may be off by 1.
    EXPECT_EQ(pair->GetFont(1)->key.lfHeight, -MeasuringMapping.DocToDeviceLengthY(60));
}

} // namespace
