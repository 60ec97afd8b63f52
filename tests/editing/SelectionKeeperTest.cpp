// The selection keeper through the router: the go-to commands, the selection history, rotation
// of a multiple selection, the stored 'ds' chunk and flows that go away.
#include "tests/editing/EditingTestSupport.h"
#include "tests/editing/KeeperRecordSupport.h"

#include "document/AnchoredLayout.h"
#include "document/InlineSection.h"
#include "document/Page.h"
#include "foundation/MemoryBlock.h"
#include "foundation/MemoryStream.h"
#include "foundation/RangeList.h"
#include "foundation/RecordStream.h"
#include "foundation/StoredRange.h"
#include "tests/shell/DialogTestSupport.h"
#include "tests/foundation/StreamTestSupport.h"

namespace {

// Drives the selection keeper of a window through command numbers and checks the resulting
// selection as text. A test opens a window on a formatted document, places selections by handing
// the keeper a list or by typing, and then sends a command with Route. Query tells beforehand
// whether the command would be taken: 0 means it would, 1 means it is refused. The later tests
// write the keeper's chunk and load it again, and remove a flow while selections still stand in
// it.
class SelectionKeeperTest : public EditingTest
{
protected:
    // The go-to-page test finds, fills in and clicks an actual dialog box, so real dialogs are
    // switched on once the base fixture is up.
    void SetUp() override
    {
        EditingTest::SetUp();
        UseRealDialogs();
    }

    static SelectionKeeper* Keeper(DocumentWindow* window) { return window->GetEditController()->GetKeeper(); }

    // Each pair is an anchor offset and then a caret offset, both in paragraph 0. Order matters:
    // {6, 2} selects the same text as {2, 6} but with the caret in front, and an equal pair such
    // as {3, 3} is a bare caret. The list is handed to the keeper and not deleted here.
    static void SetRanges(DocumentWindow* window, Document* document,
                          std::initializer_list<std::pair<int, int>> ranges)
    {
        SelectionList* list = new SelectionList();
        for (const auto& range : ranges)
        {
            TextPos anchor = At(document, 0, range.first);
            TextPos caret = At(document, 0, range.second);
            Selection* selection = new Selection();
            selection->InitSpan(&anchor, &caret);
            list->Append(selection);
        }
        Keeper(window)->SetSelection(list);
    }

    // Joins the spans in list order, not text order, which is what makes a rotation visible. A
    // null list gives an empty string, so a history entry can be passed straight in.
    static std::string Spans(const SelectionList* list)
    {
        std::string spans;
        for (Selection* each = list ? list->First() : nullptr; each; each = static_cast<Selection*>(each->Next()))
            spans += (spans.empty() ? "" : " ") + Span(each);
        return spans;
    }
};

TEST_F(SelectionKeeperTest, GotoTopAtTheStartIsRefusedUnlessThereAreTwoCarets)
{
    Document* document = FormattedDocument("abcdef\nghi");
    DocumentWindow* window = OpenWindow(document);
    const int beeps = pn::testing::BeepCount();
    EXPECT_EQ(1, Query(0x2215));
    Route(0x2215);
    EXPECT_EQ(beeps + 1, pn::testing::BeepCount());
    // The first caret already stands at the top, but the command still has work to do: it reduces
    // the two carets to one.
    SetRanges(window, document, {{0, 0}, {3, 3}});
    EXPECT_EQ(0, Query(0x2215));
    Route(0x2215);
    EXPECT_EQ("0:0-0:0", Spans(Selections(window)));
    Route(0x2216);
    EXPECT_EQ("1:3-1:3", Spans(Selections(window)));
    EXPECT_EQ(1, Query(0x2216));
}

TEST_F(SelectionKeeperTest, GotoTopFromATableCellGoesToTheStartOfTheFlowHoldingTheTable)
{
    Document* document = FormattedDocument("abc\ndefgh");
    DocumentWindow* window = OpenWindow(document);
    // The table hangs in the second paragraph, so the expected 0:0 shows that the caret goes to
    // the start of the whole flow and not to the paragraph holding the table.
    TextPos where = At(document, 1, 2);
    AnchoredLayout* table = AnchoredLayout::CreateTable(document->GetBody(), &where, 2000, 1000, 2, 1);
    document->GetBody()->FormatAll();
    TextFlow* cell = table->PrivateSection()->FlowAt(2);
    TextPos* inCell = cell->CreateStartPos();
    Selection* caret = new Selection();
    caret->InitAt(inCell);
    delete inCell;
    SelectionList* list = new SelectionList();
    list->InitWithOne(caret);
    Keeper(window)->SetSelection(list);
    // At the cell's start, yet not refused: the cell lies in a table.
    EXPECT_EQ(0, Query(0x2215));
    Route(0x2215);
    EXPECT_EQ(document->GetBody()->FirstMainFlow(), Selections(window)->First()->GetFlow());
    EXPECT_EQ("0:0-0:0", Spans(Selections(window)));
}

TEST_F(SelectionKeeperTest, PrevLocationCyclesThroughTheSelectionsEditsEndedWith)
{
    Document* document = FormattedDocument("");
    DocumentWindow* window = OpenWindow(document);
    // No edit has ended yet, so there is no place to go back to.
    EXPECT_EQ(1, Query(0x2218));
    Type(window, "abcd");
    Route(0x1700);
    Route(0x1700);
    Type(window, "X");
    // "X" went in at offset 2, giving "abXcd" with the caret at 3. "Y" then goes in at offset 0,
    // giving "YabXcd", which moves the place after "X" from 3 to 4.
    Route(0x170A);
    Type(window, "Y");
    Route(0x1701);
    // The last two edits ended after "Y" and after "X" (moved on by the "Y" before it); the
    // first one's place has been given up. The caret stands one further on.
    EXPECT_EQ("0:2-0:2", Spans(Selections(window)));
    EXPECT_EQ("0:1-0:1", Spans(Keeper(window)->GetPrevious()));
    EXPECT_EQ("0:4-0:4", Spans(Keeper(window)->GetPrevious2()));
    std::vector<std::string> visited;
    // Three places take part: the caret's 0:2 and the two remembered ones. The fourth step
    // therefore lands where the first one did, which proves the cycle closes.
    for (int n = 0; n < 4; ++n)
    {
        Route(0x2218);
        visited.push_back(Spans(Selections(window)));
    }
    EXPECT_EQ((std::vector<std::string>{"0:1-0:1", "0:4-0:4", "0:2-0:2", "0:1-0:1"}), visited);
    // prev-location is never repeated by again.
    EXPECT_NE(0x2218, GetAgainCommand());
}

TEST_F(SelectionKeeperTest, NextAndPrevSelectionRotateAMultipleSelection)
{
    Document* document = FormattedDocument("abcdefgh");
    DocumentWindow* window = OpenWindow(document);
    EXPECT_EQ(1, Query(0x2219));
    SetRanges(window, document, {{0, 1}, {2, 3}, {4, 5}});
    // Next moves the head of the list to its end. The two steps back that follow undo this and go
    // one further, bringing the last range to the head.
    Route(0x2219);
    EXPECT_EQ("0:2-0:3 0:4-0:5 0:0-0:1", Spans(Selections(window)));
    Route(0x221A);
    Route(0x221A);
    EXPECT_EQ("0:4-0:5 0:0-0:1 0:2-0:3", Spans(Selections(window)));
    // C marks the range at the head of the list, here 4 to 5, and O marks the others.
    EXPECT_EQ("O.O.C...", Highlights(ParagraphAt(document, 0)));
}

TEST_F(SelectionKeeperTest, GotoPageTakesTheDisplayedPageNumbers)
{
    std::string text;
    for (int n = 0; n < 400; ++n)
        text += "一頁に収まりきらない長さの段落を並べて頁を増やします。\n";
    Document* document = FormattedDocument(text.c_str());
    DocumentBody* body = document->GetBody();
    // Displayed numbers now run from 5 to 5 + pages - 1. With three pages that is 5 to 7, and 8 is
    // the first number past the end.
    body->SetFirstPageNumber(5);
    body->FormatAll();
    const int pages = body->CountPages();
    ASSERT_GE(pages, 3);
    DocumentWindow* window = OpenWindow(document);
    EXPECT_EQ(5, window->GetCaretPageNumber());
    // Cancel, and a number past the last page, change nothing.
    shelltest::WhenDialogUp("頁移動", [](HWND box) { shelltest::ClickAndSettle(box, IDCANCEL); });
    Route(0x2217);
    EXPECT_EQ("0:0-0:0", Spans(Selections(window)));
    const std::string pastTheEnd = std::to_string(5 + pages);
    const std::string lastPage = std::to_string(5 + pages - 1);
    // Starts as true so that the check below fails if the dialog never comes up and the callback
    // never runs.
    bool okEnabled = true;
    shelltest::WhenDialogUp("頁移動", [&](HWND box) {
        shelltest::TypeInto(box, 1200, pastTheEnd.c_str());
        okEnabled = shelltest::IsItemEnabled(box, IDOK);
        // OK is clicked although it is disabled, to show that this neither closes the box nor
        // moves the caret; Cancel then closes it.
        shelltest::ClickAndSettle(box, IDOK);
        shelltest::ClickAndSettle(box, IDCANCEL);
    });
    Route(0x2217);
    EXPECT_FALSE(okEnabled);
    EXPECT_EQ("0:0-0:0", Spans(Selections(window)));
    shelltest::WhenDialogUp("頁移動", [&](HWND box) {
        shelltest::TypeInto(box, 1200, lastPage.c_str());
        shelltest::ClickAndSettle(box, IDOK);
    });
    Route(0x2217);
    EXPECT_EQ(5 + pages - 1, window->GetCaretPageNumber());
    EXPECT_NE("0:0-0:0", Spans(Selections(window)));
}

TEST_F(SelectionKeeperTest, TheStoredSelectionComesBackWithoutItsHistory)
{
    Document* document = FormattedDocument("abcdefgh\nijkl");
    DocumentWindow* window = OpenWindow(document);
    SetRanges(window, document, {{6, 2}, {7, 8}});
    // Makes sure there is a history to lose, otherwise the null check after loading would prove
    // nothing.
    ASSERT_NE(nullptr, Keeper(window)->GetPrevious());
    // Saving numbers the flows, which the stored ranges name.
    DWORD number = 0;
    for (TextFlow* flow = document->GetBody()->FirstFlow(); flow; flow = flow->NextFlow())
        flow->SetNumber(++number);
    const ByteList bytes = KeeperRecord(Keeper(window));
    DocumentWindow* reopened = OpenWindow(document);
    ASSERT_TRUE(LoadKeeperRecord(Keeper(reopened), bytes));
    EXPECT_EQ("0:2-0:6 0:7-0:8", Spans(Selections(reopened)));
    // The first range was made with its anchor at 6 and its caret at 2, and the stored form keeps
    // that direction.
    EXPECT_EQ(-1, Selections(reopened)->First()->Direction());
    EXPECT_EQ(nullptr, Keeper(reopened)->GetPrevious());
}

TEST_F(SelectionKeeperTest, AStoredSelectionThatDoesNotResolveGivesACaretAtTheStart)
{
    Document* document = FormattedDocument("abc");
    DocumentWindow* window = OpenWindow(document);
    // In turn: an empty list of ranges, a flow number no flow has, and a paragraph beyond the end
    // of a flow that does exist.
    struct Case
    {
        DWORD flow;
        DWORD paragraph;
        int count;
    } cases[] = {{1, 1, 0}, {99, 1, 1}, {1, 40, 1}};
    DWORD number = 0;
    for (TextFlow* flow = document->GetBody()->FirstFlow(); flow; flow = flow->NextFlow())
        flow->SetNumber(++number);
    for (const Case& c : cases)
    {
        RangeList ranges;
        for (int n = 0; n < c.count; ++n)
        {
            StoredRange* range = new StoredRange();
            range->Set(StoredPos(c.paragraph, 1), StoredPos(c.paragraph, 2), c.flow, nullptr);
            ranges.Append(range);
        }
        MemoryBlock* block = nullptr;
        ByteList bytes;
        {
            // The stream fills in the block pointer. The inner scope ends both streams before the
            // block is deleted, and the bytes are taken out after the flush.
            MemoryStream memory(&block);
            RecordStream stream(&memory);
            stream.BeginChunkTagged(SelectionKeeper::ChunkTag);
            ranges.Write(&stream);
            stream.EndChunk();
            stream.Flush();
            bytes = WrittenBytes(block, memory);
        }
        delete block;
        // A selection that cannot be resolved still counts as a successful load, unlike the
        // cut-off chunk at the end.
        ASSERT_TRUE(LoadKeeperRecord(Keeper(window), bytes)) << c.flow << " " << c.paragraph;
        ASSERT_EQ(1, Selections(window)->Count());
        EXPECT_EQ(document->GetBody()->FirstMainFlow(), Selections(window)->First()->GetFlow());
        EXPECT_EQ("0:0-0:0", Spans(Selections(window)));
    }
    // A damaged chunk is an error.
    ByteList bytes = KeeperRecord(Keeper(window));
    // Cutting the last three bytes leaves the chunk shorter than it was written.
    bytes.resize(bytes.size() - 3);
    EXPECT_FALSE(LoadKeeperRecord(Keeper(window), bytes));
}

// Each window of the document loses its ranges in a flow that goes; one left with none gets a
// caret at the fallback, another keeps what it had.
TEST_F(SelectionKeeperTest, DroppingTheFlowOfTheOnlySelectionLeavesACaretAtTheFallback)
{
    Document* document = FormattedDocument("abc");
    DocumentWindow* other = OpenWindow(document);
    DocumentWindow* window = OpenWindow(document);
    TextFlow* extra = new TextFlow(document->GetBody());
    extra->CreateFirstParagraph();
    TextPos* start = extra->CreateStartPos();
    Selection* caret = new Selection();
    caret->InitAt(start);
    delete start;
    SelectionList* list = new SelectionList();
    list->InitWithOne(caret);
    Keeper(window)->SetSelection(list);
    // The other window's caret stands in the main flow, so dropping the extra flow must leave it
    // at 0:1 and not move it to the fallback at 0:2.
    TextPos at = At(document, 0, 1);
    Selection* kept = new Selection();
    kept->InitAt(&at);
    SelectionList* otherList = new SelectionList();
    otherList->InitWithOne(kept);
    Keeper(other)->SetSelection(otherList);
    TextPos fallback = At(document, 0, 2);
    // Has to come before the delete, while the window's selection still refers to the flow.
    extra->DropReferences(&fallback);
    delete extra;
    EXPECT_EQ("0:2-0:2", Spans(Selections(window)));
    EXPECT_EQ(nullptr, Keeper(window)->GetPrevious());
    EXPECT_EQ("0:1-0:1", Spans(Selections(other)));
}

TEST_F(SelectionKeeperTest, SelectAllTakesTheCurrentFlowOrEveryFlow)
{
    Document* document = FormattedDocument("abc\ndef");
    DocumentWindow* window = OpenWindow(document);
    // This command stays within the caret's flow, from the start of the first paragraph to the end
    // of the last; the one sent next makes one selection for each flow of the body.
    Route(0x2211);
    EXPECT_EQ("0:0-1:3", Spans(Selections(window)));
    EXPECT_EQ("CCC", Highlights(ParagraphAt(document, 1)));
    Route(0x2210);
    int flows = 0;
    for (TextFlow* flow = document->GetBody()->FirstFlow(); flow; flow = flow->NextFlow())
        ++flows;
    EXPECT_EQ(flows, Selections(window)->Count());
    // The main flow's selection heads the list.
    EXPECT_EQ(document->GetBody()->FirstMainFlow(), Selections(window)->First()->GetFlow());
}

} // namespace
