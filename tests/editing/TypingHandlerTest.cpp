// Typing: WM_CHAR bytes paired into codes, the European compose, the input method's results
// collected from WM_CHAR or handed over whole, and the delete commands.
#include "tests/editing/EditorTestSupport.h"

#include "editing/ComposeTable.h"
#include "editing/UndoHistory.h"
#include "foundation/TextFlow.h"

namespace {

// First argument of CharInput in Report below. The three values after it travel as the wParam and
// tell whether a result starts, ends or arrives as one block.
constexpr WPARAM ImeReport = 0x0280;
constexpr WPARAM ImeStringStart = 0x100;
constexpr WPARAM ImeStringEnd = 0x101;
constexpr WPARAM ImeString = 0x140;

constexpr int CommandCut = 0x2104;
constexpr int CommandDeleteForwardChar = 0x2110;
constexpr int CommandDeleteForwardWord = 0x2111;
constexpr int CommandDeleteKey = 0x2112;
constexpr int CommandDeleteBackwardChar = 0x2113;
constexpr int CommandDeleteBackwardWord = 0x2114;
constexpr int CommandDeleteLine = 0x2117;
constexpr int CommandDeletePara = 0x2118;
constexpr int CommandAnsiCharPrefix = 0x2126;

class TypingHandlerTest : public EditorTest
{
protected:
    // Reads the stored codes rather than the text, so a test can tell a half-width 0x01B1 from the
    // byte 0xB1 that was typed.
    std::vector<CharCode> Codes(int paragraph = 0) const
    {
        std::vector<CharCode> codes;
        Paragraph* p = ParagraphAt(document_, paragraph);
        for (int n = 0; n < p->Length(); ++n)
            codes.push_back(p->CodeAt(n));
        return codes;
    }
    // Calls the handler directly with a report instead of going through a window. The result is 1
    // when the report was taken and 0 when it was not.
    LRESULT Report(WPARAM kind, LPARAM lParam = 0)
    {
        return Editor()->GetTypingHandler()->CharInput(UINT(ImeReport), kind, lParam);
    }
    // The Shift-JIS text in a movable global block, as the input method hands it over.
    static HGLOBAL GlobalText(const std::string& text, size_t size)
    {
        // A movable block has to be locked before its bytes can be reached. At most size bytes are
        // copied, so a size equal to the text length leaves no NUL. The caller frees the handle.
        HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, size);
        char* bytes = static_cast<char*>(GlobalLock(handle));
        memcpy(bytes, text.data(), text.size() < size ? text.size() : size);
        GlobalUnlock(handle);
        return handle;
    }
};

TEST_F(TypingHandlerTest, CharactersArePairedAndFilteredByte_ByByte)
{
    struct Case
    {
        const char* what;
        std::initializer_list<int> bytes;
        std::vector<CharCode> codes;
    };
    // In the second case 0x7F is no valid trail and is dropped while 0x82 goes on waiting, so 0xA0
    // still completes 0x82A0. In the third, 0x1241 must be ignored as a whole: cut to its low byte
    // 0x41 it would pass as a trail and give 0x8841. Half-width katakana are stored with 0x100
    // added, and 0x7F is the one control byte that gets through.
    const Case cases[] = {
        {"lead and trail", {0x82, 0xA0}, {0x82A0}},
        {"an invalid trail keeps the lead", {0x82, 0x7F, 0xA0}, {0x82A0}},
        {"a high byte is ignored while a lead waits", {0x88, 0x1241, 0x9F}, {0x889F}},
        {"CR becomes LF", {'\r'}, {0x000A}},
        {"tab and plain bytes", {'\t', 'a', ' '}, {0x0009, 'a', ' '}},
        {"control bytes are dropped", {1, 8, 27, 0x7F}, {0x7F}},
        {"0x80 and 0xFD to 0xFF are ignored", {0x80, 0xFD, 0xFE, 0xFF}, {}},
        {"half-width katakana", {0xB1, 0xDF}, {0x01B1, 0x01DF}},
        {"a lead of the upper block", {0xE0, 0x40}, {0xE040}},
    };
    for (const Case& c : cases)
    {
        Open("");
        TypeBytes(c.bytes);
        EXPECT_EQ(c.codes, Codes()) << c.what;
    }
}

TEST_F(TypingHandlerTest, AnExtendedKeyBeepsAndIsStillTyped)
{
    Open("");
    const int beeps = pn::testing::BeepCount();
    // Bit 24 of a WM_CHAR lParam is the extended-key flag.
    TypeBytes({'a'}, LPARAM(1) << 24);
    EXPECT_EQ(beeps + 1, pn::testing::BeepCount());
    EXPECT_EQ(std::vector<CharCode>{'a'}, Codes());
}

TEST_F(TypingHandlerTest, TheComposeTakesEitherOrderAndAFailedPairTypesTheKey)
{
    Open("");
    // The prefix arms the compose for one pair, so it is routed again before the next. "e'" and
    // "'e" both give 0xE9. For "eq" no pair exists: it beeps, the waiting "e" is lost and just "q"
    // is typed.
    Route(CommandAnsiCharPrefix);
    Type("e'");
    Route(CommandAnsiCharPrefix);
    Type("'e");
    const int beeps = pn::testing::BeepCount();
    Route(CommandAnsiCharPrefix);
    Type("eq");
    EXPECT_EQ(beeps + 1, pn::testing::BeepCount());
    // Disarmed again: plain typing.
    Type("e");
    EXPECT_EQ((std::vector<CharCode>{0xE9, 0xE9, 'q', 'e'}), Codes());
}

TEST_F(TypingHandlerTest, EveryComposablePairGivesItsCode)
{
    for (int row = 0; row < ComposeRowCount; ++row)
    {
        const ComposePair& pair = ComposeTable[row];
        // A row with second 0 holds no pair to look up.
        if (pair.second == 0)
            continue;
        // The first row that matches wins, in either order.
        const int code = ComposeCode(pair.first, pair.second);
        EXPECT_EQ(code, ComposeCode(pair.second, pair.first));
        // A row's own code is ComposeFirstCode + row, but a pair listed twice is answered by its
        // earlier row, so the code may be lower than this row's and must not be higher.
        EXPECT_LE(code, ComposeFirstCode + row);
    }
    EXPECT_EQ(0xE9, ComposeCode('e', '\''));
    EXPECT_EQ(0xC5, ComposeCode('o', 'A'));
    EXPECT_EQ(0, ComposeCode('x', 'x'));
    // The zero that marks a row without a pair must not match a NUL passed as the second key.
    EXPECT_EQ(0, ComposeCode('P', '\0'));
}

TEST_F(TypingHandlerTest, AnImeResultCollectedFromCharsGoesInInChunksOfAtMost126)
{
    Open("");
    std::vector<CharCode> expected;
    // From here typed bytes are collected instead of going into the text one by one.
    Report(ImeStringStart);
    for (int n = 0; n < 130; ++n)
    {
        // Alternating double-byte and single-byte characters.
        if (n % 2 == 0)
        {
            // For even n the trail runs from 0xA0 to 0xDE, which are all valid second bytes.
            TypeBytes({0x82, 0xA0 + n % 64});
            expected.push_back(CharCode(0x8200 | (0xA0 + n % 64)));
        }
        else
        {
            TypeBytes({'a' + n % 26});
            expected.push_back(CharCode('a' + n % 26));
        }
        // At n == 126 the 127th code has just been collected. The first 126 went in at n == 125,
        // and the new one still waits, so the text holds 126.
        if (n == 126)
        {
            // Inserted once more than 125 codes were collected.
            EXPECT_EQ(126u, Codes().size());
        }
    }
    Report(ImeStringEnd);
    // The end flag only takes effect with the next byte.
    TypeBytes({'z'});
    expected.push_back('z');
    EXPECT_EQ(expected, Codes());
    int count = 0;
    // The text kept for Again spans both chunks: 130 collected codes and the "z".
    GetAgainText(&count);
    EXPECT_EQ(131, count);
    // Two typed texts: 126 codes, then the last 5.
    UndoHistory* history = document_->GetBody()->GetUndoHistory();
    EXPECT_EQ(2, history->GetPosition() - history->GetStart());
    // Collection is over: bytes are typed again one by one.
    TypeBytes({'y'});
    EXPECT_EQ(132u, Codes().size());
}

TEST_F(TypingHandlerTest, AnImeStringIsInsertedWholeAndNeverReadPastItsBlock)
{
    Open("ab");
    Select({{0, 1, 0, 1}});
    // The length is given because the text contains a NUL: two double-byte characters and the NUL
    // make 5 bytes.
    HGLOBAL whole = GlobalText(std::string("日本\0", 5), 5);
    EXPECT_EQ(1, Report(ImeString, LPARAM(whole)));
    // A string without its NUL ends where its block ends.
    HGLOBAL cut = GlobalText("xyz", 3);
    EXPECT_EQ(1, Report(ImeString, LPARAM(cut)));
    HGLOBAL empty = GlobalText(std::string("\0", 1), 1);
    // An empty string counts as taken although it inserts nothing.
    EXPECT_EQ(1, Report(ImeString, LPARAM(empty)));
    // A handle that cannot be locked is not taken.
    EXPECT_EQ(0, Report(ImeString, 0));
    EXPECT_EQ("a日本xyzb", Text());
    // The blocks still belong to the test after the reports, so they are freed here.
    GlobalFree(whole);
    GlobalFree(cut);
    GlobalFree(empty);
}

TEST_F(TypingHandlerTest, BackspaceTakesTheLastTypedCharacterBackFromAgain)
{
    Open("");
    Type("ab");
    Route(CommandDeleteBackwardChar);
    EXPECT_EQ("a", Text());
    int count = 0;
    const CharCode* typed = GetAgainText(&count);
    ASSERT_EQ(1, count);
    // Backspace removed "b" from the text and from what Again would type, leaving one code. The
    // repeat therefore adds "a" to "a".
    EXPECT_EQ('a', typed[0]);
    // The repeat of the typed text types it again.
    Route(CommandRepeatTypedText);
    EXPECT_EQ("aa", Text());
}

TEST_F(TypingHandlerTest, NothingToDeleteBeepsOnlyWhenTheSettingAsksAndNeverForCut)
{
    struct Case
    {
        int id;
        int setting;
        int beeps;
    };
    const Case cases[] = {
        {CommandDeleteBackwardChar, 1, 1},
        {CommandDeleteBackwardChar, 0, 0},
        {CommandDeleteBackwardWord, 1, 1},
    };
    for (const Case& c : cases)
    {
        Open("abc");
        BeepIfCannotDelete = c.setting;
        // The beep count keeps running across cases, so the difference is compared.
        const int beeps = pn::testing::BeepCount();
        Route(c.id);
        EXPECT_EQ(c.beeps, pn::testing::BeepCount() - beeps) << std::hex << c.id;
        EXPECT_EQ("abc", Text());
    }
    // An empty cut is refused by its copy: the refusal's beep only.
    Open("abc");
    // The last case set BeepIfCannotDelete to 1, so exactly one beep also shows that the delete
    // part of the cut added none.
    const int beeps = pn::testing::BeepCount();
    Route(CommandCut);
    EXPECT_EQ(beeps + 1, pn::testing::BeepCount());
    EXPECT_EQ("abc", Text());
}

TEST_F(TypingHandlerTest, EachDeleteWidensEveryCaretItsOwnWay)
{
    struct Case
    {
        int id;
        Range at;
        const char* text;
    };
    // Positions are paragraph and offset, anchor first. Backward from 0:6 takes "de" and leaves
    // the "f" behind the caret. In the last paragraph there is no following break to take, so the
    // one before it stays and an empty paragraph remains. The range from 0:2 to 1:1 takes the
    // break with it and joins "ab" to "hi".
    const Case cases[] = {
        {CommandDeleteForwardChar, {0, 1, 0, 1}, "ac def\nghi"},
        {CommandDeleteKey, {0, 1, 0, 1}, "ac def\nghi"},
        {CommandDeleteBackwardChar, {0, 1, 0, 1}, "bc def\nghi"},
        {CommandDeleteForwardWord, {0, 4, 0, 4}, "abc \nghi"},
        {CommandDeleteBackwardWord, {0, 6, 0, 6}, "abc f\nghi"},
        // The whole paragraph with its end.
        {CommandDeletePara, {0, 5, 0, 5}, "ghi"},
        {CommandDeleteLine, {1, 1, 1, 1}, "abc def\n"},
        {CommandDeletePara, {1, 1, 1, 1}, "abc def\n"},
        // A range is deleted as it is.
        {CommandDeleteForwardChar, {0, 2, 1, 1}, "abhi"},
    };
    for (const Case& c : cases)
    {
        Open("abc def\nghi");
        Select({c.at});
        Route(c.id);
        EXPECT_EQ(c.text, Text()) << std::hex << c.id;
    }
}

TEST_F(TypingHandlerTest, TwoCaretsInOneWordDeleteItOnceAndBecomeOne)
{
    Open("one two three");
    // "two" covers offsets 4 to 7. The carets widen to 4-5 and 4-7, which overlap; deleting them
    // separately would eat into the text before the word.
    Select({{0, 5, 0, 5}, {0, 7, 0, 7}});
    Route(CommandDeleteBackwardWord);
    EXPECT_EQ("one  three", Text());
    EXPECT_EQ((std::vector<std::string>{"0:4-0:4"}), Spans());
}

}  // namespace
