/*
 * Checks what a single grid node answers: its arms, the cell that starts at it, the cells beside
 * its segments, its edge marks and the kinds of its lines. A cell is addressed by its top-left
 * node, and y grows downwards. Nodes that start no cell answer with empty rectangles or false.
 * Grids are built by adding lines to a TestLayout, whose numbered frames show which cell is which,
 * and some tests let CheckGrid confirm the structure as a whole.
 */
#include <gtest/gtest.h>

#include "foundation/LineKind.h"
#include "tests/document/GridTestSupport.h"

namespace {

// A 300 x 200 grid with a vertical line at 100 and a horizontal line at 80 right of it:
//
//   +-----+-----------+
//   |     |           |
//   |     +-----------+  y 80
//   |     |           |
//   +-----+-----------+
struct TeeGrid
{
    // The order of the members matters, as they are initialised in the order declared: the grid
    // comes from the layout, and the horizontal line starts at the vertical one.
    TestLayout layout{300, 200};
    FrameGrid* grid = layout.grid();
    GridLine* vertical = grid->AddLine(grid->TopBorder(), grid->BottomBorder(), 100, 0);
    GridLine* horizontal = grid->AddLine(vertical, grid->RightBorder(), 80, 0);
};

TEST(GridNodeTest, NewGridHasFourCornersAndOneCell)
{
    // Built without a frame, so the single cell is empty and FrameId answers 0 for it.
    TestLayout layout(300, 200, false);
    FrameGrid* grid = layout.grid();
    // The high digit describes the horizontal line and the low digit the vertical one: 2 where the
    // line starts, 4 where it ends, 1 where it passes through. The top-left corner starts both,
    // giving 0x22. At the top right the horizontal line ends and the vertical one starts, giving
    // 0x42.
    EXPECT_EQ(grid->TopBorder()->First()->Arms(), 0x22);
    EXPECT_EQ(grid->TopBorder()->Last()->Arms(), 0x42);
    EXPECT_EQ(grid->BottomBorder()->First()->Arms(), 0x24);
    EXPECT_EQ(grid->BottomBorder()->Last()->Arms(), 0x44);
    // Two borders that meet share one node object, so comparing the pointers is enough.
    EXPECT_EQ(grid->LeftBorder()->First(), grid->TopBorder()->First());
    EXPECT_EQ(grid->RightBorder()->Last(), grid->BottomBorder()->Last());
    // The four borders count as lines of the grid.
    EXPECT_EQ(LineCount(grid), 4);
    ASSERT_EQ(Cells(grid).size(), 1u);
    EXPECT_EQ(FrameId(Cells(grid)[0]), 0);
    EXPECT_EQ(grid->Extent().x, 300);
    EXPECT_EQ(grid->Extent().y, 200);
    EXPECT_EQ(CheckGrid(grid), "");
}

TEST(GridNodeTest, CellRectanglesOfEveryNode)
{
    TeeGrid tee;
    FrameGrid* grid = tee.grid;
    struct Case
    {
        const char* name;
        GridNode* node;
        IntRect outer;
        IntRect inner;
    };
    GridNode* crossingTop = tee.vertical->First();
    GridNode* teeStart = tee.horizontal->First();
    // With lines of kind 0 the inner rectangle differs from the outer one only at the far sides,
    // where it names the last unit inside: 300 becomes 299 and 200 becomes 199.
    const Case cases[] = {
        {"top-left corner", grid->TopBorder()->First(), {0, 0, 100, 200}, {0, 0, 99, 199}},
        {"top of the vertical line", crossingTop, {100, 0, 300, 80}, {100, 0, 299, 79}},
        {"start of the horizontal line", teeStart, {100, 80, 300, 200}, {100, 80, 299, 199}},
        // No right neighbour, or arms that end a line: no cell.
        {"top-right corner", grid->TopBorder()->Last(), {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"end of the horizontal line", tee.horizontal->Last(), {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"foot of the vertical line", tee.vertical->Last(), {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"bottom-left corner", grid->BottomBorder()->First(), {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RectText(c.node->CellOuterRect()), RectText(c.outer));
        EXPECT_EQ(RectText(c.node->CellInnerRect()), RectText(c.inner));
    }
    // Here too the far sides are reduced by one, to 299 and 199.
    EXPECT_EQ(RectText(teeStart->CellOuterRectInclusive()), "(100,80,299,199)");
    // A node without a cell keeps all zeros. The reduction by one must not turn them into -1.
    EXPECT_EQ(RectText(grid->TopBorder()->Last()->CellOuterRectInclusive()), "(0,0,0,0)");
}

// Each side of the middle cell of a 3 x 3 grid is split in two by a line from outside; one half is
// 1 mm wide (14 units), the other 2 mm (28 units), both lying towards the cell.
TEST(GridNodeTest, InnerRectangleTakesTheWidestSegmentOfEachSide)
{
    struct Case
    {
        const char* name;
        bool thickFirst;
    };
    // Both orders are tried, so a search that stops at the first segment of a side, or keeps the
    // last one, fails in one of them.
    for (const Case& c : {Case{"thick half first", true}, Case{"thick half second", false}}) {
        SCOPED_TRACE(c.name);
        TestLayout layout(300, 300);
        FrameGrid* grid = layout.grid();
        // These four lines make nine cells of 100 x 100. The one from 100 to 200 both ways is the
        // cell under test.
        GridLine* col1 = grid->AddLine(grid->TopBorder(), grid->BottomBorder(), 100, 0);
        GridLine* col2 = grid->AddLine(grid->TopBorder(), grid->BottomBorder(), 200, 0);
        GridLine* row1 = grid->AddLine(grid->LeftBorder(), grid->RightBorder(), 100, 0);
        GridLine* row2 = grid->AddLine(grid->LeftBorder(), grid->RightBorder(), 200, 0);
        // Each stub ends on an edge of the middle cell from outside. It puts a node at 150 on that
        // edge and leaves the cell whole.
        GridLine* leftStub = grid->AddLine(grid->LeftBorder(), col1, 150, 0);
        GridLine* rightStub = grid->AddLine(col2, grid->RightBorder(), 150, 0);
        GridLine* topStub = grid->AddLine(grid->TopBorder(), row1, 150, 0);
        GridLine* bottomStub = grid->AddLine(row2, grid->BottomBorder(), 150, 0);
        ASSERT_EQ(CheckGrid(grid, &layout), "");

        // Widths are given in tenths of a millimetre, so 10 means 1 mm and 20 means 2 mm. Intern
        // turns the description into the number that segments carry.
        auto kind = [](int16_t tenths, int32_t side) { return static_cast<uint16_t>(LineKind(LineSolid, tenths, side, 1).Intern()); };
        // Gives the two parts of an edge their kinds, from the first crossing to the stub and from
        // the stub to the last crossing. The three lines must cross or meet the edge, because the
        // segments are found by those nodes.
        auto setHalves = [&](GridLine* edge, GridLine* from, GridLine* middle, GridLine* to, int32_t side) {
            const uint16_t thin = kind(10, side);
            const uint16_t thick = kind(20, side);
            grid->SetSegmentKind(edge, edge->CrossingWith(from), edge->CrossingWith(middle), c.thickFirst ? thick : thin);
            grid->SetSegmentKind(edge, edge->CrossingWith(middle), edge->CrossingWith(to), c.thickFirst ? thin : thick);
        };
        // The side differs from edge to edge so that the width falls inside the middle cell: after
        // its left and top lines, and before its right and bottom lines.
        setHalves(col1, row1, leftStub, row2, LineEnd);
        setHalves(col2, row1, rightStub, row2, LineStart);
        setHalves(row1, col1, topStub, col2, LineBelow);
        setHalves(row2, col1, bottomStub, col2, LineAbove);

        GridNode* middle = row1->CrossingWith(col1);
        // The outer rectangle follows the line positions and ignores their widths.
        EXPECT_EQ(RectText(middle->CellOuterRect()), "(100,100,200,200)");
        // The 28 unit half decides on every side. Left and top give 100 + 28 = 128, right and
        // bottom give 200 - 28 - 1 = 171.
        EXPECT_EQ(RectText(middle->CellInnerRect()), "(128,128,171,171)");
        // The frame cached the new inner rectangle when the kinds were set.
        EXPECT_EQ(RectText(middle->GetFrame()->GetRect()), "(128,128,171,171)");
    }
}

TEST(GridNodeTest, CellLinesAndCorners)
{
    TeeGrid tee;
    GridNode* corner = tee.vertical->First();
    GridLine* top = nullptr;
    GridLine* bottom = nullptr;
    GridLine* left = nullptr;
    GridLine* right = nullptr;
    // Fills in the four lines around the upper right cell. Its bottom is the horizontal line, as
    // the cell ends there and not at the border.
    corner->CellLines(&top, &bottom, &left, &right);
    EXPECT_EQ(top, tee.grid->TopBorder());
    EXPECT_EQ(bottom, tee.horizontal);
    EXPECT_EQ(left, tee.vertical);
    EXPECT_EQ(right, tee.grid->RightBorder());
    EXPECT_EQ(corner->CellTopRight(), tee.grid->TopBorder()->Last());
    EXPECT_EQ(corner->CellBottomLeft(), tee.horizontal->First());
    // The left cell's right edge passes the T where the horizontal line starts.
    GridNode* leftCell = tee.grid->TopBorder()->First();
    EXPECT_EQ(leftCell->CellBottomLeft(), tee.grid->BottomBorder()->First());
    EXPECT_EQ(leftCell->CellRightLine(), tee.vertical);
}

TEST(GridNodeTest, PointOnALineBelongsToTheCellsOnBothSides)
{
    TeeGrid tee;
    GridNode* left = tee.grid->TopBorder()->First();
    GridNode* upperRight = tee.vertical->First();
    GridNode* lowerRight = tee.horizontal->First();
    // The point lies on the vertical line above the T at y 80, so it touches the left and the
    // upper right cell but not the lower right one.
    EXPECT_TRUE(left->CellContains({100, 50}));
    EXPECT_TRUE(upperRight->CellContains({100, 50}));
    EXPECT_FALSE(lowerRight->CellContains({100, 50}));
    EXPECT_TRUE(upperRight->CellContains({200, 80}));
    EXPECT_TRUE(lowerRight->CellContains({200, 80}));
    // The point is exactly where this node stands, but a line's end starts no cell and so contains
    // nothing.
    EXPECT_FALSE(tee.horizontal->Last()->CellContains({300, 80}));
}

TEST(GridNodeTest, CellsBesideSegments)
{
    TeeGrid tee;
    GridNode* leftCell = tee.grid->TopBorder()->First();
    GridNode* upperRight = tee.vertical->First();
    GridNode* lowerRight = tee.horizontal->First();
    GridNode* verticalFoot = tee.vertical->Last();
    struct Case
    {
        const char* name;
        GridNode* found;
        GridNode* expected;
    };
    // A node's own segment runs right or down from it, to the next node. The upper, lower, left
    // and right segments are the ones before and after that one on the same line. From the top of
    // the vertical line at y 0, the own segment is 0..80 and the lower segment is 80..200, with
    // the lower right cell beside it. Where no such segment or no cell exists, the answer is null.
    const Case cases[] = {
        {"right of the segment below the T", lowerRight->CellRightOfSegment(), lowerRight},
        {"left of the segment below the T", lowerRight->CellLeftOfSegment(), leftCell},
        {"right of the upper segment", upperRight->CellRightOfSegment(), upperRight},
        {"below the segment right of the T", lowerRight->CellBelowSegment(), lowerRight},
        {"above the segment right of the T", lowerRight->CellAboveSegment(), upperRight},
        {"below a bottom border segment", verticalFoot->CellBelowSegment(), nullptr},
        {"above a bottom border segment", verticalFoot->CellAboveSegment(), lowerRight},
        {"cell right of the upper segment of the T", lowerRight->CellRightOfUpperSegment(), upperRight},
        {"cell right of the lower segment of the T", upperRight->CellRightOfLowerSegment(), lowerRight},
        {"no upper segment where a vertical line starts", upperRight->CellRightOfUpperSegment(), nullptr},
        {"no left segment where a horizontal line starts", lowerRight->CellBelowLeftSegment(), nullptr},
        {"cell below left of the line's end", tee.horizontal->Last()->CellBelowLeftSegment(), lowerRight},
        {"no right segment where a horizontal line ends", tee.horizontal->Last()->CellBelowRightSegment(), nullptr},
        {"no lower segment where a vertical line ends", verticalFoot->CellRightOfLowerSegment(), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.found, c.expected);
    }
}

TEST(GridNodeTest, EdgeMarksCountToTwice)
{
    struct Case
    {
        int times;
        uint32_t vertical;
        uint32_t horizontal;
    };
    // The second mark replaces the first bit instead of joining it: 0x04 becomes 0x10, not 0x14,
    // and 0x08 becomes 0x20. A third mark changes nothing.
    const Case cases[] = {{1, 0x04, 0x08}, {2, 0x10, 0x20}, {3, 0x10, 0x20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.times);
        TestLayout layout(100, 100);
        GridNode* node = layout.grid()->TopBorder()->First();
        for (int i = 0; i < c.times; ++i)
            node->MarkVerticalEdge();
        EXPECT_EQ(node->Marks(), c.vertical);
        // Clears the vertical marks, as both directions share one value and would otherwise add up
        // in the next check.
        node->ClearEdgeMarks();
        for (int i = 0; i < c.times; ++i)
            node->MarkHorizontalEdge();
        EXPECT_EQ(node->Marks(), c.horizontal);
        node->ClearEdgeMarks();
        EXPECT_EQ(node->Marks(), 0u);
    }
}

TEST(GridNodeTest, CrossingKeepsTheKindOfTheSplitSegments)
{
    TestLayout layout(300, 200);
    FrameGrid* grid = layout.grid();
    // The kinds 7 and 9 serve only as distinct numbers, which TestLayout passes through unchanged.
    GridLine* vertical = grid->AddLine(grid->TopBorder(), grid->BottomBorder(), 100, 7);
    GridLine* horizontal = grid->AddLine(grid->LeftBorder(), grid->RightBorder(), 80, 9);
    GridNode* crossing = vertical->CrossingWith(horizontal);
    ASSERT_NE(crossing, nullptr);
    // Both lines pass through this node, so each digit is 1.
    EXPECT_EQ(crossing->Arms(), 0x11);
    // A segment's kind is stored at its upper or left node. The part above the crossing is
    // therefore read from the node above, and the part below from the crossing itself.
    EXPECT_EQ(crossing->Up()->VerticalLineKind(), 7);
    EXPECT_EQ(crossing->VerticalLineKind(), 7);
    EXPECT_EQ(crossing->Left()->HorizontalLineKind(), 9);
    EXPECT_EQ(crossing->HorizontalLineKind(), 9);
    // The ends carry kind 0 for the segment beyond them.
    EXPECT_EQ(horizontal->Last()->HorizontalLineKind(), 0);
    EXPECT_EQ(vertical->Last()->VerticalLineKind(), 0);
    // The T nodes on the borders split the borders' segments and keep their kind (0).
    EXPECT_EQ(horizontal->First()->VerticalLineKind(), 0);
    EXPECT_EQ(CheckGrid(grid, &layout), "");
}

TEST(GridNodeTest, SwapFramesMovesCellsWithThem)
{
    TeeGrid tee;
    GridNode* a = tee.vertical->First();
    GridNode* b = tee.horizontal->First();
    // Read before the swap, as afterwards the nodes can no longer tell which frame was theirs.
    const int idA = FrameId(a);
    const int idB = FrameId(b);
    a->SwapFrames(b);
    EXPECT_EQ(FrameId(a), idB);
    EXPECT_EQ(FrameId(b), idA);
    // The link back from frame to cell has to follow the swap as well. CheckGrid reports a frame
    // whose cell is not the node holding it.
    EXPECT_EQ(a->GetFrame()->Cell(), a);
    EXPECT_EQ(b->GetFrame()->Cell(), b);
}

TEST(GridNodeTest, CanDeleteFrameAsksTheFrame)
{
    TeeGrid tee;
    GridNode* node = tee.horizontal->First();
    EXPECT_TRUE(node->CanDeleteFrame());
    // The cast holds because the frames in this grid are made by TestLayout.
    static_cast<TestFrame*>(node->GetFrame())->deletable = false;
    EXPECT_FALSE(node->CanDeleteFrame());
    // This node has no frame, and with nothing to refuse the answer is true.
    EXPECT_TRUE(tee.horizontal->Last()->CanDeleteFrame());
}

}  // namespace
