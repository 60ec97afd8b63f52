/*
 * Runs a grid's range operations (isolate, combine, clear, insert, delete, equalize) on small
 * grids with known line positions and checks the cells, lines and frames they leave. A test names
 * a block of cells by a CellRange, which holds its top, bottom, left and right lines, taken either
 * from two cells or straight from the lines. The operation then changes the grid and, in many
 * cases, the range too, so the tests read both afterwards. CheckGrid gives the grid's broken
 * invariants as text, and an empty string is the pass. The last test mixes most of the operations
 * at random, to reach grids that the hand-made cases do not.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "document/RangeLineIterator.h"
#include "tests/document/GridTestSupport.h"

namespace {

TEST(CellRangeTest, ValidityCellsAndUnions)
{
    // The arguments are width, height, the x of each column line and the y of each row line, so
    // this grid is three by three cells of 100.
    LinedGrid lined(300, 300, {100, 200}, {100, 200});
    FrameGrid* grid = lined.grid();
    CellRange empty;
    EXPECT_FALSE(empty.IsValid());

    GridNode* middle = grid->CellAt({150, 150});
    CellRange range;
    range.SetToCell(middle);
    EXPECT_TRUE(range.IsValid());
    // A cell is stood for by the node at its top left corner, so the node CellAt finds for a point
    // inside the cell is the one the range gives back.
    EXPECT_EQ(range.TopLeft(), middle);
    EXPECT_EQ(range.LeftX(), 100);
    EXPECT_EQ(range.RightX(), 200);
    EXPECT_EQ(range.BottomY(), 200);

    CellRange self;
    // A union of a cell with itself must come to the same four lines as SetToCell, so callers need
    // no special case for a selection of one cell.
    self.SetToUnion(middle, middle);
    EXPECT_EQ(self.top, range.top);
    EXPECT_EQ(self.bottom, range.bottom);
    EXPECT_EQ(self.left, range.left);
    EXPECT_EQ(self.right, range.right);

    CellRange both;
    // These are the lower left and upper right cells, so neither one holds the top left corner of
    // the result. The union has to take each side from whichever cell lies further out, and here
    // that gives all four borders.
    both.SetToUnion(grid->CellAt({50, 250}), grid->CellAt({250, 50}));
    EXPECT_EQ(both.top, grid->TopBorder());
    EXPECT_EQ(both.bottom, grid->BottomBorder());
    EXPECT_EQ(both.left, grid->LeftBorder());
    EXPECT_EQ(both.right, grid->RightBorder());

    // Lines that do not meet make no range.
    GridLine* stub = grid->AddLine(grid->LeftBorder(), lined.columns[0], 50, 0);
    // The stub runs from x 0 to column 0 at x 100, while the range's left side is column 1 at x
    // 200. The top and left lines therefore share no node, and there is no corner to start the
    // range from.
    CellRange apart = lined.Range(stub, lined.rows[0], lined.columns[1], grid->RightBorder());
    EXPECT_FALSE(apart.IsValid());
}

// The order of the two cells matters when their sides lie at one position on different lines: the
// second cell's line wins. Both cells here end at y 100, so swapping the arguments swaps the line
// the range gets as its bottom.
TEST(CellRangeTest, UnionTakesTheSecondCellsLineOnEqualPositions)
{
    LinedGrid lined(300, 300, {100}, {});
    FrameGrid* grid = lined.grid();
    // Two lines at y 100: one left of column 0, one right of it.
    GridLine* leftRow = grid->AddLine(grid->LeftBorder(), lined.columns[0], 100, 0);
    GridLine* rightRow = grid->AddLine(lined.columns[0], grid->RightBorder(), 100, 0);
    GridNode* a = grid->CellAt({50, 50});
    GridNode* b = grid->CellAt({250, 50});
    CellRange range;
    range.SetToUnion(a, b);
    EXPECT_EQ(range.bottom, rightRow);
    range.SetToUnion(b, a);
    EXPECT_EQ(range.bottom, leftRow);
}

TEST(FrameGridOperationsTest, IsolatingSplitsTheLinesThatCrossTheRangeInThree)
{
    // The grid has ten lines, four borders and six inner ones. Each of the two lines at 200 is cut
    // where it enters and where it leaves the range from 100 to 300, which makes three lines of
    // one and adds two to the count.
    LinedGrid lined(400, 400, {100, 200, 300}, {100, 200, 300});
    FrameGrid* grid = lined.grid();
    const std::string before = CellText(grid);
    CellRange range;
    range.SetToUnion(grid->CellAt({150, 150}), grid->CellAt({250, 250}));
    grid->IsolateRange(&range);
    // The lines at 200 cross the range; its own lines at 100 and 300 stay whole.
    EXPECT_EQ(LineCount(grid), 10 + 2 * 2);
    EXPECT_EQ(CheckGrid(grid, &lined.layout), "") << DumpGrid(grid);
    EXPECT_EQ(CellText(grid), before);
    // No line crosses the range's border any more.
    for (GridLine* line : Lines(grid)) {
        // The range's own lines may go on past its corners and the borders end the grid, so
        // neither is held to the rule that is checked below.
        if (range.IsOwnLine(line) || grid->IsBorder(line))
            continue;
        // The walk stops before the last node, since a line ends there and cannot go on across the
        // range's side.
        for (GridNode* node = line->First(); node != line->Last(); node = node->NextOn(line->Orientation())) {
            if (range.IsOwnLine(node->LineOf(1 - line->Orientation()))) {
                EXPECT_NE(node->Arms(), 0x11) << DumpGrid(grid);
            }
        }
    }
    // Isolating only divides lines and moves nothing, so joining the collinear pieces brings the
    // count back from 14 to 10.
    grid->MergeCollinearLines();
    EXPECT_EQ(LineCount(grid), 10);
    EXPECT_EQ(CheckGrid(grid, &lined.layout), "") << DumpGrid(grid);
}

TEST(FrameGridOperationsTest, IsolatingASingleCellOfFullLinesChangesNothing)
{
    // The four inner lines of this grid are the very sides of the middle cell. None is left to
    // cross the range, so even the full dump must stay the same.
    LinedGrid lined(300, 300, {100, 200}, {100, 200});
    FrameGrid* grid = lined.grid();
    const std::string before = DumpGrid(grid);
    CellRange range;
    range.SetToCell(grid->CellAt({150, 150}));
    grid->IsolateRange(&range);
    EXPECT_EQ(DumpGrid(grid), before);
}

TEST(FrameGridOperationsTest, CombiningWithBothFlagsKeepsTheTopLeftFrame)
{
    LinedGrid lined(400, 400, {100, 200, 300}, {100, 200, 300});
    FrameGrid* grid = lined.grid();
    CellRange range;
    range.SetToUnion(grid->CellAt({150, 150}), grid->CellAt({250, 250}));
    const int topLeft = FrameId(range.TopLeft());
    // Four cells become one, which leaves 13 of 16. The lines at 200 lose their middle pieces and
    // keep one on either side, so those two lines become four and the count goes from 10 to 12.
    grid->CombineRange(&range, 1, 1);
    EXPECT_EQ(CheckGrid(grid, &lined.layout), "") << DumpGrid(grid);
    GridNode* combined = grid->CellAt({150, 150});
    EXPECT_EQ(combined, grid->CellAt({250, 250}));
    EXPECT_EQ(RectText(combined->CellOuterRect()), "(100,100,300,300)");
    EXPECT_EQ(FrameId(combined), topLeft);
    EXPECT_EQ(Cells(grid).size(), 16u - 3u);
    // The lines at 200 keep their pieces outside the range.
    EXPECT_EQ(LineCount(grid), 12);
}

TEST(FrameGridOperationsTest, CombiningByColumnsOrByRows)
{
    struct Case
    {
        int horizontal;
        int vertical;
        const char* cells;
    };
    // The frames are numbered 1 and 2 in the upper row, and 3 starts the lower row. With the first
    // flag alone the row line goes and each column becomes one cell with its upper frame; with the
    // second alone the column line goes and each row keeps its left frame, hence 1 and 3.
    const Case cases[] = {
        {1, 0, "(0,0,100,200)#1 (100,0,200,200)#2"},
        {0, 1, "(0,0,200,100)#1 (0,100,200,200)#3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.horizontal);
        LinedGrid lined(200, 200, {100}, {100});
        FrameGrid* grid = lined.grid();
        CellRange range = lined.Range(grid->TopBorder(), grid->BottomBorder(), grid->LeftBorder(), grid->RightBorder());
        grid->CombineRange(&range, c.horizontal, c.vertical);
        EXPECT_EQ(CellText(grid), c.cells);
        EXPECT_EQ(CheckGrid(grid, &lined.layout), "") << DumpGrid(grid);
    }
}

// A line added beside a collinear one (as a split adds it) stays apart until lines are joined,
// which a range operation does at its end: the range's line that the join takes away is found
// again in the line that carries it on.
TEST(FrameGridOperationsTest, ARangeWhoseLineIsJoinedToACollinearOneKeepsLiveLines)
{
    // Frame 4 is the upper left of the four cells in the divided corner. Frame 5 came with the row
    // at 800 and frame 6 with the column at 900, so the expected numbers show which cell of each
    // joined pair kept its frame. A negative horizontal value picks ClearRange instead of a
    // combine.
    const struct
    {
        const char* what;
        int horizontal, vertical;
        const char* cells;
    } cases[] = {
        {"combine both ways", 1, 1, "(0,0,600,500)#1 (600,0,1200,500)#2 (0,500,600,1200)#3 (600,500,1200,1200)#4"},
        {"combine the rows of each column", 1, 0,
         "(0,0,600,500)#1 (600,0,1200,500)#2 (0,500,600,1200)#3 (600,500,900,1200)#4 (900,500,1200,1200)#6"},
        {"combine the columns of each row", 0, 1,
         "(0,0,600,500)#1 (600,0,1200,500)#2 (0,500,600,1200)#3 (600,500,1200,800)#4 (600,800,1200,1200)#5"},
        {"clear", -1, -1, "(0,0,600,500)#1 (600,0,1200,500)#2 (0,500,600,1200)#3 (600,500,1200,1200)#4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LinedGrid lined(1200, 1200, {600}, {});
        FrameGrid* grid = lined.grid();
        grid->AddLine(grid->LeftBorder(), lined.columns[0], 500, 0);
        // This line has the same y as the one just added to its left, but it is a separate object.
        // It becomes the top of the range below, and so it is the line at stake when the two are
        // joined.
        GridLine* beside = grid->AddLine(lined.columns[0], grid->RightBorder(), 500, 0);
        ASSERT_NE(beside, nullptr);
        // The lower right cell, divided in four.
        GridLine* row = grid->AddLine(lined.columns[0], grid->RightBorder(), 800, 0);
        GridLine* column = grid->AddLine(beside, grid->BottomBorder(), 900, 0);
        ASSERT_TRUE(row && column);
        // The range covers the lower right corner from (600,500) to (1200,1200), with the row at
        // 800 and the column at 900 inside it.
        CellRange range = lined.Range(beside, grid->BottomBorder(), lined.columns[0], grid->RightBorder());
        ASSERT_TRUE(range.IsValid());
        if (c.horizontal < 0)
            grid->ClearRange(&range);
        else
            grid->CombineRange(&range, c.horizontal, c.vertical);
        EXPECT_EQ(CheckGrid(grid, &lined.layout), "") << DumpGrid(grid);
        EXPECT_EQ(CellText(grid), c.cells);
        // The sides are looked up by address among the lines the grid holds now, so a side still
        // pointing at a line the join removed would be found out. The positions checked after this
        // show that the replacement is the right line and not merely a live one.
        const std::vector<GridLine*> live = Lines(grid);
        for (GridLine* line : {range.top, range.bottom, range.left, range.right})
            EXPECT_NE(std::find(live.begin(), live.end(), line), live.end());
        EXPECT_TRUE(range.IsValid());
        EXPECT_EQ(range.TopY(), 500);
        EXPECT_EQ(range.LeftX(), 600);
    }
}

// Four lines around a middle cell, each ending on the next one in turn, cannot be made one after
// the other from the borders: a stored grid could not hold them.
TEST(FrameGridOperationsTest, LinesInARingDoNotBuildInOrder)
{
    LinedGrid lined(1200, 1200, {400, 800}, {400, 800});
    FrameGrid* grid = lined.grid();
    // With full lines the answer is yes, because each inner line ends on borders that are there
    // from the start.
    EXPECT_TRUE(grid->LinesBuildInOrder());
    GridLine* left = lined.columns[0];
    GridLine* right = lined.columns[1];
    GridLine* upper = lined.rows[0];
    GridLine* lower = lined.rows[1];
    // The upper row from the left border to the right column, the right column from the top to
    // the lower row, the lower row from the left column on, the left column from the upper row down.
    EXPECT_EQ(nullptr, grid->CutLineSegment(upper, right, grid->RightBorder()));
    // Each of the four cuts takes an end piece, so a line gets shorter and none is divided. That
    // is why the count below is still 8: four borders and four inner lines.
    EXPECT_EQ(nullptr, grid->CutLineSegment(right, lower, grid->BottomBorder()));
    EXPECT_EQ(nullptr, grid->CutLineSegment(lower, grid->LeftBorder(), left));
    EXPECT_EQ(nullptr, grid->CutLineSegment(left, grid->TopBorder(), upper));
    ASSERT_EQ(CheckGrid(grid, &lined.layout), "") << DumpGrid(grid);
    ASSERT_EQ(LineCount(grid), 8) << DumpGrid(grid);
    // The upper line needs the right one to end on, the right needs the lower, the lower needs the
    // left, and the left needs the upper again. No line of the four can be made first, although
    // the grid itself passes CheckGrid.
    EXPECT_FALSE(grid->LinesBuildInOrder()) << DumpGrid(grid);
}

TEST(FrameGridOperationsTest, InsertingARowBeforeTheTopRow)
{
    LinedGrid lined(300, 200, {100}, {80});
    FrameGrid* grid = lined.grid();
    GridLine* oldTop = grid->TopBorder();
    CellRange range = lined.Range(grid->TopBorder(), lined.rows[0], grid->LeftBorder(), grid->RightBorder());
    // The second argument is 0 for before the range and 1 for after it; the third is 1 for a row
    // and 0 for a column. The strip is as high as the range, so the extent grows from 200 to 280.
    grid->InsertStrip(&range, 0, 1);
    EXPECT_EQ(grid->Extent().y, 280);
    EXPECT_NE(grid->TopBorder(), oldTop);
    // Afterwards the range names the new strip and no longer the row it was given. The old top
    // border lives on as an inner line at 80, so a pointer to it is no longer a pointer to the
    // border.
    EXPECT_EQ(range.top, grid->TopBorder());
    EXPECT_EQ(range.bottom, oldTop);
    EXPECT_EQ(oldTop->Position(), 80);
    GridNode* added = grid->CellAt({150, 40});
    // The strip is one cell over the whole width: the column at 100 does not run on into it. It
    // has no frame here, unlike the strip in the next test, so code that walks the cells must
    // allow for a null frame.
    EXPECT_EQ(RectText(added->CellOuterRect()), "(0,0,300,80)");
    EXPECT_EQ(added->GetFrame(), nullptr);
    EXPECT_EQ(CheckGrid(grid, &lined.layout, true), "") << DumpGrid(grid);
}

TEST(FrameGridOperationsTest, InsertingARowAfterAMiddleRowClonesItsBottomLeftCell)
{
    LinedGrid lined(300, 300, {100}, {100, 200});
    FrameGrid* grid = lined.grid();
    CellRange range = lined.Range(lined.rows[0], lined.rows[1], grid->LeftBorder(), grid->RightBorder());
    // The number is read before the insertion because the rows move with it. The strip's frame
    // must be a clone of this cell's, the bottom left one of the range.
    const int bottomLeft = FrameId(grid->CellAt({50, 150}));
    grid->InsertStrip(&range, 1, 1);
    EXPECT_EQ(grid->Extent().y, 400);
    EXPECT_EQ(range.TopY(), 200);
    EXPECT_EQ(range.BottomY(), 300);
    GridNode* strip = grid->CellAt({150, 250});
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(RectText(strip->CellOuterRect()), "(0,200,300,300)");
    EXPECT_EQ(static_cast<TestFrame*>(strip->GetFrame())->clonedFrom, bottomLeft);
    // The old last row moved down by 100 and still has its column at 100, so the column now runs
    // above and below the strip but not through it.
    EXPECT_EQ(RectText(grid->CellAt({50, 350})->CellOuterRect()), "(0,300,100,400)");
    EXPECT_EQ(CheckGrid(grid, &lined.layout), "") << DumpGrid(grid);
}

TEST(FrameGridOperationsTest, InsertingColumnsBeforeAndAfter)
{
    LinedGrid lined(300, 300, {100, 200}, {100});
    FrameGrid* grid = lined.grid();
    CellRange first = lined.Range(grid->TopBorder(), grid->BottomBorder(), grid->LeftBorder(), lined.columns[0]);
    grid->InsertStrip(&first, 0, 0);
    EXPECT_EQ(grid->Extent().x, 400);
    EXPECT_EQ(RectText(grid->CellAt({50, 150})->CellOuterRect()), "(0,0,100,300)");
    EXPECT_EQ(CheckGrid(grid), "") << DumpGrid(grid);

    // The first insertion moved the column lines from 100 and 200 to 200 and 300. This range is
    // therefore 200 to 300, the new strip takes over that place, and the old middle column moves
    // on to 300.
    CellRange middle = lined.Range(grid->TopBorder(), grid->BottomBorder(), lined.columns[0], lined.columns[1]);
    grid->InsertStrip(&middle, 0, 0);
    EXPECT_EQ(grid->Extent().x, 500);
    EXPECT_EQ(middle.LeftX(), 200);
    EXPECT_EQ(middle.RightX(), 300);
    EXPECT_EQ(RectText(grid->CellAt({250, 150})->CellOuterRect()), "(200,0,300,300)");
    EXPECT_EQ(CheckGrid(grid), "") << DumpGrid(grid);
}

TEST(FrameGridOperationsTest, DeletingTheLastRowLetsTheCellsAboveAbsorbIt)
{
    LinedGrid lined(300, 300, {100}, {100, 200});
    FrameGrid* grid = lined.grid();
    const int upperLeft = FrameId(grid->CellAt({50, 150}));
    const int upperRight = FrameId(grid->CellAt({150, 150}));
    // The range reaches the bottom border, so there is no row below to move up. The cells above
    // must come out with the same rectangles and the same frames, and only the extent shrinks.
    CellRange range = lined.Range(lined.rows[1], grid->BottomBorder(), grid->LeftBorder(), grid->RightBorder());
    grid->DeleteStrip(&range, 1);
    EXPECT_EQ(grid->Extent().y, 200);
    EXPECT_EQ(RectText(grid->CellAt({50, 150})->CellOuterRect()), "(0,100,100,200)");
    EXPECT_EQ(FrameId(grid->CellAt({50, 150})), upperLeft);
    EXPECT_EQ(FrameId(grid->CellAt({150, 150})), upperRight);
    EXPECT_EQ(CheckGrid(grid, &lined.layout), "") << DumpGrid(grid);
}

TEST(FrameGridOperationsTest, DeletingAMiddleRowMovesTheCellsBelowUpWithTheirFrames)
{
    LinedGrid lined(300, 300, {100}, {100, 200});
    FrameGrid* grid = lined.grid();
    // The lower row has a column of its own at 200.
    grid->AddLine(lined.rows[1], grid->BottomBorder(), 200, 0);
    const int lowerLeft = FrameId(grid->CellAt({50, 250}));
    const int lowerMiddle = FrameId(grid->CellAt({150, 250}));
    const int lowerRight = FrameId(grid->CellAt({250, 250}));
    // The row from 100 to 200 goes, and the three cells below it move up by 100. The extra column
    // at 200 belongs to the lower row alone and has to come along, which the cell from x 200 to
    // 300 shows.
    CellRange range = lined.Range(lined.rows[0], lined.rows[1], grid->LeftBorder(), grid->RightBorder());
    grid->DeleteStrip(&range, 1);
    EXPECT_EQ(grid->Extent().y, 200);
    EXPECT_EQ(CheckGrid(grid, &lined.layout), "") << DumpGrid(grid);
    EXPECT_EQ(RectText(grid->CellAt({250, 150})->CellOuterRect()), "(200,100,300,200)");
    EXPECT_EQ(FrameId(grid->CellAt({50, 150})), lowerLeft);
    EXPECT_EQ(FrameId(grid->CellAt({150, 150})), lowerMiddle);
    EXPECT_EQ(FrameId(grid->CellAt({250, 150})), lowerRight);
    // The row the range named is gone, so the range must not be used again without being set anew.
    EXPECT_FALSE(range.IsValid());
}

TEST(FrameGridOperationsTest, DeletingColumnsAndRefusingTheOnlyOne)
{
    LinedGrid lined(300, 300, {100, 200}, {150});
    FrameGrid* grid = lined.grid();
    CellRange middle = lined.Range(grid->TopBorder(), grid->BottomBorder(), lined.columns[0], lined.columns[1]);
    const int right = FrameId(grid->CellAt({250, 50}));
    // The right column moves from 200 to 100, so the frame read at x 250 before is looked for at x
    // 150 now.
    grid->DeleteStrip(&middle, 0);
    EXPECT_EQ(grid->Extent().x, 200);
    EXPECT_EQ(FrameId(grid->CellAt({150, 50})), right);
    EXPECT_EQ(CheckGrid(grid, &lined.layout), "") << DumpGrid(grid);

    TestLayout single(100, 100);
    CellRange all;
    // The first node of the top border is the top left corner of the grid, which stands for its
    // only cell. Deleting that would leave no row at all, so the call must change nothing.
    all.SetToCell(single.grid()->TopBorder()->First());
    single.grid()->DeleteStrip(&all, 1);
    EXPECT_EQ(single.grid()->Extent().y, 100);
    EXPECT_EQ(CheckGrid(single.grid(), &single), "");
}

TEST(FrameGridOperationsTest, EqualizingColumns)
{
    LinedGrid lined(600, 300, {100, 300}, {});
    FrameGrid* grid = lined.grid();
    // An interior line inside the last column, from the top to a row line of that column.
    GridLine* row = grid->AddLine(lined.columns[1], grid->RightBorder(), 150, 0);
    GridLine* inner = grid->AddLine(grid->TopBorder(), row, 450, 0);
    CellRange range = lined.Range(grid->TopBorder(), grid->BottomBorder(), grid->LeftBorder(), grid->RightBorder());
    // The flags are columns first, then rows. Three columns share 600, so the full column lines go
    // to 200 and 400. The inner line ends at the row at 150 and does not cross the whole range, so
    // it does not count as a column edge and only keeps its share: 400 + 150 * 200 / 300 = 500.
    grid->EqualizeRange(&range, 1, 0);
    EXPECT_EQ(lined.columns[0]->Position(), 200);
    EXPECT_EQ(lined.columns[1]->Position(), 400);
    // 450 lay half-way through the old last column (300..600): now half-way through 400..600.
    EXPECT_EQ(inner->Position(), 400 + (450 - 300) * 200 / 300);
    EXPECT_EQ(CheckGrid(grid, &lined.layout), "") << DumpGrid(grid);
}

TEST(FrameGridOperationsTest, EqualizingRowsAndASingleColumn)
{
    LinedGrid lined(300, 600, {}, {500});
    FrameGrid* grid = lined.grid();
    CellRange range = lined.Range(grid->TopBorder(), grid->BottomBorder(), grid->LeftBorder(), grid->RightBorder());
    // Both directions are asked for, but there is no column line to move. The two rows share 600,
    // which puts the row line at 300.
    grid->EqualizeRange(&range, 1, 1);
    EXPECT_EQ(lined.rows[0]->Position(), 300);
    EXPECT_EQ(CheckGrid(grid, &lined.layout), "");

    // One column: the lines stay where they were.
    LinedGrid single(300, 300, {}, {100});
    // This line stops at the row at 100, so it does not divide the range into columns. The one
    // column keeps its width of 300, and the line in it must not move.
    GridLine* stub = single.grid()->AddLine(single.grid()->TopBorder(), single.rows[0], 40, 0);
    CellRange all = single.Range(single.grid()->TopBorder(), single.grid()->BottomBorder(),
                                 single.grid()->LeftBorder(), single.grid()->RightBorder());
    single.grid()->EqualizeRange(&all, 1, 0);
    EXPECT_EQ(stub->Position(), 40);
}

TEST(FrameGridOperationsTest, EqualizingAnInnerRangeWhoseLinesGoOnOutsideIt)
{
    LinedGrid lined(600, 400, {100, 200, 500}, {100, 300});
    FrameGrid* grid = lined.grid();
    CellRange range;
    range.SetToUnion(grid->CellAt({50, 150}), grid->CellAt({550, 250}));
    // The range is the middle row over the full width, and the columns at 100, 200 and 500 run on
    // above and below it. They can become 150, 300 and 450 inside only if they are parted from
    // their outer pieces first; otherwise the rows outside would change too.
    grid->EqualizeRange(&range, 1, 0);
    EXPECT_EQ(CheckGrid(grid, &lined.layout), "") << DumpGrid(grid);
    // Inside the range the columns are equal: 600 / 4 = 150.
    EXPECT_EQ(RectText(grid->CellAt({160, 200})->CellOuterRect()), "(150,100,300,300)");
    EXPECT_EQ(RectText(grid->CellAt({460, 200})->CellOuterRect()), "(450,100,600,300)");
    // Outside it the lines stayed.
    EXPECT_EQ(RectText(grid->CellAt({150, 50})->CellOuterRect()), "(100,0,200,100)");
}

TEST(FrameGridOperationsTest, RangeLineIteratorVariants)
{
    LinedGrid lined(300, 300, {100, 200}, {100, 200});
    FrameGrid* grid = lined.grid();
    CellRange range;
    range.SetToUnion(grid->CellAt({50, 50}), grid->CellAt({150, 150}));
    // The range spans 0 to 200 both ways, so the lines at 100 cross its right and bottom sides.
    // Isolating cuts them there, which leaves one vertical and one horizontal piece wholly inside.
    grid->IsolateRange(&range);
    int any = 0;
    int vertical = 0;
    int horizontal = 0;
    {
        RangeLineIterator lines(range);
        while (lines.Next())
            ++any;
    }
    {
        RangeLineIterator lines(range);
        while (GridLine* line = lines.NextVertical()) {
            EXPECT_FALSE(line->IsHorizontal());
            ++vertical;
        }
    }
    {
        RangeLineIterator lines(range);
        while (GridLine* line = lines.NextHorizontal()) {
            EXPECT_TRUE(line->IsHorizontal());
            ++horizontal;
        }
    }
    // The pieces of column 0 and row 0 inside the range.
    EXPECT_EQ(vertical, 1);
    EXPECT_EQ(horizontal, 1);
    // The four sides of the range are not among the lines the iterator gives, or the count would
    // be larger than the two inner pieces.
    EXPECT_EQ(any, 2);
}

TEST(FrameGridOperationsTest, CellMarksOnEveryNode)
{
    LinedGrid lined(300, 300, {100}, {100});
    FrameGrid* grid = lined.grid();
    // The mark goes on all nodes, also those on the right and bottom borders that start no cell:
    // three vertical lines meet three horizontal ones, which makes the 9 counted below. The call
    // with 0 must leave no mark at all.
    grid->SetCellMarks(1);
    GridNodeIterator nodes(grid);
    int count = 0;
    while (GridNode* node = nodes.Next()) {
        EXPECT_EQ(node->Marks() & GridNode::kCellSelected, GridNode::kCellSelected);
        ++count;
    }
    EXPECT_EQ(count, 9);
    grid->SetCellMarks(0);
    GridNodeIterator again(grid);
    while (GridNode* node = again.Next())
        EXPECT_EQ(node->Marks(), 0u);
}

// Random rectangles of cells combined, equalized, and rows and columns inserted and deleted; the
// grid's invariants hold after each.
TEST(FrameGridOperationsTest, RandomRangeOperationsKeepTheInvariants)
{
    // The seeds are fixed, so a failure can be repeated from the seed and step in its message.
    for (unsigned seed = 1; seed <= 30; ++seed) {
        std::mt19937 random(seed);
        auto pick = [&](int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); };
        LinedGrid lined(1200, 1200, {200, 400, 700, 900}, {300, 500, 800});
        FrameGrid* grid = lined.grid();
        std::string log;
        for (int step = 0; step < 25; ++step) {
            // The cells are fetched anew at each step, because the step before may have removed
            // nodes or added some.
            std::vector<GridNode*> cells = Cells(grid);
            GridNode* a = cells[pick(static_cast<int>(cells.size()))];
            GridNode* b = cells[pick(static_cast<int>(cells.size()))];
            CellRange range;
            range.SetToUnion(a, b);
            // Two cells picked at random may have outer lines that do not meet. Such a step is
            // passed over but still counts towards the 25.
            if (!range.IsValid())
                continue;
            // Strips are inserted and deleted over the full width or height of the grid, so a copy
            // of the range is widened for that. The direction is drawn here for all steps, though
            // combining and equalizing do not use it.
            CellRange whole = range;
            const int rows = pick(2);
            switch (pick(5)) {
            case 0:
                // Both flags can come out as 0, a combination tried only in this test; the grid
                // must hold its invariants then too.
                grid->CombineRange(&range, pick(2), pick(2));
                log += "combine\n";
                break;
            case 1:
                grid->EqualizeRange(&range, pick(2), pick(2));
                log += "equalize\n";
                break;
            // Two of the five draws insert and one deletes, so the grid tends to grow and later
            // steps have more cells to work on.
            case 2:
            case 3:
                if (rows) {
                    whole.left = grid->LeftBorder();
                    whole.right = grid->RightBorder();
                } else {
                    whole.top = grid->TopBorder();
                    whole.bottom = grid->BottomBorder();
                }
                // Widening can break the range, as its top or bottom line may not reach both
                // borders. The size limit is needed because a strip is as large as its range, so
                // inserting beside the whole grid doubles it. The continue goes on to the next
                // step of the loop, not just out of the switch.
                if (!whole.IsValid() || grid->Extent().x > 4000 || grid->Extent().y > 4000)
                    continue;
                grid->InsertStrip(&whole, pick(2), rows);
                log += "insert\n";
                break;
            default:
                if (rows) {
                    whole.left = grid->LeftBorder();
                    whole.right = grid->RightBorder();
                } else {
                    whole.top = grid->TopBorder();
                    whole.bottom = grid->BottomBorder();
                }
                if (!whole.IsValid())
                    continue;
                grid->DeleteStrip(&whole, rows);
                log += "delete\n";
                break;
            }
            const std::string fault = CheckGrid(grid, &lined.layout, true);
            // The assertion ends the test at the first fault, so the log of operations ends with
            // the one that broke the grid.
            ASSERT_EQ(fault, "") << "seed " << seed << " step " << step << "\n" << log << DumpGrid(grid);
        }
    }
}

}  // namespace
