// The document window in the program's own main frame: pages painted in the maximised MDI child,
// Page Down through the window's keys, the zoom through the router.
#include "tests/app/AppTestSupport.h"

#include <string>

#include "document/DocumentBody.h"
#include "document/FlowFormatting.h"
#include "foundation/AttributeAccess.h"
#include "editing/CommandRouter.h"
#include "foundation/TextFlow.h"
#include "foundation/TextPos.h"
#include "shell/DocumentWindow.h"
#include "shell/MainFrame.h"

using namespace apptest;
using pn::testing::PressKeyWith;

namespace {

TEST_F(ApplicationTest, PageDownScrollsTheDocumentWindowAndTheZoomCommandsStep)
{
    bool checked = false;
    int before = 0;
    Then([&] {
        ASSERT_NE(CurrentDocumentWindow, nullptr);
        DocumentWindow* window = CurrentDocumentWindow;
        // Enough text for a few pages.
        TextFlow* flow = window->GetDocument()->GetBody()->FirstMainFlow();
        std::vector<CharCode> codes(400, CharCode(0x82A0));
        const WORD derivation = GetEmptyDeriv(true);
        for (int n = 0; n < 40; ++n)
        {
            TextPos end(flow->LastParagraph(), flow->LastParagraph()->EndIndex());
            if (n > 0)
            {
                end.SplitParagraph();
                end.SetToParagraphEnd(flow->LastParagraph());
            }
            end.Insert(codes.data(), int(codes.size()), derivation);
        }
        ReformatWholeFlow(flow);
        window->GetDocument()->GetBody()->FormatAll();
        window->ScrollOrigin(0, 0, true);
        before = window->GetView()->originY;
        pn::testing::PressKey(VK_NEXT);
    });
    Then([&] {
        DocumentWindow* window = CurrentDocumentWindow;
        ASSERT_NE(window, nullptr);
        EXPECT_GT(window->GetView()->originY, before) << "Page Down scrolls by the view's height";
        EXPECT_NEAR(window->GetView()->originY - before, window->GetViewHeight(), window->GetView()->StepY());
        EXPECT_TRUE(pn::testing::SaveScreen(shelltest::ScreenPath("main-frame-page-down").c_str()));
        TheMainFrame()->RouteCommand(DocumentWindow::WindowZoomOut, 0, 0);
        EXPECT_EQ(window->GetZoom(), 67);
    });
    Then([&] {
        DocumentWindow* window = CurrentDocumentWindow;
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(pn::testing::SaveScreen(shelltest::ScreenPath("main-frame-zoom-67").c_str()));
        checked = true;
        window->GetDocument()->GetBody()->SetModified(false);
        PressKeyWith(VK_F4, {VK_MENU});
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(checked);
}

} // namespace
