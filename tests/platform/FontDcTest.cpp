// Fonts on device contexts: enumeration, selection, metrics and extents on the screen and the printer's
// information context, and text drawn on a memory bitmap.
#include "platform/win32/Fonts.h"
#include "platform/win32/Gdi.h"
#include "tests/support/FontRequest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Drives fonts through the GDI calls on the screen, a printer information context, memory bitmaps
// and a device with fixed metrics. Collect copies enumerated fonts into the vector passed as
// callback data, SelectedFont keeps a created font selected for one scope, and Canvas turns
// drawing into pixels that can be boxed or counted. Measuring tests compare extents and metrics
// with widths derived from the em, while drawing tests look at where ink lands. A SelectedFont
// declared after its Canvas is destroyed first, so the font leaves the context before the context
// is deleted.
int Collect(const LOGFONTA* font, const TEXTMETRICA*, DWORD type, LPARAM data)
{
    EXPECT_EQ(type, (DWORD)TRUETYPE_FONTTYPE);
    reinterpret_cast<std::vector<LOGFONTA>*>(data)->push_back(*font);
    return 1;
}

std::vector<LOGFONTA> Enumerate(HDC dc)
{
    std::vector<LOGFONTA> fonts;
    // EnumFontsA returns the last value the callback returned, so 1 means that the enumeration ran
    // to its end. The address of the local vector travels through the LPARAM.
    EXPECT_EQ(EnumFontsA(dc, nullptr, Collect, (LPARAM)&fonts), 1);
    return fonts;
}

// The result points into the caller's vector, so it stays valid only while that vector lives and
// is not changed. Names are compared byte for byte, including a leading "@".
const LOGFONTA* Find(const std::vector<LOGFONTA>& fonts, const char* face)
{
    for (const LOGFONTA& font : fonts)
        if (std::strcmp(font.lfFaceName, face) == 0)
            return &font;
    return nullptr;
}

// A device context with one font selected, deleted with its font.
class SelectedFont {
public:
    SelectedFont(HDC dc, const LOGFONTA& description) : dc_(dc)
    {
        font_ = CreateFontIndirectA(&description);
        // SelectObject hands back the font that was selected before; it is kept because the
        // destructor has to put it back.
        previous_ = SelectObject(dc, font_);
    }
    ~SelectedFont()
    {
        // The old font goes back first, since a font should not be deleted while a device context
        // still has it selected.
        SelectObject(dc_, previous_);
        DeleteObject(font_);
    }
    HFONT Font() const { return font_; }

private:
    HDC dc_;
    HFONT font_;
    HGDIOBJ previous_;
};

LONG Extent(HDC dc, const std::string& text)
{
    // The size starts at -1 so that a call which fails without writing a result does not look like
    // an empty text. A function with a return value cannot use the ASSERT macros, hence the
    // EXPECT.
    SIZE size = {-1, -1};
    EXPECT_TRUE(GetTextExtentPoint32A(dc, text.data(), (int)text.size(), &size));
    return size.cx;
}

// An information context answers questions about metrics and extents without being a surface to
// draw on. The caller owns it and ends it with DeleteDC.
HDC PrinterContext()
{
    return CreateICA(nullptr, "Pennaril PDF", nullptr, nullptr);
}

// A white memory bitmap to draw on, and the box of what was drawn in another colour.
class Canvas {
public:
    Canvas(int width, int height) : width_(width), height_(height)
    {
        HDC screen = GetDC(nullptr);
        dc_ = CreateCompatibleDC(screen);
        // The bitmap is made compatible with the screen and not with dc_: a new memory context
        // holds a monochrome bitmap, and one compatible with it would have no colours to count.
        bitmap_ = CreateCompatibleBitmap(screen, width, height);
        ReleaseDC(nullptr, screen);
        previous_ = SelectObject(dc_, bitmap_);
        RECT all = {0, 0, width, height};
        // A new bitmap has undefined contents, and the ink functions treat every pixel that
        // differs from white as drawn.
        FillRect(dc_, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
        // The default mode is opaque. Transparent keeps the background of the text cell out of the
        // picture unless a test asks for it.
        SetBkMode(dc_, TRANSPARENT);
    }
    ~Canvas()
    {
        // The bitmap is deselected before it is deleted, and the context goes last because it is
        // needed for the deselection.
        SelectObject(dc_, previous_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    HDC Dc() const { return dc_; }

    // Box of the pixels that are not white, right and bottom exclusive; empty when none.
    RECT Ink(COLORREF background = RGB(255, 255, 255)) const
    {
        // The box starts inside out, so the first pixel found sets all four sides: a lone pixel at
        // (12, 7) gives {12, 7, 13, 8}. With no ink it stays {width, height, 0, 0}, which makes
        // its width and height negative.
        RECT box = {width_, height_, 0, 0};
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                if (GetPixel(dc_, x, y) != background) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    // One is added because the right and bottom edges lie just past the last inked
                    // pixel.
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
        return box;
    }
    // Any shade other than pure white counts, so pale edge pixels of smoothed glyphs are included.
    int InkCount() const
    {
        int count = 0;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                count += GetPixel(dc_, x, y) != RGB(255, 255, 255);
        return count;
    }
    // The match is exact, so pixels blended between text and background colour are left out;
    // callers should expect fewer than the shape covers.
    int Count(COLORREF colour) const
    {
        int count = 0;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                count += GetPixel(dc_, x, y) == colour;
        return count;
    }
    void Save(const char* name) const
    {
        const char* root = std::getenv("PENNARIL_TEST_ROOT");
        std::string path = std::string(root ? root : "/tmp") + "/" + name;
        std::string command = "mkdir -p '" + std::string(root ? root : "/tmp") + "'";
        // The picture is written only once the directory exists. A failure is not reported,
        // because no check depends on the saved file.
        if (std::system(command.c_str()) == 0)
            PnSaveDCToPng(dc_, path.c_str());
    }

private:
    int width_, height_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ previous_;
};

} // namespace

TEST(EnumFonts, ListsEveryFaceWithItsVerticalTwinTheSameOnEveryDevice)
{
    HDC screen = GetDC(nullptr);
    HDC printer = PrinterContext();
    ASSERT_NE(printer, nullptr);
    std::vector<LOGFONTA> onScreen = Enumerate(screen);
    std::vector<LOGFONTA> onPrinter = Enumerate(printer);
    // The loop below indexes both lists with one counter, so differing lengths must end the test
    // here.
    ASSERT_EQ(onScreen.size(), onPrinter.size());
    // The comparison covers the whole structure, including the bytes after the end of the face
    // name, and it also requires the same order on both devices.
    for (size_t i = 0; i < onScreen.size(); ++i)
        EXPECT_EQ(std::memcmp(&onScreen[i], &onPrinter[i], sizeof(LOGFONTA)), 0) << onScreen[i].lfFaceName;
    for (const char* face : {"IPA明朝", "IPA P明朝", "IPAゴシック", "IPA Pゴシック"}) {
        const LOGFONTA* font = Find(onScreen, face);
        ASSERT_NE(font, nullptr) << face;
        // The name is held in a named string so that the pointer passed to Find stays valid during
        // the search.
        std::string twinName = std::string("@") + face;
        const LOGFONTA* twin = Find(onScreen, twinName.c_str());
        ASSERT_NE(twin, nullptr) << face;
        EXPECT_EQ(font->lfCharSet, SHIFTJIS_CHARSET);
        EXPECT_EQ(twin->lfCharSet, SHIFTJIS_CHARSET);
        EXPECT_EQ(twin->lfPitchAndFamily, font->lfPitchAndFamily);
    }
    EXPECT_EQ(Find(onScreen, "IPA明朝")->lfPitchAndFamily & 0xF0, FF_ROMAN);
    EXPECT_EQ(Find(onScreen, "IPA Pゴシック")->lfPitchAndFamily & 0xF0, FF_MODERN);
    EXPECT_EQ(Find(onScreen, "DejaVu Sans")->lfCharSet, ANSI_CHARSET);
    EXPECT_EQ(Find(onScreen, "@DejaVu Sans"), nullptr);
    for (const LOGFONTA& font : onScreen) {
        EXPECT_NE(font.lfFaceName[0], '$') << font.lfFaceName;
        // The hidden mark would sit in second place on a vertical twin, behind the "@", so the
        // first character alone does not tell.
        EXPECT_FALSE(font.lfFaceName[0] == '@' && font.lfFaceName[1] == '$') << font.lfFaceName;
    }
    DeleteDC(printer);
    ReleaseDC(nullptr, screen);
}

TEST(EnumFonts, StopsWhenTheCallbackSaysSo)
{
    HDC screen = GetDC(nullptr);
    int calls = 0;
    // A lambda without captures converts to the plain callback pointer, so the counter has to
    // travel through the LPARAM. Returning 0 ends the enumeration, and EnumFontsA passes that 0
    // on.
    auto stop = [](const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM data) {
        ++*reinterpret_cast<int*>(data);
        return 0;
    };
    EXPECT_EQ(EnumFontsA(screen, nullptr, stop, (LPARAM)&calls), 0);
    EXPECT_EQ(calls, 1);
    std::vector<LOGFONTA> one;
    // Naming a face narrows the enumeration to it, and the "@" is part of the name: the horizontal
    // face is not listed along with its twin.
    EnumFontsA(screen, "@IPA明朝", Collect, (LPARAM)&one);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_STREQ(one[0].lfFaceName, "@IPA明朝");
    ReleaseDC(nullptr, screen);
}

TEST(FontSelection, FreshContextsStartWithTheSystemFont)
{
    HGDIOBJ system = GetStockObject(SYSTEM_FONT);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(GetObjectType(system), (DWORD)OBJ_FONT);
    HDC printer = PrinterContext();
    char face[LF_FACESIZE] = {};
    EXPECT_GT(GetTextFaceA(printer, sizeof face, face), 0);
    EXPECT_STREQ(face, "IPAゴシック");
    TEXTMETRICA tm = {};
    ASSERT_TRUE(GetTextMetricsA(printer, &tm));
    EXPECT_EQ(tm.tmHeight, 16);
    EXPECT_EQ(tm.tmCharSet, SHIFTJIS_CHARSET);

    // Selecting returns the previous font; the deselected font can be deleted.
    LOGFONTA mincho = FontRequest("ＭＳ 明朝", -50);
    HFONT font = CreateFontIndirectA(&mincho);
    // Getting the stock handle back shows that the new context really held the system font, not
    // just one with the same face.
    EXPECT_EQ(SelectObject(printer, font), system);
    // The created font is replaced before DeleteObject is called, and this call must return the
    // same handle that was selected.
    EXPECT_EQ(SelectObject(printer, system), (HGDIOBJ)font);
    EXPECT_TRUE(DeleteObject(font));
    DeleteDC(printer);

    for (int stock : {ANSI_VAR_FONT, ANSI_FIXED_FONT}) {
        HDC screen = GetDC(nullptr);
        HGDIOBJ previous = SelectObject(screen, GetStockObject(stock));
        GetTextFaceA(screen, sizeof face, face);
        EXPECT_STREQ(face, stock == ANSI_VAR_FONT ? "DejaVu Sans" : "DejaVu Sans Mono");
        GetTextMetricsA(screen, &tm);
        EXPECT_EQ(tm.tmCharSet, ANSI_CHARSET);
        // The bit is set for variable pitch, so it is expected on the variable stock font and
        // clear on the fixed one.
        EXPECT_EQ((tm.tmPitchAndFamily & TMPF_FIXED_PITCH) != 0, stock == ANSI_VAR_FONT);
        SelectObject(screen, previous);
        ReleaseDC(nullptr, screen);
    }
}

TEST(FontSelection, GetObjectGivesBackTheDescription)
{
    LOGFONTA description = FontRequest("@ＭＳ ゴシック", -42);
    // Angles are in tenths of a degree, so 2700 is 270 degrees, the direction in which text runs
    // down the page.
    description.lfEscapement = description.lfOrientation = 2700;
    HFONT font = CreateFontIndirectA(&description);
    LOGFONTA back = {};
    EXPECT_EQ(GetObjectA(font, sizeof back, &back), (int)sizeof back);
    // The description must come back as requested, with the name that is not installed. The
    // substituted face shows up through GetTextFaceA instead.
    EXPECT_EQ(std::memcmp(&back, &description, sizeof back), 0);
    DeleteObject(font);
}

TEST(FontSelection, TextFaceIsTheFaceReallyUsed)
{
    HDC printer = PrinterContext();
    struct Row { const char* requested; const char* used; };
    const Row rows[] = {
        {"ＭＳ 明朝", "IPA明朝"},
        {"@ＭＳ 明朝", "@IPA明朝"},
        {"ＭＳ Ｐゴシック", "IPA Pゴシック"},
        {"", "IPAゴシック"},
    };
    for (const Row& row : rows) {
        SelectedFont selected(printer, FontRequest(row.requested, -100));
        char face[LF_FACESIZE] = {};
        // The returned count includes the terminating zero: "IPA明朝" is 3 + 4 bytes, so the call
        // returns 8.
        EXPECT_EQ(GetTextFaceA(printer, sizeof face, face), (int)std::strlen(row.used) + 1);
        EXPECT_STREQ(face, row.used);
    }
    // A short buffer keeps whole characters only.
    SelectedFont selected(printer, FontRequest("IPA明朝", -100));
    char shortFace[5] = {};
    // Five bytes leave four for text. "IPA" takes three and the fourth would hold just the lead
    // byte of "明", so it is dropped, and the result is 3 plus the terminating zero.
    EXPECT_EQ(GetTextFaceA(printer, sizeof shortFace, shortFace), 4);
    EXPECT_STREQ(shortFace, "IPA");
    DeleteDC(printer);
}

TEST(TextMetrics, EmHeightMatchesTheRequestAtEveryResolution)
{
    HDC screen = GetDC(nullptr);
    HDC printer = PrinterContext();
    // The same heights are used on both devices because they are device units: -50 means an em of
    // 50 pixels on either, whatever the resolution.
    for (HDC dc : {screen, printer}) {
        for (LONG height : {-14, -50, -88, -105}) {
            for (const char* face : {"ＭＳ 明朝", "@ＭＳ 明朝", "ＭＳ Ｐゴシック", "Arial"}) {
                // Among these names just "Arial" begins with 'A', so the first byte is enough to
                // choose the charset.
                SelectedFont selected(dc, FontRequest(face, height, face[0] == 'A' ? ANSI_CHARSET : SHIFTJIS_CHARSET));
                TEXTMETRICA tm = {};
                ASSERT_TRUE(GetTextMetricsA(dc, &tm));
                EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -height) << face;
                EXPECT_EQ(tm.tmOverhang, 0);
            }
        }
    }
    DeleteDC(printer);
    ReleaseDC(nullptr, screen);
}

TEST(TextMetrics, WeightItalicAndStrikeOutAreReported)
{
    HDC printer = PrinterContext();
    LOGFONTA description = FontRequest("ＭＳ 明朝", -60);
    description.lfWeight = FW_BOLD;
    description.lfItalic = 1;
    description.lfStrikeOut = 1;
    SelectedFont selected(printer, description);
    TEXTMETRICA tm = {};
    GetTextMetricsA(printer, &tm);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    // The flags are expected as exactly 1, the value given in the description, not merely as
    // something other than zero.
    EXPECT_EQ(tm.tmItalic, 1);
    EXPECT_EQ(tm.tmStruckOut, 1);
    EXPECT_EQ(tm.tmCharSet, SHIFTJIS_CHARSET);
    DeleteDC(printer);
}

TEST(TextExtent, AddsUpPerCharacterWithCharacterExtra)
{
    HDC screen = GetDC(nullptr);
    HDC printer = PrinterContext();
    const char* samples[] = {"a", "W", "1", " ", "ｱ", "あ", "漢", "「", "ー", "\xE9"};
    for (HDC dc : {screen, printer}) {
        for (int extra : {0, 3}) {
            // The extra is added after each character, the last one included. With a width w and
            // an extra of 3, one character measures w + 3 and two measure 2w + 6, so the
            // difference checked below is still one character.
            SetTextCharacterExtra(dc, extra);
            for (const char* face : {"ＭＳ Ｐ明朝", "@ＭＳ Ｐ明朝", "Arial"}) {
                for (LONG height : {-13, -21, -88}) {
                    SelectedFont selected(dc, FontRequest(face, height, face[0] == 'A' ? ANSI_CHARSET : SHIFTJIS_CHARSET));
                    for (const char* sample : samples) {
                        // 0xE9 is a lead byte in CP932: a European letter only in the Latin code page.
                        if ((BYTE)sample[0] == 0xE9 && face[0] != 'A')
                            continue;
                        std::string once = sample;
                        EXPECT_EQ(Extent(dc, once + once) - Extent(dc, once), Extent(dc, once)) << face << sample;
                    }
                }
            }
        }
        // The call returns the previous value, 3 from the last round, and also resets the spacing
        // before the context is released.
        EXPECT_EQ(SetTextCharacterExtra(dc, 0), 3);
    }
    DeleteDC(printer);
    ReleaseDC(nullptr, screen);
}

TEST(TextExtent, DecodesBytesByTheSelectedCharset)
{
    HDC printer = PrinterContext();
    const std::string bytes = "\x82\xA0";  // "あ" in CP932, two letters in CP1252
    LONG japanese, latin, latinFirst, latinSecond;
    {
        SelectedFont selected(printer, FontRequest("IPAゴシック", -100));
        japanese = Extent(printer, bytes);
        EXPECT_EQ(japanese, 100);
        SIZE size = {};
        // An empty text has no width but still has the height of a line, so callers can space
        // blank lines with it.
        GetTextExtentPoint32A(printer, "", 0, &size);
        EXPECT_EQ(size.cx, 0);
        EXPECT_GT(size.cy, 0);
        INT widths[2] = {};
        // A double-byte character is passed as one code, lead byte high and trail byte low. First
        // and last are equal, so one width is written.
        ASSERT_TRUE(GetCharWidthA(printer, 0x82A0, 0x82A0, widths));
        EXPECT_EQ(widths[0], 100);
        // The range includes both ends, so 'A' to 'B' fills both entries. Each is half the em of
        // 100.
        ASSERT_TRUE(GetCharWidthA(printer, 'A', 'B', widths));
        EXPECT_EQ(widths[0], 50);
        EXPECT_EQ(widths[1], 50);
    }
    {
        SelectedFont selected(printer, FontRequest("DejaVu Sans", -100, ANSI_CHARSET));
        latin = Extent(printer, bytes);
        latinFirst = Extent(printer, bytes.substr(0, 1));
        latinSecond = Extent(printer, bytes.substr(1, 1));
    }
    // The two-byte text has to equal the sum of its bytes here, because the Latin charset reads no
    // lead bytes.
    EXPECT_EQ(latin, latinFirst + latinSecond);
    EXPECT_GT(latinFirst, 0);
    EXPECT_GT(latinSecond, 0);
    DeleteDC(printer);
}

TEST(TextExtent, BytesThatDoNotDecodeMeasureAsOneDefaultCharacterEach)
{
    HDC printer = PrinterContext();
    SelectedFont selected(printer, FontRequest("IPAゴシック", -100));
    // Exact-size heap copies, so that reading past the count is caught.
    std::vector<char> lone = {'a', '\x82'};
    SIZE size = {};
    ASSERT_TRUE(GetTextExtentPoint32A(printer, lone.data(), 2, &size));
    std::vector<char> unassigned = {'\x85', '\x40'};
    SIZE unassignedSize = {};
    ASSERT_TRUE(GetTextExtentPoint32A(printer, unassigned.data(), 2, &unassignedSize));
    INT defaultWidth[1] = {};
    GetCharWidthA(printer, 0x82, 0x82, defaultWidth);
    // The letter takes half the em, 50, and the stray lead byte adds the width that GetCharWidthA
    // reports for code 0x82.
    EXPECT_EQ(size.cx, 50 + defaultWidth[0]);
    EXPECT_GT(unassignedSize.cx, 0);
    // A count of -1 is refused here, unlike in DrawTextA, where it means that the text ends at its
    // terminating zero.
    EXPECT_FALSE(GetTextExtentPoint32A(printer, "a", -1, &size));
    EXPECT_FALSE(GetTextExtentPoint32A(nullptr, "a", 1, &size));
    DeleteDC(printer);
}

TEST(TextOut, DrawsFromTheReferencePointByTheAlignment)
{
    Canvas canvas(200, 100);
    SelectedFont selected(canvas.Dc(), FontRequest("IPAゴシック", -40));
    TEXTMETRICA tm = {};
    GetTextMetricsA(canvas.Dc(), &tm);
    SetTextColor(canvas.Dc(), RGB(0, 0, 0));
    ASSERT_TRUE(TextOutA(canvas.Dc(), 10, 20, "田", 2));
    RECT ink = canvas.Ink();
    // "田" fills most of its em box, which lies in the cell below the top reference point.
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 50);
    EXPECT_GE(ink.top, 20);
    EXPECT_LE(ink.bottom, 20 + tm.tmHeight);
    // This is the check that notices missing text: an empty box has its left at 200 and its right
    // at 0, which would satisfy the four limits above.
    EXPECT_GT(ink.right - ink.left, 25);

    Canvas baseline(200, 100);
    SelectedFont again(baseline.Dc(), FontRequest("IPAゴシック", -40));
    // With these flags the point (100, 60) marks the right end of the text on its baseline. One
    // character of 40 therefore covers x from 60 to 100, and only the descent may lie below y =
    // 60.
    SetTextAlign(baseline.Dc(), TA_BASELINE | TA_RIGHT);
    TextOutA(baseline.Dc(), 100, 60, "田", 2);
    RECT right = baseline.Ink();
    EXPECT_LE(right.right, 100);
    EXPECT_GE(right.left, 60);
    EXPECT_LE(right.bottom, 60 + tm.tmDescent);
    // The ink must rise more than 20 above the baseline, half the em. A blank canvas fails here
    // too, since its box has its top at 100.
    EXPECT_LT(right.top, 60 - 20);
}

TEST(TextOut, UpdatesTheCurrentPosition)
{
    Canvas canvas(300, 60);
    SelectedFont selected(canvas.Dc(), FontRequest("IPAゴシック", -20));
    // With TA_UPDATECP, TextOutA ignores the coordinates it is given and starts at the current
    // position, so the zeros passed below have no effect.
    SetTextAlign(canvas.Dc(), TA_UPDATECP);
    MoveToEx(canvas.Dc(), 5, 5, nullptr);
    TextOutA(canvas.Dc(), 0, 0, "あいう", 6);
    POINT position = {};
    GetCurrentPositionEx(canvas.Dc(), &position);
    // Three full-width characters of 20 move the position by 60. The y coordinate stays, because
    // the text is horizontal.
    EXPECT_EQ(position.x, 5 + 60);
    EXPECT_EQ(position.y, 5);
    RECT ink = canvas.Ink();
    EXPECT_GE(ink.left, 5);
}

TEST(ExtTextOut, OpaqueAndClippedRectangles)
{
    Canvas canvas(200, 60);
    SelectedFont selected(canvas.Dc(), FontRequest("IPAゴシック", -40));
    SetBkColor(canvas.Dc(), RGB(0, 0, 255));
    SetTextColor(canvas.Dc(), RGB(255, 0, 0));
    RECT rect = {10, 10, 40, 50};
    // The text is 120 wide and would reach x = 130, so the clip has to cut it at 40. The opaque
    // fill covers the whole rectangle, which is why the ink box below must match it exactly on all
    // sides.
    ASSERT_TRUE(ExtTextOutA(canvas.Dc(), 10, 10, ETO_OPAQUE | ETO_CLIPPED, &rect, "田田田", 6, nullptr));
    RECT ink = canvas.Ink();
    EXPECT_EQ(ink.left, 10);
    EXPECT_EQ(ink.top, 10);
    EXPECT_EQ(ink.right, 40);
    EXPECT_EQ(ink.bottom, 50);
    // Both colours must be present: the fill alone would give the right box without any text, and
    // text alone could not reach the corners.
    EXPECT_GT(canvas.Count(RGB(255, 0, 0)), 20);
    EXPECT_GT(canvas.Count(RGB(0, 0, 255)), 20);
}

TEST(ExtTextOut, AdvancesPlaceEachCharacter)
{
    // One entry per byte; a lead byte carries 0 and its trail byte the character's advance.
    Canvas spaced(300, 60);
    SelectedFont selected(spaced.Dc(), FontRequest("IPAゴシック", -20));
    // The first character starts at 10 and its advance of 100 puts the second at 110. The last
    // advance moves the end of the text and shows no ink.
    const INT advances[] = {0, 100, 0, 100};
    ASSERT_TRUE(ExtTextOutA(spaced.Dc(), 10, 10, 0, nullptr, "田田", 4, advances));
    RECT ink = spaced.Ink();
    // The second character is 20 wide, so its ink must end between 125 and 130. The first ends by
    // x = 30, which leaves the stretch from 35 to 104 white.
    EXPECT_GE(ink.right, 110 + 15);
    EXPECT_LE(ink.right, 110 + 20);
    // Nothing lies between the two characters.
    for (int y = 0; y < 60; ++y)
        for (int x = 35; x < 105; ++x)
            ASSERT_EQ(GetPixel(spaced.Dc(), x, y), RGB(255, 255, 255)) << x << "," << y;
}

TEST(ExtTextOut, OpaqueBackgroundModeFillsTheCell)
{
    Canvas canvas(200, 60);
    SelectedFont selected(canvas.Dc(), FontRequest("IPAゴシック", -20));
    TEXTMETRICA tm = {};
    GetTextMetricsA(canvas.Dc(), &tm);
    // This replaces the transparent mode set by Canvas, so the background of the cell is painted
    // along with the glyph.
    SetBkMode(canvas.Dc(), OPAQUE);
    SetBkColor(canvas.Dc(), RGB(0, 255, 0));
    TextOutA(canvas.Dc(), 10, 10, "A", 1);
    RECT ink = canvas.Ink();
    EXPECT_EQ(ink.left, 10);
    EXPECT_EQ(ink.top, 10);
    // The cell is as wide as the advance and not as the visible letter: half the em of 20 from x =
    // 10 ends at 20.
    EXPECT_EQ(ink.right, 20);
    EXPECT_EQ(ink.bottom, 10 + tm.tmHeight);
}

TEST(TextOut, BoldUnderlineAndStrikeOutAddInk)
{
    // Each description gets a fresh canvas, so counts do not add up between calls. The count is
    // taken before the font and canvas of that call are destroyed.
    auto inkOf = [](const LOGFONTA& description) {
        Canvas canvas(200, 60);
        SelectedFont selected(canvas.Dc(), description);
        TextOutA(canvas.Dc(), 10, 10, "文字", 4);
        return canvas.InkCount();
    };
    LOGFONTA plain = FontRequest("IPA明朝", -30);
    LOGFONTA bold = plain;
    bold.lfWeight = FW_BOLD;
    LOGFONTA underlined = plain;
    underlined.lfUnderline = 1;
    LOGFONTA struck = plain;
    struck.lfStrikeOut = 1;
    int plainInk = inkOf(plain);
    EXPECT_GT(inkOf(bold), plainInk + 50);
    // The line runs under two characters of 30, so about 60 pixels long. The margin of 40 leaves
    // room for pixels that were inked already, which matters more for the strike-out since it
    // crosses the strokes.
    EXPECT_GT(inkOf(underlined), plainInk + 40);
    EXPECT_GT(inkOf(struck), plainInk + 40);
}

TEST(TextOut, VerticalFaceRunsDownward)
{
    Canvas canvas(100, 300);
    LOGFONTA description = FontRequest("@ＭＳ 明朝", -40);
    description.lfEscapement = description.lfOrientation = 2700;
    SelectedFont selected(canvas.Dc(), description);
    TEXTMETRICA tm = {};
    GetTextMetricsA(canvas.Dc(), &tm);
    // The painter's reference point: the right edge of the column (baseline plus ascent), top of the text.
    int baseline = 40;
    // With the text turned to run down, the top of the cell faces right. Adding the ascent to x
    // therefore puts the baseline at 40.
    TextOutA(canvas.Dc(), baseline + tm.tmAscent, 10, "縦書き。", 8);
    RECT ink = canvas.Ink();
    EXPECT_GE(ink.top, 10);
    // Eight bytes are four characters of 40, so the column is at most 160 long.
    EXPECT_LE(ink.bottom, 10 + 160);
    // The lower limit allows for about three characters, because the closing full stop inks only a
    // small part of its square.
    EXPECT_GT(ink.bottom - ink.top, 3 * 40 - 10);
    // The descent points left after the turn, so the column reaches from the baseline minus
    // descent to the baseline plus ascent.
    EXPECT_GE(ink.left, baseline - tm.tmDescent);
    EXPECT_LE(ink.right, baseline + tm.tmAscent);
}

TEST(DrawText, AlignsAndMeasuresLines)
{
    Canvas canvas(300, 100);
    SelectedFont selected(canvas.Dc(), FontRequest("IPAゴシック", -20));
    TEXTMETRICA tm = {};
    GetTextMetricsA(canvas.Dc(), &tm);
    RECT calc = {0, 0, 0, 0};
    // DT_CALCRECT writes the size into the rectangle and draws nothing, so the canvas is still
    // blank for the drawing below. The return value is the text height, one line here.
    EXPECT_EQ(DrawTextA(canvas.Dc(), "あいう", -1, &calc, DT_CALCRECT | DT_SINGLELINE), tm.tmHeight);
    EXPECT_EQ(calc.right, 60);
    EXPECT_EQ(calc.bottom, tm.tmHeight);

    RECT box = {0, 0, 300, 100};
    DrawTextA(canvas.Dc(), "田", -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    RECT ink = canvas.Ink();
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 150, 2);
    // The cell is what gets centred, and the glyph need not sit in its middle, so the vertical
    // tolerance is wider than the horizontal one.
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 50, 4);

    Canvas right(300, 100);
    SelectedFont again(right.Dc(), FontRequest("IPAゴシック", -20));
    DrawTextA(right.Dc(), "田", -1, &box, DT_RIGHT | DT_SINGLELINE);
    EXPECT_LE(right.Ink().right, 300);
    // One character of 20 set against the right edge at 300 starts at 280.
    EXPECT_GE(right.Ink().left, 280);
}

TEST(DrawText, WordBreakWrapsBetweenDoubleByteCharactersAndAtBlanks)
{
    HDC printer = PrinterContext();
    SelectedFont selected(printer, FontRequest("IPAゴシック", -10));
    struct Row { const char* text; int width; int lines; LONG widest; UINT format = 0; };
    // A full-width character is 10 wide and a half-width one 5. Ten kana at width 49 break as 4, 4
    // and 2, so the widest line is 40. With DT_EDITCONTROL, "ab cdefghijkl" at 25 becomes "ab cd",
    // "efghi" and "jkl", because its second word is 50 wide and fits no line. In "ab cdef" the
    // second word is 20 wide and would fit, so it moves down whole and the widest line is 20.
    const Row rows[] = {
        {"あいうえおかきくけこ", 50, 2, 50},
        {"あいうえおかきくけこ", 49, 3, 40},
        {"ab cd ef", 25, 2, 25},   // "ab cd" is 25 wide at 5 per half-width character
        {"abcdefgh", 20, 1, 40},   // a word is never cut...
        {"ab\r\ncd", 100, 2, 10},
        // ...unless laid out as an edit lays it out: a word no line holds goes on where the line
        // is full, from where it stands; a word that a line holds still moves down whole.
        {"abcdefgh", 20, 2, 20, DT_EDITCONTROL},
        {"abcdefghi", 20, 3, 20, DT_EDITCONTROL},
        {"ab cdefghijkl", 25, 3, 25, DT_EDITCONTROL},
        {"ab cdef", 25, 2, 20, DT_EDITCONTROL},
        {"「abcdefgh」", 30, 2, 30, DT_EDITCONTROL},
        {"あいうえおかきくけこ", 49, 3, 40, DT_EDITCONTROL},
        {"abc", 3, 3, 5, DT_EDITCONTROL},  // at least one character a line
    };
    for (const Row& row : rows) {
        RECT rect = {0, 0, row.width, 0};
        int height = DrawTextA(printer, row.text, -1, &rect, DT_CALCRECT | DT_WORDBREAK | row.format);
        TEXTMETRICA tm = {};
        GetTextMetricsA(printer, &tm);
        EXPECT_EQ(height, row.lines * tm.tmHeight) << row.text;
        // The right edge becomes the widest line, which may be less than the width offered or
        // more, as with the uncut word: 8 letters of 5 give 40 where 20 was offered.
        EXPECT_EQ(rect.right, row.widest) << row.text;
    }
    // Prefix characters are hidden unless DT_NOPREFIX is given.
    RECT prefixed = {0, 0, 0, 0};
    DrawTextA(printer, "&File", -1, &prefixed, DT_CALCRECT | DT_SINGLELINE);
    RECT literal = {0, 0, 0, 0};
    DrawTextA(printer, "&File", -1, &literal, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    // Hiding the "&" leaves four letters of 5, so 20. With DT_NOPREFIX the "&" is measured as a
    // fifth character.
    EXPECT_EQ(prefixed.right, 20);
    EXPECT_EQ(literal.right, 25);
    DeleteDC(printer);
}

TEST(FixedMetricsDevice, MetricsCanBeComputedByHand)
{
    HDC fixed = PnCreateFixedMetricsIC();
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(GetDeviceCaps(fixed, LOGPIXELSX), 360);
    EXPECT_EQ(GetDeviceCaps(fixed, LOGPIXELSY), 360);
    std::vector<LOGFONTA> faces = Enumerate(fixed);
    // The three faces are the Latin one, the Mincho and its vertical twin, so substitution on this
    // device has to pick from these and not from the installed fonts.
    ASSERT_EQ(faces.size(), 3u);
    ASSERT_NE(Find(faces, "Fixed Latin"), nullptr);
    EXPECT_EQ(Find(faces, "Fixed Latin")->lfCharSet, ANSI_CHARSET);
    EXPECT_EQ(Find(faces, "Fixed Mincho")->lfCharSet, SHIFTJIS_CHARSET);
    EXPECT_EQ(Find(faces, "@Fixed Mincho")->lfCharSet, SHIFTJIS_CHARSET);
    struct Row { const char* face; BYTE charset; LONG height; const char* used; LONG ascent, descent, single, wide; };
    // Ascent and descent add up to the em: 44 + 6 = 50 and 92 + 13 = 105. The ascents match 0.88
    // of the em rounded to the nearest unit, since 105 * 0.88 = 92.4 gives 92 and 60 * 0.88 = 52.8
    // gives 53. A half width is rounded down, so 105 gives 52. An empty name gives the Mincho even
    // with ANSI_CHARSET.
    const Row rows[] = {
        {"Fixed Mincho", SHIFTJIS_CHARSET, -50, "Fixed Mincho", 44, 6, 25, 50},
        {"@Fixed Mincho", SHIFTJIS_CHARSET, -105, "@Fixed Mincho", 92, 13, 52, 105},
        {"Fixed Latin", ANSI_CHARSET, -60, "Fixed Latin", 53, 7, 30, 30},
        {"ＭＳ 明朝", SHIFTJIS_CHARSET, -60, "Fixed Mincho", 53, 7, 30, 60},
        {"Arial", ANSI_CHARSET, -60, "Fixed Latin", 53, 7, 30, 30},
        {"", ANSI_CHARSET, -60, "Fixed Mincho", 53, 7, 30, 60},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.face);
        SelectedFont selected(fixed, FontRequest(row.face, row.height, row.charset));
        TEXTMETRICA tm = {};
        ASSERT_TRUE(GetTextMetricsA(fixed, &tm));
        EXPECT_EQ(tm.tmAscent, row.ascent);
        EXPECT_EQ(tm.tmDescent, row.descent);
        EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -row.height);
        EXPECT_EQ(tm.tmOverhang, 0);
        // A clear bit means fixed pitch, which is expected of the Latin face as well.
        EXPECT_EQ(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0);
        EXPECT_EQ(tm.tmAveCharWidth, row.single);
        EXPECT_EQ(Extent(fixed, "A"), row.single);
        char face[LF_FACESIZE] = {};
        GetTextFaceA(fixed, sizeof face, face);
        EXPECT_STREQ(face, row.used);
        if (row.charset == SHIFTJIS_CHARSET) {
            EXPECT_EQ(tm.tmMaxCharWidth, row.wide);
            EXPECT_EQ(Extent(fixed, "あ"), row.wide);
            EXPECT_EQ(Extent(fixed, "ｱ"), row.single);
        }
    }
    // The device is for measuring, so drawing on it must report failure.
    EXPECT_FALSE(TextOutA(fixed, 0, 0, "A", 1));
    DeleteDC(fixed);
}

// Not a check: a picture of horizontal and vertical text to look at.
TEST(TextOut, SavesASample)
{
    Canvas canvas(420, 340);
    SetTextColor(canvas.Dc(), RGB(0, 0, 0));
    {
        SelectedFont selected(canvas.Dc(), FontRequest("ＭＳ 明朝", -24));
        // Counts are bytes: ten double-byte characters and four single-byte ones make 24.
        TextOutA(canvas.Dc(), 10, 10, "「横書き」ー。、ぁっ ABC", 24);
    }
    {
        LOGFONTA description = FontRequest("ＭＳ ゴシック", -24);
        description.lfWeight = FW_BOLD;
        description.lfItalic = 1;
        description.lfUnderline = 1;
        SelectedFont selected(canvas.Dc(), description);
        TextOutA(canvas.Dc(), 10, 50, "太字斜体 Bold", 13);
    }
    {
        LOGFONTA description = FontRequest("@ＭＳ 明朝", -24);
        description.lfEscapement = description.lfOrientation = 2700;
        SelectedFont selected(canvas.Dc(), description);
        TEXTMETRICA tm = {};
        GetTextMetricsA(canvas.Dc(), &tm);
        // The column mixes full-width and half-width characters, so one picture shows upright
        // glyphs next to those lying on their side.
        const char* column = "「縦書き」ー。、ぁっAbｶﾅ";
        TextOutA(canvas.Dc(), 400, 10, column, (int)std::strlen(column));
        // Columns follow each other from right to left, so the second one starts one cell height
        // further left.
        TextOutA(canvas.Dc(), 400 - tm.tmHeight, 10, "（縦）", 6);
    }
    canvas.Save("fonts-sample.png");
}
