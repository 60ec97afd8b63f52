// What a person sees as the document's order of its flows, the first flow, the next one and the
// wrap from the last to the first, is the order the flows were made in; the idle formatting moves
// the flows it finds laid out to the end of the body's list, and none of this follows it.
#include "tests/editing/EditingTestSupport.h"
#include "tests/document/BodyTestSupport.h"

#include <functional>
#include <string>

#include "document/AnchoredLayout.h"
#include "document/InlineSection.h"
#include "shell/SearchState.h"

namespace {

class DocumentOrderTest : public EditingTest
{
protected:
    void TearDown() override
    {
        GetSearchState()->SetText("");
        EditingTest::TearDown();
    }

    // Two sections, a header, a table in the main flow and, made after the formatting, a second
    // table: the idle formatting between puts the second section's flow before the main flow in
    // the list and the late table's cells in the middle of it.
    Document* TwoSectionsAndTables(bool idleFormattingBetween)
    {
        Document* document = FormattedDocument("key main text");
        DocumentBody* body = document->GetBody();
        TextFlow* main = body->FirstMainFlow();
        TextPos at(main->FirstParagraph(), 4);
        AnchoredLayout* table = AnchoredLayout::CreateTable(body, &at, 2000, 1000, 2, 1);
        for (int slot = 1; slot <= table->GetInlineSection()->SlotCount(); ++slot)
            AppendText(table->GetInlineSection()->FlowAt(slot), ("key cell " + std::to_string(slot)).c_str());
        AppendText(body->GetPageSetupSection()->FlowAt(1), "key header");
        body->AddSectionOnLayout(ChainedTextLayout(body, 1), 1);
        TextFlow* second = body->LastSection()->FlowAt(1);
        AppendText(second, "key second");
        body->FormatAll();
        if (idleFormattingBetween)
        {
            second->MarkNeedsFormat();
            while (body->FormatIdleStep())
            {
            }
        }
        TextPos late(main->FirstParagraph(), 9);
        AnchoredLayout* lateTable = AnchoredLayout::CreateTable(body, &late, 2000, 1000, 1, 1);
        AppendText(lateTable->GetInlineSection()->FlowAt(1), "key late");
        body->FormatAll();
        return document;
    }

    static std::string FlowName(const TextFlow* flow)
    {
        std::string name;
        const Paragraph* paragraph = flow->FirstParagraph();
        // The tables' anchors left out.
        for (int n = 0; n < paragraph->Length(); ++n)
            if (paragraph->CodeAt(n) >= 0x20 && paragraph->CodeAt(n) < 0x80)
                name += char(paragraph->CodeAt(n));
        return name;
    }

    // Each selection's flow and span, in the list's order.
    static std::string Described(const SelectionList* list)
    {
        std::string text;
        for (Selection* each = list ? list->First() : nullptr; each; each = static_cast<Selection*>(each->Next()))
            text += "[" + FlowName(each->GetFlow()) + " " + Span(each) + "]";
        return text;
    }

    static void PutCaretAtMainStart(DocumentWindow* window, Document* document)
    {
        TextPos at(document->GetBody()->FirstMainFlow()->FirstParagraph(), 0);
        Selection* caret = new Selection();
        caret->InitAt(&at);
        SelectionList* list = new SelectionList();
        list->InitWithOne(caret);
        window->GetEditController()->GetKeeper()->SetSelection(list);
    }

    // The flows the search visits from the main flow's start, once round the document and on.
    static std::string SearchedRound(DocumentWindow* window, Document* document, bool backward)
    {
        PutCaretAtMainStart(window, document);
        document->Search("key", backward, false);
        std::string visits = Described(Selections(window));
        for (int n = 0; n < 8; ++n)
        {
            Route(backward ? 0x221D : 0x221E);
            visits += Described(Selections(window));
        }
        return visits;
    }
};

// Without idle formatting the list is in the making order, so the plain document shows what each
// command gives; the one formatted idly between must give the same.
TEST_F(DocumentOrderTest, CommandsGiveTheSameOrderAfterIdleFormattingMovedTheFlows)
{
    Document* plain = TwoSectionsAndTables(false);
    Document* idle = TwoSectionsAndTables(true);
    ASSERT_EQ("key main text", FlowName(plain->GetBody()->FirstMainFlow()));
    // The idle document's list starts elsewhere, its second section's flow before the main flow.
    std::string idleList;
    for (TextFlow* flow = idle->GetBody()->FirstFlow(); flow; flow = flow->NextFlow())
        idleList += "[" + FlowName(flow) + "]";
    ASSERT_LT(idleList.find("key second"), idleList.find("key main")) << idleList;

    DocumentWindow* plainWindow = OpenWindow(plain);
    DocumentWindow* idleWindow = OpenWindow(idle);
    struct OrderCase
    {
        const char* name;
        std::function<std::string(DocumentWindow*, Document*)> run;
    };
    const OrderCase cases[] = {
        {"search forward, wrapping", [](DocumentWindow* w, Document* d) { return SearchedRound(w, d, false); }},
        {"search backward, wrapping", [](DocumentWindow* w, Document* d) { return SearchedRound(w, d, true); }},
        {"search all",
         [](DocumentWindow* w, Document* d) {
             d->Search("key", false, true);
             return Described(Selections(w));
         }},
        {"select all flows",
         [](DocumentWindow* w, Document*) {
             Route(0x2210);
             return Described(Selections(w));
         }},
        {"a new window's caret",
         [](DocumentWindow*, Document* d) {
             return Described(Selections(DocumentWindow::CreateUnshown(d->GetWindowList())));
         }},
        {"ranges of the paragraph style",
         [](DocumentWindow*, Document* d) {
             SelectionList* found = d->RangesUsingStyle(0);
             const std::string text = Described(found);
             delete found;
             return text;
         }},
        {"ranges of the character style",
         [](DocumentWindow*, Document* d) {
             SelectionList* found = FindCharacterStyle(d->GetBody(), 0);
             const std::string text = Described(found);
             delete found;
             return text;
         }},
    };
    for (const OrderCase& each : cases)
    {
        CurrentDocumentWindow = plainWindow;
        CurrentDocument = plain;
        const std::string expected = each.run(plainWindow, plain);
        CurrentDocumentWindow = idleWindow;
        CurrentDocument = idle;
        EXPECT_EQ(expected, each.run(idleWindow, idle)) << each.name;
        EXPECT_NE("", expected) << each.name;
    }

    // The order written out once: the header's flow was made first, then the main flow, its
    // table's cells, the second section and last the late table; from the last the search wraps
    // to the first.
    CurrentDocumentWindow = idleWindow;
    CurrentDocument = idle;
    EXPECT_EQ("[key main text 0:0-0:3][key cell 1 0:0-0:3][key cell 2 0:0-0:3][key second 0:0-0:3]"
              "[key late 0:0-0:3][key header 0:0-0:3][key main text 0:0-0:3][key cell 1 0:0-0:3]"
              "[key cell 2 0:0-0:3]",
              SearchedRound(idleWindow, idle, false));
}

} // namespace
