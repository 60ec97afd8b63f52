/*
 * Checks how text flows, pictures and placeholders behave when the grid around their frames
 * changes, and how pattern frames paint. The layout tests begin with one frame, split its cell by
 * adding grid lines, and then follow FlowHead and NextInFlow or the frames in grid order to see
 * what became of it. Flows are numbered from 1. BlueprintReplayFlag and PageDefaults are shared
 * beyond a single test, so a test that changes them puts them back. The painting tests build a
 * one-frame layout from a blueprint and compare the pixels as rows of letters.
 */
#include <gtest/gtest.h>

#include "document/BuiltinBlueprints.h"
#include "document/DibPicture.h"
#include "document/FillFrame.h"
#include "document/PageDefaults.h"
#include "document/PageBodyFrame.h"
#include "document/PageSetupSection.h"
#include "document/PictureFrame.h"
#include "document/PlaceholderFrame.h"
#include "document/Section.h"
#include "foundation/AttributeAccess.h"
#include "foundation/TextFlow.h"
#include "foundation/TextPos.h"
#include "shell/DocumentList.h"
#include "shell/PageDrawContext.h"
#include "tests/document/GridTestSupport.h"
#include "tests/document/LayoutTestSupport.h"
#include "tests/platform/GdiTestSupport.h"

namespace {

class FrameTest : public LayoutTest
{
protected:
    // Returns a flow that belongs to the body but is not yet assigned to a section. The first
    // paragraph has to exist before the insertion, because the text position is taken from it.
    // Each char becomes one CharCode, which suits plain ASCII text.
    TextFlow* FlowWithText(const char* text)
    {
        TextFlow* flow = new TextFlow(body());
        flow->CreateFirstParagraph();
        TextPos pos(flow->FirstParagraph(), 0);
        std::vector<CharCode> codes(text, text + strlen(text));
        pos.Insert(codes.data(), int(codes.size()), GetEmptyDeriv(true));
        return flow;
    }
};

TEST_F(FrameTest, SplittingATextCellContinuesTheFlowExceptInAnInlineLayout)
{
    struct Case
    {
        int32_t kind;
        bool replaying;
        // Flows expected after the split: 1 when the lower frame continues the upper one's flow, 2
        // when it starts a flow of its own.
        int flows;
    };
    // The flag matters to an inline layout only. There an ordinary split gives the lower cell a
    // second flow, while a split made during replay continues the first.
    for (const Case c : {Case{LayoutOrdinary, false, 1}, Case{LayoutInline, false, 2}, Case{LayoutInline, true, 1}})
    {
        Layout* layout = OneFrameLayout(1000, 800, c.kind);
        FrameGrid* grid = layout->Grid();
        TextFrame* upper = layout->FlowHead(1);
        // Set before the split, so that the new frame has margins other than the defaults to take
        // over.
        upper->SetMargins(FrameMargins(5, 6, 7, 8));
        // Raised for this one call and lowered before the first ASSERT, since a failing ASSERT
        // leaves the test at once and would carry the flag into later tests.
        BlueprintReplayFlag = c.replaying;
        grid->AddLine(grid->LeftBorder(), grid->RightBorder(), 300, 0);
        BlueprintReplayFlag = false;

        std::vector<Frame*> frames = FramesOf(grid);
        ASSERT_EQ(2u, frames.size());
        TextFrame* lower = static_cast<TextFrame*>(frames[1]);
        EXPECT_EQ(c.flows, layout->FlowCount()) << c.kind;
        if (c.flows == 1)
            EXPECT_EQ(lower, upper->NextInFlow());
        else
            EXPECT_EQ(lower, layout->FlowHead(2));
        EXPECT_EQ(FrameMargins(5, 6, 7, 8), lower->GetMargins());
        EXPECT_EQ(300, lower->Y());
        // The line at 300 cuts a cell 800 high, which leaves 800 - 300 = 500 for the lower frame.
        EXPECT_EQ(500, lower->Height());
        EXPECT_EQ(PlacementAdjusted, lower->GetTextPlacement());
        EXPECT_EQ("", CheckGrid(grid));
        Layout::Delete(layout);
    }
}

TEST_F(FrameTest, CopyOntoReplacesTheTargetByAFrameOfTheSourcesFlow)
{
    Layout* layout = OneFrameLayout(1000, 800, LayoutInline);
    FrameGrid* grid = layout->Grid();
    // In an inline layout this split gives the right cell flow 2, so the copy below has a flow to
    // remove.
    grid->AddLine(grid->TopBorder(), grid->BottomBorder(), 400, 0);
    ASSERT_EQ(2, layout->FlowCount());
    std::vector<Frame*> frames = FramesOf(grid);
    // Only the target gets margins. Finding them on the result shows that they stay with the cell
    // and are not taken from the source.
    frames[1]->SetMargins(FrameMargins(1, 2, 3, 4));

    // Use the returned frame from here on and not frames[1], which was read before the copy.
    Frame* result = grid->CopyCellContent(frames[0]->Cell(), frames[1]->Cell());

    ASSERT_NE(nullptr, result);
    EXPECT_EQ(result, FramesOf(grid)[1]);
    // The target was the only frame of flow 2, so that flow goes with it, and the new frame
    // follows the source in flow 1.
    EXPECT_EQ(1, layout->FlowCount());
    EXPECT_EQ(result, layout->FlowHead(1)->NextInFlow());
    EXPECT_EQ(FrameMargins(1, 2, 3, 4), result->GetMargins());
    Layout::Delete(layout);
}

TEST_F(FrameTest, SplittingAPictureWithoutUsableDataLeavesALostPlaceholder)
{
    Layout* layout = OneFrameLayout(1000, 800, LayoutInline);
    FrameGrid* grid = layout->Grid();
    GridNode* cell = grid->TopBorder()->First();
    // The cell's text frame has to go before another frame is put there. The node itself outlives
    // its frame, so cell can be used again on the next line.
    layout->DeleteFrame(cell->GetFrame());
    // The frame attaches itself to the cell, so no pointer is kept. A null block of length 0 gives
    // it nothing that could be divided between two cells.
    new PictureFrame(cell, DibPicture::CreateFromBlock(nullptr, 0));
    grid->AddLine(grid->LeftBorder(), grid->RightBorder(), 400, 0);
    std::vector<Frame*> frames = FramesOf(grid);
    ASSERT_EQ(2u, frames.size());
    // The original keeps its type even though it has no data. Only the cell made by the split
    // receives the placeholder.
    EXPECT_EQ(ContentBitmap, frames[0]->ContentType());
    ASSERT_EQ(ContentPlaceholder, frames[1]->ContentType());
    EXPECT_TRUE(static_cast<PlaceholderFrame*>(frames[1])->IsLost());
    EXPECT_FALSE(layout->HasNoLostPictures());
    Layout::Delete(layout);
}

TEST_F(FrameTest, NewFramesJoinTheRingAfterItsHeadSoABackwardWalkMeetsTheOldestFirst)
{
    Layout* layout = OneFrameLayout(900, 900);
    FrameGrid* grid = layout->Grid();
    // This first cuts 0..900 into 0..600 and 600..900. The next line cuts the left part at 300, so
    // the frames are made with left edges 0, 600 and 300.
    grid->AddLine(grid->TopBorder(), grid->BottomBorder(), 600, 0);
    grid->AddLine(grid->TopBorder(), grid->BottomBorder(), 300, 0);
    // Grid order is by position; the frames were made left, right, middle.
    std::vector<int32_t> lefts;
    FrameRing* head = layout->FrameRingHead();
    // The head is a link without a role as a frame here: the walk starts beside it and stops on
    // reaching it again, before GetFrame is called on it.
    for (FrameRing* link = head->Backward(); link != head; link = link->Backward())
        lefts.push_back(link->GetFrame()->OuterRect().left);
    EXPECT_EQ((std::vector<int32_t>{0, 600, 300}), lefts);
    Layout::Delete(layout);
}

TEST_F(FrameTest, TheOnlyFrameOfAFlowMayGoOnlyWhenNoTextAndNotTheLastFlowIsLost)
{
    Layout* layout = OneFrameLayout(1000, 800);
    Section* section = new Section(body(), layout);
    body()->AppendSection(section);
    TextFrame* frame = layout->FlowHead(1);

    TextFlow* only = new TextFlow(body());
    only->CreateFirstParagraph();
    section->SetFlowAt(1, only);
    // Without this frame the body would have no flow left at all, so even an empty flow keeps it.
    EXPECT_FALSE(frame->CanDelete()) << "the body's only flow";

    // The new flow only has to exist in the body. The frame still shows the empty one, so nothing
    // is lost with it.
    TextFlow* other = FlowWithText("x");
    EXPECT_TRUE(frame->CanDelete()) << "an empty flow beside another";

    // The same frame now shows the flow holding "x", and no other layout does.
    section->SetFlowAt(1, other);
    EXPECT_FALSE(frame->CanDelete()) << "text shown nowhere else";

    Layout* second = OneFrameLayout(1000, 800);
    Section* elsewhere = new Section(body(), second);
    body()->AppendSection(elsewhere);
    // Both layouts now show one flow, so the text stays visible when either frame goes.
    elsewhere->SetFlowAt(1, other);
    EXPECT_TRUE(frame->CanDelete()) << "text also shown on another layout";

    // A frame with a successor in its flow may always go.
    layout->Grid()->AddLine(layout->Grid()->LeftBorder(), layout->Grid()->RightBorder(), 400, 0);
    // Takes the text off the second layout again, so the answer below can rest only on the
    // successor that the split created.
    elsewhere->SetFlowAt(1, nullptr);
    EXPECT_TRUE(frame->CanDelete());
    EXPECT_TRUE(layout->Grid()->CanDeleteLine(layout->Grid()->LastLine()));
}

TEST_F(FrameTest, RemovingAFlowHeadMovesTheHeadOnOrRenumbersLaterFlows)
{
    Layout* layout = OneFrameLayout(900, 900, LayoutInline);
    FrameGrid* grid = layout->Grid();
    // Three flows, then a flow of three frames made by splitting flow 1 while replaying.
    grid->AddLine(grid->TopBorder(), grid->BottomBorder(), 300, 0);
    // Cuts the column 300..900 at 600, so the three columns hold flows 1, 2 and 3.
    grid->AddLine(grid->TopBorder(), grid->BottomBorder(), 600, 0);
    ASSERT_EQ(3, layout->FlowCount());
    // Kept as pointers, because the numbers shift once flow 2 is gone.
    TextFrame* flow2 = layout->FlowHead(2);
    TextFrame* flow3 = layout->FlowHead(3);
    // While this is set, splitting the left column lengthens flow 1. Otherwise each split would
    // add a flow in this inline layout.
    BlueprintReplayFlag = true;
    GridLine* left = grid->LeftBorder();
    GridLine* column = grid->FirstLine();
    // Looks the line up by its position, so the test does not depend on the order in which the
    // grid lists its lines.
    while (column && column->Position() != 300)
        column = column->Next();
    // Both lines end at the column at 300, so they cut only the left column, into 0..300, 300..600
    // and 600..900.
    grid->AddLine(left, column, 300, 0);
    grid->AddLine(left, column, 600, 0);
    BlueprintReplayFlag = false;
    TextFrame* head = layout->FlowHead(1);
    TextFrame* second = head->NextInFlow();
    ASSERT_NE(nullptr, second);
    ASSERT_NE(nullptr, second->NextInFlow());

    // Flow 1 still has two frames, so its second one becomes the head and the number of flows
    // stays 3.
    layout->DeleteFrame(head);
    EXPECT_EQ(second, layout->FlowHead(1));
    EXPECT_EQ(3, layout->FlowCount());

    // This was the only frame of flow 2. The flow disappears and flow 3 moves down to number 2,
    // leaving no head at 3.
    layout->DeleteFrame(flow2);
    EXPECT_EQ(2, layout->FlowCount());
    EXPECT_EQ(flow3, layout->FlowHead(2));
    EXPECT_EQ(2, layout->FlowNumberOf(flow3));
    EXPECT_EQ(nullptr, layout->FlowHead(3));
    Layout::Delete(layout);
}

TEST_F(FrameTest, DeletingAMiddleFrameRelinksItsFlow)
{
    Layout* layout = OneFrameLayout(900, 900);
    FrameGrid* grid = layout->Grid();
    grid->AddLine(grid->LeftBorder(), grid->RightBorder(), 300, 0);
    // Cuts the lower cell 300..900, so the single flow runs through three frames from top to
    // bottom.
    grid->AddLine(grid->LeftBorder(), grid->RightBorder(), 600, 0);
    TextFrame* head = layout->FlowHead(1);
    TextFrame* middle = head->NextInFlow();
    TextFrame* last = middle->NextInFlow();
    ASSERT_NE(nullptr, last);
    layout->DeleteFrame(middle);
    EXPECT_EQ(last, head->NextInFlow());
    EXPECT_EQ(1, layout->FlowNumberOf(last));
    // The layout keeps its own list of text frames apart from the flow's chain. The deleted frame
    // must leave both, so 3 - 1 = 2 remain here.
    int listed = 0;
    for (TextFrame* frame = layout->FirstTextFrame(); frame; frame = frame->NextInLayout())
        ++listed;
    EXPECT_EQ(2, listed);
    Layout::Delete(layout);
}

TEST_F(FrameTest, ChangingThePageBodyResizesEverySection)
{
    // The body frame finds its body among the open documents.
    PushDocument(&document);
    PageDefaults.paperIndex = 1;
    PageDefaults.marginDivisor = 10;
    // Called after the page defaults are set, as it is again after they are restored at the end.
    BuiltinBlueprints();
    PageSetupSection* pageSetup = new PageSetupSection(body());
    body()->SetPageSetupSection(pageSetup);
    Frame* bodyFrame = body()->GetPageBodyFrame();
    ASSERT_NE(nullptr, bodyFrame);
    ASSERT_EQ(ContentPageBody, bodyFrame->ContentType());
    // The two layouts differ in size from each other, so equal sizes afterwards must come from the
    // resizing.
    Layout* first = OneFrameLayout(100, 100);
    Layout* second = OneFrameLayout(200, 300);
    body()->AppendSection(new Section(body(), first));
    body()->AppendSection(new Section(body(), second));

    GridLine* top = nullptr;
    GridLine* bottom = nullptr;
    GridLine* left = nullptr;
    GridLine* right = nullptr;
    bodyFrame->CellLines(&top, &bottom, &left, &right);
    pageSetup->GetLayout()->Grid()->MoveLine(right, right->Position() - 100);

    // Read after the move, so these are the new measures that both section layouts must have taken
    // over.
    const int32_t width = bodyFrame->CellWidth();
    const int32_t height = bodyFrame->CellHeight();
    EXPECT_EQ(right->Position() - left->Position(), width);
    for (Layout* layout : {first, second})
    {
        EXPECT_EQ(width, layout->Width());
        EXPECT_EQ(height, layout->Height());
    }
    PageDefaults = PageDefaultValues();
    BuiltinBlueprints();
}

// Paints one frame of the given pattern into a canvas at one pixel per document unit.
class FramePaintTest : public LayoutTest
{
protected:
    // The starting colour is none of those listed in Paint, so an untouched pixel is not taken for
    // a painted one.
    FramePaintTest() : canvas(12, 12, RGB(1, 2, 3))
    {
        mapping.AttachDC(canvas.dc());
        // With as many units to the inch as the device has pixels, one document unit maps to one
        // pixel.
        mapping.SetUnitsPerInch(mapping.logPixelsX);
    }

    // The blueprint takes the item and is destroyed on return, so the layout must be complete by
    // then.
    Layout* PatternLayout(BlueprintItem* item)
    {
        LayoutBlueprint blueprint;
        blueprint.AddItem(item);
        AddSteps(&blueprint, {{StepMakeGrid, 12, 12}, {StepPlaceFrame, 2, 1, 1}});
        return Layout::LayoutFromBlueprint(body(), &blueprint, LayoutInline, nullptr);
    }

    // The pixels stay in the canvas, so the layout can be deleted before they are read. Calls
    // within one test share that canvas, and each needs a new item.
    std::string Paint(BlueprintItem* item)
    {
        Layout* layout = PatternLayout(item);
        PageDrawContext context(&mapping, IntRect(0, 0, 11, 11));
        FramesOf(layout->Grid())[0]->Paint(&context);
        Layout::Delete(layout);
        return canvas.Picture({{RGB(255, 255, 255), '.'},
                               {RGB(0, 0, 0), '#'},
                               {RGB(255, 0, 0), 'r'},
                               {RGB(0, 255, 0), 'g'},
                               {RGB(192, 192, 192), 'l'}});
    }

    // Declared before the mapping, which uses its device context. Members are destroyed in reverse
    // order, so the mapping goes first.
    Canvas canvas;
    ViewMapping mapping{true};
};

TEST_F(FramePaintTest, PatternsWithoutABrushPaintWhite)
{
    // The picture may hold only white pixels and row ends. One other letter makes
    // find_first_not_of return its position instead of npos.
    for (int pattern : {0, 5, 15, 22, -1})
        EXPECT_EQ(std::string::npos, Paint(FillItem(pattern)).find_first_not_of(".\n")) << pattern;
    EXPECT_EQ(std::string::npos, Paint(FillItem(FillLightGray)).find_first_not_of("l\n"));
}

TEST_F(FramePaintTest, PatternTwentyOneHatchesBackwardDiagonals)
{
    const std::string picture = Paint(FillItem(FillBackwardDiagonal));
    ASSERT_NE(std::string::npos, picture.find('#'));
    // A backward diagonal rises from left to right: each black pixel continues one row down and
    // one column left.
    const int rowLength = 13;
    int continued = 0;
    int checked = 0;
    // The last row and the first column are left out, as they have no pixel below and to the left.
    // A black pixel at row 3, column 5 has index 3 * 13 + 5 = 44 and needs another at 4 * 13 + 4 =
    // 56.
    for (int y = 0; y + 1 < 12; ++y)
        for (int x = 1; x < 12; ++x)
            if (picture[y * rowLength + x] == '#')
            {
                ++checked;
                continued += picture[(y + 1) * rowLength + x - 1] == '#';
            }
    // Without this, a picture with black only in the skipped pixels would pass as 0 equal to 0.
    EXPECT_GT(checked, 0);
    EXPECT_EQ(checked, continued);
    EXPECT_EQ(std::string::npos, picture.find_first_not_of(".#\n"));
}

TEST_F(FramePaintTest, PlaceholdersAreLightGrayCrossedRedWhenLost)
{
    BlueprintItem* lost = new BlueprintItem(ContentPlaceholder);
    lost->SetLost(1);
    const std::string red = Paint(lost);
    EXPECT_EQ('r', red[0]);
    // Row 5, column 5 lies on the diagonal from the top left corner.
    EXPECT_EQ('r', red[5 * 13 + 5]);
    // The device rectangle's right edge lies just outside the frame.
    EXPECT_EQ('r', red[1 * 13 + 11]);
    // Row 11, column 1 lies on the other diagonal, where row and column add up to 12. It starts at
    // column 12, one past the last pixel.
    EXPECT_EQ('r', red[11 * 13 + 1]);
    // Row 0, column 5 is on neither diagonal, so the gray ground shows.
    EXPECT_EQ('l', red[0 * 13 + 5]);
    EXPECT_EQ(std::string::npos, red.find('g'));

    // An item not marked as lost gets the same cross in green, with no red at all.
    const std::string green = Paint(new BlueprintItem(ContentPlaceholder));
    EXPECT_EQ('g', green[0]);
    EXPECT_EQ(std::string::npos, green.find('r'));
}

} // namespace
