// The page menu through the router on documents formatted on the 360-dpi test device, with its
// dialogs answered on the headless screen as a person would.
#include "tests/editing/EditingTestSupport.h"

#include "document/AnchoredLayout.h"
#include "document/FlowFormatting.h"
#include "document/FrameGrid.h"
#include "document/Layout.h"
#include "document/LayoutCatalog.h"
#include "document/Page.h"
#include "document/PageFrame.h"
#include "document/PageSetupSection.h"
#include "document/Section.h"
#include "editing/LayoutCommands.h"
#include "resources/Resources.h"
#include "shell/ChangeLayoutDialog.h"
#include "shell/ChangeLayoutNameDialog.h"
#include "shell/DefLayoutDialog.h"
#include "shell/HeaderDialog.h"
#include "shell/NewSectionDialog.h"
#include "shell/PageNoDialog.h"
#include "shell/PageSizeDialog.h"
#include "tests/platform/ScratchFolder.h"
#include "tests/support/DialogSteps.h"

using namespace dialogsteps;

namespace {

constexpr int PageSize = LayoutCommands::PageSizeId;
constexpr int PageHeader = LayoutCommands::PageHeaderId;
constexpr int PageNumber = LayoutCommands::PageNumberId;
constexpr int NewLayout = LayoutCommands::PageNewLayoutId;
constexpr int NewSection = LayoutCommands::PageNewSectionId;
constexpr int ReplaceLayout = LayoutCommands::PageReplaceLayoutId;
constexpr int RenameLayout = LayoutCommands::PageRenameLayoutId;
constexpr int OpenPage = LayoutCommands::PageOpenId;
constexpr int ClosePage = LayoutCommands::PageCloseId;

class PageCommandsTest : public EditingTest
{
protected:
    void SetUp() override
    {
        EditingTest::SetUp();
        ASSERT_TRUE(RegisterResources());
    }

    // A formatted document of some pages of text, with a window whose caret is at its start.
    DocumentWindow* OpenPages(int pages)
    {
        std::string text;
        for (int n = 0; n < 45 * pages; ++n)
            text += "頁を埋める段落。\n";
        document_ = FormattedDocument(text.c_str());
        DocumentWindow* window = OpenWindow(document_);
        document_->GetBody()->SetModified(false);
        return window;
    }
    DocumentBody* Body() const { return document_->GetBody(); }

    // The caret into the flow at the start of the page's first frame.
    void CaretOnPage(DocumentWindow* window, Page* page)
    {
        Body()->FormatAll();
        PageFrame* frame = page->GetFirstPageFrame();
        ASSERT_NE(frame, nullptr);
        TextPos* start = frame->StartPos();
        CaretAt(window, start);
    }
    static void CaretAt(DocumentWindow* window, const TextPos* position)
    {
        Selection* caret = new Selection();
        caret->InitAt(position);
        SelectionList* list = new SelectionList();
        list->InitWithOne(caret);
        window->GetEditController()->GetKeeper()->SetSelection(list);
    }

    // The page counts of the sections, "3 1 2".
    std::string SectionPages() const
    {
        std::string counts;
        for (Section* section = Body()->FirstSection(); section; section = Body()->NextSection(section))
            counts += (counts.empty() ? "" : " ") + std::to_string(section->GetPageCount());
        return counts;
    }
    Section* SectionAt(int n) const { return Body()->SectionAt(n); }

    Document* document_ = nullptr;
};

TEST_F(PageCommandsTest, MenuStatesFollowTheCaretsPage)
{
    DocumentWindow* window = OpenPages(1);
    struct Case
    {
        int id;
        int state;
    } body[] = {
        {PageSize, 0},      {PageHeader, 0},   {PageNumber, 0}, {NewLayout, 0}, {NewSection, 0},
        {ReplaceLayout, 0}, {RenameLayout, 0}, {OpenPage, 1},   {ClosePage, 1}, {0x1609, 1},
    };
    for (const Case& c : body)
        EXPECT_EQ(c.state, Query(c.id)) << std::hex << c.id;

    // In a header every command that needs a body page is grayed, silently when run.
    TextFlow* header = Body()->GetPageSetupSection()->FlowAt(1);
    TextPos* inHeader = header->CreateStartPos();
    CaretAt(window, inHeader);
    delete inHeader;
    for (int id : {PageHeader, NewLayout, NewSection, ReplaceLayout, OpenPage, ClosePage})
        EXPECT_EQ(1, Query(id)) << std::hex << id;
    EXPECT_EQ(0, Query(PageSize));
    EXPECT_EQ(0, Query(RenameLayout));
    const int beeps = pn::testing::BeepCount();
    const std::string before = SectionPages();
    EXPECT_EQ(0, Route(NewSection));
    EXPECT_EQ(beeps, pn::testing::BeepCount());
    EXPECT_EQ(before, SectionPages());
    EXPECT_FALSE(Body()->IsModified());
}

TEST_F(PageCommandsTest, ACaretInATableCellWorksOnThePageHoldingTheTable)
{
    DocumentWindow* window = OpenPages(2);
    Page* second = Body()->FirstSection()->GetFirstPage()->GetNext();
    ASSERT_NE(second, nullptr);
    TextPos where(*second->GetFirstPageFrame()->StartPos());
    AnchoredLayout* table = AnchoredLayout::CreateTable(Body(), &where, 2000, 1000, 2, 1);
    ASSERT_NE(table, nullptr);
    Body()->FormatAll();
    TextPos* inCell = table->PrivateSection()->FlowAt(2)->CreateStartPos();
    CaretAt(window, inCell);
    delete inCell;
    LayoutCommands* commands = document_->GetLayoutCommands();
    EXPECT_EQ(0, Query(NewSection));
    EXPECT_EQ(Body()->FirstSection(), commands->GetCurrentSection());
    EXPECT_EQ(PageOfPosition(table->Anchor()), commands->GetCurrentPage());
    EXPECT_EQ(LayoutOrdinary, commands->GetCurrentPage()->GetLayout()->Kind());
}

} // namespace
