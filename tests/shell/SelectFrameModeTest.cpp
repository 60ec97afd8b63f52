// The select-frame mouse mode through the real mouse path, on a 3 x 3 table in the text: bands
// that select and deselect cells, Ctrl, Shift, the right button, a release off the table, and the
// repaint of exactly the frames whose highlight changed.
#include "tests/shell/MouseModeTestSupport.h"

#include <string>

#include "document/Frame.h"
#include "document/FrameGrid.h"
#include "document/GridIterator.h"
#include "document/InlineSection.h"
#include "document/Layout.h"
#include "editing/LayoutCommands.h"
#include "editing/SelectFrameMode.h"
#include "shell/NumberEntryDialog.h"
#include "foundation/PointerList.h"
#include "tests/document/GridTestSupport.h"

namespace {

constexpr int CellWidth = 360;
constexpr int CellHeight = 240;

class SelectFrameModeTest : public MouseModeTest
{
protected:
    void SetUp() override
    {
        MouseModeTest::SetUp();
        Open("abc\ndef");
        TextPos where = Pos(1, 1);
        table_ = AnchoredLayout::CreateTable(document_->GetBody(), &where, 3 * CellWidth, 3 * CellHeight, 3, 3);
        document_->GetBody()->FormatAll();
        Repaint(window_);
        SelectMouseMode(SelectFrameModeNumber);
        Repaint(window_);

    }

    Page* TablePage() const
    {
        Page* page = table_->GetInlineSection()->GetPage();
        page->LocateInView(window_);
        return page;
    }
    FrameGrid* Grid() const { return TablePage()->GetLayout()->Grid(); }
    GridNode* Cell(int column, int row) const
    {
        return Grid()->CellAt(GridPoint{column * CellWidth + CellWidth / 2, row * CellHeight + CellHeight / 2});
    }
    POINT At(int column, int row) const
    {
        return ClientOnPage(TablePage(), column * CellWidth + CellWidth / 2, row * CellHeight + CellHeight / 2);
    }

    // The selected cells as "column,row" in list order, then the corner cells, or "-" for none.
    std::string Selected() const
    {
        auto name = [this](GridNode* cell) -> std::string {
            for (int row = 0; row < 3; ++row)
                for (int column = 0; column < 3; ++column)
                    if (Cell(column, row) == cell)
                        return std::to_string(column) + std::to_string(row);
            return "-";
        };
        std::string shown;
        PointerList* list = Context()->FrameSelection();
        for (int n = 1; n <= list->Count(); ++n)
            shown += name(static_cast<GridNode*>(list->ItemAt(n))) + " ";
        return shown + "[" + name(Context()->topLeftCell) + " " + name(Context()->bottomRightCell) + "]";
    }
    // Every frame is highlighted exactly when its cell is listed.
    bool HighlightsMatchTheList() const
    {
        GridCellIterator cells(Grid());
        while (GridNode* cell = cells.Next())
            if (cell->GetFrame()->IsSelected() != (Context()->FrameSelection()->IndexOf(cell) > 0))
                return false;
        return true;
    }
    void ExpectSound(const char* step)
    {
        SCOPED_TRACE(step);
        EXPECT_TRUE(HighlightsMatchTheList());
        EXPECT_EQ("", CheckGrid(Grid()));
        // Only the frames whose highlight changed were repainted, and they were all repainted.
        EXPECT_TRUE(ScreenIsFresh());
    }

    AnchoredLayout* table_ = nullptr;
};

TEST_F(SelectFrameModeTest, BandsSelectAndDeselectCellsWithCtrlKeepingTheOldSelection)
{
    PressAndDrag(At(0, 0), At(1, 1));
    // While the button is held the band's cells show selected.
    EXPECT_TRUE(Cell(1, 1)->GetFrame()->IsSelected());
    EXPECT_TRUE(Context()->FrameSelection()->Count() == 0);
    const ClientShot band = Shot(window_);
    SaveClient(window_, "select-frame-band");
    // The highlight's dots inside a selected cell, none inside the others.
    auto dots = [&](int column, int row) {
        const POINT c = At(column, row);
        return band.Count(RGB(0, 0, 0), RECT{c.x - 30, c.y - 20, c.x + 30, c.y + 20});
    };
    EXPECT_GT(dots(1, 1), 100);
    EXPECT_EQ(0, dots(2, 1));
    Release(At(1, 1));
    EXPECT_EQ("00 10 01 11 [00 11]", Selected());
    ExpectSound("a band of four");

    // Ctrl and a press on a selected cell: the band takes cells away.
    pn::testing::SetKeyState(VK_CONTROL, true);
    Drag(At(1, 1), At(1, 0));
    EXPECT_EQ("00 01 [00 01]", Selected());
    ExpectSound("deselected by a Ctrl band");
    // Ctrl and an unselected cell: the band adds to what there is.
    Drag(At(2, 2), At(2, 2));
    pn::testing::SetKeyState(VK_CONTROL, false);
    EXPECT_EQ("00 01 22 [- -]", Selected());
    EXPECT_NE(nullptr, Context()->leftmostCell);
    ExpectSound("added by a Ctrl click");

    // A plain press starts afresh.
    Click(At(2, 0));
    EXPECT_EQ("20 [20 20]", Selected());
    ExpectSound("a plain click");
    SaveClient(window_, "select-frame-one");
}

TEST_F(SelectFrameModeTest, ShiftRightButtonAndAReleaseOffTheTable)
{
    // With Shift the band stays open after the release; the next press ends it.
    pn::testing::SetKeyState(VK_SHIFT, true);
    Click(At(0, 0));
    pn::testing::SetKeyState(VK_SHIFT, false);
    EXPECT_TRUE(Context()->frameDrag.active);
    EXPECT_EQ("[- -]", Selected());
    Click(At(1, 2));
    EXPECT_FALSE(Context()->frameDrag.active);
    EXPECT_EQ("00 10 01 11 02 12 [00 12]", Selected());
    ExpectSound("a Shift band");

    // The right button during a drag drops the band and keeps the selection.
    pn::testing::SetKeyState(VK_CONTROL, true);
    PressAndDrag(At(2, 0), At(2, 2));
    pn::testing::MouseDown(Screen(At(2, 2)), VK_RBUTTON);
    pn::testing::MouseUp(Screen(At(2, 2)), VK_RBUTTON);
    pn::testing::RunUntilIdle();
    EXPECT_EQ(0, Beeps([&] { Release(At(2, 2)); }));
    pn::testing::SetKeyState(VK_CONTROL, false);
    EXPECT_EQ("00 10 01 11 02 12 [00 12]", Selected());
    ExpectSound("a band cancelled");

    // A release away from the table's page drops the whole selection.
    pn::testing::SetKeyState(VK_CONTROL, true);
    Drag(At(2, 0), ClientAt(Pos(0, 1)));
    pn::testing::SetKeyState(VK_CONTROL, false);
    EXPECT_EQ(0, Context()->FrameSelection()->Count());
    ExpectSound("released off the table");

    // A double click ends with the whole selection dropped, as it always did.
    Drag(At(0, 0), At(1, 0));
    pn::testing::AdvanceClock(1000);
    for (int n = 0; n < 2; ++n)
    {
        pn::testing::MouseDown(Screen(At(2, 2)));
        pn::testing::MouseUp(Screen(At(2, 2)));
    }
    pn::testing::RunUntilIdle();
    EXPECT_EQ(0, Context()->FrameSelection()->Count());
    ExpectSound("a double click");

    // Leaving the mode drops the selection and its highlight.
    Drag(At(0, 0), At(2, 0));
    EXPECT_EQ(3, Context()->FrameSelection()->Count());
    EXPECT_EQ(SelectFrameModeNumber, Context()->GetMode());
    SelectMouseMode(SelectTextMode);
    EXPECT_EQ(SelectTextMode, Context()->GetMode());
    EXPECT_EQ(0, Context()->FrameSelection()->Count());
    ExpectSound("the mode left");
}

TEST_F(SelectFrameModeTest, CellsOfTwoTablesHaveNoCornersAndAPlainPressClearsBoth)
{
    TextPos where = Pos(0, 3);
    AnchoredLayout* other = AnchoredLayout::CreateTable(document_->GetBody(), &where, 2 * CellWidth, CellHeight, 2, 1);
    document_->GetBody()->FormatAll();
    Repaint(window_);
    Page* otherPage = other->GetInlineSection()->GetPage();
    otherPage->LocateInView(window_);
    const POINT inOther = ClientOnPage(otherPage, CellWidth / 2, CellHeight / 2);

    Click(At(1, 1));
    pn::testing::SetKeyState(VK_CONTROL, true);
    Click(inOther);
    pn::testing::SetKeyState(VK_CONTROL, false);
    EXPECT_EQ(2, Context()->FrameSelection()->Count());
    EXPECT_EQ(nullptr, Context()->topLeftCell);
    EXPECT_EQ(nullptr, Context()->leftmostCell);
    GridNode* otherCell = otherPage->GetLayout()->Grid()->CellAt(GridPoint{CellWidth / 2, CellHeight / 2});
    EXPECT_TRUE(otherCell->GetFrame()->IsSelected());
    ExpectSound("two tables");

    Click(At(0, 2));
    EXPECT_EQ("02 [02 02]", Selected());
    EXPECT_FALSE(otherCell->GetFrame()->IsSelected());
    ExpectSound("both cleared");
}

TEST_F(SelectFrameModeTest, AClickedCellIsSplitThroughTheFrameMenu)
{
    Click(At(1, 1));
    dialogtest::InBox("フレーム分割", {dialogtest::TypeInto(FirstNumberEdit, "2"), dialogtest::TypeInto(SecondNumberEdit, "1"),
                                    dialogtest::Click(IDOK)});
    Route(FrameSplitCommand);
    // The middle cell now holds two cells; nothing stays selected or highlighted.
    EXPECT_NE(Grid()->CellAt(GridPoint{CellWidth + CellWidth / 4, CellHeight + CellHeight / 2}),
              Grid()->CellAt(GridPoint{CellWidth + 3 * CellWidth / 4, CellHeight + CellHeight / 2}));
    EXPECT_EQ(0, Context()->FrameSelection()->Count());
    document_->GetBody()->FormatAll();
    ExpectSound("split");
}

TEST_F(SelectFrameModeTest, UndoingTheTableDropsTheSelectionOfItsCells)
{
    Drag(At(0, 0), At(1, 1));
    ASSERT_EQ(4, Context()->FrameSelection()->Count());
    Route(UndoCommandId);
    EXPECT_TRUE(Objects().empty());
    EXPECT_EQ(0, Context()->FrameSelection()->Count());
    EXPECT_EQ(nullptr, Context()->frameDrag.anchor);
    Repaint(window_);
}

} // namespace
