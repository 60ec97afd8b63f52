// The mouse-mode context of a document: mode changes, the page under the mouse, margin edges
// with their tie rules and the tolerance, and whether a ruled-line segment may be cut.
#include "tests/editing/EditingTestSupport.h"

#include "document/AnchoredLayout.h"
#include "document/Frame.h"
#include "document/FrameGrid.h"
#include "document/GridLine.h"
#include "document/InlineSection.h"
#include "document/Layout.h"
#include "document/Page.h"
#include "document/PageSetupSection.h"
#include "document/PageFrame.h"
#include "document/TextFrame.h"
#include "editing/MouseModeContext.h"
#include "editing/MouseModeTable.h"
#include "platform/win32/User.h"

namespace {

class MouseModeContextTest : public EditingTest
{
protected:
    void SetUp() override
    {
        EditingTest::SetUp();
        ResetMouseMode();
        document_ = FormattedDocument("abc");
        window_ = OpenWindow(document_);
        context_ = document_->GetMouseModeContext();
        context_->SetWindow(window_);
    }
    void TearDown() override
    {
        EditingTest::TearDown();
        ResetMouseMode();
    }

    // The main text frame of the first page, with the context on that page.
    Frame* MainFrame()
    {
        Page* page = document_->GetBody()->FirstPage();
        context_->SetPage(page);
        return page->GetFirstPageFrame()->GetTextFrame();
    }

    Document* document_ = nullptr;
    DocumentWindow* window_ = nullptr;
    MouseModeContext* context_ = nullptr;
};

TEST_F(MouseModeContextTest, MarginsLargerThanTheCellAreReducedSymmetrically)
{
    Frame* frame = MainFrame();
    const IntRect& rect = frame->GetRect();
    const int h = rect.bottom - rect.top;
    const int w = rect.right - rect.left;
    struct Case
    {
        FrameMargins stored;
        FrameMargins effective;
    } cases[] = {
        {{10, 20, 30, 40}, {10, 20, 30, 40}},
        {{h + 100, 50, 0, 0}, {h - 25, 25, 0, 0}},
        // An odd excess leaves the two edges overlapping by one unit.
        {{h, 1, 0, 0}, {h - ((h + 1 - h) / 2), 1 - ((h + 1 - h) / 2), 0, 0}},
        {{0, 0, w, w}, {0, 0, w - w / 2, w - w / 2}},
    };
    for (const Case& c : cases)
    {
        frame->SetMargins(c.stored);
        const FrameMargins got = MouseModeContext::EffectiveMargins(frame);
        EXPECT_EQ(c.effective, got) << c.stored.top << "," << c.stored.bottom << "," << c.stored.left << ","
                                    << c.stored.right << " gave " << got.top << "," << got.bottom << ","
                                    << got.left << "," << got.right;
    }
    frame->SetMargins(cases[1].stored);
    EXPECT_EQ(h + 100, frame->GetMargins().top);
}

TEST_F(MouseModeContextTest, FacingMarginEdgesTieTowardsTheSideThePointerLiesOn)
{
    Frame* frame = MainFrame();
    const IntRect& rect = frame->GetRect();
    GridNode* cell = frame->Cell();
    // A device point in the cell's middle, and the page point it stands for.
    const POINT middle = context_->PageToDevice((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    const Point at = context_->ToPagePoint(middle);
    // The top and bottom inner edges both lie on the middle.
    frame->SetMargins(FrameMargins(at.y - rect.top, rect.bottom - at.y, 0, 0));
    MouseTolerance = 4;
    int offset = -1;
    EXPECT_EQ(MarginTop, context_->FindMarginEdge(middle, cell, &offset));
    EXPECT_EQ(0, offset);
    EXPECT_EQ(MarginBottom, context_->FindMarginEdge(POINT{middle.x, middle.y + 1}, cell, &offset));
    EXPECT_EQ(1, offset);
    EXPECT_EQ(MarginTop, context_->FindMarginEdge(POINT{middle.x, middle.y - 2}, cell, &offset));
    EXPECT_EQ(-2, offset);
    // Sideways the same rule: left unless the pointer lies right of the left edge.
    frame->SetMargins(FrameMargins(0, 0, at.x - rect.left, rect.right - at.x));
    EXPECT_EQ(MarginLeft, context_->FindMarginEdge(middle, cell, &offset));
    EXPECT_EQ(MarginRight, context_->FindMarginEdge(POINT{middle.x + 1, middle.y}, cell, &offset));
    // Beyond the tolerance nothing is found; 0 demands an exact hit.
    EXPECT_EQ(MarginNone, context_->FindMarginEdge(POINT{middle.x + 10, middle.y}, cell, &offset));
    EXPECT_EQ(0, offset);
    MouseTolerance = 0;
    EXPECT_EQ(MarginNone, context_->FindMarginEdge(POINT{middle.x + 1, middle.y}, cell, &offset));
    EXPECT_EQ(MarginLeft, context_->FindMarginEdge(middle, cell, &offset));
}

TEST_F(MouseModeContextTest, TheToleranceIsTheSettingOrTheSystemFrameWidthAtTheWindowsZoom)
{
    MainFrame();
    ViewMapping* view = window_->GetView();
    MouseTolerance = 3;
    EXPECT_EQ(view->DeviceToDocLengthX(3), context_->GetTolerance());
    MouseTolerance = -1;
    EXPECT_EQ(view->DeviceToDocLengthX(GetSystemMetrics(SM_CXFRAME)), context_->GetTolerance());
    EXPECT_GT(context_->GetTolerance(), 0);
    MouseTolerance = 0;
    EXPECT_EQ(0, context_->GetTolerance());
    // Finding a line sets the program-wide tolerance first.
    SetLineHitTolerance(1000);
    context_->FindLineNear(POINT{0, 0});
    EXPECT_EQ(0, LineHitTolerance);
}

TEST_F(MouseModeContextTest, LeavingAModeCancelsItAndAPageThatGoesIsForgotten)
{
    Route(0x211C);  // select-frame-mode: the frame of the caret is selected
    EXPECT_EQ(2, context_->GetMode());
    ASSERT_EQ(1, context_->FrameSelection()->Count());
    EXPECT_EQ(MainFrame()->Cell(), context_->FrameSelection()->ItemAt(1));
    Route(0x211B);  // move-line-mode: leaving mode 2 drops the frame selection
    EXPECT_EQ(0, context_->FrameSelection()->Count());
    context_->LineSelection()->Append(new SelectedSegment{document_->GetBody()->FirstPage()->GetLayout(), nullptr});
    Route(0x2119);  // leaving mode 6 drops the line selection
    EXPECT_EQ(0, context_->LineSelection()->Count());
    // A layout or page that goes takes the context's hold on it along.
    Page* page = document_->GetBody()->FirstPage();
    context_->SetPage(page);
    EXPECT_EQ(page, context_->GetPage());
    context_->LineSelection()->Append(new SelectedSegment{page->GetLayout(), nullptr});
    context_->OnLayoutDeleted(page->GetLayout());
    EXPECT_EQ(0, context_->LineSelection()->Count());
    EXPECT_EQ(nullptr, context_->GetPage());
    context_->SetPage(page);
    context_->OnPageDeleted(page);
    EXPECT_EQ(nullptr, context_->GetPage());
    EXPECT_EQ(nullptr, context_->GetGrid());
}

class SegmentCutTest : public MouseModeContextTest
{
protected:
    // A 3000-unit square table with its page under the context.
    FrameGrid* Table()
    {
        TextPos where = At(document_, 0, 1);
        AnchoredLayout* table = AnchoredLayout::CreateTable(document_->GetBody(), &where, 3000, 3000, 1, 1);
        context_->SetPage(table->GetPage());
        return context_->GetGrid();
    }
};

TEST_F(SegmentCutTest, ASegmentWhoseEndHasAHangingLineCannotBeCut)
{
    FrameGrid* grid = Table();
    GridLine* u = grid->AddVerticalLine(grid->TopBorder(), grid->BottomBorder(), 500, 1);
    GridLine* r = grid->AddHorizontalLine(u, grid->RightBorder(), 500, 1);
    ASSERT_NE(nullptr, r);
    EXPECT_FALSE(context_->CanCutSegment(u, u->CrossingWith(grid->TopBorder()), u->CrossingWith(r)));
    // Between two lines that cross u, with r hanging from u above them.
    GridLine* full = grid->AddHorizontalLine(grid->LeftBorder(), grid->RightBorder(), 1500, 1);
    GridLine* lower = grid->AddHorizontalLine(grid->LeftBorder(), grid->RightBorder(), 2500, 1);
    ASSERT_TRUE(grid->CanCutLineSegment(u, full, lower));
    EXPECT_TRUE(context_->CanCutSegment(u, u->CrossingWith(full), u->CrossingWith(lower)));
}

TEST_F(SegmentCutTest, LinesThatHangFromEachOtherInARingEndTheQuestion)
{
    // A pinwheel: x hangs from u and ends on w, w ends on z, z starts on v, v hangs from x.
    FrameGrid* grid = Table();
    GridLine* u = grid->AddVerticalLine(grid->TopBorder(), grid->BottomBorder(), 500, 1);
    GridLine* r = grid->AddHorizontalLine(grid->LeftBorder(), grid->RightBorder(), 500, 1);
    GridLine* x = grid->AddHorizontalLine(u, grid->RightBorder(), 1000, 1);
    GridLine* w = grid->AddVerticalLine(grid->TopBorder(), grid->BottomBorder(), 2000, 1);
    GridLine* z = grid->AddHorizontalLine(u, grid->RightBorder(), 2000, 1);
    GridLine* v = grid->AddVerticalLine(x, grid->BottomBorder(), 1000, 1);
    ASSERT_TRUE(u && r && x && w && z && v);
    grid->CutLineSegment(x, w, grid->RightBorder());
    grid->CutLineSegment(w, z, grid->BottomBorder());
    grid->CutLineSegment(z, u, v);
    ASSERT_EQ(w, x->EndLine());
    ASSERT_EQ(z, w->EndLine());
    ASSERT_EQ(v, z->StartLine());
    ASSERT_EQ(x, v->StartLine());
    // The segment of u between the top border and r: none of the lines hanging from u below
    // leads back to r, however the ring turns.
    EXPECT_TRUE(context_->CanCutSegment(u, u->CrossingWith(grid->TopBorder()), u->CrossingWith(r)));
    // So for w, from whose segment below r the ring hangs on through x, v and z back to w.
    EXPECT_TRUE(context_->CanCutSegment(w, w->CrossingWith(grid->TopBorder()), w->CrossingWith(r)));
}

TEST_F(SegmentCutTest, TheSegmentUnderThePointerLiesBetweenTwoSuccessiveCrossings)
{
    FrameGrid* grid = Table();
    GridLine* a = grid->AddVerticalLine(grid->TopBorder(), grid->BottomBorder(), 1000, 1);
    GridLine* b = grid->AddVerticalLine(grid->TopBorder(), grid->BottomBorder(), 2000, 1);
    GridLine* h = grid->AddHorizontalLine(grid->LeftBorder(), grid->RightBorder(), 1500, 1);
    GridNode* before = nullptr;
    GridNode* after = nullptr;
    context_->FindSegmentAt(h, context_->PageToDevice(1500, 1500), &before, &after);
    EXPECT_EQ(h->CrossingWith(a), before);
    EXPECT_EQ(h->CrossingWith(b), after);
    context_->FindSegmentAt(h, context_->PageToDevice(100, 1500), &before, &after);
    EXPECT_EQ(h->CrossingWith(grid->LeftBorder()), before);
    EXPECT_EQ(h->CrossingWith(a), after);
}

} // namespace

namespace {

LRESULT WhiteProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

TEST(XorLineTest, DrawingALineTwiceRestoresTheScreenAndLeavesTheRasterOperation)
{
    pn::testing::ResetWindowSystem();
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = WhiteProc;
    windowClass.lpszClassName = "PnTestXorLine";
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    RegisterClassA(&windowClass);
    HWND hwnd = CreateWindowExA(0, "PnTestXorLine", "", WS_POPUP | WS_VISIBLE, 10, 10, 200, 120, nullptr, nullptr,
                                nullptr, nullptr);
    ASSERT_NE(nullptr, hwnd);
    UpdateWindow(hwnd);
    pn::testing::RunUntilIdle();
    const pn::testing::ScreenImage before = pn::testing::CaptureScreen(false);
    HDC dc = GetDC(hwnd);
    DrawXorLine(dc, POINT{50, 10}, POINT{50, 100});
    DrawXorLine(dc, POINT{20, 60}, POINT{180, 60});
    EXPECT_EQ(R2_NOT, GetROP2(dc));
    const pn::testing::ScreenImage drawn = pn::testing::CaptureScreen(false);
    // White turned black along both lines; the vertical one is half the frame width wide.
    EXPECT_EQ(RGB(0, 0, 0), drawn.At(10 + 50, 10 + 30));
    EXPECT_EQ(RGB(0, 0, 0), drawn.At(10 + 100, 10 + 60));
    int width = 0;
    for (int x = 40; x < 60; ++x)
        width += drawn.At(10 + x, 10 + 30) == RGB(0, 0, 0) ? 1 : 0;
    EXPECT_EQ(std::max(1, GetSystemMetrics(SM_CXFRAME) / 2), width);
    // The crossing was inverted twice.
    EXPECT_EQ(RGB(255, 255, 255), drawn.At(10 + 50, 10 + 60));
    DrawXorLine(dc, POINT{20, 60}, POINT{180, 60});
    DrawXorLine(dc, POINT{50, 10}, POINT{50, 100});
    ReleaseDC(hwnd, dc);
    const pn::testing::ScreenImage after = pn::testing::CaptureScreen(false);
    EXPECT_TRUE(before.pixels == after.pixels);
    DestroyWindow(hwnd);
    UnregisterClassA("PnTestXorLine", nullptr);
    pn::testing::ResetWindowSystem();
}

} // namespace

namespace {

class PageSetupPlacementTest : public MouseModeContextTest
{
};

TEST_F(PageSetupPlacementTest, TheSharedPageSetupLayoutIsPlacedUnderTheSheetBeforeEveryUse)
{
    std::string text;
    for (int n = 0; n < 120; ++n)
        text += "line\n";
    Document* document = FormattedDocument(text.c_str());
    MouseModeContext* context = document->GetMouseModeContext();
    Page* first = document->GetBody()->FirstPage();
    Page* second = first->NextInDocument();
    ASSERT_NE(nullptr, second);
    Page* paper = document->GetBody()->GetPageSetupSection()->GetPaperPage();
    ASSERT_NE(nullptr, paper);
    context->TargetMarginArea(second);
    EXPECT_EQ(paper, context->GetPage());
    const int underSecond = paper->GetOrigin().y;
    EXPECT_GT(underSecond, first->GetOrigin().y + first->GetHeight());
    // Something else places the paper page elsewhere; the next use puts it back.
    document->GetBody()->GetPageSetupSection()->PlaceAt(first->GetOrigin().x, first->GetOrigin().y);
    EXPECT_NE(underSecond, paper->GetOrigin().y);
    EXPECT_EQ(paper, context->GetPage());
    EXPECT_EQ(underSecond, paper->GetOrigin().y);
    EXPECT_TRUE(context->IsSheetCrossing(second));
    EXPECT_FALSE(context->IsSheetCrossing(first));
    context->TargetMarginArea(first);
    context->GetPage();
    EXPECT_EQ(underSecond - (second->GetOrigin().y - first->GetOrigin().y), paper->GetOrigin().y);
}

} // namespace
