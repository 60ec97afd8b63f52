// The move-line mouse mode through the real mouse path: lines and segments moved, the body's
// edge moved as the page-setup layout's lines, Ctrl selections, and inline tables resized by a
// corner, by a border and, with Alt, grown by an inner line.
#include "tests/shell/MouseGestureSupport.h"

#include "editing/MoveLineMode.h"
#include "foundation/BorderTable.h"
#include "foundation/CharCode.h"
#include "foundation/Paragraph.h"

namespace {

class MoveLineModeTest : public MouseGestureTest
{
protected:
    void SetUp() override
    {
        MouseGestureTest::SetUp();
        Open("abc def\nghi", 0x211B, 660, 600, 50);
    }

    // A horizontal line at y and a vertical line at x across the whole body grid.
    void AddCross(int x, int y)
    {
        FrameGrid* grid = BodyGrid();
        ASSERT_NE(nullptr, grid->AddLine(grid->LeftBorder(), grid->RightBorder(), y, uint16_t(PlainLineKind)));
        ASSERT_NE(nullptr, grid->AddLine(grid->TopBorder(), grid->BottomBorder(), x, uint16_t(PlainLineKind)));
        document_->GetBody()->FormatAll();
        Repaint(window_);
    }

    // A line across a table's grid from border to border, the document laid out and painted.
    void AddTableLine(FrameGrid* grid, bool horizontal, int position)
    {
        GridLine* from = horizontal ? grid->LeftBorder() : grid->TopBorder();
        GridLine* to = horizontal ? grid->RightBorder() : grid->BottomBorder();
        ASSERT_NE(nullptr, grid->AddLine(from, to, position, uint16_t(PlainLineKind)));
        document_->GetBody()->FormatAll();
        Repaint(window_);
    }

    // A press, a drag away and back to the press point, and the release there.
    static void DragAwayAndBack(POINT from, POINT away)
    {
        pn::testing::AdvanceClock(1000);
        pn::testing::MouseMove(from);
        pn::testing::MouseDown(from);
        for (int n = 1; n <= 3; ++n)
            pn::testing::MouseMove(POINT{from.x + (away.x - from.x) * n / 3, from.y + (away.y - from.y) * n / 3});
        for (int n = 2; n >= 0; --n)
            pn::testing::MouseMove(POINT{from.x + (away.x - from.x) * n / 3, from.y + (away.y - from.y) * n / 3});
        pn::testing::MouseUp(from);
        pn::testing::RunUntilIdle();
    }
    // The window's client point over a page point, packed as a mouse message carries it.
    LPARAM ClientParam(Page* page, int x, int y) const
    {
        ViewMapping* view = window_->GetView();
        const POINT origin = page->GetOrigin();
        return MAKELPARAM(WORD(short(view->DocToDeviceX(origin.x + x))), WORD(short(view->DocToDeviceY(origin.y + y))));
    }

    // One device pixel at the zoom of these tests, in document units, rounded up.
    static constexpr int Pixel = 8;
    static GridPoint SizeOf(AnchoredLayout* table) { return table->GetPage()->GetLayout()->Grid()->Extent(); }
};

TEST_F(MoveLineModeTest, ALineMovesWholeAndWithShiftOnlyTheSegmentUnderThePointer)
{
    AddCross(1200, 1600);
    // While dragging, the line shows at the pointer across the whole width of the body.
    const ClientShot before = Shot(window_);
    DragTo(OnBody(600, 1600), OnBody(600, 1900));
    EXPECT_GT(BlackRun(OnBody(0, 1900), OnBody(2407, 1900)), 90);
    ExpectOverlayOnTheFeedback(before);
    SaveClient(window_, "move-line-drag");
    pn::testing::MouseUp(OnBody(600, 1900));
    pn::testing::RunUntilIdle();
    ExpectNothingLeftOnScreen();
    const int moved = PageY(page_, 1900);
    EXPECT_EQ("H 0-2407 at 0; H 0-2407 at 3358; V 0-3358 at 0; V 0-3358 at 2407; H 0-2407 at " +
                  std::to_string(moved) + "; V 0-3358 at 1200",
              LinesText(BodyGrid()));
    EXPECT_EQ(0, context_->moveLine.state);
    EXPECT_TRUE(document_->GetBody()->IsModified());
    ExpectSoundGrids();

    // Shift: only the piece right of the vertical line goes up.
    pn::testing::SetKeyState(VK_SHIFT, true);
    Drag(OnBody(1800, moved), OnBody(1800, 1000));
    pn::testing::SetKeyState(VK_SHIFT, false);
    const std::string lines = LinesText(BodyGrid());
    EXPECT_NE(std::string::npos, lines.find("H 0-1200 at " + std::to_string(moved))) << lines;
    EXPECT_NE(std::string::npos, lines.find("H 1200-2407 at " + std::to_string(PageY(page_, 1000)))) << lines;
    ExpectSoundGrids();

    // A press and release without a move, and a press away from every line, only beep.
    const int beeps = pn::testing::BeepCount();
    Click(OnBody(600, moved));
    Click(OnBody(600, 2500));
    EXPECT_EQ(beeps + 2, pn::testing::BeepCount());
    EXPECT_EQ(lines, LinesText(BodyGrid()));
    ExpectSoundGrids();
}

TEST_F(MoveLineModeTest, ADraggedSegmentSnapsOntoAParallelLineAndJoinsIt)
{
    AddCross(1200, 1600);
    FrameGrid* grid = BodyGrid();
    ASSERT_NE(nullptr, grid->AddLine(LineAt(grid, 1, 1600), grid->BottomBorder(), 1800, uint16_t(PlainLineKind)));
    // The upper piece of the line at 1200, with Shift, to beside the lower line at 1800: the
    // pointer comes near that line below the crossing.
    pn::testing::SetKeyState(VK_SHIFT, true);
    DragTo(OnBody(1200, 400), OnBody(1190, 400), 1);
    EXPECT_EQ(CursorGrabH, pn::testing::CurrentCursor());
    pn::testing::MouseMove(OnBody(1830, 1700));
    pn::testing::RunUntilIdle();
    EXPECT_EQ(CursorGrabHA, pn::testing::CurrentCursor());
    pn::testing::MouseUp(OnBody(1830, 1700));
    pn::testing::RunUntilIdle();
    pn::testing::SetKeyState(VK_SHIFT, false);
    // The two pieces at 1800 became one line; the lower piece at 1200 stays.
    const std::string lines = LinesText(grid);
    EXPECT_NE(std::string::npos, lines.find("V 0-3358 at 1800")) << lines;
    EXPECT_NE(std::string::npos, lines.find("V 1600-3358 at 1200")) << lines;
    ExpectSoundGrids();
}

TEST_F(MoveLineModeTest, TheBodysEdgeMovesAsThePageSetupLinesAndKeepsTheBodyOpen)
{
    const int top = PageSetup()->GetBodyTop();
    const int bottom = top + BodyGrid()->Extent().y;
    // The body's top border is grabbed on the body page; the body frame's line moves.
    Drag(OnBody(800, 0), OnBody(800, 300));
    EXPECT_EQ(top + PageY(page_, 300), PageSetup()->GetBodyTop());
    EXPECT_EQ(bottom, PageSetup()->GetBodyTop() + BodyGrid()->Extent().y);
    ExpectSoundGrids();

    // Dragged past the top line, the bottom line stops 60 units below it.
    page_ = document_->GetBody()->FirstPage();
    Repaint(window_);
    const int newTop = PageSetup()->GetBodyTop();
    Drag(OnBody(800, BodyGrid()->Extent().y), OnBody(800, -200));
    page_ = document_->GetBody()->FirstPage();
    EXPECT_EQ(newTop, PageSetup()->GetBodyTop());
    EXPECT_EQ(60, BodyGrid()->Extent().y);
    ExpectSoundGrids();
}

TEST_F(MoveLineModeTest, CtrlClicksToggleALineAndCtrlShiftClicksASegment)
{
    AddCross(1200, 1600);
    GridLine* horizontal = LineAt(BodyGrid(), 1, 1600);
    // A visible line, so that its selection shows in red.
    BodyGrid()->SetLineKind(horizontal, uint16_t(CentredLineKind));
    Repaint(window_);
    const int y = OnBody(0, 1600).y - pn::testing::ScreenPoint(window_->GetHandle(), 0, 0).y;
    const RECT row = {0, y - 3, 600, y + 3};
    EXPECT_EQ(0, Shot(window_).Count(RGB(255, 0, 0), row));
    pn::testing::SetKeyState(VK_CONTROL, true);
    Click(OnBody(600, 1600));
    EXPECT_GT(Shot(window_).Count(RGB(255, 0, 0), row), 200);
    EXPECT_EQ(MoveLineMode::SelectingLine, context_->moveLine.state);
    EXPECT_NE(nullptr, MoveLineMode::FindSegment(context_, horizontal, horizontal->First(), horizontal->Last()));
    for (GridNode* node = horizontal->First(); node != horizontal->Last(); node = node->Right())
        EXPECT_NE(0u, node->Marks() & GridNode::kHorizontalSelected);
    SaveClient(window_, "line-selected");
    Click(OnBody(600, 1600));
    EXPECT_FALSE(MoveLineMode::HasLineSelection(context_));
    EXPECT_EQ(0, Shot(window_).Count(RGB(255, 0, 0), row));
    EXPECT_EQ(0u, horizontal->First()->Marks() & GridNode::kHorizontalSelected);

    // With Shift too, only the piece under the pointer, twice toggled.
    GridLine* vertical = LineAt(BodyGrid(), 0, 1200);
    pn::testing::SetKeyState(VK_SHIFT, true);
    Click(OnBody(1200, 2400));
    EXPECT_EQ(MoveLineMode::SelectingSegment, context_->moveLine.state);
    GridNode* middle = vertical->First()->Down();
    EXPECT_NE(nullptr, MoveLineMode::FindSegment(context_, vertical, middle, vertical->Last()));
    EXPECT_EQ(0u, vertical->First()->Marks() & GridNode::kVerticalSelected);
    EXPECT_NE(0u, middle->Marks() & GridNode::kVerticalSelected);
    // Released off the pressed line: refused, and the selection stays.
    const int beeps = pn::testing::BeepCount();
    Drag(OnBody(1200, 600), OnBody(600, 1600));
    EXPECT_EQ(beeps + 1, pn::testing::BeepCount());
    EXPECT_EQ(1, context_->LineSelection()->Count());
    Click(OnBody(1200, 600));
    EXPECT_EQ(2, context_->LineSelection()->Count());
    Click(OnBody(1200, 600));
    EXPECT_EQ(1, context_->LineSelection()->Count());

    // A plain press after the selecting clicks drops the selection.
    pn::testing::SetKeyState(VK_SHIFT, false);
    pn::testing::SetKeyState(VK_CONTROL, false);
    Drag(OnBody(600, 1600), OnBody(600, 1800));
    EXPECT_FALSE(MoveLineMode::HasLineSelection(context_));
    EXPECT_EQ(0u, middle->Marks() & GridNode::kVerticalSelected);
    ExpectSoundGrids();
}

TEST_F(MoveLineModeTest, ATableIsResizedByACornerAndByABorderWithinItsLimits)
{
    AnchoredLayout* table = AddTable(1500, 400);
    Page* inner = table->GetPage();
    FrameGrid* grid = inner->GetLayout()->Grid();
    // The bottom-right corner down and right, pressed a pixel inside the table; the outline
    // follows the pointer.
    const ClientShot unmarked = Shot(window_);
    DragTo(OnPage(inner, 1500 - Pixel, 400 - Pixel), OnPage(inner, 1800 - Pixel, 600 - Pixel));
    EXPECT_GT(BlackRun(OnPage(inner, 0, 600), OnPage(inner, 1800, 600)), 90);
    EXPECT_GT(BlackRun(OnPage(inner, 1800, 0), OnPage(inner, 1800, 600)), 90);
    ExpectOverlayOnTheFeedback(unmarked);
    SaveClient(window_, "table-corner-drag");
    pn::testing::MouseUp(OnPage(inner, 1800 - Pixel, 600 - Pixel));
    pn::testing::RunUntilIdle();
    ExpectNothingLeftOnScreen();
    EXPECT_NEAR(1800, SizeOf(table).x, Pixel);
    EXPECT_NEAR(600, SizeOf(table).y, Pixel);
    EXPECT_EQ(std::string(), CheckGrid(grid));
    ExpectSoundGrids();

    // The right border, half way down, to the left.
    const GridPoint size = SizeOf(table);
    Drag(OnPage(inner, size.x - Pixel, size.y / 2), OnPage(inner, 1000 - Pixel, size.y / 2));
    EXPECT_NEAR(1000, SizeOf(table).x, Pixel);
    EXPECT_EQ(size.y, SizeOf(table).y);
    EXPECT_EQ(std::string(), CheckGrid(grid));

    // The bottom border above the top: the table would be too low, nothing changes.
    const GridPoint before = SizeOf(table);
    const int beeps = pn::testing::BeepCount();
    Drag(OnPage(inner, before.x / 4, before.y - Pixel), OnPage(inner, before.x / 4, 20));
    EXPECT_EQ(beeps + 1, pn::testing::BeepCount());
    EXPECT_EQ(before.x, SizeOf(table).x);
    EXPECT_EQ(before.y, SizeOf(table).y);
    EXPECT_EQ(std::string(), CheckGrid(grid));
    ExpectSoundGrids();
}

TEST_F(MoveLineModeTest, AltDraggingAnInnerTableLineGrowsTheTableBehindIt)
{
    AnchoredLayout* table = AddTable(1500, 400);
    Page* inner = table->GetPage();
    FrameGrid* grid = inner->GetLayout()->Grid();
    GridLine* divider = LineAt(grid, 0, 750);
    ASSERT_NE(nullptr, divider);
    pn::testing::SetKeyState(VK_MENU, true);
    Drag(OnPage(inner, 750, 200), OnPage(inner, 1050, 200));
    const int grown = PageX(inner, 1050) - 750;
    EXPECT_EQ(750 + grown, divider->Position());
    EXPECT_EQ(1500 + grown, SizeOf(table).x);
    EXPECT_EQ(1500 + grown, grid->RightBorder()->Position());
    EXPECT_EQ(std::string(), CheckGrid(grid));

    // An Alt press on a line of the body page can't grow anything.
    AddCross(2000, 2400);
    const int beeps = pn::testing::BeepCount();
    Drag(OnBody(2000, 3000), OnBody(2100, 3000));
    EXPECT_EQ(beeps + 1, pn::testing::BeepCount());
    EXPECT_STREQ("can not Move Line and Expand Table", MessageBarText());
    EXPECT_NE(nullptr, LineAt(BodyGrid(), 0, 2000));
    pn::testing::SetKeyState(VK_MENU, false);
    ExpectSoundGrids();
}

TEST_F(MoveLineModeTest, AnExpandBeyondTheLargestTableStopsWithTheLinesInside)
{
    AnchoredLayout* table = AddTable(1500, 400);
    Page* inner = table->GetPage();
    inner->LocateInView(window_);
    FrameGrid* grid = inner->GetLayout()->Grid();
    GridLine* divider = LineAt(grid, 0, 750);
    ASSERT_NE(nullptr, divider);
    // Far beyond the window, where the pointer can't go: the messages go straight to the mode.
    ViewMapping* view = window_->GetView();
    auto at = [&](int x, int y) {
        const POINT origin = inner->GetOrigin();
        return MAKELPARAM(WORD(short(view->DocToDeviceX(origin.x + x))), WORD(short(view->DocToDeviceY(origin.y + y))));
    };
    pn::testing::SetKeyState(VK_MENU, true);
    context_->Mouse(6, window_, WM_LBUTTONDOWN, MK_LBUTTON, at(750, 200));
    ASSERT_EQ(MoveLineMode::Expanding, context_->moveLine.state);
    context_->Mouse(6, window_, WM_MOUSEMOVE, MK_LBUTTON, at(750 + 12000, 200));
    context_->Mouse(6, window_, WM_LBUTTONUP, 0, at(750 + 12000, 200));
    pn::testing::SetKeyState(VK_MENU, false);
    EXPECT_EQ(10800, SizeOf(table).x);
    EXPECT_EQ(10800, grid->RightBorder()->Position());
    EXPECT_EQ(750 + 10800 - 1500, divider->Position());
    EXPECT_EQ(std::string(), CheckGrid(grid));
    ExpectSoundGrids();
}

// A line let go exactly on a neighbour that bounds it would close a cell to nothing, which no
// saved file could build again: those moves are refused and the document still reopens whole.
// Where the piece lands on the end of a collinear line no cell closes, and the two join (above).
TEST_F(MoveLineModeTest, AMoveThatWouldCloseACellIsRefusedAndTheFileStillReopens)
{
    AnchoredLayout* table = AddTable(1500, 400, "left", "right");
    Page* inner = table->GetPage();
    FrameGrid* grid = inner->GetLayout()->Grid();
    const std::string tableLines = LinesText(grid);
    struct Case { const char* what; bool alt; int toX; } cases[] = {
        {"the divider onto the left border", false, -300},
        {"the divider onto the right border", false, 1800},
        {"the divider grown back onto the left border", true, -300},
    };
    for (const Case& c : cases)
    {
        pn::testing::SetKeyState(VK_MENU, c.alt);
        const int beeps = pn::testing::BeepCount();
        Drag(OnPage(inner, 750, 200), OnPage(inner, c.toX, 200));
        pn::testing::SetKeyState(VK_MENU, false);
        EXPECT_EQ(beeps + 1, pn::testing::BeepCount()) << c.what;
        EXPECT_STREQ("この線は移動できません。", MessageBarText()) << c.what;
        EXPECT_EQ(tableLines, LinesText(grid)) << c.what;
        EXPECT_EQ(1500, SizeOf(table).x) << c.what;
        EXPECT_EQ(0, context_->moveLine.state) << c.what;
        ExpectNothingLeftOnScreen();
    }

    // On the body page: a whole line snapped onto the line below it, and the left piece of a
    // line onto a shorter line below it that ends on the same vertical line.
    AddCross(1200, 1600);
    FrameGrid* body = BodyGrid();
    ASSERT_NE(nullptr, body->AddLine(body->LeftBorder(), LineAt(body, 0, 1200), 2000, uint16_t(PlainLineKind)));
    document_->GetBody()->FormatAll();
    Repaint(window_);
    const std::string bodyLines = LinesText(body);
    for (bool shift : {false, true})
    {
        pn::testing::SetKeyState(VK_SHIFT, shift);
        const int beeps = pn::testing::BeepCount();
        Drag(OnBody(600, 1600), OnBody(600, 2010));
        pn::testing::SetKeyState(VK_SHIFT, false);
        EXPECT_EQ(beeps + 1, pn::testing::BeepCount()) << shift;
        EXPECT_EQ(bodyLines, LinesText(body)) << shift;
        ExpectSoundGrids();
    }

    ASSERT_TRUE(document_->SetPath(folder.Program("moved.pn").c_str()));
    document_->SaveBusy();
    ASSERT_FALSE(document_->GetError()) << LastMessage();
    Document* reopened = AddDocument(Document::Open(folder.Program("moved.pn").c_str()));
    ASSERT_NE(nullptr, reopened) << LastMessage();
    Paragraph* first = reopened->GetBody()->FirstMainFlow()->FirstParagraph();
    AnchoredObject* object = reopened->GetBody()->FindObject(ObjectIdFromCode(first->CodeAt(3)));
    ASSERT_NE(nullptr, object);
    Section* cells = static_cast<AnchoredLayout*>(object)->PrivateSection();
    EXPECT_EQ('l', cells->FlowAt(1)->FirstParagraph()->CodeAt(0));
    EXPECT_EQ('r', cells->FlowAt(2)->FirstParagraph()->CodeAt(0));
    EXPECT_EQ(bodyLines, LinesText(reopened->GetBody()->FirstPage()->GetLayout()->Grid()));
}

// A selected piece that the mode itself then moves is gone from the grid: the selection goes
// before the move, whichever way the mode came back to rest with the selection kept, so that
// neither leaving the mode nor giving the selection a line kind touches the freed crossings.
TEST_F(MoveLineModeTest, MovingASelectedPieceDropsTheLineSelectionFirst)
{
    struct Case { const char* what; bool leaveMode; } cases[] = {
        {"a refused Ctrl press, then leaving the mode", true},
        {"a right-button cancel, then leaving the mode", true},
        {"a Ctrl release off the line, then the frame-lines kind", false},
    };
    AddCross(1200, 1600);
    int n = 0;
    int y = 1600;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Route(0x211B);
        FrameGrid* grid = BodyGrid();
        GridLine* horizontal = LineAt(grid, 1, y);
        ASSERT_NE(nullptr, horizontal) << LinesText(grid);
        // The left piece of the horizontal line, selected.
        pn::testing::SetKeyState(VK_CONTROL, true);
        pn::testing::SetKeyState(VK_SHIFT, true);
        Click(OnBody(600, horizontal->Position()));
        ASSERT_EQ(1, context_->LineSelection()->Count());
        ASSERT_EQ(MoveLineMode::SelectingSegment, context_->moveLine.state);
        // Back to rest with the selection kept.
        pn::testing::SetKeyState(VK_SHIFT, false);
        if (n == 0)
            Click(OnBody(600, 2900));
        else if (n == 1)
        {
            DragTo(OnBody(600, horizontal->Position()), OnBody(600, horizontal->Position() + 200));
            pn::testing::MouseDown(OnBody(600, horizontal->Position() + 200), VK_RBUTTON);
            pn::testing::MouseUp(OnBody(600, horizontal->Position() + 200), VK_RBUTTON);
            pn::testing::MouseUp(OnBody(600, horizontal->Position() + 200));
            pn::testing::RunUntilIdle();
        }
        else
            Drag(OnBody(600, horizontal->Position()), OnBody(600, 2900));
        pn::testing::SetKeyState(VK_CONTROL, false);
        ASSERT_EQ(MoveLineMode::Idle, context_->moveLine.state);
        ASSERT_EQ(1, context_->LineSelection()->Count());
        // The selected piece moved down with Shift.
        pn::testing::SetKeyState(VK_SHIFT, true);
        Drag(OnBody(600, y), OnBody(600, y + 300));
        pn::testing::SetKeyState(VK_SHIFT, false);
        EXPECT_EQ(0, context_->LineSelection()->Count());
        y = PageY(page_, y + 300);
        EXPECT_NE(nullptr, LineAt(grid, 1, y)) << LinesText(grid);
        for (GridNode* node = grid->TopBorder()->First(); node; node = node->Right())
            EXPECT_EQ(0u, node->Marks() & (GridNode::kHorizontalSelected | GridNode::kVerticalSelected));
        if (c.leaveMode)
        {
            Route(0x2119);
            EXPECT_EQ(1, context_->GetMode());
        }
        else
        {
            MoveLineMode::SetSelectionLineKind(context_, uint16_t(CentredLineKind));
        }
        ExpectSoundGrids();
        ++n;
    }
}

// A change of the grid from elsewhere (a frame command, another window, undo) drops the line
// selection before it frees the crossings the selection names.
TEST_F(MoveLineModeTest, AGridChangeFromElsewhereDropsTheLineSelection)
{
    AddCross(1200, 1600);
    FrameGrid* grid = BodyGrid();
    GridLine* horizontal = LineAt(grid, 1, 1600);
    pn::testing::SetKeyState(VK_CONTROL, true);
    Click(OnBody(600, 1600));
    pn::testing::SetKeyState(VK_CONTROL, false);
    ASSERT_EQ(1, context_->LineSelection()->Count());
    grid->DeleteLine(LineAt(grid, 0, 1200));
    EXPECT_EQ(0, context_->LineSelection()->Count());
    EXPECT_EQ(0u, horizontal->First()->Marks() & GridNode::kHorizontalSelected);
    Route(0x2119);
    ExpectSoundGrids();
}


// The Alt moves of a table's outer lines, by a border or a corner, on every side, and the
// resizes by scaling stop where a cell would close: pushed past an inner line they are refused
// and the table stays as it was.
TEST_F(MoveLineModeTest, NoTableMoveOrResizeClosesACell)
{
    AnchoredLayout* table = AddTable(1500, 400, "left", "right");
    Page* inner = table->GetPage();
    FrameGrid* grid = inner->GetLayout()->Grid();
    AddTableLine(grid, true, 100);
    const std::string lines = LinesText(grid);
    struct Case { const char* what; POINT from; POINT to; } cases[] = {
        {"the left border past the divider", {Pixel, 250}, {1000, 250}},
        {"the right border past the divider", {1500 - Pixel, 250}, {500, 250}},
        {"the top border past the inner line", {375, Pixel}, {375, 300}},
        {"the bottom border past the inner line", {375, 400 - Pixel}, {375, 70}},
        {"the top-left corner past both", {Pixel, Pixel}, {1000, 300}},
        {"the bottom-right corner past both", {1500 - Pixel, 400 - Pixel}, {500, 70}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        MessageBarPrintf("");
        pn::testing::SetKeyState(VK_MENU, true);
        const int beeps = pn::testing::BeepCount();
        Drag(OnPage(inner, c.from.x, c.from.y), OnPage(inner, c.to.x, c.to.y));
        pn::testing::SetKeyState(VK_MENU, false);
        EXPECT_EQ(beeps + 1, pn::testing::BeepCount());
        EXPECT_STREQ("この線は移動できません。", MessageBarText());
        EXPECT_EQ(lines, LinesText(grid));
        EXPECT_EQ(0, context_->moveLine.state);
        EXPECT_EQ(std::string(), CheckGrid(grid));
        ExpectNothingLeftOnScreen();
    }

    // Grown back by an inner line, the lines beyond keep their distances, also those beyond the
    // border's new place.
    AddTableLine(grid, false, 1300);
    AddTableLine(grid, false, 1400);
    pn::testing::SetKeyState(VK_MENU, true);
    Drag(OnPage(inner, 750, 250), OnPage(inner, 350, 250));
    pn::testing::SetKeyState(VK_MENU, false);
    const int delta = PageX(inner, 350) - 750;
    EXPECT_EQ((std::vector<int>{0, 750 + delta, 1300 + delta, 1400 + delta, 1500 + delta}), Positions(grid, 0));
    EXPECT_EQ(1500 + delta, SizeOf(table).x);
    EXPECT_EQ(std::string(), CheckGrid(grid));

    // Scaled to a width at which a narrow column would round away.
    AnchoredLayout* narrow = AddTable(1500, 400);
    Page* page = narrow->GetPage();
    FrameGrid* cells = page->GetLayout()->Grid();
    AddTableLine(cells, false, 10);
    const std::string narrowLines = LinesText(cells);
    for (POINT from : {POINT{1500 - Pixel, 250}, POINT{1500 - Pixel, 400 - Pixel}})
    {
        const int beeps = pn::testing::BeepCount();
        Drag(OnPage(page, from.x, from.y), OnPage(page, 100, from.y));
        EXPECT_EQ(beeps + 1, pn::testing::BeepCount());
        EXPECT_EQ(narrowLines, LinesText(cells));
        EXPECT_EQ(std::string(), CheckGrid(cells));
    }
    ExpectSoundGrids();
}

// A piece moved back onto the rest of its line joins it into one line, which frees the piece;
// the mode reads nothing of it afterwards. Whole and with Shift (the piece is a whole line).
TEST_F(MoveLineModeTest, APieceMovedBackOntoItsLineJoinsItAndTheModeHoldsTheLineThatSurvives)
{
    const int y = PageY(page_, 1600);
    const int x = PageX(page_, 1200);
    AddCross(x, y);
    const std::string joined = "H 0-2407 at 0; H 0-2407 at 3358; V 0-3358 at 0; V 0-3358 at 2407; H 0-2407 at " +
                               std::to_string(y) + "; V 0-3358 at " + std::to_string(x);
    ASSERT_EQ(joined, LinesText(BodyGrid()));
    for (bool shift : {false, true})
    {
        SCOPED_TRACE(shift ? "with Shift" : "whole");
        // The right piece up with Shift: a line of its own.
        pn::testing::SetKeyState(VK_SHIFT, true);
        Drag(OnBody(1800, y), OnBody(1800, 1000));
        pn::testing::SetKeyState(VK_SHIFT, false);
        const int up = PageY(page_, 1000);
        const std::string lines = LinesText(BodyGrid());
        ASSERT_NE(std::string::npos, lines.find("H " + std::to_string(x) + "-2407 at " + std::to_string(up))) << lines;
        // Back down onto the left piece.
        pn::testing::SetKeyState(VK_SHIFT, shift);
        Drag(OnBody(1800, up), OnBody(1800, y));
        pn::testing::SetKeyState(VK_SHIFT, false);
        EXPECT_EQ(joined, LinesText(BodyGrid()));
        EXPECT_EQ(MoveLineMode::Idle, context_->moveLine.state);
        EXPECT_EQ(nullptr, context_->moveLine.line);
        ExpectSoundGrids();
        ExpectNothingLeftOnScreen();
    }
    ExpectTheFileGivesBackTheGrids("joined.pn");
}

// The body's right edge dragged far to the left stops at the least width of the body, also when
// a line of the header row lies nearer than the body's left edge; the file gives the margins back.
TEST_F(MoveLineModeTest, TheBodyKeepsItsLeastWidthWhicheverLineLiesNearestAndReopensAsItWas)
{
    GridLine *top, *bottom, *left, *right;
    ASSERT_TRUE(PaperPage()->GetLayout()->PageBodyLines(&top, &bottom, &left, &right));
    FrameGrid* paper = PaperGrid();
    GridLine* header = LineAt(paper, 1, 283);
    ASSERT_NE(nullptr, header) << LinesText(paper);
    const int bodyLeft = PageSetup()->GetBodyLeft();
    ASSERT_NE(nullptr, paper->AddLine(header, top, bodyLeft + 30, uint16_t(PlainLineKind)));
    document_->GetBody()->FormatAll();
    Repaint(window_);
    const int beeps = pn::testing::BeepCount();
    Drag(OnBody(2407, 1600), OnBody(50, 1600));
    page_ = document_->GetBody()->FirstPage();
    Repaint(window_);
    EXPECT_EQ(beeps, pn::testing::BeepCount());
    EXPECT_EQ(bodyLeft, PageSetup()->GetBodyLeft());
    EXPECT_EQ(MoveLineMode::PageBodyMinExtent, BodyGrid()->Extent().x);
    EXPECT_EQ(bodyLeft + MoveLineMode::PageBodyMinExtent, right->Position());
    SaveClient(window_, "move-line-least-width");
    ExpectSoundGrids();
    ExpectTheFileGivesBackTheGrids("narrow.pn");

    // The top edge pushed down past the bottom: the least height holds too.
    Drag(OnBody(30, 0), OnBody(30, 3500));
    page_ = document_->GetBody()->FirstPage();
    EXPECT_EQ(MoveLineMode::PageBodyMinExtent, BodyGrid()->Extent().y);
    ExpectSoundGrids();
    ExpectTheFileGivesBackTheGrids("low.pn");
}

// The body's layout scaled to a body of its least height would close its cells when it has more
// rows than that: the top edge pushed down past the bottom stops where every row keeps a unit,
// and the file gives the grids back.
TEST_F(MoveLineModeTest, TheBodyKeepsRoomForEveryRowOfItsLayout)
{
    FrameGrid* grid = BodyGrid();
    for (int row = 1; row <= 80; ++row)
        ASSERT_NE(nullptr, grid->AddLine(grid->LeftBorder(), grid->RightBorder(), 40 * row, uint16_t(PlainLineKind)));
    document_->GetBody()->FormatAll();
    Repaint(window_);
    Drag(OnBody(30, 0), OnBody(30, 3500));
    page_ = document_->GetBody()->FirstPage();
    Repaint(window_);
    const int height = BodyGrid()->Extent().y;
    EXPECT_GT(height, MoveLineMode::PageBodyMinExtent);
    EXPECT_LT(height, 40 * 81);
    ExpectSoundGrids();
    ExpectTheFileGivesBackTheGrids("rows.pn");
}

// A drag that comes back to its press point and is let go there moves nothing: the pointer's
// pixel does not stand for a new place of the line, the piece, the table's border or corner or
// the grown line. The moves count as none (a beep, the document unmodified); a table's border
// or corner takes again the size it has.
TEST_F(MoveLineModeTest, AGestureThatEndsWhereItBeganMovesNothing)
{
    ASSERT_NE(2001, PageY(page_, 2001));
    // The table stands in the text of the upper left cell, which is wide enough for it.
    AddCross(2000, 2001);
    AnchoredLayout* table = AddTable(1500, 400);
    Page* inner = table->GetPage();
    FrameGrid* cells = inner->GetLayout()->Grid();
    const std::string body = LinesText(BodyGrid());
    const std::string lines = LinesText(cells);
    struct Case
    {
        const char* what;
        Page* page;
        POINT from;
        POINT away;
        WORD key;
        bool refused;
    } cases[] = {
        {"a whole line", page_, {600, 2001}, {600, 2700}, 0, true},
        {"a piece", page_, {2200, 2001}, {2200, 2700}, VK_SHIFT, true},
        {"a table's right border", inner, {1500 - Pixel, 200}, {1900, 200}, 0, false},
        {"a table's corner", inner, {1500 - Pixel, 400 - Pixel}, {1900, 700}, 0, false},
        {"a grown inner line", inner, {750, 200}, {1100, 200}, VK_MENU, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        document_->GetBody()->SetModified(false);
        const int beeps = pn::testing::BeepCount();
        if (c.key)
            pn::testing::SetKeyState(c.key, true);
        DragAwayAndBack(OnPage(c.page, c.from.x, c.from.y), OnPage(c.page, c.away.x, c.away.y));
        if (c.key)
            pn::testing::SetKeyState(c.key, false);
        EXPECT_EQ(c.refused ? beeps + 1 : beeps, pn::testing::BeepCount());
        if (c.refused)
        {
            EXPECT_FALSE(document_->GetBody()->IsModified());
        }
        EXPECT_EQ(body, LinesText(BodyGrid()));
        EXPECT_EQ(lines, LinesText(cells));
        EXPECT_EQ(1500, SizeOf(table).x);
        EXPECT_EQ(400, SizeOf(table).y);
        EXPECT_EQ(MoveLineMode::Idle, context_->moveLine.state);
        ExpectNothingLeftOnScreen();
    }
    ExpectSoundGrids();
}

// A drag whose release never reached the mode (let go while the mouse was held elsewhere) leaves
// nothing for the next press: an Alt press away from every line is refused as any other, with
// the old feedback erased, and draws nothing of a line it does not have.
TEST_F(MoveLineModeTest, AGestureWithoutItsReleaseLeavesNothingForTheNextPress)
{
    AnchoredLayout* table = AddTable(1500, 400);
    Page* inner = table->GetPage();
    inner->LocateInView(window_);
    pn::testing::SetKeyState(VK_CONTROL, true);
    pn::testing::SetKeyState(VK_SHIFT, true);
    pn::testing::SetKeyState(VK_MENU, true);
    const WPARAM keys = MK_LBUTTON | MK_CONTROL | MK_SHIFT;
    context_->Mouse(6, window_, WM_LBUTTONDOWN, keys, ClientParam(inner, 1500 - Pixel, 400 - Pixel));
    ASSERT_EQ(MoveLineMode::MovingEdgesByCorner, context_->moveLine.state);
    context_->Mouse(6, window_, WM_MOUSEMOVE, keys, ClientParam(inner, 1700, 500));
    pn::testing::SetKeyState(VK_CONTROL, false);
    pn::testing::SetKeyState(VK_SHIFT, false);
    const int beeps = pn::testing::BeepCount();
    context_->Mouse(6, window_, WM_LBUTTONDOWN, MK_LBUTTON, ClientParam(page_, 1200, 2400));
    context_->Mouse(6, window_, WM_LBUTTONUP, 0, ClientParam(page_, 1200, 2400));
    pn::testing::SetKeyState(VK_MENU, false);
    EXPECT_EQ(beeps + 1, pn::testing::BeepCount());
    EXPECT_EQ(MoveLineMode::Idle, context_->moveLine.state);
    EXPECT_FALSE(context_->moveLine.drawn);
    EXPECT_EQ(1500, SizeOf(table).x);
    EXPECT_EQ(400, SizeOf(table).y);
    pn::testing::RunUntilIdle();
    ExpectNothingLeftOnScreen();
    ExpectSoundGrids();
}

} // namespace
