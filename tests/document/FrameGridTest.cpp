#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>

#include "tests/document/GridTestSupport.h"

namespace {

TEST(FrameGridTest, AddingALineAcrossThreeColumnsSplitsEachCell)
{
    LinedGrid lined(300, 200, {100, 200}, {});
    FrameGrid* grid = lined.grid();
    const std::vector<GridNode*> upper = Cells(grid);
    ASSERT_EQ(upper.size(), 3u);
    GridLine* line = grid->AddLine(grid->LeftBorder(), grid->RightBorder(), 120, 5);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(lined.layout.liveFrames, 6);
    int crossings = 0;
    for (GridNode* node = line->First(); node; node = node->Right()) {
        if (node->Arms() == 0x11)
            ++crossings;
        EXPECT_EQ(node == line->Last() ? 0 : 5, node->HorizontalLineKind());
        if (node != line->Last()) {
            // The new lower cell holds a clone of the cell above it.
            const TestFrame* below = static_cast<const TestFrame*>(node->GetFrame());
            ASSERT_NE(below, nullptr);
            EXPECT_EQ(below->clonedFrom, FrameId(node->CellRightOfUpperSegment()));
        }
    }
    EXPECT_EQ(crossings, 2);
    EXPECT_EQ(CellText(grid), "(0,0,100,120)#1 (100,0,200,120)#2 (200,0,300,120)#3 "
                              "(0,120,100,200)#4 (100,120,200,200)#5 (200,120,300,200)#6");
    EXPECT_EQ(CheckGrid(grid, &lined.layout), "");

    // Deleting it again merges the three pairs; the upper cells keep their frames.
    grid->DeleteLine(line);
    EXPECT_EQ(CellText(grid), "(0,0,100,200)#1 (100,0,200,200)#2 (200,0,300,200)#3");
    EXPECT_EQ(lined.layout.liveFrames, 3);
    EXPECT_EQ(CheckGrid(grid, &lined.layout), "");
}

TEST(FrameGridTest, AddLineRefusesLinesThatCannotJoin)
{
    LinedGrid lined(300, 200, {100}, {});
    FrameGrid* grid = lined.grid();
    const std::string before = DumpGrid(grid);
    EXPECT_EQ(grid->AddLine(grid->LeftBorder(), grid->RightBorder(), 0, 0), nullptr);
    EXPECT_EQ(grid->AddLine(grid->LeftBorder(), grid->RightBorder(), 200, 0), nullptr);
    EXPECT_EQ(grid->AddLine(grid->LeftBorder(), grid->RightBorder(), 250, 0), nullptr);
    EXPECT_EQ(grid->AddLine(grid->LeftBorder(), grid->TopBorder(), 50, 0), nullptr);
    EXPECT_EQ(grid->AddLine(grid->RightBorder(), grid->LeftBorder(), 50, 0), nullptr);
    EXPECT_EQ(grid->AddLine(grid->LeftBorder(), grid->LeftBorder(), 50, 0), nullptr);
    EXPECT_EQ(DumpGrid(grid), before);
}

TEST(FrameGridTest, DeletingALineDeletesTheLinesThatStartOnIt)
{
    LinedGrid lined(300, 200, {}, {100});
    FrameGrid* grid = lined.grid();
    GridLine* row = lined.rows[0];
    GridLine* below = grid->AddLine(row, grid->BottomBorder(), 150, 0);
    ASSERT_NE(below, nullptr);
    EXPECT_EQ(Cells(grid).size(), 3u);

    // A frame that would go refuses, so the deletion check fails.
    static_cast<TestFrame*>(below->First()->GetFrame())->deletable = false;
    EXPECT_FALSE(grid->CanDeleteLine(row));
    static_cast<TestFrame*>(below->First()->GetFrame())->deletable = true;
    static_cast<TestFrame*>(row->First()->GetFrame())->deletable = false;
    EXPECT_FALSE(grid->CanDeleteLine(row));
    static_cast<TestFrame*>(row->First()->GetFrame())->deletable = true;
    EXPECT_TRUE(grid->CanDeleteLine(row));

    grid->DeleteLine(row);
    EXPECT_EQ(LineCount(grid), 4);
    EXPECT_EQ(CellText(grid), "(0,0,300,200)#1");
    EXPECT_EQ(CheckGrid(grid, &lined.layout), "");
}

TEST(FrameGridTest, CutsOfStartEndAndMiddle)
{
    struct Case
    {
        const char* name;
        int startColumn;  // -1 the left border
        int endColumn;    // 3 the right border
        int lines;
        const char* cells;
    };
    const Case cases[] = {
        {"start part", -1, 0, 8, "(0,0,100,200)#1 (100,0,200,100)#2 (200,0,300,100)#3 (300,0,400,100)#4 "
                                  "(100,100,200,200)#6 (200,100,300,200)#7 (300,100,400,200)#8"},
        {"end part", 2, 3, 8, "(0,0,100,100)#1 (100,0,200,100)#2 (200,0,300,100)#3 (300,0,400,200)#4 "
                              "(0,100,100,200)#5 (100,100,200,200)#6 (200,100,300,200)#7"},
        {"middle part", 0, 2, 9, "(0,0,100,100)#1 (100,0,200,200)#2 (200,0,300,200)#3 (300,0,400,100)#4 "
                                 "(0,100,100,200)#5 (300,100,400,200)#8"},
        {"whole line", -1, 3, 7, "(0,0,100,200)#1 (100,0,200,200)#2 (200,0,300,200)#3 (300,0,400,200)#4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinedGrid lined(400, 200, {100, 200, 300}, {100});
        FrameGrid* grid = lined.grid();
        auto column = [&](int n) {
            return n < 0 ? grid->LeftBorder() : n >= 3 ? grid->RightBorder() : lined.columns[n];
        };
        GridLine* row = lined.rows[0];
        EXPECT_TRUE(grid->CanCutLineSegment(row, column(c.startColumn), column(c.endColumn)));
        GridLine* second = grid->CutLineSegment(row, column(c.startColumn), column(c.endColumn));
        EXPECT_EQ(second != nullptr, std::string(c.name) == "middle part");
        if (second) {
            EXPECT_EQ(grid->LastLine(), second);
        }
        EXPECT_EQ(LineCount(grid), c.lines);
        EXPECT_EQ(CellText(grid), c.cells);
        EXPECT_EQ(CheckGrid(grid, &lined.layout), "") << DumpGrid(grid);
    }
}

TEST(FrameGridTest, CutChecksAskTheFramesThatWouldGo)
{
    LinedGrid lined(400, 200, {100, 200, 300}, {100});
    FrameGrid* grid = lined.grid();
    GridLine* row = lined.rows[0];
    GridNode* underMiddle = row->CrossingWith(lined.columns[1]);
    static_cast<TestFrame*>(underMiddle->GetFrame())->deletable = false;
    EXPECT_FALSE(grid->CanCutLineSegment(row, lined.columns[0], lined.columns[2]));
    EXPECT_FALSE(grid->CanCutLineSegment(row, lined.columns[1], grid->RightBorder()));
    EXPECT_TRUE(grid->CanCutLineSegment(row, grid->LeftBorder(), lined.columns[1]));
    EXPECT_TRUE(grid->CanCutLineSegment(row, lined.columns[2], grid->RightBorder()));
    // Crossings in the wrong order, or lines that do not meet the row, cut nothing.
    EXPECT_FALSE(grid->CanCutLineSegment(row, lined.columns[2], lined.columns[0]));
    EXPECT_EQ(grid->CutLineSegment(row, lined.columns[2], lined.columns[0]), nullptr);
    EXPECT_EQ(grid->CutLineSegment(row, grid->TopBorder(), lined.columns[0]), nullptr);
    EXPECT_EQ(LineCount(grid), 8);
    EXPECT_EQ(CheckGrid(grid, &lined.layout), "");
}

TEST(FrameGridTest, LineNearWithinTheTolerance)
{
    LinedGrid lined(1000, 1000, {400}, {400});
    FrameGrid* grid = lined.grid();
    // The tolerance is program-wide (each new document sets its own), so it is set here.
    SetLineHitTolerance(100);
    struct Case
    {
        GridPoint point;
        GridLine* expected;
    };
    const Case cases[] = {
        {{700, 500}, lined.rows[0]},         // 100 below the inner top side of the lower right cell
        {{700, 501}, nullptr},               // 101 below it
        {{500, 500}, lined.rows[0]},         // as near the top as the left: the top wins
        {{480, 700}, lined.columns[0]},      // nearest the left side
        {{700, 950}, grid->BottomBorder()},  // bottom side of the lower right cell (inner bottom 999)
        {{950, 700}, grid->RightBorder()},
        {{1200, 700}, nullptr},              // outside the grid
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        EXPECT_EQ(grid->LineNear(c.point), c.expected);
    }
    SetLineHitTolerance(150);
    EXPECT_EQ(grid->LineNear({700, 540}), lined.rows[0]);
    SetLineHitTolerance(100);
}

TEST(FrameGridTest, CellAtFindsTheFirstCellInWalkOrder)
{
    LinedGrid lined(300, 200, {100}, {});
    FrameGrid* grid = lined.grid();
    GridLine* right = grid->AddLine(lined.columns[0], grid->RightBorder(), 80, 0);
    EXPECT_EQ(grid->CellAt({50, 50}), grid->TopBorder()->First());
    EXPECT_EQ(grid->CellAt({200, 40}), lined.columns[0]->First());
    EXPECT_EQ(grid->CellAt({200, 150}), right->First());
    // On the line between two cells: the cell met first.
    EXPECT_EQ(grid->CellAt({100, 40}), grid->TopBorder()->First());
    EXPECT_EQ(grid->CellAt({200, 80}), lined.columns[0]->First());
    EXPECT_EQ(grid->CellAt({301, 80}), nullptr);
    EXPECT_EQ(grid->CellAt({-1, 0}), nullptr);
}

TEST(FrameGridTest, ScaleToTheCurrentExtentDoesNothing)
{
    LinedGrid lined(300, 200, {100}, {50});
    FrameGrid* grid = lined.grid();
    const int resizes = lined.layout.resizes;
    grid->Scale(300, 200);
    EXPECT_EQ(lined.layout.resizes, resizes);
    grid->Scale(600, 100);
    EXPECT_EQ(lined.layout.resizes, resizes + 1);
    EXPECT_EQ(lined.columns[0]->Position(), 200);
    EXPECT_EQ(lined.rows[0]->Position(), 25);
    EXPECT_EQ(grid->Extent().x, 600);
    EXPECT_EQ(grid->Extent().y, 100);
    // Truncating after the product: 25 * 33 / 100.
    grid->Scale(600, 33);
    EXPECT_EQ(lined.rows[0]->Position(), 8);
    EXPECT_EQ(CheckGrid(grid, &lined.layout), "");
}

// Scaling down would round cells a unit or two wide away: the lines beyond move on just enough
// for each cell to keep a unit, the borders stay at the new extent, and lines that cross one line
// keep their order along it.
TEST(FrameGridTest, ScaleKeepsNarrowCellsOpen)
{
    struct Case
    {
        const char* name;
        std::vector<int32_t> xs;
        std::vector<int32_t> want;
    } cases[] = {
        {"in the middle", {50, 51, 52}, {5, 6, 7}},
        {"by the far border", {97, 98, 99}, {7, 8, 9}},
        {"by the near border", {1, 2, 3}, {1, 2, 3}},
        {"wide cells between", {10, 11, 60, 61}, {1, 2, 6, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinedGrid lined(100, 100, c.xs, {});
        lined.grid()->Scale(10, 100);
        std::vector<int32_t> got;
        for (GridLine* line : lined.columns)
            got.push_back(line->Position());
        EXPECT_EQ(c.want, got);
        EXPECT_EQ(10, lined.grid()->Extent().x);
        EXPECT_EQ("", CheckGrid(lined.grid(), &lined.layout));
    }

    // Two lines end on a row line from above and one starts on it below, all within three units:
    // the one below is not left behind the two above, which would unsort the row line.
    LinedGrid crossed(100, 100, {}, {50});
    FrameGrid* grid = crossed.grid();
    GridLine* row = crossed.rows[0];
    GridLine* first = grid->AddLine(grid->TopBorder(), row, 1, 0);
    GridLine* second = grid->AddLine(grid->TopBorder(), row, 2, 0);
    GridLine* below = grid->AddLine(row, grid->BottomBorder(), 3, 0);
    grid->Scale(10, 100);
    EXPECT_EQ(1, first->Position());
    EXPECT_EQ(2, second->Position());
    EXPECT_EQ(2, below->Position());
    EXPECT_EQ("", CheckGrid(grid, &crossed.layout));
}

TEST(FrameGridTest, ScaleFromAZeroExtentMovesOnlyTheFarBorder)
{
    TestLayout layout(0, 0);
    FrameGrid* grid = layout.grid();
    grid->Scale(300, 200);
    EXPECT_EQ(grid->Extent().x, 300);
    EXPECT_EQ(grid->Extent().y, 200);
    EXPECT_EQ(grid->TopBorder()->Position(), 0);
    EXPECT_EQ(grid->LeftBorder()->Position(), 0);
    EXPECT_EQ(CheckGrid(grid, &layout), "");
}

TEST(FrameGridTest, MoveEdges)
{
    struct Case
    {
        const char* name;
        int32_t top, bottom;
        int32_t rowAfter, heightAfter;
        bool closes;
    };
    // One inner row line at 30 in a grid 100 high. A shrink that presses lines together closes
    // a cell, which the check beforehand foresees.
    const Case cases[] = {
        {"top grows", 20, 0, 50, 120, false},
        {"bottom grows", 0, 20, 30, 120, false},
        {"top shrinks", -40, 0, 0, 60, true},
        {"bottom shrinks", 0, -80, 20, 20, true},
        {"bottom shrinks past everything", 0, -200, 0, 0, true},
        {"both shrink more than the height", -60, -60, 0, 0, true},
        {"both grow", 10, 10, 40, 120, false},
        {"one grows, one shrinks", 10, -30, 40, 80, false},
        {"top shrinks to just short of the line", -29, 0, 1, 71, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinedGrid lined(100, 100, {}, {30});
        FrameGrid* grid = lined.grid();
        EXPECT_EQ(!c.closes, grid->MoveEdgesKeepsCellsOpen(c.top, c.bottom, 0, 0));
        grid->MoveEdges(c.top, c.bottom, 0, 0);
        EXPECT_EQ(lined.rows[0]->Position(), c.rowAfter);
        EXPECT_EQ(grid->Extent().y, c.heightAfter);
        EXPECT_EQ(grid->TopBorder()->Position(), 0);
        const std::string fault = CheckGrid(grid, &lined.layout);
        EXPECT_EQ(c.closes, fault.find("is closed") != std::string::npos) << fault;
    }
}

TEST(FrameGridTest, MoveEdgesSharesAnOverlargeShrinkBetweenBothEdges)
{
    // -60 and -60 on 100 become -50 and -50: a line at 50 ends at 0 from the top's 50 and the
    // bottom's 50 together, while -100 and 0 would have left it too at 0, so test the split.
    LinedGrid lined(100, 100, {30}, {});
    FrameGrid* grid = lined.grid();
    EXPECT_FALSE(grid->MoveEdgesKeepsCellsOpen(0, 0, -70, -50));
    grid->MoveEdges(0, 0, -70, -50);
    // left -70, right -50: sum -120 < -100 gives left -((100 + 70 - 50) / 2) = -60, right -40.
    EXPECT_EQ(lined.columns[0]->Position(), 0);
    EXPECT_EQ(grid->Extent().x, 0);

    LinedGrid wide(100, 100, {80}, {});
    wide.grid()->MoveEdges(0, 0, -70, -50);
    // 80 - 60 = 20, then everything beyond 40 - 40 = 0 is cut to 0.
    EXPECT_EQ(wide.columns[0]->Position(), 0);
    EXPECT_NE(std::string::npos, CheckGrid(wide.grid(), &wide.layout).find("is closed"));
}

TEST(FrameGridTest, ShiftsAndRemap)
{
    LinedGrid lined(1000, 1000, {100, 900}, {100, 500, 900});
    FrameGrid* grid = lined.grid();
    grid->ShiftHorizontalLines(500, 50);
    EXPECT_EQ(lined.rows[1]->Position(), 550);
    EXPECT_EQ(lined.rows[2]->Position(), 950);
    EXPECT_EQ(grid->Extent().y, 1000);
    grid->ShiftHorizontalLines(500, -50);

    // New paper 2000 x 1200 with margins at 200/1000 and 300/1500.
    grid->Remap(2000, 1200, 200, 1000, 300, 1500, lined.rows[0], lined.rows[2], lined.columns[0], lined.columns[1]);
    EXPECT_EQ(lined.rows[0]->Position(), 200);
    EXPECT_EQ(lined.rows[1]->Position(), (500 - 100) * 800 / 800 + 200);
    EXPECT_EQ(lined.rows[2]->Position(), 1000);
    EXPECT_EQ(grid->Extent().y, 1200);
    EXPECT_EQ(lined.columns[0]->Position(), 300);
    EXPECT_EQ(lined.columns[1]->Position(), 1500);
    EXPECT_EQ(grid->Extent().x, 2000);
    EXPECT_EQ(CheckGrid(grid, &lined.layout), "");
}

TEST(FrameGridTest, RemapWithMarginLinesOnTheBorders)
{
    LinedGrid lined(1000, 1000, {}, {400});
    FrameGrid* grid = lined.grid();
    grid->Remap(1000, 2000, 100, 1900, 0, 1000, grid->TopBorder(), grid->BottomBorder(), grid->LeftBorder(),
                grid->RightBorder());
    EXPECT_EQ(grid->TopBorder()->Position(), 100);
    EXPECT_EQ(grid->BottomBorder()->Position(), 1900);
    EXPECT_EQ(lined.rows[0]->Position(), 400 * 1800 / 1000 + 100);
}

// Below the bottom margin line a column splits the footer: a row on its right, and two rows on
// its left made after it, the lower one ending on the column at the point where the right row
// starts and lying before it there. A remap that leaves the footer fewer units than the left
// rows need moves them up, and the right row, placed no nearer than the left one where they
// meet, stays above the bottom border: no cell closes.
TEST(FrameGridTest, RemapKeepsCellsOpenWhereTwoRowsMeetAColumnAtOnePoint)
{
    LinedGrid lined(1000, 1000, {300}, {800});
    FrameGrid* grid = lined.grid();
    GridLine* column = lined.columns[0];
    GridLine* right = grid->AddLine(column, grid->RightBorder(), 900, 0);
    grid->AddLine(grid->LeftBorder(), column, 850, 0);
    GridLine* lowerLeft = grid->AddLine(grid->LeftBorder(), column, 900, 0);
    column->OrderCoincident(lowerLeft->Last(), right->First());
    ASSERT_EQ(CheckGrid(grid, &lined.layout), "") << DumpGrid(grid);

    grid->Remap(1000, 1000, 0, 999, 0, 1000, grid->TopBorder(), lined.rows[0], grid->LeftBorder(),
                grid->RightBorder());
    EXPECT_EQ(lowerLeft->Position(), 999);
    EXPECT_EQ(right->Position(), 999);
    EXPECT_EQ(CheckGrid(grid, &lined.layout), "") << DumpGrid(grid);
}

TEST(FrameGridTest, LineMoveRangeAndMove)
{
    LinedGrid lined(300, 300, {100}, {100, 200});
    FrameGrid* grid = lined.grid();
    GridLine* upperRight = grid->AddLine(lined.columns[0], grid->RightBorder(), 150, 0);
    int32_t low = 0;
    int32_t high = 0;
    grid->LineMoveRange(lined.rows[0], &low, &high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 150);
    grid->LineMoveRange(upperRight, &low, &high);
    EXPECT_EQ(low, 100);
    EXPECT_EQ(high, 200);
    grid->LineMoveRange(lined.columns[0], &low, &high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 300);

    grid->MoveLine(upperRight, 120);
    EXPECT_EQ(upperRight->Position(), 120);
    EXPECT_EQ(CheckGrid(grid, &lined.layout), "");
    // The end node of a moved line passes a node on its through line.
    GridLine* stub = grid->AddLine(grid->LeftBorder(), lined.columns[0], 50, 0);
    GridLine* other = grid->AddLine(lined.columns[0], grid->RightBorder(), 60, 0);
    grid->MoveLine(other, 40);
    EXPECT_EQ(CheckGrid(grid, &lined.layout), "") << DumpGrid(grid);
    EXPECT_EQ(other->First()->Down()->HorizontalLine(), stub);
}

TEST(FrameGridTest, MovingASegmentEndToEndWithACollinearLineJoinsThem)
{
    LinedGrid lined(300, 200, {100, 200}, {});
    FrameGrid* grid = lined.grid();
    GridLine* leftPiece = grid->AddLine(grid->LeftBorder(), lined.columns[0], 80, 0);
    GridLine* rest = grid->AddLine(lined.columns[0], grid->RightBorder(), 120, 0);
    const int frameBelow = FrameId(rest->First());
    GridLine* moved = grid->MoveLineSegment(rest, lined.columns[0], lined.columns[1], 80);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(CheckGrid(grid, &lined.layout), "") << DumpGrid(grid);
    // The moved segment kept the frame of the cell below it.
    EXPECT_EQ(FrameId(grid->CellAt({150, 150})), frameBelow);
    // The left piece and the moved segment are one line now from the left border to column 1,
    // and that line is the one returned.
    GridLine* joined = grid->CellAt({50, 150})->HorizontalLine();
    EXPECT_EQ(joined, leftPiece);
    EXPECT_EQ(moved, leftPiece);
    EXPECT_EQ(joined->Position(), 80);
    EXPECT_EQ(joined->StartLine(), grid->LeftBorder());
    EXPECT_EQ(joined->EndLine(), lined.columns[1]);
    EXPECT_EQ(LineCount(grid), 8);
}

TEST(FrameGridTest, SegmentKindsAndLineKinds)
{
    LinedGrid lined(300, 200, {100, 200}, {100});
    FrameGrid* grid = lined.grid();
    GridLine* row = lined.rows[0];
    grid->SetLineKind(row, 3);
    for (GridNode* node = row->First(); node != row->Last(); node = node->Right())
        EXPECT_EQ(node->HorizontalLineKind(), 3);
    GridNode* a = row->CrossingWith(lined.columns[0]);
    GridNode* b = row->CrossingWith(lined.columns[1]);
    grid->SetSegmentKind(row, a, b, 8);
    EXPECT_EQ(row->First()->HorizontalLineKind(), 3);
    EXPECT_EQ(a->HorizontalLineKind(), 8);
    EXPECT_EQ(b->HorizontalLineKind(), 3);
    // Nodes of another line change nothing.
    grid->SetSegmentKind(row, grid->TopBorder()->First(), b, 9);
    EXPECT_EQ(row->First()->HorizontalLineKind(), 3);
}

TEST(FrameGridTest, CopyAndSwapCellContents)
{
    LinedGrid lined(300, 200, {100, 200}, {});
    FrameGrid* grid = lined.grid();
    GridNode* a = grid->TopBorder()->First();
    GridNode* b = lined.columns[0]->First();
    GridNode* c = lined.columns[1]->First();
    const int idA = FrameId(a);
    const int idB = FrameId(b);
    grid->SwapCellContents(a, b);
    EXPECT_EQ(FrameId(a), idB);
    EXPECT_EQ(FrameId(b), idA);

    // Same content type: the source's CopyOnto decides, and ours keeps the target.
    const int idC = FrameId(c);
    EXPECT_EQ(FrameId(c), idC);
    EXPECT_NE(grid->CopyCellContent(a, c), nullptr);
    EXPECT_EQ(FrameId(c), idC);
    // No source: the owner's default frame.
    grid->DeleteFrame(c->GetFrame());
    EXPECT_EQ(c->GetFrame(), nullptr);
    Frame* made = grid->CopyCellContent(nullptr, c);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(c->GetFrame(), made);
    // A source without a frame copies nothing.
    grid->DeleteFrame(a->GetFrame());
    EXPECT_EQ(grid->CopyCellContent(a, c), nullptr);
    EXPECT_EQ(c->GetFrame(), made);
}

TEST(FrameGridTest, DestroyingTheGridDeletesEveryFrame)
{
    auto layout = std::make_unique<TestLayout>(400, 400);
    FrameGrid* grid = layout->grid();
    GridLine* column = grid->AddLine(grid->TopBorder(), grid->BottomBorder(), 200, 0);
    GridLine* row = grid->AddLine(column, grid->RightBorder(), 100, 0);
    grid->AddLine(row, grid->BottomBorder(), 300, 0);
    grid->AddLine(grid->LeftBorder(), column, 250, 0);
    EXPECT_EQ(layout->liveFrames, 5);
    layout->DeleteGrid();
    EXPECT_EQ(layout->liveFrames, 0);
}

// Random draws, cuts, moves and deletions; the grid's invariants hold after each.
class RandomGridWalk
{
public:
    explicit RandomGridWalk(unsigned seed) : random_(seed), layout_(1000, 800) {}

    FrameGrid* grid() { return layout_.grid(); }
    TestLayout& layout() { return layout_; }

    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }

    bool PositionFree(int orientation, int32_t position)
    {
        for (GridLine* line : Lines(grid())) {
            if (line->Orientation() == orientation && line->Position() == position)
                return false;
        }
        return true;
    }

    void Step()
    {
        switch (Pick(5)) {
        case 0:
        case 1:
            Draw();
            break;
        case 2:
            Cut();
            break;
        case 3:
            Move();
            break;
        default:
            Delete();
            break;
        }
    }

    std::vector<GridLine*> InnerLines()
    {
        std::vector<GridLine*> lines;
        for (GridLine* line : Lines(grid())) {
            if (!grid()->IsBorder(line))
                lines.push_back(line);
        }
        return lines;
    }

    void Draw()
    {
        std::vector<GridNode*> cells = Cells(grid());
        GridNode* cell = cells[Pick(static_cast<int>(cells.size()))];
        const IntRect rect = cell->CellOuterRect();
        const bool horizontal = Pick(2) == 0;
        const int32_t low = horizontal ? rect.top : rect.left;
        const int32_t high = horizontal ? rect.bottom : rect.right;
        if (high - low < 20)
            return;
        const int32_t position = low + 10 * (1 + Pick((high - low) / 10 - 1));
        if (position <= low || position >= high || !PositionFree(horizontal ? 1 : 0, position))
            return;
        GridLine* start = horizontal ? cell->VerticalLine() : cell->HorizontalLine();
        GridLine* end = horizontal ? cell->CellRightLine() : cell->CellBottomLine();
        // Sometimes run on through the next cells.
        for (int more = Pick(3); more > 0 && !grid()->IsBorder(end); --more) {
            GridPoint beyond = horizontal ? GridPoint{end->Position() + 1, position} : GridPoint{position, end->Position() + 1};
            GridNode* next = grid()->CellAt(beyond);
            if (!next)
                break;
            end = horizontal ? next->CellRightLine() : next->CellBottomLine();
        }
        ASSERT_NE(grid()->AddLine(start, end, position, 0), nullptr);
        log_ += "draw\n";
    }

    void Cut()
    {
        std::vector<GridLine*> lines = InnerLines();
        if (lines.empty())
            return;
        GridLine* line = lines[Pick(static_cast<int>(lines.size()))];
        const int along = line->Orientation();
        std::vector<GridNode*> stops;
        for (GridNode* node = line->First();; node = node->NextOn(along)) {
            if (node == line->First() || node == line->Last() || node->Arms() == 0x11)
                stops.push_back(node);
            if (node == line->Last())
                break;
        }
        int a = Pick(static_cast<int>(stops.size()));
        int b = Pick(static_cast<int>(stops.size()));
        if (a == b)
            return;
        if (a > b)
            std::swap(a, b);
        GridLine* startLine = stops[a]->LineOf(1 - along);
        GridLine* endLine = stops[b]->LineOf(1 - along);
        if (!grid()->CanCutLineSegment(line, startLine, endLine))
            return;
        grid()->CutLineSegment(line, startLine, endLine);
        grid()->MergeCollinearLines();
        log_ += "cut\n";
    }

    void Move()
    {
        std::vector<GridLine*> lines = InnerLines();
        if (lines.empty())
            return;
        GridLine* line = lines[Pick(static_cast<int>(lines.size()))];
        int32_t low = 0;
        int32_t high = 0;
        grid()->LineMoveRange(line, &low, &high);
        if (high - low < 2)
            return;
        const int32_t position = low + 1 + Pick(high - low - 1);
        if (!PositionFree(line->Orientation(), position))
            return;
        grid()->MoveLine(line, position);
        log_ += "move\n";
    }

    void Delete()
    {
        std::vector<GridLine*> lines = InnerLines();
        if (lines.empty())
            return;
        GridLine* line = lines[Pick(static_cast<int>(lines.size()))];
        if (!grid()->CanDeleteLine(line))
            return;
        grid()->DeleteLine(line);
        grid()->MergeCollinearLines();
        log_ += "delete\n";
    }

    std::string log_;

private:
    std::mt19937 random_;
    TestLayout layout_;
};

TEST(FrameGridTest, RandomEditsKeepTheInvariants)
{
    for (unsigned seed = 1; seed <= 40; ++seed) {
        RandomGridWalk walk(seed);
        for (int step = 0; step < 60; ++step) {
            walk.Step();
            const std::string fault = CheckGrid(walk.grid(), &walk.layout());
            ASSERT_EQ(fault, "") << "seed " << seed << " step " << step << "\n" << walk.log_ << DumpGrid(walk.grid());
        }
    }
}

}  // namespace

namespace {

// Lines that start and end on each other in a ring: L ends on W, W ends on H, H starts on V and
// V starts on L.
struct RingGrid
{
    RingGrid()
    {
        FrameGrid* g = layout.grid();
        w = g->AddLine(g->TopBorder(), g->BottomBorder(), 300, 0);
        side = g->AddLine(g->TopBorder(), g->BottomBorder(), 50, 0);
        l = g->AddLine(g->LeftBorder(), w, 100, 0);
        v = g->AddLine(l, g->BottomBorder(), 100, 0);
        h = g->AddLine(v, g->RightBorder(), 300, 0);
        g->CutLineSegment(w, h, g->BottomBorder());
    }

    TestLayout layout{400, 400};
    GridLine* w;
    GridLine* side;
    GridLine* l;
    GridLine* v;
    GridLine* h;
};

TEST(FrameGridTest, DeletingARingOfLinesEnds)
{
    RingGrid ring;
    FrameGrid* grid = ring.layout.grid();
    ASSERT_EQ(CheckGrid(grid, &ring.layout), "") << DumpGrid(grid);
    ASSERT_EQ(ring.w->EndLine(), ring.h);
    EXPECT_TRUE(grid->CanDeleteLine(ring.l));
    grid->DeleteLine(ring.l);
    EXPECT_EQ(LineCount(grid), 5);
    EXPECT_EQ(CellText(grid), "(0,0,50,400)#1 (50,0,400,400)#3");
    EXPECT_EQ(CheckGrid(grid, &ring.layout), "") << DumpGrid(grid);
}

TEST(FrameGridTest, ACutThatWouldDeleteItsOwnEndLineIsRefused)
{
    RingGrid ring;
    FrameGrid* grid = ring.layout.grid();
    const std::string before = DumpGrid(grid);
    EXPECT_FALSE(grid->CanCutLineSegment(ring.l, ring.side, ring.w));
    EXPECT_EQ(grid->CutLineSegment(ring.l, ring.side, ring.w), nullptr);
    EXPECT_EQ(grid->MoveLineSegment(ring.l, ring.side, ring.w, 150), nullptr);
    EXPECT_EQ(DumpGrid(grid), before);
}

}  // namespace
