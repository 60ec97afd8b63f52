// Edits at every match at once over the main flow and a table's cells, and their undo and redo:
// the stored places of each change resolve to the right paragraph of the right flow while the
// edits split and join paragraphs before them.
#include "tests/editing/EditorTestSupport.h"
#include "tests/shell/DialogTestSupport.h"

#include "document/AnchoredLayout.h"
#include "document/InlineSection.h"
#include "editing/LayoutCommands.h"
#include "resources/Resources.h"
#include "shell/MakeTableDialog.h"

#include <functional>

using namespace dialogtest;

namespace {

constexpr int CommandUndo = 0x2101;
constexpr int CommandRedo = 0x2103;
constexpr int CommandNewPara = 0x2116;
constexpr int CommandDeleteBackwardChar = 0x2113;

class ManyPlacesUndoTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        ASSERT_TRUE(RegisterResources());
    }

    // A 2 x 2 table made at the caret; its cells' flows, in slot order.
    std::vector<TextFlow*> MakeTable(int paragraph, int offset)
    {
        Select({{paragraph, offset, paragraph, offset}});
        InBox("表作成", {TypeInto(MakeTableColumnsEdit, "2"), TypeInto(MakeTableRowsEdit, "2"),
                        TypeInto(MakeTableWidthEdit, "50.8"), TypeInto(MakeTableHeightEdit, "25.4"),
                        Key(VK_RETURN)});
        Route(MakeTableCommand);
        std::vector<TextFlow*> cells;
        Paragraph* p = ParagraphAt(document_, paragraph);
        AnchoredObject* object = document_->GetBody()->FindObject(ObjectIdFromCode(p->CodeAt(offset)));
        if (!object || object->Kind() != AnchoredLayout::KindLayout)
            return cells;
        InlineSection* table = static_cast<AnchoredLayout*>(object)->GetInlineSection();
        for (int slot = 1; table->FlowAt(slot); ++slot)
            cells.push_back(table->FlowAt(slot));
        return cells;
    }

    static void TypeInFlow(TextFlow* flow, const char* text)
    {
        TextPos* end = flow->CreateEndPos();
        for (const char* c = text; *c; ++c)
        {
            if (*c == '\n')
            {
                end->SplitParagraph();
                continue;
            }
            const CharCode code = CharCode(*c);
            end->Insert(&code, 1, GetEmptyDeriv(true));
        }
        delete end;
    }

    // The text of a flow, a '\n' between paragraphs; object characters as '#'.
    static std::string FlowText(TextFlow* flow)
    {
        std::string text;
        for (Paragraph* p = flow->FirstParagraph(); p; p = p->Next())
        {
            if (p != flow->FirstParagraph())
                text += '\n';
            for (int n = 0; n < p->Length(); ++n)
                text += IsObjectCode(p->CodeAt(n)) ? '#' : char(p->CodeAt(n));
        }
        return text;
    }

    std::vector<std::string> AllTexts() const
    {
        std::vector<std::string> texts;
        for (TextFlow* flow = document_->GetBody()->FirstFlow(); flow; flow = flow->NextFlow())
            texts.push_back(FlowText(flow));
        return texts;
    }

    // Every flow's numbers against a plain count, asked last paragraph first.
    void ExpectNumbersCounted() const
    {
        for (TextFlow* flow = document_->GetBody()->FirstFlow(); flow; flow = flow->NextFlow())
        {
            std::vector<Paragraph*> paragraphs;
            for (Paragraph* p = flow->FirstParagraph(); p; p = p->Next())
                paragraphs.push_back(p);
            for (size_t n = paragraphs.size(); n > 0; --n)
            {
                EXPECT_EQ(paragraphs[n - 1], flow->ParagraphByNumber(LONG(n)));
                EXPECT_EQ(LONG(n), paragraphs[n - 1]->Number());
            }
            EXPECT_EQ(nullptr, flow->ParagraphByNumber(LONG(paragraphs.size() + 1)));
        }
    }
};

TEST_F(ManyPlacesUndoTest, BreaksAndJoinsAtEveryMatchOfEveryFlowAreUndoneAndRedoneExactly)
{
    Open("ab ab\nxab\nab\nb ab b\nlast");
    const std::vector<TextFlow*> cells = MakeTable(2, 2);
    ASSERT_EQ(4u, cells.size());
    TypeInFlow(cells[0], "ab\nab ab");
    TypeInFlow(cells[2], "cab\n\nab");
    TypeInFlow(cells[3], "none");

    struct Step
    {
        const char* name;
        bool atMatchEnds;
        std::function<void()> edit;
    };
    const Step steps[] = {
        // Each match becomes a paragraph break: paragraphs are added before every later match.
        {"new paragraph over every match", false, [] { Route(CommandNewPara); }},
        // Each match's "b" goes with the character before it, joining where it stands first.
        {"backspace at every match's end", true,
         [] {
             Route(CommandDeleteBackwardChar);
             Route(CommandDeleteBackwardChar);
             Route(CommandDeleteBackwardChar);
         }},
        // Two paragraphs typed over each match.
        {"typed over every match", false,
         [this] {
             Type("1");
             Route(CommandNewPara);
             Type("2");
         }},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.name);
        document_->Search("ab", false, true);
        ASSERT_EQ(10, Selections(window_)->Count());
        if (step.atMatchEnds)
        {
            SelectionList* list = Selections(window_);
            for (Selection* s = list->First(); s; s = GetFirstOrNextSelection(list, s))
                s->CollapseToEnd();
        }
        const std::vector<std::string> before = AllTexts();
        const std::vector<std::string> spansBefore = Spans();
        step.edit();
        const std::vector<std::string> after = AllTexts();
        const std::vector<std::string> spansAfter = Spans();
        ASSERT_NE(before, after);
        ExpectNumbersCounted();
        for (int round = 0; round < 2; ++round)
        {
            while (Query(CommandUndo) == 0 && AllTexts() != before)
                Route(CommandUndo);
            EXPECT_EQ(before, AllTexts());
            EXPECT_EQ(spansBefore, Spans());
            ExpectNumbersCounted();
            while (Query(CommandRedo) == 0 && AllTexts() != after)
                Route(CommandRedo);
            EXPECT_EQ(after, AllTexts());
            EXPECT_EQ(spansAfter, Spans());
            ExpectNumbersCounted();
        }
        // Back to the text the step began with, for the next step.
        while (Query(CommandUndo) == 0 && AllTexts() != before)
            Route(CommandUndo);
        ASSERT_EQ(before, AllTexts());
    }
}

} // namespace
