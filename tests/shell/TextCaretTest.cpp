// The caret's shape from the caret type, the character's attributes and the writing direction,
// its bitmap, and the one system caret it makes.
#include "tests/shell/PaintingTestSupport.h"

#include <tuple>

namespace {

// Checks the caret in three stages: the extents worked out from a character's sizes and flags, the
// bitmap drawn from them, and the inverted pixels on the screen. CaretType and CaretWidth are
// global settings read when a caret is computed or shown, so a test sets them before the call, and
// SetUp gives each test a plain bar of width 2. BitmapRows reads the one kept bitmap, so it
// answers for the latest ShowCaretBitmap.
class TextCaretTest : public PaintingTest
{
protected:
    void SetUp() override
    {
        PaintingTest::SetUp();
        CaretType = 0;
        CaretWidth = 2;
    }

    // The pixels of the kept caret bitmap: '#' white (inverts the screen), '.' black.
    static std::vector<std::string> BitmapRows()
    {
        HBITMAP bitmap = CaretBitmap();
        BITMAP info = {};
        // Zeroed so that a failed GetObjectA leaves no size and the answer is an empty list.
        GetObjectA(bitmap, sizeof info, &info);
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        HGDIOBJ old = SelectObject(dc, bitmap);
        std::vector<std::string> rows;
        for (int y = 0; y < info.bmHeight; ++y)
        {
            std::string row;
            for (int x = 0; x < info.bmWidth; ++x)
                row += GetPixel(dc, x, y) == RGB(255, 255, 255) ? '#' : '.';
            rows.push_back(row);
        }
        // A bitmap can be in only one device context at a time, so it is taken out before the
        // context goes. The bitmap itself is not deleted, being the program's.
        SelectObject(dc, old);
        DeleteDC(dc);
        ReleaseDC(nullptr, screen);
        return rows;
    }
};

struct ShapeCase
{
    int type;
    int width;
    int ascent;
    int descent;
    int flags;
    // In the order left, right, above, below, pen width, underline inset, slant, flags. The first
    // four reach out from the caret's point: 7, 8, 13, 3 is a bitmap 15 wide and 16 high.
    CaretShape expected;
};

// The rows follow a few rules. An underline or strike-out widens the bar by its inset on both
// sides, 1 and 2 becoming 7 and 8, and a slant of 6 moves the right edge from 2 to 8. Vertical
// writing turns the extents: left takes below, right takes above, above takes left and below takes
// right, so 7, 8, 13, 3 becomes 3, 13, 7, 8. Markers drop the other flags, an unknown type 7 gives
// the bar, and zero sizes still give a visible caret.
TEST_F(TextCaretTest, ShapesByTypeFlagsAndDirection)
{
    // Caret width 2; a 16-pixel em gives a bar pen of CeilLog2(16) − 1 = 3.
    const ShapeCase cases[] = {
        {0, 16, 13, 3, 0, {1, 2, 13, 0, 3, 0, 0, 0}},
        {0, 16, 13, 3, CaretItalic, {1, 8, 13, 0, 3, 0, 6, CaretItalic}},
        {0, 16, 13, 3, CaretUnderline, {7, 8, 13, 3, 3, 6, 0, CaretUnderline}},
        {0, 16, 13, 3, CaretStrikeOut, {7, 8, 13, 0, 3, 6, 0, CaretStrikeOut}},
        {0, 16, 13, 3, CaretItalic | CaretUnderline, {7, 8, 13, 3, 3, 6, 6, CaretItalic | CaretUnderline}},
        {0, 4, 13, 3, CaretBold, {1, 1, 13, 0, 2, 0, 0, CaretBold}},
        {0, 16, 13, 3, CaretVertical, {0, 13, 1, 2, 3, 0, 0, CaretVertical}},
        {0, 16, 13, 3, CaretVertical | CaretUnderline, {3, 13, 7, 8, 3, 6, 0, CaretVertical | CaretUnderline}},
        {7, 16, 13, 3, 0, {1, 2, 13, 0, 3, 0, 0, 0}},
        {1, 8, 13, 3, CaretItalic, {0, 8, 13, 3, 2, 0, 0, CaretItalic}},
        {2, 8, 13, 3, 0, {0, 8, 13, 3, 0, 0, 0, 0}},
        {2, 8, 13, 3, CaretVertical, {3, 13, 0, 8, 0, 0, 0, CaretVertical}},
        {0, 16, 13, 3, CaretOverflowMarker | CaretItalic, {3, 6, 3, 6, 0, 0, 0, CaretOverflowMarker}},
        {1, 16, 13, 3, CaretOverflowMarker | CaretVertical, {6, 3, 3, 6, 0, 0, 0, CaretOverflowMarker}},
        {0, 16, 13, 3, CaretEndOfFrameMarker, {0, 6, 12, 0, 0, 0, 0, CaretEndOfFrameMarker}},
        {0, 16, 2, 3, CaretEndOfFrameMarker, {0, 2, 4, 0, 0, 0, 0, CaretEndOfFrameMarker}},
        {0, 0, 0, 0, 0, {1, 1, 1, 0, 2, 0, 0, 0}},
    };
    for (const ShapeCase& c : cases)
    {
        CaretType = c.type;
        const CaretShape s = ComputeCaretShape(c.width, c.ascent, c.descent, c.flags);
        EXPECT_EQ(std::make_tuple(c.expected.left, c.expected.right, c.expected.above, c.expected.below),
                  std::make_tuple(s.left, s.right, s.above, s.below))
            << "type " << c.type << " width " << c.width << " flags " << c.flags;
        EXPECT_EQ(std::make_tuple(c.expected.penWidth, c.expected.underlineInset, c.expected.slant, c.expected.flags),
                  std::make_tuple(s.penWidth, s.underlineInset, s.slant, s.flags))
            << "type " << c.type << " width " << c.width << " flags " << c.flags;
    }
}

TEST_F(TextCaretTest, TheBitmapsOfTheShapes)
{
    Document* document = FormattedDocument("");
    DocumentWindow* window = OpenWindow(document, 200, 100);
    HWND hwnd = window->GetHandle();

    ShowCaretBitmap(hwnd, 10, 10, 16, 13, 3, 0);
    std::vector<std::string> rows = BitmapRows();
    // 13 above and 0 below the point; the width is 1 + 2 = 3.
    ASSERT_EQ(13u, rows.size());
    EXPECT_EQ("###", rows[6]) << "a bar three pixels wide";

    ShowCaretBitmap(hwnd, 10, 10, 16, 13, 3, CaretUnderline);
    rows = BitmapRows();
    ASSERT_EQ(16u, rows.size());
    ASSERT_EQ(15u, rows[0].size());
    // Inset 6, pen 3, inset 6 fill the 15 columns; the foot takes up the whole last row.
    EXPECT_EQ("......###......", rows[6]) << "the stem beside the inset";
    EXPECT_EQ(std::string(15, '#'), rows[15]) << "the foot";

    ShowCaretBitmap(hwnd, 10, 10, 16, 13, 3, CaretVertical);
    rows = BitmapRows();
    ASSERT_EQ(3u, rows.size()) << "in vertical writing the bar lies across the line";
    ASSERT_EQ(13u, rows[0].size());
    EXPECT_EQ(std::string(13, '#'), rows[1]);

    ShowCaretBitmap(hwnd, 10, 10, 16, 13, 3, CaretItalic);
    rows = BitmapRows();
    // The stem starts in a different column at the top than at the bottom.
    EXPECT_NE(rows.front().find('#'), rows.back().find('#')) << "a slanted bar";

    CaretType = 1;
    ShowCaretBitmap(hwnd, 10, 10, 8, 13, 3, 0);
    rows = BitmapRows();
    ASSERT_EQ(16u, rows.size());
    EXPECT_EQ("########", rows[0]);
    // Two pixels of pen on each side leave 8 - 2 * 2 = 4 open; the box below fills the same row.
    EXPECT_EQ("##....##", rows[8]) << "a hollow frame as wide as the character";

    CaretType = 2;
    ShowCaretBitmap(hwnd, 10, 10, 8, 13, 3, 0);
    rows = BitmapRows();
    EXPECT_EQ("########", rows[8]) << "a box";

    // Back to the bar type, since a marker's form depends on the type too: under type 2 it is a
    // block.
    CaretType = 0;
    ShowCaretBitmap(hwnd, 10, 10, 16, 13, 3, CaretEndOfFrameMarker);
    rows = BitmapRows();
    ASSERT_EQ(12u, rows.size());
    // The middle row starts at the left edge, while the far corner of the top row stays black.
    EXPECT_EQ('#', rows[6][0]) << "the end marker's triangle points along the line";
    EXPECT_EQ('.', rows[0][5]);
}

TEST_F(TextCaretTest, TheCaretInvertsTheScreenAndBelongsToOneWindow)
{
    Document* document = FormattedDocument("");
    DocumentWindow* window = OpenWindow(document, 200, 100);
    DocumentWindow* other = OpenWindow(document, 100, 50);
    HWND hwnd = window->GetHandle();
    pn::testing::RunUntilIdle();
    // The other window covers the top-left corner.
    ShowCaretBitmap(hwnd, 140, 50, 16, 13, 3, CaretUnderline);
    EXPECT_EQ(hwnd, CaretOwner());
    // Column 7, row 6 of the bitmap shown at (140, 50), which is the middle of the stem.
    POINT at = pn::testing::ScreenPoint(hwnd, 147, 56);
    // The last argument says whether the caret counts, so the same pixel is read without and with
    // it.
    const COLORREF under = pn::testing::ScreenPixel(at.x, at.y, false);
    const COLORREF shown = pn::testing::ScreenPixel(at.x, at.y, true);
    EXPECT_NE(under, shown);
    EXPECT_EQ(RGB(255 - GetRValue(under), 255 - GetGValue(under), 255 - GetBValue(under)), shown);
    SaveClient(window, "caret-underline", true);

    DestroyCaretOf(other->GetHandle());
    EXPECT_EQ(hwnd, CaretOwner()) << "another window's caret is left alone";
    DestroyCaretOf(hwnd);
    EXPECT_EQ(nullptr, CaretOwner());
    // With the caret gone the pixel has its old colour again, so nothing of the inversion stays
    // behind.
    EXPECT_EQ(under, pn::testing::ScreenPixel(at.x, at.y, true));
}

TEST_F(TextCaretTest, AChangedCaretSettingTakesEffectAtTheNextUpdate)
{
    Document* document = FormattedDocument("");
    DocumentWindow* window = OpenWindow(document, 200, 100);
    ShowCaretBitmap(window->GetHandle(), 10, 10, 8, 13, 3, CaretEndOfFrameMarker);
    const std::vector<std::string> bar = BitmapRows();
    CaretType = 2;
    ShowCaretBitmap(window->GetHandle(), 10, 10, 8, 13, 3, CaretEndOfFrameMarker);
    const std::vector<std::string> box = BitmapRows();
    EXPECT_NE(bar, box) << "a marker of the box type is a block";
    // The block fills its top row, which the bar type's triangle does not.
    EXPECT_EQ(std::string(box[0].size(), '#'), box[0]);
    CaretType = 1;
    CaretWidth = 1;
    ShowCaretBitmap(window->GetHandle(), 10, 10, 8, 13, 3, 0);
    EXPECT_EQ("#......#", BitmapRows()[8]);
    CaretWidth = 3;
    // The arguments are those of the call before and only CaretWidth differs, so a bitmap kept by
    // its arguments alone would fail here. The gap shrinks from 8 - 2 * 1 = 6 to 8 - 2 * 3 = 2.
    ShowCaretBitmap(window->GetHandle(), 10, 10, 8, 13, 3, 0);
    EXPECT_EQ("###..###", BitmapRows()[8]);
}

} // namespace
