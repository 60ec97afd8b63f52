// Selection lists: the highlight rule as the list changes, rotation, merging, nested ranges in
// table cells, whole paragraphs and the 'il' record.
#include "tests/editing/EditingTestSupport.h"

#include "document/AnchoredLayout.h"
#include "document/InlineSection.h"
#include "foundation/BaseTableCore.h"
#include "foundation/BufferedStream.h"
#include "foundation/ContentStream.h"
#include "foundation/MemoryBlock.h"
#include "foundation/MemoryStream.h"
#include "tests/foundation/StreamTestSupport.h"

namespace {

// Builds lists of ranges over a fresh four-paragraph document and checks each operation by what it
// leaves behind: the order of the ranges, walked from First(), and the highlight bits on the
// characters. The range at the front of a list is the current one and has its own highlight, so an
// operation that changes the front normally has to repaint as well. Fill makes lists inside
// paragraph 0; ranges in a cell, in another document or across paragraphs are built by hand. The
// tests hand over Selection objects made with new and do not delete them.
class SelectionListTest : public EditingTest
{
protected:
    void SetUp() override
    {
        EditingTest::SetUp();
        // The paragraphs have 12, 4, 4 and 4 characters, so offsets in paragraph 0 run from 0 to
        // 12, where 12 is the paragraph's end.
        document_ = FormattedDocument("abcdefghijkl\nmnop\nqrst\nuvwx");
        paragraph_ = ParagraphAt(document_, 0);
    }

    // Appends ranges of the first paragraph, the first one current, and highlights the list.
    void Fill(SelectionList* list, std::initializer_list<std::pair<int, int>> ranges)
    {
        for (const auto& range : ranges)
        {
            TextPos anchor = At(document_, 0, range.first);
            TextPos caret = At(document_, 0, range.second);
            Selection* selection = new Selection();
            selection->InitSpan(&anchor, &caret);
            list->Append(selection);
        }
        // Highlighted once the list is complete, when it is settled which range is at the front.
        list->Highlight();
    }

    // Gives the ranges in list order, the current one first, as paragraph:offset pairs parted by a
    // blank: "0:8-0:10 0:0-0:2" means that 8-10 in paragraph 0 is current. An empty list gives an
    // empty string.
    static std::string Spans(const SelectionList* list)
    {
        std::string spans;
        for (Selection* each = list->First(); each; each = static_cast<Selection*>(each->Next()))
            spans += (spans.empty() ? "" : " ") + Span(each);
        return spans;
    }

    // One letter per character of paragraph 0: C in the current range, O in another, a dot in
    // none. Ranges in other paragraphs do not show here.
    std::string Shown() const { return Highlights(paragraph_); }

    Document* document_ = nullptr;
    Paragraph* paragraph_ = nullptr;
};

TEST_F(SelectionListTest, AListOfOneIsLeftAloneByRemoveKeepAndDropNested)
{
    SelectionList list;
    Fill(&list, {{2, 4}});
    TextPos inside = At(document_, 0, 3);
    // Offset 3 lies inside 2-4, yet the only range stays and the result is false.
    EXPECT_FALSE(list.RemoveAt(&inside));
    list.KeepFirst();
    list.DropNested();
    list.DropFirst();
    list.Rotate(1);
    EXPECT_EQ("0:2-0:4", Spans(&list));
    EXPECT_EQ("..CC........", Shown());
}

TEST_F(SelectionListTest, TheCurrentRangeIsHighlightedApartFromTheOthers)
{
    SelectionList list;
    Fill(&list, {{0, 2}, {4, 6}});
    EXPECT_EQ("CC..OO......", Shown());
    EXPECT_EQ(AttrCurrentHighlight, GetHighlightBits(paragraph_, 1));
    EXPECT_EQ(AttrOtherHighlight, GetHighlightBits(paragraph_, 5));
    EXPECT_EQ(0, GetHighlightBits(paragraph_, 3));
    // Offset 12 is the paragraph's end, past its last character, and has no highlight bits.
    EXPECT_EQ(0, GetHighlightBits(paragraph_, 12));
    TextPos anchor = At(document_, 0, 8);
    TextPos caret = At(document_, 0, 10);
    // The new range goes to the front and the list repaints: 0-2, current until now, changes from
    // C to O.
    list.AddSpan(&anchor, &caret);
    EXPECT_EQ("OO..OO..CC..", Shown());
    EXPECT_EQ("0:8-0:10 0:0-0:2 0:4-0:6", Spans(&list));

    // Removing the current range by a position inside it makes the next one current.
    TextPos inside = At(document_, 0, 9);
    EXPECT_TRUE(list.RemoveAt(&inside));
    EXPECT_EQ("CC..OO......", Shown());
    TextPos outside = At(document_, 0, 11);
    // Offset 11 lies in neither 0-2 nor 4-6, so nothing goes.
    EXPECT_FALSE(list.RemoveAt(&outside));

    list.DropFirst();
    EXPECT_EQ("....CC......", Shown());
    // Starts as false, so the check below proves that GetCaret sets it for the range 4-6.
    bool hasExtent = false;
    EXPECT_TRUE(SameTextPos(list.GetCaret(&hasExtent), list.First()->Caret()));
    EXPECT_TRUE(hasExtent);
    list.Unhighlight();
    EXPECT_EQ("............", Shown());
}

TEST_F(SelectionListTest, RotateMovesTheFirstToTheEndOrTheLastToTheFront)
{
    SelectionList list;
    Fill(&list, {{0, 1}, {3, 4}, {6, 7}});
    list.Rotate(1);
    EXPECT_EQ("0:3-0:4 0:6-0:7 0:0-0:1", Spans(&list));
    EXPECT_EQ("O..C..O.....", Shown());
    // Each step brings the last range to the front: 3, 6, 0 becomes 0, 3, 6 and then 6, 0, 3 (by
    // start offset).
    list.Rotate(-1);
    list.Rotate(-1);
    EXPECT_EQ("0:6-0:7 0:0-0:1 0:3-0:4", Spans(&list));
    EXPECT_EQ("O..O..C.....", Shown());
}

TEST_F(SelectionListTest, KeepFirstAndKeepFirstCollapsed)
{
    SelectionList list;
    Fill(&list, {{2, 5}, {7, 9}});
    list.KeepFirst();
    EXPECT_EQ("0:2-0:5", Spans(&list));
    EXPECT_EQ("..CCC.......", Shown());
    // Collapses to the start of the range, offset 2, not to its caret at 5. An empty range
    // highlights nothing.
    list.KeepFirstCollapsed();
    EXPECT_EQ("0:2-0:2", Spans(&list));
    EXPECT_EQ("............", Shown());
}

TEST_F(SelectionListTest, MergingJoinsOverlappingRangesIntoTheCurrentOne)
{
    SelectionList list;
    Fill(&list, {{3, 6}, {5, 8}, {6, 7}, {8, 10}, {0, 2}});
    // The current 3-6 takes in 5-8 and becomes 3-8. The range 6-7 only touched the original 3-6,
    // so it goes because the widened range is the one compared. The survivors keep their order.
    list.MergeOverlapping();
    // (6, 7) overlapped the widened range and went; (8, 10) only touches it.
    EXPECT_EQ("0:3-0:8 0:8-0:10 0:0-0:2", Spans(&list));
    EXPECT_EQ("OO.CCCCCOO..", Shown());

    SelectionList empty;
    Fill(&empty, {{1, 1}, {1, 1}});
    // Two carets at one place share no character, so merging keeps both; DropDuplicates is the
    // call that removes equal ranges.
    empty.MergeOverlapping();
    EXPECT_EQ(2, empty.Count());
    empty.DropDuplicates();
    EXPECT_EQ(1, empty.Count());
}

TEST_F(SelectionListTest, EmptinessSizeAndContainment)
{
    SelectionList none;
    EXPECT_TRUE(none.AllEmpty());
    EXPECT_FALSE(none.IsLarge());
    EXPECT_EQ(nullptr, none.GetCaret(nullptr));

    SelectionList carets;
    Fill(&carets, {{1, 1}, {4, 4}});
    EXPECT_TRUE(carets.AllEmpty());
    // Two ranges make a list large even when neither holds text. Further down, a single range is
    // large because it crosses a paragraph end.
    EXPECT_TRUE(carets.IsLarge());
    TextPos at = At(document_, 0, 4);
    // A caret contains its own position, so offset 4 finds the second caret.
    EXPECT_EQ(carets.First()->Next(), carets.FindContaining(&at));

    SelectionList acrossParagraphs;
    TextPos a = At(document_, 0, 1);
    TextPos b = At(document_, 1, 1);
    Selection* one = new Selection();
    one->InitSpan(&a, &b);
    acrossParagraphs.InitWithOne(one);
    EXPECT_TRUE(acrossParagraphs.IsLarge());
    EXPECT_FALSE(acrossParagraphs.AllEmpty());
}

TEST_F(SelectionListTest, DropFlowLeavesTheHighlightAsItWas)
{
    Document* other = FormattedDocument("zzzz");
    SelectionList list;
    Fill(&list, {{0, 2}});
    TextPos a = At(other, 0, 1);
    TextPos b = At(other, 0, 3);
    // The range in the other document becomes current, which repaints 0-2 as O.
    list.AddSpan(&a, &b);
    // Drops the range without repainting. So 0-2 still shows O although it is now the front range,
    // and the dropped range's bits stay on in the other document.
    list.DropFlow(other->GetBody()->FirstMainFlow());
    EXPECT_EQ("0:0-0:2", Spans(&list));
    EXPECT_EQ("OO..........", Shown());
    EXPECT_EQ(".CC.", Highlights(ParagraphAt(other, 0)));
    // The list no longer knows this range, so its bits are cleared by hand.
    SetHighlightBits(&a, &b, AttrHighlightMask, 0);
}

TEST_F(SelectionListTest, ARangeInACellWhoseTableIsCoveredIsDroppedBeforeAnEdit)
{
    TextPos where = At(document_, 1, 2);
    AnchoredLayout* table = AnchoredLayout::CreateTable(document_->GetBody(), &where, 2000, 1000, 2, 1);
    document_->GetBody()->FormatAll();
    TextFlow* cell = table->PrivateSection()->FlowAt(1);
    TextPos* cellEnd = cell->CreateEndPos();
    const CharCode codes[] = {'c', 'e', 'l', 'l'};
    cellEnd->Insert(codes, 4, 0);
    TextPos cellStart(cell->FirstParagraph(), 0);

    struct Case
    {
        int coverFrom, coverTo;  // in the table's paragraph, around its character at offset 2
        // The cell's range goes only if the cover takes in the table's character, which lies
        // between offsets 2 and 3. 1-4 and 2-3 do; 0-2 stops before it and 3-4 starts after it.
        bool dropped;
    } cases[] = {{1, 4, true}, {2, 3, true}, {0, 2, false}, {3, 4, false}};
    for (const Case& c : cases)
    {
        SelectionList list;
        TextPos from = At(document_, 1, c.coverFrom);
        TextPos to = At(document_, 1, c.coverTo);
        Selection* inCell = new Selection();
        inCell->InitSpan(&cellStart, cellEnd);
        list.InitWithOne(inCell);
        Selection* cover = new Selection();
        cover->InitSpan(&from, &to);
        list.Append(cover);
        list.Highlight();
        const std::string before = Highlights(ParagraphAt(document_, 1));
        list.DropNested();
        EXPECT_EQ(c.dropped ? 1 : 2, list.Count()) << c.coverFrom << "-" << c.coverTo;
        // The list's highlight is untouched by the test.
        EXPECT_EQ(before, Highlights(ParagraphAt(document_, 1)));
        // Clears the bits of the ranges still listed before the next case paints its own.
        list.Unhighlight();
    }
    // The position from CreateEndPos belongs to the test and serves every case, so it is deleted
    // after the loop.
    delete cellEnd;
}

TEST_F(SelectionListTest, WholeParagraphsComeInReverseOrder)
{
    SelectionList list;
    Fill(&list, {{1, 2}});
    TextPos a = At(document_, 1, 1);
    TextPos b = At(document_, 2, 2);
    Selection* second = new Selection();
    second->InitSpan(&b, &a);
    list.Append(second);
    // Returns a new list that the caller deletes. 0:1-0:2 grows to 0:0-0:12, and the backward
    // range 1:1-2:2 to 1:0-2:4.
    SelectionList* whole = list.WholeParagraphs();
    EXPECT_EQ("1:0-2:4 0:0-0:12", Spans(whole));
    delete whole;
    list.Unhighlight();
}

TEST_F(SelectionListTest, InitAllFlowsPutsTheMainFlowFirst)
{
    SelectionList list;
    list.InitAllFlows(document_->GetBody());
    ASSERT_NE(nullptr, list.First());
    EXPECT_EQ(document_->GetBody()->FirstMainFlow(), list.First()->GetFlow());
    int flows = 0;
    for (TextFlow* flow = document_->GetBody()->FirstFlow(); flow; flow = flow->NextFlow())
        ++flows;
    EXPECT_EQ(flows, list.Count());
    EXPECT_EQ("0:0-3:4", Span(list.First()));
}

TEST_F(SelectionListTest, TheIlRecordHoldsACountAndOnePlPerRange)
{
    SelectionList list;
    Fill(&list, {{1, 3}});
    TextPos a = At(document_, 1, 1);
    TextPos b = At(document_, 3, 2);
    list.AddSpan(&a, &b);
    MemoryBlock* block = nullptr;
    ByteList bytes;
    {
        MemoryStream memory(&block);
        ContentStream stream(&memory, 15);
        ResetTableMarks();
        list.Write(&stream);
        stream.Flush();
        ASSERT_EQ(StreamOk, stream.Error());
        // The bytes are taken while the memory stream still exists; the block is deleted after
        // both streams are gone.
        bytes = WrittenBytes(block, memory);
    }
    delete block;

    BytesSource source(bytes);
    ContentStream reader(&source, 15);
    uint16_t version = 0;
    reader.EnterChunk(SelectionList::ChunkTag, &version);
    EXPECT_EQ(2, reader.ReadUInt16());
    std::vector<int> paragraphsPerRun;
    for (int run = 0; run < 2; ++run)
    {
        reader.EnterChunk(0x706C, &version);
        const uint32_t count = reader.ReadUInt32();
        int chunks = 0;
        // Reads chunks until one cannot be entered instead of trusting the stored count, so that
        // the two can be compared.
        while (reader.Error() == StreamOk)
        {
            reader.EnterChunk(0x7061, &version);
            if (reader.Error() != StreamOk)
                break;
            ++chunks;
            reader.LeaveChunk();
        }
        // The failed EnterChunk left an error in the stream. It is cleared so that the run can be
        // left and the next one read.
        reader.SetError(StreamOk);
        EXPECT_EQ(int(count), chunks);
        paragraphsPerRun.push_back(chunks);
        reader.LeaveChunk();
    }
    // AddSpan put 1:1-3:2 first, which touches paragraphs 1, 2 and 3; 0:1-0:3 touches one.
    EXPECT_EQ((std::vector<int>{3, 1}), paragraphsPerRun);
    reader.LeaveChunk();
    EXPECT_EQ(StreamOk, reader.Error());

    // The text: each range's text, with nothing between them.
    MemoryBlock* textBlock = CreateMemoryBlock(64);
    {
        std::unique_ptr<BufferedStream> text = BufferedStream::OpenMemory(&textBlock);
        list.WriteText(text.get());
        // Ends the text with a zero byte so that the block can be compared as a C string.
        text->PutByte(0);
        text->Close();
    }
    EXPECT_STREQ("nop\r\nqrst\r\nuvbc", reinterpret_cast<const char*>(textBlock->Data()));
    delete textBlock;
    list.Unhighlight();
}

} // namespace
