/*
 * Blueprints, the recipes of numbered steps and items from which layouts are made, are put through
 * capture, stream, rebuild and paste, and the results compared with the grids they came from.
 * Grids and frames are turned into text first, sorted where the order may differ and in list order
 * where it matters. The fixture rebuilds layouts from blueprints and keeps them, so tests delete
 * blueprints they read or capture but leave rebuilt layouts to the fixture. In the steps, lines go
 * by number: 1 to 4 are the top, left, right and bottom borders, and added lines count on from 5.
 * Step, item and flow numbers also start at 1.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "document/BuiltinBlueprints.h"
#include "document/CellRange.h"
#include "document/DibPicture.h"
#include "document/FillFrame.h"
#include "document/MetafileFrame.h"
#include "document/MetafilePicture.h"
#include "document/PageDefaults.h"
#include "document/PictureFrame.h"
#include "document/PlaceholderFrame.h"
#include "foundation/BorderTable.h"
#include "foundation/LineKind.h"
#include "platform/win32/GlobalMemory.h"
#include "tests/document/GridTestSupport.h"
#include "tests/document/LayoutTestSupport.h"

namespace {

// Every line by orientation, position and the positions of its start and end lines, sorted.
std::string CanonicalLines(const FrameGrid* grid)
{
    // Sorted because a rebuilt grid may hold the same lines in another list order: a capture puts
    // off a line until the lines it ends on exist. Two lines at the same place and with the same
    // ends still give two entries, so a doubled line shows up as a difference.
    std::vector<std::string> lines;
    GridLineIterator walk(grid);
    while (GridLine* line = walk.Next())
    {
        std::string text = (line->IsHorizontal() ? "H" : "V") + std::to_string(line->Position());
        // Borders are named by position alone; a line with ends reads like "V1000:0-300", which
        // tells apart two pieces that share a position.
        if (!grid->IsBorder(line))
            text += ":" + std::to_string(line->StartLine()->Position()) + "-" +
                    std::to_string(line->EndLine()->Position());
        lines.push_back(text);
    }
    std::sort(lines.begin(), lines.end());
    std::string all;
    for (const std::string& text : lines)
        all += text + " ";
    return all;
}

// Every frame by its cell, sorted: type, margins, and for text its flow and place in the flow.
std::string CanonicalFrames(Layout* layout)
{
    std::vector<std::string> frames;
    for (Frame* frame : FramesOf(layout->Grid()))
    {
        const IntRect& r = frame->OuterRect();
        const FrameMargins& m = frame->GetMargins();
        char text[160];
        // Top and left are padded to five digits so that the text sort is also a sort by cell from
        // top to bottom, then left to right: 00300 comes before 01000, where plain 300 would come
        // after 1000.
        snprintf(text, sizeof text, "%05d,%05d t%d m%d,%d,%d,%d", r.top, r.left, frame->ContentType(), m.top,
                 m.bottom, m.left, m.right);
        std::string entry = text;
        if (frame->ContentType() == ContentText)
        {
            TextFrame* textFrame = static_cast<TextFrame*>(frame);
            const int flow = layout->FlowNumberOf(textFrame);
            int place = 0;
            // The place is the number of frames ahead of this one in its chain. A frame missing
            // from the chain its flow number names gets the chain's full length, which no proper
            // member has, so the comparison would show it.
            for (TextFrame* member = layout->FlowHead(flow); member && member != textFrame;
                 member = member->NextInFlow())
                ++place;
            entry += " f" + std::to_string(flow) + "." + std::to_string(place) + " p" +
                     std::to_string(textFrame->GetTextPlacement());
        }
        frames.push_back(entry);
    }
    std::sort(frames.begin(), frames.end());
    std::string all;
    for (const std::string& text : frames)
        all += text + " | ";
    return all;
}

// Every line in line-list order with the positions of its end lines.
std::string OrderedLines(const FrameGrid* grid)
{
    std::string text;
    GridLineIterator walk(grid);
    while (GridLine* line = walk.Next())
    {
        text += (line->IsHorizontal() ? "H" : "V") + std::to_string(line->Position());
        if (!grid->IsBorder(line))
            text += ":" + std::to_string(line->StartLine()->Position()) + "-" +
                    std::to_string(line->EndLine()->Position());
        text += " ";
    }
    return text;
}

// Gives the first match in list order. Where several pieces stand at one position, as after a cut,
// the later ones can't be reached this way; null means no such line.
GridLine* LineAt(FrameGrid* grid, bool horizontal, int32_t position)
{
    GridLineIterator walk(grid);
    while (GridLine* line = walk.Next())
        if (line->IsHorizontal() == horizontal && line->Position() == position)
            return line;
    return nullptr;
}

// A kind with all four sides set, given as its index in the border table. On a border only the
// side towards the inside of the grid is kept, so the tests compare with LineKindWithSides and not
// with this index itself.
int SidedKind()
{
    return LineKind(LineSolid, 3, LineBelow | LineAbove | LineStart | LineEnd, 1).Intern();
}

class BlueprintTest : public LayoutTest
{
protected:
    // Runs before the inherited parts of the fixture are destroyed, so the layouts go while the
    // body they were made on is still there.
    ~BlueprintTest() override
    {
        for (Layout* layout : layouts)
            Layout::Delete(layout);
    }

    // The layout belongs to the fixture and must not be deleted by the test; a failed rebuild
    // gives null and is not kept. The blueprint stays with the caller, who may rebuild from it
    // again.
    Layout* Rebuilt(LayoutBlueprint* blueprint, int32_t kind = LayoutOrdinary)
    {
        Layout* layout = Layout::LayoutFromBlueprint(body(), blueprint, kind, nullptr);
        if (layout)
            layouts.push_back(layout);
        return layout;
    }

    // Writes the blueprint and reads it back; null (with the error) when the read refuses it.
    LayoutBlueprint* RoundTrip(LayoutBlueprint* blueprint, int32_t* error = nullptr)
    {
        // Writing has to succeed even for a recipe that the read then refuses, so a refusal is
        // known to come from reading. The copy is the caller's to delete.
        ContentWriter writer;
        blueprint->Write(&writer.stream);
        EXPECT_EQ(0, writer.stream.Error());
        ContentReader reader(writer.Bytes());
        LayoutBlueprint* copy = LayoutBlueprint::Read(&reader.stream);
        if (error)
            *error = reader.stream.Error();
        return copy;
    }

    std::vector<Layout*> layouts;
};

TEST_F(BlueprintTest, ACapturedGridRebuildsWithTheSameLinesKindsFramesAndFlows)
{
    Layout* layout = OneFrameLayout(2000, 1200);
    layouts.push_back(layout);
    FrameGrid* grid = layout->Grid();
    // On the 2000 by 1200 grid v runs the full height at 1000, crossed at 300 and 600, and a
    // shorter line runs from v to the right border at 900. Cutting v between 300 and 600 leaves
    // 0-300 as v and 600-1200 as the new lower part.
    GridLine* v = grid->AddLine(grid->TopBorder(), grid->BottomBorder(), 1000, 0);
    GridLine* h1 = grid->AddLine(grid->LeftBorder(), grid->RightBorder(), 300, 0);
    GridLine* h2 = grid->AddLine(grid->LeftBorder(), grid->RightBorder(), 600, 0);
    grid->AddLine(v, grid->RightBorder(), 900, 0);
    // Cutting the middle of v leaves its lower part as a new line at the end of the line list, on
    // which the earlier line at 900 now ends: that line has to wait in the capture.
    ASSERT_TRUE(grid->CanCutLineSegment(v, h1, h2));
    GridLine* lower = grid->CutLineSegment(v, h1, h2);
    ASSERT_NE(nullptr, lower);
    GridLine* waiting = LineAt(grid, true, 900);
    ASSERT_EQ(lower, waiting->StartLine());
    ASSERT_EQ("", CheckGrid(grid));

    const int kind = SidedKind();
    grid->SetSegmentKind(h1, h1->First(), h1->First()->Right(), uint16_t(kind));
    grid->SetLineKind(grid->RightBorder(), uint16_t(kind));
    std::vector<Frame*> frames = FramesOf(grid);
    frames.back()->SetMargins(FrameMargins(9, 8, 7, 6));
    static_cast<TextFrame*>(frames[1])->SetTextPlacement(PlacementBottom);
    // One cell changes to a fill, so the flow goes around a non-text frame.
    GridNode* fillCell = frames[2]->Cell();
    // The cell is fetched before this call because the frame can't be asked for it once deleted,
    // and the fill needs the emptied cell.
    layout->DeleteFrame(frames[2]);
    new FillFrame(fillCell, FillCross);

    LayoutBlueprint* blueprint = LayoutBlueprint::FromGrid(grid);
    // Cut short, v now ends on h1 and waits for it; the line at 900 waits for the lower part of v.
    std::vector<int> added;
    // Value 3 of an add-line step is the position, after the numbers of the start and end lines.
    // In list order the lines would be 1000, 300, 600, 900, 1000; each one that ends on a line not
    // yet made moves behind it, which gives 300, 1000, 600, 1000, 900.
    for (int n = 1; n <= blueprint->StepCount(); ++n)
        if (blueprint->StepAt(n)->Kind() == StepAddLine)
            added.push_back(blueprint->StepAt(n)->Value(3));
    EXPECT_EQ((std::vector<int>{300, 1000, 600, 1000, 900}), added);

    Layout* copy = Rebuilt(blueprint);
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ("", CheckGrid(copy->Grid()));
    EXPECT_EQ(CanonicalLines(grid), CanonicalLines(copy->Grid()));
    EXPECT_EQ(CanonicalFrames(layout), CanonicalFrames(copy));
    EXPECT_EQ(layout->FlowCount(), copy->FlowCount());
    GridLine* copiedH1 = LineAt(copy->Grid(), true, 300);
    // Only the first segment of the line at 300 was given the kind, so the first segment is the
    // one to compare.
    EXPECT_EQ(h1->First()->HorizontalLineKind(), copiedH1->First()->HorizontalLineKind());
    EXPECT_EQ(grid->RightBorder()->First()->VerticalLineKind(),
              copy->Grid()->RightBorder()->First()->VerticalLineKind());

    // Written and read back, the blueprint rebuilds the same again.
    LayoutBlueprint* read = RoundTrip(blueprint);
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(LayoutBlueprint::ChunkVersion, read->Version());
    Layout* again = Rebuilt(read);
    ASSERT_NE(nullptr, again);
    EXPECT_EQ(CanonicalLines(grid), CanonicalLines(again->Grid()));
    EXPECT_EQ(CanonicalFrames(layout), CanonicalFrames(again));
    // Kinds are compared between the two rebuilds, which followed the same steps, one set directly
    // and one after the stream.
    EXPECT_EQ(KindText(copy->Grid()), KindText(again->Grid()));
    delete read;
    delete blueprint;
}

TEST_F(BlueprintTest, PicturesSurviveTheStreamAndABadOneBecomesALostPlaceholder)
{
    // A 2 x 2 24-bit DIB, and a metafile of a header and its end record.
    const ByteList pixels = Hex("28 00 00 00 02 00 00 00 02 00 00 00 01 00 18 00 00 00 00 00 00 00 00 00 "
                                "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                                "AA BB CC 11 22 33 00 00 44 55 66 77 88 99 00 00");
    MemoryBlock* data = CreateMemoryBlock(pixels.size());
    memcpy(data->Data(), pixels.data(), pixels.size());
    const ByteList metafileBits = Hex("01 00 09 00 00 03 0C 00 00 00 00 00 03 00 00 00 00 00 03 00 00 00 00 00");
    // GHND gives movable memory, so the handle has to be locked for a pointer to copy to and
    // unlocked again before it is handed on.
    HGLOBAL bits = GlobalAlloc(GHND, metafileBits.size());
    memcpy(GlobalLock(bits), metafileBits.data(), metafileBits.size());
    GlobalUnlock(bits);

    LayoutBlueprint blueprint;
    BlueprintItem* bitmap = new BlueprintItem(ContentBitmap);
    // The data block and the metafile handle pass to their items here; the test does not free
    // either one afterwards.
    bitmap->SetBitmapData(data, uint32_t(pixels.size()), false);
    BlueprintItem* metafile = new BlueprintItem(ContentMetafile);
    metafile->SetMetafileData(8, 1000, -500, bits, uint32_t(metafileBits.size()), false);
    blueprint.AddItem(bitmap);
    blueprint.AddItem(metafile);
    blueprint.AddItem(new BlueprintItem(ContentBitmap));  // no data
    AddSteps(&blueprint, {{StepMakeGrid, 900, 300},
                          {StepAddLine, 1, 4, 300},
                          {StepAddLine, 1, 4, 600},
                          {StepPlaceFrame, 2, 1, 1},
                          {StepPlaceFrame, 5, 1, 2},
                          {StepPlaceFrame, 6, 1, 3}});

    LayoutBlueprint* read = RoundTrip(&blueprint);
    ASSERT_NE(nullptr, read);
    Layout* layout = Rebuilt(read, LayoutInline);
    ASSERT_NE(nullptr, layout);
    std::vector<Frame*> frames = FramesOf(layout->Grid());
    ASSERT_EQ(3u, frames.size());

    ASSERT_EQ(ContentBitmap, frames[0]->ContentType());
    DibPicture* picture = static_cast<PictureFrame*>(frames[0])->Picture();
    ASSERT_EQ(pixels.size(), picture->Size());
    EXPECT_EQ(0, memcmp(pixels.data(), picture->Block()->Data(), pixels.size()));

    ASSERT_EQ(ContentMetafile, frames[1]->ContentType());
    const MetafileDescription& description = static_cast<MetafileFrame*>(frames[1])->Picture()->Description();
    // The negative extent is there to show that the sign gets through the stream and the rebuild.
    EXPECT_EQ(8, description.mappingMode);
    EXPECT_EQ(1000, description.xExtent);
    EXPECT_EQ(-500, description.yExtent);
    EXPECT_EQ(0, memcmp(metafileBits.data(), GlobalLock(description.metafile), metafileBits.size()));
    GlobalUnlock(description.metafile);

    ASSERT_EQ(ContentPlaceholder, frames[2]->ContentType());
    EXPECT_TRUE(static_cast<PlaceholderFrame*>(frames[2])->IsLost());
    EXPECT_FALSE(layout->HasNoLostPictures());

    // Cloning keeps pictures; a captured placeholder comes back as one whose picture is not lost.
    LayoutBlueprint* captured = LayoutBlueprint::FromGrid(layout->Grid());
    // A captured item borrows the picture of the layout it was taken from and does not own it.
    // That holds here because the source layout stays in the fixture's list until the test is
    // over.
    EXPECT_TRUE(captured->BlueprintItemAt(1)->IsBorrowed());
    Layout* copy = Rebuilt(captured, LayoutInline);
    std::vector<Frame*> copied = FramesOf(copy->Grid());
    EXPECT_EQ(ContentBitmap, copied[0]->ContentType());
    EXPECT_EQ(ContentMetafile, copied[1]->ContentType());
    EXPECT_FALSE(static_cast<PlaceholderFrame*>(copied[2])->IsLost());
    delete captured;
    delete read;
}

// A chunk 'bp' of the given version with one item of record version 1 or 'sd' 4, and steps.
ByteList EarlyBlueprint(uint16_t version, int kindIndex)
{
    ContentWriter writer;
    ContentStream& s = writer.stream;
    s.BeginChunk(LayoutBlueprint::ChunkTagBp, version);
    s.WriteUnsigned(1);
    if (version == 1)
    {
        // A fill with margins 1, 2, 3, 4 and pattern 17 in the fixed records of version 1.
        s.WriteBlob(Hex("01 00 00 00").data(), 4);
        const ByteList record = Hex("01 00 00 00 01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 11 00 00 00");
        s.WriteBlob(record.data(), uint16_t(record.size()));
    }
    else
    {
        // The same fill as in the fixed record, written field by field inside a chunk of its own,
        // so one set of expectations serves both versions.
        s.BeginChunk(BlueprintItem::ChunkTagSd, 4);
        s.WriteUnsigned(ContentFill);
        for (int margin : {1, 2, 3, 4})
            s.WriteInt16(margin);
        s.WriteUnsigned(17);
        s.EndChunk();
    }
    s.WriteUnsigned(3);
    const ByteList steps[3] = {Hex("00 00 2C 01 C8 00 00 00 00 00 00 00"), Hex("04 00 01 00 00 00 00 00 00 00 00 00"),
                               Hex("06 00 02 00 01 00 01 00 00 00 00 00")};
    for (const ByteList& step : steps)
    {
        s.WriteBlob(step.data(), 12);
        // A line kind goes into the stream as a reference to the border table right after its
        // step, since an index means something only within one table. The read must take the kind
        // from this reference and not from the twelve bytes, or it would also lose its place
        // before the next step.
        if (step[0] == 4)
            TheBorderTable.WriteRef(&s, kindIndex);
    }
    s.EndChunk();
    return writer.Bytes();
}

TEST_F(BlueprintTest, EarlyVersionsReadTwelveByteStepsAndFixedItemRecords)
{
    const int kind = SidedKind();
    for (uint16_t version : {1, 2})
    {
        ContentReader reader(EarlyBlueprint(version, kind));
        LayoutBlueprint* blueprint = LayoutBlueprint::Read(&reader.stream);
        ASSERT_NE(nullptr, blueprint) << version << " error " << reader.stream.Error();
        // A blueprint that was read reports the version it was stored in, not the current one.
        EXPECT_EQ(version, blueprint->Version());
        ASSERT_EQ(3, blueprint->StepCount());
        EXPECT_EQ(300, blueprint->StepAt(1)->Value(1));
        EXPECT_EQ(200, blueprint->StepAt(1)->Value(2));
        EXPECT_EQ(StepLineKind, blueprint->StepAt(2)->Kind());
        EXPECT_EQ(kind, blueprint->StepAt(2)->Value(2));
        BlueprintItem* item = blueprint->BlueprintItemAt(1);
        EXPECT_EQ(ContentFill, item->Kind());
        EXPECT_EQ(17, item->Pattern());
        EXPECT_EQ(FrameMargins(1, 2, 3, 4), item->Margins());

        Layout* layout = Rebuilt(blueprint);
        ASSERT_NE(nullptr, layout);
        // The step gives the border the four-sided kind, but the top border keeps only the side
        // below it, the one facing the cells.
        EXPECT_EQ(LineKindWithSides(kind, LineBelow), layout->Grid()->TopBorder()->First()->HorizontalLineKind());
        ASSERT_EQ(1u, FramesOf(layout->Grid()).size());
        EXPECT_EQ(ContentFill, FramesOf(layout->Grid())[0]->ContentType());
        delete blueprint;
    }
}

TEST_F(BlueprintTest, ItemRecordsOfLaterVersionsAndTheLongMetafileFormRead)
{
    ContentWriter writer;
    ContentStream& s = writer.stream;
    s.BeginChunk(LayoutBlueprint::ChunkTagBp, 4);
    s.WriteUnsigned(3);
    // A text record of a later version: placement 4, nothing more read, trailing items skipped.
    s.BeginChunk(BlueprintItem::ChunkTagSd, 6);
    s.WriteUnsigned(ContentText);
    for (int margin : {5, 6, 7, 8})
        s.WriteInt16(margin);
    s.WriteSigned(2);
    s.WriteUnsigned(99);
    // The end of the chunk tells the reader where to go on. Without it the extra 99 would be taken
    // for the start of the next record, and the items after it would be misread.
    s.EndChunk();
    // Record version 3: the short metafile description.
    s.BeginChunk(BlueprintItem::ChunkTagSd, 3);
    s.WriteUnsigned(ContentMetafile);
    for (int margin : {0, 0, 0, 0})
        s.WriteInt16(margin);
    s.WriteBlob(Hex("07 00 10 00 20 00 00 00").data(), 8);
    // The length has to match the two bytes that follow, as a picture whose size disagrees with
    // its data makes the whole blueprint fail to read.
    s.WriteUInt32(2);
    s.WriteBlob("\x11\x22", 2);
    s.EndChunk();
    // An unknown kind reads as a placeholder that lost nothing.
    s.BeginChunk(BlueprintItem::ChunkTagSd, 5);
    s.WriteUnsigned(3);
    for (int margin : {0, 0, 0, 0})
        s.WriteInt16(margin);
    s.EndChunk();
    // The one step is a grid of 100 by 100. The test looks only at the items, but a recipe without
    // a grid step would be refused and there would be nothing to look at.
    s.WriteUnsigned(1);
    for (int value : {0, 100, 100, 0, 0, 0})
        s.WriteUInt16(value);
    s.EndChunk();

    ContentReader reader(writer.Bytes());
    LayoutBlueprint* blueprint = LayoutBlueprint::Read(&reader.stream);
    ASSERT_NE(nullptr, blueprint) << reader.stream.Error();
    EXPECT_EQ(PlacementAdjusted, blueprint->BlueprintItemAt(1)->Placement());
    EXPECT_EQ(FrameMargins(5, 6, 7, 8), blueprint->BlueprintItemAt(1)->Margins());
    EXPECT_EQ(7, blueprint->BlueprintItemAt(2)->MappingMode());
    EXPECT_EQ(16, blueprint->BlueprintItemAt(2)->XExtent());
    EXPECT_EQ(32, blueprint->BlueprintItemAt(2)->YExtent());
    EXPECT_EQ(2u, blueprint->BlueprintItemAt(2)->Size());
    EXPECT_EQ(ContentPlaceholder, blueprint->BlueprintItemAt(3)->Kind());
    EXPECT_FALSE(blueprint->BlueprintItemAt(3)->IsLost());
    delete blueprint;
}

TEST_F(BlueprintTest, PictureSizesThatDisagreeWithTheirDataAreRefusedBeforeAnyAllocation)
{
    // Four bytes of data follow in each case. The two huge sizes run past the end of the chunk,
    // and the second would be -1 if taken as signed; 3 leaves one byte unread. Hence the two
    // different errors expected below.
    for (uint32_t size : {0x7FFFFFFFu, 0xFFFFFFFFu, 3u})
    {
        ContentWriter writer;
        ContentStream& s = writer.stream;
        s.BeginChunk(LayoutBlueprint::ChunkTagBp, 4);
        s.WriteUnsigned(1);
        s.BeginChunk(BlueprintItem::ChunkTagSd, 5);
        s.WriteUnsigned(ContentBitmap);
        for (int margin : {0, 0, 0, 0})
            s.WriteInt16(margin);
        s.WriteUInt32(size);
        s.WriteBlob("abcd", 4);
        s.EndChunk();
        s.EndChunk();
        ContentReader reader(writer.Bytes());
        EXPECT_EQ(nullptr, LayoutBlueprint::Read(&reader.stream));
        EXPECT_EQ(size > 4 ? StreamEndsEarly : StreamTooLong, reader.stream.Error()) << size;
    }
}

TEST_F(BlueprintTest, ARecipeWithoutOneSoundGridStepIsRefused)
{
    struct Case
    {
        const char* what;
        std::initializer_list<std::initializer_list<int>> steps;
    };
    const Case cases[] = {
        {"no steps", {}},
        {"grid not first", {{StepLineKind, 1, 0}, {StepMakeGrid, 100, 100}}},
        {"second grid", {{StepMakeGrid, 100, 100}, {StepMakeGrid, 200, 200}}},
        {"no width", {{StepMakeGrid, 0, 100}}},
        {"no height", {{StepMakeGrid, 100, 0}}},
    };
    for (const Case& c : cases)
    {
        LayoutBlueprint blueprint;
        AddSteps(&blueprint, c.steps);
        int32_t error = 0;
        LayoutBlueprint* read = RoundTrip(&blueprint, &error);
        EXPECT_EQ(nullptr, read) << c.what;
        EXPECT_EQ(StreamOutOfRange, error) << c.what;
        // Null in the expected case, where delete does nothing; if a bad recipe were accepted,
        // this frees it.
        delete read;
    }
    // A full 16-bit size is a size, not a negative number.
    LayoutBlueprint wide;
    // As a signed 16-bit number 60000 is -5536, so both the check for a missing width and the
    // making of the grid have to treat the value as unsigned.
    AddSteps(&wide, {{StepMakeGrid, 60000, 100}});
    LayoutBlueprint* read = RoundTrip(&wide);
    ASSERT_NE(nullptr, read);
    Layout* layout = Rebuilt(read);
    ASSERT_NE(nullptr, layout);
    EXPECT_EQ(60000, layout->Width());
    delete read;
}

TEST_F(BlueprintTest, StepsThatWouldBreakTheGridAreSkipped)
{
    LayoutBlueprint blueprint;
    blueprint.AddItem(TextItem());
    AddSteps(&blueprint, {{StepMakeGrid, 1000, 1000},
                          {StepAddLine, 1, 1, 500},     // 5: one line to itself
                          {StepAddLine, 1, 2, 500},     // 6: lines that are not parallel
                          {StepAddLine, 1, 4, 1000},    // 7: on the right border
                          {StepAddLine, 1, 4, 400},     // 8: sound
                          {StepAddLine, 2, 8, 300},     // 9: ends on line 8
                          {StepCopyCell, 2, 1, 8, 1, 1},  // from a cell without a frame
                          {StepDeleteLine, 1},          // a border
                          {StepDeleteLine, 8},          // takes line 9 with it
                          {StepLineKind, 8, 0},         // now the old line 9
                          {StepPlaceFrame, 2, 1, 1},
                          {StepCopyCell, 2, 1, 2, 1, 1},  // onto its own cell
                          {StepSegmentKind, 1, 3, 2, 0},  // segment walked backwards
                          {StepPlaceFrame, 3, 4, 1},    // the bottom-right corner starts no cell
                          {StepPlaceFrame, 2, 1, 7}});  // no such item
    Layout* layout = Rebuilt(&blueprint);
    ASSERT_NE(nullptr, layout);
    EXPECT_EQ("", CheckGrid(layout->Grid()));
    // Just the borders are left, because the two lines that were made, 8 and 9, went with the one
    // delete step.
    EXPECT_EQ(4, LineCount(layout->Grid()));
    // The single frame fills the whole grid. It comes from the first place-frame step; copying it
    // onto its own cell must neither replace it nor add a second flow.
    ASSERT_EQ(1u, FramesOf(layout->Grid()).size());
    EXPECT_EQ(1, layout->FlowCount());
}

// A recipe stored with closed cells: a line on the left border and a line on top of another. A
// table opens each one unit wide, the lines beyond moving on, so that every cell keeps its frame;
// another layout leaves those lines out, as before.
TEST_F(BlueprintTest, ClosedCellsOfATableAreOpenedAndElsewhereLeftOut)
{
    LayoutBlueprint blueprint;
    for (int n = 0; n < 4; ++n)
        blueprint.AddItem(TextItem());
    AddSteps(&blueprint, {{StepMakeGrid, 900, 300},
                          {StepAddLine, 1, 4, 0},      // 5: on the left border
                          {StepAddLine, 1, 4, 600},    // 6
                          {StepAddLine, 1, 4, 600},    // 7: on top of line 6
                          {StepPlaceFrame, 2, 1, 1},
                          {StepPlaceFrame, 5, 1, 2},
                          {StepPlaceFrame, 6, 1, 3},
                          {StepPlaceFrame, 7, 1, 4}});
    struct Case { int32_t kind; const char* cells; int widened; } cases[] = {
        {LayoutInline, "(0,0,1,300) (1,0,601,300) (601,0,602,300) (602,0,902,300)", 2},
        {LayoutOrdinary, "(0,0,600,300) (600,0,900,300)", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        // The counter runs on over all rebuilds, so only the difference across this one tells
        // anything.
        const int before = LayoutBlueprint::WidenedCells;
        Layout* layout = Rebuilt(&blueprint, c.kind);
        ASSERT_NE(nullptr, layout);
        EXPECT_EQ("", CheckGrid(layout->Grid()));
        std::string cells;
        for (GridNode* cell : Cells(layout->Grid()))
        {
            cells += (cells.empty() ? "" : " ") + RectText(cell->CellOuterRect());
            EXPECT_NE(nullptr, cell->GetFrame());
        }
        EXPECT_EQ(c.cells, cells);
        EXPECT_EQ(c.widened, LayoutBlueprint::WidenedCells - before);
    }
}

TEST_F(BlueprintTest, TheTableBlueprintGivesAnEmptyGridWithItsBorderKinds)
{
    const int kind = SidedKind();
    Layout* layout = Rebuilt(TableBlueprint(2000, 1000, uint16_t(kind)), LayoutInline);
    ASSERT_NE(nullptr, layout);
    EXPECT_EQ(2000, layout->Width());
    EXPECT_EQ(1000, layout->Height());
    EXPECT_TRUE(FramesOf(layout->Grid()).empty());
    FrameGrid* grid = layout->Grid();
    // Each border keeps the one side that faces into the grid: below for the top, above for the
    // bottom, end for the left and start for the right.
    EXPECT_EQ(LineKindWithSides(kind, LineBelow), grid->TopBorder()->First()->HorizontalLineKind());
    EXPECT_EQ(LineKindWithSides(kind, LineAbove), grid->BottomBorder()->First()->HorizontalLineKind());
    EXPECT_EQ(LineKindWithSides(kind, LineEnd), grid->LeftBorder()->First()->VerticalLineKind());
    EXPECT_EQ(LineKindWithSides(kind, LineStart), grid->RightBorder()->First()->VerticalLineKind());
    // The one table blueprint is set again in place for each use.
    LayoutBlueprint* again = TableBlueprint(300, 200, 0);
    EXPECT_EQ(300, again->StepAt(1)->Value(1));
    EXPECT_EQ(200, again->StepAt(1)->Value(2));
    EXPECT_EQ(0, again->StepAt(5)->Value(2));
}

TEST_F(BlueprintTest, APastedRowStripMovesItsHorizontalLinesDownByTheOffset)
{
    Layout* layout = OneFrameLayout(1000, 1500, LayoutInline);
    layouts.push_back(layout);
    FrameGrid* grid = layout->Grid();
    GridLine* h500 = grid->AddLine(grid->LeftBorder(), grid->RightBorder(), 500, 0);
    GridLine* h1000 = grid->AddLine(grid->LeftBorder(), grid->RightBorder(), 1000, 0);
    // The strip above 500 now has three cells: 0-250 and 250-500 to the left of 400, and one of
    // full height to its right.
    GridLine* v400 = grid->AddLine(grid->TopBorder(), h500, 400, 0);
    grid->AddLine(grid->LeftBorder(), v400, 250, 0);
    // The strip below is one cell of the inline layout; its frame heads a flow of its own.
    CellRange source;
    source.top = grid->TopBorder();
    source.bottom = h500;
    source.left = grid->LeftBorder();
    source.right = grid->RightBorder();
    CellRange target = source;
    target.top = h500;
    target.bottom = h1000;

    LayoutBlueprint blueprint;
    // Items are taken from the whole grid, while the steps cover only the range.
    blueprint.CaptureItems(grid);
    blueprint.CaptureRange(grid, source, true);
    // The strip goes into a grid that already exists, so its steps must not make one. Such a
    // blueprint serves for pasting only; read back from a stream it would be refused for lacking
    // its grid step.
    for (int n = 1; n <= blueprint.StepCount(); ++n)
        EXPECT_NE(StepMakeGrid, blueprint.StepAt(n)->Kind());
    const int flowsBefore = layout->FlowCount();
    blueprint.Paste(layout, target, true);

    EXPECT_EQ("", CheckGrid(grid));
    // The search is written out because the source line v400 stands at the same position and has
    // to be passed over, which LineAt can't do.
    GridLine* pastedVertical = nullptr;
    GridLineIterator walk(grid);
    while (GridLine* line = walk.Next())
        if (!line->IsHorizontal() && line->Position() == 400 && line != v400)
            pastedVertical = line;
    ASSERT_NE(nullptr, pastedVertical);
    EXPECT_EQ(h500, pastedVertical->StartLine());
    EXPECT_EQ(h1000, pastedVertical->EndLine());
    // The source line at 250 lands at 750, moved by the 500 between the tops of the two strips.
    // Its right end must be the pasted vertical line and not the one it was copied from.
    GridLine* pastedHorizontal = LineAt(grid, true, 750);
    ASSERT_NE(nullptr, pastedHorizontal);
    EXPECT_EQ(pastedVertical, pastedHorizontal->EndLine());
    // Three cells of the strip got frames of new flows placed in the layout.
    int inStrip = 0;
    // Each comparison adds 0 or 1. Before the paste the strip was one cell, so three frames mean
    // that the pasted lines divided it and each part was filled.
    for (Frame* frame : FramesOf(grid))
        inStrip += frame->OuterRect().top >= 500 && frame->OuterRect().bottom <= 1000;
    EXPECT_EQ(3, inStrip);
    EXPECT_GT(layout->FlowCount(), flowsBefore);
}

TEST_F(BlueprintTest, TheBuiltInPageSetupPutsHeaderFooterAndBodyInsideTheMargins)
{
    PageDefaults.paperIndex = 1;  // A4, 2973 x 4208
    PageDefaults.orientation = 0;
    PageDefaults.marginDivisor = 10;
    PageDefaults.headerLimit = 100;
    PageDefaults.footerLimit = 1000;  // more than the bottom margin: the footer line halves it
    // Has to follow the changes to PageDefaults, since the shared blueprints are worked out from
    // those values here and not when they are asked for.
    BuiltinBlueprints();
    // A tenth of the paper, rounded down: 4208 gives 420 at top and bottom, 2973 gives 297 at the
    // sides.
    const FrameMargins m = DefaultPaperMargins();
    ASSERT_EQ(FrameMargins(420, 420, 297, 297), m);

    Layout* layout = Rebuilt(PageSetupBlueprint(), LayoutPageSetup);
    ASSERT_NE(nullptr, layout);
    EXPECT_EQ("", CheckGrid(layout->Grid()));
    // In making order: the borders, the margin columns and rows, then the header and footer lines.
    EXPECT_EQ("H0 H4208 V0 V2973 V297:0-4208 V2676:0-4208 H420:0-2973 H3788:0-2973 H320:297-2676 H3998:297-2676 ",
              OrderedLines(layout->Grid()));
    int texts = 0;
    int bodies = 0;
    for (Frame* frame : FramesOf(layout->Grid()))
    {
        texts += frame->ContentType() == ContentText;
        if (frame->ContentType() == ContentPageBody)
        {
            ++bodies;
            EXPECT_EQ(297, frame->OuterRect().left);
            EXPECT_EQ(420, frame->OuterRect().top);
            EXPECT_EQ(2676, frame->OuterRect().right);
            EXPECT_EQ(3788, frame->OuterRect().bottom);
        }
    }
    // The margin lines make nine cells, and the header and footer lines each split one of the
    // middle ones, which makes eleven. Two hold text and one the page body.
    EXPECT_EQ(11, int(FramesOf(layout->Grid()).size()));
    EXPECT_EQ(2, texts);
    EXPECT_EQ(1, bodies);
    ASSERT_EQ(2, layout->FlowCount());
    EXPECT_EQ(320, layout->FlowHead(1)->OuterRect().top) << "the header is flow 1";
    // The footer text lies between the body and the footer line, so its top is the lower margin
    // line.
    EXPECT_EQ(3788, layout->FlowHead(2)->OuterRect().top);
    EXPECT_EQ(FrameMargins(0, 0, 60, 60), layout->FlowHead(1)->GetMargins());

    Layout* standard = Rebuilt(StandardBlueprint());
    // The standard layout is the paper less the margins on both sides, twice 297 across and twice
    // 420 down, so it has the size of the page body above.
    EXPECT_EQ(2973 - 594, standard->Width());
    EXPECT_EQ(4208 - 840, standard->Height());
    EXPECT_EQ(1, standard->FlowCount());
    // Both the values and the blueprints made from them are shared by the whole program, so the
    // values are put back first and the blueprints made anew from them; otherwise later tests
    // would get this page.
    PageDefaults = PageDefaultValues();
    BuiltinBlueprints();
}

} // namespace
