/*
 * Tests layouts from blueprint to grid and frames, through writing and reading, copying, naming
 * and line kinds. Most tests build a layout with MixedLayout or OneFrameLayout, then compare it
 * with a second one through the text forms of lines, frames and kinds. The reading tests also feed
 * hand-made or damaged chunks to Layout::Read, which must give either a usable layout or null with
 * a stream error. Tests that change the global PageDefaults call BuiltinBlueprints after each
 * change and put the default values back at the end.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "document/BuiltinBlueprints.h"
#include "document/FillFrame.h"
#include "document/LayoutCatalog.h"
#include "document/PageDefaults.h"
#include "document/PageSetupSection.h"
#include "foundation/LineKind.h"
#include "tests/document/GridTestSupport.h"
#include "tests/document/LayoutTestSupport.h"

namespace {

// A layout of two columns, the right one split into rows: a text frame of flow 1 on the left, a
// fill top right and a text frame of flow 2 below it, with line kinds on some segments.
Layout* MixedLayout(DocumentBody* body, int kindIndex)
{
    LayoutBlueprint blueprint;
    blueprint.AddItem(TextItem(2, FrameMargins(1, 2, 3, 4)));
    blueprint.AddItem(FillItem(18));
    blueprint.AddItem(TextItem(3));
    AddSteps(&blueprint, {{StepMakeGrid, 2000, 1500},
                          {StepAddLine, 1, 4, 800},
                          {StepAddLine, 5, 3, 600},
                          {StepLineKind, 5, kindIndex},
                          {StepPlaceFrame, 2, 1, 1},
                          {StepPlaceFrame, 5, 1, 2},
                          {StepPlaceFrame, 5, 6, 3}});
    return Layout::LayoutFromBlueprint(body, &blueprint, LayoutOrdinary, "Mixed");
}

int SidedKind()
{
    // All four sides are set, so a test can tell which of them the grid takes away for a given
    // line.
    return LineKind(LineSolid, 5, LineBelow | LineAbove | LineStart | LineEnd, 1).Intern();
}

TEST_F(LayoutTest, AWrittenLayoutReadsBackWithItsGridFramesFlowsKindAndName)
{
    Layout* layout = MixedLayout(body(), SidedKind());
    ASSERT_NE(nullptr, layout);
    // The blueprint sets a kind only on the column line. Setting one on a border directly in the
    // grid checks that writing starts from the grid's present state, not from the blueprint it was
    // built with.
    layout->Grid()->SetLineKind(layout->Grid()->TopBorder(), SidedKind());
    ContentWriter writer;
    layout->Write(&writer.stream);
    ASSERT_EQ(0, writer.stream.Error());
    const ByteList bytes = writer.Bytes();
    ASSERT_GE(bytes.size(), 16u);
    // The blueprint chunk follows at once, its item count, then the first item's record.
    EXPECT_EQ(Hex("26 79 6C 02 00 26 70 62 04 00 63 26 64 73 05 00"), ByteList(bytes.begin(), bytes.begin() + 16));

    // Reading registers the new layout, so the count must be taken first for the comparison with
    // entries + 1 below.
    const int entries = LayoutCatalog::Count();
    ContentReader reader(bytes);
    Layout* copy = Layout::Read(&reader.stream, body());
    ASSERT_NE(nullptr, copy) << reader.stream.Error();
    // LineText numbers lines by their place in the line list, so equality also means that reading
    // rebuilt the lines in the same order.
    EXPECT_EQ(LineText(layout->Grid()), LineText(copy->Grid()));
    EXPECT_EQ(FrameText(layout), FrameText(copy));
    EXPECT_EQ(KindText(layout->Grid()), KindText(copy->Grid()));
    EXPECT_EQ(LayoutOrdinary, copy->Kind());
    EXPECT_STREQ("Mixed", copy->Name());
    EXPECT_EQ(2, copy->FlowCount());
    EXPECT_EQ(2000, copy->Width());
    EXPECT_EQ(1500, copy->Height());
    EXPECT_EQ(entries + 1, LayoutCatalog::Count());
    EXPECT_STREQ("Mixed", LayoutCatalog::EntryName(LayoutCatalog::IndexOfLayout(copy)));
    EXPECT_EQ("", CheckGrid(copy->Grid()));
    Layout::Delete(copy);
    Layout::Delete(layout);
}

// A chunk 'ly' of the given version around a blueprint of one frame, with the name field given.
ByteList LayoutChunk(uint16_t version, uint16_t kind, const ByteList& nameField, bool withFlag = true)
{
    ContentWriter writer;
    writer.stream.BeginChunk(Layout::ChunkTagLy, version);
    LayoutBlueprint blueprint;
    blueprint.AddItem(TextItem());
    AddSteps(&blueprint, {{StepMakeGrid, 500, 400}, {StepPlaceFrame, 2, 1, 1}});
    blueprint.Write(&writer.stream);
    writer.stream.WriteUInt16(kind);
    // Version 1 stores the name as a block of given size, which may lack a closing 0. For other
    // versions nameField is passed on as a C string and must therefore contain one.
    if (version == 1)
        writer.stream.WriteBlob(nameField.data(), uint16_t(nameField.size()));
    else
        writer.stream.WriteString(reinterpret_cast<const char*>(nameField.data()));
    // Leaving out the flag ends the chunk one field early, which a reader must report instead of
    // reading on past the chunk.
    if (withFlag)
        writer.stream.WriteUnsigned(1);
    writer.stream.EndChunk();
    return writer.Bytes();
}

TEST_F(LayoutTest, AVersionOneNameIsTakenFromItsTwentyByteField)
{
    struct Case
    {
        const char* field;
        const char* name;
    };
    // The second field holds no terminating 0.
    for (const Case c : {Case{"ABC", "ABC"}, Case{"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST"}})
    {
        // The field starts out all zero, so the short name is followed by 17 zeros, while the 20
        // letters of the long one fill it completely.
        ByteList field(20, 0);
        memcpy(field.data(), c.field, strlen(c.field));
        ContentReader reader(LayoutChunk(1, LayoutOrdinary, field));
        Layout* layout = Layout::Read(&reader.stream, body());
        ASSERT_NE(nullptr, layout) << reader.stream.Error();
        EXPECT_STREQ(c.name, layout->Name());
        EXPECT_EQ(1, layout->Flag());
        Layout::Delete(layout);
    }
}

TEST_F(LayoutTest, AFailedReadLeavesNoLayoutInTheCatalog)
{
    const int entries = LayoutCatalog::Count();
    const ByteList name = Hex("41 42 00");
    struct Case
    {
        ByteList bytes;
        int32_t error;
    };
    ByteList cut = LayoutChunk(2, LayoutOrdinary, name);
    cut.resize(cut.size() - 4);  // ends inside the name
    // The three inputs fail at different points: a kind value that is not accepted, data that
    // stops in the middle of the name, and a chunk that closes before its flag.
    for (const Case& c : {Case{LayoutChunk(2, 3, name), StreamOutOfRange}, Case{cut, StreamEndsEarly},
                          Case{LayoutChunk(2, LayoutOrdinary, name, false), StreamChunkEnd}})
    {
        ContentReader reader(c.bytes);
        EXPECT_EQ(nullptr, Layout::Read(&reader.stream, body()));
        EXPECT_NE(0, reader.stream.Error());
        // The layout made on the way was deleted: its entry is at most a saved copy, which goes
        // with the document that failed to open.
        for (int index = entries; index < LayoutCatalog::Count(); ++index)
            EXPECT_FALSE(LayoutCatalog::IsOwnLiveEntry(body(), index));
    }
    // Saved copies belong to the body, so dropping its entries must bring the count back to where
    // it began. A higher count would mean that a failed read left something behind.
    LayoutCatalog::DropDocument(body());
    EXPECT_EQ(entries, LayoutCatalog::Count());
}

// The limit counts bytes, not characters. The second name has 31 + 2 + 7 = 40 bytes; cutting at 32
// would keep half of the double-byte character, so the cut moves back to 31. A null name is stored
// as an empty one.
TEST_F(LayoutTest, NamesAreCutToThirtyTwoBytesWithoutSplittingACharacter)
{
    Layout* layout = OneFrameLayout(500, 500);
    layout->SetName(std::string(40, 'n').c_str());
    EXPECT_EQ(32u, strlen(layout->Name()));
    // A double-byte character whose lead byte would be the 32nd byte.
    std::string text = std::string(31, 'n') + "\x82\xa0" + "nnnnnnn";
    layout->SetName(text.c_str());
    EXPECT_EQ(std::string(31, 'n'), layout->Name());
    layout->SetName(nullptr);
    EXPECT_STREQ("", layout->Name());
    Layout::Delete(layout);
}

TEST_F(LayoutTest, OuterLinesTakeTheirWidthInsideTheGrid)
{
    const int kind = SidedKind();
    Layout* layout = OneFrameLayout(1000, 1000);
    FrameGrid* grid = layout->Grid();
    GridLine* inner = grid->AddLine(grid->TopBorder(), grid->BottomBorder(), 500, 0);
    struct Case
    {
        GridLine* line;
        int32_t sides;
    };
    // Each border keeps only the side that faces the grid's inside: the left border its end side,
    // the top border the side below, and so on. SetLineKind stores a reduced kind, so the index
    // read back differs from the one passed in.
    for (const Case c : {Case{grid->LeftBorder(), LineEnd}, Case{grid->RightBorder(), LineStart},
                         Case{grid->TopBorder(), LineBelow}, Case{grid->BottomBorder(), LineAbove}})
    {
        grid->SetLineKind(c.line, uint16_t(kind));
        const uint16_t stored = c.line->First()->KindOn(c.line->Orientation());
        EXPECT_EQ(LineKindWithSides(kind, c.sides), stored);
        ASSERT_NE(nullptr, GetLineKind(stored));
        EXPECT_EQ(c.sides, GetLineKind(stored)->flags);
        // Kind 0 means no line. It has to stay 0 and not be turned into a kind with sides.
        grid->SetLineKind(c.line, 0);
        EXPECT_EQ(0, c.line->First()->KindOn(c.line->Orientation()));
    }
    // A line inside the grid has room on both sides, so its kind is stored unchanged.
    grid->SetLineKind(inner, uint16_t(kind));
    EXPECT_EQ(kind, inner->First()->VerticalLineKind());
    Layout::Delete(layout);
}

TEST_F(LayoutTest, LinesAroundThePageBodyTakeTheirWidthOutsideIt)
{
    // The page setup layout is built after these values are set and BuiltinBlueprints has been
    // called, so this order must be kept.
    PageDefaults.paperIndex = 1;
    PageDefaults.marginDivisor = 8;
    BuiltinBlueprints();
    PageSetupSection* pageSetup = new PageSetupSection(body());
    body()->SetPageSetupSection(pageSetup);
    Frame* bodyFrame = body()->GetPageBodyFrame();
    ASSERT_NE(nullptr, bodyFrame);
    GridLine* lines[4] = {};
    bodyFrame->CellLines(&lines[0], &lines[1], &lines[2], &lines[3]);
    // The sides follow the order of CellLines: top, bottom, left, right. They are the reverse of
    // those for the grid's borders, because the room to spare lies outside the body frame: above
    // its top line, below its bottom line.
    const int32_t sides[4] = {LineAbove, LineBelow, LineStart, LineEnd};
    const int kind = SidedKind();
    for (int n = 0; n < 4; ++n)
    {
        pageSetup->GetLayout()->Grid()->SetLineKind(lines[n], uint16_t(kind));
        EXPECT_EQ(sides[n], GetLineKind(lines[n]->First()->KindOn(lines[n]->Orientation()))->flags) << n;
    }
    // PageDefaults is global, so without this reset the values chosen here would reach the tests
    // that run later.
    PageDefaults = PageDefaultValues();
    BuiltinBlueprints();
}

// The frames match in text form, but the flows must be separate objects that point back to the
// copy. A shared flow head would tie the text of both layouts together.
TEST_F(LayoutTest, ACopyHasNewFlowsOfTheSameShape)
{
    Layout* layout = MixedLayout(body(), 0);
    Layout* copy = Layout::LayoutCopy(body(), layout, "Copy");
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(FrameText(layout), FrameText(copy));
    EXPECT_NE(layout->FlowHead(1), copy->FlowHead(1));
    EXPECT_EQ(copy, copy->FlowHead(1)->GetLayout());
    EXPECT_STREQ("Copy", copy->Name());
    EXPECT_TRUE(copy->HasNoLostPictures());
    Layout::Delete(copy);
    Layout::Delete(layout);
}

} // namespace

namespace {

// Every truncation and many single-byte changes of a written layout either read as a layout with
// a sound grid or fail with a stream error; none reads beyond its data.
TEST_F(LayoutTest, DamagedLayoutChunksNeverBuildABrokenGrid)
{
    PageDefaults.paperIndex = 1;
    PageDefaults.marginDivisor = 9;
    PageDefaults.headerLimit = 100;
    PageDefaults.footerLimit = 100;
    BuiltinBlueprints();
    Layout* pageSetup = Layout::LayoutFromBlueprint(body(), PageSetupBlueprint(), LayoutPageSetup, nullptr);
    Layout* mixed = MixedLayout(body(), SidedKind());
    int read = 0;
    for (Layout* layout : {pageSetup, mixed})
    {
        ContentWriter writer;
        layout->Write(&writer.stream);
        const ByteList bytes = writer.Bytes();
        std::vector<ByteList> damaged;
        // The loop stops one byte short of the full length, so each of these inputs really lacks
        // its end.
        for (size_t length = 0; length < bytes.size(); ++length)
            damaged.push_back(ByteList(bytes.begin(), bytes.begin() + length));
        // Each byte is replaced by ten values in turn, so a chunk of n bytes gives 10n changed
        // inputs besides its n truncations. Where the value equals the byte already there, the
        // input is the intact chunk and must read normally.
        for (size_t at = 0; at < bytes.size(); ++at)
            for (uint8_t value : {0x00, 0x01, 0x05, 0x21, 0x26, 0x43, 0x53, 0x6F, 0x7F, 0xFF})
            {
                ByteList changed = bytes;
                changed[at] = value;
                damaged.push_back(changed);
            }
        for (const ByteList& input : damaged)
        {
            ContentReader reader(input);
            Layout* result = Layout::Read(&reader.stream, body());
            if (!result)
            {
                // A null result alone is not enough: the caller learns of the failure from the
                // stream's error.
                EXPECT_NE(0, reader.stream.Error());
                continue;
            }
            ++read;
            ASSERT_NE(nullptr, result->Grid());
            // ASSERT is used here because the loop below walks the grid and relies on it being
            // sound.
            ASSERT_EQ("", CheckGrid(result->Grid()));
            for (Frame* frame : FramesOf(result->Grid()))
            {
                if (frame->ContentType() == ContentText)
                {
                    // Flow numbers start at 1, so 0 would mean a text frame that was read but
                    // belongs to no flow of its layout.
                    ASSERT_NE(0, result->FlowNumberOf(static_cast<TextFrame*>(frame)));
                }
            }
            Layout::Delete(result);
        }
    }
    // Guards against an empty success: if every input were refused, the grid checks above would
    // never have run.
    EXPECT_GT(read, 0);
    Layout::Delete(mixed);
    Layout::Delete(pageSetup);
    PageDefaults = PageDefaultValues();
    BuiltinBlueprints();
}

} // namespace
