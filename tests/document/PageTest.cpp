/*
 * Tests how pages and their page frames are linked: pages within a section and through the
 * document, page frames along a text flow. Each test starts from a new document whose first
 * section has one page, and adds sections with chained or separate frames as needed. A flow runs
 * through the frames of a page, on to the next page of its section, then to the next section that
 * holds the same flow. At the end of the chain a page may be added, which the inline case refuses.
 */
#include "tests/document/BodyTestSupport.h"

namespace {

class PageTest : public BodyTest
{
protected:
    void SetUp() override
    {
        BodyTest::SetUp();
        body()->ResetToNew();
    }

    // Follows the page's own list of frames, which is independent of the flow links and so can be
    // used to check them.
    static std::vector<PageFrame*> FramesOnPage(Page* page)
    {
        std::vector<PageFrame*> frames;
        for (PageFrame* pageFrame = page->GetFirstPageFrame(); pageFrame; pageFrame = pageFrame->GetNextOnPage())
            frames.push_back(pageFrame);
        return frames;
    }
};

TEST_F(PageTest, InsertingAPageRenumbersTheLaterOnesAndDeletingItRenumbersThemBack)
{
    Section* section = body()->SectionAt(1);
    section->AppendPages(4);
    Page* second = section->GetFirstPage()->GetNext();
    // The constructor links the new page in behind the given one. Numbers are brought up to date
    // by RecountPages, so call it after each insertion or deletion, before numbers are read.
    Page* inserted = new Page(section, second);
    section->RecountPages();
    EXPECT_EQ(3, inserted->GetNumberInSection());
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5, 6}), PageNumbers(section));
    EXPECT_TRUE(inserted->GetHeaderFlag());
    EXPECT_EQ(inserted, second->GetNext());
    EXPECT_EQ(second, inserted->GetPrevious());

    delete inserted;
    section->RecountPages();
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5}), PageNumbers(section));
    // Deleting the page must close the list in both directions; this checks the backward link.
    EXPECT_EQ(second->GetNext()->GetPrevious(), second);
}

TEST_F(PageTest, AChainOfThreeFramesRunsAcrossThePagesOfItsSection)
{
    Section* section = AddSection(ChainLayout(3), 2);
    // Three chained frames share one flow and thus take a single slot, which is found through the
    // head of the chain.
    ASSERT_EQ(1, section->SlotCount());
    Page* first = section->GetFirstPage();
    Page* second = first->GetNext();
    std::vector<PageFrame*> frames = FramesOnPage(first);
    ASSERT_EQ(3u, frames.size());
    EXPECT_EQ(frames[1], frames[0]->NextInFlow());
    EXPECT_EQ(frames[2], frames[1]->NextInFlow());
    EXPECT_EQ(section->GetLayout()->FlowHead(1), frames[0]->GetTextFrame());
    EXPECT_TRUE(frames[0]->IsFlowHead());
    EXPECT_FALSE(frames[1]->IsFlowHead());

    // The last frame of the chain on one page continues in the first frame on the next page, and
    // the way back must lead to the same frame.
    PageFrame* nextPage = frames[2]->NextInFlow();
    EXPECT_EQ(second->GetFirstPageFrame(), nextPage);
    EXPECT_EQ(frames[2], nextPage->PreviousInFlow());
    EXPECT_EQ(section->FlowAt(1), nextPage->FlowFromSection());
    // New page frames wait for formatting and a full repaint, but already have a start position in
    // the right flow.
    for (PageFrame* pageFrame : frames)
    {
        EXPECT_TRUE(pageFrame->Flags() & PageFrame::FlagDirty);
        EXPECT_TRUE(pageFrame->Flags() & PageFrame::FlagRepaintWhole);
        ASSERT_NE(nullptr, pageFrame->StartPos());
        EXPECT_EQ(section->FlowAt(1), pageFrame->StartPos()->Flow());
    }
}

TEST_F(PageTest, TheLastFrameOfTheDocumentGrowsItByAPage)
{
    Section* section = body()->SectionAt(1);
    PageFrame* last = section->GetLastPage()->PageFrameOfSlot(1);
    EXPECT_EQ(nullptr, last->NextInFlow());
    // NextInFlow only looks and returned null above; this call appends a page to the section when
    // the flow has nowhere to go.
    PageFrame* next = last->NextInFlowOrNewPage();
    ASSERT_NE(nullptr, next);
    EXPECT_EQ(2, section->GetPageCount());
    EXPECT_EQ(section->GetLastPage(), next->GetPage());
    EXPECT_EQ(2, next->GetPage()->GetNumberInSection());
    // Pages are stacked by the full paper height of 4208 plus the gap, not by the height of the
    // body.
    EXPECT_EQ(body()->FirstPage()->GetOrigin().y + 4208 + DocumentBody::PageGap, next->GetPage()->GetOrigin().y);
}

TEST_F(PageTest, AnOverflowingInlineFrameAddsNoPageButMarksTheFlow)
{
    Section* cell = new Section(body(), ChainLayout(1, LayoutInline));
    TextFlow* flow = FlowWithText("cell");
    cell->SetFlowAt(1, flow);
    cell->AppendPages(1);
    PageFrame* pageFrame = cell->GetFirstPage()->PageFrameOfSlot(1);
    // Callers must be ready for null here: an inline section stays at one page, and the overflow
    // is recorded as a flag on the flow instead.
    EXPECT_EQ(nullptr, pageFrame->NextInFlowOrNewPage());
    EXPECT_EQ(1, cell->GetPageCount());
    EXPECT_TRUE(flow->Flags() & TextFlow::FlagOverflow);
    delete cell;
}

TEST_F(PageTest, TwoSectionsHoldingOneFlowContinueIt)
{
    Section* first = body()->SectionAt(1);
    first->AppendPages(1);
    Section* middle = AddSection(ChainLayout(1), 1);
    // Passing false leaves the two frames unchained, so each has its own slot and slot 2 can be
    // given the first section's flow.
    Section* last = AddSection(ChainLayout(2, LayoutOrdinary, false), 2);
    TextFlow* flow = first->FlowAt(1);
    last->SetFlowAt(2, flow);

    PageFrame* end = first->LastPageFrameOfFlow(flow);
    PageFrame* continued = end->NextInFlow();
    ASSERT_NE(nullptr, continued);
    EXPECT_EQ(last->GetFirstPage(), continued->GetPage()) << "the middle section does not hold the flow";
    EXPECT_EQ(last->GetFirstPage()->PageFrameOfSlot(2), continued);
    EXPECT_EQ(end, continued->PreviousInFlow());
    EXPECT_NE(nullptr, middle->GetFirstPage());
    // Document order still passes through the middle section; only the order of the flow skips it.
    EXPECT_EQ(middle->GetFirstPage(), first->GetLastPage()->NextInDocument());
}

TEST_F(PageTest, PageAndFrameGeometryIsInDocumentUnits)
{
    Page* page = body()->FirstPage();
    PageFrame* pageFrame = page->PageFrameOfSlot(1);
    // Frame rectangles are relative to the page, so the page's origin is added to get document
    // positions.
    const POINT origin = page->GetOrigin();
    const IntRect frame = pageFrame->GetFrameRect();
    EXPECT_EQ(page->GetWidth(), frame.right - frame.left);
    EXPECT_EQ(origin.x + frame.left, pageFrame->GetOriginInDocument().x);
    const IntRect inner = pageFrame->InnerRect();
    // The inner rectangle is inset by 60 at the left and right only; the top stays where it is.
    EXPECT_EQ(frame.left + 60, inner.left);
    EXPECT_EQ(frame.right - 60, inner.right);
    EXPECT_EQ(frame.top, inner.top);
    EXPECT_EQ(origin.y + inner.top, pageFrame->GetTextRectInDocument().top);
    EXPECT_EQ(page->GetRect().right, origin.x + page->GetWidth());
    EXPECT_EQ(origin.x + 5, page->ToDocument(POINT{5, 7}).x);
    EXPECT_EQ(7, page->FromDocument(page->ToDocument(POINT{5, 7})).y);

    // The sheet is the paper page placed so that its body frame lies on this page.
    const IntRect sheet = page->GetSheetRect();
    EXPECT_EQ(origin.x - body()->GetPageSetupSection()->GetBodyLeft(), sheet.left);
    EXPECT_EQ(origin.y - body()->GetPageSetupSection()->GetBodyTop(), sheet.top);
    EXPECT_EQ(2973, sheet.right - sheet.left);
}

TEST_F(PageTest, DeletingATextFrameTakesItsPageFramesWithIt)
{
    Section* section = AddSection(ChainLayout(2, LayoutOrdinary, false), 2);
    TextFlow* second = section->FlowAt(2);
    // Text in the first flow keeps it distinct from the second, which is empty and may therefore
    // vanish with its frame.
    InsertText(section->FlowAt(1), "kept");
    TextFrame* frame = section->GetLayout()->FlowHead(2);
    const uint16_t flows = body()->CountFlows();
    ASSERT_TRUE(frame->CanDelete());
    section->GetLayout()->Grid()->DeleteFrame(frame);
    EXPECT_EQ(1u, FramesOnPage(section->GetFirstPage()).size());
    EXPECT_EQ(1u, FramesOnPage(section->GetLastPage()).size());
    // Slots count from 1, so 0 means that the section does not hold the flow.
    EXPECT_EQ(0, section->SlotOfFlow(second));
    EXPECT_EQ(flows - 1, body()->CountFlows()) << "the empty flow shown nowhere went";
}

} // namespace
