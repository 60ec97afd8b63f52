// The draw-line and cut-line mouse modes through the real mouse path: new lines from a border,
// between parallel lines and on into the header, and lines or segments cut, with the refusals.
#include "tests/shell/MouseGestureSupport.h"

#include "document/FillFrame.h"
#include "document/Frame.h"
#include "document/GridIterator.h"
#include "foundation/BorderTable.h"

namespace {

constexpr char BodyBorders[] = "H 0-2407 at 0; H 0-2407 at 3358; V 0-3358 at 0; V 0-3358 at 2407";

class DrawLineModeTest : public MouseGestureTest
{
protected:
    void SetUp() override
    {
        MouseGestureTest::SetUp();
        Open("abc def\nghi", 0x211D, 660, 600, 50);
    }
};

TEST_F(DrawLineModeTest, ALineDrawnFromABorderRunsAcrossToTheParallelBorder)
{
    const ClientShot before = Shot(window_);
    DragTo(OnBody(0, 1600), OnBody(1200, 1600));
    // The new line shows from the pressed border to the far one while the button is held.
    EXPECT_GT(BlackRun(OnBody(0, 1600), OnBody(2407, 1600)), 90);
    ExpectOverlayOnTheFeedback(before);
    SaveClient(window_, "draw-line-drag");
    pn::testing::MouseUp(OnBody(1200, 1600));
    pn::testing::RunUntilIdle();
    const int y = PageY(page_, 1600);
    EXPECT_EQ(std::string(BodyBorders) + "; H 0-2407 at " + std::to_string(y), LinesText(BodyGrid()));
    EXPECT_EQ(uint16_t(PlainLineKind), LineAt(BodyGrid(), 1, y)->First()->HorizontalLineKind());
    EXPECT_TRUE(document_->GetBody()->IsModified());
    ExpectNothingLeftOnScreen();
    ExpectSoundGrids();
}

TEST_F(DrawLineModeTest, TheNewLineEndsAtTheCellLineNearestThePointer)
{
    FrameGrid* grid = BodyGrid();
    ASSERT_NE(nullptr, grid->AddLine(grid->LeftBorder(), grid->RightBorder(), 1600, uint16_t(PlainLineKind)));
    struct Case
    {
        int x;
        int toY;
        const char* expected;
    } cases[] = {
        // From the top border into the upper cell: down to the line below it.
        {600, 900, "V 0-1600 at "},
        // Into the lower cell: on to the bottom border.
        {1200, 2400, "V 0-3358 at "},
        // Just below the line at 1600, within the tolerance: it ends there.
        {1800, 1610, "V 0-1600 at "},
    };
    for (const Case& c : cases)
    {
        Drag(OnBody(c.x, 0), OnBody(c.x, c.toY));
        const std::string lines = LinesText(grid);
        EXPECT_NE(std::string::npos, lines.find(c.expected + std::to_string(PageX(page_, c.x)))) << lines;
        ExpectSoundGrids();
    }
}

TEST_F(DrawLineModeTest, ADragFromTheBodysTopBorderCarriesOnIntoTheHeader)
{
    const int bodyLeft = PageSetup()->GetBodyLeft();
    const int bodyTop = PageSetup()->GetBodyTop();
    // The header lies between the line at 283 and the body's top line, above the body page.
    Drag(OnBody(1000, 0), OnBody(1000, 350 - bodyTop));
    EXPECT_EQ(BodyBorders, LinesText(BodyGrid()));
    const std::string lines = LinesText(PaperGrid());
    EXPECT_NE(std::string::npos, lines.find("V 283-" + std::to_string(bodyTop) + " at " +
                                            std::to_string(bodyLeft + PageX(page_, 1000))))
        << lines;
    ExpectSoundGrids();
}

TEST_F(DrawLineModeTest, ALineDrawnInATableRunsToTheNextColumnLineAndIsCentred)
{
    AnchoredLayout* table = AddTable(1500, 400);
    Page* inner = table->GetPage();
    FrameGrid* cells = inner->GetLayout()->Grid();
    // The border lies on the table's edge: pressed a pixel inside the table.
    Drag(OnPage(inner, 8, 200), OnPage(inner, 400, 200));
    const int y = PageY(inner, 200);
    const std::string lines = LinesText(cells);
    EXPECT_NE(std::string::npos, lines.find("H 0-750 at " + std::to_string(y))) << lines;
    GridLine* added = LineAt(cells, 1, y);
    ASSERT_NE(nullptr, added);
    EXPECT_EQ(uint16_t(CentredLineKind), added->First()->HorizontalLineKind());
    EXPECT_EQ(std::string(), CheckGrid(cells));
    ExpectSoundGrids();
}

TEST_F(DrawLineModeTest, APressAwayFromTheLinesOrAReleaseWithoutAnEndBeeps)
{
    const int beeps = pn::testing::BeepCount();
    Click(OnBody(1200, 1600));
    Drag(OnBody(0, 1600), OnBody(10, 1600));
    EXPECT_EQ(beeps + 2, pn::testing::BeepCount());
    // A right click during the drag ends it without a line.
    DragTo(OnBody(0, 1600), OnBody(1200, 1600));
    pn::testing::MouseDown(OnBody(1200, 1600), VK_RBUTTON);
    pn::testing::MouseUp(OnBody(1200, 1600), VK_RBUTTON);
    pn::testing::MouseUp(OnBody(1200, 1600));
    pn::testing::RunUntilIdle();
    EXPECT_EQ(beeps + 2, pn::testing::BeepCount());
    EXPECT_EQ(BodyBorders, LinesText(BodyGrid()));
    ExpectNothingLeftOnScreen();
    ExpectSoundGrids();
}

TEST_F(DrawLineModeTest, ALineTheGridRefusesBeepsAndLeavesTheDocumentUnmodified)
{
    // A line at the very end of the pressed one is refused by the grid; the pointer cannot ask
    // for that place, so the held gesture is given it.
    const int beeps = pn::testing::BeepCount();
    DragTo(OnBody(0, 1600), OnBody(1200, 1600));
    document_->GetMouseModeContext()->drawLine.position = 0;
    pn::testing::MouseUp(OnBody(1200, 1600));
    pn::testing::RunUntilIdle();
    EXPECT_EQ(beeps + 1, pn::testing::BeepCount());
    EXPECT_EQ(BodyBorders, LinesText(BodyGrid()));
    EXPECT_FALSE(document_->GetBody()->IsModified());
    ExpectSoundGrids();
}

// A line drawn where a parallel line already runs is drawn only where it divides a cell, and
// joins the line it meets; drawn wholly along one it is refused. No cell closes, and the file
// gives back what the screen showed.
TEST_F(DrawLineModeTest, ALineDrawnOverAParallelLineAddsOnlyThePartThatDividesACell)
{
    FrameGrid* grid = BodyGrid();
    const int x = PageX(page_, 1200);
    const int y = PageY(page_, 1600);
    GridLine* horizontal = grid->AddLine(grid->LeftBorder(), grid->RightBorder(), y, uint16_t(PlainLineKind));
    ASSERT_NE(nullptr, horizontal);
    ASSERT_NE(nullptr, grid->AddLine(horizontal, grid->BottomBorder(), x, uint16_t(PlainLineKind)));
    Repaint(window_);
    const std::string lower = std::string(BodyBorders) + "; H 0-2407 at " + std::to_string(y) + "; V " +
                              std::to_string(y) + "-3358 at " + std::to_string(x);
    ASSERT_EQ(lower, LinesText(grid));
    struct Case
    {
        const char* what;
        POINT from;
        POINT to;
    } cases[] = {
        {"from the horizontal line down along it", {1200, 1600}, {1200, 2800}},
        {"from the bottom border up along it", {1200, 3358}, {1200, 2000}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const int beeps = pn::testing::BeepCount();
        Drag(OnBody(c.from.x, c.from.y), OnBody(c.to.x, c.to.y));
        EXPECT_EQ(beeps + 1, pn::testing::BeepCount());
        EXPECT_EQ(lower, LinesText(grid));
        EXPECT_EQ(0, context_->drawLine.active);
        ExpectNothingLeftOnScreen();
        ExpectSoundGrids();
    }
    EXPECT_FALSE(document_->GetBody()->IsModified());

    // From the top border down into the lower cell: the upper half is added and joins the lower.
    const int beeps = pn::testing::BeepCount();
    Drag(OnBody(1200, 0), OnBody(1200, 2400));
    EXPECT_EQ(beeps, pn::testing::BeepCount());
    EXPECT_EQ(std::string(BodyBorders) + "; H 0-2407 at " + std::to_string(y) + "; V 0-3358 at " + std::to_string(x),
              LinesText(grid));
    EXPECT_TRUE(document_->GetBody()->IsModified());
    ExpectNothingLeftOnScreen();
    SaveClient(window_, "draw-line-over-parallel");
    ExpectSoundGrids();
    ExpectTheFileGivesBackTheGrids("drawn.pn");
}

class CutLineModeTest : public MouseGestureTest
{
protected:
    void SetUp() override
    {
        MouseGestureTest::SetUp();
        Open("abc def\nghi", 0x211E, 660, 600, 50);
        FrameGrid* grid = BodyGrid();
        ASSERT_NE(nullptr, grid->AddLine(grid->LeftBorder(), grid->RightBorder(), 1600, uint16_t(PlainLineKind)));
        ASSERT_NE(nullptr, grid->AddLine(grid->TopBorder(), grid->BottomBorder(), 1200, uint16_t(PlainLineKind)));
        Repaint(window_);
    }
};

TEST_F(CutLineModeTest, TheLineUnderThePointerIsHighlightedAndCutWhole)
{
    const ClientShot before = Shot(window_);
    pn::testing::MouseMove(OnBody(1800, 1600));
    pn::testing::RunUntilIdle();
    ASSERT_TRUE(context_->cutLine.active);
    ExpectOverlayOnTheFeedback(before);
    EXPECT_EQ(LineAt(BodyGrid(), 1, 1600), context_->cutLine.line);
    EXPECT_EQ(CursorCutOpen, pn::testing::CurrentCursor());
    SaveClient(window_, "cut-line-hover");
    Click(OnBody(1800, 1600));
    EXPECT_EQ(std::string(BodyBorders) + "; V 0-3358 at 1200", LinesText(BodyGrid()));
    EXPECT_FALSE(context_->cutLine.active);
    ExpectNothingLeftOnScreen();
    ExpectSoundGrids();
}

TEST_F(CutLineModeTest, WithShiftOnlyTheSegmentUnderThePointerGoes)
{
    pn::testing::SetKeyState(VK_SHIFT, true);
    pn::testing::MouseMove(OnBody(1800, 1600));
    pn::testing::RunUntilIdle();
    GridLine* horizontal = LineAt(BodyGrid(), 1, 1600);
    EXPECT_EQ(horizontal->Last(), context_->cutLine.end);
    EXPECT_NE(horizontal->First(), context_->cutLine.first);
    Click(OnBody(1800, 1600));
    EXPECT_EQ(std::string(BodyBorders) + "; H 0-1200 at 1600; V 0-3358 at 1200", LinesText(BodyGrid()));
    ExpectSoundGrids();
}

TEST_F(CutLineModeTest, BordersAndLinesWhoseCellsHoldTheOnlyFrameOfTheirTextAreNotCut)
{
    const std::string before = LinesText(BodyGrid());
    // The body's border is never highlighted or cut: a press on it only beeps.
    pn::testing::MouseMove(OnBody(600, 0));
    pn::testing::RunUntilIdle();
    EXPECT_FALSE(context_->cutLine.active);
    int beeps = pn::testing::BeepCount();
    Click(OnBody(600, 0));
    EXPECT_EQ(beeps + 1, pn::testing::BeepCount());
    EXPECT_EQ(before, LinesText(BodyGrid()));

    // A table whose two cells hold text: the line between them would take a cell's text away.
    AnchoredLayout* table = AddTable(1000, 400, "left", "right");
    Page* inner = table->GetPage();
    FrameGrid* cells = inner->GetLayout()->Grid();
    const std::string lines = LinesText(cells);
    beeps = pn::testing::BeepCount();
    Click(OnPage(inner, 500, 200));
    EXPECT_EQ(beeps + 1, pn::testing::BeepCount());
    EXPECT_STREQ("この線は切断できません。", MessageBarText());
    EXPECT_EQ(lines, LinesText(cells));
    EXPECT_EQ(std::string(), CheckGrid(cells));
    ExpectSoundGrids();
}

// With the two upper cells filled, the lower ones hold every frame of the main text. Cutting the
// line above them would take both away, though each may go alone: refused, and the text stays.
// Cutting the segment between them takes one away, and the text flows on in the other.
TEST_F(CutLineModeTest, ACutThatWouldTakeEveryFrameOfAFlowsTextIsRefused)
{
    FrameGrid* grid = BodyGrid();
    GridCellIterator walk(grid);
    int textFrames = 0;
    while (GridNode* cell = walk.Next())
    {
        if (cell->CellOuterRect().top < 1600)
        {
            delete cell->GetFrame();
            cell->SetFrame(new FillFrame(cell, 0));
        }
        else
            textFrames += cell->GetFrame() && cell->GetFrame()->ContentType() == ContentText;
    }
    ASSERT_EQ(2, textFrames);
    DocumentBody* body = document_->GetBody();
    body->FormatAll();
    Repaint(window_);
    auto mainText = [body] {
        std::string text;
        for (Paragraph* p = body->FirstMainFlow()->FirstParagraph(); p; p = p->Next())
            text += std::to_string(p->Length()) + "|";
        return text;
    };
    const std::string text = mainText();
    const std::string lines = LinesText(grid);
    const int beeps = pn::testing::BeepCount();
    Click(OnBody(1800, 1600));
    EXPECT_EQ(beeps + 1, pn::testing::BeepCount());
    EXPECT_STREQ("この線は切断できません。", MessageBarText());
    EXPECT_EQ(lines, LinesText(grid));
    EXPECT_EQ(text, mainText());
    ExpectSoundGrids();

    pn::testing::SetKeyState(VK_SHIFT, true);
    Click(OnBody(1200, 2400));
    pn::testing::SetKeyState(VK_SHIFT, false);
    EXPECT_EQ(beeps + 1, pn::testing::BeepCount());
    EXPECT_EQ(std::string(BodyBorders) + "; H 0-2407 at 1600; V 0-1600 at 1200", LinesText(grid));
    EXPECT_EQ(text, mainText());
    ExpectSoundGrids();
    ExpectTheFileGivesBackTheGrids("cut-beside-text.pn");
}

} // namespace
