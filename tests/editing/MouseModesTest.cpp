// The move-line, draw-line, cut-line, frame-margin and indent modes: their refusals through the
// handlers, the line selection on a real grid, and the frame and paragraph changes a dropped
// edge makes.
#include "tests/editing/EditingTestSupport.h"
#include "tests/document/GridTestSupport.h"

#include "document/DocumentBody.h"
#include "document/Frame.h"
#include "document/FrameGrid.h"
#include "document/GridLine.h"
#include "document/GridNode.h"
#include "document/Layout.h"
#include "document/Page.h"
#include "document/PageFrame.h"
#include "document/TextFrame.h"
#include "document/TextLine.h"
#include "editing/FrameMarginMode.h"
#include "editing/MouseModeContext.h"
#include "editing/MouseModeTable.h"
#include "editing/MoveLineMode.h"
#include "editing/ParaMarginMode.h"
#include "editing/ParagraphCommands.h"
#include "foundation/BorderTable.h"
#include "platform/testing/Headless.h"
#include "platform/win32/User.h"

namespace {

// Drives the mouse modes at two levels: whole mouse messages go through the context's Mouse
// function, while the selection, margin and indent arithmetic is called directly with chosen
// numbers. The fixture lays out a two-paragraph document, opens a window on it and puts the
// context on the first page, which the handlers and the grid tests then share. Tests that touch
// the grid finish with CheckGrid, which returns an empty string when it finds nothing wrong. The
// last test carries computed indents through the paragraph command, a reformat and an undo.
class MouseModesTest : public EditingTest
{
protected:
    void SetUp() override
    {
        EditingTest::SetUp();
        ResetMouseMode();
        document_ = FormattedDocument("abcdefghij klmnopqrst uvwxyz abcdefghij klmnopqrst uvwxyz\nsecond");
        window_ = OpenWindow(document_);
        context_ = document_->GetMouseModeContext();
        context_->SetWindow(window_);
        page_ = document_->GetBody()->FirstPage();
        context_->SetPage(page_);
    }
    void TearDown() override
    {
        EditingTest::TearDown();
        ResetMouseMode();
    }

    Frame* MainFrame() { return page_->GetFirstPageFrame()->GetTextFrame(); }
    FrameGrid* Grid() { return page_->GetLayout()->Grid(); }

    // The mode is passed explicitly, so a handler can be tried without switching to its mode
    // first. The default point lies far off the page, and since MAKELPARAM keeps 16 bits of each
    // coordinate, points must fit a signed 16-bit value.
    int Send(int mode, UINT message, WPARAM keys = 0, POINT at = {-5000, -5000})
    {
        return context_->Mouse(mode, window_, message, keys, MAKELPARAM(at.x, at.y));
    }

    Document* document_ = nullptr;
    DocumentWindow* window_ = nullptr;
    MouseModeContext* context_ = nullptr;
    Page* page_ = nullptr;
};

TEST_F(MouseModesTest, PressesAwayFromEveryPageAreRefusedAndLeaveTheModesIdle)
{
    struct Case
    {
        int mode;
        // Beeps expected from the left press; mode 8 refuses silently.
        int beeps;
    } cases[] = {{3, 1}, {4, 1}, {6, 1}, {7, 1}, {8, 0}};
    for (const Case& c : cases)
    {
        const int before = pn::testing::BeepCount();
        Send(c.mode, WM_LBUTTONDOWN);
        EXPECT_EQ(c.beeps, pn::testing::BeepCount() - before) << "mode " << c.mode;
        // A release with no gesture open gives no beep.
        Send(c.mode, WM_LBUTTONUP);
        Send(c.mode, WM_RBUTTONDOWN);
        // Still counted from before the left press, so neither the release nor the right press may
        // add a beep.
        EXPECT_EQ(c.beeps, pn::testing::BeepCount() - before) << "mode " << c.mode;
    }
    // A refused press must leave no gesture open, or a later move or release would act on it.
    EXPECT_FALSE(context_->marginDrag.active);
    EXPECT_EQ(nullptr, context_->indentDrag.paragraph);
    EXPECT_EQ(0, context_->moveLine.state);
    EXPECT_EQ(0, context_->drawLine.active);
    EXPECT_FALSE(context_->cutLine.active);
    EXPECT_EQ(std::string(), CheckGrid(Grid()));
}

TEST_F(MouseModesTest, TheLineSelectionMarksItsCrossingsAndGivesThemALineKind)
{
    FrameGrid* grid = Grid();
    const GridPoint extent = grid->Extent();
    GridLine* vertical = grid->AddLine(grid->TopBorder(), grid->BottomBorder(), extent.x / 2, uint16_t(PlainLineKind));
    ASSERT_NE(nullptr, vertical);
    GridLine* horizontal = grid->AddLine(grid->LeftBorder(), grid->RightBorder(), extent.y / 2, uint16_t(PlainLineKind));
    ASSERT_NE(nullptr, horizontal);
    ASSERT_EQ(std::string(), CheckGrid(grid));
    context_->SetPage(page_);
    Route(0x211B);  // move-line-mode
    ASSERT_EQ(6, context_->GetMode());
    EXPECT_FALSE(MoveLineMode::HasLineSelection(context_));

    // The whole horizontal line: every crossing but the last carries the mark.
    MoveLineMode::AddSegment(context_, horizontal, nullptr, nullptr);
    EXPECT_TRUE(MoveLineMode::HasLineSelection(context_));
    // A node's mark stands for the piece to its right, and the last node has no such piece.
    for (GridNode* node = horizontal->First(); node; node = node->Right())
        EXPECT_EQ(node != horizontal->Last(), (node->Marks() & GridNode::kHorizontalSelected) != 0);
    // One segment of the vertical line, the upper half.
    GridNode* middle = vertical->First()->Down();
    ASSERT_EQ(horizontal, middle->HorizontalLine());
    MoveLineMode::AddSegment(context_, vertical, vertical->First(), middle);
    EXPECT_NE(0u, vertical->First()->Marks() & GridNode::kVerticalSelected);
    // The upper node carries the mark of a vertical piece, so the crossing that ends the selected
    // half stays unmarked in that direction.
    EXPECT_EQ(0u, middle->Marks() & GridNode::kVerticalSelected);
    EXPECT_NE(nullptr, MoveLineMode::FindSegment(context_, vertical, vertical->First(), middle));
    // Same line, but the lower half was not added: a segment is found by its end nodes, not by its
    // line alone.
    EXPECT_EQ(nullptr, MoveLineMode::FindSegment(context_, vertical, middle, vertical->Last()));

    // The kind goes to every selected piece and nowhere else; the newest segment answers.
    const uint16_t kind = uint16_t(CentredLineKind);
    MoveLineMode::SetSelectionLineKind(context_, kind);
    // The upper half of the vertical line was added last, so its kind is the answer.
    EXPECT_EQ(kind, MoveLineMode::SelectionLineKind(context_));
    EXPECT_EQ(kind, vertical->First()->VerticalLineKind());
    // The crossing holds the kind of the unselected lower half, which must stay plain.
    EXPECT_EQ(uint16_t(PlainLineKind), middle->VerticalLineKind());
    EXPECT_EQ(kind, horizontal->First()->HorizontalLineKind());
    EXPECT_EQ(std::string(), CheckGrid(grid));

    MoveLineMode::RemoveLineSegments(context_, vertical);
    EXPECT_EQ(0u, vertical->First()->Marks() & GridNode::kVerticalSelected);
    EXPECT_TRUE(MoveLineMode::LineHasSegments(context_, horizontal));
    // Leaving the mode takes the selection and its marks along.
    Route(0x2119);  // select-text-mode
    // The list and the marks on the nodes are separate records of one selection, so both are
    // checked for leftovers.
    EXPECT_EQ(0, context_->LineSelection()->Count());
    for (GridNode* node = horizontal->First(); node; node = node->Right())
        EXPECT_EQ(0u, node->Marks() & GridNode::kHorizontalSelected);
}

TEST_F(MouseModesTest, ATableCornerIsNearWithinTwiceTheTolerance)
{
    FrameGrid* grid = Grid();
    GridLine* top = grid->TopBorder();
    const GridNode* first = top->First();
    const GridNode* last = top->Last();
    const int t = 10;
    struct Case
    {
        POINT point;
        // 1 for near the first node, 2 for near the last, 0 for neither.
        int expected;
    } cases[] = {
        {{first->X() + 20, first->Y()}, 1},
        {{first->X() + 14, first->Y() + 14}, 1},
        {{first->X() + 15, first->Y() + 15}, 0},
        {{last->X() - 20, last->Y()}, 2},
        {{(first->X() + last->X()) / 2, first->Y()}, 0},
    };
    // The distance is measured straight, with the limit included. For t = 10 the limit is 20, or
    // 400 squared: 14 and 14 give 392 and count as near, 15 and 15 give 450 and do not.
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, MoveLineMode::NearLineEnd(c.point, first, last, t)) << c.point.x << "," << c.point.y;
}

TEST_F(MouseModesTest, ADroppedMarginEdgeMovesItsPartnerUnlessShiftWasHeld)
{
    Frame* frame = MainFrame();
    // A copy, so the positions in the table stay tied to the rectangle as it was before any margin
    // changed.
    const IntRect rect = frame->GetRect();
    const int h = rect.bottom - rect.top;
    struct Case
    {
        FrameMargins stored;
        int side;
        // True stands for a drag without Shift.
        bool symmetric;
        // Where the edge is dropped, in the coordinates of the frame's rectangle: y for top and
        // bottom, x for left and right.
        int position;
        FrameMargins expected;
    } cases[] = {
        // The top edge 50 lower: the bottom edge rises by 50 too.
        {{100, 100, 0, 0}, MarginTop, true, rect.top + 150, {150, 150, 0, 0}},
        // With Shift down to the bottom edge of the text: only the top margin changes.
        {{100, 100, 0, 0}, MarginTop, false, rect.bottom - 100, {h - 100, 100, 0, 0}},
        // The partner never goes below 0.
        {{100, 100, 0, 0}, MarginBottom, true, rect.bottom - 20, {20, 20, 0, 0}},
        {{0, 0, 100, 300}, MarginRight, true, rect.right - 250, {0, 0, 50, 250}},
        {{0, 0, 100, 300}, MarginLeft, false, rect.left + 10, {0, 0, 10, 300}},
        // Stored margins beyond the cell: the untouched side is stored as it was seen.
        {{h + 100, 50, 0, 0}, MarginBottom, false, rect.bottom - 40, {h - 25, 40, 0, 0}},
    };
    for (const Case& c : cases)
    {
        frame->SetMargins(c.stored);
        // The new margin is the distance from the cell's side to the drop, and a symmetric drop
        // changes the partner by the same amount. Dropping the right edge at rect.right - 250
        // turns 300 into 250, a change of -50, so the left margin goes from 100 to 50.
        FrameMarginMode::ApplyRelease(frame, c.side, c.symmetric, c.position);
        // In the last case the stored top of h + 100 was seen as h - 25, and that is the value
        // kept.
        const FrameMargins got = frame->GetMargins();
        EXPECT_EQ(c.expected, got) << "side " << c.side << " gave " << got.top << "," << got.bottom << ","
                                   << got.left << "," << got.right;
    }
    // The symmetric drag stops at the middle of the text; with Shift it reaches the far edge.
    frame->SetMargins(FrameMargins(100, 200, 0, 0));
    int low = 0, high = 0;
    FrameMarginMode::Limits(frame, MarginTop, true, &low, &high);
    EXPECT_EQ(rect.top, low);
    // Both edges move towards each other at the same rate, so they meet halfway. In a cell 1000
    // high the text runs from 100 to 800 and the limit is 450, where the margins are 450 and 550.
    EXPECT_EQ((rect.top + 100 + rect.bottom - 200) / 2, high);
    FrameMarginMode::Limits(frame, MarginTop, false, &low, &high);
    EXPECT_EQ(rect.bottom - 200, high);
    FrameMarginMode::Limits(frame, MarginBottom, false, &low, &high);
    // A bottom edge dragged alone may rise to the top edge of the text, but not past it.
    EXPECT_EQ(rect.top + 100, low);
    EXPECT_EQ(rect.bottom, high);
    EXPECT_EQ(std::string(), CheckGrid(Grid()));
}

TEST_F(MouseModesTest, ADroppedIndentEdgeGivesTheIndentChange)
{
    const int L = 1000, R = 5000;
    // The first line is measured from the start indent, not from L. The edges therefore lie at
    // 1300 for the start, 1500 for the first line and 4600 for the end.
    EffectiveIndentValues o;
    o.firstLine = 200;
    o.start = 300;
    o.end = 400;
    struct Case
    {
        int kind;
        bool linked;
        // The furthest position the start edges may be pushed to by a linked drag of the end edge;
        // the other cases pass 0.
        int low;
        int p;
        // Three pairs, for first line, start and end: a flag that says whether the value is to be
        // set, then the value, left 0 when the flag is 0.
        int32_t expected[6];
    } cases[] = {
        // The first line's edge 100 further: the whole paragraph moves, the first line keeps its offset.
        {ParaMarginMode::FirstLineEdge, true, 0, L + 600, {0, 0, 1, 400, 0, 0}},
        {ParaMarginMode::FirstLineEdge, false, 0, L + 600, {1, 300, 0, 0, 0, 0}},
        {ParaMarginMode::StartEdge, true, 0, L + 500, {0, 0, 1, 500, 0, 0}},
        // With Shift the first line stays where it was.
        {ParaMarginMode::StartEdge, false, 0, L + 500, {1, 0, 1, 500, 0, 0}},
        {ParaMarginMode::StartEdge, true, 0, L - 50, {0, 0, 1, 0, 0, 0}},
        // The end edge 100 inward moves the start edges inward as much, limited to the middle.
        {ParaMarginMode::EndEdge, true, (L + R + 300 - 400) / 2, R - 500, {1, 200, 1, 400, 1, 500}},
        {ParaMarginMode::EndEdge, true, L + 350, R - 3000, {1, 0, 1, 350, 1, 3000}},
        {ParaMarginMode::EndEdge, false, 0, R - 500, {0, 0, 0, 0, 1, 500}},
    };
    for (const Case& c : cases)
    {
        int32_t values[6];
        // In the seventh case the end edge drops at 2000, so the end indent is 3000, a growth of
        // 2600. The start edge would go to 3900 but stops at low, 1350, giving 350; the first line
        // stops there too, so its offset becomes 0.
        ParaMarginMode::ReleaseValues(c.kind, c.linked, c.low, c.p, L, R, o, values);
        for (int n = 0; n < 6; ++n)
            EXPECT_EQ(c.expected[n], values[n]) << "kind " << c.kind << " linked " << c.linked << " p " << c.p
                                                << " slot " << n;
    }
}

TEST_F(MouseModesTest, IndentsSetThroughTheModesChangeAreUndoneAsOneStep)
{
    PageFrame* frame = page_->GetFirstPageFrame();
    TextLine* line = frame->FirstLine();
    ASSERT_NE(nullptr, line);
    int L = 0, R = 0;
    EffectiveIndentValues before = ParaMarginMode::EffectiveIndents(line, &L, &R);
    EXPECT_EQ(0, before.start);
    int32_t values[6];
    // Unlinked, so the first line stays put while the start moves in by 360, which makes its
    // offset -360.
    ParaMarginMode::ReleaseValues(ParaMarginMode::StartEdge, false, L, L + 360, L, R, before, values);
    Paragraph* paragraph = line->StartPos()->Paragraph();
    window_->GetEditController()->GetParagraphCommands()->SetIndents(paragraph, values);
    document_->GetBody()->FormatAll();
    // Fetched again after formatting, so the indents are read from the new layout and not through
    // the earlier pointer.
    line = page_->GetFirstPageFrame()->FirstLine();
    EffectiveIndentValues after = ParaMarginMode::EffectiveIndents(line, &L, &R);
    EXPECT_EQ(360, after.start);
    EXPECT_EQ(-360, after.firstLine);
    // The change set both the first line and the start; a single undo must take back the two
    // together.
    Route(0x2101);  // undo
    document_->GetBody()->FormatAll();
    line = page_->GetFirstPageFrame()->FirstLine();
    after = ParaMarginMode::EffectiveIndents(line, &L, &R);
    EXPECT_EQ(0, after.start);
    EXPECT_EQ(0, after.firstLine);
}

} // namespace
