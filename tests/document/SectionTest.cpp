/*
 * Checks how a section keeps its pages and flows and how it is stored. One group of tests grows,
 * shrinks, splits and clones sections placed in the body and looks at page numbers, flow sharing
 * and what may open or close. The other group works on the 'pm' record: bytes are built by hand or
 * by the section's own writer, read into a section that has a page count but no pages, appended to
 * the body, and only then given pages whose header flags can be compared. Each test starts from a
 * freshly reset body whose first section is the usual subject.
 */
#include "tests/document/BodyTestSupport.h"

#include "foundation/BitSet.h"
#include "foundation/PointerSet.h"

namespace {

class SectionTest : public BodyTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the reset works on the body that body()
        // returns.
        BodyTest::SetUp();
        body()->ResetToNew();
    }

    // A layout of one fill frame: no flow slots at all.
    Layout* FillLayout()
    {
        LayoutBlueprint blueprint;
        blueprint.AddItem(FillItem(2));
        AddSteps(&blueprint, {{StepMakeGrid, 1000, 1000}, {StepPlaceFrame, 2, 1, 1}});
        return Layout::LayoutFromBlueprint(body(), &blueprint, LayoutOrdinary, "fill");
    }

    // A 'pm' record as the reader sees it.
    static ByteList PmRecord(int layoutIndex, int pages, std::vector<int> ids, int flagBits = -1, uint32_t flags = 0)
    {
        // The fields go out in the order the reader takes them: layout index, page count, number
        // of ids, the ids, then the optional header flags. The id count is written from the list
        // itself, so it always agrees with the ids that follow, even when it disagrees with the
        // layout's slots.
        ContentWriter writer;
        writer.stream.BeginChunk(Section::ChunkTagPm, Section::ChunkVersion);
        writer.stream.WriteUInt16(uint16_t(layoutIndex));
        writer.stream.WriteUInt16(uint16_t(pages));
        writer.stream.WriteUInt16(uint16_t(ids.size()));
        for (int id : ids)
            writer.stream.WriteUInt16(uint16_t(id));
        // A negative flagBits leaves the flag set out of the record altogether, which differs from
        // writing a set that is too short.
        if (flagBits >= 0)
        {
            BitSet set{uint32_t(flagBits)};
            // Bit 0 belongs to the first page. flagBits must stay at 32 or below, since flags is a
            // 32-bit value and a larger shift is undefined.
            for (int bit = 0; bit < flagBits; ++bit)
                set.Assign(uint32_t(bit), (flags >> bit) & 1);
            set.Write(writer.stream);
        }
        writer.stream.EndChunk();
        return writer.Bytes();
    }

    // The layout set holds just the given layout, so 1 is the one index that resolves. The section
    // returned is not in the body yet; callers append it before they create its pages.
    Section* ReadPm(const ByteList& bytes, Layout* layout, int32_t* error)
    {
        ContentReader reader(bytes);
        PointerSet layouts;
        layouts.Add(layout);
        Section* section = Section::Read(nullptr, &reader.stream, body(), &layouts, nullptr);
        *error = reader.stream.Error();
        return section;
    }

    static std::vector<int> HeaderFlags(Section* section)
    {
        std::vector<int> flags;
        for (Page* page = section->GetFirstPage(); page; page = page->GetNext())
            flags.push_back(page->GetHeaderFlag() ? 1 : 0);
        return flags;
    }
};

TEST_F(SectionTest, AppendingNoPagesChangesNothingAndRemovingTooManyRemovesAll)
{
    Section* section = body()->SectionAt(1);
    EXPECT_EQ(nullptr, section->AppendPages(0));
    EXPECT_EQ(1, section->GetPageCount());

    // AppendPages returns the first of the new pages, not the last: with one page present and two
    // added, that is page 2 of 3.
    Page* first = section->AppendPages(2);
    EXPECT_EQ(section->GetFirstPage()->GetNext(), first);
    EXPECT_EQ((std::vector<int>{1, 2, 3}), PageNumbers(section));
    EXPECT_TRUE(first->GetHeaderFlag());

    // Ten is more than the three pages present, so the count must stop at zero and both ends of
    // the page list must become null.
    section->RemoveLastPages(10);
    EXPECT_EQ(0, section->GetPageCount());
    EXPECT_EQ(nullptr, section->GetFirstPage());
    EXPECT_EQ(nullptr, section->GetLastPage());
    EXPECT_NE(nullptr, section->FlowAt(1)) << "the flows stay with the section";
}

TEST_F(SectionTest, ASectionWithoutSlotsMayOpenAndMayCloseWhenItHasPagesToSpare)
{
    Section* fill = AddSection(FillLayout(), 1);
    ASSERT_EQ(0, fill->SlotCount());
    EXPECT_TRUE(fill->CanOpenPage());
    EXPECT_FALSE(fill->CanClosePage());
    // With its single page the section refused to close one; the second page is the one to spare.
    fill->AppendPages(1);
    EXPECT_TRUE(fill->CanClosePage());
}

TEST_F(SectionTest, PageOpenAndCloseDependOnFlowsHeldByLaterSections)
{
    Section* first = body()->SectionAt(1);
    EXPECT_FALSE(first->CanOpenPage()) << "one section";
    EXPECT_FALSE(first->CanClosePage());

    Section* second = AddSection(ChainLayout(1), 1);
    EXPECT_FALSE(first->CanOpenPage()) << "no flow continues";
    InsertText(first->FlowAt(1), "text");
    EXPECT_FALSE(first->CanClosePage()) << "the text's last frame is not formatted empty";
    // Text alone does not block closing. What counts is whether the flow's frame on the last page
    // was formatted empty, so the answer turns true here with the text still in the flow.
    MarkFormattedEmpty(first->GetLastPage()->PageFrameOfSlot(1));
    EXPECT_TRUE(first->CanClosePage());

    // Both sections now hold the same flow, so it continues past the first section and a page may
    // open there.
    second->SetFlowAt(1, first->FlowAt(1));
    EXPECT_TRUE(first->CanOpenPage());
    // The frame is made dirty again so that the next check rests on the shared flow and not on the
    // earlier empty formatting.
    first->GetLastPage()->PageFrameOfSlot(1)->MarkDirty(1);
    EXPECT_TRUE(first->CanClosePage()) << "the later section holds the flow";
}

TEST_F(SectionTest, ALayoutWithFewerSlotsKeepsTheFlowsWithTextFirst)
{
    Section* three = AddSection(ChainLayout(3, LayoutOrdinary, false), 1);
    ASSERT_EQ(3, three->SlotCount());
    InsertText(three->FlowAt(1), "a");
    InsertText(three->FlowAt(3), "c");
    TextFlow* emptyFlow = three->FlowAt(2);

    // Three slots hold "a", nothing and "c". Two slots remain, so "c" moves from slot 3 to slot 2
    // and the empty flow is dropped; SlotOfFlow answers 0 for a flow the section does not hold.
    Section* two = three->CloneOnLayout(ChainLayout(2, LayoutOrdinary, false));
    ASSERT_EQ(2, two->SlotCount());
    EXPECT_EQ(three->FlowAt(1), two->FlowAt(1));
    EXPECT_EQ(three->FlowAt(3), two->FlowAt(2));
    EXPECT_EQ(0, two->SlotOfFlow(emptyFlow));

    // Going up from two slots to four keeps slots 1 and 2 as they were and fills the rest with new
    // flows, which is why SameFlows is false against the two-slot section.
    Section* four = two->CloneOnLayout(ChainLayout(4, LayoutOrdinary, false));
    EXPECT_EQ(two->FlowAt(1), four->FlowAt(1));
    EXPECT_EQ(two->FlowAt(2), four->FlowAt(2));
    ASSERT_NE(nullptr, four->FlowAt(4));
    EXPECT_TRUE(four->FlowAt(4)->IsEmpty()) << "new slots get new empty flows";
    EXPECT_TRUE(four->SameLayoutAndFlows(four));
    EXPECT_FALSE(four->SameFlows(two));
    // Unplaced copies hold no page and show nothing; they go without taking the shared flows.
    delete two;
    delete four;
    EXPECT_NE(nullptr, three->FlowAt(1)->FirstParagraph());
}

TEST_F(SectionTest, SplittingMovesThePageAndTheLaterOnesIntoANewSection)
{
    Section* section = body()->SectionAt(1);
    section->AppendPages(3);
    Page* third = section->GetFirstPage()->GetNext()->GetNext();
    // Of four pages, the third and fourth move over and are numbered 1 and 2 again. The new
    // section still has to be inserted into the body, directly after the old one, for the document
    // order to hold.
    Section* split = section->SplitAt(third);
    body()->InsertSectionAfter(split, section);

    EXPECT_EQ((std::vector<int>{1, 2}), PageNumbers(section));
    EXPECT_EQ((std::vector<int>{1, 2}), PageNumbers(split));
    EXPECT_EQ(split, third->GetSection());
    // GetNext ends at the section's last page, while NextInDocument goes on into the following
    // section.
    EXPECT_EQ(nullptr, section->GetLastPage()->GetNext());
    EXPECT_EQ(section->FlowAt(1), split->FlowAt(1));
    EXPECT_EQ(third, section->GetLastPage()->NextInDocument()) << "ordinary sections continue each other";
    EXPECT_EQ(section->GetLastPage(), third->PreviousInDocument());
    EXPECT_EQ(4, body()->CountPages());
}

TEST_F(SectionTest, PagesNoLongerInUseGoAndSoDoLaterSectionsThatShowNothing)
{
    Section* section = body()->SectionAt(1);
    section->AppendPages(2);
    Section* later = AddSection(ChainLayout(1), 1);
    // Counted while the later section still has its own flow, so that the loss of exactly one flow
    // shows at the end.
    const uint16_t flows = body()->CountFlows();
    Page* second = section->GetFirstPage()->GetNext();

    // Every page in use: nothing goes.
    Section::RemovePagesFrom(second);
    EXPECT_EQ(3, section->GetPageCount());

    // All the pages from the second onward must be formatted empty, including the one in the later
    // section. The first page is left alone, so its section and flow survive.
    MarkFormattedEmpty(second->PageFrameOfSlot(1));
    MarkFormattedEmpty(second->GetNext()->PageFrameOfSlot(1));
    MarkFormattedEmpty(later->GetFirstPage()->PageFrameOfSlot(1));
    Section::RemovePagesFrom(second);
    EXPECT_EQ(1, section->GetPageCount());
    EXPECT_EQ(1, body()->SectionCount()) << "the later section showed nothing";
    EXPECT_EQ(flows - 1, body()->CountFlows()) << "its flow, shown nowhere now, went with it";
}

TEST_F(SectionTest, TheRecordKeepsLayoutPagesSlotsAndHeaderFlags)
{
    Section* section = body()->SectionAt(1);
    section->AppendPages(2);
    section->GetFirstPage()->GetNext()->SetHeaderFlag(false);
    // The order of adding sets the stored index: the page setup layout takes 1 and the section's
    // layout 2. The same set serves for reading, so the index leads back to the same layout.
    PointerSet layouts;
    layouts.Add(body()->GetPageSetupSection()->GetLayout());
    layouts.Add(section->GetLayout());
    ContentWriter writer;
    section->Write(&writer.stream, &layouts);
    ASSERT_EQ(0, writer.stream.Error());
    const ByteList bytes = writer.Bytes();
    EXPECT_EQ(Hex("26 6D 70 01 00 62 63 61"), ByteList(bytes.begin(), bytes.begin() + 8))
        << "layout 2, three pages, one slot";

    ContentReader reader(bytes);
    Section* read = Section::Read(nullptr, &reader.stream, body(), &layouts, nullptr);
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(0, reader.stream.Error());
    EXPECT_EQ(section->GetLayout(), read->GetLayout());
    EXPECT_EQ(3, read->GetPageCount());
    EXPECT_EQ(nullptr, read->GetFirstPage()) << "pages are made later";
    // The stored id is a position among the body's flows, so reading into the same body must find
    // the very flow that was saved.
    EXPECT_EQ(body()->FlowAtIndex(section->FlowSaveId(section->FlowAt(1))), read->FlowAt(1));
    body()->AppendSection(read);
    read->CreateStoredPages();
    EXPECT_EQ((std::vector<int>{1, 0, 1}), HeaderFlags(read));
}

TEST_F(SectionTest, ARecordWithoutFlagsGivesEveryPageItsHeader)
{
    int32_t error = -1;
    Section* read = ReadPm(PmRecord(1, 2, {1}), body()->SectionAt(1)->GetLayout(), &error);
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(0, error);
    body()->AppendSection(read);
    read->CreateStoredPages();
    EXPECT_EQ((std::vector<int>{1, 1}), HeaderFlags(read));
}

TEST_F(SectionTest, FlagsShorterThanThePagesLeaveTheLaterPagesTheirHeader)
{
    int32_t error = -1;
    // One flag bit with value 0 covers page 1 only. Pages 2 and 3 lie beyond the set and keep
    // their header, giving 0, 1, 1.
    Section* read = ReadPm(PmRecord(1, 3, {1}, 1, 0), body()->SectionAt(1)->GetLayout(), &error);
    ASSERT_NE(nullptr, read);
    body()->AppendSection(read);
    read->CreateStoredPages();
    EXPECT_EQ((std::vector<int>{0, 1, 1}), HeaderFlags(read));
}

TEST_F(SectionTest, ALayoutIndexOutsideTheSetIsRefused)
{
    // With one layout in the set, 0 lies just below the valid range, 2 just above it and 500 far
    // outside.
    for (int index : {0, 2, 500})
    {
        int32_t error = -1;
        const uint16_t flows = body()->CountFlows();
        EXPECT_EQ(nullptr, ReadPm(PmRecord(index, 1, {1}), body()->SectionAt(1)->GetLayout(), &error)) << index;
        EXPECT_EQ(StreamOutOfRange, error) << index;
        EXPECT_EQ(flows, body()->CountFlows()) << "a refused record releases no flow";
    }
}

TEST_F(SectionTest, TheFlowTableAlwaysHasTheLayoutsSlotsEachWithAFlow)
{
    Layout* layout = ChainLayout(2, LayoutOrdinary, false);
    struct Case
    {
        std::vector<int> ids;
        bool firstIsFlowOne;
    } cases[] = {
        {{}, false},            // no ids: both slots padded
        {{1}, true},            // too few ids
        {{1, 999}, true},       // an id that names no flow
        {{1, 0, 2, 3}, true},   // surplus ids are ignored
    };
    for (const Case& c : cases)
    {
        int32_t error = -1;
        // The layout has two slots whatever the record lists, so ids 2 and 3 of the last case fall
        // beyond the table.
        Section* read = ReadPm(PmRecord(1, 1, c.ids), layout, &error);
        ASSERT_NE(nullptr, read);
        EXPECT_EQ(0, error);
        ASSERT_EQ(2, read->SlotCount());
        EXPECT_NE(nullptr, read->FlowAt(1));
        EXPECT_NE(nullptr, read->FlowAt(2));
        EXPECT_NE(nullptr, read->FlowAt(2)->FirstParagraph());
        // With no ids, slot 1 must get some flow other than flow 1; padding does not fall back on
        // the body's first flow.
        EXPECT_EQ(c.firstIsFlowOne, read->FlowAt(1) == body()->FlowAtIndex(1));
        // Each pass leaves its section in the body, so later cases run against a fuller body than
        // the first.
        body()->AppendSection(read);
        read->CreateStoredPages();
        EXPECT_NE(nullptr, read->GetFirstPage()->PageFrameOfSlot(2));
    }
}

TEST_F(SectionTest, AWrongVersionOrTagIsAStreamError)
{
    ContentWriter writer;
    // Both chunks are empty, so the error has to come from the chunk's header and not from a
    // missing field.
    writer.stream.BeginChunk(Section::ChunkTagPm, 2);
    writer.stream.EndChunk();
    int32_t error = -1;
    EXPECT_EQ(nullptr, ReadPm(writer.Bytes(), body()->SectionAt(1)->GetLayout(), &error));
    EXPECT_EQ(StreamBadVersion, error);

    ContentWriter other;
    other.stream.BeginChunk(ChunkTag('p', 's'), 1);
    other.stream.EndChunk();
    EXPECT_EQ(nullptr, ReadPm(other.Bytes(), body()->SectionAt(1)->GetLayout(), &error));
    EXPECT_EQ(StreamWrongTag, error);
}

TEST_F(SectionTest, SaveIdsCountOnlyFlowsOutsideObjects)
{
    TextFlow* first = body()->SectionAt(1)->FlowAt(1);
    TextFlow* inObject = FlowWithText("cell");
    inObject->SetFlags(TextFlow::FlagInline | TextFlow::FlagPlacementKnown, 0);
    TextFlow* third = FlowWithText("x");
    Section* section = body()->SectionAt(1);
    uint16_t ordinal = 0;
    // Counts the flows ahead of the object's flow, which must be in the body's list for the loop
    // to end. If two precede it, the flow after it gets id 3; counting the object's flow would
    // make that 4.
    for (TextFlow* flow = body()->FirstFlow(); flow != inObject; flow = flow->NextFlow())
        ++ordinal;
    EXPECT_EQ(ordinal + 1, section->FlowSaveId(third)) << "the object's flow is not counted";
    EXPECT_LT(section->FlowSaveId(first), section->FlowSaveId(third));
}

} // namespace
