// The page menu through the router on documents formatted on the 360-dpi test device, with its
// dialogs answered on the headless screen as a person would.
#include "tests/editing/EditingTestSupport.h"
#include "tests/document/GridTestSupport.h"

#include "document/AnchoredLayout.h"
#include "document/FlowFormatting.h"
#include "document/Frame.h"
#include "document/FrameGrid.h"
#include "document/Layout.h"
#include "document/LayoutCatalog.h"
#include "document/Page.h"
#include "document/PageFrame.h"
#include "document/PageSetupSection.h"
#include "document/Section.h"
#include "editing/LayoutCommands.h"
#include "editing/ParagraphCommands.h"
#include "foundation/InternalError.h"
#include "foundation/StyleTable.h"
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

#include <cmath>
#include <cstdlib>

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
    void TearDown() override
    {
        EditingTest::TearDown();
        pn::testing::ResetWindowSystem();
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

TEST_F(PageCommandsTest, PaperSizeChangesThePaperAndMarksTheDocument)
{
    OpenPages(1);
    PageSetupSection* paper = Body()->GetPageSetupSection();
    AnswerDialog({
        [](HWND box) { ClickItem(box, LandscapeRadio); },
        [](HWND box) { TypeInto(box, TopMarginEdit, "30"); },
        [](HWND box) { ClickItem(box, IDOK); },
    });
    Route(PageSize);
    EXPECT_EQ(OrientationLandscape, paper->GetOrientation());
    // The extents went through tenths of a millimetre in the dialog.
    EXPECT_EQ(TenthsMmToDocument(DocumentToTenthsMm(PaperHeight(1, OrientationLandscape))), paper->GetPaperHeight());
    EXPECT_EQ(TenthsMmToDocument(300), paper->GetMargins().top);
    EXPECT_EQ(TenthsMmToDocument(300), paper->GetBodyTop());
    EXPECT_TRUE(Body()->IsModified());

    // Cancel changes nothing.
    Body()->SetModified(false);
    AnswerDialog({[](HWND box) { ClickItem(box, IDCANCEL); }});
    Route(PageSize);
    EXPECT_FALSE(Body()->IsModified());
}

int ParseTenthsText(const char* text)
{
    return int(std::lround(std::atof(text) * 10));
}

TEST_F(PageCommandsTest, ZeroMarginsAreSavedAndOpenedAgainUnchanged)
{
    ScratchFolder folder;
    OpenPages(2);
    ASSERT_TRUE(document_->SetPath(folder.Program("zero.pn").c_str()));
    struct Step
    {
        const char* top;
        const char* bottom;
        const char* left;
        const char* right;
    } steps[] = {{"0", "0", "0", "0"}, {"15", "0", "25", "0"}, {"0", "12", "0", "8"}, {"20", "20", "20", "20"}};
    for (const Step& margins : steps)
    {
        SCOPED_TRACE(std::string(margins.top) + " " + margins.bottom + " " + margins.left + " " + margins.right);
        AnswerDialog({
            [&](HWND box) { TypeInto(box, TopMarginEdit, margins.top); },
            [&](HWND box) { TypeInto(box, BottomMarginEdit, margins.bottom); },
            [&](HWND box) { TypeInto(box, LeftMarginEdit, margins.left); },
            [&](HWND box) { TypeInto(box, RightMarginEdit, margins.right); },
            [](HWND box) { ClickItem(box, IDOK); },
        });
        Route(PageSize);
        PageSetupSection* paper = Body()->GetPageSetupSection();
        const FrameMargins set = paper->GetMargins();
        ASSERT_NE(paper->GetBodyFrame(), nullptr);
        const IntRect bodyRect = paper->GetBodyFrame()->GetRect();
        EXPECT_EQ(set.top, bodyRect.top);
        EXPECT_EQ(set.left, bodyRect.left);
        EXPECT_EQ(TenthsMmToDocument(ParseTenthsText(margins.bottom)), set.bottom);
        EXPECT_EQ(TenthsMmToDocument(ParseTenthsText(margins.right)), set.right);
        for (int slot = 1; slot <= paper->SlotCount(); ++slot)
            EXPECT_NE(paper->GetPaperPage()->PageFrameOfSlot(slot), nullptr) << slot;
        const std::string text = MainText(document_);

        document_->SaveBusy();
        ASSERT_FALSE(document_->GetError());
        Document* loaded = AddDocument(Document::Open(folder.Program("zero.pn").c_str()));
        ASSERT_NE(loaded, nullptr);
        PageSetupSection* loadedPaper = loaded->GetBody()->GetPageSetupSection();
        EXPECT_TRUE(loadedPaper->GetMargins() == set);
        ASSERT_NE(loadedPaper->GetBodyFrame(), nullptr);
        const IntRect loadedRect = loadedPaper->GetBodyFrame()->GetRect();
        EXPECT_EQ(bodyRect.left, loadedRect.left);
        EXPECT_EQ(bodyRect.top, loadedRect.top);
        EXPECT_EQ(bodyRect.right, loadedRect.right);
        EXPECT_EQ(bodyRect.bottom, loadedRect.bottom);
        EXPECT_EQ(text, MainText(loaded));
        delete loaded;
    }
    EXPECT_EQ(2, Body()->GetPageSetupSection()->SlotCount()) << "margins again make room for header and footer";
}

// A zero margin leaves no room for a header or footer frame: a paper whose headers hold text
// keeps its lines, the body as close to the edge as they allow.
TEST_F(PageCommandsTest, AZeroMarginKeepsTheHeadersTextAndItsFrame)
{
    ScratchFolder folder;
    OpenPages(1);
    ASSERT_TRUE(document_->SetPath(folder.Program("header.pn").c_str()));
    PageSetupSection* paper = Body()->GetPageSetupSection();
    TextPos* inHeader = paper->FlowAt(1)->CreateStartPos();
    const CharCode title[] = {0x8CA9, 0x8F6F};
    inHeader->Insert(title, 2, GetEmptyDeriv(true));
    delete inHeader;
    AnswerDialog({
        [](HWND box) { TypeInto(box, TopMarginEdit, "0"); },
        [](HWND box) { ClickItem(box, IDOK); },
    });
    Route(PageSize);
    // The fill above the header and the header itself keep a unit each.
    EXPECT_EQ(2, paper->GetMargins().top);
    EXPECT_EQ("", CheckGrid(paper->GetLayout()->Grid()));
    ASSERT_NE(paper->GetPaperPage()->PageFrameOfSlot(1), nullptr);
    EXPECT_EQ(2, paper->FlowAt(1)->FirstParagraph()->Length());

    document_->SaveBusy();
    ASSERT_FALSE(document_->GetError());
    Document* loaded = AddDocument(Document::Open(folder.Program("header.pn").c_str()));
    ASSERT_NE(loaded, nullptr);
    PageSetupSection* loadedPaper = loaded->GetBody()->GetPageSetupSection();
    EXPECT_TRUE(loadedPaper->GetMargins() == paper->GetMargins());
    EXPECT_EQ(2, loadedPaper->FlowAt(1)->FirstParagraph()->Length());
    delete loaded;
}

// A margin of a unit or two still holds the header (or footer) line and the fill beyond it: the
// margin grows until each of those cells keeps a unit, and the file opens with the same paper.
TEST_F(PageCommandsTest, ANarrowMarginKeepsEveryCellOfThePaperOpen)
{
    ScratchFolder folder;
    OpenPages(1);
    ASSERT_TRUE(document_->SetPath(folder.Program("narrow.pn").c_str()));
    PageSetupSection* paper = Body()->GetPageSetupSection();
    struct Case
    {
        const char* margin;
        int32_t least;
    } cases[] = {{"0.1", 2}, {"0.2", 3}, {"0.3", 4}, {"30", TenthsMmToDocument(300)}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.margin);
        AnswerDialog({
            [&](HWND box) { TypeInto(box, TopMarginEdit, c.margin); },
            [&](HWND box) { TypeInto(box, BottomMarginEdit, c.margin); },
            [&](HWND box) { TypeInto(box, LeftMarginEdit, c.margin); },
            [](HWND box) { ClickItem(box, IDOK); },
        });
        Route(PageSize);
        FrameGrid* grid = paper->GetLayout()->Grid();
        EXPECT_EQ("", CheckGrid(grid));
        EXPECT_EQ(4, LineCount(grid) - 4 - 2) << "both margin lines and the header and footer lines are kept";
        const FrameMargins set = paper->GetMargins();
        EXPECT_EQ(c.least, set.top);
        EXPECT_EQ(c.least, set.bottom);
        const IntRect body = paper->GetBodyFrame()->OuterRect();
        EXPECT_EQ(set.top, body.top);
        EXPECT_EQ(paper->GetPaperHeight() - set.bottom, body.bottom);
        EXPECT_EQ("", CheckGrid(Body()->FirstSection()->GetLayout()->Grid()));

        document_->SaveBusy();
        ASSERT_FALSE(document_->GetError());
        Document* loaded = AddDocument(Document::Open(folder.Program("narrow.pn").c_str()));
        ASSERT_NE(loaded, nullptr);
        PageSetupSection* loadedPaper = loaded->GetBody()->GetPageSetupSection();
        EXPECT_TRUE(loadedPaper->GetMargins() == set);
        EXPECT_EQ("", CheckGrid(loadedPaper->GetLayout()->Grid()));
        EXPECT_EQ(LineCount(grid), LineCount(loadedPaper->GetLayout()->Grid()));
        EXPECT_FALSE(loaded->GetBody()->IsModified());
        delete loaded;
    }
}

// The body's layouts are scaled to the body frame: columns a unit wide stay a unit wide however
// far the paper or its margins shrink the body.
TEST_F(PageCommandsTest, ABodyLayoutScaledWithThePaperKeepsItsNarrowCellsOpen)
{
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"postcard", {[](HWND box) { ChooseWithKeys(box, PaperCombo, 5, CB_GETCURSEL); }}},
        {"wide margins",
         {[](HWND box) { TypeInto(box, LeftMarginEdit, "100"); },
          [](HWND box) { TypeInto(box, RightMarginEdit, "100"); }}},
    };
    for (Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        OpenPages(1);
        FrameGrid* grid = Body()->FirstSection()->GetLayout()->Grid();
        for (int32_t x = 1001; x < 1020; ++x)
            ASSERT_NE(nullptr, grid->AddLine(grid->TopBorder(), grid->BottomBorder(), x, 0));
        ASSERT_EQ("", CheckGrid(grid));
        c.steps.push_back([](HWND box) { ClickItem(box, IDOK); });
        AnswerDialog(c.steps);
        Route(PageSize);
        const IntRect body = Body()->GetPageSetupSection()->GetBodyFrame()->OuterRect();
        ASSERT_LT(body.right - body.left, 1000);
        EXPECT_EQ("", CheckGrid(grid));
        EXPECT_EQ(body.right - body.left, grid->Extent().x);
        EXPECT_EQ(body.bottom - body.top, grid->Extent().y);
        EXPECT_EQ(4 + 19, LineCount(grid));
        EXPECT_EQ("", CheckGrid(Body()->GetPageSetupSection()->GetLayout()->Grid()));
    }
}

// A document of four pages whose second page has a layout of its own, "横組":
// the standard layout on page 1, "横組" on page 2, the standard layout on pages 3 and 4.
class LayoutRunsTest : public PageCommandsTest
{
protected:
    void SetUp() override
    {
        PageCommandsTest::SetUp();
        window_ = OpenPages(4);
        ASSERT_GE(Body()->CountPages(), 4);
        CaretOnPage(window_, Body()->PageAtIndex(2));
        AnswerDialog({
            [](HWND) { pn::testing::TypeText("横組"); },
            [](HWND box) { ClickItem(box, IDOK); },
        });
        Route(NewLayout);
        ASSERT_EQ("1 1 " + std::to_string(Body()->CountPages() - 2), SectionPages());
        standard_ = SectionAt(1)->GetLayout();
        own_ = SectionAt(2)->GetLayout();
        Body()->SetModified(false);
    }

    // Runs the layout choice on the page, choosing the layout, for that page only or not.
    void ReplaceOn(Page* page, Layout* chosen, bool thisPageOnly)
    {
        CaretOnPage(window_, page);
        const int entry = LayoutCatalog::IndexOfLayout(chosen);
        std::vector<Step> steps = {[entry](HWND box) { ChooseWithKeys(box, LayoutList, entry, LB_GETCURSEL); }};
        if (thisPageOnly)
            steps.push_back([](HWND box) { ClickItem(box, ThisPageOnlyCheck); });
        steps.push_back([](HWND box) { ClickItem(box, IDOK); });
        AnswerDialog(steps);
        Route(ReplaceLayout);
    }

    DocumentWindow* window_ = nullptr;
    Layout* standard_ = nullptr;
    Layout* own_ = nullptr;
};

TEST_F(LayoutRunsTest, ANewLayoutTakesTheCurrentPageBetweenTheTwoHalves)
{
    EXPECT_STREQ("横組", own_->Name());
    EXPECT_NE(standard_, own_);
    EXPECT_TRUE(SectionAt(2)->SameFlows(SectionAt(1)));
    EXPECT_TRUE(SectionAt(3)->SameLayoutAndFlows(SectionAt(1)));
    EXPECT_LT(LayoutCatalog::IndexOfLayout(own_), LayoutCatalog::Count());

    // On the first page of a section the new one goes before it.
    CaretOnPage(window_, Body()->PageAtIndex(1));
    AnswerDialog({
        [](HWND) { pn::testing::TypeText("表紙"); },
        [](HWND box) { ClickItem(box, IDOK); },
    });
    Route(NewLayout);
    EXPECT_STREQ("表紙", SectionAt(1)->GetLayout()->Name());
    EXPECT_EQ("1 1 2", SectionPages());
    EXPECT_TRUE(Body()->IsModified());
}

TEST_F(LayoutRunsTest, ThisPageOnlyJoinsTheNeighbourThatHasTheLayout)
{
    // Page 3 is the first page of its section; the section before already uses "横組".
    ReplaceOn(Body()->PageAtIndex(3), own_, true);
    EXPECT_EQ("1 2 1", SectionPages());
    EXPECT_EQ(own_, SectionAt(2)->GetLayout());
    EXPECT_TRUE(Body()->IsModified());

    // The layout the page already has changes nothing.
    Body()->SetModified(false);
    ReplaceOn(Body()->PageAtIndex(2), own_, true);
    EXPECT_EQ("1 2 1", SectionPages());
    EXPECT_FALSE(Body()->IsModified());
}

TEST_F(LayoutRunsTest, ThisPageOnlyInTheMiddleOfASectionSplitsIt)
{
    Body()->FormatAll();
    const std::string pagesBefore = SectionPages();
    ReplaceOn(Body()->PageAtIndex(4), own_, true);
    // Page 4 is the second page of the last section: it is split off, and the page after it
    // stays with the standard layout.
    ASSERT_GE(Body()->SectionCount(), 4);
    EXPECT_EQ(own_, SectionAt(4)->GetLayout());
    EXPECT_EQ(1, SectionAt(4)->GetPageCount());
    EXPECT_EQ(standard_, SectionAt(3)->GetLayout());
    EXPECT_TRUE(SectionAt(4)->SameFlows(SectionAt(3)));
    (void)pagesBefore;
}

TEST_F(LayoutRunsTest, ReplacingWholeSectionsJoinsAllThatMatch)
{
    // "横組" goes: its page takes the standard layout, and the three sections become one.
    const int pages = Body()->CountPages();
    ReplaceOn(Body()->PageAtIndex(2), standard_, false);
    EXPECT_EQ(std::to_string(pages), SectionPages());
    EXPECT_EQ(standard_, SectionAt(1)->GetLayout());
    EXPECT_TRUE(Body()->IsModified());
}

TEST_F(LayoutRunsTest, ReplacingWholeSectionsChangesEverySectionOfTheRun)
{
    // Both standard sections take "横組"; all of them then join.
    const int pages = Body()->CountPages();
    ReplaceOn(Body()->PageAtIndex(1), own_, false);
    EXPECT_EQ(std::to_string(pages), SectionPages());
    EXPECT_EQ(own_, SectionAt(1)->GetLayout());
}

TEST_F(LayoutRunsTest, OpenAndClosePagesAtTheEndOfASection)
{
    // Page 1's flow goes on in later sections, so the section can take another page.
    CaretOnPage(window_, Body()->PageAtIndex(1));
    EXPECT_EQ(0, Query(OpenPage));
    Route(OpenPage);
    const std::string opened = "2 1 " + std::to_string(Body()->CountPages() - 3);
    EXPECT_EQ(opened, SectionPages());
    EXPECT_TRUE(Body()->IsModified());
    // The page just made holds no text any more once the text has flowed on, and can go again.
    Body()->FormatAll();
    CaretOnPage(window_, Body()->PageAtIndex(1));
    ASSERT_EQ(0, Query(ClosePage));
    Route(ClosePage);
    EXPECT_EQ("1 1 " + std::to_string(Body()->CountPages() - 2), SectionPages());
}

TEST_F(LayoutRunsTest, ClosingTheOnlyPageOfASectionJoinsItsNeighbours)
{
    Body()->FormatAll();
    CaretOnPage(window_, Body()->PageAtIndex(2));
    ASSERT_EQ(0, Query(ClosePage));
    const int pages = Body()->CountPages();
    Route(ClosePage);
    EXPECT_EQ(std::to_string(pages - 1), SectionPages());
    EXPECT_EQ(standard_, SectionAt(1)->GetLayout());
}

TEST_F(LayoutRunsTest, RenamingALayoutRenamesItsCatalogEntry)
{
    const int entry = LayoutCatalog::IndexOfLayout(own_);
    AnswerDialog({
        [entry](HWND box) { ChooseWithKeys(box, RenameLayoutList, entry, LB_GETCURSEL); },
        [](HWND box) { TypeInto(box, NewLayoutNameEdit, "縦組"); },
        [](HWND box) { ClickItem(box, IDOK); },
    });
    Route(RenameLayout);
    EXPECT_STREQ("縦組", LayoutCatalog::EntryName(entry));
    EXPECT_TRUE(Body()->IsModified());
}

TEST_F(PageCommandsTest, NewSectionAfterTheLastPageOrBeforeTheCurrentOne)
{
    DocumentWindow* window = OpenPages(3);
    const int pages = Body()->CountPages();
    ASSERT_GE(pages, 3);
    CaretOnPage(window, Body()->PageAtIndex(uint16_t(pages)));
    AnswerDialog({[](HWND box) { ClickItem(box, IDOK); }});
    Route(NewSection);
    EXPECT_EQ(std::to_string(pages) + " 1", SectionPages());
    Section* added = SectionAt(2);
    EXPECT_EQ(SectionAt(1)->GetLayout(), added->GetLayout());
    EXPECT_FALSE(added->SameFlows(SectionAt(1)));
    EXPECT_EQ(added->FlowAt(1), Selections(window)->First()->GetFlow()) << "the new section's text is selected";
    EXPECT_TRUE(Body()->IsModified());

    // Before page 2: the section is split there.
    CaretOnPage(window, Body()->PageAtIndex(2));
    AnswerDialog({
        [](HWND box) { ClickItem(box, PreviousPageRadio); },
        [](HWND box) { ClickItem(box, IDOK); },
    });
    Route(NewSection);
    EXPECT_EQ("1 1 " + std::to_string(pages - 1) + " 1", SectionPages());
    EXPECT_TRUE(SectionAt(1)->SameLayoutAndFlows(SectionAt(3)));

    // Its only page closed, the section goes and the halves around it join again.
    CaretOnPage(window, SectionAt(2)->GetFirstPage());
    ASSERT_EQ(0, Query(ClosePage));
    Route(ClosePage);
    EXPECT_EQ(std::to_string(pages) + " 1", SectionPages());
}

TEST_F(PageCommandsTest, HeadersAndFootersAndTheFirstPageNumber)
{
    DocumentWindow* window = OpenPages(2);
    Page* second = Body()->PageAtIndex(2);
    CaretOnPage(window, second);
    AnswerDialog({
        [](HWND box) { ClickItem(box, ThisPageHideRadio); },
        [](HWND box) { TypeInto(box, HeaderStartEdit, "2"); },
        [](HWND box) { ClickItem(box, IDOK); },
    });
    Route(PageHeader);
    EXPECT_FALSE(second->GetHeaderFlag());
    EXPECT_TRUE(Body()->PageAtIndex(1)->GetHeaderFlag());
    EXPECT_TRUE(Body()->GetPaperPage()->GetHeaderFlag());
    EXPECT_EQ(2, Body()->GetHeaderStartPage());
    EXPECT_TRUE(Body()->IsModified());

    AnswerDialog({
        [](HWND box) { ClickItem(box, AllPagesHideRadio); },
        [](HWND box) { ClickItem(box, IDOK); },
    });
    Route(PageHeader);
    EXPECT_FALSE(Body()->GetPaperPage()->GetHeaderFlag());

    Body()->SetModified(false);
    AnswerDialog({
        [](HWND box) { TypeInto(box, PageNoEdit, "5"); },
        [](HWND box) { ClickItem(box, IDOK); },
    });
    Route(PageNumber);
    EXPECT_EQ(5, Body()->GetFirstPageNumber());
    EXPECT_EQ(6, window->GetCaretPageNumber());
    EXPECT_TRUE(Body()->IsModified());

    // The same number again changes nothing.
    Body()->SetModified(false);
    AnswerDialog({[](HWND box) { ClickItem(box, IDOK); }});
    Route(PageNumber);
    EXPECT_FALSE(Body()->IsModified());
}


std::vector<std::string>& CaughtInternalErrors()
{
    static std::vector<std::string> errors;
    return errors;
}

// An undo shows its selection in text whose frames are not formatted yet; formatting them there
// drops the pages the text no longer needs and scrolls, which shows the caret of the selection
// being set.
TEST_F(PageCommandsTest, AnUndoThatDropsPagesShowsTheCaretOfItsOwnSelection)
{
    CaughtInternalErrors().clear();
    InternalErrorHook previous = SetInternalErrorHook([](const char* text) { CaughtInternalErrors().push_back(text); });
    // Text that fills one page and a bit of a second.
    std::string text;
    for (int n = 0; n < 55; ++n)
        text += "頁を埋める段落。\n";
    document_ = FormattedDocument(text.c_str());
    DocumentWindow* window = OpenWindow(document_);
    pn::testing::RunUntilIdle();
    const int pages = Body()->CountPages();
    ASSERT_EQ(2, pages);
    // A paragraph style on the last paragraph, chosen as a range, then the caret and a taller
    // paper on which the text fits the first page, the one the window shows.
    Paragraph* last = ParagraphAt(document_, 54);
    TextPos from(last, last->RawOfOffset(0));
    TextPos to(last, last->RawOfOffset(last->Length()));
    SelectionList* range = new SelectionList();
    range->AddSpan(&from, &to);
    window->GetEditController()->GetKeeper()->SetSelection(range);
    const int style = DefineParaStyle("頁落とし", SetDerivValue(GetEmptyDeriv(false), ParaAttr::Align, AlignRight));
    window->GetEditController()->GetParagraphCommands()->SetStyle(false, style);
    CaretAt(window, &to);
    AnswerDialog({
        [](HWND box) { ChooseWithKeys(box, PaperCombo, 0, CB_GETCURSEL); },
        [](HWND box) { ClickItem(box, IDOK); },
    });
    Route(PageSize);
    pn::testing::RunUntilIdle();
    ASSERT_EQ(pages, Body()->CountPages()) << "the paper leaves the formatting to be done";
    Route(0x2101);
    pn::testing::RunUntilIdle();
    SetInternalErrorHook(previous);
    EXPECT_EQ(1, Body()->CountPages()) << "showing the undone range formatted the text and dropped a page";
    EXPECT_TRUE(CaughtInternalErrors().empty()) << CaughtInternalErrors().front();
    EXPECT_NE(AlignRight, GetDerivValue(ParagraphAt(document_, 54)->Attribute(), ParaAttr::Align));
    EXPECT_EQ("54:0-54:8", CurrentSpan(window));
    EXPECT_EQ(GetEmptyDeriv(true), Selections(window)->First()->GetTypingDerivation());
}

} // namespace
