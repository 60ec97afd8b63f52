// Undo and redo through the router: runs of typing, breaks, the ring of 100 groups, truncation,
// pasted paragraphs with their selections, attribute snapshots, flows that go away, no-undo,
// and replays that cannot get the memory they need.
#include "tests/editing/EditingTestSupport.h"

#include "foundation/AttributeAccess.h"
#include "foundation/AttsEntry.h"
#include "foundation/BlockHeap.h"
#include "foundation/ContentStream.h"
#include "foundation/MemoryBlock.h"
#include "foundation/MemoryStream.h"
#include "foundation/BaseTableCore.h"
#include "foundation/StyleEntry.h"
#include "platform/testing/GlobalMemoryFaults.h"
#include "shell/DynamicMenu.h"
#include "tests/foundation/StreamTestSupport.h"

namespace {

// Undo and Redo move over a whole run of typing, the OneStep commands over a single group of it.
constexpr int Undo = 0x2101;
constexpr int UndoOneStep = 0x2100;
constexpr int Redo = 0x2103;
constexpr int RedoOneStep = 0x2102;

class UndoHistoryTest : public EditingTest
{
protected:
    void SetUp() override
    {
        EditingTest::SetUp();
        document_ = FormattedDocument("");
        window_ = OpenWindow(document_);
    }
    void TearDown() override
    {
        // Lifted before the base class closes anything, so a test that stopped at a failed ASSERT
        // does not leave the shutdown short of memory.
        GlobalMemoryFaults::Reset();
        EditingTest::TearDown();
    }

    // Global memory runs short for the snapshots' large blocks, not for the chunks the program's
    // heap takes from it in all but the sanitizer builds: a heap that cannot get one asks the
    // out-of-memory handler, which before the message loop runs ends the process.
    static void LeaveRoomForTheHeapOnly() { GlobalMemoryFaults::SetSizeLimit(BlockHeap::ChunkSize + 1); }

    UndoHistory* History() const { return document_->GetBody()->GetUndoHistory(); }
    EditController* Editor() const { return window_->GetEditController(); }
    std::string Text() const { return MainText(document_); }

    // The body as the document file holds it.
    ByteList FileBytes() const
    {
        // The stream fills in this pointer. The inner braces end both streams before the block is
        // deleted, and the bytes are copied out while they still exist.
        MemoryBlock* block = nullptr;
        ByteList bytes;
        {
            MemoryStream memory(&block);
            ContentStream stream(&memory, 15);
            // Marks left by an earlier write would change what goes into the stream, and two
            // writes of the same body could then differ.
            ResetTableMarks();
            document_->GetBody()->Write(&stream);
            stream.Flush();
            EXPECT_EQ(StreamOk, stream.Error());
            bytes = WrittenBytes(block, memory);
        }
        delete block;
        return bytes;
    }

    // A character attribute over the current selection, recorded as the attribute commands do.
    void SetBoldOnSelection(WORD derivation)
    {
        SelectionList* list = Selections(window_);
        History()->BeginGroup(list, 6);
        for (Selection* each = list->First(); each; each = static_cast<Selection*>(each->Next()))
        {
            // Recorded before the change, because the snapshot has to hold the old attributes. The
            // callback returns its second argument, the derivation passed in, so all characters of
            // the selection get that one value whatever they had before.
            History()->RecordChange(each, ChangeCharacterAttributes);
            each->MapCharacterAttributes([](WORD, int a, int) { return WORD(a); }, derivation, 0);
        }
        History()->EndGroup(list);
    }

    // Takes paragraph and offset of the anchor, then of the caret. The new list is handed to the
    // keeper and not freed here.
    void Select(int p1, int o1, int p2, int o2)
    {
        TextPos anchor = At(document_, p1, o1);
        TextPos caret = At(document_, p2, o2);
        Selection* selection = new Selection();
        selection->InitSpan(&anchor, &caret);
        SelectionList* list = new SelectionList();
        list->InitWithOne(selection);
        Editor()->GetKeeper()->SetSelection(list);
    }

    // Groups from start to position can be undone, those from position to end redone. The indexes
    // may run past SlotCount, but have to be brought down again before end exceeds twice that
    // number; without this, 350 groups would push end to 350.
    void CheckRing() const
    {
        EXPECT_LE(History()->GetStart(), History()->GetPosition());
        EXPECT_LE(History()->GetPosition(), History()->GetEnd());
        EXPECT_LE(History()->GetEnd(), History()->GetStart() + UndoHistory::SlotCount);
        EXPECT_LE(History()->GetEnd(), 2 * UndoHistory::SlotCount);
    }

    Document* document_ = nullptr;
    DocumentWindow* window_ = nullptr;
};

TEST_F(UndoHistoryTest, TypedCharactersFormOneRunThatUndoRemovesTogether)
{
    // Undo takes the whole run, so one redo step brings back just "a". UndoOneStep takes "c"
    // alone, so one redo step already completes "abc".
    struct Case
    {
        int command;
        const char* left;
        const char* redoneByOneStep;
    } cases[] = {{Undo, "", "a"}, {UndoOneStep, "ab", "abc"}};
    for (const Case& c : cases)
    {
        Document* document = FormattedDocument("");
        DocumentWindow* window = OpenWindow(document);
        Type(window, "abc");
        // Query gives 0 for a command that can be used and 1 for one that cannot.
        EXPECT_EQ(0, Query(c.command));
        EXPECT_STREQ("文字入力", UndoMenuName(false));
        Route(c.command);
        EXPECT_EQ(c.left, MainText(document));
        EXPECT_STREQ("文字入力をアンドゥ", MessageBarText());
        Route(RedoOneStep);
        EXPECT_EQ(c.redoneByOneStep, MainText(document));
        EXPECT_STREQ("文字入力のリドゥ", MessageBarText());
        // In the second case nothing is left to redo, and the text has to stay "abc".
        Route(Redo);
        EXPECT_EQ("abc", MainText(document));
        EXPECT_EQ(1, Query(Redo));
        EXPECT_EQ("0:3-0:3", CurrentSpan(window));
    }
}

TEST_F(UndoHistoryTest, ACaretMoveBetweenCharactersBreaksTheRun)
{
    Type(window_, "ab");
    // 0x1700 moves the caret one character back. No text changes between "ab" and "cd", yet the
    // caret moves alone must end the run.
    Route(0x1700);
    Route(0x1701);
    Type(window_, "cd");
    Route(Undo);
    EXPECT_EQ("ab", Text());
    Route(Undo);
    EXPECT_EQ("", Text());
    EXPECT_EQ(1, Query(Undo));
    // Nothing left to undo: a beep.
    const int beeps = pn::testing::BeepCount();
    Route(Undo);
    EXPECT_EQ(beeps + 1, pn::testing::BeepCount());
}

TEST_F(UndoHistoryTest, TheRingKeepsTheLast100GroupsWithinItsBounds)
{
    std::string typed;
    for (int n = 0; n < 350; ++n)
    {
        // Typed one letter per call. The letters become separate groups that still count as one
        // run.
        const char letter[] = {char('a' + n % 26), 0};
        Type(window_, letter);
        typed += letter;
        CheckRing();
    }
    // 350 groups were made and 100 are kept, so Undo can go back no further than the first 250
    // letters.
    EXPECT_EQ(UndoHistory::SlotCount, History()->GetEnd() - History()->GetStart());
    // The whole run goes back to the text before the 100 groups kept.
    Route(Undo);
    EXPECT_EQ(typed.substr(0, 250), Text());
    CheckRing();
    Route(Redo);
    EXPECT_EQ(typed, Text());
}

TEST_F(UndoHistoryTest, ANewOperationDropsWhatCouldHaveBeenRedone)
{
    Type(window_, "abc");
    Route(UndoOneStep);
    EXPECT_EQ(0, Query(Redo));
    // Typing at "ab" discards the undone "c". The step back afterwards must remove "x" and may not
    // bring "c" into play again.
    Type(window_, "x");
    EXPECT_EQ("abx", Text());
    EXPECT_EQ(1, Query(Redo));
    Route(UndoOneStep);
    EXPECT_EQ("ab", Text());
}

TEST_F(UndoHistoryTest, AnOperationThatRecordsNothingLeavesNoGroup)
{
    const int end = History()->GetEnd();
    // Removing from an empty selection records nothing, and counts as success.
    History()->BeginGroup(Selections(window_), 47);
    History()->RecordChange(Selections(window_)->First(), ChangeRemoved);
    // EndGroup finds no change in the group and gives the slot back, so end stays where it was and
    // Undo has nothing to offer.
    History()->EndGroup(Selections(window_));
    EXPECT_EQ(end, History()->GetEnd());
    EXPECT_EQ(1, Query(Undo));
}

TEST_F(UndoHistoryTest, UndoAndRedoOfAPasteRestoreTextAndSelection)
{
    Document* source = FormattedDocument("one\ntwo\nthree");
    Document* target = FormattedDocument("abcd");
    DocumentWindow* window = OpenWindow(target);
    TextPos from = At(source, 0, 1);
    TextPos to = At(source, 2, 2);
    Selection copied;
    copied.InitSpan(&from, &to);
    // The address of the pointer is passed to the streams below, so the block is reached through
    // this variable until it is deleted.
    MemoryBlock* block = CreateMemoryBlock(64);
    {
        // The writer is flushed and gone before a reader opens the same block.
        std::unique_ptr<ContentStream> writer = ContentStream::OpenMemory(&block, 15);
        // A stream starts from clear marks, or its table references name entries it never wrote.
        ResetTableMarks();
        copied.Write(writer.get());
        writer->Flush();
    }
    TextPos a = At(target, 0, 1);
    TextPos b = At(target, 0, 3);
    Selection* range = new Selection();
    range->InitSpan(&a, &b);
    SelectionList* list = new SelectionList();
    list->InitWithOne(range);
    window->GetEditController()->GetKeeper()->SetSelection(list);

    // Paste as the clipboard does: the old text goes, the runs come in, both in one group.
    UndoHistory* history = target->GetBody()->GetUndoHistory();
    list = Selections(window);
    Selection* current = list->First();
    history->BeginGroup(list, 36);
    // A removal is recorded while the text is still there to be saved. The insertion below is
    // recorded afterwards, when the selection spans the new text.
    history->RecordChange(current, ChangeRemoved);
    current->DeleteText();
    {
        std::unique_ptr<ContentStream> reader = ContentStream::OpenMemory(&block, 15);
        ResetTableMarks();
        current->InsertRun(reader.get());
        ASSERT_EQ(StreamOk, reader->Error());
    }
    history->RecordChange(current, ChangeInserted);
    // Collapsing before the insertion was recorded would leave an empty range to record. It comes
    // before EndGroup so that the caret at 2:2 is the selection the finished group leaves, which
    // Redo has to restore.
    current->CollapseToEnd();
    history->EndGroup(list);
    delete block;
    const std::string pasted = MainText(target);
    // "bc" is replaced by "ne\ntwo\nth", the part from 0:1 to 2:2 of the source, between "a" and
    // "d".
    EXPECT_EQ("ane\ntwo\nthd", pasted);
    EXPECT_EQ("2:2-2:2", CurrentSpan(window));

    Route(Undo);
    EXPECT_EQ("abcd", MainText(target));
    // Undo restores the range that was replaced, not a caret beside it.
    EXPECT_EQ("0:1-0:3", CurrentSpan(window));
    EXPECT_STREQ("貼り付けをアンドゥ", MessageBarText());
    Route(Redo);
    EXPECT_EQ(pasted, MainText(target));
    EXPECT_EQ("2:2-2:2", CurrentSpan(window));
}

TEST_F(UndoHistoryTest, AgainReverseAfterUndoRedoes)
{
    Type(window_, "ab");
    Route(0x1700);
    Type(window_, "c");
    // "c" went in before "b", giving "acb". Undone by one step, it is redone by one step through
    // 0x1101.
    Route(UndoOneStep);
    EXPECT_EQ("ab", Text());
    Route(0x1101);
    EXPECT_EQ("acb", Text());
    // The first Undo takes "c", the second the run "ab". As the last command was a run undo, its
    // reverse is Redo, and 0x1101 brings back both letters at once.
    Route(Undo);
    Route(Undo);
    EXPECT_EQ("", Text());
    EXPECT_EQ(Redo, GetAgainReverseCommand());
    Route(0x1101);
    EXPECT_EQ("ab", Text());
}

TEST_F(UndoHistoryTest, UndoingAndRedoingASessionGivesTheSameFileBytes)
{
    // File bytes are compared because they also show attributes and paragraph data that equal text
    // would hide.
    const ByteList before = FileBytes();
    const WORD bold = SetDerivValue(GetEmptyDeriv(true), CharAttr::Bold, 1);
    const WORD centred = SetDerivValue(GetEmptyDeriv(false), ParaAttr::Align, AlignCentre);
    Type(window_, "一行目の文字");
    // The caret goes back before the last character, so "abc" lands inside the first typed text
    // and starts a run of its own.
    Route(0x1700);
    Type(window_, "abc");
    Select(0, 1, 0, 5);
    SetBoldOnSelection(bold);
    Select(0, 0, 0, 2);
    // Typing over a selected range mixes a removal and an insertion.
    Type(window_, "置き換え");
    Select(0, 1, 0, 1);
    {
        SelectionList* list = Selections(window_);
        History()->BeginGroup(list, 21);
        // The session also covers a paragraph attribute and, below, a plain deletion, so the undo
        // has to cross different kinds of change.
        History()->RecordChange(list->First(), ChangeParagraphAttributes);
        list->First()->MapParagraphAttributes([](WORD, int a, int) { return WORD(a); }, centred, 0);
        History()->EndGroup(list);
    }
    Select(0, 3, 0, 6);
    {
        SelectionList* list = Selections(window_);
        History()->BeginGroup(list, 47);
        History()->RecordChange(list->First(), ChangeRemoved);
        list->First()->DeleteText();
        History()->EndGroup(list);
    }
    const ByteList after = FileBytes();
    // Without a visible difference the comparisons after the undo would prove nothing.
    ASSERT_NE(before, after);
    while (Query(Undo) == 0)
        Route(Undo);
    EXPECT_EQ(before, FileBytes());
    while (Query(Redo) == 0)
        Route(Redo);
    EXPECT_EQ(after, FileBytes());
}

TEST_F(UndoHistoryTest, AFlowThatGoesTakesItsChangesAndEmptiedGroupsAlong)
{
    Type(window_, "ab");
    TextFlow* extra = new TextFlow(document_->GetBody());
    // The flow needs a paragraph before a start position can be made in it.
    extra->CreateFirstParagraph();
    TextPos* start = extra->CreateStartPos();
    Selection inExtra;
    inExtra.InitAt(start);
    const CharCode codes[] = {'x', 'y'};
    // The change lies in the extra flow but is recorded in the body's history, so that history
    // refers to a flow which is about to go.
    History()->BeginGroup(Selections(window_), 37);
    inExtra.InsertCodes(codes, 2);
    History()->RecordChange(&inExtra, ChangeInserted);
    History()->EndGroup(Selections(window_));
    const int end = History()->GetEnd();
    inExtra.InitAt(start);
    delete start;
    // This call comes before the delete so that the history lets go of the flow. Its group loses
    // its one change: the slot becomes null, but end does not move, and the slots after it would
    // keep their numbers.
    extra->DropReferences(nullptr);
    delete extra;
    EXPECT_EQ(end, History()->GetEnd());
    EXPECT_EQ(nullptr, History()->GroupAt(end - 1));
    // Undo skips the empty slot.
    Route(Undo);
    EXPECT_EQ("", Text());
}

TEST_F(UndoHistoryTest, NoUndoRecordsNothing)
{
    // NoUndo is a global that outlives the test, so it is put back to 0 at the end.
    NoUndo = 1;
    Type(window_, "abc");
    EXPECT_EQ(0, History()->GetEnd());
    EXPECT_EQ(1, Query(Undo));
    NoUndo = 0;
}

TEST_F(UndoHistoryTest, ARedoThatCannotSnapshotSaysSoLeavesTheTextAndClearsTheHistory)
{
    // Large snapshots live in global memory, which the failure switch refuses.
    std::string big;
    // Three paragraphs of 9000 double-byte characters are 18000 bytes of text each. The short one
    // after them is paragraph 3, where the small change goes.
    for (int n = 0; n < 3; ++n)
    {
        for (int k = 0; k < 9000; ++k)
            big += "漢";
        big += "\n";
    }
    big += "end";
    Document* document = FormattedDocument(big.c_str());
    DocumentWindow* window = OpenWindow(document);
    UndoHistory* history = document->GetBody()->GetUndoHistory();
    const WORD bold = SetDerivValue(GetEmptyDeriv(true), CharAttr::Bold, 1);
    // One group: a small attribute change, then the deletion of nearly everything.
    TextPos a = At(document, 3, 0);
    TextPos b = At(document, 3, 2);
    Selection small;
    small.InitSpan(&a, &b);
    TextPos from = At(document, 0, 0);
    // The range stops before the break of paragraph 2, so an empty paragraph remains in front of
    // "end".
    TextPos to = At(document, 2, 9000);
    Selection large;
    large.InitSpan(&from, &to);
    history->BeginGroup(Selections(window), 47);
    // The small change comes first in the group. Redo can make it and then fails on the large
    // removal, so it has to take the small one back as well.
    history->RecordChange(&small, ChangeCharacterAttributes);
    small.MapCharacterAttributes([](WORD, int x, int) { return WORD(x); }, bold, 0);
    history->RecordChange(&large, ChangeRemoved);
    large.DeleteText();
    history->EndGroup(Selections(window));
    const std::string deleted = MainText(document);
    ASSERT_EQ("\nend", deleted);
    Route(Undo);
    ASSERT_EQ(big, MainText(document));

    // The limit is set after the undo has succeeded and lifted right after Redo, so the redo alone
    // meets the shortage.
    LeaveRoomForTheHeapOnly();
    Route(Redo);
    GlobalMemoryFaults::Reset();
    EXPECT_STREQ("削除をリドゥできませんでした。", MessageBarText());
    EXPECT_EQ(big, MainText(document));
    // Bold was applied by the first half of the redo and must be gone again; equal text alone
    // would not show it.
    EXPECT_NE(bold, ParagraphAt(document, 3)->AttrAt(0));
    // Neither direction is offered any more, since a half-run group leaves no state the other
    // groups could rely on.
    EXPECT_EQ(1, Query(Redo));
    EXPECT_EQ(1, Query(Undo));
    // The history is usable again.
    Type(window, "z");
    Route(Undo);
    EXPECT_EQ(big, MainText(document));
}

// The edit is made; the message bar says it cannot be undone until the history changes again.
TEST_F(UndoHistoryTest, AnEditThatCannotBeRecordedIsMadeAndSaysItCannotBeUndone)
{
    std::string big;
    for (int n = 0; n < 3; ++n)
        big += std::string(15000, 'q') + "\n";
    Document* document = FormattedDocument(big.c_str());
    DocumentWindow* window = OpenWindow(document);
    // Gives the history a step that could be undone before the edit that cannot be recorded.
    Type(window, "z");
    const WORD plain = ParagraphAt(document, 1)->AttrAt(5);
    // The check looks at paragraph 1, so this command has to extend the selection beyond the caret
    // before the size is changed.
    Route(0x2211);

    LeaveRoomForTheHeapOnly();
    Route(0x1848);
    GlobalMemoryFaults::Reset();
    EXPECT_NE(plain, ParagraphAt(document, 1)->AttrAt(5));
    EXPECT_STREQ("文字サイズを記録できないため、アンドゥできません。", MessageBarText());
    // The older step goes too: it describes the text as it was before the unrecorded change.
    EXPECT_EQ(1, Query(Undo)) << "the earlier typing could be undone";
    Type(window, "y");
    EXPECT_STREQ("", MessageBarText());
}

TEST_F(UndoHistoryTest, AFailedUndoSaysSoAndKeepsTheSelection)
{
    std::string big;
    for (int n = 0; n < 3; ++n)
        big += std::string(15000, 'q') + "\n";
    Document* document = FormattedDocument(big.c_str());
    DocumentWindow* window = OpenWindow(document);
    UndoHistory* history = document->GetBody()->GetUndoHistory();
    const WORD bold = SetDerivValue(GetEmptyDeriv(true), CharAttr::Bold, 1);
    TextPos from = At(document, 0, 0);
    // The snapshot taken for this range covers three paragraphs of 15000 characters. It still fits
    // here, because the limit is set later.
    TextPos to = At(document, 2, 15000);
    Selection all;
    all.InitSpan(&from, &to);
    history->BeginGroup(Selections(window), 6);
    history->RecordChange(&all, ChangeCharacterAttributes);
    all.MapCharacterAttributes([](WORD, int x, int) { return WORD(x); }, bold, 0);
    history->EndGroup(Selections(window));
    const WORD applied = ParagraphAt(document, 1)->AttrAt(5);
    // Clears the bar so that the text checked below can come from the failed undo alone.
    MessageBarPrintf("");
    // Moves the caret away from where the group left it. A failed undo must keep this new place
    // and not put back the selection stored with the group.
    Route(0x1701);
    const std::string span = CurrentSpan(window);

    LeaveRoomForTheHeapOnly();
    // Undo needs memory for a snapshot of the present state, which a later redo would use. When it
    // cannot get it, the attributes stay applied and the history is emptied.
    Route(Undo);
    GlobalMemoryFaults::Reset();
    EXPECT_STREQ("ボールドをアンドゥできませんでした。", MessageBarText());
    EXPECT_EQ(span, CurrentSpan(window));
    EXPECT_EQ(applied, ParagraphAt(document, 1)->AttrAt(5));
    EXPECT_EQ(1, Query(Undo));
}

} // namespace

namespace {

TEST_F(UndoHistoryTest, AgainRepeatsARunUndoEvenWithCtrlHeld)
{
    Type(window_, "ab");
    Route(0x1700);
    Route(0x1701);
    Type(window_, "cd");
    Route(Undo);
    EXPECT_EQ("ab", Text());
    // The key that runs again may itself hold Ctrl: the repeat is still the run undo.
    pn::testing::SetKeyState(VK_CONTROL, true);
    // The repeat must remove all of "ab". Had the held Ctrl turned it into a single step, "a"
    // would be left.
    Route(0x1100);
    pn::testing::SetKeyState(VK_CONTROL, false);
    EXPECT_EQ("", Text());
}

} // namespace

namespace {

TEST_F(UndoHistoryTest, StyleDefinitionsAreHiddenShownAndRestored)
{
    const WORD bold = SetDerivValue(GetEmptyDeriv(true), CharAttr::Bold, 1);
    const WORD italic = SetDerivValue(GetEmptyDeriv(true), CharAttr::Italic, 1);
    const int style = DefineCharStyle("取消試験", bold);
    ASSERT_GT(style, 0);
    StyleEntry* entry = GetStyleEntry(style);
    History()->BeginGroup(Selections(window_), 51);
    // A style change belongs to no selection, so null is passed with the style's index.
    History()->RecordChange(nullptr, ChangeStyleShown, style);
    History()->EndGroup(Selections(window_));
    const int32_t boldAtts = entry->atts;
    History()->BeginGroup(Selections(window_), 55);
    // Recorded before the redefinition, because the snapshot must hold the bold definition.
    History()->RecordChange(nullptr, ChangeStyleDefinition, style);
    RedefineCharStyle(style, italic);
    History()->EndGroup(Selections(window_));
    const int32_t italicAtts = entry->atts;
    ASSERT_NE(boldAtts, italicAtts);

    Route(UndoOneStep);
    EXPECT_EQ(boldAtts, entry->atts);
    EXPECT_STREQ("文字スタイル再定義をアンドゥ", MessageBarText());
    // Undoing the definition hides the entry instead of removing it. Its index therefore stays
    // valid and redo can show it again.
    Route(UndoOneStep);
    EXPECT_EQ(1, entry->hidden);
    Route(RedoOneStep);
    EXPECT_EQ(0, entry->hidden);
    Route(RedoOneStep);
    EXPECT_EQ(italicAtts, entry->atts);
    EXPECT_STREQ("取消試験", entry->name);
}

} // namespace
