// Inline tables: sizes and edges, dividing and filling the grid, rooms and placement, the object
// record and what a damaged record leaves behind.
#include "tests/document/AnchoredObjectTestSupport.h"
#include "tests/document/SampleDocumentSupport.h"

#include <algorithm>

#include "document/FrameGrid.h"
#include "document/GridIterator.h"
#include "document/DibPicture.h"
#include "document/MetafileFrame.h"
#include "document/MetafilePicture.h"
#include "document/PictureFrame.h"
#include "foundation/BlockHeap.h"
#include "foundation/MemoryBlock.h"
#include "platform/testing/GlobalMemoryFaults.h"
#include "document/TextFrame.h"
#include "foundation/BorderTable.h"
#include "foundation/BufferedStream.h"
#include "foundation/LineKind.h"
#include "foundation/MemoryStream.h"

namespace {

using AnchoredLayoutTest = AnchoredObjectTest;

// Gathers the positions of the lines in one direction, with the outer borders left out, so a grid
// of n columns gives n - 1 vertical positions. The result is sorted, so the tests don't depend on
// the order in which the iterator visits the lines.
std::vector<int32_t> InnerLinePositions(FrameGrid* grid, bool horizontal)
{
    std::vector<int32_t> positions;
    GridLineIterator lines(grid);
    while (GridLine* line = lines.Next())
        if (line->IsHorizontal() == horizontal && !grid->IsBorder(line))
            positions.push_back(line->Position());
    std::sort(positions.begin(), positions.end());
    return positions;
}

// Cell flows get their first character as a name.
void NameCells(AnchoredLayout* table, const char* names)
{
    // Slots count from 1 and the characters of names from 0. The loop ends at the terminating
    // zero, so names may be shorter than the table but must not have more characters than it has
    // slots.
    for (int slot = 1; names[slot - 1]; ++slot)
    {
        // CreateEndPos hands over a position that the caller has to delete. In a fresh, empty cell
        // the end is also the start, so the inserted character becomes the first.
        TextPos* end = table->PrivateSection()->FlowAt(slot)->CreateEndPos();
        CharCode code = CharCode(names[slot - 1]);
        end->Insert(&code, 1, GetEmptyDeriv(true));
        delete end;
    }
}

TEST_F(AnchoredLayoutTest, EdgesGrowAndShrinkButNoEdgeTakesMoreThanTheExtent)
{
    struct Case
    {
        // The amounts are changes to the extent of 100, negative ones shrinking it. A single edge
        // can take away 100 at most: {50, -200} gives 100 + 50 - 100 = 50, where limiting only the
        // sum would give 0. With {-80, -60} the two edges together ask for 140, and the result
        // stops at 0.
        LONG nearAmount, farAmount, expected;
    } cases[] = {{-80, -60, 0}, {50, -200, 50}, {-30, -20, 50}, {40, 10, 150}, {-100, 0, 0}, {0, -250, 0}};
    TextPos pos(MainParagraph(), 0);
    for (const Case& c : cases)
    {
        // A new object for each case, so that every row of the table starts from 100 by 100 again.
        AnchoredObject object(body(), &pos, 100, 100);
        // The first pair of arguments moves the edges that set the height, the second pair those
        // that set the width. The same amounts are tried on each pair in turn, and the width is
        // checked in between to show that the first pair leaves it alone.
        object.MoveEdges(c.nearAmount, c.farAmount, 0, 0);
        EXPECT_EQ(c.expected, object.Height()) << c.nearAmount << " " << c.farAmount;
        EXPECT_EQ(100, object.Width());
        object.MoveEdges(0, 0, c.nearAmount, c.farAmount);
        EXPECT_EQ(c.expected, object.Width()) << c.nearAmount << " " << c.farAmount;
    }
}

// Follows a table of 3 columns and 2 rows from its creation to its removal: the grid, the slots
// and their flows, the link between page and object, and the object's character in the text.
TEST_F(AnchoredLayoutTest, ATableIsDividedEquallyAndItsSlotsRunRowByRow)
{
    TextPos pos(MainParagraph(), 0);
    const int flowsBefore = CountFlows();
    AnchoredLayout* table = AnchoredLayout::CreateTable(body(), &pos, 3000, 1000, 3, 2);
    Section* section = table->PrivateSection();
    Layout* layout = section->GetLayout();
    EXPECT_EQ(LayoutInline, layout->Kind());
    EXPECT_EQ(3000, table->Width());
    EXPECT_EQ(1000, table->Height());
    // 3000 divided by 3 columns puts the inner vertical lines at 1000 and 2000; 1000 divided by 2
    // rows puts the only inner horizontal line at 500.
    EXPECT_EQ((std::vector<int32_t>{1000, 2000}), InnerLinePositions(layout->Grid(), false));
    EXPECT_EQ((std::vector<int32_t>{500}), InnerLinePositions(layout->Grid(), true));

    ASSERT_EQ(6, section->SlotCount());
    // Flows are compared as a difference, since the document has flows of its own before the table
    // is made.
    EXPECT_EQ(flowsBefore + 6, CountFlows());
    for (int slot = 1; slot <= 6; ++slot)
    {
        TextFrame* head = section->HeadOfSlot(slot);
        ASSERT_NE(nullptr, head);
        const IntRect& cell = head->OuterRect();
        // Slots run along a row before they go down. Slot 5 gives 4 % 3 * 1000 = 1000 for left and
        // 4 / 3 * 500 = 500 for top, which is the middle cell of the second row.
        EXPECT_EQ((slot - 1) % 3 * 1000, cell.left) << slot;
        EXPECT_EQ((slot - 1) / 3 * 500, cell.top) << slot;
        EXPECT_EQ(FrameMargins(0, 0, 30, 30), head->GetMargins());
        TextFlow* flow = section->FlowAt(slot);
        ASSERT_NE(nullptr, flow);
        EXPECT_TRUE(flow->IsEmpty());
        EXPECT_TRUE(flow->InInlineObject());
    }

    // One page, which knows its object; the character stands in the text before the anchor.
    ASSERT_NE(nullptr, table->GetPage());
    EXPECT_EQ(table, table->GetPage()->GetAnchoredObject());
    EXPECT_EQ(body()->FindObject(table->Id()), table);
    // CreateTable has put the object's character into the paragraph itself. The character sits at
    // index 0, so the anchor behind it has offset 1.
    ASSERT_EQ(1, MainParagraph()->Length());
    EXPECT_EQ(body()->ObjectCharCode(table), MainParagraph()->CodeAt(0));
    EXPECT_EQ(1, table->Anchor()->Offset());
    EXPECT_EQ(mainFlow, body()->FirstMainFlow()) << "cell flows are no main flows";

    // Deleting the character deletes the object with its section and flows.
    TextPos a(MainParagraph(), 0);
    TextPos b(MainParagraph(), MainParagraph()->EndIndex());
    // The range covers the whole paragraph, and with it the object's character. Nothing here
    // deletes the table directly, so the two counts below show that removing the text is enough.
    DeleteRange(&a, &b);
    EXPECT_EQ(0, body()->CountObjects());
    EXPECT_EQ(flowsBefore, CountFlows());
}

// The smallest table: its grid has nothing but borders, so both lists of inner lines are empty,
// while the one cell still counts as a slot.
TEST_F(AnchoredLayoutTest, AOneByOneTableHasNoInnerLinesAndOneSlot)
{
    TextPos pos(MainParagraph(), 0);
    AnchoredLayout* table = AnchoredLayout::CreateTable(body(), &pos, 1200, 700, 1, 1);
    FrameGrid* grid = table->PrivateSection()->GetLayout()->Grid();
    EXPECT_TRUE(InnerLinePositions(grid, false).empty());
    EXPECT_TRUE(InnerLinePositions(grid, true).empty());
    EXPECT_EQ(1, table->PrivateSection()->SlotCount());
}

TEST_F(AnchoredLayoutTest, BorderRoomsAddToTheSizeAndPlaceThePrivatePage)
{
    TextPos pos(MainParagraph(), 0);
    AnchoredLayout* table = AnchoredLayout::CreateTable(body(), &pos, 2000, 1000, 2, 1);
    FrameGrid* grid = table->PrivateSection()->GetLayout()->Grid();
    // The rooms are worked out from the line kinds the grid really has, so the test holds whatever
    // borders a new table gets.
    const int left = LineKindLeftRoom(grid->LeftBorder()->First()->VerticalLineKind());
    const int right = LineKindRightRoom(grid->RightBorder()->First()->VerticalLineKind());
    const int top = LineKindTopRoom(grid->TopBorder()->First()->HorizontalLineKind());
    const int bottom = LineKindBottomRoom(grid->BottomBorder()->First()->HorizontalLineKind());
    // Width and Height leave the border rooms out; TotalWidth and TotalHeight add the rooms of
    // both opposite sides.
    EXPECT_EQ(2000 + left + right, table->TotalWidth());
    EXPECT_EQ(1000 + top + bottom, table->TotalHeight());

    // The position is that of the outer corner, rooms included. X therefore stays 500, while the
    // private page starts further in by the left and top rooms.
    table->SetPosition(500, 700);
    EXPECT_EQ(500, table->X());
    EXPECT_EQ(700 + top, table->GetPage()->GetOrigin().y);
    EXPECT_EQ(500 + left, table->GetPage()->GetOrigin().x);
}

TEST_F(AnchoredLayoutTest, SizeAndEdgesReachTheGrid)
{
    TextPos pos(MainParagraph(), 0);
    AnchoredLayout* table = AnchoredLayout::CreateTable(body(), &pos, 2000, 1000, 2, 2);
    FrameGrid* grid = table->PrivateSection()->GetLayout()->Grid();
    // The inner vertical line stood at 1000 in a width of 2000. Doubling the width has to carry it
    // along to 2000, so the columns stay equal.
    table->SetSize(4000, 500);
    EXPECT_EQ(4000, grid->Extent().x);
    EXPECT_EQ(500, grid->Extent().y);
    EXPECT_EQ((std::vector<int32_t>{2000}), InnerLinePositions(grid, false));
    // Only the far edges move: the height goes from 500 to 500 + 100 = 600 and the width from 4000
    // to 4000 - 1000 = 3000. The grid's extent must follow as it does after SetSize.
    table->MoveEdges(0, 100, 0, -1000);
    EXPECT_EQ(600, table->Height());
    EXPECT_EQ(3000, table->Width());
    EXPECT_EQ(3000, grid->Extent().x);
    EXPECT_EQ(600, grid->Extent().y);
}

TEST_F(AnchoredLayoutTest, CellTextsAreExportedInSlotOrder)
{
    TextPos pos(MainParagraph(), 0);
    AnchoredLayout* table = AnchoredLayout::CreateTable(body(), &pos, 2000, 1000, 2, 1);
    NameCells(table, "ab");
    // The stream writes into this block, so the block is deleted only after the inner scope has
    // closed the stream.
    MemoryBlock* block = nullptr;
    {
        std::unique_ptr<BufferedStream> stream = BufferedStream::OpenMemory(&block);
        // The main paragraph holds only the table's character. Exporting it has to bring out the
        // text of the cells, each ended by a line break.
        MainParagraph()->WriteText(stream.get(), 0, MainParagraph()->EndIndex());
        // Flushed before the block is looked at, as buffered text might not have reached it yet.
        stream->Flush();
        ASSERT_EQ(StreamOk, stream->Error());
        const char* data = reinterpret_cast<const char*>(block->Data());
        // The string is built from exactly six bytes, the length of the expected text, because the
        // block's data need not end in a zero.
        EXPECT_EQ("a\r\nb\r\n", std::string(data, data + 6));
    }
    delete block;
}

TEST_F(AnchoredLayoutTest, ATableIsReadBackWithANewIdAndItsCellTexts)
{
    TextPos pos(MainParagraph(), 0);
    AnchoredLayout* table = AnchoredLayout::CreateTable(body(), &pos, 3000, 1000, 3, 2);
    NameCells(table, "abcdef");
    // The paragraph is read back into the same body while the first table is still there. The copy
    // cannot keep the stored id, which is in use, and its character in the text must carry the new
    // one.
    const ByteList bytes = WriteParagraph(MainParagraph());
    const int flowsBefore = CountFlows();

    Paragraph* read = nullptr;
    ASSERT_EQ(StreamOk, ReadParagraph(bytes, &read));
    ASSERT_EQ(1, read->Length());
    ASSERT_TRUE(IsObjectCode(read->CodeAt(0)));
    AnchoredObject* object = body()->FindObject(ObjectIdFromCode(read->CodeAt(0)));
    ASSERT_NE(nullptr, object);
    EXPECT_NE(table, object);
    EXPECT_NE(table->Id(), object->Id());
    // The kind is checked before the cast below, which relies on it.
    ASSERT_EQ(AnchoredLayout::KindLayout, object->Kind());
    AnchoredLayout* copy = static_cast<AnchoredLayout*>(object);
    EXPECT_EQ(3000, copy->Width());
    EXPECT_EQ(1000, copy->Height());
    EXPECT_EQ(1, copy->Anchor()->Offset());
    ASSERT_EQ(6, copy->PrivateSection()->SlotCount());
    // The texts show that each flow went back to its own slot: slot 4 must hold 'a' + 3, which is
    // 'd'.
    for (int slot = 1; slot <= 6; ++slot)
        EXPECT_EQ(std::string(1, char('a' + slot - 1)), FlowString(copy->PrivateSection()->FlowAt(slot)));
    EXPECT_EQ(flowsBefore + 6, CountFlows());
    ASSERT_NE(nullptr, copy->GetPage());
    EXPECT_EQ(copy, copy->GetPage()->GetAnchoredObject());
    // Margins and inner lines are compared with the values a new table has, so the layout is shown
    // to come back along with the texts.
    EXPECT_EQ(FrameMargins(0, 0, 30, 30), copy->PrivateSection()->HeadOfSlot(6)->GetMargins());
    EXPECT_EQ((std::vector<int32_t>{1000, 2000}), InnerLinePositions(copy->PrivateSection()->GetLayout()->Grid(), false));
}

TEST_F(AnchoredLayoutTest, ATableInsideATableCellIsReadWithIt)
{
    TextPos pos(MainParagraph(), 0);
    AnchoredLayout* outer = AnchoredLayout::CreateTable(body(), &pos, 3000, 1000, 2, 1);
    // The second cell's flow gives the place for the inner table, so the inner object's character
    // stands in cell text and not in the main paragraph.
    TextPos* cell = outer->PrivateSection()->FlowAt(2)->CreateStartPos();
    AnchoredLayout::CreateTable(body(), cell, 1000, 500, 1, 2);
    delete cell;
    const ByteList bytes = WriteParagraph(MainParagraph());
    const int objectsBefore = body()->CountObjects();
    const int flowsBefore = CountFlows();
    ASSERT_EQ(StreamOk, ReadParagraph(bytes));
    // Both tables belong to the paragraph that was written, so reading it once doubles the number
    // of objects. The flows grow by 4: two cells of the outer table and two of the inner one.
    EXPECT_EQ(2 * objectsBefore, body()->CountObjects());
    EXPECT_EQ(flowsBefore + 4, CountFlows());
}

// Every cut of a table record fails cleanly: no object, no flow, no layout use is left behind,
// and the text keeps no character of an object.
TEST_F(AnchoredLayoutTest, ADamagedRecordLeavesNoObjectAndNoFlowBehind)
{
    TextPos pos(MainParagraph(), 0);
    AnchoredLayout* outer = AnchoredLayout::CreateTable(body(), &pos, 3000, 1000, 2, 1);
    NameCells(outer, "ab");
    // The inner table goes behind the "b" of the second cell. The cuts thus also fall inside cell
    // text and inside a nested record, where objects and flows already read have to be undone.
    TextPos* cell = outer->PrivateSection()->FlowAt(2)->CreateEndPos();
    AnchoredLayout::CreateTable(body(), cell, 1000, 500, 1, 2);
    delete cell;
    const ByteList bytes = WriteParagraph(MainParagraph());
    // Both counts are taken once, before the loop. Each cut must bring the body back to them, so
    // anything left behind by one cut shows up in that cut's trace.
    const int objectsBefore = body()->CountObjects();
    const int flowsBefore = CountFlows();
    // The last two bytes end the character and paragraph chunks; every cut before them is inside
    // the object record.
    for (size_t cut = 8; cut + 2 < bytes.size(); ++cut)
    {
        SCOPED_TRACE(cut);
        Paragraph* read = nullptr;
        // The paragraph is handed back even though the reading fails, and the checks and the
        // cleaning up below use it.
        EXPECT_NE(StreamOk, ReadParagraph(ByteList(bytes.begin(), bytes.begin() + cut), &read));
        EXPECT_EQ(0, ObjectCodes(read));
        EXPECT_EQ(objectsBefore, body()->CountObjects());
        EXPECT_EQ(flowsBefore + 0, CountFlows());
        // Removes the paragraph that was read, from the end of the one before it, so that the next
        // cut starts from the same document.
        TextPos a(read->Previous(), read->Previous()->EndIndex());
        TextPos b(read, read->EndIndex());
        DeleteRange(&a, &b);
    }
}

// A record whose section names its cell flows in another order than 1..n, or holds no page, or
// whose layout is not an inline layout, is refused with error 18 and leaves nothing behind.
TEST_F(AnchoredLayoutTest, SectionRecordsMustNameTheCellFlowsInSlotOrder)
{
    TextPos pos(MainParagraph(), 0);
    AnchoredLayout* table = AnchoredLayout::CreateTable(body(), &pos, 2000, 1000, 2, 1);
    Layout* inlineLayout = table->PrivateSection()->GetLayout();
    // A layout of the same size as the table's but of the ordinary kind. It serves the last case
    // and is deleted by the test at the end.
    Layout* ordinary = ChainLayout(2, LayoutOrdinary, false, 2000, 1000);

    struct Case
    {
        const char* name;
        Layout* layout;
        // The numbers count the flows within the record, from 1, in the order they are written.
        // With two flows only {1, 2} is right; 7 names a flow the record doesn't have.
        uint16_t ids[2];
        uint16_t pages;
        // The sound case shows that the record put together below is readable as such, so the
        // refusals come from the one value changed in each of the others.
        bool sound;
    } cases[] = {
        {"sound", inlineLayout, {1, 2}, 1, true},
        {"a flow twice", inlineLayout, {1, 1}, 1, false},
        {"swapped", inlineLayout, {2, 1}, 1, false},
        {"out of range", inlineLayout, {1, 7}, 1, false},
        {"no page", inlineLayout, {1, 2}, 0, false},
        {"many pages", inlineLayout, {1, 2}, 500, false},
        {"ordinary layout", ordinary, {1, 2}, 1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MemoryBlock* block = nullptr;
        ByteList bytes;
        {
            MemoryStream memory(&block);
            ContentStream stream(&memory, DocumentFlags);
            // Marks are reset before the writing and again before the reading, so that neither
            // depends on what went before it.
            ResetTableMarks();
            // The record is written piece by piece instead of by the table itself, as the table
            // could not be made to write wrong flow numbers or page counts. The order has to match
            // what the reader expects: base, mark, layout, section chunk, then the flows.
            table->WriteBase(&stream);
            stream.WriteUInt16(AnchoredLayout::RecordMark);
            stream.WriteUInt16(2);
            c.layout->Write(&stream);
            stream.BeginChunk(Section::ChunkTagPm, Section::ChunkVersion);
            stream.WriteUInt16(1);
            stream.WriteUInt16(c.pages);
            stream.WriteUInt16(2);
            stream.WriteUInt16(c.ids[0]);
            stream.WriteUInt16(c.ids[1]);
            stream.EndChunk();
            for (int slot = 1; slot <= 2; ++slot)
                table->PrivateSection()->FlowAt(slot)->Write(&stream);
            stream.Flush();
            ASSERT_EQ(StreamOk, stream.Error());
            // The bytes are taken out while the memory stream is still open; the reader below
            // works on them after the block has been deleted.
            bytes = WrittenBytes(block, memory);
        }
        delete block;
        const int objectsBefore = body()->CountObjects();
        const int flowsBefore = CountFlows();
        BytesSource source(bytes);
        ContentStream reader(&source, DocumentFlags);
        ResetTableMarks();
        TextPos anchor(MainParagraph(), MainParagraph()->EndIndex());
        // The object is read directly and not through a paragraph, so the error seen below is the
        // one from the record itself.
        AnchoredObject* object = AnchoredObject::Read(body(), &anchor, &reader);
        if (c.sound)
        {
            EXPECT_EQ(StreamOk, reader.Error());
            ASSERT_NE(nullptr, object);
            EXPECT_EQ(flowsBefore + 2, CountFlows());
            // Deleting the object must take its two flows with it, so the counts after the
            // branches hold for sound and refused records alike.
            delete object;
        }
        else
        {
            EXPECT_EQ(nullptr, object);
            EXPECT_EQ(StreamOutOfRange, reader.Error());
        }
        EXPECT_EQ(objectsBefore, body()->CountObjects());
        EXPECT_EQ(flowsBefore, CountFlows());
    }
    Layout::Delete(ordinary);
}

// A packed 24-bit DIB of the size, gray; large enough to live in global memory.
TEST_F(AnchoredLayoutTest, APictureIsReadBackInItsCell)
{
    size_t size = 0;
    MemoryBlock* dib = GrayDib(40, 30, &size);
    DibPicture* picture = DibPicture::CreateFromBlock(dib, size);
    // The block goes as soon as the picture has been made from it, so the validity check below
    // also shows that the picture doesn't lean on it.
    delete dib;
    ASSERT_TRUE(picture->IsValid());
    TextPos pos(MainParagraph(), 0);
    AnchoredLayout* object = AnchoredLayout::CreateForBitmap(body(), &pos, 800, 600, picture);
    EXPECT_EQ(0, MainParagraph()->Length()) << "the paste code puts the character in";
    // The grid has a cell for the picture, but a slot stands for a text flow, and a picture cell
    // has none.
    EXPECT_EQ(0, object->PrivateSection()->SlotCount());
    CharCode code = body()->ObjectCharCode(object);
    // Unlike CreateTable, CreateForBitmap leaves the text alone. The character has to be put in by
    // hand, or writing the paragraph would not reach the object.
    pos.Insert(&code, 1, GetEmptyDeriv(true));
    // The object was anchored before its character existed, so the anchor is set again to the
    // position used for the insertion.
    object->Anchor()->Assign(pos);
    EXPECT_TRUE(object->IsValid());

    Paragraph* read = nullptr;
    ASSERT_EQ(StreamOk, ReadParagraph(WriteParagraph(MainParagraph()), &read));
    ASSERT_EQ(1, ObjectCodes(read));
    AnchoredObject* copy = body()->FindObject(ObjectIdFromCode(read->CodeAt(0)));
    ASSERT_EQ(AnchoredLayout::KindLayout, copy->Kind());
    EXPECT_EQ(800, copy->Width());
    EXPECT_EQ(600, copy->Height());
    GridCellIterator cells(static_cast<AnchoredLayout*>(copy)->PrivateSection()->GetLayout()->Grid());
    // With no slots to go by, the picture is reached through the grid: the frame of its first
    // cell. The content type is checked before the cast to PictureFrame.
    Frame* frame = cells.Next()->GetFrame();
    ASSERT_EQ(ContentBitmap, frame->ContentType());
    EXPECT_EQ(size, static_cast<PictureFrame*>(frame)->Picture()->Size());
}

TEST_F(AnchoredLayoutTest, AMetafileIsReadBackInItsCell)
{
    // No file name is given, so the metafile is recorded in memory, and CloseMetaFile returns the
    // handle the picture needs.
    HDC dc = CreateMetaFileA(nullptr);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    Rectangle(dc, 0, 0, 50, 40);
    HMETAFILE metafile = CloseMetaFile(dc);
    // The new METAFILEPICT and the metafile handle in it pass to the picture; the test frees
    // neither of them.
    MetafilePicture* picture = MetafilePicture::Adopt(new METAFILEPICT{MM_ANISOTROPIC, 1000, 800, metafile});
    ASSERT_TRUE(picture->IsValid());
    TextPos pos(MainParagraph(), 0);
    AnchoredLayout* object = AnchoredLayout::CreateForMetafile(body(), &pos, 1000, 800, picture);
    CharCode code = body()->ObjectCharCode(object);
    pos.Insert(&code, 1, GetEmptyDeriv(true));

    Paragraph* read = nullptr;
    ASSERT_EQ(StreamOk, ReadParagraph(WriteParagraph(MainParagraph()), &read));
    ASSERT_EQ(1, ObjectCodes(read));
    AnchoredObject* copy = body()->FindObject(ObjectIdFromCode(read->CodeAt(0)));
    ASSERT_EQ(AnchoredLayout::KindLayout, copy->Kind());
    EXPECT_EQ(1000, copy->Width());
    EXPECT_EQ(800, copy->Height());
    GridCellIterator cells(static_cast<AnchoredLayout*>(copy)->PrivateSection()->GetLayout()->Grid());
    Frame* frame = cells.Next()->GetFrame();
    ASSERT_EQ(ContentMetafile, frame->ContentType());
    EXPECT_TRUE(static_cast<MetafileFrame*>(frame)->Picture()->IsValid());
}

// A picture whose bits cannot be restored leaves a lost placeholder in its cell; a table holding
// one is dropped while reading, and so is everything read for it.
TEST_F(AnchoredLayoutTest, ATableWithALostPictureIsDroppedWhileReading)
{
    size_t size = 0;
    // At 24 bits a pixel this is 200 * 3 * 140 = 84000 bytes of pixels, far more than the picture
    // in the other test, so that a memory limit can tell it from the reader's smaller needs.
    MemoryBlock* dib = GrayDib(200, 140, &size);
    DibPicture* picture = DibPicture::CreateFromBlock(dib, size);
    delete dib;
    TextPos pos(MainParagraph(), 0);
    AnchoredLayout* object = AnchoredLayout::CreateForBitmap(body(), &pos, 2000, 1400, picture);
    CharCode code = body()->ObjectCharCode(object);
    pos.Insert(&code, 1, GetEmptyDeriv(true));
    const ByteList bytes = WriteParagraph(MainParagraph());
    const int objectsBefore = body()->CountObjects();
    const int flowsBefore = CountFlows();
    Paragraph* read = nullptr;
    // Room for what the reader needs besides the picture (the program's heap takes its chunks
    // from global memory in some builds), not for the picture's bits.
    const int32_t error = ReadParagraph(bytes, &read, [] {
        GlobalMemoryFaults::SetByteLimit(GlobalMemoryFaults::BytesInUse() + 2 * BlockHeap::ChunkSize);
    });
    // Lifted before the first check, since a failing ASSERT leaves the test at once and would keep
    // the limit for the tests after it.
    GlobalMemoryFaults::Reset();
    // Checks the ground the test stands on: were the picture smaller than the allowance, it could
    // be restored and nothing would be lost.
    ASSERT_GT(size, 2 * BlockHeap::ChunkSize) << "the picture's bits do not fit";
    EXPECT_EQ(StreamTooLong, error) << "the paragraph reader turns no object into 16";
    EXPECT_EQ(0, ObjectCodes(read));
    EXPECT_EQ(objectsBefore, body()->CountObjects());
    EXPECT_EQ(flowsBefore, CountFlows());
}

TEST_F(AnchoredLayoutTest, RecordsOfOtherKindsOrMarksGiveNoObject)
{
    TextPos pos(MainParagraph(), 0);
    AnchoredLayout* table = AnchoredLayout::CreateTable(body(), &pos, 2000, 1000, 1, 1);
    const struct
    {
        uint16_t mark;
        // Kinds 3, 2, 4, 0 and -1 come with the right mark. The last case turns this round, with
        // kind 1 behind a wrong mark, so that each of the two fields is seen to be checked.
        int16_t kind;
    } cases[] = {{AnchoredObject::ObjectMark, 3}, {AnchoredObject::ObjectMark, 2}, {AnchoredObject::ObjectMark, 4},
                 {AnchoredObject::ObjectMark, 0}, {AnchoredObject::ObjectMark, -1}, {0x1234, 1}};
    for (const auto& c : cases)
    {
        MemoryBlock* block = nullptr;
        {
            MemoryStream memory(&block);
            ContentStream stream(&memory, DocumentFlags);
            stream.WriteUInt16(c.mark);
            stream.WriteUInt16(7);
            stream.WriteInt16(c.kind);
            // The record ends here, after the mark that a layout's own data begins with.
            stream.WriteUInt16(AnchoredLayout::RecordMark);
            stream.Flush();
            ByteList bytes = WrittenBytes(block, memory);
            BytesSource source(bytes);
            ContentStream reader(&source, DocumentFlags);
            TextPos anchor(MainParagraph(), MainParagraph()->EndIndex());
            EXPECT_EQ(nullptr, AnchoredObject::Read(body(), &anchor, &reader)) << c.kind;
        }
        delete block;
    }
    // Only the table made at the start is left; none of the refused records has registered an
    // object.
    EXPECT_EQ(1, body()->CountObjects());
    (void)table;
}

TEST_F(AnchoredLayoutTest, NoObjectIsReadWhenTheBodyHasNoFreeId)
{
    TextPos pos(MainParagraph(), 0);
    AnchoredLayout::CreateTable(body(), &pos, 2000, 1000, 1, 1);
    // Written while ids are still free, so the bytes hold a sound table and only the lack of an id
    // can stop it from being read.
    const ByteList bytes = WriteParagraph(MainParagraph());
    std::vector<AnchoredObject*> fillers;
    // FreeObjectId gives 0 when no id is left. Each new object takes one, which brings the loop to
    // its end.
    while (body()->FreeObjectId() != 0)
        fillers.push_back(new AnchoredObject(body(), &pos, 0, 0));
    const int flowsBefore = CountFlows();
    // What the reader prints to stderr about the failure is caught and dropped, to keep it out of
    // the test's output.
    testing::internal::CaptureStderr();
    Paragraph* read = nullptr;
    EXPECT_EQ(StreamTooLong, ReadParagraph(bytes, &read));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(0, ObjectCodes(read));
    EXPECT_EQ(flowsBefore, CountFlows());
    // The fillers have no character in the text, so deleting text would not remove them; the test
    // has to delete them itself.
    for (AnchoredObject* filler : fillers)
        delete filler;
}

// A table whose cells hold a table takes two ids; with one free id the inner table is read and
// the outer one finds none left: it must not stay behind unregistered.
TEST_F(AnchoredLayoutTest, AnOuterTableThatFindsNoIdLeftIsDropped)
{
    TextPos pos(MainParagraph(), 0);
    AnchoredLayout* outer = AnchoredLayout::CreateTable(body(), &pos, 3000, 1000, 2, 1);
    TextPos* cell = outer->PrivateSection()->FlowAt(1)->CreateStartPos();
    AnchoredLayout::CreateTable(body(), cell, 1000, 500, 1, 1);
    delete cell;
    const ByteList bytes = WriteParagraph(MainParagraph());
    std::vector<AnchoredObject*> fillers;
    // The count starts at the two tables already there and stops one short of the highest id,
    // which leaves exactly one id for the two tables in the record.
    for (int n = body()->CountObjects(); n < DocumentBody::MaxObjectId - 1; ++n)
        fillers.push_back(new AnchoredObject(body(), &pos, 0, 0));
    const int flowsBefore = CountFlows();
    testing::internal::CaptureStderr();
    Paragraph* read = nullptr;
    EXPECT_NE(StreamOk, ReadParagraph(bytes, &read));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(0, ObjectCodes(read));
    // The count is the same as before the reading, so the inner table, which had taken the last
    // id, went away together with the outer one and gave the id back.
    EXPECT_EQ(DocumentBody::MaxObjectId - 1, body()->CountObjects());
    EXPECT_EQ(flowsBefore, CountFlows());
    for (AnchoredObject* filler : fillers)
        delete filler;
}

} // namespace
