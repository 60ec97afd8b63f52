// The frame-margin and indent mouse modes through the real mouse path: text-area edges dragged
// symmetrically and with Shift, paragraph edges dragged with and without their linked edges,
// and the indent changes undone through the router.
#include "tests/shell/MouseGestureSupport.h"

#include "document/Frame.h"
#include "document/PageFrame.h"
#include "document/TextFrame.h"
#include "document/TextLine.h"
#include "editing/ParaMarginMode.h"
#include "editing/ParagraphCommands.h"
#include "foundation/TextPos.h"
#include "document/FlowFormatting.h"
#include "foundation/TextFlow.h"

namespace {

constexpr int Pixel = 8;

class FrameMarginModeTest : public MouseGestureTest
{
protected:
    void SetUp() override
    {
        MouseGestureTest::SetUp();
        Open("abc def\nghi", 0x2121, 660, 600, 50);
        frame_ = page_->GetFirstPageFrame()->GetTextFrame();
        frame_->SetMargins(FrameMargins(200, 200, 200, 200));
        document_->GetBody()->FormatAll();
        Repaint(window_);
    }
    std::string Margins() const
    {
        const FrameMargins& m = frame_->GetMargins();
        return std::to_string(m.top) + " " + std::to_string(m.bottom) + " " + std::to_string(m.left) + " " +
               std::to_string(m.right);
    }

    Frame* frame_ = nullptr;
};

TEST_F(FrameMarginModeTest, TheTopEdgeDraggedDownTakesTheBottomEdgeUpAsFar)
{
    const ClientShot before = Shot(window_);
    DragTo(OnBody(1200, 200), OnBody(1200, 600));
    // The dragged edge and its mirror image across the cell.
    EXPECT_GT(BlackRun(OnBody(0, 600), OnBody(2407, 600)), 90);
    EXPECT_GT(BlackRun(OnBody(0, 3358 - 600), OnBody(2407, 3358 - 600)), 90);
    ExpectOverlayOnTheFeedback(before);
    SaveClient(window_, "frame-margin-drag");
    pn::testing::MouseUp(OnBody(1200, 600));
    pn::testing::RunUntilIdle();
    const FrameMargins& m = frame_->GetMargins();
    EXPECT_NEAR(600, m.top, Pixel);
    EXPECT_EQ(m.top, m.bottom);
    EXPECT_EQ(200, m.left);
    EXPECT_EQ(200, m.right);
    EXPECT_TRUE(document_->GetBody()->IsModified());
    ExpectNothingLeftOnScreen();
    ExpectSoundGrids();

    // Past the middle of the text area the edges meet there.
    Drag(OnBody(1200, m.top), OnBody(1200, 3000));
    const IntRect rect = frame_->GetRect();
    const int middle = (rect.top + 200 + rect.bottom - 200) / 2;
    EXPECT_EQ(middle - rect.top, frame_->GetMargins().top);
    EXPECT_EQ(frame_->GetMargins().top, frame_->GetMargins().bottom);
    ExpectSoundGrids();
}

TEST_F(FrameMarginModeTest, WithShiftOnlyTheDraggedMarginChangesUpToTheFarEdge)
{
    pn::testing::SetKeyState(VK_SHIFT, true);
    Drag(OnBody(200, 1600), OnBody(1000, 1600));
    const FrameMargins& m = frame_->GetMargins();
    EXPECT_NEAR(1000, m.left, Pixel);
    EXPECT_EQ("200 200", Margins().substr(0, 7));
    EXPECT_EQ(200, m.right);
    Drag(OnBody(2407 - 200, 1600), OnBody(100, 1600));
    EXPECT_EQ(frame_->GetRect().right - frame_->GetRect().left - m.left, m.right);
    pn::testing::SetKeyState(VK_SHIFT, false);
    ExpectSoundGrids();
}

TEST_F(FrameMarginModeTest, AClickOnAnEdgeChangesNothingAndAPressAwayFromEveryEdgeBeeps)
{
    const int beeps = pn::testing::BeepCount();
    Click(OnBody(1200, 200));
    EXPECT_EQ(beeps, pn::testing::BeepCount());
    Click(OnBody(1200, 1600));
    EXPECT_EQ(beeps + 1, pn::testing::BeepCount());
    // A right click ends a drag and leaves the margins.
    DragTo(OnBody(1200, 200), OnBody(1200, 900));
    pn::testing::MouseDown(OnBody(1200, 900), VK_RBUTTON);
    pn::testing::MouseUp(OnBody(1200, 900), VK_RBUTTON);
    pn::testing::MouseUp(OnBody(1200, 900));
    pn::testing::RunUntilIdle();
    EXPECT_EQ("200 200 200 200", Margins());
    EXPECT_FALSE(context_->marginDrag.active);
    ExpectNothingLeftOnScreen();
    ExpectSoundGrids();
}

class IndentModeTest : public MouseGestureTest
{
protected:
    void SetUp() override
    {
        MouseGestureTest::SetUp();
        Open("abcdefghij klmnopqrst uvwxyz abcdefghij klmnopqrst uvwxyz abcdefghij klmnopqrst uvwxyz "
             "abcdefghij klmnopqrst uvwxyz abcdefghij klmnopqrst uvwxyz\nsecond",
             0x2122, 660, 600, 50);
    }

    TextLine* Line(int n) const
    {
        TextLine* line = page_->GetFirstPageFrame()->FirstLine();
        while (n-- > 0)
            line = line->Next();
        return line;
    }
    // The screen point on the line's start (or end) edge, half way across the line.
    // In vertical writing the lines run down, and across them from the frame's right edge.
    POINT Edge(int n, bool end) const
    {
        TextLine* line = Line(n);
        int start = 0, stop = 0;
        line->IndentSpan(&start, &stop);
        const int along = end ? stop : start;
        const IntRect rect = line->Frame()->GetFrameRect();
        if (vertical_)
            return OnBody(rect.right - line->top - line->GetHeight() / 2, along);
        return OnBody(along, rect.top + line->top + line->GetHeight() / 2);
    }
    // Along the lines by so many document units (two pixels in fifteen at the zoom of the tests).
    POINT Beside(POINT at, int units) const
    {
        return vertical_ ? POINT{at.x, at.y + units * 2 / 15} : POINT{at.x + units * 2 / 15, at.y};
    }
    EffectiveIndentValues Indents() const
    {
        document_->GetBody()->FormatAll();
        int L = 0, R = 0;
        return ParaMarginMode::EffectiveIndents(Line(0), &L, &R);
    }

    bool vertical_ = false;
};

TEST_F(IndentModeTest, TheFirstLinesEdgeMovesTheParagraphAndWithShiftOnlyTheFirstLine)
{
    ASSERT_NE(nullptr, Line(2));
    const ClientShot before = Shot(window_);
    DragTo(Edge(0, false), Beside(Edge(0, false), 300));
    ExpectOverlayOnTheFeedback(before);
    SaveClient(window_, "indent-drag");
    pn::testing::MouseUp(Beside(Edge(0, false), 300));
    pn::testing::RunUntilIdle();

    EffectiveIndentValues o = Indents();
    EXPECT_NEAR(300, o.start, Pixel);
    EXPECT_EQ(0, o.firstLine);
    ExpectNothingLeftOnScreen();

    const int start = o.start;
    pn::testing::SetKeyState(VK_SHIFT, true);
    Drag(Edge(0, false), Beside(Edge(0, false), -150));
    pn::testing::SetKeyState(VK_SHIFT, false);
    o = Indents();
    EXPECT_EQ(start, o.start);
    EXPECT_NEAR(-150, o.firstLine, Pixel);
    ExpectSoundGrids();
}

TEST_F(IndentModeTest, ALaterLinesEdgeWithShiftKeepsTheFirstLineAndUndoGoesBackStepByStep)
{
    pn::testing::SetKeyState(VK_SHIFT, true);
    Drag(Edge(1, false), Beside(Edge(1, false), 400));
    pn::testing::SetKeyState(VK_SHIFT, false);
    EffectiveIndentValues o = Indents();
    EXPECT_NEAR(400, o.start, Pixel);
    EXPECT_EQ(0, o.start + o.firstLine);
    // Without Shift the first line moves along.
    Drag(Edge(1, false), Beside(Edge(1, false), 200));
    const EffectiveIndentValues moved = Indents();
    EXPECT_NEAR(o.start + 200, moved.start, Pixel);
    EXPECT_EQ(o.firstLine, moved.firstLine);

    // The two drags form one run of changes: one step back, then the whole run.
    Route(0x2100);  // undo-one-step
    o = Indents();
    EXPECT_NEAR(400, o.start, Pixel);
    Route(0x2101);  // undo
    o = Indents();
    EXPECT_EQ(0, o.start);
    EXPECT_EQ(0, o.firstLine);
    ExpectSoundGrids();
}

TEST_F(IndentModeTest, TheEndEdgeDraggedInwardMovesTheStartAsFarButNotPastTheMiddle)
{
    Drag(Edge(1, true), Beside(Edge(1, true), -300));
    EffectiveIndentValues o = Indents();
    EXPECT_NEAR(300, o.end, Pixel);
    EXPECT_EQ(o.end, o.start);
    EXPECT_EQ(0, o.firstLine);
    // Far past the middle: the edges stop where they meet.
    Drag(Edge(1, true), Beside(Edge(1, true), -1800));
    o = Indents();
    int L = 0, R = 0;
    ParaMarginMode::EffectiveIndents(Line(0), &L, &R);
    EXPECT_NEAR((R - L) / 2, o.end, Pixel);
    EXPECT_NEAR(o.end, o.start, 1);
    ExpectSoundGrids();
}

TEST_F(IndentModeTest, AHangingFirstLineDraggedWithItsParagraphKeepsTheStartEdgeInsideTheText)
{
    // The first line hangs out 300 units before the others.
    int32_t values[6] = {1, -300, 1, 300, 0, 0};
    window_->GetEditController()->GetParagraphCommands()->SetIndents(Line(0)->StartPos()->Paragraph(), values);
    document_->GetBody()->FormatAll();
    Repaint(window_);
    ASSERT_EQ(-300, Indents().firstLine);
    Drag(Edge(0, false), Beside(Edge(0, false), 3000));
    const EffectiveIndentValues o = Indents();
    int L = 0, R = 0;
    ParaMarginMode::EffectiveIndents(Line(0), &L, &R);
    EXPECT_EQ(-300, o.firstLine);
    EXPECT_EQ(R - L - 1, o.start);
    ExpectSoundGrids();
}

TEST_F(IndentModeTest, APressAwayFromTheEdgesBeepsAndAClickChangesNothing)
{
    const int beeps = pn::testing::BeepCount();
    Click(Beside(Edge(1, false), 600));
    EXPECT_EQ(beeps + 1, pn::testing::BeepCount());
    Click(Edge(1, false));
    EXPECT_EQ(beeps + 1, pn::testing::BeepCount());
    const EffectiveIndentValues o = Indents();
    EXPECT_EQ(0, o.start);
    EXPECT_EQ(0, o.end);
    EXPECT_EQ(0, o.firstLine);
}

TEST_F(IndentModeTest, InVerticalWritingTheEdgesAreDraggedDownTheLines)
{
    TextFlow* flow = document_->GetBody()->FirstMainFlow();
    flow->SetVertical(true);
    ReformatWholeFlow(flow);
    document_->GetBody()->FormatAll();
    Repaint(window_);
    vertical_ = true;
    const ClientShot before = Shot(window_);
    DragTo(Edge(0, false), Beside(Edge(0, false), 300));
    ExpectOverlayOnTheFeedback(before);
    // The guides run across the lines, here from right to left.
    const POINT guide = Beside(Edge(0, false), 300);
    EXPECT_GT(BlackRun(POINT{guide.x - 2, guide.y}, POINT{guide.x + 2, guide.y}), 60);
    SaveClient(window_, "indent-vertical-drag");
    pn::testing::MouseUp(Beside(Edge(0, false), 300));
    pn::testing::RunUntilIdle();
    EffectiveIndentValues o = Indents();
    EXPECT_NEAR(300, o.start, Pixel);
    EXPECT_EQ(0, o.firstLine);
    // The end edge of a later line with Shift: only the end indent.
    pn::testing::SetKeyState(VK_SHIFT, true);
    // The edge lies on the frame's bottom edge: pressed a pixel inside the frame.
    Drag(Beside(Edge(1, true), -Pixel), Beside(Edge(1, true), -500 - Pixel));

    pn::testing::SetKeyState(VK_SHIFT, false);
    o = Indents();
    EXPECT_NEAR(500, o.end, Pixel);
    EXPECT_NEAR(300, o.start, Pixel);
    ExpectNothingLeftOnScreen();
    ExpectSoundGrids();
}

} // namespace
