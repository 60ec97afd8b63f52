// The document window in the program's own main frame: pages painted in the maximised MDI child,
// Page Down through the window's keys, the zoom through the router, the caret in view after the
// undo and redo of a paste that spans pages.
#include "tests/app/AppTestSupport.h"

#include <string>
#include <vector>

#include "document/DocumentBody.h"
#include "document/FlowFormatting.h"
#include "document/Page.h"
#include "foundation/AttributeAccess.h"
#include "editing/CommandRouter.h"
#include "foundation/TextFlow.h"
#include "foundation/TextPos.h"
#include "shell/DocumentWindow.h"
#include "shell/MainFrame.h"
#include "shell/TextCaret.h"

using namespace apptest;
using pn::testing::PressKeyWith;

namespace {

// The main flow: that many paragraphs of that many characters, laid out.
void FillWithParagraphs(DocumentWindow* window, int paragraphs, int characters)
{
    TextFlow* flow = window->GetDocument()->GetBody()->FirstMainFlow();
    std::vector<CharCode> codes(size_t(characters), CharCode(0x82A0));
    const WORD derivation = GetEmptyDeriv(true);
    for (int n = 0; n < paragraphs; ++n)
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
}

// The window owns the caret, the caret lies inside its client area, and the screen there differs
// with the caret laid over it and without: the caret shows. Text shows left of it on its line.
void ExpectCaretShown(DocumentWindow* window, const char* screen)
{
    EXPECT_TRUE(pn::testing::SaveScreen(shelltest::ScreenPath(screen).c_str()));
    ASSERT_EQ(CaretOwner(), window->GetHandle()) << "the caret is in the window";
    POINT caret{};
    GetCaretPos(&caret);
    RECT client{};
    GetClientRect(window->GetHandle(), &client);
    EXPECT_TRUE(caret.y >= 0 && caret.y < client.bottom) << "the caret at y " << caret.y << " is in the view";
    POINT onScreen = caret;
    ClientToScreen(window->GetHandle(), &onScreen);
    const pn::testing::ScreenImage with = pn::testing::CaptureScreen(true);
    const pn::testing::ScreenImage without = pn::testing::CaptureScreen(false);
    int caretPixels = 0, textPixels = 0;
    for (int y = onScreen.y; y < onScreen.y + 16; ++y)
    {
        for (int x = onScreen.x - 2; x < onScreen.x + 4; ++x)
            caretPixels += with.At(x, y) != without.At(x, y);
        for (int x = onScreen.x - 200; x < onScreen.x - 4; ++x)
            textPixels += GetRValue(without.At(x, y)) < 128;
    }
    EXPECT_GT(caretPixels, 8) << "the caret is drawn";
    EXPECT_GT(textPixels, 20) << "the text before the caret is painted";
}

// The rows of the window above the caret's line that show text, in the text's width left of the
// caret: the lines before the caret's are in view when there are some of them.
int TextRowsAboveTheCaret(DocumentWindow* window)
{
    POINT caret{};
    GetCaretPos(&caret);
    POINT onScreen = caret;
    ClientToScreen(window->GetHandle(), &onScreen);
    POINT clientTop{0, 0};
    ClientToScreen(window->GetHandle(), &clientTop);
    const pn::testing::ScreenImage screen = pn::testing::CaptureScreen(false);
    int rows = 0;
    for (int y = clientTop.y; y < onScreen.y - 2; ++y)
    {
        int dark = 0;
        for (int x = onScreen.x - 300; x < onScreen.x; ++x)
            dark += GetRValue(screen.At(x, y)) < 128;
        rows += dark > 4;
    }
    return rows;
}

// The main flow: one-line paragraphs that end three lines into page `pages`, so that a view
// showing that page's lower part shows no text.
void FillToTheTopOfPage(DocumentWindow* window, int pages)
{
    DocumentBody* body = window->GetDocument()->GetBody();
    TextFlow* flow = body->FirstMainFlow();
    FillWithParagraphs(window, 80 * pages, 20);
    ASSERT_GT(body->CountPages(), pages) << "more paragraphs than the pages hold";
    Paragraph* last = flow->FirstParagraph();
    for (int onPage = 0; last && onPage < 3; last = last->Next())
    {
        TextPos at(last, 0);
        Page* page = FindPageOfPosition(&at);
        if (page && body->PageNumberOf(page) == pages && ++onPage == 3)
            break;
    }
    ASSERT_NE(last, nullptr);
    TextPos from(last, last->EndIndex());
    TextPos to(flow->LastParagraph(), flow->LastParagraph()->EndIndex());
    DeleteRange(&from, &to);
    ReformatWholeFlow(flow);
    body->FormatAll();
    ASSERT_EQ(body->CountPages(), pages);
    body->SetModified(false);
}


TEST_F(ApplicationTest, PageDownScrollsTheDocumentWindowAndTheZoomCommandsStep)
{
    bool checked = false;
    int before = 0;
    Then([&] {
        ASSERT_NE(CurrentDocumentWindow, nullptr);
        DocumentWindow* window = CurrentDocumentWindow;
        // Enough text for a few pages.
        FillWithParagraphs(window, 40, 400);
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

// A person pastes the whole text at its end and undoes the paste: the pages of the paste go after
// the undo has put the caret back, while the view still stands on them, and the caret shows with
// the text before it. Then the paste again.
TEST_F(ApplicationTest, UndoAndRedoOfAPasteOverPagesEndWithTheCaretInView)
{
    constexpr int Pages = 3;
    bool checked = false;
    int pagesPasted = 0;
    Then([&] {
        ASSERT_NE(CurrentDocumentWindow, nullptr);
        FillToTheTopOfPage(CurrentDocumentWindow, Pages);
        ChooseMenu({'M', 'T'});
    });
    Then([&] { PressKeyWith('C', {VK_CONTROL}); });
    Then([&] { pn::testing::PressKey(VK_END); });
    Then([&] { PressKeyWith('V', {VK_CONTROL}); });
    Then([&] {
        DocumentWindow* window = CurrentDocumentWindow;
        ASSERT_NE(window, nullptr);
        pagesPasted = window->GetDocument()->GetBody()->CountPages();
        ASSERT_GE(pagesPasted, 2 * Pages - 1) << "the paste added pages";
        ExpectCaretShown(window, "undo-view-pasted");
        PressKeyWith(VK_BACK, {VK_MENU});
    });
    Then([&] {
        DocumentWindow* window = CurrentDocumentWindow;
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->GetDocument()->GetBody()->CountPages(), Pages) << "the pages of the paste went";
        int page = 0, line = 0;
        ASSERT_TRUE(window->GetCaretLocation(&page, &line));
        EXPECT_EQ(page, Pages);
        EXPECT_LE(line, 3);
        ExpectCaretShown(window, "undo-view-undone");
        // Both lines before the caret's on its page, not half of one above an empty page.
        EXPECT_GE(TextRowsAboveTheCaret(window), 20) << "the text before the caret shows";
        PressKeyWith(VK_BACK, {VK_MENU, VK_SHIFT});
    });
    Then([&] {
        DocumentWindow* window = CurrentDocumentWindow;
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->GetDocument()->GetBody()->CountPages(), pagesPasted);
        ExpectCaretShown(window, "undo-view-redone");
        checked = true;
        window->GetDocument()->GetBody()->SetModified(false);
        PressKeyWith(VK_F4, {VK_MENU});
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(checked);
}

} // namespace
