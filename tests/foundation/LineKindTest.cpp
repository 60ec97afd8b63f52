/*
 * Checks line kinds from their stored fields to the pixels they draw. Equal fields are interned to
 * one index in the border table, and the helpers that take an index work out the room a line needs
 * on each side. Widths become document units, and from these a view derives device pixels with a
 * minimum thickness. LineDrawingTest draws on a small canvas where one unit is one pixel, so its
 * pictures can be compared with the unit widths tested before.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/AttributeAccess.h"
#include "foundation/BorderTable.h"
#include "shell/SharedGdiResources.h"
#include "shell/ViewMapping.h"
#include "tests/foundation/AttributeTestSupport.h"
#include "tests/platform/GdiTestSupport.h"

namespace {

using LineKindTest = AttributeTest;

int Intern(int32_t kind, int16_t width, int32_t flags, uint8_t single = 1, uint8_t hairline = 0)
{
    LineKind lineKind(kind, width, flags, single);
    lineKind.hairline = hairline;
    return lineKind.Intern();
}

// The standard kinds differ from a default LineKind in their flags alone. Index 0 stands for no
// line and gives null, and LineKindHasSides accepts it without an entry.
TEST_F(LineKindTest, DefaultsAndStandardLineKinds)
{
    LineKind plain;
    EXPECT_EQ(plain.kind, LineSolid);
    EXPECT_EQ(plain.width, 2);
    EXPECT_EQ(plain.flags, 0);
    EXPECT_EQ(plain.hairline, 0);
    EXPECT_EQ(plain.single, 1);
    struct Case
    {
        int index;
        int32_t flags;
    } cases[] = {{UnderlineLineKind, 1}, {BoxLineKind, 15}, {PlainLineKind, 0}, {CentredLineKind, 16}};
    for (const Case& c : cases)
    {
        const LineKind* lineKind = GetLineKind(c.index);
        ASSERT_NE(lineKind, nullptr);
        LineKind expected;
        expected.flags = c.flags;
        EXPECT_TRUE(*lineKind == expected) << c.flags;
    }
    EXPECT_EQ(GetLineKind(0), nullptr);
    EXPECT_FALSE(LineKindHasSides(0));
    EXPECT_FALSE(LineKindHasSides(PlainLineKind));
    EXPECT_TRUE(LineKindHasSides(BoxLineKind));
}

TEST_F(LineKindTest, EqualFieldsInternToOneIndex)
{
    int a = Intern(LineDotted, 3, LineStart, 0);
    int b = Intern(LineDotted, 3, LineStart, 0);
    EXPECT_EQ(a, b);
    EXPECT_NE(Intern(LineDotted, 3, LineStart, 1), a);
    EXPECT_NE(Intern(LineDotted, 3, LineStart, 0, 1), a);
}

// The record order is kind, width, flags, hairline, single, with the low byte of each number
// first. Each step keeps 8 bits: 04 gives 0x04, then 03 gives 0x04 ^ 0x08 ^ 0x03 = 0x0F. Distinct
// bytes make a swapped field show up.
TEST_F(LineKindTest, HashRunsOverTheFieldBytesInRecordOrder)
{
    BorderEntry entry;
    entry.lineKind = LineKind(0x01020304, 0x0506, 0x0708090A, 0);
    entry.lineKind.hairline = 1;
    uint8_t h = 0;
    for (uint8_t b : {0x04, 0x03, 0x02, 0x01, 0x06, 0x05, 0x0A, 0x09, 0x08, 0x07, 0x01, 0x00})
        h = uint8_t(h ^ (h << 1) ^ b);
    EXPECT_EQ(entry.Hash(), h);
}

// The results fit 180 units to 127 steps of width, rounded to the nearest: 2 gives 2.83 and so 3,
// 1000 gives 1417.3 and so 1417. A hairline has no width in units, whatever its width field holds.
TEST_F(LineKindTest, WidthsInDocumentUnits)
{
    struct Case
    {
        int16_t width;
        int units;
    } cases[] = {{2, 3}, {10, 14}, {1, 1}, {1000, 1417}};
    for (const Case& c : cases)
    {
        LineKind lineKind(LineSolid, c.width, 0, 1);
        EXPECT_EQ(lineKind.WidthInDocUnits(), c.units) << c.width;
        EXPECT_EQ(lineKind.Thickness(0), c.units);
    }
    LineKind hairline;
    hairline.hairline = 1;
    EXPECT_EQ(hairline.WidthInDocUnits(), 0);
}

// The width of 50 must not count: a hairline is 1 pixel thick and a double one 4, at 96 dpi as at
// 600. The last argument picks the axis across the line, Y for 0 and X for 1.
TEST_F(LineKindTest, HairlinesAreThinOnEveryDevice)
{
    for (int dpi : {96, 600})
    {
        ViewMapping view;
        view.logPixelsX = view.logPixelsY = dpi;
        LineKind single;
        single.hairline = 1;
        single.width = 50;
        LineKind twin = single;
        twin.single = 0;
        EXPECT_EQ(single.DeviceThickness(view, 0), 1) << dpi;
        EXPECT_EQ(twin.DeviceThickness(view, 1), 4) << dpi;
    }
    LineKind hairline;
    hairline.hairline = 1;
    EXPECT_EQ(hairline.Thickness(0), MeasuringMapping.DeviceToDocLengthY(2)) << "2 measuring pixels across the line";
    hairline.single = 0;
    EXPECT_EQ(hairline.Thickness(1), MeasuringMapping.DeviceToDocLengthX(4));
    EXPECT_EQ(LineKindLeftRoom(Intern(LineSolid, 20, LineStart, 1, 1)), 0) << "a hairline takes no room";
}

// At 360 units to the inch, width 2 is 3 units or 0.8 pixels and comes out as 1. Width 100 is 142
// units or 37.9 pixels, so 38, well above the minimum of 4 for double lines.
TEST_F(LineKindTest, DeviceThicknessHasItsFloor)
{
    ViewMapping view;
    view.logPixelsX = view.logPixelsY = 96;
    EXPECT_EQ(LineKind(LineSolid, 2, 0, 1).DeviceThickness(view, 0), 1);
    EXPECT_EQ(LineKind(LineSolid, 2, 0, 0).DeviceThickness(view, 0), 4) << "a double line is at least 4 pixels";
    EXPECT_EQ(LineKind(LineSolid, 100, 0, 0).DeviceThickness(view, 0), 38);
}

// A side gets room only if it is the single flag set within its axis. LineStart with LineEnd gives
// neither left nor right any room, while 6 sets one flag in each axis and gives 6 on the left and
// at the top. LineCentred splits the width in halves of 3, but next to LineStart it counts for top
// and bottom only.
TEST_F(LineKindTest, RoomTestsTheMaskedFlagsForEquality)
{
    ASSERT_EQ(LineKind(LineSolid, 4, 0, 1).WidthInDocUnits(), 6);
    struct Case
    {
        int32_t flags;
        int left, right, top, bottom;
    } cases[] = {
        {LineStart, 6, 0, 0, 0},         {LineEnd, 0, 6, 0, 0},           {LineAbove, 0, 0, 6, 0},
        {LineBelow, 0, 0, 0, 6},         {LineStart | LineEnd, 0, 0, 0, 0}, {15, 0, 0, 0, 0},
        {6, 6, 0, 6, 0},                 {9, 0, 6, 0, 6},                 {LineCentred, 3, 3, 3, 3},
        {LineCentred | LineStart, 0, 0, 3, 3}, {0, 0, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        int index = Intern(LineSolid, 4, c.flags);
        EXPECT_EQ(LineKindLeftRoom(index), c.left) << c.flags;
        EXPECT_EQ(LineKindRightRoom(index), c.right) << c.flags;
        EXPECT_EQ(LineKindTopRoom(index), c.top) << c.flags;
        EXPECT_EQ(LineKindBottomRoom(index), c.bottom) << c.flags;
    }
    EXPECT_EQ(LineKindLeftRoom(0), 0);

    // Width 5 is 7 units: a centred line keeps the odd unit on the right and bottom side.
    int odd = Intern(LineSolid, 5, LineCentred);
    ASSERT_EQ(GetLineKind(odd)->WidthInDocUnits(), 7);
    EXPECT_EQ(LineKindLeftRoom(odd), 3);
    EXPECT_EQ(LineKindRightRoom(odd), 4);
    EXPECT_EQ(LineKindTopRoom(odd), 3);
    EXPECT_EQ(LineKindBottomRoom(odd), 4);
    EXPECT_EQ(LineKindTopRoom(Intern(LineTransparent, 4, LineAbove)), 6) << "transparent takes its room";
}

TEST_F(LineKindTest, WithSidesKeepsKindsWithoutPosition)
{
    EXPECT_EQ(LineKindWithSides(PlainLineKind, 15), PlainLineKind);
    EXPECT_EQ(LineKindWithSides(BoxLineKind, 15), BoxLineKind);
    EXPECT_EQ(LineKindWithSides(0, 6), 0);
    int sided = LineKindWithSides(BoxLineKind, 6);
    EXPECT_NE(sided, BoxLineKind);
    EXPECT_EQ(GetLineKind(sided)->flags, 6);
    EXPECT_EQ(GetLineKind(sided)->width, 2);
    // The new sides replace the old ones and are not masked by them; otherwise 6 with 15 would
    // stay 6.
    EXPECT_EQ(LineKindWithSides(sided, 15), BoxLineKind);
}

// In the expected bytes 0x60 plus the value holds a small number, so 69 is 9, and 42 announces the
// two bytes 2C 01, which are 0x012C or 300. Here single comes first, unlike in the hash.
TEST_F(LineKindTest, ChunkFieldOrderAndRoundTrip)
{
    BorderEntry entry;
    entry.lineKind = LineKind(LineDashed, 300, 9, 0);
    entry.lineKind.hairline = 1;
    TableStreamWriter writer;
    entry.Write(&writer.stream);
    // "be": single 0, kind 1, width 300, hairline 1, flags 9.
    EXPECT_EQ(writer.Bytes(), Hex("24 65 62 60 61 42 2C 01 61 69 21"));

    int index = entry.lineKind.Intern();
    TableStreamWriter refs;
    TheBorderTable.WriteRef(&refs.stream, index);
    TheBorderTable.WriteRef(&refs.stream, index);
    TableStreamReader reader(refs.Bytes());
    EXPECT_EQ(TheBorderTable.ReadRef(&reader.stream), index);
    EXPECT_EQ(TheBorderTable.ReadRef(&reader.stream), index);
    EXPECT_EQ(reader.stream.Error(), 0);
}

// Any nonzero single or hairline becomes 1, while the kind is kept as read. The byte FF must come
// back as -1, not 255. The last input ends before the width and has to leave an error.
TEST_F(LineKindTest, ReaderNormalisesFlagsBytesAndReadsTheKindSigned)
{
    // single 5, kind 5, width 2, hairline 7, flags 1, and a trailing item of a later version.
    TableStreamReader reader(Hex("24 65 62 65 65 62 67 61 63 21"));
    BorderEntry entry;
    entry.Read(&reader.stream);
    ASSERT_EQ(reader.stream.Error(), 0);
    EXPECT_EQ(entry.lineKind.single, 1);
    EXPECT_EQ(entry.lineKind.hairline, 1);
    EXPECT_EQ(entry.lineKind.flags, 1);
    EXPECT_EQ(entry.lineKind.kind, 5);

    TableStreamReader negative(Hex("24 65 62 61 41 FF 62 60 60 21"));
    BorderEntry signedKind;
    signedKind.Read(&negative.stream);
    EXPECT_EQ(negative.stream.Error(), 0);
    EXPECT_EQ(signedKind.lineKind.kind, -1) << "any value is accepted";

    TableStreamReader cut(Hex("24 65 62 61 65"));
    BorderEntry partial;
    partial.Read(&cut.stream);
    EXPECT_NE(cut.stream.Error(), 0);
}

// Drawing on a canvas whose pixels are document units (96 units per inch on a 96-dpi device).
class LineDrawingTest : public LineKindTest
{
protected:
    static void SetUpTestSuite()
    {
        if (PatternBrushes[PatternSolid] == nullptr)
            CreateSharedGdiResources();
    }

    LineDrawingTest() : canvas(40, 40)
    {
        view.AttachDC(canvas.dc());
        view.SetUnitsPerInch(96);
    }
    // The DC belongs to the canvas, so the view lets go of it first.
    ~LineDrawingTest() override { view.ForgetDC(); }

    // The canvas as rows of '#' for black and '.' for white, within the given width and height.
    std::string Picture(int width, int height) const
    {
        std::string out;
        for (int y = 0; y < height; ++y)
        {
            // Any other colour shows as '?', so a wrong colour fails the comparison too.
            for (int x = 0; x < width; ++x)
                out += canvas.At(x, y) == RGB(0, 0, 0) ? '#' : canvas.At(x, y) == RGB(255, 255, 255) ? '.' : '?';
            out += '\n';
        }
        return out;
    }

    // One-pixel outlines of rectangles given with inclusive corners.
    static std::string Frames(int width, int height, std::vector<RECT> frames)
    {
        std::string out;
        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
            {
                bool on = false;
                for (const RECT& f : frames)
                {
                    bool insideX = x >= f.left && x <= f.right;
                    bool insideY = y >= f.top && y <= f.bottom;
                    on = on || (insideX && insideY && (x == f.left || x == f.right || y == f.top || y == f.bottom));
                }
                out += on ? '#' : '.';
            }
            out += '\n';
        }
        return out;
    }

    Canvas canvas;
    ViewMapping view;
};

// Right and bottom are exclusive: columns 2 to 5 and rows 1 and 2 are filled.
TEST_F(LineDrawingTest, SingleBandFillsItsRectangle)
{
    LineKind(LineSolid, 2, 0, 1).DrawBand(view, RECT{2, 1, 6, 3}, 0);
    EXPECT_EQ(Picture(8, 4), "........\n"
                             "..####..\n"
                             "..####..\n"
                             "........\n");
}

TEST_F(LineDrawingTest, DoubleBandKeepsAGapOfAtLeastOnePixel)
{
    // 7 units are 7 pixels here, capped to t − 2 = 1 for a band 3 pixels thick.
    LineKind(LineSolid, 2, 0, 0).DrawBand(view, RECT{0, 0, 5, 3}, 0);
    EXPECT_EQ(Picture(6, 4), "#####.\n"
                             "......\n"
                             "#####.\n"
                             "......\n");
    canvas.Clear(RGB(255, 255, 255));
    // 12 pixels across: a gap of 7, two lines of 2.
    LineKind(LineSolid, 2, 0, 0).DrawBand(view, RECT{0, 0, 12, 2}, 1);
    // Two lines of 2 leave 8 of the 12 pixels between them: the pixel lost in the division goes to
    // the gap.
    EXPECT_EQ(Picture(13, 1), "##........##.\n") << "h = (12 − 7) / 2 = 2 on each edge";
}

TEST_F(LineDrawingTest, TransparentAndEmptyBandsDrawNothing)
{
    LineKind(LineTransparent, 2, 0, 1).DrawBand(view, RECT{0, 0, 10, 10}, 0);
    LineKind(LineSolid, 2, 0, 1).DrawBand(view, RECT{5, 5, 5, 9}, 0);
    LineKind(LineSolid, 2, 0, 1).DrawBand(view, RECT{5, 6, 9, 6}, 1);
    EXPECT_EQ(Picture(12, 12), Frames(12, 12, {}));
}

// The bands start at 3 and at 2, which are not multiples of the 8-pixel period, so a pattern
// anchored to the canvas would appear shifted.
TEST_F(LineDrawingTest, PatternsStartAtTheBand)
{
    LineKind(LineDashed, 2, 0, 1).DrawBand(view, RECT{3, 0, 19, 1}, 0);
    LineKind(LineDotted, 2, 0, 1).DrawBand(view, RECT{5, 2, 6, 13}, 1);
    EXPECT_EQ(Picture(20, 1), "...######..######...\n") << "dashes of 6 on, 2 off from the band's start";
    std::string column;
    for (int y = 2; y < 13; ++y)
        column += canvas.At(5, y) == RGB(0, 0, 0) ? '#' : '.';
    EXPECT_EQ(column, "###.....###") << "dots of 3 on, 5 off from the band's top";
}

// The start and end bands lie outside the rectangle, in columns 2 to 4 and 15 to 17. The other two
// lie inside, in rows 5 to 7 and 12 to 14, and reach out over columns 2 to 17 to close the
// corners.
TEST_F(LineDrawingTest, SingleBoxBandsLieOutsideAlongAndInsideAcross)
{
    // Width 2 is 3 units: 3 pixels here.
    GetLineKind(BoxLineKind)->DrawEdgeWithJoins(view, IntRect(5, 5, 15, 15), 0);
    std::string expected;
    for (int y = 0; y < 18; ++y)
    {
        for (int x = 0; x < 20; ++x)
        {
            bool startOrEnd = y >= 5 && y < 15 && ((x >= 2 && x < 5) || (x >= 15 && x < 18));
            bool beforeOrAfter = x >= 2 && x < 18 && ((y >= 5 && y < 8) || (y >= 12 && y < 15));
            expected += startOrEnd || beforeOrAfter ? '#' : '.';
        }
        expected += '\n';
    }
    EXPECT_EQ(Picture(20, 18), expected);
}

// The start band covers columns 0 to 5, so its halves are columns 0 and 5; the top band covers
// rows 6 to 11, with halves at 6 and 11. The halves must join without crossing the gap.
TEST_F(LineDrawingTest, DoubleBoxIsAnOuterAndAnInnerRectangle)
{
    // Width 4 is 6 units: 6 pixels across, a gap of 4 (7 capped to t − 2) and halves of 1.
    LineKind twin(LineSolid, 4, 15, 0);
    twin.DrawEdgeWithJoins(view, IntRect(6, 6, 30, 26), 0);
    EXPECT_EQ(Picture(40, 30), Frames(40, 30, {RECT{0, 6, 35, 25}, RECT{5, 11, 30, 20}}));
}

// The axes are swapped: the bands outside the rectangle now lie above and below it, so the outer
// frame runs from row 0 to 35.
TEST_F(LineDrawingTest, DoubleBoxInVerticalWriting)
{
    LineKind twin(LineSolid, 4, 15, 0);
    twin.DrawEdgeWithJoins(view, IntRect(6, 6, 26, 30), 1);
    EXPECT_EQ(Picture(30, 40), Frames(30, 40, {RECT{6, 0, 25, 35}, RECT{11, 5, 20, 30}}));
}

TEST_F(LineDrawingTest, DoubleLinesOnOneSideOnly)
{
    LineKind below(LineSolid, 4, LineBelow, 0);
    below.DrawEdgeWithJoins(view, IntRect(2, 2, 20, 12), 0);
    std::string expected = Frames(24, 14, {});
    // A row takes 25 characters, 24 pixels and the line break. Without side lines to join, the
    // halves end at the rectangle, columns 2 to 19.
    auto set = [&](int x, int y) { expected[y * 25 + x] = '#'; };
    for (int x = 2; x < 20; ++x)
    {
        set(x, 11); // outer half on the bottom edge
        set(x, 6);  // inner half
    }
    EXPECT_EQ(Picture(24, 14), expected);
}

} // namespace
