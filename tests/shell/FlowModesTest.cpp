// The set-flow and exchange-flow mouse modes through the real mouse path, on a table of three
// cells in the text: a rubber line from one cell to another joins the target to the source's
// flow or swaps the two cells' frames.
#include "tests/shell/MouseModeTestSupport.h"

#include "document/FillFrame.h"
#include "document/FlowFormatting.h"
#include "document/Frame.h"
#include "document/FrameGrid.h"
#include "document/InlineSection.h"
#include "document/Layout.h"
#include "document/PageSetupSection.h"
#include "document/TextFrame.h"
#include "editing/LayoutCommands.h"
#include "tests/document/GridTestSupport.h"

namespace {

constexpr int SetFlowModeNumber = 9;
constexpr int ExchangeFlowModeNumber = 10;
constexpr int CellWidth = 480;
constexpr int CellHeight = 360;
constexpr char NoDestination[] =
    "この操作を行うと、対象となる文の行き先がなくなります。文の内容を削除してから再度操作してください。";

class FlowModesTest : public MouseModeTest
{
protected:
    void SetUp() override
    {
        MouseModeTest::SetUp();
        Open("abc\ndef");
        TextPos where = Pos(1, 1);
        table_ = AnchoredLayout::CreateTable(document_->GetBody(), &where, 3 * CellWidth, CellHeight, 3, 1);
        AppendText(table_->PrivateSection()->FlowAt(1), "left", plain);
        AppendText(table_->PrivateSection()->FlowAt(2), "mid", plain);
        for (int slot = 1; slot <= 2; ++slot)
            ReformatWholeFlow(table_->PrivateSection()->FlowAt(slot));
        document_->GetBody()->FormatAll();
        document_->GetBody()->SetModified(false);
    }
    void EnterMode(int mode)
    {
        SelectMouseMode(mode);
        Repaint(window_);
    }

    Page* TablePage() const
    {
        Page* page = table_->GetInlineSection()->GetPage();
        page->LocateInView(window_);
        return page;
    }
    FrameGrid* Grid() const { return TablePage()->GetLayout()->Grid(); }
    GridNode* Cell(int column) const
    {
        return Grid()->CellAt(GridPoint{column * CellWidth + CellWidth / 2, CellHeight / 2});
    }
    POINT At(int column) const { return ClientOnPage(TablePage(), column * CellWidth + CellWidth / 2, CellHeight / 2); }

    void ExpectSound()
    {
        EXPECT_EQ("", CheckGrid(Grid()));
        EXPECT_EQ(0, FlowJoinFlag);
        EXPECT_TRUE(ScreenIsFresh());
    }

    AnchoredLayout* table_ = nullptr;
};

TEST_F(FlowModesTest, SetFlowJoinsADeletableTargetAndRefusesTheRest)
{
    EnterMode(SetFlowModeNumber);
    Frame* before[3] = {Cell(0)->GetFrame(), Cell(1)->GetFrame(), Cell(2)->GetFrame()};
    struct Case
    {
        const char* name;
        POINT to;
        bool message;
    };
    const Case refused[] = {
        {"the source cell itself", At(0), false},
        {"a target whose text has no other place", At(1), true},
        {"off the table's page", ClientAt(Pos(0, 1)), false},
    };
    for (const Case& c : refused)
    {
        SCOPED_TRACE(c.name);
        ClearMessages();
        EXPECT_EQ(1, Beeps([&] { Drag(At(0), c.to); }));
        EXPECT_EQ(c.message, WasShown(NoDestination));
        for (int n = 0; n < 3; ++n)
            EXPECT_EQ(before[n], Cell(n)->GetFrame());
        EXPECT_EQ(CursorFlowOff, CurrentCursor);
        ExpectSound();
    }
    EXPECT_FALSE(document_->GetBody()->IsModified());

    // A fill cell may give way: it becomes the next frame of the left cell's flow.
    GridNode* right = Cell(2);
    delete right->GetFrame();
    right->SetFrame(new FillFrame(right, 1));
    Repaint(window_);
    PressAndDrag(At(0), At(2));
    EXPECT_EQ(CursorFlowTo, CurrentCursor);
    const ClientShot line = Shot(window_);
    SaveClient(window_, "set-flow-line");
    EXPECT_EQ(RGB(0, 0, 0), line((At(0).x + At(2).x) / 2, At(0).y));
    Repaint(window_);
    EXPECT_EQ(line.screen.pixels, Shot(window_).screen.pixels);
    EXPECT_EQ(0, Beeps([&] { Release(At(2)); }));
    Frame* joined = Cell(2)->GetFrame();
    ASSERT_EQ(ContentText, joined->ContentType());
    EXPECT_EQ(joined, static_cast<TextFrame*>(Cell(0)->GetFrame())->NextInFlow());
    EXPECT_TRUE(document_->GetBody()->IsModified());
    document_->GetBody()->FormatAll();
    ExpectSound();
}

TEST_F(FlowModesTest, ExchangeFlowSwapsTheTwoCellsFrames)
{
    EnterMode(ExchangeFlowModeNumber);
    Frame* left = Cell(0)->GetFrame();
    Frame* middle = Cell(1)->GetFrame();
    EXPECT_EQ(1, Beeps([&] { Drag(At(1), At(1)); }));
    EXPECT_EQ(CursorEx, CurrentCursor);
    EXPECT_EQ(left, Cell(0)->GetFrame());

    PressAndDrag(At(0), At(1));
    EXPECT_EQ(CursorExFromTo, CurrentCursor);
    EXPECT_EQ(0, Beeps([&] { Release(At(1)); }));
    EXPECT_EQ(middle, Cell(0)->GetFrame());
    EXPECT_EQ(left, Cell(1)->GetFrame());
    EXPECT_EQ(CursorEx, CurrentCursor);
    EXPECT_TRUE(document_->GetBody()->IsModified());
    document_->GetBody()->FormatAll();
    ExpectSound();
    SaveClient(window_, "exchange-flow-done");
}


// The page body of the page setup is where the body pages lie: no flow is set into it or from it,
// and it is swapped with no other cell. The body's edge pixel finds the body cell of the
// page-setup grid, not the body page.
TEST_F(FlowModesTest, ThePageBodyIsNoFlowTargetSourceOrExchangePartner)
{
    // The whole sheet in view, so that no drag scrolls.
    MoveWindow(window_->GetHandle(), 0, 0, 900, 1200, TRUE);
    EnterMode(SetFlowModeNumber);
    PageSetupSection* setup = document_->GetBody()->GetPageSetupSection();
    Page* paper = setup->GetPaperPage();
    FrameGrid* grid = paper->GetLayout()->Grid();
    Frame* body = setup->GetBodyFrame();
    ASSERT_EQ(ContentPageBody, body->ContentType());
    // The body's right edge moved onto a pixel, as a move-line drag would put it.
    ViewMapping* view = window_->GetView();
    const POINT origin = paper->GetOrigin();
    const int edgeX = view->DeviceToDocX(view->DocToDeviceX(origin.x + body->OuterRect().right)) - origin.x;
    GridLine *top, *bottom, *left, *right;
    body->CellLines(&top, &bottom, &left, &right);
    grid->MoveLine(right, edgeX);
    setup->MarginsFromBodyFrame();
    document_->GetBody()->FormatAll();
    document_->GetBody()->SetModified(false);
    Repaint(window_);
    const IntRect cell = body->OuterRect();
    ASSERT_EQ(edgeX, cell.right);
    const GridPoint inHeader = {(cell.left + cell.right) / 2, cell.top / 2};
    const GridPoint inBody = {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
    const POINT header = ClientOnPage(paper, inHeader.x, inHeader.y);
    const POINT edge = ClientOnPage(paper, cell.right, inBody.y);
    Frame* headerFrame = grid->CellAt(inHeader)->GetFrame();
    ASSERT_NE(body, headerFrame);
    // That pixel lies off the body page, in the body cell of the page-setup grid.
    ASSERT_EQ(paper, window_->GetInnermostPageAt(view->DeviceToDocPoint(edge)));
    ASSERT_EQ(body, grid->CellAt(GridPoint{cell.right, inBody.y})->GetFrame());
    auto linesText = [grid] {
        std::string text;
        for (GridLine* line : Lines(grid))
            text += std::to_string(line->Orientation()) + "@" + std::to_string(line->Position()) + " ";
        return text;
    };
    const std::string lines = linesText();
    struct Case
    {
        const char* name;
        int mode;
        POINT from;
        POINT to;
    } cases[] = {
        {"set-flow from the header onto the body's edge", SetFlowModeNumber, header, edge},
        {"set-flow from the body's edge into the header", SetFlowModeNumber, edge, header},
        {"exchange of the header with the body's edge", ExchangeFlowModeNumber, header, edge},
        {"exchange of the body's edge with the header", ExchangeFlowModeNumber, edge, header},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EnterMode(c.mode);
        PressAndDrag(c.from, c.to);
        MouseModeContext* context = document_->GetMouseModeContext();
        const FlowDrag& drag = c.mode == SetFlowModeNumber ? context->flowDrag : context->exchangeDrag;
        ASSERT_NE(nullptr, drag.target);
        EXPECT_TRUE(drag.source->GetFrame() == body || drag.target->GetFrame() == body);
        EXPECT_EQ(1, Beeps([&] { Release(c.to); }));
        EXPECT_EQ(body, setup->GetBodyFrame());
        EXPECT_EQ(body, grid->CellAt(inBody)->GetFrame());
        EXPECT_EQ(headerFrame, grid->CellAt(inHeader)->GetFrame());
        EXPECT_EQ("", CheckGrid(grid));
        EXPECT_FALSE(document_->GetBody()->IsModified());
        // The next paint places the body pages by the page body.
        Repaint(window_);
        EXPECT_EQ(cell.top, setup->GetBodyTop());
    }
    EXPECT_EQ(lines, linesText());

    // Chosen in the select-frame mode, the page body is replaced by no frame command.
    EnterMode(2);
    Click(edge);
    MouseModeContext* context = document_->GetMouseModeContext();
    ASSERT_EQ(1, context->FrameSelection()->Count());
    ASSERT_EQ(body, static_cast<GridNode*>(context->FrameSelection()->ItemAt(1))->GetFrame());
    for (int command : {FrameCutCommand, FrameFillCommand, FrameNewFlowCommand})
    {
        SCOPED_TRACE(command);
        ClearMessages();
        Route(command);
        EXPECT_TRUE(WasShown(NoDestination));
        EXPECT_EQ(body, setup->GetBodyFrame());
        EXPECT_EQ(body, grid->CellAt(inBody)->GetFrame());
        Repaint(window_);
        EXPECT_EQ(cell.top, setup->GetBodyTop());
    }
}

} // namespace
