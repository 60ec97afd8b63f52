// A window holding more selections than a 16-bit count can say: every match of a long text,
// copied and pasted, typed over and undone, and the window's selection stored and read back.
#include "tests/editing/EditorTestSupport.h"

#include "tests/editing/KeeperRecordSupport.h"

#include "foundation/Bookmark.h"

namespace {

constexpr int CommandCopy = 0x2105;
constexpr int CommandPaste = 0x2106;
constexpr int CommandUndo = 0x2101;
constexpr int CommandRedo = 0x2103;

// Just over what 16 bits count, so that a wrapped count would keep only a handful.
constexpr int Matches = 65535 + 7;
constexpr int MatchesPerLine = 40;

class ManySelectionsRecordTest : public EditorTest
{
protected:
    // Lines of "ab " with one "ab" per match, numbered so that no two lines are alike.
    static std::string LongText()
    {
        std::string text;
        for (int n = 0; n < Matches; ++n)
        {
            if (n > 0 && n % MatchesPerLine == 0)
                text += "\n" + std::to_string(n / MatchesPerLine);
            text += " ab";
        }
        return text;
    }

    // The window's selection is every "ab" of the text.
    void OpenAndFindAll()
    {
        Open(LongText().c_str());
        document_->Search("ab", false, true);
        ASSERT_EQ(Matches, Selections(window_)->Count());
    }

    // The file numbers the flows in order as it writes the body, before the windows and the
    // bookmarks that name them.
    void NumberFlows()
    {
        DWORD number = 0;
        for (TextFlow* flow = document_->GetBody()->FirstFlow(); flow; flow = flow->NextFlow())
            flow->SetNumber(++number);
    }
};

TEST_F(ManySelectionsRecordTest, CopyingEveryMatchPastesEveryOne)
{
    OpenAndFindAll();
    // The last match of each line takes its line's end along, so that no pasted paragraph
    // grows past what a paragraph holds.
    SelectionList* list = Selections(window_);
    list->Unhighlight();
    std::vector<std::string> pieces;
    for (Selection* each = list->First(); each; each = GetFirstOrNextSelection(list, each))
    {
        TextPos* caret = each->GetEnd();
        const bool takesLineEnd = caret->AtParagraphEnd() && caret->Paragraph()->Next();
        if (takesLineEnd)
            caret->SetToParagraphStart(caret->Paragraph()->Next());
        pieces.push_back(takesLineEnd ? "ab\n" : "ab");
    }
    list->Highlight();
    Route(CommandCopy);
    Open("[]");
    Select({{0, 1, 0, 1}});
    Route(CommandPaste);
    // The image carries the list current last: pasted at one caret, the pieces come in reverse.
    std::string pasted = "[";
    for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece)
        pasted += *piece;
    pasted += "]";
    // Compared whole, not printed: the texts are long.
    const std::string text = Text();
    EXPECT_EQ(pasted.size(), text.size());
    EXPECT_TRUE(pasted == text);
}

TEST_F(ManySelectionsRecordTest, TypingOverEveryMatchIsUndoneAndRedoneExactly)
{
    OpenAndFindAll();
    const std::string before = Text();
    const std::vector<std::string> spansBefore = Spans();
    Type("x");
    const std::string after = Text();
    ASSERT_EQ(before.size() - size_t(Matches), after.size());
    Route(CommandUndo);
    EXPECT_TRUE(before == Text());
    EXPECT_TRUE(spansBefore == Spans());
    Route(CommandRedo);
    EXPECT_TRUE(after == Text());
}

// What a document file keeps of its window: the selection keeper's record, stored and read back.
TEST_F(ManySelectionsRecordTest, TheStoredWindowSelectionKeepsTheCurrentOneAndAllTheCountCanSay)
{
    OpenAndFindAll();
    // The current selection is the last match, so that keeping the list's head keeps it.
    Selections(window_)->Rotate(-1);
    const std::vector<std::string> spans = Spans();
    SelectionKeeper* keeper = Editor()->GetKeeper();
    NumberFlows();
    const ByteList bytes = KeeperRecord(keeper);

    Select({{0, 0, 0, 0}});
    ASSERT_TRUE(LoadKeeperRecord(keeper, bytes));
    const std::vector<std::string> loaded = Spans();
    ASSERT_EQ(65535u, loaded.size());
    EXPECT_TRUE(std::vector<std::string>(spans.begin(), spans.begin() + 65535) == loaded);
}

// A bookmark made of such a selection is stored and read back the same way.
TEST_F(ManySelectionsRecordTest, AStoredBookmarkOfEveryMatchKeepsAllTheCountCanSay)
{
    OpenAndFindAll();
    NumberFlows();
    const std::vector<std::string> spans = Spans();
    SelectionList* marked = new SelectionList();
    marked->InitCopy(Selections(window_));
    Bookmark bookmark = Bookmark::FromValues("all", document_, marked);
    const ByteList bytes = StreamBytes<RecordStream>([&bookmark](RecordStream* stream) { bookmark.Write(stream); });
    bookmark.Release();

    BytesSource source(bytes);
    RecordStream reader(&source);
    Bookmark read;
    ASSERT_TRUE(read.Read(&reader, document_));
    std::vector<std::string> loaded;
    for (Selection* s = read.ranges ? read.ranges->First() : nullptr; s; s = GetFirstOrNextSelection(read.ranges, s))
        loaded.push_back(Span(s));
    read.Release();
    ASSERT_EQ(65535u, loaded.size());
    EXPECT_TRUE(std::vector<std::string>(spans.begin(), spans.begin() + 65535) == loaded);
}

} // namespace
