// A document window's view: visible pages, scrolling snapped to pixel steps, the scroll-bar
// thumbs, zoom and its commands, going to a page, and the caret kept in view.
#include "tests/shell/PaintingTestSupport.h"

#include <string>

#include "document/DocumentBody.h"
#include "document/FlowFormatting.h"
#include "editing/Again.h"
#include "editing/CommandRouter.h"
#include "editing/Selection.h"
#include "foundation/TextFlow.h"
#include "foundation/TextPos.h"
#include "shell/MainFrame.h"
#include "editing/SelectionTracker.h"

namespace {

// The helpers supply what the tests here share: documents long enough to scroll, and a caret put
// at a known place without mouse or keys. The mouse tests further down build on the same fixture.
class DocumentWindowTest : public PaintingTest
{
protected:
    // Paragraphs enough for the given number of pages (24 paragraphs of 250 characters a page).
    Document* PagesDocument(int pages)
    {
        std::string text;
        for (int p = 0; p < pages * 24; ++p)
        {
            // Line breaks go between paragraphs and not before the first, so two pages give
            // exactly 48 paragraphs and no empty one.
            if (p > 0)
                text += '\n';
            for (int c = 0; c < 125; ++c)
                text += "あ";
        }
        return FormattedDocument(text.c_str());
    }

    static void PlaceCaret(DocumentWindow* window, Paragraph* paragraph, int offset)
    {
        // The offset is turned into a raw one first, because that is what a text position takes.
        TextPos at(paragraph, paragraph->RawOfOffset(offset));
        window->GetEditController()->GetFirstSelection()->SetAt(&at);
    }
};

TEST_F(DocumentWindowTest, VisiblePagesFollowTheOrigin)
{
    Document* document = PagesDocument(4);
    DocumentBody* body = document->GetBody();
    // The test walks to the second page and scrolls there, so a document that came out shorter
    // must stop it here.
    ASSERT_GE(body->CountPages(), 4);
    DocumentWindow* window = OpenWindow(document, 400, 600, 25);
    Page* first = body->FirstPage();
    Page* second = first->NextInDocument();
    window->ScrollOrigin(0, 0, false);
    EXPECT_EQ(first, window->GetFirstVisiblePage());
    const IntRect sheet = second->GetSheetRect();
    // An origin 100 units below the second sheet's top leaves the first page wholly above the
    // view.
    window->ScrollOrigin(0, sheet.top + 100, false);
    EXPECT_EQ(second, window->GetFirstVisiblePage());
    EXPECT_TRUE(window->IsPageVisible(second));
    EXPECT_FALSE(window->IsPageVisible(first));
    Repaint(window);
    SaveClient(window, "pages-at-25");
}

TEST_F(DocumentWindowTest, ScrollingSnapsToPixelStepsAndStopsAtTheEnd)
{
    Document* document = PagesDocument(2);
    DocumentWindow* window = OpenWindow(document, 400, 300);
    DocumentBody* body = document->GetBody();
    // At 100 % on 96 dpi a step is 15 units, 4 pixels.
    window->ScrollOrigin(22, 37, true);
    EXPECT_EQ(15, window->GetView()->originX);
    EXPECT_EQ(30, window->GetView()->originY);
    // Far past both ends, the origin is held at the document's size less the view's, rounded up to
    // a whole step. A remainder of 31 units, for example, gives (31 + 14) / 15 * 15 = 45, so the
    // last units can still be reached.
    window->ScrollOrigin(1000000, 10000000, true);
    const int maxX = body->GetDocumentWidth() - window->GetViewWidth();
    const int maxY = body->GetDocumentHeight() - window->GetViewHeight();
    EXPECT_EQ((maxX + 14) / 15 * 15, window->GetView()->originX);
    EXPECT_EQ((maxY + 14) / 15 * 15, window->GetView()->originY);
    // Below zero there is no rounding to consider: the origin stops at 0.
    window->ScrollOrigin(-50, -50, true);
    EXPECT_EQ(0, window->GetView()->originX);
    EXPECT_EQ(0, window->GetView()->originY);
}

TEST_F(DocumentWindowTest, ThumbsAtBothEndsAndForADocumentShorterThanTheView)
{
    Document* document = PagesDocument(3);
    DocumentWindow* window = OpenWindow(document, 400, 300);
    HWND hwnd = window->GetHandle();
    window->ScrollOrigin(0, 0, false);
    EXPECT_EQ(0, GetScrollPos(hwnd, SB_VERT));
    window->ScrollOrigin(0, 100000000, true);
    EXPECT_EQ(1024, GetScrollPos(hwnd, SB_VERT));
    // The thumb runs from 0 to 1024, so 512 asks for the middle of the scrollable range. The check
    // allows 15 units of difference, one step, for the snapping.
    window->HandleScroll(SB_VERT, SB_THUMBPOSITION, 512);
    const int range = document->GetBody()->GetDocumentHeight() - window->GetViewHeight();
    EXPECT_NEAR(range / 2, window->GetView()->originY, 15);

    Document* small = FormattedDocument("短い");
    // At 25 % in a large window the whole document fits, which leaves no range to divide the
    // thumb's position by.
    DocumentWindow* wide = OpenWindow(small, 1000, 760, 25);
    wide->ScrollOrigin(0, 0, false);
    wide->SetScrollThumbs();
    EXPECT_EQ(0, GetScrollPos(wide->GetHandle(), SB_VERT)) << "nothing to scroll, no division by zero";
}

TEST_F(DocumentWindowTest, LineScrollingMovesAtLeastOnePixelStep)
{
    Document* document = PagesDocument(2);
    DocumentWindow* window = OpenWindow(document, 400, 300);
    // One pixel is less than the smallest step of 4 pixels, so a line still moves a whole step, 15
    // units.
    ScrollStepVertical = 1;
    window->ScrollLines(0, 1);
    EXPECT_EQ(15, window->GetView()->originY) << "one step of 4 pixels, not 1 pixel";
    // Ten pixels need three steps of 4, that is 12 pixels or 45 units. Scrolling back takes the
    // same 45 off, so up and down undo each other.
    ScrollStepVertical = 10;
    window->ScrollLines(0, 1);
    EXPECT_EQ(15 + 45, window->GetView()->originY) << "10 pixels rounded up to 3 steps";
    window->ScrollLines(0, -1);
    EXPECT_EQ(15, window->GetView()->originY);
}

TEST_F(DocumentWindowTest, GoingToAPageBeyondTheEndsTakesTheLastOrTheFirst)
{
    Document* document = PagesDocument(3);
    DocumentBody* body = document->GetBody();
    DocumentWindow* window = OpenWindow(document, 400, 300, 50);
    window->GoToPage(2);
    EXPECT_EQ(body->FirstPage()->NextInDocument(), window->GetFirstVisiblePage());
    window->GoToPage(999);
    // Adding 7 before dividing rounds to the nearest multiple of 15: 22 becomes 29 / 15 * 15 = 15,
    // while 23 becomes 30. Page 999 does not exist, so the last page is taken.
    EXPECT_EQ((body->LastPage()->GetSheetRect().top + 7) / 15 * 15, window->GetView()->originY) << "to the nearest step";
    window->GoToPage(0);
    EXPECT_EQ(0, window->GetView()->originY);
}

TEST_F(DocumentWindowTest, ZoomStepsAndTheSameZoomAgainBeeps)
{
    Document* document = FormattedDocument("倍率");
    DocumentWindow* window = OpenWindow(document, 400, 300);
    const int beeps = pn::testing::BeepCount();
    // The window was opened at 100 %, so this asks for the zoom it already has.
    window->SetZoom(100);
    EXPECT_EQ(beeps + 1, pn::testing::BeepCount());
    EXPECT_EQ(CommandEnabled, window->HandleCommand(DocumentWindow::WindowZoomIn, StateQueryCode, 0));
    window->HandleCommand(DocumentWindow::WindowZoomIn, 0, 0);
    EXPECT_EQ(150, window->GetZoom());
    EXPECT_STREQ("ウィンドウ倍率: 150%", MessageBarText());
    // Units per inch fall as the zoom rises: 15 units on 4 pixels at 96 dpi make 360 at 100 %, and
    // 360 / 1.5 is 240.
    EXPECT_EQ(240, window->GetView()->unitsPerInch);
    window->SetZoom(120);
    window->HandleCommand(DocumentWindow::WindowZoomIn, 0, 0);
    EXPECT_EQ(150, window->GetZoom()) << "between two steps the next step";
    // At 300 % there is no larger step, so zooming in is grayed; at 25 % the same holds for
    // zooming out.
    window->SetZoom(300);
    EXPECT_EQ(CommandGrayed, window->HandleCommand(DocumentWindow::WindowZoomIn, StateQueryCode, 0));
    window->HandleCommand(DocumentWindow::WindowZoomOut, 0, 0);
    EXPECT_EQ(200, window->GetZoom());
    window->SetZoom(25);
    EXPECT_EQ(CommandGrayed, window->HandleCommand(DocumentWindow::WindowZoomOut, StateQueryCode, 0));
}

TEST_F(DocumentWindowTest, TheCaretShowsAtItsCharacterAndKeepsInView)
{
    Document* document = PagesDocument(2);
    DocumentWindow* window = OpenWindow(document, 400, 300);
    Paragraph* paragraph = document->GetBody()->FirstMainFlow()->FirstParagraph();
    PlaceCaret(window, paragraph, 3);
    window->ScrollCaretIntoView();
    EXPECT_EQ(window->GetHandle(), CaretOwner());
    POINT caret;
    GetCaretPos(&caret);
    POINT doc;
    // CaretPoint gives document units and GetCaretPos client pixels, so the point goes through the
    // view's mapping before the two are compared.
    ASSERT_TRUE(window->CaretPoint(&doc));
    const POINT device = window->GetView()->DocToDevicePoint(doc);
    EXPECT_NEAR(device.x, caret.x, 3);
    EXPECT_LT(caret.y, device.y) << "the bitmap's top lies above the baseline";
    Repaint(window);
    SaveClient(window, "caret-in-text", true);

    // A caret far down the document scrolls the view to it.
    Paragraph* later = paragraph;
    // Thirty paragraphs on is past the 24 of the first page. The walk stops early at the last
    // paragraph rather than running off the flow.
    for (int n = 0; n < 30 && later->Next(); ++n)
        later = later->Next();
    PlaceCaret(window, later, 10);
    window->ScrollCaretIntoView();
    ASSERT_TRUE(window->CaretPoint(&doc));
    const IntRect visible = window->GetVisibleRect();
    EXPECT_GT(doc.y, visible.top);
    EXPECT_LT(doc.y, visible.bottom);
    EXPECT_EQ(window->GetHandle(), CaretOwner());

    // A selection with extent shows no caret.
    TextPos from(later, later->RawOfOffset(2));
    TextPos to(later, later->RawOfOffset(8));
    window->GetEditController()->GetFirstSelection()->SetSpan(&from, &to);
    // The caret was showing a moment ago, so this call has to take it away and not merely decline
    // to show it.
    window->ShowCaret();
    EXPECT_EQ(nullptr, CaretOwner());
}

// A caret on the last line of its flow, brought into view from the empty rest of the page after
// the text, shows with the lines before it: below them in horizontal text, left of them in
// vertical text.
TEST_F(DocumentWindowTest, ACaretOnTheLastLineOfItsFlowShowsWithTheLinesBeforeIt)
{
    for (const bool vertical : {false, true})
    {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        Document* document = FormattedDocument("一行目の文\n二行目の文\n三行目の文");
        TextFlow* flow = document->GetBody()->FirstMainFlow();
        if (vertical)
        {
            flow->SetVertical(true);
            // Changing the direction does not lay the text out by itself here: the flow is
            // reformatted and then the whole body, before a window opens on it.
            ReformatWholeFlow(flow);
            document->GetBody()->FormatAll();
        }
        DocumentWindow* window = OpenWindow(document, 300, 200);
        // Vertical lines run from right to left, so the empty rest of the page lies at the left
        // edge, where horizontal text leaves it at the bottom.
        const IntRect sheet = document->GetBody()->FirstPage()->GetSheetRect();
        // The view on the page's far end from the text: its bottom, or its left edge.
        if (vertical)
            window->ScrollOrigin(sheet.left, 0, false);
        else
            window->ScrollOrigin(0, sheet.bottom - window->GetViewHeight(), false);
        PlaceCaret(window, flow->FirstParagraph(), 1);
        POINT first;
        ASSERT_TRUE(window->CaretPoint(&first));
        // This guards the starting point: were the text in view already, the scrolling below would
        // prove nothing.
        EXPECT_FALSE(window->GetVisibleRect().ContainsPoint(first.x, first.y)) << "the text is out of view";

        Paragraph* last = flow->LastParagraph();
        PlaceCaret(window, last, last->Length());
        window->ScrollCaretIntoView();
        POINT caret;
        ASSERT_TRUE(window->CaretPoint(&caret));
        const IntRect visible = window->GetVisibleRect();
        EXPECT_TRUE(visible.ContainsPoint(caret.x, caret.y));
        EXPECT_EQ(window->GetHandle(), CaretOwner());
        // Bringing just the caret into view would pass the checks above. The first line's point,
        // measured before the scrolling in document units, must be in view as well.
        EXPECT_TRUE(visible.ContainsPoint(first.x, first.y)) << "the first line shows with the last";
        Repaint(window);
        SaveClient(window, vertical ? "caret-last-line-vertical" : "caret-last-line", true);
    }
}

TEST_F(DocumentWindowTest, AWindowThatIsNotCurrentShowsNoCaret)
{
    Document* document = FormattedDocument("一二三");
    DocumentWindow* window = OpenWindow(document, 300, 200);
    window->ShowCaret();
    EXPECT_EQ(window->GetHandle(), CaretOwner());
    // The window itself stays open and unchanged; clearing the global is enough for the next
    // ShowCaret to remove the caret.
    CurrentDocumentWindow = nullptr;
    window->ShowCaret();
    EXPECT_EQ(nullptr, CaretOwner());
}

} // namespace

namespace {

// One recorded mouse message. The coordinates are those of lParam, in client pixels, so they can
// be compared with the points the tests press and move to.
struct MouseCall
{
    int mode;
    UINT message;
    int x;
    int y;
};

// The recorder is a plain function and cannot carry state of its own, so it shares this list with
// the tests. The list outlives a single test and has to be cleared in SetUp.
std::vector<MouseCall>& MouseCalls()
{
    static std::vector<MouseCall> calls;
    return calls;
}

void RecordCall(DocumentWindow*, int mode, UINT message, WPARAM, LPARAM lParam)
{
    MouseCalls().push_back({mode, message, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
}

// A recorder stands in the window's mouse dispatch and writes down what gets through, so the tests
// can tell passed messages from dropped ones. Real input goes in at screen points, and the
// messages are read after the loop has run idle.
class MouseDispatchTest : public DocumentWindowTest
{
protected:
    void SetUp() override
    {
        DocumentWindowTest::SetUp();
        MouseCalls().clear();
        // The recorder in place before is kept and put back in TearDown.
        previous_ = SetMouseRecorder(RecordCall);
        // The drag threshold is fixed at 4 pixels. It is compared squared, so a drag starts at a
        // squared distance of 16.
        MouseMinMove = 4;
        document = PagesDocument(2);
        window = OpenWindow(document, 400, 300);
        // Whatever opening the window has left in the queue is handled now and does not mix with
        // the test's own input.
        pn::testing::RunUntilIdle();
    }
    void TearDown() override
    {
        // The recorder goes before the base class tears down, so that no message from there is
        // written to the list.
        SetMouseRecorder(previous_);
        DocumentWindowTest::TearDown();
    }
    POINT At(int x, int y) const { return pn::testing::ScreenPoint(window->GetHandle(), x, y); }
    std::vector<UINT> Messages() const
    {
        std::vector<UINT> messages;
        for (const MouseCall& call : MouseCalls())
            messages.push_back(call.message);
        return messages;
    }

    MouseRecorder previous_ = nullptr;
    Document* document = nullptr;
    DocumentWindow* window = nullptr;
};

TEST_F(MouseDispatchTest, ADragStartsBeyondTheThresholdAndPassesChangedPointsOnly)
{
    // Mode 1 is the selection tracker's own; the other modes are watched.
    SetMouseMode(2, false);
    pn::testing::MouseDown(At(50, 50));
    pn::testing::RunUntilIdle();
    EXPECT_TRUE(window->IsMouseButtonHeld());
    // With the mouse captured, the window keeps getting moves and the release when the pointer
    // leaves it.
    EXPECT_EQ(window->GetHandle(), GetCapture());
    // Two pixels across and one down make 4 + 1 = 5, too little for a drag. Four across make 16,
    // which just suffices.
    pn::testing::MouseMove(At(52, 51));
    pn::testing::RunUntilIdle();
    EXPECT_EQ(std::vector<UINT>{WM_LBUTTONDOWN}, Messages()) << "a squared distance of 5 is below 16";
    pn::testing::MouseMove(At(54, 50));
    pn::testing::RunUntilIdle();
    ASSERT_EQ(2u, MouseCalls().size()) << "16 reaches the threshold";
    EXPECT_EQ(54, MouseCalls()[1].x);
    // A move to the point already passed on must leave no second entry.
    pn::testing::MouseMove(At(54, 50));
    pn::testing::RunUntilIdle();
    EXPECT_EQ(2u, MouseCalls().size()) << "the same document point again";
    pn::testing::MouseUp(At(54, 50));
    pn::testing::RunUntilIdle();
    EXPECT_EQ((std::vector<UINT>{WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP}), Messages());
    EXPECT_FALSE(window->IsMouseButtonHeld());
    EXPECT_EQ(2, MouseCalls().front().mode);
}

TEST_F(MouseDispatchTest, RightPressesCountOnlyWhileTheLeftButtonIsHeld)
{
    SetMouseMode(2, false);
    // Pressed alone, the right button leaves no trace in the list, neither for the press nor for
    // the release.
    pn::testing::MouseDown(At(60, 60), VK_RBUTTON);
    pn::testing::MouseUp(At(60, 60), VK_RBUTTON);
    pn::testing::RunUntilIdle();
    EXPECT_TRUE(MouseCalls().empty());
    pn::testing::MouseDown(At(60, 60));
    pn::testing::MouseDown(At(60, 60), VK_RBUTTON);
    pn::testing::RunUntilIdle();
    EXPECT_EQ((std::vector<UINT>{WM_LBUTTONDOWN, WM_RBUTTONDOWN}), Messages());
    // Both buttons are let go at the end, so no button stays down for the next test.
    pn::testing::MouseUp(At(60, 60), VK_RBUTTON);
    pn::testing::MouseUp(At(60, 60));
    pn::testing::RunUntilIdle();
}

TEST_F(MouseDispatchTest, MovesInAWindowThatIsNotCurrentAreDropped)
{
    // The pointer still moves over an existing window; only its standing as the current one is
    // taken away.
    CurrentDocumentWindow = nullptr;
    pn::testing::MouseMove(At(80, 80));
    pn::testing::MouseMove(At(90, 90));
    pn::testing::RunUntilIdle();
    EXPECT_TRUE(MouseCalls().empty());
}

TEST_F(MouseDispatchTest, LeavingTheClientWhileDraggingScrollsAndClampsThePoint)
{
    SetMouseMode(2, false);
    pn::testing::MouseDown(At(200, 150));
    // This move starts the drag well inside the client. The origin is read after it, so the
    // increase checked below comes from leaving the client alone.
    pn::testing::MouseMove(At(200, 250));
    pn::testing::RunUntilIdle();
    const int before = window->GetView()->originY;
    RECT client;
    GetClientRect(window->GetHandle(), &client);
    pn::testing::MouseMove(At(200, client.bottom + 40));
    pn::testing::RunUntilIdle();
    EXPECT_GT(window->GetView()->originY, before) << "the view scrolls by the overshoot";
    ASSERT_FALSE(MouseCalls().empty());
    // A client rectangle's bottom is exclusive, so the last row of pixels is bottom - 1. The
    // pointer was 40 pixels below it.
    EXPECT_EQ(client.bottom - 1, MouseCalls().back().y) << "the point is clamped to the client";
    EXPECT_EQ(2, MouseCalls().back().mode) << "modes 2 to 10 go to the document's context";
    pn::testing::MouseUp(At(200, client.bottom + 40));
    pn::testing::RunUntilIdle();
}

} // namespace

namespace {

TEST_F(DocumentWindowTest, ScrollBarsShowAsTheSettingsAsk)
{
    Document* document = PagesDocument(2);
    DocumentWindow* window = OpenWindow(document, 400, 300);
    RECT full;
    GetClientRect(window->GetHandle(), &full);
    // A setting of 0 shows a bar when the document is larger than the view, and 2 hides it. A
    // visible bar takes its room from the client area, so the bars are detected by the client's
    // size.
    ScrollBarVertical = 0;
    ScrollBarHorizontal = 0;
    window->UpdateScrollBars();
    RECT automatic;
    GetClientRect(window->GetHandle(), &automatic);
    EXPECT_LT(automatic.right, full.right) << "the document is taller than the view: a vertical bar";
    EXPECT_LT(automatic.bottom, full.bottom) << "and wider";
    ScrollBarVertical = 2;
    ScrollBarHorizontal = 2;
    window->UpdateScrollBars();
    RECT hidden;
    GetClientRect(window->GetHandle(), &hidden);
    // The window was opened without bars, so hiding them must give back exactly the client size
    // measured first.
    EXPECT_EQ(full.right, hidden.right);
    EXPECT_EQ(full.bottom, hidden.bottom);
}

} // namespace

#include "editing/ImeControl.h"
#include "platform/win32/Ime.h"

namespace {

TEST_F(DocumentWindowTest, TheCompositionWindowFollowsTheCaret)
{
    Document* document = FormattedDocument("変換の位置");
    DocumentWindow* window = OpenWindow(document, 400, 300);
    ShowPageCorner(window, document->GetBody()->FirstPage());
    SetFocus(window->GetHandle());
    // The input method is attached and opened before the caret is shown, because it is ShowCaret
    // that is expected to place the composition window.
    ImeAttach(window->GetHandle());
    SetImeOpen(1);
    Paragraph* paragraph = document->GetBody()->FirstMainFlow()->FirstParagraph();
    PlaceCaret(window, paragraph, 2);
    window->ShowCaret();
    POINT doc;
    ASSERT_TRUE(window->CaretPoint(&doc));
    const POINT device = window->GetView()->DocToDevicePoint(doc);
    COMPOSITIONFORM form = {};
    ImmGetCompositionWindow(ImmGetContext(window->GetHandle()), &form);
    EXPECT_EQ(device.x, form.ptCurrentPos.x);
    EXPECT_LT(form.ptCurrentPos.y, device.y) << "at the top of the caret's line box";
    EXPECT_GE(form.rcArea.right, device.x);
    // The input method's state is reset, as it would otherwise outlast this window.
    ResetImeControl();
}

} // namespace

#include "document/AnchoredLayout.h"
#include "document/FlowFormatting.h"

namespace {

TEST_F(DocumentWindowTest, TheCaretsPlaceForThePageReadout)
{
    Document* document = FormattedDocument("一\n二\n三");
    DocumentBody* body = document->GetBody();
    TextFlow* main = body->FirstMainFlow();
    // The table is anchored at the end of the text, after the three paragraphs. The position
    // serves just to create it and is deleted straight after.
    TextPos* anchor = main->CreateEndPos();
    AnchoredLayout* table = AnchoredLayout::CreateTable(body, anchor, 1440, 720, 2, 1);
    delete anchor;
    // The flow takes in the new table first and the body is then formatted, so that lines and
    // pages are up to date before the caret is asked for its place.
    ReformatWholeFlow(main);
    body->FormatAll();
    DocumentWindow* window = OpenWindow(document, 400, 300);
    PlaceCaret(window, main->FirstParagraph()->Next(), 1);
    int page = 0;
    int line = 0;
    // It starts as true, so a false afterwards shows that the call has written it.
    bool inTable = true;
    ASSERT_TRUE(window->GetCaretLocation(&page, &line, &inTable));
    EXPECT_EQ(1, page);
    EXPECT_EQ(2, line);
    EXPECT_FALSE(inTable);
    // The cells lie on a page of their own, which is not one of the body's. GetBodyPage leads from
    // it to the page where the table is seen, and the caret's page number in a cell is that
    // page's, 1.
    Page* cells = table->GetPage();
    ASSERT_NE(nullptr, cells);
    EXPECT_EQ(body->FirstPage(), window->GetBodyPage(cells)) << "the page that shows the table";
    TextPos inCell(cells->FlowOfPageFrame(cells->GetFirstPageFrame())->FirstParagraph(), 0);
    window->GetEditController()->GetFirstSelection()->SetAt(&inCell);
    ASSERT_TRUE(window->GetCaretLocation(&page, &line, &inTable));
    EXPECT_TRUE(inTable);
    EXPECT_EQ(1, page);
}

} // namespace

#include "editing/MouseModeContext.h"

namespace {

// What a repaint handed to the feedback drawing. The mapping's fields are copied at the time of
// the call, so later changes to the mapping cannot alter the record.
struct OverlayCall
{
    MouseModeContext* context;
    bool screen;
    int originX;
    int originY;
};

std::vector<OverlayCall>& OverlayCalls()
{
    static std::vector<OverlayCall> calls;
    return calls;
}

void RecordOverlay(MouseModeContext* context, ViewMapping* mapping)
{
    OverlayCalls().push_back({context, mapping->isScreen, mapping->originX, mapping->originY});
}

// A mode's feedback lines live on the screen only: every repaint must draw them again, through
// the mapping the pages were just painted with.
TEST_F(DocumentWindowTest, EveryRepaintDrawsTheMouseModesFeedbackAgain)
{
    Document* document = PagesDocument(2);
    DocumentWindow* window = OpenWindow(document, 300, 200, 50);
    // The view is scrolled away from the top, so that a mapping with an origin of 0 would not pass
    // the comparison by chance.
    window->ScrollOrigin(0, 3000, false);
    Repaint(window);
    OverlayCalls().clear();
    const OverlayRecorder previous = SetOverlayRecorder(RecordOverlay);

    Repaint(window);
    EXPECT_TRUE(OverlayCalls().empty()) << "text selection has no feedback of its own";

    for (int mode : {2, 6, 10})
    {
        SetMouseMode(mode, false);
        pn::testing::RunUntilIdle();
        // Changing the mode may itself cause a repaint. The loop is run first and the list emptied
        // after it, so the count of one belongs to the Repaint below.
        OverlayCalls().clear();
        Repaint(window);
        ASSERT_EQ(1u, OverlayCalls().size()) << "mode " << mode;
        EXPECT_EQ(document->GetMouseModeContext(), OverlayCalls()[0].context);
        EXPECT_TRUE(OverlayCalls()[0].screen);
        EXPECT_EQ(window->GetView()->originX, OverlayCalls()[0].originX);
        EXPECT_EQ(window->GetView()->originY, OverlayCalls()[0].originY);
    }

    // Nothing to repaint, nothing drawn.
    OverlayCalls().clear();
    // Validating the window empties its update region, so the WM_PAINT sent directly arrives with
    // nothing to paint.
    ValidateRect(window->GetHandle(), nullptr);
    SendMessageA(window->GetHandle(), WM_PAINT, 0, 0);
    EXPECT_TRUE(OverlayCalls().empty());
    // The fixture knows nothing of this recorder, so the test puts the earlier one back itself.
    SetOverlayRecorder(previous);
}

} // namespace
