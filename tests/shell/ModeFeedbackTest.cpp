// What the mouse modes show in real document windows: a line being moved stays on the screen
// through a repaint, and selected frames and lines repaint both windows when another becomes
// current.
#include "tests/shell/FrameTestSupport.h"

#include <cairo.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "document/Frame.h"
#include "document/FrameGrid.h"
#include "document/GridLine.h"
#include "document/Layout.h"
#include "document/Page.h"
#include "document/PageFrame.h"
#include "document/TextFrame.h"
#include "editing/CommandRouter.h"
#include "editing/MouseModeContext.h"
#include "editing/MouseModeTable.h"
#include "editing/MoveLineMode.h"
#include "foundation/BorderTable.h"

using namespace shelltest;

namespace {

class ModeFeedbackTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        ResetMouseMode();
        NewMaxed = 1;
        document = AddDocument(Document::CreateNew());
        ASSERT_NE(document, nullptr);
        window = document->GetFirstWindow();
        page = document->GetBody()->FirstPage();
        context = document->GetMouseModeContext();
        FrameGrid* grid = page->GetLayout()->Grid();
        line = grid->AddLine(grid->TopBorder(), grid->BottomBorder(), grid->Extent().x / 3, uint16_t(PlainLineKind));
        ASSERT_NE(line, nullptr);
        pn::testing::RunUntilIdle();
    }
    void TearDown() override
    {
        ResetMouseMode();
        FrameTest::TearDown();
    }

    // The screen's pixels as they are composed now.
    static std::vector<uint32_t> Screen()
    {
        const std::string path = ScreenPath("mode-feedback-" + std::to_string(getpid()));
        pn::testing::SaveScreen(path.c_str(), false);
        std::vector<uint32_t> pixels;
        cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
        if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS)
        {
            cairo_surface_flush(surface);
            const int stride = cairo_image_surface_get_stride(surface);
            const unsigned char* data = cairo_image_surface_get_data(surface);
            for (int y = 0; y < cairo_image_surface_get_height(surface); ++y)
                for (int x = 0; x < cairo_image_surface_get_width(surface); ++x)
                    pixels.push_back(reinterpret_cast<const uint32_t*>(data + y * stride)[x] & 0xFFFFFF);
        }
        cairo_surface_destroy(surface);
        std::filesystem::remove(path);
        return pixels;
    }
    static void Repaint(DocumentWindow* shown)
    {
        InvalidateRect(shown->GetHwnd(), nullptr, FALSE);
        pn::testing::RunUntilIdle();
    }
    static bool WholeClientInvalid(DocumentWindow* shown)
    {
        RECT update;
        RECT client;
        GetUpdateRect(shown->GetHwnd(), &update, FALSE);
        GetClientRect(shown->GetHwnd(), &client);
        return EqualRect(&update, &client) != FALSE;
    }

    Document* document = nullptr;
    DocumentWindow* window = nullptr;
    Page* page = nullptr;
    MouseModeContext* context = nullptr;
    GridLine* line = nullptr;
};

// The moved line is drawn in XOR over the window: a repaint in the middle of the drag must draw
// it again, so that the screen shows the same as before the repaint.
TEST_F(ModeFeedbackTest, ALineBeingMovedStaysOnTheScreenThroughARepaint)
{
    SetMouseMode(6, false);
    context->SetWindow(window);
    context->SetPage(page);
    const POINT grab = context->PageToDevice(line->Position(), page->GetLayout()->Grid()->Extent().y / 8);
    RECT client;
    GetClientRect(window->GetHwnd(), &client);
    ASSERT_TRUE(PtInRect(&client, grab));
    Repaint(window);
    const std::vector<uint32_t> before = Screen();

    pn::testing::MouseDown(pn::testing::ScreenPoint(window->GetHwnd(), grab.x, grab.y));
    pn::testing::MouseMove(pn::testing::ScreenPoint(window->GetHwnd(), grab.x + 40, grab.y));
    pn::testing::RunUntilIdle();
    ASSERT_EQ(context->moveLine.state, MoveLineMode::MovingLine);
    const std::vector<uint32_t> dragging = Screen();
    EXPECT_NE(before, dragging) << "the moved line shows while dragging";
    Repaint(window);
    EXPECT_EQ(dragging, Screen());
    EXPECT_TRUE(pn::testing::SaveScreen(ScreenPath("line-moving-after-repaint").c_str(), false));

    pn::testing::MouseUp(pn::testing::ScreenPoint(window->GetHwnd(), grab.x + 40, grab.y));
    pn::testing::RunUntilIdle();
    EXPECT_EQ(context->moveLine.state, MoveLineMode::Idle);
}

// Selected frames and lines show only in the current window, so both windows repaint whole when
// another one becomes current; without a selection activation repaints neither whole.
TEST_F(ModeFeedbackTest, ActivationRepaintsBothWindowsWhileFramesOrLinesAreSelected)
{
    RunCommandId(DocumentWindow::NewWindowCommand);
    std::vector<DocumentWindow*> windows = Windows(document);
    ASSERT_EQ(windows.size(), 2u);
    DocumentWindow* second = windows[1];
    for (int mode : {2, 6})
    {
        SetMouseMode(mode, false);
        if (mode == 2)
            context->FrameSelection()->Append(page->GetFirstPageFrame()->GetTextFrame()->Cell());
        else
            MoveLineMode::AddSegment(context, line, nullptr, nullptr);
        pn::testing::RunUntilIdle();
        window->Activate();
        EXPECT_EQ(CurrentDocumentWindow, window);
        EXPECT_TRUE(WholeClientInvalid(window)) << "mode " << mode;
        EXPECT_TRUE(WholeClientInvalid(second)) << "mode " << mode;

        // Leaving the mode drops its selection.
        SetMouseMode(1, false);
        SetMouseMode(mode, false);
        pn::testing::RunUntilIdle();
        second->Activate();
        EXPECT_FALSE(WholeClientInvalid(window)) << "mode " << mode << " without a selection";
        SetMouseMode(1, false);
        pn::testing::RunUntilIdle();
    }
}

} // namespace
