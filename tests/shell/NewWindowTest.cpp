// A second window on a document: made by the window command through the router, titled apart,
// tiled with the first at its origin while every other window goes to an icon, and stored with
// the document's window arrangement.
#include "tests/shell/FrameTestSupport.h"

#include <vector>

#include "document/FlowFormatting.h"
#include "editing/CommandRouter.h"
#include "foundation/AttributeAccess.h"
#include "foundation/TextFlow.h"
#include "foundation/TextPos.h"
#include "platform/testing/WindowFaults.h"

using namespace shelltest;

namespace {

class NewWindowTest : public FrameTest
{
protected:
    static std::string Title(DocumentWindow* window)
    {
        char text[300] = {};
        GetWindowTextA(window->GetHwnd(), text, int(sizeof text));
        return text;
    }
    // Text for a few pages, formatted.
    static void FillPages(Document* document)
    {
        TextFlow* flow = document->GetBody()->FirstMainFlow();
        std::vector<CharCode> codes(300, CharCode(0x82A0));
        for (int n = 0; n < 30; ++n)
        {
            TextPos* end = flow->CreateEndPos();
            if (n > 0)
            {
                end->SplitParagraph();
                delete end;
                end = flow->CreateEndPos();
            }
            end->Insert(codes.data(), int(codes.size()), GetEmptyDeriv(true));
            delete end;
        }
        ReformatWholeFlow(flow);
        document->GetBody()->FormatAll();
    }
};

TEST_F(NewWindowTest, ASecondWindowTilesWithTheFirstAtItsOriginAndIsStored)
{
    NewMaxed = 1;
    Document* other = SavedDocument("other.pn");
    Document* document = SavedDocument("story.pn");
    FillPages(document);
    DocumentWindow* first = document->GetFirstWindow();
    ASSERT_EQ(CurrentDocumentWindow, first);
    ASSERT_TRUE(IsZoomed(first->GetHwnd()));
    first->ScrollOrigin(0, 9000, false);
    const POINT origin = {first->GetView()->originX, first->GetView()->originY};
    ASSERT_GT(origin.y, 0);

    EXPECT_EQ(RunCommand(DocumentWindow::NewWindowCommand, StateQueryCode, 0), CommandEnabled);
    RunCommandId(DocumentWindow::NewWindowCommand);
    pn::testing::RunUntilIdle();

    std::vector<DocumentWindow*> windows = Windows(document);
    ASSERT_EQ(windows.size(), 2u);
    DocumentWindow* second = windows[1];
    EXPECT_EQ(Title(first), "story.pn");
    EXPECT_EQ(Title(second), "story.pn[2]");
    EXPECT_EQ(CurrentDocumentWindow, second);
    EXPECT_EQ(GetFocus(), second->GetHwnd());
    EXPECT_EQ(second->GetView()->originX, origin.x);
    EXPECT_EQ(second->GetView()->originY, origin.y);
    EXPECT_TRUE(IsIconic(other->GetFirstWindow()->GetHwnd())) << "another document's window goes to an icon";
    EXPECT_FALSE(IsIconic(first->GetHwnd()));

    // Tiled: the two views of the document side by side, filling the client area between them.
    RECT client;
    GetClientRect(MdiClientObject->GetHwnd(), &client);
    const RECT a = Placement(first);
    const RECT b = Placement(second);
    RECT overlap;
    EXPECT_FALSE(IntersectRect(&overlap, &a, &b));
    EXPECT_EQ(a.bottom - a.top, b.bottom - b.top);
    EXPECT_GE((a.right - a.left) + (b.right - b.left), client.right - 2);
    EXPECT_TRUE(pn::testing::SaveScreen(ScreenPath("new-window-tiled").c_str()));

    // The arrangement goes with the document: both windows come back, the current one active.
    document->GetBody()->SetModified(true);
    document->HandleCommand(0, Document::CommandSave);
    delete document;
    OpenDocumentByPath(scratch.Program("story.pn").c_str());
    Document* loaded = FindDocumentByPath(scratch.Program("story.pn").c_str());
    ASSERT_NE(loaded, nullptr);
    windows = Windows(loaded);
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(CurrentDocumentWindow, windows[1]);
    EXPECT_EQ(Title(windows[0]), "story.pn");
    EXPECT_EQ(Title(windows[1]), "story.pn[2]");
}

TEST_F(NewWindowTest, AWindowThatCannotBeMadeIsReportedAndTheFirstStays)
{
    Document* document = AddDocument(Document::CreateNew());
    ASSERT_NE(document->GetFirstWindow(), nullptr);
    std::string told;
    WhenBoxAsks([&](HWND, const std::string& text) {
        told = text;
        pn::testing::PressKey(VK_RETURN);
    });
    pn::testing::FailWindowCreation(1);
    RunCommandId(DocumentWindow::NewWindowCommand);
    pn::testing::FailWindowCreation(0);
    EXPECT_EQ(told, "ウィンドウを作成できませんでした。");
    EXPECT_EQ(Windows(document).size(), 1u);
    EXPECT_EQ(CurrentDocumentWindow, document->GetFirstWindow());

    // Without a window there is nothing to show twice.
    delete document;
    EXPECT_EQ(RunCommand(DocumentWindow::NewWindowCommand, StateQueryCode, 0), CommandGrayed);
}

} // namespace
