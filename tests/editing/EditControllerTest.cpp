// The edit controller through the router: the edit loop replacing and inserting at every
// selection, new lines and paragraphs, cursor beeps, select-all, the writing direction, variable
// texts, short sentences and inserting files.
#include "tests/editing/EditorTestSupport.h"

#include <cstdio>

#include "document/AnchoredLayout.h"
#include "document/Frame.h"
#include "document/PageFrame.h"
#include "document/TextFrame.h"
#include "document/VariableTextObject.h"
#include "editing/UndoHistory.h"
#include "foundation/AbbrevTable.h"
#include "foundation/ContentStream.h"
#include "foundation/MemoryBlock.h"
#include "foundation/MemoryStream.h"
#include "foundation/RecordStream.h"
#include "foundation/TextFlow.h"
#include "tests/platform/DialogTestSupport.h"
#include "tests/shell/DialogTestSupport.h"
#include "tests/platform/ScratchFolder.h"
#include "platform/dialogs/FileDialog.h"

namespace {

// Drives a window's editor the way a person would and checks what is left behind. A test opens a
// document, sets selections, sends one of these command ids through the router or types, then
// reads back text, spans, highlights, beeps or the message bar. Where a command raises a box, its
// answer is queued before the command is routed, because the box is answered while the command
// runs. The derived fixtures add a scratch folder with a scripted file choice, and checks on
// tables, undo groups and saving the editor.
constexpr int CommandInsertFile = 0x2108;
constexpr int CommandTategaki = 0x2109;
constexpr int CommandFileName = 0x210B;
constexpr int CommandPageNumber = 0x210C;
constexpr int CommandUpdateVariables = 0x210E;
constexpr int CommandFreeze = 0x210F;
constexpr int CommandNewLine = 0x2115;
constexpr int CommandNewPara = 0x2116;
constexpr int CommandShortSentence = 0x2128;
constexpr int CommandSelectAllFlow = 0x2210;
constexpr int CommandSelectAll = 0x2211;
constexpr int CommandSearchQuickly = 0x221C;

// Open has to come first in a test: Select, Type, Text and Spans work on the document and window
// it stored last.
class EditControllerTest : public EditorTest
{
protected:
    // The number of variable texts in the main flow.
    int VariableTextCount() const
    {
        // Every object code counts, a table's as well, so the number is right only while variable
        // texts are the sole objects in the main flow.
        int count = 0;
        for (Paragraph* p = document_->GetBody()->FirstMainFlow()->FirstParagraph(); p; p = p->Next())
            for (int n = 0; n < p->Length(); ++n)
                if (IsObjectCode(p->CodeAt(n)))
                    ++count;
        return count;
    }
};

TEST_F(EditControllerTest, TypingOverABackwardRangeLeavesTheNewTextWithTheCaretAfterIt)
{
    Open("abc def");
    // The anchor is at 3 and the caret at 0, so the range runs backward; the typed x must still
    // replace "abc" and leave the caret at 1.
    Select({{0, 3, 0, 0}});
    Type("x");
    EXPECT_EQ("x def", Text());
    EXPECT_EQ((std::vector<std::string>{"0:1-0:1"}), Spans());
    EXPECT_TRUE(document_->GetBody()->IsModified());
}

// The three selections are a caret, a forward range and a backward one. X replaces the ranges and
// leaves carets behind, and Y then goes in at those carets. In the first paragraph "a" + "XY" puts
// the first caret at 3, and "bc" + "XY" puts the second at 7, so the offsets include what earlier
// selections inserted.
TEST_F(EditControllerTest, TextGoesInAtEverySelectionReplacingWhatEachCovered)
{
    Open("abcdef\nghij");
    Select({{0, 1, 0, 1}, {0, 3, 0, 5}, {1, 4, 1, 2}});
    Type("XY");
    EXPECT_EQ("aXYbcXYf\nghXY", Text());
    EXPECT_EQ((std::vector<std::string>{"0:3-0:3", "0:7-0:7", "1:4-1:4"}), Spans());
}

TEST_F(EditControllerTest, NewParaSplitsAtEveryCaretAndNewLineTypesALineFeed)
{
    Open("abcdef\nghij");
    Select({{0, 2, 0, 2}, {0, 4, 0, 4}, {1, 1, 1, 1}});
    Route(CommandNewPara);
    EXPECT_EQ("ab\ncd\nef\ng\nhij", Text());
    // Each caret ends at the start of the second half of its split. The caret from the old second
    // paragraph is now in paragraph 4, because the two splits before it and its own each added
    // one.
    EXPECT_EQ((std::vector<std::string>{"1:0-1:0", "2:0-2:0", "4:0-4:0"}), Spans());

    Select({{0, 1, 0, 1}});
    const int againBefore = GetAgainCommand();
    Route(CommandNewLine);
    Paragraph* first = ParagraphAt(document_, 0);
    ASSERT_EQ(3, first->Length());
    EXPECT_EQ(LineFeedCode, first->CodeAt(1));
    // Index 4 exists and index 5 does not: there are still five paragraphs, so the line feed
    // stayed inside the first one.
    EXPECT_NE(nullptr, ParagraphAt(document_, 4));
    EXPECT_EQ(nullptr, ParagraphAt(document_, 5));
    // Remembered as typed text, but not as the command that again repeats.
    int count = 0;
    const CharCode* typed = GetAgainText(&count);
    ASSERT_EQ(1, count);
    EXPECT_EQ(LineFeedCode, typed[0]);
    EXPECT_NE(CommandNewLine, GetAgainCommand());
    EXPECT_NE(againBefore, CommandNewLine);
}

// Every case opens a new document, so no case inherits the caret of the one before. In the last
// case the caret at 0 is stuck while a second one stands at 2, and even with the setting on there
// is no beep.
TEST_F(EditControllerTest, ACursorCommandBeepsOnlyForOneSelectionThatCouldNotMove)
{
    struct Case
    {
        std::initializer_list<Range> selection;
        int id;
        int setting;
        int beeps;
    };
    const Case cases[] = {
        {{{0, 0, 0, 0}}, 0x1700, 1, 1},                // left at the flow start
        {{{0, 0, 0, 0}}, 0x1700, 0, 0},                // the same with the setting off
        {{{0, 1, 0, 1}}, 0x1700, 1, 0},                // it moves
        {{{0, 0, 0, 0}, {0, 2, 0, 2}}, 0x1700, 1, 0},  // two selections never beep
    };
    for (const Case& c : cases)
    {
        Open("abc");
        Select(c.selection);
        BeepIfCannotMove = c.setting;
        // The beep counter is a running total, so tests compare it with a value taken just before
        // the command.
        const int beeps = pn::testing::BeepCount();
        Route(c.id);
        EXPECT_EQ(c.beeps, pn::testing::BeepCount() - beeps) << c.id << " setting " << c.setting;
        // The cursor command leaves a single selection even when it started from two.
        EXPECT_EQ(1, Selections(window_)->Count());
    }
}

// While the button is held a routed edit beeps once and leaves the text alone, and a state query
// answers grayed.
TEST_F(EditControllerTest, AHeldMouseButtonRefusesEveryEditCommand)
{
    Open("abc");
    window_->SetMouseButtonHeld(true);
    const int beeps = pn::testing::BeepCount();
    Route(CommandNewPara);
    EXPECT_EQ(1, pn::testing::BeepCount() - beeps);
    EXPECT_EQ(CommandGrayed, Query(CommandSelectAll));
    EXPECT_EQ("abc", Text());
    // Released: scrolling goes to the window, and an id the editor does not know is enabled.
    window_->SetMouseButtonHeld(false);
    EXPECT_EQ(0, Route(0x1F0E));
    EXPECT_EQ(0, Route(0x1F0F));
    EXPECT_EQ(CommandEnabled, Query(0x2130));
}

TEST_F(EditControllerTest, SelectAllTakesTheCurrentFlowAndSelectAllFlowEveryFlow)
{
    Open("abc\ndef");
    Select({{0, 1, 0, 1}, {1, 1, 1, 2}});
    Route(CommandSelectAll);
    // Two selections in one flow collapse into one that runs from the flow's start to its end.
    EXPECT_EQ((std::vector<std::string>{"0:0-1:3"}), Spans());
    EXPECT_EQ("CCC", Highlights(ParagraphAt(document_, 0)));

    Route(CommandSelectAllFlow);
    SelectionList* list = Selections(window_);
    EXPECT_EQ(document_->GetBody()->FirstMainFlow(), list->First()->GetFlow());
    // The flows are counted here, not assumed, since a new document may hold more than the main
    // flow. There must be one selection for each, with the main flow's current.
    int flows = 0;
    for (TextFlow* flow = document_->GetBody()->FirstFlow(); flow; flow = flow->NextFlow())
        ++flows;
    EXPECT_EQ(flows, list->Count());
}

TEST_F(EditControllerTest, TategakiTurnsTheFlowAndRotatesEachFrameOnce)
{
    Open("abc\ndef");
    TextFlow* flow = document_->GetBody()->FirstMainFlow();
    ASSERT_FALSE(flow->IsVertical());
    Frame* frame = flow->FirstPageFrame()->GetTextFrame();
    // Four different margins make any wrong rotation visible. One turn gives 30, 40, 20, 10;
    // turning the same way again for the second selection would give 20, 10, 40, 30.
    frame->SetMargins(FrameMargins(10, 20, 30, 40));
    // Two selections in the one flow still rotate its frame once.
    Select({{0, 1, 0, 1}, {1, 1, 1, 1}});

    AnswerDirection(HVSetHorizontalRadio);  // as it is
    Route(CommandTategaki);
    EXPECT_FALSE(flow->IsVertical());

    HVSwapMarginsFlag = true;
    AnswerDirection(HVSetVerticalRadio);
    Route(CommandTategaki);
    EXPECT_TRUE(flow->IsVertical());
    EXPECT_EQ(FrameMargins(30, 40, 20, 10), frame->GetMargins());
    EXPECT_FALSE(frame->MarginsRotated());

    AnswerDirection(HVSetHorizontalRadio);
    Route(CommandTategaki);
    EXPECT_FALSE(flow->IsVertical());
    // Turning back uses the inverse order, so the frame regains exactly its first margins.
    EXPECT_EQ(FrameMargins(10, 20, 30, 40), frame->GetMargins());

    // Zero stands for no radio, which answers the box with Escape; the flow must stay as it was.
    AnswerDirection(0);
    Route(CommandTategaki);
    EXPECT_FALSE(flow->IsVertical());
}

// Two selections get a file name and then a page number each, which makes four variable texts. The
// count of four returns in the message bar and in the selections after freezing.
TEST_F(EditControllerTest, VariableTextsGoInAtEverySelectionAndFreezeIntoTheirText)
{
    Open("ab\ncd");
    Select({{0, 1, 0, 1}, {1, 0, 1, 2}});
    Route(CommandFileName);
    EXPECT_EQ(2, VariableTextCount());
    // The second selection's text was replaced.
    EXPECT_EQ(1, ParagraphAt(document_, 1)->Length());

    // From here the program's own dialogs come up, so the page number box needs a scripted OK
    // before its command is routed.
    UseRealDialogs();
    shelltest::WhenDialogUp("頁番号形式", [](HWND box) { shelltest::ClickAndSettle(box, IDOK); });
    Route(CommandPageNumber);
    EXPECT_EQ(4, VariableTextCount());

    // Nothing selected: grayed.
    EXPECT_EQ(CommandGrayed, Query(CommandFreeze));
    EXPECT_EQ(CommandGrayed, Query(CommandUpdateVariables));

    Route(CommandSelectAll);
    const int beeps = pn::testing::BeepCount();
    Route(CommandFreeze);
    EXPECT_EQ(beeps, pn::testing::BeepCount());
    EXPECT_EQ(0, VariableTextCount());
    EXPECT_EQ(std::string("確定個数：4"), MessageBarText());
    // The file name of an untitled document and the page numbers are plain text now.
    EXPECT_EQ(4, Selections(window_)->Count());
    // The letters a and b alone would make 2, so a greater length shows that the frozen texts left
    // characters behind.
    EXPECT_GT(ParagraphAt(document_, 0)->Length(), 2);

    // Nothing is left to freeze, so the same command now beeps.
    Route(CommandFreeze);
    EXPECT_EQ(beeps + 1, pn::testing::BeepCount());
}

TEST_F(EditControllerTest, TheVariableTextLoopStopsWhenNoObjectIdIsLeft)
{
    Open("ab");
    DocumentBody* body = document_->GetBody();
    int made = 0;
    // The second condition ends the loop even if the ids never ran out; the assertion after it
    // then reports the failure.
    while (body->CanAddObject() && made < DocumentBody::MaxObjectId + 10)
    {
        Select({{0, 0, 0, 0}});
        Route(CommandFileName);
        ++made;
    }
    ASSERT_FALSE(body->CanAddObject());
    const int count = VariableTextCount();
    // Two selections are set so that the insertion loop meets the exhausted ids with more than one
    // place to fill; the count must not move.
    Select({{0, 0, 0, 0}, {0, 1, 0, 1}});
    Route(CommandFileName);
    EXPECT_EQ(count, VariableTextCount());
}

TEST_F(EditControllerTest, AShortSentenceIsRegisteredFromTheSelectionAndInsertedLater)
{
    Open("Hello world\nsecond");
    UseRealDialogs();
    auto answerOk = [] { shelltest::WhenDialogUp("短文登録", [](HWND box) { shelltest::ClickAndSettle(box, IDOK); }); };
    // A bare caret gives no text to register, and one beep is expected.
    Select({{0, 0, 0, 0}});
    const int beeps = pn::testing::BeepCount();
    answerOk();
    Route(CommandShortSentence);
    EXPECT_EQ(beeps + 1, pn::testing::BeepCount());

    Select({{0, 6, 1, 3}});
    answerOk();
    Route(CommandShortSentence);
    // Find gives 0 when there is no such entry. The name accepted with OK is "world", the selected
    // part of the first paragraph, while the stored text also holds the paragraph break as CR LF.
    const int index = TheAbbrevTable.Find("world", document_);
    ASSERT_NE(0, index);
    EXPECT_EQ(std::string("world\r\nsec"), TheAbbrevTable.TextOf(index));

    Select({{1, 6, 1, 6}});
    Editor()->InsertShortSentence(index);
    // The CR of each CR LF is dropped: one paragraph with a line break.
    Paragraph* last = ParagraphAt(document_, 1);
    // "second" is 6 characters, "world" 5, the line feed 1 and "sec" 3, which makes 15, with the
    // line feed at 6 + 5 = 11.
    ASSERT_EQ(15, last->Length());
    EXPECT_EQ(LineFeedCode, last->CodeAt(11));
}

TEST_F(EditControllerTest, AShortSentenceEndsAtItsLimitOnAWholeCharacter)
{
    // Three bytes and 15000 double-byte characters: the text stops before the character that
    // would cross 30000 bytes.
    std::string text = "a\tb";
    for (int n = 0; n < 15000; ++n)
        text += "あ";
    Open(text.c_str());
    // Offsets count characters, not bytes: 3 single-byte ones and 15000 double-byte ones end at
    // 15003.
    Select({{0, 0, 0, 15003}});
    UseRealDialogs();
    shelltest::WhenDialogUp("短文登録", [](HWND box) { shelltest::ClickAndSettle(box, IDOK); });
    Route(CommandShortSentence);
    // The entry is found under "a", the part of the text before the tab.
    const int index = TheAbbrevTable.Find("a", document_);
    ASSERT_NE(0, index) << LastMessage();
    // 3 + 14998 * 2 = 29999; one more double-byte character would end at 30001.
    EXPECT_EQ(29999u, std::strlen(TheAbbrevTable.TextOf(index)));
}

TEST_F(EditControllerTest, SearchQuicklyIsRefusedWithoutAWord)
{
    // An empty document has no word at the caret to search for.
    Open("");
    EXPECT_EQ(CommandGrayed, Query(CommandSearchQuickly));
}

class InsertFileTest : public EditControllerTest
{
protected:
    // Chooses the file in the open dialog as a person would: types its name and presses Enter.
    void ChooseInDialog(const std::string& name)
    {
        const std::string path = scratch_.Program(name);
        // The steps run later, when the dialog is up, so the path is captured by value. Call this
        // before routing the command.
        dialogtest::Script().Then([path] {
            HWND dialog = GetActiveWindow();
            SetFocus(GetDlgItem(dialog, pn::dialogs::FileDialog::kNameId));
            // Selects whatever the name field already holds, so that the typed path replaces it.
            SendMessageA(GetDlgItem(dialog, pn::dialogs::FileDialog::kNameId), EM_SETSEL, 0, -1);
            dialogtest::Type(path);
            dialogtest::Press(VK_RETURN);
        });
    }
    ScratchFolder scratch_;
};

TEST_F(InsertFileTest, ATextFileGoesInAtEverySelection)
{
    scratch_.WriteBytes("note.txt", "one\r\ntwo");
    Open("ab\ncd");
    Select({{0, 1, 0, 1}, {1, 0, 1, 2}});
    ChooseInDialog("note.txt");
    AnswerLineBreakQuestion(LineBreaksToParagraphs);
    Route(CommandInsertFile);
    // The file's paragraph break splits "ab" around the inserted text, giving "aone" and "twob";
    // in the second paragraph "cd" is replaced by the two new paragraphs.
    EXPECT_EQ("aone\ntwob\none\ntwo", Text());
    EXPECT_EQ(std::string(""), MessageBarText());
}

TEST_F(InsertFileTest, ADocumentFileIsRefusedAndChangesNothing)
{
    // What every document file begins with.
    FILE* file = fopen(scratch_.Host("other.pn").c_str(), "wb");
    ASSERT_NE(nullptr, file);
    {
        // The inner scope destroys the stream before the file under it is closed.
        auto stream = RecordStream::OpenFile(file);
        stream->WriteStreamHeader();
        stream->FinishWriting();
    }
    fclose(file);
    Open("ab");
    ChooseInDialog("other.pn");
    Route(CommandInsertFile);
    EXPECT_TRUE(WasShown("この形式のファイルは挿入できません。"));
    EXPECT_EQ("ab", Text());
}

}  // namespace

namespace {

class EditorObjectsTest : public EditControllerTest
{
};

TEST_F(EditorObjectsTest, AnObjectPutIntoTheTextIsItsOwnGroupWithTheCaretAfterIt)
{
    Open("ab");
    Select({{0, 0, 0, 2}});
    // The position lies inside the selected range, yet the table must go in between a and b
    // without replacing them, and the selection must shrink to a caret behind it.
    TextPos at = At(document_, 0, 1);
    AnchoredLayout* table = AnchoredLayout::CreateTable(document_->GetBody(), &at, 720, 360, 2, 2);
    ASSERT_NE(nullptr, table);
    Paragraph* paragraph = ParagraphAt(document_, 0);
    ASSERT_EQ(3, paragraph->Length());
    EXPECT_TRUE(IsObjectCode(paragraph->CodeAt(1)));
    EXPECT_EQ((std::vector<std::string>{"0:2-0:2"}), Spans());
    // The anchor's offset is the place just after the object code, which itself stands at 1.
    EXPECT_EQ(2, table->Anchor()->Offset());
    UndoHistory* history = document_->GetBody()->GetUndoHistory();
    // The history's slots form a ring, so this plain difference counts groups only while it has
    // not wrapped, as in a new document.
    ASSERT_EQ(1, history->GetPosition() - history->GetStart());
    EXPECT_EQ(33, history->GroupAt(history->GetStart())->Kind());
    Route(0x2101);
    EXPECT_EQ("ab", Text());
}

TEST_F(EditorObjectsTest, TheEditorIsStoredWithItsSelection)
{
    Open("abc\ndef");
    Select({{0, 1, 1, 2}, {0, 0, 0, 0}});
    // As the document file numbers them.
    DWORD number = 1;
    for (TextFlow* flow = document_->GetBody()->FirstFlow(); flow; flow = flow->NextFlow())
        flow->SetNumber(number++);
    MemoryBlock* block = nullptr;
    {
        MemoryStream memory(&block);
        ContentStream stream(&memory, 15);
        Editor()->Save(&stream);
        // Flushing first lets an error in writing the last buffered bytes show up in the check
        // that follows.
        stream.Flush();
        ASSERT_EQ(StreamOk, stream.Error());
    }
    // A second window on the same document receives the loaded editor, so the flow found by the
    // load can be compared with the original by pointer.
    DocumentWindow other(document_);
    {
        MemoryStream memory(&block);
        ContentStream stream(&memory, 15);
        EditController* loaded = EditController::Load(&other, &stream);
        ASSERT_NE(nullptr, loaded);
        SelectionList* list = loaded->GetSelectionList();
        ASSERT_EQ(2, list->Count());
        EXPECT_EQ("0:1-1:2", Span(list->First()));
        EXPECT_EQ(document_->GetBody()->FirstMainFlow(), list->First()->GetFlow());
        // The loaded editor belongs to the caller and is deleted while its window still exists.
        delete loaded;
    }
    // Anything but 'de' fails.
    {
        MemoryStream memory(&block);
        ContentStream stream(&memory, 15);
        // Skipping one byte makes the load begin at the second byte of the tag, so it has to
        // return null.
        stream.ReadUInt8();
        EXPECT_EQ(nullptr, EditController::Load(&other, &stream));
    }
    delete block;
}

}  // namespace
