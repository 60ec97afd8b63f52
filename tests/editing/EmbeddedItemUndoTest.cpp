// Undo and redo of edits that make, cut, paste or delete a table while other edits change the
// text in its cells (and in the header, the footer and the frames of the page): undoing
// everything and redoing everything gives back every flow as it was at each place of the
// history, and the file the document writes.
#include "tests/editing/EditorTestSupport.h"
#include "tests/document/FormattedStateSupport.h"
#include "tests/shell/DialogTestSupport.h"

#include "document/AnchoredLayout.h"
#include "document/Frame.h"
#include "document/FrameGrid.h"
#include "document/GridIterator.h"
#include "document/GridNode.h"
#include "document/InlineSection.h"
#include "document/Layout.h"
#include "document/Page.h"
#include "document/PageSetupSection.h"
#include "editing/LayoutCommands.h"
#include "editing/MouseModeContext.h"
#include "editing/SelectFrameMode.h"
#include "editing/UndoHistory.h"
#include "resources/Resources.h"
#include "shell/MakeTableDialog.h"
#include "shell/NumberEntryDialog.h"

#include <functional>
#include <map>

using namespace dialogtest;

namespace {

constexpr int CommandUndoOneStep = 0x2100;
constexpr int CommandUndo = 0x2101;
constexpr int CommandRedoOneStep = 0x2102;
constexpr int CommandRedo = 0x2103;
constexpr int CommandCut = 0x2104;
constexpr int CommandPaste = 0x2106;
constexpr int CommandDeleteBackwardChar = 0x2113;
constexpr int SelectTextModeCommand = 0x2119;
constexpr int SelectFrameModeCommand = 0x211C;

class EmbeddedItemUndoTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        ASSERT_TRUE(RegisterResources());
    }

    DocumentBody* Body() const { return document_->GetBody(); }
    UndoHistory* History() const { return Body()->GetUndoHistory(); }

    // A table of columns x rows made by the command at a caret in the flow; its section.
    InlineSection* MakeTable(TextFlow* flow, int offset, const char* columns, const char* rows)
    {
        TextPos at(flow->FirstParagraph(), flow->FirstParagraph()->RawOfOffset(offset));
        SelectionList* list = new SelectionList();
        list->AddSpan(&at, &at);
        Editor()->SetSelection(list);
        InBox("表作成", {TypeInto(MakeTableColumnsEdit, columns), TypeInto(MakeTableRowsEdit, rows),
                        TypeInto(MakeTableWidthEdit, "50.8"), TypeInto(MakeTableHeightEdit, "25.4"),
                        Key(VK_RETURN)});
        Route(MakeTableCommand);
        Note();
        const CharCode code = flow->FirstParagraph()->CodeAt(offset);
        AnchoredObject* object = IsObjectCode(code) ? Body()->FindObject(ObjectIdFromCode(code)) : nullptr;
        if (!object || object->Kind() != AnchoredLayout::KindLayout)
            return nullptr;
        return static_cast<AnchoredLayout*>(object)->GetInlineSection();
    }
    InlineSection* MakeTable(const char* columns, const char* rows)
    {
        return MakeTable(Body()->FirstMainFlow(), 1, columns, rows);
    }

    // Typed at the end of the flow, one group per character.
    void TypeIn(TextFlow* flow, const char* text)
    {
        TextPos* end = flow->CreateEndPos();
        SelectionList* list = new SelectionList();
        list->AddSpan(end, end);
        delete end;
        Editor()->SetSelection(list);
        for (const char* c = text; *c; ++c)
        {
            TypeBytes({*c});
            Note();
        }
    }

    // The range of the main flow's first paragraph selected, then the command.
    void OnMainRange(int from, int to, int command)
    {
        Select({{0, from, 0, to}});
        Route(command);
        Note();
    }

    // In the select-frame mode, the second cell of the first page's grid alone selected.
    bool SelectSecondCellOfThePage()
    {
        FrameGrid* grid = Body()->FirstPage()->GetLayout()->Grid();
        MouseModeContext* context = document_->GetMouseModeContext();
        SelectFrameMode frames(context);
        frames.Clear();
        GridCellIterator cells(grid);
        cells.Next();
        GridNode* second = cells.Next();
        if (!second)
            return false;
        context->FrameSelection()->Append(second);
        second->GetFrame()->SetSelected(true);
        frames.ComputeShape();
        return true;
    }

    // The page's one frame split in two columns, the second given a flow of its own; that flow.
    TextFlow* FrameWithAFlowOfItsOwn()
    {
        Route(SelectFrameModeCommand);
        InBox("フレーム分割", {TypeInto(FirstNumberEdit, "2"), TypeInto(SecondNumberEdit, "1"), Key(VK_RETURN)});
        Route(FrameSplitCommand);
        if (!SelectSecondCellOfThePage())
            return nullptr;
        Route(FrameNewFlowCommand);
        Route(SelectTextModeCommand);
        SelectionList* list = Selections(window_);
        TextFlow* flow = list->First() ? list->First()->GetFlow() : nullptr;
        return flow != Body()->FirstMainFlow() ? flow : nullptr;
    }

    // Every flow's text at the history's place now.
    void Note() { states_[History()->GetPosition()] = EveryFlowText(Body()); }

    // Undone one step at a time to the start, then redone to the end: at each place every flow is
    // as it was there, and at the end nothing is left to redo.
    void ExpectEveryPlaceGivenBack()
    {
        const int end = History()->GetPosition();
        ASSERT_EQ(end, History()->GetEnd());
        for (int round = 0; round < 2; ++round)
        {
            while (Query(CommandUndoOneStep) == 0)
            {
                Route(CommandUndoOneStep);
                ExpectAsNoted("after an undo");
            }
            EXPECT_EQ(History()->GetStart(), History()->GetPosition());
            while (Query(CommandRedoOneStep) == 0)
            {
                Route(CommandRedoOneStep);
                ExpectAsNoted("after a redo");
            }
            EXPECT_EQ(end, History()->GetPosition());
            EXPECT_EQ(1, Query(CommandRedoOneStep));
        }
    }
    void ExpectAsNoted(const char* when)
    {
        const int position = History()->GetPosition();
        auto noted = states_.find(position);
        ASSERT_NE(noted, states_.end()) << when << " at " << position;
        EXPECT_EQ(noted->second, EveryFlowText(Body())) << when << " at " << position;
    }

    std::map<int, std::string> states_;
};

TEST_F(EmbeddedItemUndoTest, TheTextTypedInATableComesBackWithTheRedoneTable)
{
    Open("abc");
    Note();
    InlineSection* table = MakeTable("2", "1");
    ASSERT_NE(nullptr, table);
    TypeIn(table->FlowAt(1), "AB");
    const std::string typed = EveryFlowText(Body());
    Route(CommandUndo);
    Route(CommandUndo);
    EXPECT_EQ(0, Body()->CountObjects());
    Route(CommandRedo);
    EXPECT_EQ(0, Query(CommandRedo));
    Route(CommandRedo);
    EXPECT_EQ(typed, EveryFlowText(Body()));
    EXPECT_EQ(1, Query(CommandRedo));
}

// Each case's edits, the history's place noted after each; then undone and redone throughout,
// and the file written at the end is the one written before.
TEST_F(EmbeddedItemUndoTest, EveryPlaceOfTheHistoryIsGivenBack)
{
    auto cells = [](InlineSection* table) {
        std::vector<TextFlow*> flows;
        for (int slot = 1; table && slot <= table->SlotCount(); ++slot)
            flows.push_back(table->FlowAt(slot));
        return flows;
    };
    auto tableAt = [this](int offset) {
        const CharCode code = Body()->FirstMainFlow()->FirstParagraph()->CodeAt(offset);
        AnchoredObject* object = IsObjectCode(code) ? Body()->FindObject(ObjectIdFromCode(code)) : nullptr;
        return object ? static_cast<AnchoredLayout*>(object)->GetInlineSection() : nullptr;
    };
    const struct
    {
        const char* name;
        std::function<void()> edits;
    } cases[] = {
        {"text in every cell of a 3 x 2 table",
         [&] {
             char letter = 'p';
             for (TextFlow* cell : cells(MakeTable("3", "2")))
             {
                 const char text[] = {letter++, 0};
                 TypeIn(cell, text);
             }
         }},
        {"a table in a cell of a table, text in both",
         [&] {
             std::vector<TextFlow*> outer = cells(MakeTable("2", "1"));
             TypeIn(outer.at(0), "xy");
             std::vector<TextFlow*> inner = cells(MakeTable(outer.at(0), 1, "1", "2"));
             TypeIn(inner.at(1), "in");
             TypeIn(outer.at(1), "z");
         }},
        {"a table cut and pasted twice, text typed in it before and after",
         [&] {
             TypeIn(cells(MakeTable("2", "2")).at(3), "AB");
             OnMainRange(1, 2, CommandCut);
             OnMainRange(2, 2, CommandPaste);
             OnMainRange(0, 0, CommandPaste);
             TypeIn(cells(tableAt(0)).at(0), "C");
         }},
        {"a table deleted with the characters around it",
         [&] {
             TypeIn(cells(MakeTable("1", "2")).at(0), "AB");
             OnMainRange(0, 3, CommandDeleteBackwardChar);
         }},
        {"a table's making undone, then a new edit in its place",
         [&] {
             TypeIn(cells(MakeTable("2", "1")).at(0), "AB");
             Route(CommandUndo);
             Route(CommandUndo);
             TypeIn(Body()->FirstMainFlow(), "new");
         }},
        {"a table in a frame of the page with a flow of its own, text in both",
         [&] {
             TextFlow* frame = FrameWithAFlowOfItsOwn();
             ASSERT_NE(nullptr, frame);
             // Frames are made outside the history: the place before any edit has the new frame.
             Note();
             TypeIn(frame, "fr");
             TypeIn(cells(MakeTable(frame, 1, "2", "1")).at(1), "AB");
             TypeIn(frame, "x");
         }},
        {"text in the header, the footer and the main flow around a table",
         [&] {
             PageSetupSection* paper = Body()->GetPageSetupSection();
             ASSERT_EQ(2, paper->SlotCount());
             for (int slot = 1; slot <= paper->SlotCount(); ++slot)
                 TypeIn(paper->FlowAt(slot), "H");
             TypeIn(cells(MakeTable("2", "1")).at(1), "AB");
             TypeIn(Body()->FirstMainFlow(), "end");
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Open("abc");
        states_.clear();
        Note();
        c.edits();
        const std::string bytes = BodyBytes(Body());
        ExpectEveryPlaceGivenBack();
        EXPECT_EQ(bytes, BodyBytes(Body()));
    }
}

// A table's making undone, the flow that held it then goes for good with its frame: nothing of
// the table can come back, and the changes in its cells go with the making.
TEST_F(EmbeddedItemUndoTest, TheChangesInTheCellsGoWithAMakingThatCannotComeBack)
{
    Open("abc");
    TextFlow* frame = FrameWithAFlowOfItsOwn();
    ASSERT_NE(nullptr, frame);
    TypeIn(frame, "f");
    InlineSection* table = MakeTable(frame, 1, "2", "1");
    ASSERT_NE(nullptr, table);
    TypeIn(table->FlowAt(2), "AB");
    TypeIn(Body()->FirstMainFlow(), "x");
    while (Query(CommandUndoOneStep) == 0)
        Route(CommandUndoOneStep);
    ASSERT_TRUE(frame->IsEmpty());

    Route(SelectFrameModeCommand);
    ASSERT_TRUE(SelectSecondCellOfThePage());
    InBox("塗りつぶし", {Click(IDOK)});
    Route(FrameFillCommand);
    Route(SelectTextModeCommand);
    // Only the typing in the main flow is left to redo.
    ASSERT_EQ(0, Query(CommandRedoOneStep));
    Route(CommandRedoOneStep);
    EXPECT_EQ("abcx", Text());
    EXPECT_EQ(1, Query(CommandRedoOneStep));
    EXPECT_EQ(0, Query(CommandUndoOneStep));
    EXPECT_EQ(0, Body()->CountObjects());
}

} // namespace
