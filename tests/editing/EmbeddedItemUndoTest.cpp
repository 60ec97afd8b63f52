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
#include "editing/CharacterCommands.h"
#include "editing/LayoutCommands.h"
#include "editing/MouseModeContext.h"
#include "editing/SelectFrameMode.h"
#include "editing/UndoHistory.h"
#include "foundation/AttributeAccess.h"
#include "foundation/MarkTable.h"
#include "foundation/StoredPos.h"
#include "resources/Resources.h"
#include "shell/MakeTableDialog.h"
#include "shell/NumberEntryDialog.h"
#include "shell/SetMarkDlg.h"

#include <algorithm>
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
constexpr int MakeMarkCommand = 0x221F;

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

    // The spans selected, each in its flow's first paragraph, made a bookmark of that name with
    // the make-mark command.
    struct MarkedSpan
    {
        TextFlow* flow;
        int from;
        int to;
    };
    void MarkSpans(const char* name, std::vector<MarkedSpan> spans)
    {
        SelectionList* list = new SelectionList();
        for (auto it = spans.rbegin(); it != spans.rend(); ++it)
        {
            Paragraph* p = it->flow->FirstParagraph();
            TextPos anchor(p, p->RawOfOffset(it->from));
            TextPos caret(p, p->RawOfOffset(it->to));
            list->AddSpan(&anchor, &caret);
        }
        Editor()->SetSelection(list);
        InBox("しおり登録", {TypeInto(SetMarkDlg::NameItem, name), Key(VK_RETURN)});
        Route(MakeMarkCommand);
    }

    // The document's bookmarks by name, each range as its flow's place among every flow and its
    // ends as paragraph number and offset, in the bookmark's order.
    std::string Bookmarks() const
    {
        const std::vector<TextFlow*> flows = EveryFlow(Body());
        std::vector<std::string> marks;
        for (int index = 1; index < TheMarkTable->NextFree(); ++index)
        {
            Bookmark* entry = TheMarkTable->At(index);
            if (!entry->InUse() || entry->document != document_)
                continue;
            std::string text = std::string(entry->name) + ":";
            for (Selection* s = entry->ranges ? entry->ranges->First() : nullptr; s;
                 s = static_cast<Selection*>(s->Next()))
            {
                const auto flow = std::find(flows.begin(), flows.end(), s->Anchor()->Flow());
                const StoredPos anchor = StoredPos::FromTextPos(s->Anchor());
                const StoredPos caret = StoredPos::FromTextPos(s->Caret());
                text += " flow " + (flow == flows.end() ? std::string("?") : std::to_string(flow - flows.begin() + 1)) +
                        " " + std::to_string(anchor.ParagraphNumber()) + ":" + std::to_string(anchor.Offset()) + "-" +
                        std::to_string(caret.ParagraphNumber()) + ":" + std::to_string(caret.Offset());
            }
            marks.push_back(text);
        }
        std::sort(marks.begin(), marks.end());
        std::string all;
        for (const std::string& mark : marks)
            all += mark + "\n";
        return all;
    }

    // Every flow's text at the history's place now, and from the place bookmarks were made on
    // also the bookmarks.
    void Note()
    {
        const int position = History()->GetPosition();
        states_[position] = EveryFlowText(Body());
        if (marksFrom_ >= 0 && position >= marksFrom_)
            marks_[position] = Bookmarks();
    }
    // The bookmarks are made at the history's place now; the places before it had none.
    void NoteMarksFromHere()
    {
        marksFrom_ = History()->GetPosition();
        Note();
    }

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
        if (auto marks = marks_.find(position); marks != marks_.end())
        {
            EXPECT_EQ(marks->second, Bookmarks()) << when << " at " << position;
        }
    }

    std::map<int, std::string> states_;
    std::map<int, std::string> marks_;
    int marksFrom_ = -1;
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
        {"a character style and a variable text in a cell",
         [&] {
             std::vector<TextFlow*> flows = cells(MakeTable("2", "1"));
             TypeIn(flows.at(1), "AB");
             Paragraph* p = flows.at(1)->FirstParagraph();
             TextPos from(p, 0);
             TextPos to(p, p->RawOfOffset(1));
             SelectionList* list = new SelectionList();
             list->AddSpan(&from, &to);
             Editor()->SetSelection(list);
             const int bold = DefineCharStyle("表の太字", SetDerivValue(GetEmptyDeriv(true), CharAttr::Bold, 1));
             Editor()->GetCharacterCommands()->SetStyle(false, bold);
             Note();
             TextPos end(p, p->EndIndex());
             list = new SelectionList();
             list->AddSpan(&end, &end);
             Editor()->SetSelection(list);
             Editor()->InsertFileName();
             ASSERT_EQ(3, p->Length()) << "the variable text stands in the cell";
             Note();
             TypeIn(flows.at(0), "x");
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

// Bookmarks in tables' cells go with the cells when the table's making is undone or the table is
// cut or deleted, and come back with them, each range where it was, at redo or at the undo of
// the cut or deletion; bookmarks in the main text stay throughout.
TEST_F(EmbeddedItemUndoTest, TheBookmarksInATablesCellsComeBackWithTheCells)
{
    auto cells = [](InlineSection* table) {
        std::vector<TextFlow*> flows;
        for (int slot = 1; table && slot <= table->SlotCount(); ++slot)
            flows.push_back(table->FlowAt(slot));
        return flows;
    };
    const struct
    {
        const char* name;
        std::function<void()> edits;
    } cases[] = {
        {"bookmarks in two cells, one across a cell and the main text, one in the main text",
         [&] {
             std::vector<TextFlow*> flows = cells(MakeTable("2", "2"));
             TypeIn(flows.at(0), "AB");
             TypeIn(flows.at(3), "CDE");
             TextFlow* main = Body()->FirstMainFlow();
             MarkSpans("first", {{flows.at(0), 0, 1}});
             MarkSpans("fourth", {{flows.at(3), 1, 3}});
             MarkSpans("both", {{main, 0, 2}, {flows.at(3), 0, 1}, {flows.at(0), 2, 2}});
             MarkSpans("main", {{main, 2, 4}});
             NoteMarksFromHere();
             TypeIn(main, "x");
         }},
        {"a bookmark in a table in a cell of a table, one in the outer cell",
         [&] {
             std::vector<TextFlow*> outer = cells(MakeTable("2", "1"));
             TypeIn(outer.at(0), "xy");
             std::vector<TextFlow*> inner = cells(MakeTable(outer.at(0), 1, "1", "2"));
             TypeIn(inner.at(1), "in");
             MarkSpans("inner", {{inner.at(1), 1, 2}});
             MarkSpans("outer", {{outer.at(0), 0, 3}});
             NoteMarksFromHere();
             TypeIn(outer.at(1), "z");
         }},
        {"a table cut and pasted, bookmarks in its cells",
         [&] {
             std::vector<TextFlow*> flows = cells(MakeTable("2", "1"));
             TypeIn(flows.at(1), "AB");
             MarkSpans("cell", {{flows.at(1), 1, 2}});
             MarkSpans("main", {{Body()->FirstMainFlow(), 0, 3}});
             NoteMarksFromHere();
             OnMainRange(1, 2, CommandCut);
             OnMainRange(2, 2, CommandPaste);
         }},
        {"bookmarks inside, across and at the ends of deleted main text",
         [&] {
             TextFlow* main = Body()->FirstMainFlow();
             MarkSpans("inside", {{main, 2, 2}});
             MarkSpans("across", {{main, 0, 2}});
             MarkSpans("ends", {{main, 3, 1}});
             MarkSpans("after", {{main, 3, 3}});
             NoteMarksFromHere();
             OnMainRange(1, 3, CommandDeleteBackwardChar);
             TypeIn(main, "x");
         }},
        {"a table deleted with the characters around it, a bookmark in its cell",
         [&] {
             std::vector<TextFlow*> flows = cells(MakeTable("1", "2"));
             TypeIn(flows.at(1), "AB");
             MarkSpans("cell", {{flows.at(1), 0, 2}});
             NoteMarksFromHere();
             OnMainRange(0, 3, CommandDeleteBackwardChar);
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Open("abc");
        states_.clear();
        marks_.clear();
        marksFrom_ = -1;
        Note();
        c.edits();
        ExpectEveryPlaceGivenBack();
    }
}

// While a table's making is undone the person removes a bookmark that had a range in its cell,
// or makes another under the name of one that went with the cell: the redo brings neither the
// removed bookmark back nor the old one over the new.
TEST_F(EmbeddedItemUndoTest, ABookmarkRemovedOrDefinedAnewMeanwhileIsNotBroughtBack)
{
    const struct
    {
        const char* name;
        std::function<void(TextFlow* main, TextFlow* cell)> marks;
        std::function<void(TextFlow* main)> meanwhile;
        const char* afterRedo;
    } cases[] = {
        {"removed",
         [&](TextFlow* main, TextFlow* cell) { MarkSpans("both", {{main, 0, 1}, {cell, 0, 1}}); },
         [&](TextFlow*) { TheMarkTable->Remove(TheMarkTable->Find("both", document_)); }, ""},
        {"defined anew", [&](TextFlow*, TextFlow* cell) { MarkSpans("cell", {{cell, 0, 1}}); },
         [&](TextFlow* main) { MarkSpans("cell", {{main, 2, 3}}); }, "cell: flow 3 1:3-1:4\n"},
        {"neither", [&](TextFlow* main, TextFlow* cell) { MarkSpans("both", {{main, 0, 1}, {cell, 0, 1}}); },
         [&](TextFlow*) {}, "both: flow 3 1:0-1:1 flow 4 1:0-1:1\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Open("abc");
        InlineSection* table = MakeTable("2", "1");
        ASSERT_NE(nullptr, table);
        TypeIn(table->FlowAt(1), "AB");
        TextFlow* main = Body()->FirstMainFlow();
        c.marks(main, table->FlowAt(1));
        Route(CommandUndo);
        Route(CommandUndo);
        ASSERT_EQ(0, Body()->CountObjects());
        c.meanwhile(main);
        Route(CommandRedo);
        Route(CommandRedo);
        ASSERT_EQ(1, Body()->CountObjects());
        EXPECT_EQ(c.afterRedo, Bookmarks());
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
