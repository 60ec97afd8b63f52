// What the PageBox in the caption bar shows while the mouse modes point and drag: line positions
// with their ratio, frame margins, table sizes; through the real mouse path of a document window
// where a gesture shows it, else on a context with a real page.
#include "tests/shell/PaintingTestSupport.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/platform/DialogTestSupport.h"

#include <functional>

#include "document/AnchoredLayout.h"
#include "document/Frame.h"
#include "document/FrameGrid.h"
#include "document/GridLine.h"
#include "document/GridNode.h"
#include "document/Layout.h"
#include "document/PageFrame.h"
#include "document/PageSetupSection.h"
#include "document/TextFrame.h"
#include "document/TextLine.h"
#include "editing/MouseModeContext.h"
#include "editing/MouseModeTable.h"
#include "editing/ParaMarginMode.h"
#include "foundation/BorderTable.h"
#include "foundation/TextPos.h"
#include "shell/PageBox.h"

namespace {

// A length in document units as the box writes it: tenths of a millimetre with one decimal.
std::string Millimetres(int units)
{
    // There are 360 units to the inch and 254 tenths of a millimetre, and adding 180, half the
    // divisor, rounds to the nearest tenth. A table width of 1500 gives 381180 / 360 = 1058,
    // written "105.8". The product is taken in 64 bits so that a large length cannot overflow.
    // Lengths must not be negative, as the remainder would then carry a sign of its own.
    const int tenths = int((int64_t(units) * 254 + 180) / 360);
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

// A ratio in per mille as the box writes it, a percentage with one decimal.
std::string Percent(int64_t offset, int64_t extent)
{
    // The division truncates, unlike the rounding in Millimetres: 2 of 3 is 666 per mille, written
    // "66.6" and not "66.7". The extent must not be zero.
    const int perMille = int(offset * 1000 / extent);
    return std::to_string(perMille / 10) + "." + std::to_string(perMille % 10);
}

// Fixture that puts a real PageBox beside a real document window and reads the box's controls back
// as text. Tests either move the mouse over page points, which At turns into screen points, or
// call the context's Show methods directly. The box and the mouse mode are global state, so
// TearDown has to put both back.
class MouseModeReadoutsTest : public PaintingTest
{
protected:
    void SetUp() override
    {
        PaintingTest::SetUp();
        ASSERT_TRUE(RegisterResources());
        // The frame lies below the document window, so the picture shows both.
        frame_ = shelltest::MakeStandInFrame(0, 410, 640, 300);
        // The box is reached through a global pointer, so it is set up before the document window
        // exists and before a mode can write to it.
        PageBoxObject = new PageBox;
        PageBoxObject->ShowModeless();
        PageBoxObject->Place();
        document_ = FormattedDocument("abc def ghi\njkl mno");
        window_ = OpenWindow(document_, 600, 400);
        page_ = document_->GetBody()->FirstPage();
        context_ = document_->GetMouseModeContext();
        pn::testing::RunUntilIdle();
    }
    void TearDown() override
    {
        // Some tests end with the button still held. Releasing it here ends the drag while the
        // window, the context and the box it reports to are still alive.
        pn::testing::MouseUp(pn::testing::ScreenPoint(window_->GetHandle(), 5, 5));
        pn::testing::RunUntilIdle();
        // The mode is left before the box is deleted, and the global pointer is cleared straight
        // after, so that nothing later in the teardown reaches a deleted box.
        SetMouseMode(1, false);
        delete PageBoxObject;
        PageBoxObject = nullptr;
        DestroyWindow(frame_);
        MainFrameHandle = nullptr;
        PaintingTest::TearDown();
    }

    static HWND Box() { return PageBoxObject->GetHwnd(); }
    static std::string First() { return dialogtest::ItemText(Box(), PageBoxFirstEdit); }
    static std::string Second() { return dialogtest::ItemText(Box(), PageBoxSecondEdit); }
    static std::string Labels()
    {
        // The two labels tell the kinds of readout apart: "mm ％" is a length with its ratio, "ｘ
        // mm" a width by a height.
        return dialogtest::ItemText(Box(), PageBoxFirstLabel) + " " + dialogtest::ItemText(Box(), PageBoxSecondLabel);
    }
    static std::string Shown() { return First() + " " + Second(); }

    FrameGrid* Grid() const { return page_->GetLayout()->Grid(); }
    int BodyLeft() const { return document_->GetBody()->GetPageSetupSection()->GetBodyLeft(); }
    int BodyTop() const { return document_->GetBody()->GetPageSetupSection()->GetBodyTop(); }

    // The screen point over a point of the page.
    POINT At(Page* page, int x, int y) const
    {
        // Page units go to document units through the page, then to device pixels through the
        // view, then to the screen. The middle step rounds to whole pixels, so a point may come
        // back slightly off; OnPixelX and OnPixelY pick coordinates that do not.
        ViewMapping* view = window_->GetView();
        const POINT doc = page->ToDocument(POINT{x, y});
        return pn::testing::ScreenPoint(window_->GetHandle(), view->DocToDeviceX(doc.x), view->DocToDeviceY(doc.y));
    }
    // The first page coordinate from v on that lands on a whole pixel, so a pointer can show it.
    int OnPixelX(Page* page, int v) const
    {
        ViewMapping* view = window_->GetView();
        const int origin = page->GetOrigin().x;
        // A coordinate qualifies when it survives the trip to device pixels and back unchanged.
        // The search only goes upwards, so the result is v or a little more, and callers must
        // compute their expectations from the result and not from the v they passed.
        while (view->DeviceToDocX(view->DocToDeviceX(origin + v)) != origin + v)
            ++v;
        return v;
    }
    int OnPixelY(Page* page, int v) const
    {
        ViewMapping* view = window_->GetView();
        const int origin = page->GetOrigin().y;
        while (view->DeviceToDocY(view->DocToDeviceY(origin + v)) != origin + v)
            ++v;
        return v;
    }

    static void Hover(POINT point)
    {
        pn::testing::MouseMove(point);
        pn::testing::RunUntilIdle();
    }
    // Pressed at one point and moved to another, the button still held.
    static void PressAndDrag(POINT from, POINT to)
    {
        // The clock is moved on so that the press cannot pair with an earlier one as a
        // double-click.
        pn::testing::AdvanceClock(1000);
        pn::testing::MouseMove(from);
        pn::testing::MouseDown(from);
        // The stop half way makes the drag arrive in more than one move, as a real one does.
        pn::testing::MouseMove(POINT{(from.x + to.x) / 2, (from.y + to.y) / 2});
        pn::testing::MouseMove(to);
        // No release follows, so the caller can read the box in mid-drag. The caller sends the
        // release itself or leaves it to TearDown.
        pn::testing::RunUntilIdle();
    }

    void Relayout()
    {
        document_->GetBody()->FormatAll();
        Repaint(window_);
    }

    // An inline table of 1500 × 400 units with two columns in the first paragraph; its page.
    Page* MakeTable()
    {
        TextPos where(document_->GetBody()->FirstMainFlow()->FirstParagraph(), 2);
        // The size chosen here is what the tests expect as "105.8 28.2": 1500 units across and 400
        // down, put through the rounding of Millimetres.
        AnchoredLayout* table = AnchoredLayout::CreateTable(document_->GetBody(), &where, 1500, 400, 2, 1);
        Relayout();
        return table ? table->GetPage() : nullptr;
    }

    HWND frame_ = nullptr;
    Document* document_ = nullptr;
    DocumentWindow* window_ = nullptr;
    Page* page_ = nullptr;
    MouseModeContext* context_ = nullptr;
};

TEST_F(MouseModeReadoutsTest, AMovedLineShowsItsPlaceOnTheSheetAndItsRatioBetweenItsNeighbours)
{
    FrameGrid* grid = Grid();
    // Three vertical lines; the middle one halfway is a whole pixel.
    const int middle = OnPixelX(page_, 1440);
    // The outer two lines are the neighbours that bound the ratio. They lie 1440 units apart, so
    // the dragged line at middle - 360 stands 360 / 1440 = 25.0 per cent along, and at middle 720
    // / 1440 = 50.0.
    ASSERT_NE(nullptr, grid->AddLine(grid->TopBorder(), grid->BottomBorder(), middle - 720, uint16_t(PlainLineKind)));
    ASSERT_NE(nullptr, grid->AddLine(grid->TopBorder(), grid->BottomBorder(), middle + 720, uint16_t(PlainLineKind)));
    GridLine* dragged = grid->AddLine(grid->TopBorder(), grid->BottomBorder(), middle - 360, uint16_t(PlainLineKind));
    ASSERT_NE(nullptr, dragged);
    GridLine* across = grid->AddLine(grid->LeftBorder(), grid->RightBorder(), 1000, uint16_t(PlainLineKind));
    ASSERT_NE(nullptr, across);
    Relayout();
    SetMouseMode(6, false);
    EXPECT_EQ("mm ％", Labels());

    // A horizontal line is placed from the body's top, between the grid's top and bottom.
    const int height = grid->Extent().y;
    // The pointer is 360 units away from the nearest vertical line, so the horizontal line at 1000
    // is the one it finds.
    Hover(At(page_, middle + 360, 1000));
    EXPECT_EQ(Millimetres(1000 + BodyTop()) + " " + Percent(1000, height), Shown());

    // A height of 400 keeps the pointer well clear of the horizontal line at 1000.
    const POINT from = At(page_, middle - 360, 400);
    Hover(from);
    EXPECT_EQ(Millimetres(middle - 360 + BodyLeft()) + " 25.0", Shown());
    PressAndDrag(from, At(page_, middle, 400));
    // The exact comparison holds only because middle was chosen to fall on a whole pixel.
    ASSERT_EQ(middle, context_->moveLine.position);
    EXPECT_EQ(Millimetres(middle + BodyLeft()) + " 50.0", Shown());
    // While the line is being dragged the box takes no input.
    EXPECT_FALSE(IsWindowEnabled(Box()));
    pn::testing::SaveScreen(shelltest::ScreenPath("page-box-move-line").c_str());
    pn::testing::MouseUp(At(page_, middle, 400));
    pn::testing::RunUntilIdle();
    EXPECT_EQ(middle, dragged->Position());
    // The release commits the position to the grid line, and the box goes on showing the last
    // values of the drag.
    EXPECT_EQ(Millimetres(middle + BodyLeft()) + " 50.0", Shown());
}

TEST_F(MouseModeReadoutsTest, AFrameMarginDragShowsTheMarginAndItsShareOfTheFrame)
{
    TextFrame* frame = page_->GetFirstPageFrame()->GetTextFrame();
    const IntRect rect = frame->GetRect();
    const int height = rect.bottom - rect.top;
    // The text area's top edge on a whole pixel, dragged 360 units further down.
    const int edge = OnPixelY(page_, rect.top + 360);
    const int target = OnPixelY(page_, edge + 360);
    // Only the top margin is set. The pointer then stays at half the frame's width, far from the
    // left and right edges, so the top edge is the one hovered and dragged.
    frame->SetMargins(FrameMargins(edge - rect.top, 0, 0, 0));
    Relayout();
    SetMouseMode(3, false);
    const POINT from = At(page_, (rect.left + rect.right) / 2, edge);
    Hover(from);
    EXPECT_EQ(Millimetres(edge - rect.top) + " " + Percent(edge - rect.top, height), Shown());
    PressAndDrag(from, At(page_, (rect.left + rect.right) / 2, target));
    ASSERT_EQ(target, context_->marginDrag.position);
    // The margin is measured from the frame's top edge, not from where the drag began, and its
    // share is taken of the frame's whole height.
    EXPECT_EQ(Millimetres(target - rect.top) + " " + Percent(target - rect.top, height), Shown());
    EXPECT_EQ("mm ％", Labels());
}

TEST_F(MouseModeReadoutsTest, ATableBorderShowsTheTableSizeWhileItIsHoveredAndDragged)
{
    Page* tablePage = MakeTable();
    ASSERT_NE(nullptr, tablePage);
    SetMouseMode(6, false);
    // The bottom border's middle, away from its ends.
    const POINT from = At(tablePage, 375, 400);
    Hover(from);
    EXPECT_EQ("105.8 28.2", Shown());
    EXPECT_EQ("ｘ mm", Labels());
    const int target = OnPixelY(tablePage, 800);
    PressAndDrag(from, At(tablePage, 375, target));
    // This 6 is a state of the line move and has nothing to do with the mode number 6 passed to
    // SetMouseMode above.
    ASSERT_EQ(6, context_->moveLine.state);
    // Dragging the bottom border changes the height alone; the width stays at 1500 units.
    EXPECT_EQ("105.8 " + Millimetres(target), Shown());
    pn::testing::SaveScreen(shelltest::ScreenPath("page-box-table-size").c_str());
}

TEST_F(MouseModeReadoutsTest, EachReadoutSetsItsDisplayTypeAndBothValues)
{
    Page* tablePage = MakeTable();
    ASSERT_NE(nullptr, tablePage);
    // The Show methods are called without mouse events here, so the context has to be told its
    // window and page by hand before it can convert coordinates.
    context_->SetWindow(window_);
    context_->SetPage(tablePage);
    FrameGrid* grid = tablePage->GetLayout()->Grid();
    GridLine* middle = grid->FirstLine();
    // Skipping horizontal lines and borders leaves the vertical line between the two columns.
    while (middle && (middle->IsHorizontal() || grid->IsBorder(middle)))
        middle = middle->Next();
    ASSERT_NE(nullptr, middle);
    const int m = middle->Position();
    GridNode* topLeft = grid->TopBorder()->First();
    GridNode* bottomRight = grid->BottomBorder()->Last();
    TextLine* line = page_->GetFirstPageFrame()->FirstLine();
    ASSERT_NE(nullptr, line);
    // The indent cases measure from this inner rectangle, while the margin cases below use the
    // frame's full rectangle.
    const IntRect inner = line->Frame()->InnerRect();
    const int innerWidth = inner.right - inner.left;
    TextFrame* frame = page_->GetFirstPageFrame()->GetTextFrame();
    const IntRect rect = frame->GetRect();
    // A point 10 units inside the frame's corner finds the body grid's cell, which the margin
    // cases pass in as the cell being measured.
    GridNode* bodyCell = page_->GetLayout()->Grid()->CellAt(GridPoint{rect.left + 10, rect.top + 10});
    ASSERT_NE(nullptr, bodyCell);

    struct Case
    {
        const char* what;
        std::function<void()> show;
        std::string labels;
        // Left empty where the expected text depends on the layout or on pixel rounding; such a
        // case compares the values inside its own function.
        std::string shown;
    };
    // The cases run in order and share one context, so they cannot be shuffled freely. The page
    // set in the margin case stays for those after it, and the end indent uses the line set by the
    // start indent.
    const Case cases[] = {
        {"rubber band drawn leftwards and down",
         [&] {
             // The differences are 40 - 400 = -360 and 820 - 100 = 720, and the box shows them
             // without sign as 25.4 and 50.8.
             Point start, end;
             start.Set(400, 100);
             end.Set(40, 820);
             context_->ShowRubberBandSize(start, end);
         },
         "ｘ mm", "25.4 50.8"},
        {"table hovered", [&] { context_->ShowFrameSize(); }, "ｘ mm", "105.8 28.2"},
        {"left border dragged right: the rest of the width",
         [&] {
             // With the left border at 1140 the table keeps 1500 - 1140 = 360 units of width, 25.4
             // mm; the height is untouched.
             context_->moveLine.line = grid->LeftBorder();
             context_->ShowFrameSizeWhileMovingLine(1500 - 360);
         },
         "ｘ mm", "25.4 28.2"},
        {"bottom border dragged up past the top",
         [&] {
             // The border passes the top edge and ends 720 units above it, so the height is the
             // distance between the two, not a negative number.
             context_->moveLine.line = grid->BottomBorder();
             context_->ShowFrameSizeWhileMovingLine(-720);
         },
         "ｘ mm", "105.8 50.8"},
        {"top-left corner dragged",
         [&] {
             // The size runs from the dragged corner to the opposite one at (1500, 400): 1500 -
             // 1140 = 360 across and 400 - (-320) = 720 down.
             context_->moveLine.corner = topLeft;
             Point p;
             p.Set(1500 - 360, 400 - 720);
             context_->ShowFrameSizeWhileMovingEnd(p);
         },
         "ｘ mm", "25.4 50.8"},
        {"bottom-right corner dragged",
         [&] {
             // Here the opposite corner is the origin, so the distances are 360 and 720 although
             // the pointer lies left of the table.
             context_->moveLine.corner = bottomRight;
             Point p;
             p.Set(-360, 720);
             context_->ShowFrameSizeWhileMovingEnd(p);
         },
         "ｘ mm", "25.4 50.8"},
        {"new line on the table's top border, halfway to the inner line",
         [&] {
             const POINT device = {context_->PageToDeviceX(m / 2), context_->PageToDeviceY(0)};
             // The page coordinate is read back from the device pixel, since the conversion of m /
             // 2 may have rounded it and the readout is made from the pixel.
             const int x = context_->DeviceToPageX(device.x);
             context_->ShowDrawLinePosition(grid->TopBorder(), device);
             ASSERT_EQ(Millimetres(x) + " " + Percent(x, m), Shown());
         },
         "mm ％", ""},
        {"new line beyond the right border: no line after it",
         [&] {
             // One pixel more than the border's own pixel puts the point past 1500. With no line
             // on that side there is no span to take a ratio of, and the box shows 0.0.
             const POINT device = {context_->PageToDeviceX(1500) + 1, context_->PageToDeviceY(0)};
             const int x = context_->DeviceToPageX(device.x);
             ASSERT_GT(x, 1500);
             context_->ShowDrawLinePosition(grid->TopBorder(), device);
             ASSERT_EQ(Millimetres(x) + " 0.0", Shown());
         },
         "mm ％", ""},
        {"moved line with equal bounds", [&] { context_->ShowLinePosition(GridLine::kVertical, 360, 360, 360); },
         "mm ％", "25.4 0.0"},
        {"moved line in an inline table: no origin added",
         [&] {
             // Position 720 between 0 and 1440 gives 50.0 per cent, and 720 units are 50.8 mm as
             // they stand. A line of the body grid would have the body's place on the sheet added.
             context_->moveLine.line = middle;
             context_->moveLine.position = 720;
             context_->moveLine.rawLow = 0;
             context_->moveLine.rawHigh = 1440;
             context_->ShowSelectedLinePosition();
         },
         "mm ％", "50.8 50.0"},
        {"ratio functions", [&] { ShowHorizontalLineRatio(720, 360, 1800); }, "mm ％", "50.8 25.0"},
        {"margin pointer outside the frame",
         [&] {
             context_->SetPage(page_);
             Point p;
             // The pointer is 100 units above the frame, and the margin is held at zero instead of
             // going negative.
             p.Set(rect.left + 50, rect.top - 100);
             context_->ShowFrameMarginDrag(p, MarginTop, bodyCell);
         },
         "mm ％", "0.0 0.0"},
        {"right margin",
         [&] {
             Point p;
             // A right margin is counted inwards from the right edge, so this pointer stands for
             // 360 units.
             p.Set(rect.right - 360, rect.top + 50);
             context_->ShowFrameMarginDrag(p, MarginRight, bodyCell);
             ASSERT_EQ("25.4 " + Percent(360, rect.right - rect.left), Shown());
         },
         "mm ％", ""},
        {"start indent",
         [&] {
             context_->indentDrag.kind = ParaMarginMode::StartEdge;
             context_->indentDrag.line = line;
             Point p;
             p.Set(inner.left + 360, 0);
             context_->ShowIndentDrag(p);
             ASSERT_EQ("25.4 " + Percent(360, innerWidth), Shown());
         },
         "mm ％", ""},
        {"start indent in vertical writing",
         [&] {
             // In vertical writing the indent runs down the page, so y is measured and the ratio
             // is taken of the inner height.
             context_->indentDrag.vertical = true;
             Point p;
             p.Set(0, inner.top + 360);
             context_->ShowIndentDrag(p);
             ASSERT_EQ("25.4 " + Percent(360, inner.bottom - inner.top), Shown());
             // Put back because the end indent case shares this drag record and measures along x.
             context_->indentDrag.vertical = false;
         },
         "mm ％", ""},
        {"end indent",
         [&] {
             context_->indentDrag.kind = ParaMarginMode::EndEdge;
             Point p;
             // The end indent is counted back from the inner right edge: 720 units, 50.8 mm.
             p.Set(inner.right - 720, 0);
             context_->ShowIndentDrag(p);
             ASSERT_EQ("50.8 " + Percent(720, innerWidth), Shown());
         },
         "mm ％", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // An ASSERT that fails inside a case returns from that function only, so the labels are
        // still compared and the remaining cases still run.
        c.show();
        EXPECT_EQ(c.labels, Labels());
        if (!c.shown.empty())
        {
            EXPECT_EQ(c.shown, Shown());
        }
    }

    // Nothing to measure: the box keeps what it showed.
    context_->SetPage(tablePage);
    // This sets a known readout with the table size labels. Had either of the calls below written
    // anything, the labels would have changed to "mm ％".
    context_->ShowFrameSize();
    // A fresh record has no edge or line being dragged, which is the state ShowIndentDrag must
    // ignore.
    context_->indentDrag = IndentDrag();
    context_->ShowIndentDrag(Point());
    context_->ShowFrameMarginDrag(Point(), MarginNone, bodyCell);
    EXPECT_EQ("ｘ mm", Labels());
    EXPECT_EQ("105.8 28.2", Shown());
}

} // namespace
