// The page menu in the program's own document windows, with its dialogs answered on the screen:
// what the windows show while the pages are made anew, and the file that is saved afterwards.

#include "tests/shell/FrameTestSupport.h"
#include "tests/shell/DialogTestSupport.h"

#include <fstream>
#include <sstream>

#include "document/Page.h"
#include "document/PageSetupSection.h"
#include "document/Section.h"
#include "editing/CommandRouter.h"
#include "editing/LayoutCommands.h"
#include "resources/Resources.h"
#include "shell/Application.h"
#include "shell/DefLayoutDialog.h"
#include "shell/HeaderDialog.h"
#include "shell/NewSectionDialog.h"
#include "shell/PageNoDialog.h"
#include "shell/PageSizeDialog.h"

using namespace dialogtest;

namespace {

constexpr int UndoCommand = 0x2101;
constexpr int NewWindowCommand = 0x1F03;

bool RectsOverlap(const IntRect& a, const IntRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

class PageCommandsWindowTest : public shelltest::FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        ASSERT_TRUE(RegisterResources());
    }
    static void Run(int id)
    {
        RunCommand(id, 0, 0);
        pn::testing::RunUntilIdle();
    }
    static void Type(const char* text)
    {
        SetFocus(CurrentDocumentWindow->GetHwnd());
        pn::testing::TypeText(text);
        pn::testing::RunUntilIdle();
    }
    std::string Bytes(const std::string& name) const
    {
        std::ifstream in(scratch.Host(name), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    void Save(Document* document, const std::string& name)
    {
        ASSERT_TRUE(document->SetPath(scratch.Program(name).c_str()));
        document->GetBody()->SetModified(true);
        document->HandleCommand(0, Document::CommandSave);
        pn::testing::RunUntilIdle();
        ASSERT_FALSE(document->GetError());
    }
    // The page counts of the sections, then the first page number and the page headers start on.
    static std::string Shape(DocumentBody* body)
    {
        std::string shape;
        for (Section* section = body->FirstSection(); section; section = body->NextSection(section))
            shape += std::to_string(section->GetPageCount()) + " ";
        return shape + "/" + std::to_string(body->GetFirstPageNumber()) + "/" + std::to_string(body->GetHeaderStartPage());
    }
};

// A margin set to 0 makes the paper's design anew while the window shows the pages; the rest of
// the page menu follows, and the saved file opens to the same pages and saves to the same bytes.
TEST_F(PageCommandsWindowTest, AZeroMarginInAShownDocumentThenThePageMenuAndTheFileReopens)
{
    Document* document = AddDocument(Document::CreateNew());
    std::string text;
    for (int n = 0; n < 60; ++n)
        text += "頁を埋める段落。\r";
    Type(text.c_str());
    DocumentBody* body = document->GetBody();
    body->FormatAll();
    InBox("用紙設定", {Click(LandscapeRadio), TypeInto(TopMarginEdit, "30"), TypeInto(LeftMarginEdit, "0"), Click(IDOK)});
    Run(LayoutCommands::PageSizeId);
    ASSERT_NE(nullptr, body->GetPageSetupSection()->GetPaperPage());
    EXPECT_EQ(0, body->GetPageSetupSection()->GetMargins().left);
    InBox("ヘッダ/フッタ表示の設定", {Click(ThisPageHideRadio), TypeInto(HeaderStartEdit, "2"), Click(IDOK)});
    Run(LayoutCommands::PageHeaderId);
    InBox("開始頁番号の設定", {TypeInto(PageNoEdit, "5"), Click(IDOK)});
    Run(LayoutCommands::PageNumberId);
    InBox("レイアウト新規作成", {TypeInto(LayoutNameEdit, "私の組"), Click(IDOK)});
    Run(LayoutCommands::PageNewLayoutId);
    Run(LayoutCommands::PageOpenId);
    InBox("新文節作成", {Click(IDOK)});
    Run(LayoutCommands::PageNewSectionId);
    body->FormatAll();
    pn::testing::RunUntilIdle();
    pn::testing::SaveScreen(shelltest::ScreenPath("page-commands-worked").c_str());
    const std::string shape = Shape(body);

    Save(document, "pages.pn");
    const std::string saved = Bytes("pages.pn");
    ASSERT_FALSE(saved.empty());
    delete document;
    Document* reopened = Document::Open(scratch.Program("pages.pn").c_str());
    ASSERT_NE(nullptr, reopened);
    reopened->GetBody()->FormatAll();
    pn::testing::RunUntilIdle();
    EXPECT_EQ(shape, Shape(reopened->GetBody()));
    Save(reopened, "again.pn");
    EXPECT_TRUE(saved == Bytes("again.pn"));
}

// The text of the last page undone in one window while another window shows that page: the
// other window scrolls back onto what is left of the document instead of showing nothing.
TEST_F(PageCommandsWindowTest, AWindowWhosePagesGoScrollsBackOntoTheDocument)
{
    Document* document = AddDocument(Document::CreateNew());
    Type("最初の段落。\r");
    std::string text;
    for (int n = 0; n < 100; ++n)
        text += "頁を埋める段落。\r";
    Type(text.c_str());
    DocumentBody* body = document->GetBody();
    body->FormatAll();
    ASSERT_EQ(2, body->CountPages());
    DocumentWindow* first = CurrentDocumentWindow;
    Run(NewWindowCommand);
    DocumentWindow* second = CurrentDocumentWindow;
    ASSERT_NE(first, second);
    second->ScrollToPage(body->LastPage());
    pn::testing::RunUntilIdle();
    ASSERT_FALSE(RectsOverlap(second->GetVisibleRect(), body->FirstPage()->GetSheetRect()));

    first->Activate();
    pn::testing::RunUntilIdle();
    for (int n = 0; n < 5 && body->CountPages() > 1; ++n)
    {
        Run(UndoCommand);
        while (IdleStep())
            pn::testing::RunUntilIdle();
    }
    ASSERT_EQ(1, body->CountPages());
    EXPECT_TRUE(RectsOverlap(second->GetVisibleRect(), body->FirstPage()->GetSheetRect()));
    pn::testing::SaveScreen(shelltest::ScreenPath("page-gone-under-second-window").c_str());
}

} // namespace
