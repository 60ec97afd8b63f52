// The frame menu through the real router on documents formatted on the 360-dpi device, its
// dialogs answered as a person would.

#include "tests/editing/EditorTestSupport.h"
#include "tests/shell/DialogTestSupport.h"

#include "document/AnchoredLayout.h"
#include "document/InlineSection.h"
#include "document/Layout.h"
#include "document/Page.h"
#include "document/FillFrame.h"
#include "document/FrameGrid.h"
#include "document/GridIterator.h"
#include "document/GridNode.h"
#include "document/TextFrame.h"
#include "editing/LayoutCommands.h"
#include "editing/MouseModeContext.h"
#include "editing/MouseModeTable.h"
#include "editing/SelectFrameMode.h"
#include "shell/CombineFrameDialog.h"
#include "shell/FillPatternDialog.h"
#include "shell/FrameMarginDialog.h"
#include "resources/Resources.h"
#include "shell/MakeTableDialog.h"
#include "shell/RemoveFrameDialog.h"
#include "shell/SplitFrameDialog.h"

using namespace dialogtest;

namespace {

constexpr int UndoCommandId = 0x2101;
constexpr int FileNameCommand = 0x210B;

class FrameCommandsTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        ASSERT_TRUE(RegisterResources());
    }

    std::vector<AnchoredLayout*> Tables() const
    {
        std::vector<AnchoredLayout*> tables;
        for (Paragraph* p = document_->GetBody()->FirstMainFlow()->FirstParagraph(); p; p = p->Next())
            for (int n = 0; n < p->Length(); ++n)
                if (IsObjectCode(p->CodeAt(n)))
                    if (AnchoredObject* object = document_->GetBody()->FindObject(ObjectIdFromCode(p->CodeAt(n))))
                        if (object->Kind() == AnchoredLayout::KindLayout)
                            tables.push_back(static_cast<AnchoredLayout*>(object));
        return tables;
    }
    static int Beeps(const std::function<void()>& action)
    {
        const int before = pn::testing::BeepCount();
        action();
        return pn::testing::BeepCount() - before;
    }
};

TEST_F(FrameCommandsTest, MakeTableAtThreeCaretsIsOneUndoableStep)
{
    Open("abcdef");
    Select({{0, 5, 0, 5}, {0, 1, 0, 1}, {0, 3, 0, 3}});
    InBox("表作成", {TypeInto(MakeTableColumnsEdit, "3"), TypeInto(MakeTableRowsEdit, "2"),
                    TypeInto(MakeTableWidthEdit, "50.8"), TypeInto(MakeTableHeightEdit, "25.4"), Key(VK_RETURN)});
    Route(MakeTableCommand);

    std::vector<AnchoredLayout*> tables = Tables();
    ASSERT_EQ(3u, tables.size());
    EXPECT_EQ(9, ParagraphAt(document_, 0)->Length());
    for (AnchoredLayout* table : tables)
    {
        Layout* layout = table->GetInlineSection()->GetPage()->GetLayout();
        EXPECT_EQ(720, layout->Width());
        EXPECT_EQ(360, layout->Height());
        EXPECT_NE(nullptr, table->GetInlineSection()->FlowAt(6));
        EXPECT_EQ(nullptr, table->GetInlineSection()->FlowAt(7));
    }
    // The caret is in the first cell of the table made last, its whole (empty) flow selected.
    SelectionList* list = Selections(window_);
    ASSERT_NE(nullptr, list->First());
    EXPECT_EQ(nullptr, GetFirstOrNextSelection(list, list->First()));
    TextFlow* flow = list->First()->GetFlow();
    int owners = 0;
    for (AnchoredLayout* table : tables)
        owners += table->GetInlineSection()->FlowAt(1) == flow ? 1 : 0;
    EXPECT_EQ(1, owners);
    EXPECT_TRUE(document_->GetBody()->IsModified());

    // Back in the main text first: a window's selection in a flow that goes away is not dropped
    // by the placeholder document window yet.
    Select({{0, 0, 0, 0}});
    Route(UndoCommandId);
    EXPECT_EQ("abcdef", Text());
    EXPECT_TRUE(Tables().empty());
}

TEST_F(FrameCommandsTest, MakeTableCancelledOrRefusedChangesNothing)
{
    Open("abc");
    Select({{0, 1, 0, 1}});
    InBox("表作成", {Key(VK_ESCAPE)});
    Route(MakeTableCommand);
    // A size of 0 closes the box like Cancel.
    InBox("表作成", {TypeInto(MakeTableWidthEdit, "0"), Click(IDOK)});
    Route(MakeTableCommand);
    EXPECT_EQ("abc", Text());
    EXPECT_EQ(1, Query(UndoCommandId) & 1);

    // Without a document window the command is grayed and beeps.
    CurrentDocumentWindow = nullptr;
    EXPECT_EQ(1, Query(MakeTableCommand) & 1);
    EXPECT_EQ(1, Beeps([] { Route(MakeTableCommand); }));
}

constexpr int SelectFrameModeCommand = 0x211C;
constexpr int AgainCommandId = 0x1100;

// Frames selected by entering the select-frame mode with carets in cells of a table made by the
// make-table command.
class FrameSelectionTest : public FrameCommandsTest
{
protected:
    void SetUp() override
    {
        FrameCommandsTest::SetUp();
        ResetMouseMode();
        DefaultFillPattern = 2;
    }
    void TearDown() override
    {
        FrameCommandsTest::TearDown();
        ResetMouseMode();
        DefaultFillPattern = 2;
    }

    // A table of the size in mm after the first character of "ab".
    InlineSection* Table(const char* columns, const char* rows, const char* width, const char* height)
    {
        Open("ab");
        Select({{0, 1, 0, 1}});
        InBox("表作成", {TypeInto(MakeTableColumnsEdit, columns), TypeInto(MakeTableRowsEdit, rows),
                        TypeInto(MakeTableWidthEdit, width), TypeInto(MakeTableHeightEdit, height), Key(VK_RETURN)});
        Route(MakeTableCommand);
        std::vector<AnchoredLayout*> tables = Tables();
        return tables.empty() ? nullptr : tables.front()->GetInlineSection();
    }
    // Carets at the start of the cells' flows, then the select-frame mode; the text caret then
    // goes back to the main text, so that no window selection lies in a cell a command removes.
    void SelectCells(InlineSection* table, std::vector<int> slots)
    {
        SelectionList* list = new SelectionList();
        for (int slot : slots)
        {
            TextPos* start = table->FlowAt(slot)->CreateStartPos();
            list->AddSpan(start, start);
            delete start;
        }
        Editor()->SetSelection(list);
        Route(SelectFrameModeCommand);
        Select({{0, 0, 0, 0}});
    }
    MouseModeContext* Context() const { return document_->GetMouseModeContext(); }
    FrameGrid* Grid(InlineSection* table) const { return table->GetPage()->GetLayout()->Grid(); }
    std::vector<std::string> Cells(InlineSection* table) const
    {
        std::vector<std::string> cells;
        GridCellIterator it(Grid(table));
        while (GridNode* cell = it.Next())
        {
            IntRect r = cell->CellOuterRect();
            cells.push_back(std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
                            std::to_string(r.bottom));
        }
        return cells;
    }
};

TEST_F(FrameSelectionTest, EnteringTheModeSelectsTheCellsOfTheCaretsAndShapesTheSelection)
{
    InlineSection* table = Table("3", "2", "50.8", "25.4");
    ASSERT_NE(nullptr, table);
    SelectFrameMode frames(Context());
    SelectCells(table, {1, 2});
    EXPECT_TRUE(frames.HasSelection());
    EXPECT_TRUE(frames.IsRectangular());
    EXPECT_FALSE(frames.IsSingleCell());
    EXPECT_TRUE(frames.IsInlineGrid());
    EXPECT_EQ(0, Query(FrameCombineCommand));
    EXPECT_EQ(1, Query(FrameSplitCommand));
    // An L of three cells has extremes but no corners.
    SelectCells(table, {1, 4, 5});
    EXPECT_FALSE(frames.IsRectangular());
    EXPECT_NE(nullptr, Context()->leftmostCell);
    EXPECT_NE(nullptr, Context()->bottommostCell);
    EXPECT_EQ(1, Query(FrameCombineCommand));
    // A diagonal pair spans cells it does not hold.
    SelectCells(table, {1, 5});
    EXPECT_FALSE(frames.IsRectangular());
    SelectCells(table, {5});
    EXPECT_TRUE(frames.IsSingleCell());
    EXPECT_EQ(0, Query(FrameSplitCommand));
    int selected = 0;
    GridFrameIterator it(Grid(table));
    while (Frame* frame = it.Next())
        selected += frame->IsSelected() ? 1 : 0;
    EXPECT_EQ(1, selected);
    // Leaving the mode drops the selection.
    Route(0x2119);
    EXPECT_FALSE(frames.HasSelection());
    EXPECT_EQ(1, Query(FrameMarginCommand));
}

TEST_F(FrameSelectionTest, SplitDividesTheCellEvenly)
{
    InlineSection* table = Table("1", "1", "50.8", "25.4");
    ASSERT_NE(nullptr, table);
    SelectCells(table, {1});
    InBox("フレーム分割", {TypeInto(FirstNumberEdit, "3"), TypeInto(SecondNumberEdit, "2"), Key(VK_RETURN)});
    Route(FrameSplitCommand);
    EXPECT_EQ((std::vector<std::string>{"0,0-240,180", "240,0-480,180", "480,0-720,180", "0,180-240,360",
                                        "240,180-480,360", "480,180-720,360"}),
              Cells(table));
    EXPECT_FALSE(SelectFrameMode(Context()).HasSelection());
    EXPECT_TRUE(document_->GetBody()->IsModified());
}

TEST_F(FrameSelectionTest, CombineAndAdjustWorkOnTheRectangle)
{
    InlineSection* table = Table("3", "1", "50.8", "25.4");
    ASSERT_NE(nullptr, table);
    SelectCells(table, {1, 2});
    InBox("領域合併", {Click(CombineBothRadio), Click(IDOK)});
    Route(FrameCombineCommand);
    EXPECT_EQ((std::vector<std::string>{"0,0-480,360", "480,0-720,360"}), Cells(table));

    std::vector<int> left;
    for (int slot = 1; slot <= table->SlotCount(); ++slot)
        if (table->FlowAt(slot))
            left.push_back(slot);
    ASSERT_EQ(2u, left.size());
    SelectCells(table, {left[0], left[1]});
    InBox("領域そろえ", {Click(CombineBothRadio), Click(IDOK)});
    Route(FrameAdjustCommand);
    EXPECT_EQ((std::vector<std::string>{"0,0-360,360", "360,0-720,360"}), Cells(table));
}

TEST_F(FrameSelectionTest, MarginsAndPlacementOfTheSelectedFrames)
{
    InlineSection* table = Table("2", "1", "50.8", "25.4");
    ASSERT_NE(nullptr, table);
    SelectCells(table, {1, 2});
    InBox("フレーム余白設定", {TypeInto(FrameMarginTopEdit, "5"), TypeInto(FrameMarginLeftEdit, "2.5"), Key(VK_RETURN)});
    Route(FrameMarginCommand);
    GridFrameIterator it(Grid(table));
    while (Frame* frame = it.Next())
    {
        EXPECT_EQ(71, frame->GetMargins().top);
        EXPECT_EQ(35, frame->GetMargins().left);
    }
    EXPECT_EQ(8, Query(FrameAlignAdjustedCommand));
    EXPECT_EQ(0, Query(FrameAlignTopCommand));
    Route(FrameAlignTopCommand);
    EXPECT_EQ(8, Query(FrameAlignTopCommand));
    EXPECT_EQ(0, Query(FrameAlignAdjustedCommand));
    GridFrameIterator again(Grid(table));
    while (Frame* frame = again.Next())
        EXPECT_EQ(PlacementTop, static_cast<TextFrame*>(frame)->GetTextPlacement());

    // Cancel: again repeats what came before it.
    InBox("フレーム余白設定", {Click(IDCANCEL)});
    Route(FrameMarginCommand);
    EXPECT_EQ(FrameAlignTopCommand, GetAgainCommand());
}

// A replayed fill takes the recorded pattern without asking and leaves the offered one alone.
TEST_F(FrameSelectionTest, FillReplacesTheFramesAndAgainRepeatsThePattern)
{
    InlineSection* table = Table("2", "1", "50.8", "25.4");
    ASSERT_NE(nullptr, table);
    SelectCells(table, {1});
    InBox("塗りつぶし", {Click(376), Click(IDOK)});
    Route(FrameFillCommand);
    auto patterns = [&] {
        std::vector<int> found;
        GridFrameIterator it(Grid(table));
        while (Frame* frame = it.Next())
            found.push_back(frame->ContentType() == ContentFill ? static_cast<FillFrame*>(frame)->Pattern() : -1);
        return found;
    };
    EXPECT_EQ((std::vector<int>{19, -1}), patterns());
    EXPECT_EQ(19, DefaultFillPattern);
    GridFrameIterator first(Grid(table));
    EXPECT_TRUE(first.Next()->IsSelected());

    DefaultFillPattern = 2;
    int left = 0;
    for (int slot = 1; slot <= table->SlotCount() && left == 0; ++slot)
        if (table->FlowAt(slot))
            left = slot;
    ASSERT_NE(0, left);
    SelectCells(table, {left});
    Route(AgainCommandId);
    EXPECT_EQ((std::vector<int>{19, 19}), patterns());
    EXPECT_EQ(2, DefaultFillPattern);
}

// Deleting rows of a table shrinks it unless asked not to; deleting the whole grid only beeps.
TEST_F(FrameSelectionTest, DeleteRemovesTheStripsOfTheSelection)
{
    InlineSection* table = Table("2", "3", "50.8", "38.1");
    ASSERT_NE(nullptr, table);
    AnchoredLayout* object = Tables().front();
    EXPECT_EQ(540, object->Height());
    SelectCells(table, {3});
    InBox("領域削除", {Click(RemoveRowsRadio), Click(IDOK)});
    Route(FrameDeleteCommand);
    EXPECT_EQ((std::vector<std::string>{"0,0-360,180", "360,0-720,180", "0,180-360,360", "360,180-720,360"}),
              Cells(table));
    EXPECT_EQ(360, object->Height());

    std::vector<int> all;
    for (int slot = 1; slot <= table->SlotCount(); ++slot)
        if (table->FlowAt(slot))
            all.push_back(slot);
    SelectCells(table, all);
    InBox("領域削除", {Click(RemoveRowsRadio), Click(IDOK)});
    EXPECT_EQ(1, Beeps([this] { Route(FrameDeleteCommand); }));
    EXPECT_EQ(4u, Cells(table).size());
}

// With one object id left, three carets get one table; the body warns once.
TEST_F(FrameCommandsTest, MakeTableStopsWhenNoObjectIdIsLeft)
{
    Open("abc");
    DocumentBody* body = document_->GetBody();
    while (body->CountObjects() < DocumentBody::MaxObjectId - 1)
        Route(FileNameCommand);
    ASSERT_TRUE(body->CanAddObject());
    Select({{0, 0, 0, 0}, {0, 1, 0, 1}, {0, 2, 0, 2}});
    ClearMessages();
    InBox("表作成", {Key(VK_RETURN)});
    Route(MakeTableCommand);
    EXPECT_EQ(1u, Tables().size());
    EXPECT_EQ(DocumentBody::MaxObjectId, body->CountObjects());
    ASSERT_EQ(1u, ShownMessages().size());
    EXPECT_EQ("この文書ではこれ以上の表、図形、可変文字等を扱えません。", ShownMessages()[0].text);
}

} // namespace
