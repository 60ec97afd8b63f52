// Search through the document: the next match in either direction, wrapping through the flows,
// every match at once, the repeat commands and their messages.
#include "tests/editing/EditingTestSupport.h"

#include "editing/Search.h"
#include "shell/SearchState.h"

namespace {

class SearchTest : public EditingTest
{
protected:
    void SetUp() override
    {
        EditingTest::SetUp();
        GetSearchState()->SetText("");
    }
    void TearDown() override
    {
        GetSearchState()->SetText("");
        EditingTest::TearDown();
    }

    // A flow of the body outside every frame, holding the text.
    static TextFlow* ExtraFlow(Document* document, const char* text)
    {
        TextFlow* flow = new TextFlow(document->GetBody());
        flow->CreateFirstParagraph();
        TextPos* end = flow->CreateEndPos();
        for (const char* p = text; *p; ++p)
        {
            CharCode code = CharCode(*p);
            end->Insert(&code, 1, 0);
        }
        delete end;
        return flow;
    }

    void PlaceCaret(DocumentWindow* window, Document* document, int paragraph, int offset)
    {
        TextPos at = At(document, paragraph, offset);
        Selection* caret = new Selection();
        caret->InitAt(&at);
        SelectionList* list = new SelectionList();
        list->InitWithOne(caret);
        window->GetEditController()->GetKeeper()->SetSelection(list);
    }
};

TEST_F(SearchTest, AMatchIsAnchoredAtItsEndWithTheCaretAtItsStart)
{
    Document* document = FormattedDocument("xx needle yy\nneedle");
    DocumentWindow* window = OpenWindow(document);
    document->Search("needle", false, false);
    Selection* found = Selections(window)->First();
    EXPECT_EQ("0:3-0:9", Span(found));
    EXPECT_EQ(9, found->Anchor()->Offset());
    EXPECT_EQ(3, found->Caret()->Offset());
    EXPECT_EQ("...CCCCCC...", Highlights(ParagraphAt(document, 0)));
    // With the match selected the next search finds the next one.
    Route(0x221E);
    EXPECT_EQ("1:0-1:6", CurrentSpan(window));
    EXPECT_EQ("............", Highlights(ParagraphAt(document, 0)));
    // Backwards from the selection's start.
    Route(0x221D);
    EXPECT_EQ("0:3-0:9", CurrentSpan(window));
}

TEST_F(SearchTest, ForwardsAndBackwardsWrapThroughTheOtherFlows)
{
    Document* document = FormattedDocument("key abc key\nplain");
    DocumentWindow* window = OpenWindow(document);
    TextFlow* extra = ExtraFlow(document, "a key");
    PlaceCaret(window, document, 1, 2);
    // Forwards: past the main flow's end the extra flow comes after it in the body's order.
    document->Search("key", false, false);
    EXPECT_EQ(extra, Selections(window)->First()->GetFlow());
    // Again: wrapping to the first flows, the main flow's first match comes before the caret.
    document->Search("key", false, false);
    EXPECT_EQ(document->GetBody()->FirstMainFlow(), Selections(window)->First()->GetFlow());
    EXPECT_EQ("0:0-0:3", CurrentSpan(window));
    // Backwards from there wraps to the last flow first.
    document->Search("key", true, false);
    EXPECT_EQ(extra, Selections(window)->First()->GetFlow());
    // A text only before the caret in the caret's own flow is found by searching it again whole.
    PlaceCaret(window, document, 1, 5);
    document->Search("abc", false, false);
    EXPECT_EQ("0:4-0:7", CurrentSpan(window));
    extra->DropReferences(nullptr);
    delete extra;
}

TEST_F(SearchTest, AMatchNeverSpansAParagraphEndAndNotFoundChangesNothing)
{
    Document* document = FormattedDocument("the en\nd of it");
    DocumentWindow* window = OpenWindow(document);
    PlaceCaret(window, document, 0, 1);
    const int beeps = pn::testing::BeepCount();
    document->Search("end", false, false);
    EXPECT_EQ("0:1-0:1", CurrentSpan(window));
    EXPECT_STREQ("見つかりません", MessageBarText());
    EXPECT_EQ(beeps + 1, pn::testing::BeepCount());
    // The text is still the one to repeat.
    EXPECT_STREQ("end", GetSearchState()->GetText());
}

TEST_F(SearchTest, SearchAllSelectsEveryMatchInDocumentOrder)
{
    Document* document = FormattedDocument("ab xab\nab");
    DocumentWindow* window = OpenWindow(document);
    TextFlow* extra = ExtraFlow(document, "abab");
    document->Search("ab", false, true);
    SelectionList* list = Selections(window);
    ASSERT_EQ(5, list->Count());
    EXPECT_STREQ("個数 : 5", MessageBarText());
    // In the body's flow order, each flow's matches in text order.
    std::vector<TextFlow*> flows;
    for (Selection* each = list->First(); each; each = static_cast<Selection*>(each->Next()))
        flows.push_back(each->GetFlow());
    TextFlow* main = document->GetBody()->FirstMainFlow();
    EXPECT_EQ((std::vector<TextFlow*>{main, main, main, extra, extra}), flows);
    EXPECT_EQ("0:0-0:2", Span(list->First()));
    EXPECT_EQ("CC..OO", Highlights(ParagraphAt(document, 0)));
    extra->DropReferences(nullptr);
    EXPECT_EQ(3, list->Count());
    delete extra;
}

TEST_F(SearchTest, RepeatCommandsNeedAText)
{
    Document* document = FormattedDocument("abc abc");
    DocumentWindow* window = OpenWindow(document);
    EXPECT_EQ(1, Query(0x221E));
    EXPECT_EQ(1, Query(0x221D));
    // search-quickly takes the word after the caret, and finds it from the caret on.
    Route(0x221C);
    EXPECT_STREQ("abc", GetSearchState()->GetText());
    EXPECT_EQ("0:0-0:3", CurrentSpan(window));
    EXPECT_EQ(0, Query(0x221E));
    Route(0x221E);
    EXPECT_EQ("0:4-0:7", CurrentSpan(window));
}

TEST_F(SearchTest, FindAllInFlowBuildsItsListWithoutHighlighting)
{
    Document* document = FormattedDocument("aXa aXa\naXa");
    const CharCode text[] = {'X', 0};
    SelectionList* found = FindAllInFlow(document->GetBody()->FirstMainFlow(), text);
    ASSERT_NE(nullptr, found);
    EXPECT_EQ(3, found->Count());
    EXPECT_EQ("0:1-0:2", Span(found->First()));
    EXPECT_EQ(".......", Highlights(ParagraphAt(document, 0)));
    delete found;
    const CharCode none[] = {'Z', 0};
    EXPECT_EQ(nullptr, FindAllInFlow(document->GetBody()->FirstMainFlow(), none));
    const CharCode empty[] = {0};
    EXPECT_EQ(nullptr, FindAllInFlow(document->GetBody()->FirstMainFlow(), empty));
}

} // namespace
