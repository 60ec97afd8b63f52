// The frame menu through the real router on documents formatted on the 360-dpi device, its
// dialogs answered as a person would.

#include "tests/editing/EditorTestSupport.h"
#include "tests/shell/DialogTestSupport.h"
#include "tests/document/GridTestSupport.h"
#include "tests/document/PictureTestSupport.h"
#include "tests/platform/ScratchFolder.h"
#include "tests/document/BodyTestSupport.h"

#include "document/AnchoredLayout.h"
#include "document/InlineSection.h"
#include "document/Layout.h"
#include "document/Page.h"
#include "document/FillFrame.h"
#include "document/FrameGrid.h"
#include "document/GridIterator.h"
#include "document/GridNode.h"
#include "document/TextFrame.h"
#include "document/DibPicture.h"
#include "document/PictureFrame.h"
#include "document/MetafileFrame.h"
#include "document/MetafilePicture.h"
#include "document/PageSetupSection.h"
#include "foundation/BorderTable.h"
#include "foundation/LineKind.h"
#include "platform/dialogs/FileDialog.h"
#include "platform/win32/Clipboard.h"
#include "shell/InsertFrameDialog.h"
#include "shell/LineKindDialog.h"
#include "editing/LayoutCommands.h"
#include "editing/MouseModeContext.h"
#include "editing/MouseModeTable.h"
#include "editing/MoveLineMode.h"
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

    // Undone with the caret in a cell: the window's selection leaves the flows that go.
    Route(UndoCommandId);
    EXPECT_EQ("abcdef", Text());
    EXPECT_TRUE(Tables().empty());
    ASSERT_NE(nullptr, Selections(window_)->First());
    EXPECT_EQ(document_->GetBody()->FirstMainFlow(), Selections(window_)->First()->GetFlow());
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
        PlainLineKind = plainLineKind_;
        CentredLineKind = centredLineKind_;
        InsertFrameMemory = {1, 1};
    }
    const int plainLineKind_ = PlainLineKind;
    const int centredLineKind_ = CentredLineKind;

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
    // Carets at the start of the cells' flows, then the select-frame mode.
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
    }
    // The cells, by their place in the grid's cell order, as the select-frame mode keeps them:
    // listed in that order, their frames marked selected, the shape computed.
    void SelectCellsAt(FrameGrid* grid, std::vector<int> places)
    {
        if (Context()->GetMode() != SelectFrameModeNumber)
            Route(SelectFrameModeCommand);
        SelectFrameMode frames(Context());
        frames.Clear();
        std::vector<GridNode*> cells;
        GridCellIterator it(grid);
        while (GridNode* cell = it.Next())
            cells.push_back(cell);
        for (int place : places)
        {
            Context()->FrameSelection()->Append(cells.at(size_t(place)));
            if (Frame* frame = cells.at(size_t(place))->GetFrame())
                frame->SetSelected(true);
        }
        frames.ComputeShape();
    }
    Frame* FrameAt(FrameGrid* grid, int place) const
    {
        GridCellIterator it(grid);
        GridNode* cell = it.Next();
        for (int n = 0; n < place && cell; ++n)
            cell = it.Next();
        return cell ? cell->GetFrame() : nullptr;
    }
    // The kind of the piece of the line at that position that starts at `from` along it.
    static int PieceKind(FrameGrid* grid, bool horizontal, int32_t position, int32_t from)
    {
        GridLineIterator lines(grid);
        while (GridLine* line = lines.Next())
        {
            if (line->IsHorizontal() != horizontal || line->Position() != position)
                continue;
            for (GridNode* node = line->First(); node; node = horizontal ? node->Right() : node->Down())
                if ((horizontal ? node->X() : node->Y()) == from)
                    return horizontal ? node->HorizontalLineKind() : node->VerticalLineKind();
        }
        return -1;
    }
    static int Style(int kind) { return kind > 0 ? GetLineKind(kind)->kind : -1; }
    // A caret at the start of the flow.
    void CaretIn(TextFlow* flow)
    {
        TextPos* start = flow->CreateStartPos();
        SelectionList* list = new SelectionList();
        list->AddSpan(start, start);
        delete start;
        Editor()->SetSelection(list);
    }
    MouseModeContext* Context() const { return document_->GetMouseModeContext(); }
    FrameGrid* Grid(InlineSection* table) const { return table->GetPage()->GetLayout()->Grid(); }
    std::vector<std::string> Cells(InlineSection* table) const { return Cells(Grid(table)); }
    std::vector<std::string> Cells(FrameGrid* grid) const
    {
        std::vector<std::string> cells;
        GridCellIterator it(grid);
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

// Rounding must not close a cell: an equalize that would shrink a strip of one-unit cells, or a
// split into more pieces than the cell has units, beeps and leaves the grid and the selection.
TEST_F(FrameSelectionTest, NarrowCellsRefuseAnEqualizeOrSplitThatWouldCloseThem)
{
    // Three columns about 11 wide, two rows; the first two cells of the top row joined and cut into
    // 20 columns, most one unit wide. Equal columns would shrink that strip to 17.
    InlineSection* table = Table("3", "2", "2.5", "10");
    ASSERT_NE(nullptr, table);
    FrameGrid* grid = Grid(table);
    SelectCellsAt(grid, {0, 1});
    InBox("領域合併", {Click(CombineBothRadio), Click(IDOK)});
    Route(FrameCombineCommand);
    SelectCellsAt(grid, {0});
    InBox("フレーム分割", {TypeInto(FirstNumberEdit, "20"), TypeInto(SecondNumberEdit, "1"), Key(VK_RETURN)});
    Route(FrameSplitCommand);
    ASSERT_EQ("", CheckGrid(grid));
    const std::vector<std::string> before = Cells(grid);
    ASSERT_EQ(24u, before.size());
    for (const char* radio : {"columns", "both"})
    {
        SCOPED_TRACE(radio);
        std::vector<int> all;
        for (size_t n = 0; n < before.size(); ++n)
            all.push_back(int(n));
        SelectCellsAt(grid, all);
        document_->GetBody()->SetModified(false);
        InBox("領域そろえ", {Click(std::string(radio) == "both" ? CombineBothRadio : CombineFirstRadio), Click(IDOK)});
        EXPECT_EQ(1, Beeps([] { Route(FrameAdjustCommand); }));
        EXPECT_EQ("", CheckGrid(grid));
        EXPECT_EQ(before, Cells(grid));
        EXPECT_EQ(int(before.size()), Context()->FrameSelection()->Count()) << "the selection is kept";
        EXPECT_FALSE(document_->GetBody()->IsModified());
    }

    struct Case
    {
        const char* width;
        const char* height;
        const char* columns;
        const char* rows;
    } splits[] = {
        {"1", "10", "30", "1"}, // 14 units wide
        {"10", "1", "1", "20"}, // 14 units high
    };
    for (const Case& c : splits)
    {
        SCOPED_TRACE(std::string(c.columns) + " x " + c.rows);
        InlineSection* narrow = Table("1", "1", c.width, c.height);
        ASSERT_NE(nullptr, narrow);
        SelectCellsAt(Grid(narrow), {0});
        const std::vector<std::string> one = Cells(narrow);
        InBox("フレーム分割", {TypeInto(FirstNumberEdit, c.columns), TypeInto(SecondNumberEdit, c.rows), Key(VK_RETURN)});
        EXPECT_EQ(1, Beeps([] { Route(FrameSplitCommand); }));
        EXPECT_EQ("", CheckGrid(Grid(narrow)));
        EXPECT_EQ(one, Cells(narrow));
    }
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

// The four outer sides and the inner edges each take a kind where the mask says; an edge two
// selected cells share is inner. Again repeats the kinds on another selection without asking.
TEST_F(FrameSelectionTest, LinesGoToTheEdgesTheDialogNames)
{
    InlineSection* table = Table("2", "2", "50.8", "25.4");
    ASSERT_NE(nullptr, table);
    FrameGrid* grid = Grid(table);
    const int innerBefore = PieceKind(grid, false, 360, 0);
    SelectCellsAt(grid, {0, 1});
    EXPECT_EQ(0, Query(FrameLinesCommand));
    InBox("フレーム線種", {Click(LineKindDialog::SingleItem), Click(LineKindDialog::DashedItem),
                          Click(FBorderDlg::VerticalInnerItem), Click(IDOK)});
    Route(FrameLinesCommand);
    EXPECT_EQ("", CheckGrid(grid));
    constexpr int Dashed = 1;
    EXPECT_EQ(Dashed, Style(PieceKind(grid, true, 0, 0)));      // top
    EXPECT_EQ(Dashed, Style(PieceKind(grid, true, 0, 360)));
    EXPECT_EQ(Dashed, Style(PieceKind(grid, true, 180, 0)));    // bottom of the selection
    EXPECT_EQ(Dashed, Style(PieceKind(grid, false, 0, 0)));     // left
    EXPECT_EQ(Dashed, Style(PieceKind(grid, false, 720, 0)));   // right
    EXPECT_EQ(innerBefore, PieceKind(grid, false, 360, 0));     // inner vertical: not asked for
    EXPECT_NE(Dashed, Style(PieceKind(grid, false, 0, 180)));   // the row below is not selected
    EXPECT_TRUE(document_->GetBody()->IsModified());

    SelectCellsAt(grid, {2, 3});
    Route(AgainCommandId);
    EXPECT_EQ("", CheckGrid(grid));
    EXPECT_EQ(Dashed, Style(PieceKind(grid, false, 0, 180)));
    EXPECT_EQ(Dashed, Style(PieceKind(grid, true, 360, 360)));
    EXPECT_EQ(innerBefore, PieceKind(grid, false, 360, 180));
}

// With lines selected in the move-line mode, frame-lines asks for one kind and gives it to them;
// again gives it to the lines selected then.
TEST_F(FrameSelectionTest, LinesOfTheLineSelectionTakeOneKind)
{
    InlineSection* table = Table("3", "1", "50.8", "25.4");
    ASSERT_NE(nullptr, table);
    FrameGrid* grid = Grid(table);
    Select({{0, 0, 0, 0}});
    Route(0x211B);  // move-line-mode
    auto selectLine = [&](int32_t x) {
        MoveLineMode::ClearLineSelection(Context());
        GridLineIterator lines(grid);
        while (GridLine* line = lines.Next())
            if (!line->IsHorizontal() && line->Position() == x)
                MoveLineMode::AddSegment(Context(), line, nullptr, nullptr);
    };
    selectLine(240);
    EXPECT_EQ(0, Query(FrameLinesCommand));
    InBox("選択線の線種設定", {Click(LineKindDialog::DashedItem), Click(IDOK)});
    Route(FrameLinesCommand);
    EXPECT_EQ("", CheckGrid(grid));
    EXPECT_EQ(1, Style(PieceKind(grid, false, 240, 0)));
    EXPECT_NE(1, Style(PieceKind(grid, false, 480, 0)));
    selectLine(480);
    Route(AgainCommandId);
    EXPECT_EQ(1, Style(PieceKind(grid, false, 480, 0)));
    EXPECT_NE(1, Style(PieceKind(grid, true, 0, 0)));
}

// The default kinds are asked for in their own captions; lines a split adds in a table take the
// table kind. Cancel keeps the kind.
TEST_F(FrameSelectionTest, DefaultLineKindsAreEditedAndUsedBySplit)
{
    InlineSection* table = Table("1", "1", "50.8", "25.4");
    ASSERT_NE(nullptr, table);
    const int plain = PlainLineKind;
    const int centred = CentredLineKind;
    InBox("既定線種の設定", {Key(VK_ESCAPE)});
    Route(FrameDefaultLinesCommand);
    EXPECT_EQ(plain, PlainLineKind);
    InBox("既定表線種の設定", {Click(LineKindDialog::DottedItem), Click(IDOK)});
    Route(FrameTableLinesCommand);
    EXPECT_EQ(plain, PlainLineKind);
    ASSERT_NE(centred, CentredLineKind);
    EXPECT_EQ(2, Style(CentredLineKind));

    SelectCells(table, {1});
    InBox("フレーム分割", {TypeInto(FirstNumberEdit, "2"), TypeInto(SecondNumberEdit, "1"), Key(VK_RETURN)});
    Route(FrameSplitCommand);
    EXPECT_EQ("", CheckGrid(Grid(table)));
    EXPECT_EQ(CentredLineKind, PieceKind(Grid(table), false, 360, 0));
}

// A picture read from a file, copied to another cell through the clipboard, then cut: the cut
// cell turns white and its picture is on the clipboard. A cut whose copy cannot reach the
// clipboard keeps the picture; a file that is no picture only beeps.
TEST_F(FrameSelectionTest, PicturesAreReadCopiedPastedAndCut)
{
    ScratchFolder folder;
    folder.WriteBytes("bad.bmp", "not a picture");
    InlineSection* table = Table("2", "1", "50.8", "25.4");
    ASSERT_NE(nullptr, table);
    FrameGrid* grid = Grid(table);
    auto readFile = [](const std::string& path) {
        InBox("図形読み込み", {TypeInto(pn::dialogs::FileDialog::kNameId, path.c_str()), Key(VK_RETURN)});
        Route(FrameReadFileCommand);
    };
    SelectCellsAt(grid, {0});
    EXPECT_EQ(1, Query(FrameCopyCommand));
    readFile(FixturePath("rgb24.bmp"));
    EXPECT_EQ("", CheckGrid(grid));
    ASSERT_EQ(ContentBitmap, FrameAt(grid, 0)->ContentType());
    EXPECT_EQ(7, static_cast<PictureFrame*>(FrameAt(grid, 0))->Picture()->Width());
    EXPECT_TRUE(FrameAt(grid, 0)->IsSelected());

    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    EXPECT_EQ(0, Query(FrameCopyCommand));
    Route(FrameCopyCommand);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
    SelectCellsAt(grid, {1});
    EXPECT_EQ(0, Query(FramePasteCommand));
    Route(FramePasteCommand);
    EXPECT_EQ("", CheckGrid(grid));
    ASSERT_EQ(ContentBitmap, FrameAt(grid, 1)->ContentType());
    EXPECT_EQ(5, static_cast<PictureFrame*>(FrameAt(grid, 1))->Picture()->Height());

    SelectCellsAt(grid, {0});
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    Route(FrameCutCommand);
    ASSERT_EQ(ContentFill, FrameAt(grid, 0)->ContentType());
    EXPECT_EQ(0, static_cast<FillFrame*>(FrameAt(grid, 0))->Pattern());
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));

    // Another program holds the clipboard open.
    SelectCellsAt(grid, {1});
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(1, Beeps([] { Route(FrameCutCommand); }));
    CloseClipboard();
    EXPECT_EQ(ContentBitmap, FrameAt(grid, 1)->ContentType());

    SelectCellsAt(grid, {0});
    EXPECT_EQ(1, Beeps([&] { readFile(folder.Program("bad.bmp")); }));
    EXPECT_EQ(ContentFill, FrameAt(grid, 0)->ContentType());
    EXPECT_EQ("", CheckGrid(grid));
}

// A frame whose text has nowhere else to go is not replaced.
TEST_F(FrameSelectionTest, TheOnlyFrameOfAFlowWithTextIsKept)
{
    InlineSection* table = Table("2", "1", "50.8", "25.4");
    ASSERT_NE(nullptr, table);
    CaretIn(table->FlowAt(1));
    Type("x");
    SelectCellsAt(Grid(table), {0});
    ClearMessages();
    Route(FrameCutCommand);
    Route(FrameFillCommand);
    ASSERT_EQ(2u, ShownMessages().size());
    EXPECT_EQ("この操作を行うと、対象となる文の行き先がなくなります。文の内容を削除してから再度操作してください。",
              ShownMessages()[0].text);
    EXPECT_EQ(ContentText, FrameAt(Grid(table), 0)->ContentType());
}

// Two filled cells get a new flow each, with a table's margins; the second one's flow is selected.
TEST_F(FrameSelectionTest, NewFlowGivesEachCellAFlowAndSelectsTheLast)
{
    InlineSection* table = Table("2", "1", "50.8", "25.4");
    ASSERT_NE(nullptr, table);
    FrameGrid* grid = Grid(table);
    SelectCellsAt(grid, {0, 1});
    InBox("塗りつぶし", {Click(IDOK)});
    Route(FrameFillCommand);
    ASSERT_EQ(ContentFill, FrameAt(grid, 1)->ContentType());
    Route(FrameNewFlowCommand);
    EXPECT_EQ("", CheckGrid(grid));
    Layout* layout = table->GetPage()->GetLayout();
    std::vector<TextFlow*> flows;
    for (int place = 0; place < 2; ++place)
    {
        Frame* frame = FrameAt(grid, place);
        ASSERT_EQ(ContentText, frame->ContentType());
        EXPECT_TRUE(frame->IsSelected());
        EXPECT_EQ(FrameMargins(0, 0, 30, 30), frame->GetMargins());
        flows.push_back(table->FlowAt(layout->FlowNumberOf(static_cast<TextFrame*>(frame))));
        ASSERT_NE(nullptr, flows.back());
    }
    EXPECT_NE(flows[0], flows[1]);
    ASSERT_NE(nullptr, Selections(window_)->First());
    EXPECT_EQ(flows[1], Selections(window_)->First()->GetFlow());
}

// On a page the new flow's frame keeps wider side margins than in a table.
TEST_F(FrameSelectionTest, NewFlowOnAPageKeepsThePageMargins)
{
    Open("ab");
    FrameGrid* grid = document_->GetBody()->FirstPage()->GetLayout()->Grid();
    Route(SelectFrameModeCommand);
    ASSERT_TRUE(SelectFrameMode(Context()).IsSingleCell());
    InBox("フレーム分割", {TypeInto(FirstNumberEdit, "2"), TypeInto(SecondNumberEdit, "1"), Key(VK_RETURN)});
    Route(FrameSplitCommand);
    ASSERT_EQ(2u, Cells(grid).size());
    SelectCellsAt(grid, {1});
    Route(FrameNewFlowCommand);
    EXPECT_EQ("", CheckGrid(grid));
    Frame* frame = FrameAt(grid, 1);
    ASSERT_EQ(ContentText, frame->ContentType());
    EXPECT_EQ(FrameMargins(0, 0, 60, 60), frame->GetMargins());
    EXPECT_NE(document_->GetBody()->FirstMainFlow(), Selections(window_)->First()->GetFlow());
    EXPECT_EQ("ab", Text());
}

// Rows copied below grow the table; columns inserted without growing keep its width.
TEST_F(FrameSelectionTest, InsertCopiesTheStripsOfTheSelection)
{
    InlineSection* table = Table("2", "2", "50.8", "25.4");
    ASSERT_NE(nullptr, table);
    AnchoredLayout* object = Tables().front();
    FrameGrid* grid = Grid(table);
    SelectCellsAt(grid, {0});
    EXPECT_EQ(0, Query(FrameInsertCommand));
    InBox("領域挿入", {Click(InsertBelowRadio), TypeInto(InsertCountEdit, "2"), Click(IDOK)});
    Route(FrameInsertCommand);
    EXPECT_EQ("", CheckGrid(grid));
    EXPECT_EQ(8u, Cells(table).size());
    EXPECT_EQ(720, object->Height());
    EXPECT_EQ(720, object->Width());
    for (int place = 0; place < 8; ++place)
        EXPECT_EQ(ContentText, FrameAt(grid, place)->ContentType());

    SelectCellsAt(grid, {0});
    InBox("領域挿入", {Click(InsertRightRadio), TypeInto(InsertCountEdit, "1"), Click(InsertExpandCheck), Click(IDOK)});
    Route(FrameInsertCommand);
    EXPECT_EQ("", CheckGrid(grid));
    EXPECT_EQ(720, object->Width());
    EXPECT_EQ(12u, Cells(table).size());
    EXPECT_EQ("0,0-240,180", Cells(table).front());

    InBox("領域挿入", {Key(VK_ESCAPE)});
    SelectCellsAt(grid, {0});
    Route(FrameInsertCommand);
    EXPECT_EQ(12u, Cells(table).size());
}

// What the frame menu offers for each kind of selection.
TEST_F(FrameSelectionTest, TheMenuFollowsTheSelection)
{
    InlineSection* table = Table("2", "2", "50.8", "25.4");
    ASSERT_NE(nullptr, table);
    FrameGrid* grid = Grid(table);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    const int ids[] = {FrameMarginCommand,   FrameLinesCommand,  FrameDefaultLinesCommand, FrameCutCommand,
                       FrameCopyCommand,     FramePasteCommand,  FrameNewFlowCommand,      FrameInsertCommand,
                       FrameDeleteCommand,   FrameSplitCommand,  FrameCombineCommand,      MakeTableCommand};
    auto states = [&] {
        std::string text;
        for (int id : ids)
            text += char('0' + (Query(id) & 1));
        return text;
    };
    // Outside the select-frame mode only the default kinds and make-table are offered.
    EXPECT_EQ("110111111110", states());
    SelectCellsAt(grid, {0});
    EXPECT_EQ("000011000000", states());
    // Two cells of two rows and two columns: no rectangle, but strips.
    SelectCellsAt(grid, {0, 3});
    EXPECT_EQ("000111000110", states());
    EXPECT_EQ(1, Query(0x15FF));
    // The clipboard holds a picture.
    SelectCellsAt(grid, {0});
    const std::string picture = FixturePath("rgb24.bmp");
    InBox("図形読み込み", {TypeInto(pn::dialogs::FileDialog::kNameId, picture.c_str()), Key(VK_RETURN)});
    Route(FrameReadFileCommand);
    Route(FrameCopyCommand);
    EXPECT_EQ("000000000000", states());
    // A grayed command beeps.
    SelectFrameMode(Context()).Clear();
    EXPECT_EQ(1, Beeps([] { Route(FrameSplitCommand); }));
}

// None of the frame commands is a step of its own in the undo history: one undo takes the table
// away with what they changed in it.
TEST_F(FrameSelectionTest, FrameChangesAreNoStepsOfTheirOwn)
{
    InlineSection* table = Table("2", "1", "50.8", "25.4");
    ASSERT_NE(nullptr, table);
    SelectCellsAt(Grid(table), {1});
    InBox("塗りつぶし", {Click(IDOK)});
    Route(FrameFillCommand);
    InBox("フレーム分割", {TypeInto(FirstNumberEdit, "2"), TypeInto(SecondNumberEdit, "1"), Key(VK_RETURN)});
    SelectCellsAt(Grid(table), {0});
    Route(FrameSplitCommand);
    EXPECT_EQ(3u, Cells(table).size());
    Route(UndoCommandId);
    EXPECT_TRUE(Tables().empty());
    EXPECT_EQ("ab", Text());
    EXPECT_EQ(1, Query(UndoCommandId) & 1);
}

// A metafile on the clipboard goes into every selected cell, each with a metafile of its own.
TEST_F(FrameSelectionTest, PastingAMetafileGivesEachCellItsOwnCopy)
{
    InlineSection* table = Table("2", "1", "50.8", "25.4");
    ASSERT_NE(nullptr, table);
    FrameGrid* grid = Grid(table);
    HDC recorder = CreateMetaFileA(nullptr);
    SelectObject(recorder, GetStockObject(BLACK_BRUSH));
    Rectangle(recorder, 0, 0, 50, 50);
    std::unique_ptr<MetafilePicture> picture(
        MetafilePicture::Adopt(new METAFILEPICT{MM_ANISOTROPIC, 2000, 1000, CloseMetaFile(recorder)}));
    ASSERT_TRUE(picture->CopyToClipboard());
    SelectCellsAt(grid, {0, 1});
    EXPECT_EQ(0, Query(FramePasteCommand));
    Route(FramePasteCommand);
    EXPECT_EQ("", CheckGrid(grid));
    ASSERT_EQ(ContentMetafile, FrameAt(grid, 0)->ContentType());
    ASSERT_EQ(ContentMetafile, FrameAt(grid, 1)->ContentType());
    const METAFILEPICT* first = static_cast<MetafileFrame*>(FrameAt(grid, 0))->Picture()->Record();
    const METAFILEPICT* second = static_cast<MetafileFrame*>(FrameAt(grid, 1))->Picture()->Record();
    EXPECT_EQ(2000, first->xExt);
    EXPECT_NE(first->hMF, second->hMF);
    EXPECT_TRUE(FrameAt(grid, 1)->IsSelected());
}

// The header and footer regions of the paper keep their strips and shape.
TEST_F(FrameSelectionTest, ThePaperMarginGridRefusesStripAndShapeCommands)
{
    Open("ab");
    FrameGrid* grid = document_->GetBody()->GetPageSetupSection()->GetLayout()->Grid();
    ASSERT_NE(nullptr, grid);
    const std::pair<int, const char*> cases[] = {
        {FrameInsertCommand, "頁余白領域に対する挿入はできません"},
        {FrameDeleteCommand, "頁余白領域に対する削除はできません"},
        {FrameCombineCommand, "頁余白領域に対する合併はできません"},
        {FrameAdjustCommand, "頁余白領域に対する揃えはできません"},
    };
    const size_t cells = Cells(grid).size();
    for (const auto& c : cases)
    {
        SelectCellsAt(grid, {0});
        ASSERT_EQ(0, Query(c.first)) << c.second;
        ClearMessages();
        Route(c.first);
        ASSERT_EQ(1u, ShownMessages().size()) << c.second;
        EXPECT_EQ(c.second, ShownMessages()[0].text);
        EXPECT_EQ(16u, ShownMessages()[0].type);
        EXPECT_EQ(cells, Cells(grid).size());
    }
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

namespace {

// Page counts once formatting has settled, live and after a save and reopen.
class SettledPagesTest : public FrameSelectionTest
{
protected:
    static std::string PageCounts(Document* document)
    {
        DocumentBody* body = document->GetBody();
        while (body->FormatIdleStep())
            ;
        std::string counts;
        for (Section* section = body->FirstSection(); section; section = body->NextSection(section))
            counts += std::to_string(section->GetPageCount()) + " ";
        return counts;
    }
    std::string ReopenedPageCounts()
    {
        document_->SetPath(folder_.Program("settled.pn").c_str());
        document_->GetBody()->SetModified(true);
        document_->SaveBusy();
        Document* again = AddDocument(Document::Open(folder_.Program("settled.pn").c_str()));
        if (!again)
            return "refused";
        const std::string counts = PageCounts(again);
        RemoveDocument(again);
        return counts;
    }
    int MainParagraphs() const
    {
        int count = 0;
        for (Paragraph* p = document_->GetBody()->FirstMainFlow()->FirstParagraph(); p; p = p->Next())
            ++count;
        return count;
    }
    // Three pages of text.
    void OpenLongText()
    {
        std::string text;
        for (int n = 0; n < 60; ++n)
            text += "long paragraph of text that fills a line or two on the page and some more words here\n";
        Open(text.c_str());
    }
    ScratchFolder folder_;
};

// The body frame split into chained cells: when one goes, the others take all the text and the
// pages it needs at once, not only after the next edit; also when the one that goes is the last
// of its page, behind frames whose text stays as it was.
TEST_F(SettledPagesTest, AFrameOfAFlowCutOrGivenANewFlowLeavesItsTextToTheOthers)
{
    const struct
    {
        const char* rows;
        int place;
    } cases[] = {{"2", 0}, {"2", 1}, {"3", 2}};
    for (const int command : {FrameCutCommand, FrameNewFlowCommand})
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::to_string(command) + ": cell " + std::to_string(c.place) + " of " + c.rows);
            OpenLongText();
            FrameGrid* grid = document_->GetBody()->FirstPage()->GetLayout()->Grid();
            Route(SelectFrameModeCommand);
            InBox("フレーム分割", {TypeInto(FirstNumberEdit, "1"), TypeInto(SecondNumberEdit, c.rows), Key(VK_RETURN)});
            Route(FrameSplitCommand);
            ASSERT_EQ(size_t(std::stoi(c.rows)), Cells(grid).size());
            const std::string split = PageCounts(document_);
            SelectCellsAt(grid, {c.place});
            Route(command);
            const std::string live = PageCounts(document_);
            EXPECT_NE(split, live) << "less room takes more pages";
            EXPECT_EQ(ReopenedPageCounts(), live);
        }
}

// Frames that each could go alone but together would take a flow's text with them are kept:
// a new flow or a fill on every frame of the body's text, the deletion of the row that holds
// its only frame, and a combine that would keep a filled cell and drop that frame. The body is
// split in two rows first, one of them filled where a case asks.
TEST_F(SettledPagesTest, FramesThatWouldTakeAFlowsTextAwayAreKept)
{
    struct Case
    {
        const char* what;
        int filled;
        std::vector<int> selected;
        int command;
        const char* box;
        int choice;
    } cases[] = {
        {"a new flow on both cells", -1, {0, 1}, FrameNewFlowCommand, nullptr, 0},
        {"a fill of both cells", -1, {0, 1}, FrameFillCommand, nullptr, 0},
        {"the upper row deleted, the lower filled", 1, {0}, FrameDeleteCommand, "領域削除", RemoveRowsRadio},
        {"both combined, the upper filled", 0, {0, 1}, FrameCombineCommand, "領域合併", CombineBothRadio},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        OpenLongText();
        FrameGrid* grid = document_->GetBody()->FirstPage()->GetLayout()->Grid();
        Route(SelectFrameModeCommand);
        InBox("フレーム分割", {TypeInto(FirstNumberEdit, "1"), TypeInto(SecondNumberEdit, "2"), Key(VK_RETURN)});
        Route(FrameSplitCommand);
        ASSERT_EQ(2u, Cells(grid).size());
        if (c.filled >= 0)
        {
            SelectCellsAt(grid, {c.filled});
            InBox("塗りつぶし", {Click(IDOK)});
            Route(FrameFillCommand);
        }
        const int paragraphs = MainParagraphs();
        SelectCellsAt(grid, c.selected);
        ClearMessages();
        if (c.box)
            InBox(c.box, {Click(c.choice), Click(IDOK)});
        Route(c.command);
        ASSERT_EQ(1u, ShownMessages().size());
        EXPECT_EQ("この操作を行うと、対象となる文の行き先がなくなります。文の内容を削除してから再度操作してください。",
                  ShownMessages()[0].text);
        EXPECT_EQ(2u, Cells(grid).size());
        EXPECT_EQ(paragraphs, MainParagraphs());
        int textFrames = 0;
        GridCellIterator cells(grid);
        while (GridNode* cell = cells.Next())
            textFrames += cell->GetFrame()->ContentType() == ContentText;
        EXPECT_EQ(c.filled >= 0 ? 1 : 2, textFrames);
    }
}

// A combine of one direction over lines that do not meet: a line that ends on one that goes
// goes too, so the whole range may become its top-left cell. The body is split in two columns
// (rows) and those in two and three rows (columns); with the top-left cell filled, the main text
// would lose every frame it has, and the combine is refused with its text kept.
TEST_F(SettledPagesTest, ACombineOverRaggedLinesThatWouldTakeTheTextAwayIsRefused)
{
    const struct
    {
        const char* what;
        bool columnsFirst;
        int radio;
        bool filled;
    } cases[] = {
        {"ragged rows, the cells of each row combined", true, CombineSecondRadio, true},
        {"ragged columns, the cells of each column combined", false, CombineFirstRadio, true},
        {"ragged rows, nothing filled", true, CombineSecondRadio, false},
        {"ragged columns, nothing filled", false, CombineFirstRadio, false},
    };
    auto placeOf = [](FrameGrid* grid, GridPoint point) {
        int place = 0;
        GridCellIterator cells(grid);
        while (GridNode* cell = cells.Next())
        {
            if (cell == grid->CellAt(point))
                return place;
            ++place;
        }
        return -1;
    };
    auto split = [this](const char* columns, const char* rows) {
        InBox("フレーム分割", {TypeInto(FirstNumberEdit, columns), TypeInto(SecondNumberEdit, rows), Key(VK_RETURN)});
        Route(FrameSplitCommand);
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        OpenLongText();
        FrameGrid* grid = document_->GetBody()->FirstPage()->GetLayout()->Grid();
        const GridPoint extent = grid->Extent();
        Route(SelectFrameModeCommand);
        // The two halves, then each divided the other way, at different places.
        const GridPoint first = c.columnsFirst ? GridPoint{extent.x / 4, extent.y / 2} : GridPoint{extent.x / 2, extent.y / 4};
        const GridPoint second =
            c.columnsFirst ? GridPoint{extent.x * 3 / 4, extent.y / 2} : GridPoint{extent.x / 2, extent.y * 3 / 4};
        split(c.columnsFirst ? "2" : "1", c.columnsFirst ? "1" : "2");
        SelectCellsAt(grid, {placeOf(grid, first)});
        split(c.columnsFirst ? "1" : "2", c.columnsFirst ? "2" : "1");
        SelectCellsAt(grid, {placeOf(grid, second)});
        split(c.columnsFirst ? "1" : "3", c.columnsFirst ? "3" : "1");
        ASSERT_EQ(5u, Cells(grid).size()) << DumpGrid(grid);
        if (c.filled)
        {
            SelectCellsAt(grid, {placeOf(grid, GridPoint{1, 1})});
            InBox("塗りつぶし", {Click(IDOK)});
            Route(FrameFillCommand);
        }
        const int paragraphs = MainParagraphs();
        SelectCellsAt(grid, {0, 1, 2, 3, 4});
        ClearMessages();
        InBox("領域合併", {Click(c.radio), Click(IDOK)});
        Route(FrameCombineCommand);
        EXPECT_EQ(paragraphs, MainParagraphs());
        if (c.filled)
        {
            ASSERT_EQ(1u, ShownMessages().size());
            EXPECT_EQ("この操作を行うと、対象となる文の行き先がなくなります。文の内容を削除してから再度操作してください。",
                      ShownMessages()[0].text);
            EXPECT_EQ(5u, Cells(grid).size());
        }
        else
        {
            EXPECT_TRUE(ShownMessages().empty());
            EXPECT_EQ(1u, Cells(grid).size()) << DumpGrid(grid);
            EXPECT_EQ(ContentText, grid->TopBorder()->First()->GetFrame()->ContentType());
        }
    }
}

// A section added on a layout that continues the main flow, which ends before it: its page
// shows nothing and goes, as it does when the file is opened again.
TEST_F(SettledPagesTest, ASectionThatOnlyShowsAFlowPastItsEndGoes)
{
    OpenLongText();
    DocumentBody* body = document_->GetBody();
    body->AddSectionOnLayout(ChainedTextLayout(body, 2), 1);
    body->LastSection()->SetFlowAt(1, body->FirstMainFlow());
    body->FormatAll();
    EXPECT_EQ(1, body->SectionCount());
    EXPECT_EQ(ReopenedPageCounts(), PageCounts(document_));
}

} // namespace
