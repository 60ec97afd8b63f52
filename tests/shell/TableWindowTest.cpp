// Tables in the program's own document windows: what a table that goes leaves in the windows,
// and how the frame commands' work looks on the page.

#include "tests/shell/FrameTestSupport.h"
#include "tests/shell/DialogTestSupport.h"
#include "tests/document/GridTestSupport.h"

#include "document/AnchoredLayout.h"
#include "document/FrameGrid.h"
#include "document/GridIterator.h"
#include "document/InlineSection.h"
#include "document/Layout.h"
#include "document/Page.h"
#include "editing/CommandRouter.h"
#include "editing/EditController.h"
#include "editing/LayoutCommands.h"
#include "editing/MouseModeContext.h"
#include "editing/MouseModeTable.h"
#include "editing/SelectFrameMode.h"
#include "editing/Selection.h"
#include "editing/SelectionList.h"
#include "foundation/BorderTable.h"
#include "foundation/LineKind.h"
#include "foundation/Paragraph.h"
#include "foundation/TextFlow.h"
#include "resources/Resources.h"
#include "shell/CombineFrameDialog.h"
#include "shell/LineKindDialog.h"
#include "shell/MakeTableDialog.h"
#include "shell/SplitFrameDialog.h"

using namespace dialogtest;

namespace {

// Works tables through real document windows: text is typed, commands are run and their dialogs
// answered, and then the grid, the carets and the border lines are checked. MakeTable makes the
// table, TableGrid finds its grid again from the object code in the text, and SelectCells fills
// the frame selection that the combine and line commands work on. That selection and the mouse
// mode outlive single calls, so the order of steps within a test matters.
constexpr int UndoCommand = 0x2101;
constexpr int SelectFrameModeCommand = 0x211C;

class TableWindowTest : public shelltest::FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        ASSERT_TRUE(RegisterResources());
        // The mode lives outside the fixture and a test may end in select-frame mode, so it is
        // reset on both sides of each test.
        ResetMouseMode();
    }
    void TearDown() override
    {
        ResetMouseMode();
        FrameTest::TearDown();
    }
    static void Run(int id) { RunCommand(id, 0, 0); }
    static void Type(const char* text)
    {
        // Typed keys go to the window with the focus, which a dialog may have held last.
        SetFocus(CurrentDocumentWindow->GetHwnd());
        pn::testing::TypeText(text);
        pn::testing::RunUntilIdle();
    }
    static void MakeTable(const char* columns, const char* rows, const char* width, const char* height)
    {
        // The answers are prepared before the command runs, because the dialog is already over
        // when Run returns; the Return key at the end closes it.
        InBox("表作成", {TypeInto(MakeTableColumnsEdit, columns), TypeInto(MakeTableRowsEdit, rows),
                        TypeInto(MakeTableWidthEdit, width), TypeInto(MakeTableHeightEdit, height), Key(VK_RETURN)});
        Run(MakeTableCommand);
        pn::testing::RunUntilIdle();
    }
    static TextFlow* CaretFlow(DocumentWindow* window)
    {
        // The selection belongs to the window's own edit controller, so two windows on one
        // document can answer different flows.
        Selection* first = window->GetEditController()->GetSelectionList()->First();
        return first ? first->GetFlow() : nullptr;
    }
    static FrameGrid* TableGrid(Document* document)
    {
        // Only the first main flow is searched, code by code, and the first layout object found
        // wins. A table is thus found only while its object code stands in the text and the body
        // still knows the object, which lets a null answer show that an undo took the table away.
        for (Paragraph* p = document->GetBody()->FirstMainFlow()->FirstParagraph(); p; p = p->Next())
            for (int n = 0; n < p->Length(); ++n)
                if (IsObjectCode(p->CodeAt(n)))
                    if (AnchoredObject* object = document->GetBody()->FindObject(ObjectIdFromCode(p->CodeAt(n))))
                        if (object->Kind() == AnchoredLayout::KindLayout)
                            return static_cast<AnchoredLayout*>(object)->GetInlineSection()->GetPage()->GetLayout()->Grid();
        return nullptr;
    }
    // The table's cells whose rectangle the test admits, kept as the select-frame mode keeps
    // them; answers how many.
    static int SelectCells(Document* document, std::function<bool(const IntRect&)> admit)
    {
        MouseModeContext* context = document->GetMouseModeContext();
        // The selection is held by the context, not by this local object, so it is still there for
        // the command run after the return. The document must have a table, as the grid goes
        // straight to the iterator.
        SelectFrameMode frames(context);
        frames.Clear();
        int count = 0;
        GridCellIterator it(TableGrid(document));
        while (GridNode* cell = it.Next())
            if (admit(cell->CellOuterRect()))
            {
                // A selected cell is recorded twice, in the context's list and as a flag on its
                // frame, and the two must agree.
                context->FrameSelection()->Append(cell);
                cell->GetFrame()->SetSelected(true);
                ++count;
            }
        // Done after the last cell is in, so that the shape covers the whole list.
        frames.ComputeShape();
        return count;
    }
};

// Every window of the document whose caret lies in the table gets a caret in the text again.
TEST_F(TableWindowTest, UndoingATableWhileCaretsAreInItLeavesThemInTheText)
{
    Document* document = AddDocument(Document::CreateNew());
    ASSERT_NE(nullptr, CurrentDocumentWindow);
    DocumentWindow* first = CurrentDocumentWindow;
    Type("ab");
    MakeTable("2", "1", "50.8", "25.4");
    TextFlow* main = document->GetBody()->FirstMainFlow();
    ASSERT_NE(nullptr, TableGrid(document));
    // The caret has moved from the text into a cell; the second window's selection is built on
    // that cell's flow below.
    ASSERT_NE(main, CaretFlow(first));

    DocumentWindow* second = document->GetWindowList()->AddNewWindow(false);
    ASSERT_NE(nullptr, second);
    Selection* inTable = new Selection();
    inTable->InitWholeFlow(CaretFlow(first));
    SelectionList* list = new SelectionList();
    list->InitWithOne(inTable);
    second->GetEditController()->SetSelection(list);

    // The undo is run from the first window, so the second has to be put right without being the
    // active one.
    first->Activate();
    Run(UndoCommand);
    pn::testing::RunUntilIdle();
    EXPECT_EQ(nullptr, TableGrid(document));
    EXPECT_EQ(main, CaretFlow(first));
    EXPECT_EQ(main, CaretFlow(second));
    Type("c");
    // The "ab" typed before the table plus this "c": the undo took back the table and not the
    // typing.
    EXPECT_EQ(3, main->FirstParagraph()->Length());
}

// A table whose first cell is split, whose bottom row is combined and whose cells get double
// lines, as the page shows it.
TEST_F(TableWindowTest, APageAfterSplitCombineAndLines)
{
    Document* document = AddDocument(Document::CreateNew());
    Type("表の前");
    MakeTable("3", "2", "90", "40");
    Run(SelectFrameModeCommand);
    // The split works on the one cell that holds the caret.
    ASSERT_TRUE(SelectFrameMode(document->GetMouseModeContext()).IsSingleCell());
    InBox("フレーム分割", {TypeInto(FirstNumberEdit, "2"), TypeInto(SecondNumberEdit, "2"), Key(VK_RETURN)});
    Run(FrameSplitCommand);
    FrameGrid* grid = TableGrid(document);
    EXPECT_EQ("", CheckGrid(grid));
    // Splitting the first cell 2 by 2 adds no cell that starts in the lower half, so this line
    // still tells the bottom row, with its three cells, from the rest.
    const int32_t middle = grid->Extent().y / 2;
    EXPECT_EQ(3, SelectCells(document, [&](const IntRect& r) { return r.top >= middle; }));
    InBox("領域合併", {Click(CombineBothRadio), Click(IDOK)});
    Run(FrameCombineCommand);
    EXPECT_EQ("", CheckGrid(grid));
    EXPECT_EQ(1, SelectCells(document, [&](const IntRect& r) { return r.top >= middle; }));

    // Four pieces of the first cell, the two others of the top row and the combined bottom row
    // make 7.
    EXPECT_EQ(7, SelectCells(document, [](const IntRect&) { return true; }));
    InBox("フレーム線種", {Click(LineKindDialog::DoubleItem), TypeInto(LineKindDialog::WidthItem, "1.0"), Click(IDOK)});
    Run(FrameLinesCommand);
    EXPECT_EQ("", CheckGrid(grid));
    for (GridNode* node : {grid->TopBorder()->First(), grid->LeftBorder()->First()})
    {
        // A top border node is asked for the line running across, a left border node for the one
        // running down.
        const int kind = node == grid->TopBorder()->First() ? node->HorizontalLineKind() : node->VerticalLineKind();
        // Stops the test before a kind that is not positive is looked up.
        ASSERT_GT(kind, 0);
        EXPECT_EQ(0, GetLineKind(kind)->single);
    }
    // The selection goes first, so that the saved picture shows the page without its marks.
    SelectFrameMode(document->GetMouseModeContext()).Clear();
    pn::testing::RunUntilIdle();
    pn::testing::SaveScreen(shelltest::ScreenPath("table-split-combine-lines").c_str());
}

} // namespace
