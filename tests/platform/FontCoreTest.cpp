// The font core on the installed faces: catalog, substitution, realised metrics, advances and vertical forms.
#include "platform/fonts/FontCatalog.h"
#include "platform/fonts/RealisedFont.h"
#include "tests/support/FontRequest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Realises fonts from name, height and charset requests, then checks the chosen face, its metrics
// and the advances of single characters against expected values. Requests go through Realise,
// which passes one dpi for both axes, and the returned font is asked for Metrics, Extent or
// GlyphAt; the pointers are not deleted here, and equal requests are expected to return the same
// one. The string literals must reach the tests as CP932 bytes, because the expected byte counts
// and trail bytes depend on it. The charset defaults to Shift-JIS, so a test that wants a Latin
// face must pass ANSI_CHARSET.
RealisedFont* Realise(const char* face, LONG height, int dpi = 96, BYTE charset = SHIFTJIS_CHARSET)
{
    return RealisedFont::Realise(FontRequest(face, height, charset), dpi, dpi);
}

// The length comes from strlen in bytes, so "あ" is passed as 2. Bytes held without a terminating
// zero must go to the font's own Extent with an explicit count.
int Extent(RealisedFont* font, const char* text)
{
    return font->Extent((const BYTE*)text, (int)std::strlen(text), 0);
}

} // namespace

TEST(FontCatalog, JapaneseFacesAreShiftJisWithTheirFamilies)
{
    const FontCatalog& catalog = FontCatalog::Instance();
    struct Row { const char* face; BYTE charset; BYTE family; bool fixed; };
    const Row rows[] = {
        {"IPA明朝", SHIFTJIS_CHARSET, FF_ROMAN, true},
        {"IPA P明朝", SHIFTJIS_CHARSET, FF_ROMAN, false},
        {"IPAゴシック", SHIFTJIS_CHARSET, FF_MODERN, true},
        {"IPA Pゴシック", SHIFTJIS_CHARSET, FF_MODERN, false},
        {"DejaVu Sans", ANSI_CHARSET, FF_SWISS, false},
        {"DejaVu Serif", ANSI_CHARSET, FF_ROMAN, false},
        {"DejaVu Sans Mono", ANSI_CHARSET, FF_MODERN, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.face);
        const CatalogFace* face = catalog.FindFace(row.face);
        // FindFace gives null for an unknown name, and the assertion leaves the test before the
        // lines below read through the pointer.
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->charset, row.charset);
        EXPECT_EQ(face->family, row.family);
        EXPECT_EQ(face->fixedPitch, row.fixed);
        LOGFONTA listed = catalog.EnumLogFont(*face, false);
        EXPECT_EQ(listed.lfCharSet, row.charset);
        // The family sits in the high four bits and the pitch in the low ones, so the mask is
        // needed before comparing with an FF_ constant.
        EXPECT_EQ(listed.lfPitchAndFamily & 0xF0, row.family);
        // Text faces keep a cell about twice as high as their average character is wide.
        EXPECT_LT(std::fabs((double)listed.lfHeight / listed.lfWidth - 2.0), 0.5);
    }
}

TEST(FontCatalog, NamesNeverCarryTheVerticalOrHiddenMarks)
{
    for (const CatalogFace* face : FontCatalog::Instance().Faces()) {
        EXPECT_NE(face->face[0], '@') << face->face;
        EXPECT_NE(face->face[0], '$') << face->face;
        // Strictly less leaves room for the terminating zero: with LF_FACESIZE at 32, a name may
        // have at most 31 bytes.
        EXPECT_LT(std::strlen(face->face), (size_t)LF_FACESIZE);
    }
}

// Folding case byte by byte would turn a trail byte 0x73 into 0x53 and take one katakana for
// another. The comparison therefore has to step over double-byte characters as pairs and fold
// single-byte letters alone.
TEST(FontCatalog, NamesCompareWithoutCaseInLettersOnly)
{
    const FontCatalog& catalog = FontCatalog::Instance();
    EXPECT_NE(catalog.FindFace("dejavu SANS"), nullptr);
    EXPECT_NE(catalog.FindFace("ipaゴシック"), nullptr);
    // "ゴ" is 0x83 0x53 and "ピ" is 0x83 0x73: the trail bytes differ only as 'S' and 's' do.
    EXPECT_EQ(catalog.FindFace("IPAピシック"), nullptr);
}

TEST(FontCatalog, RequestsResolveToInstalledFacesOfTheSameKind)
{
    struct Row { const char* requested; BYTE charset; BYTE pitchAndFamily; const char* realised; };
    // An installed name wins while its face can show the charset, even with a zero pitch and
    // family byte. Otherwise the charset narrows the choice first, then family and pitch decide:
    // FF_MODERN with VARIABLE_PITCH gives the proportional Gothic in Shift-JIS, while FF_MODERN
    // with FIXED_PITCH gives the monospaced Latin face in ANSI. A leading "@" survives
    // substitution when the replacement is Japanese.
    const Row rows[] = {
        {"IPA明朝", SHIFTJIS_CHARSET, 0, "IPA明朝"},
        {"ipaゴシック", SHIFTJIS_CHARSET, 0, "IPAゴシック"},
        {"ＭＳ 明朝", SHIFTJIS_CHARSET, FF_ROMAN, "IPA明朝"},
        {"ＭＳ ゴシック", SHIFTJIS_CHARSET, FF_MODERN, "IPAゴシック"},
        {"ＭＳ Ｐゴシック", SHIFTJIS_CHARSET, FF_MODERN, "IPA Pゴシック"},
        {"@ＭＳ 明朝", SHIFTJIS_CHARSET, FF_ROMAN, "@IPA明朝"},
        {"@IPAゴシック", SHIFTJIS_CHARSET, 0, "@IPAゴシック"},
        {"Times New Roman", ANSI_CHARSET, FF_ROMAN, "DejaVu Serif"},
        {"No Such Serif", SHIFTJIS_CHARSET, FF_ROMAN | FIXED_PITCH, "IPA明朝"},
        {"No Such Gothic", SHIFTJIS_CHARSET, FF_MODERN | VARIABLE_PITCH, "IPA Pゴシック"},
        {"No Such Latin", ANSI_CHARSET, FF_SWISS | VARIABLE_PITCH, "DejaVu Sans"},
        {"No Such Mono", ANSI_CHARSET, FF_MODERN | FIXED_PITCH, "DejaVu Sans Mono"},
        // A Latin face cannot show Shift-JIS text: a Japanese face takes its place.
        {"DejaVu Sans", SHIFTJIS_CHARSET, FF_SWISS, "IPAゴシック"},
        // Latin faces have no vertical twin.
        {"@DejaVu Sans", ANSI_CHARSET, 0, "DejaVu Sans"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.requested);
        LOGFONTA request = FontRequest(row.requested, -16, row.charset);
        // Set after the request is built, because the charset and height go through FontRequest
        // but the pitch and family under test come from the row.
        request.lfPitchAndFamily = row.pitchAndFamily;
        RealisedFont* font = RealisedFont::Realise(request, 96, 96);
        ASSERT_NE(font, nullptr);
        EXPECT_STREQ(font->Face(), row.realised);
    }
}

TEST(RealisedFont, AllZeroRequestGivesTheJapaneseDefault)
{
    // ANSI_CHARSET is itself zero, so this request formally asks for a Latin charset. The empty
    // name has to outweigh it for the Japanese default to come out.
    LOGFONTA empty = {};
    RealisedFont* screen = RealisedFont::Realise(empty, 96, 96);
    ASSERT_NE(screen, nullptr);
    EXPECT_STREQ(screen->Face(), "IPAゴシック");
    EXPECT_EQ(screen->Metrics().tmCharSet, SHIFTJIS_CHARSET);
    EXPECT_EQ(screen->Metrics().tmWeight, FW_NORMAL);
    EXPECT_GE(screen->Metrics().tmHeight, 15);
    EXPECT_LE(screen->Metrics().tmHeight, 18);
    // The default size is the same in points on a printer.
    RealisedFont* printer = RealisedFont::Realise(empty, 600, 600);
    // The product is formed before the integer division: a screen height of 16 gives 16 * 600 / 96
    // = 100. The tolerance of 2 absorbs rounding, since each height is rounded at its own
    // resolution.
    EXPECT_NEAR(printer->Metrics().tmHeight, screen->Metrics().tmHeight * 600 / 96, 2);
    EXPECT_GT(Extent(screen, "あ"), 0);
}

TEST(RealisedFont, EmHeightIsTheNegativeRequest)
{
    for (const char* face : {"IPA明朝", "IPA Pゴシック", "DejaVu Sans", "DejaVu Serif", "@IPAゴシック"}) {
        for (LONG height : {-1, -7, -13, -16, -53, -100, -321}) {
            SCOPED_TRACE(std::string(face) + " " + std::to_string(height));
            const TEXTMETRICA& tm = Realise(face, height)->Metrics();
            // The em is the cell height without the internal leading, so a request of -16 must
            // give exactly 16 here, whatever the cell height turns out to be.
            EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -height);
            // Ascent and descent have to be rounded so that their sum stays the cell height;
            // otherwise lines placed by one and spaced by the other would drift by a pixel.
            EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
            EXPECT_EQ(tm.tmOverhang, 0);
        }
    }
}

TEST(RealisedFont, PositiveHeightIsTheCell)
{
    for (LONG height : {10, 17, 40, 111}) {
        const TEXTMETRICA& tm = Realise("IPA明朝", height)->Metrics();
        EXPECT_EQ(tm.tmHeight, height);
        // A positive height includes the internal leading, so the em must come out smaller than
        // the request, even at 10 units.
        EXPECT_LT(tm.tmHeight - tm.tmInternalLeading, height);
    }
}

TEST(RealisedFont, PitchBitsKeepTheirInvertedMeaning)
{
    struct Row { const char* face; BYTE charset; bool variable; BYTE family; };
    const Row rows[] = {
        {"IPA明朝", SHIFTJIS_CHARSET, false, FF_ROMAN},
        {"IPA P明朝", SHIFTJIS_CHARSET, true, FF_ROMAN},
        {"IPAゴシック", SHIFTJIS_CHARSET, false, FF_MODERN},
        {"DejaVu Sans", ANSI_CHARSET, true, FF_SWISS},
        {"DejaVu Sans Mono", ANSI_CHARSET, false, FF_MODERN},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.face);
        const TEXTMETRICA& tm = Realise(row.face, -20, 96, row.charset)->Metrics();
        // TMPF_FIXED_PITCH is set for variable pitch and clear for fixed pitch, which is why it is
        // compared with the variable column.
        EXPECT_EQ((tm.tmPitchAndFamily & TMPF_FIXED_PITCH) != 0, row.variable);
        EXPECT_NE(tm.tmPitchAndFamily & TMPF_TRUETYPE, 0);
        EXPECT_EQ(tm.tmPitchAndFamily & 0xF0, row.family);
        EXPECT_EQ(tm.tmCharSet, row.charset);
    }
}

TEST(RealisedFont, FixedPitchJapaneseFacesGiveHalfAndFullWidths)
{
    for (const char* face : {"IPA明朝", "IPAゴシック", "@IPA明朝"}) {
        for (LONG height : {-10, -21, -100}) {
            SCOPED_TRACE(std::string(face) + " " + std::to_string(height));
            RealisedFont* font = Realise(face, height);
            const TEXTMETRICA& tm = font->Metrics();
            // The full width equals the em, so -21 gives 21. Half of that is not a whole number,
            // so the half width below is compared with measured text instead of a literal.
            EXPECT_EQ(tm.tmMaxCharWidth, -height);
            EXPECT_EQ(tm.tmAveCharWidth, Extent(font, "A"));
            EXPECT_EQ(tm.tmAveCharWidth, Extent(font, "ｱ"));
            EXPECT_EQ(Extent(font, "あ"), tm.tmMaxCharWidth);
            EXPECT_EQ(Extent(font, "漢"), tm.tmMaxCharWidth);
        }
    }
}

// The metrics of the twin describe the same cell as before turning: ascent and descent are neither
// swapped nor recomputed from the vertical forms.
TEST(RealisedFont, VerticalTwinKeepsTheCellOfItsFace)
{
    for (LONG height : {-12, -35, -100}) {
        const TEXTMETRICA& across = Realise("IPA P明朝", height)->Metrics();
        const TEXTMETRICA& down = Realise("@IPA P明朝", height)->Metrics();
        EXPECT_EQ(down.tmAscent, across.tmAscent);
        EXPECT_EQ(down.tmDescent, across.tmDescent);
        EXPECT_EQ(down.tmInternalLeading, across.tmInternalLeading);
        EXPECT_EQ(down.tmCharSet, SHIFTJIS_CHARSET);
    }
}

// What the line formatter relies on: twice a character is twice its width, at every size and resolution.
TEST(RealisedFont, AdvancesAddUpPerCharacter)
{
    const char* samples[] = {"a", "W", "i", " ", "1", ".", "ｱ", "ﾟ", "あ", "漢", "「", "ー", "。", "ｷ", "A"};
    for (const char* face : {"IPA P明朝", "IPA Pゴシック", "IPA明朝", "@IPA P明朝", "DejaVu Sans", "DejaVu Serif"}) {
        // Asking for the Latin faces in Shift-JIS would measure a Japanese substitute. Under
        // ANSI_CHARSET a sample such as "あ" is read as two single-byte characters, and doubling it
        // must still double the width.
        BYTE charset = std::strncmp(face, "DejaVu", 6) == 0 ? ANSI_CHARSET : SHIFTJIS_CHARSET;
        for (int dpi : {96, 360, 600}) {
            for (LONG height : {-7, -13, -19, -50, -73}) {
                RealisedFont* font = Realise(face, height, dpi, charset);
                for (const char* sample : samples) {
                    std::string twice = std::string(sample) + sample;
                    // This holds only if each advance is a whole number before it is added. With a
                    // fractional advance of 6.5 rounded at the end, one character would measure 7
                    // and two 13, so the difference would be 6 and the check would fail.
                    ASSERT_EQ(Extent(font, twice.c_str()) - Extent(font, sample), Extent(font, sample))
                        << face << " " << height << " " << sample;
                }
            }
        }
    }
}

TEST(RealisedFont, BytesDecodeByTheFontCharset)
{
    RealisedFont* japanese = Realise("IPA P明朝", -40);
    RealisedFont* latin = Realise("DejaVu Sans", -40, 96, ANSI_CHARSET);
    int byteCount = 0;
    const BYTE a[] = {0x82, 0xA0};
    // GlyphAt gets the bytes left in the text and reports through byteCount how many the character
    // used, which is how far a caller must move on.
    const GlyphInfo& wide = japanese->GlyphAt(a, 2, &byteCount);
    EXPECT_EQ(byteCount, 2);
    // Glyph 0 is the font's missing-glyph entry, so a non-zero index shows that the code was
    // really mapped.
    EXPECT_NE(wide.glyph, 0u);
    // In CP1252 the same bytes are two letters: a low quote and a non-breaking space.
    const GlyphInfo& quote = latin->GlyphAt(a, 2, &byteCount);
    EXPECT_EQ(byteCount, 1);
    EXPECT_NE(quote.glyph, 0u);
    EXPECT_EQ(Extent(latin, "\x82\xA0"), Extent(latin, "\x82") + Extent(latin, "\xA0"));
    // European letters above 0x80 are single characters of their own.
    const BYTE eacute[] = {0xE9};
    uint32_t accented = latin->GlyphAt(eacute, 1, &byteCount).glyph;
    EXPECT_NE(accented, 0u);
    // An accented letter must have its own glyph and not fall back to its base letter.
    EXPECT_NE(accented, latin->GlyphOfCode('e').glyph);
}

TEST(RealisedFont, BytesThatDoNotDecodeAreOneDefaultCharacter)
{
    RealisedFont* font = Realise("IPAゴシック", -20);
    struct Row { std::vector<BYTE> bytes; int expectedCount; };
    // A lone lead byte at the end, a lead byte before a byte that cannot trail, an unassigned code.
    const Row rows[] = {{{0x82}, 1}, {{0x82, 0x20}, 1}, {{0x85, 0x40}, 2}};
    for (const Row& row : rows) {
        // An exact-size heap copy: reading past the count is caught by the address checker.
        std::vector<BYTE> exact(row.bytes);
        int byteCount = 0;
        const GlyphInfo& info = font->GlyphAt(exact.data(), (int)exact.size(), &byteCount);
        EXPECT_EQ(byteCount, row.expectedCount);
        EXPECT_EQ(info.glyph, 0u);
        // The missing glyph still has a width, so undecodable bytes move the text on instead of
        // collapsing onto the next character.
        EXPECT_GT(info.advance, 0);
    }
    std::vector<BYTE> lone = {'a', 0x82};
    // The vector has no terminating zero, so the count is passed directly. The stray lead byte
    // adds the same advance as looking up the code 0x82 by itself.
    EXPECT_EQ(font->Extent(lone.data(), 2, 0), Extent(font, "a") + font->GlyphOfCode(0x82).advance);
}

TEST(RealisedFont, VerticalTwinUsesVerticalFormsAndAdvances)
{
    RealisedFont* across = Realise("IPA明朝", -48);
    RealisedFont* down = Realise("@IPA明朝", -48);
    // Brackets, the long vowel mark, the full stop and comma and small kana have vertical forms.
    for (const char* changed : {"「", "」", "ー", "。", "、", "ぁ", "ッ", "（"}) {
        int byteCount = 0;
        const GlyphInfo& vertical = down->GlyphAt((const BYTE*)changed, 2, &byteCount);
        EXPECT_TRUE(vertical.upright) << changed;
        EXPECT_NE(vertical.glyph, across->GlyphAt((const BYTE*)changed, 2, &byteCount).glyph) << changed;
        // A vertical advance is the em, 48 for a height of -48, even for marks as small as the
        // comma.
        EXPECT_EQ(vertical.advance, 48) << changed;
    }
    for (const char* same : {"あ", "漢"}) {
        int byteCount = 0;
        // Characters without a separate vertical form keep the glyph index of the horizontal face.
        EXPECT_EQ(down->GlyphAt((const BYTE*)same, 2, &byteCount).glyph,
                  across->GlyphAt((const BYTE*)same, 2, &byteCount).glyph) << same;
    }
    // Single bytes lie on their side and keep their horizontal advance.
    int byteCount = 0;
    EXPECT_FALSE(down->GlyphAt((const BYTE*)"A", 1, &byteCount).upright);
    // Both characters are single bytes, so their sum must not change between the two faces.
    EXPECT_EQ(Extent(down, "Aｱ"), Extent(across, "Aｱ"));
}

TEST(RealisedFont, NonZeroWidthStretchesTheGlyphs)
{
    LOGFONTA request = FontRequest("IPA明朝", -40);
    RealisedFont* natural = RealisedFont::Realise(request, 96, 96);
    // Twice the natural average asks for a horizontal scale of exactly two: if the average is 20,
    // the request is 40 and a full-width 40 becomes 80. The rest of the request stays the same, so
    // width is the sole difference.
    request.lfWidth = natural->Metrics().tmAveCharWidth * 2;
    RealisedFont* wide = RealisedFont::Realise(request, 96, 96);
    EXPECT_EQ(wide->Metrics().tmAveCharWidth, request.lfWidth);
    EXPECT_EQ(Extent(wide, "あ"), 2 * Extent(natural, "あ"));
    EXPECT_EQ(wide->Metrics().tmHeight, natural->Metrics().tmHeight);
}

TEST(RealisedFont, SameDescriptionIsRealisedOnce)
{
    // The comparison is between pointers, so it shows that one object is shared and not merely
    // that two fonts are alike.
    EXPECT_EQ(Realise("IPA明朝", -30), Realise("IPA明朝", -30));
    EXPECT_NE(Realise("IPA明朝", -30), Realise("IPA明朝", -31));
    // Heights are device units already: only a request without a height depends on the resolution.
    EXPECT_EQ(Realise("IPA明朝", -30, 96), Realise("IPA明朝", -30, 600));
}
