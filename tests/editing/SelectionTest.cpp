// Selections on formatted documents: ranges made either way, motion through the router and in
// vertical flows, widening, highlight deltas, text operations, the 'pl' record and name texts.
#include "tests/editing/EditingTestSupport.h"

#include <cstring>

#include "document/FlowFormatting.h"
#include "document/TextLine.h"
#include "foundation/AttributeAccess.h"
#include "foundation/AttsEntry.h"
#include "foundation/ContentStream.h"
#include "foundation/MemoryStream.h"
#include "foundation/RangeList.h"
#include "foundation/StoredRange.h"
#include "tests/foundation/StreamTestSupport.h"

namespace {

// Checks single ranges, each with an anchor and a caret, on small formatted documents. Most tests
// build ranges with Make, act on them directly or send commands through Route to an open window,
// and compare the outcome as text. Span gives the ends in document order whichever end the caret
// is at, so direction has to be checked apart from it. The ends are live positions: an edit made
// through one selection also moves the others on the same text. Some tests look further, at
// highlight letters, the document's text or the bytes of the written record.
class SelectionTest : public EditingTest
{
protected:
    // The first pair is the anchor and the second the caret, so a later place given first makes a
    // backward range, and two equal pairs make a caret.
    static Selection Make(Document* document, int p1, int o1, int p2, int o2)
    {
        TextPos anchor = At(document, p1, o1);
        TextPos caret = At(document, p2, o2);
        Selection selection;
        selection.InitSpan(&anchor, &caret);
        return selection;
    }

    static ByteList Written(const Selection& selection)
    {
        MemoryBlock* block = nullptr;
        ByteList bytes;
        {
            MemoryStream memory(&block);
            ContentStream stream(&memory, 15);
            // Reset on every call, so that two records to be compared start from the same marks.
            ResetTableMarks();
            selection.Write(&stream);
            stream.Flush();
            EXPECT_EQ(StreamOk, stream.Error());
            bytes = WrittenBytes(block, memory);
        }
        delete block;
        return bytes;
    }

    // NameText returns an array that the caller frees with delete[], or null when there is no
    // name, shown here as "(none)".
    static std::string Name(const Selection& selection)
    {
        char* name = selection.NameText();
        std::string text = name ? name : "(none)";
        delete[] name;
        return text;
    }

    // Starts from the empty paragraph derivation and sets the alignment alone. The character
    // derivations in the tests below start from GetEmptyDeriv(true) instead.
    static WORD ParaDerivation(int align)
    {
        return SetDerivValue(GetEmptyDeriv(false), ParaAttr::Align, align);
    }
};

TEST_F(SelectionTest, RangesMadeBackwardsBehaveAsRangesMadeForwards)
{
    Document* document = FormattedDocument("abcdef\nghijkl\nmnop");
    Selection forward = Make(document, 0, 2, 1, 3);
    Selection backward = Make(document, 1, 3, 0, 2);
    EXPECT_EQ(1, forward.Direction());
    EXPECT_EQ(-1, backward.Direction());
    EXPECT_EQ("0:2-1:3", Span(&forward));
    EXPECT_EQ("0:2-1:3", Span(&backward));
    EXPECT_TRUE(forward.Equals(backward));
    EXPECT_EQ(2, backward.ParagraphCount());
    // Equal bytes show that the record does not keep the direction of the range.
    EXPECT_EQ(Written(forward), Written(backward));
    EXPECT_FALSE(forward.IsEmpty());

    // Deleting 0:2-1:3 joins "ab" from the first paragraph to "jkl" from the second.
    backward.RemoveText();
    EXPECT_EQ("abjkl\nmnop", MainText(document));
    EXPECT_TRUE(backward.IsEmpty());
    EXPECT_EQ("0:2-0:2", Span(&backward));
    // The other selection's live positions followed the deletion.
    EXPECT_TRUE(forward.IsEmpty());
}

TEST_F(SelectionTest, ClassifyTellsWhichSideOfTheRangeAPositionLies)
{
    Document* document = FormattedDocument("abcdefgh");
    struct Case
    {
        // The sides are named by anchor and caret, not by before and after: 7 is beyond the caret
        // of 2-5 but beyond the anchor of 5-2. Both ends count as inside. An empty range is
        // treated like a backward one, so 5 is beyond the anchor of 3-3 and 1 beyond its caret.
        int anchor, caret, position, expected;
    } cases[] = {
        {3, 3, 5, Selection::ClassBeyondAnchor}, {3, 3, 1, Selection::ClassBeyondCaret},
        {3, 3, 3, Selection::ClassInside},       {2, 5, 7, Selection::ClassBeyondCaret},
        {2, 5, 0, Selection::ClassBeyondAnchor}, {5, 2, 7, Selection::ClassBeyondAnchor},
        {5, 2, 0, Selection::ClassBeyondCaret},  {5, 2, 5, Selection::ClassInside},
        {5, 2, 2, Selection::ClassInside},
    };
    for (const Case& c : cases)
    {
        Selection selection = Make(document, 0, c.anchor, 0, c.caret);
        TextPos position = At(document, 0, c.position);
        EXPECT_EQ(c.expected, selection.Classify(&position)) << c.anchor << " " << c.caret << " " << c.position;
    }
    Document* other = FormattedDocument("x");
    TextPos elsewhere = At(other, 0, 0);
    EXPECT_EQ(Selection::ClassOtherFlow, Make(document, 0, 1, 0, 2).Classify(&elsewhere));
}

TEST_F(SelectionTest, CursorCommandsMoveExtendAndCollapseThroughTheRouter)
{
    Document* document = FormattedDocument("abcdef\nghi");
    DocumentWindow* window = OpenWindow(document);
    Selection* current = Selections(window)->First();
    Paragraph* first = ParagraphAt(document, 0);

    // At the flow start select-left leaves the selection empty where it is, with a beep
    // while beep-if-cannot-move is on.
    const int beeps = pn::testing::BeepCount();
    Route(0x170C);
    EXPECT_EQ("0:0-0:0", Span(current));
    EXPECT_EQ(beeps + 1, pn::testing::BeepCount());
    // With the setting off, a move that fails at the flow start is silent and the count stays. The
    // setting is global, so it is put back right after.
    BeepIfCannotMove = 0;
    Route(0x1700);
    EXPECT_EQ(beeps + 1, pn::testing::BeepCount());
    BeepIfCannotMove = 1;
    for (int n = 0; n < 3; ++n)
        Route(0x170D);
    EXPECT_EQ("0:0-0:3", Span(current));
    EXPECT_EQ("CCC...", Highlights(first));
    // left collapses the range to its start without moving.
    Route(0x1700);
    EXPECT_EQ("0:0-0:0", Span(current));
    EXPECT_EQ("......", Highlights(first));
    Route(0x1701);
    Route(0x1701);
    EXPECT_EQ("0:2-0:2", Span(current));
    // end-of-text collapses a range to its end without moving.
    Route(0x170D);
    Route(0x170D);
    Route(0x170B);
    EXPECT_EQ("0:4-0:4", Span(current));
    EXPECT_EQ("......", Highlights(first));
    // Nothing is selected this time, so the same command does move, from 0:4 to the end of the
    // text at 1:3.
    Route(0x170B);
    EXPECT_EQ("1:3-1:3", Span(current));
    // Back over the paragraph end.
    Route(0x1714);
    EXPECT_EQ("1:0-1:3", Span(current));
    EXPECT_EQ("CCC", Highlights(ParagraphAt(document, 1)));
}

TEST_F(SelectionTest, ACursorCommandKeepsOnlyTheCurrentSelection)
{
    Document* document = FormattedDocument("abcdef");
    DocumentWindow* window = OpenWindow(document);
    TextPos a = At(document, 0, 4);
    TextPos b = At(document, 0, 6);
    // The added range becomes the current one, and the window's first caret falls behind it.
    Selections(window)->AddSpan(&a, &b);
    EXPECT_EQ("....CC", Highlights(ParagraphAt(document, 0)));
    // The other range is dropped, and 4-6 collapses to its start at 4, which also clears its
    // highlight.
    Route(0x1700);
    ASSERT_EQ(1, Selections(window)->Count());
    EXPECT_EQ("0:4-0:4", Span(Selections(window)->First()));
    EXPECT_EQ("......", Highlights(ParagraphAt(document, 0)));
}

TEST_F(SelectionTest, VerticalFlowsTurnTheArrowCommands)
{
    std::string text(150, 'a');
    // Puts blanks at offsets 0, 7, 14 and so on, which gives the text words of six letters.
    for (size_t n = 0; n < text.size(); n += 7)
        text[n] = ' ';
    Document* document = NewDocumentWith((text + "\n" + text + "\n" + text).c_str());
    TextFlow* flow = document->GetBody()->FirstMainFlow();
    flow->SetVertical(true);
    // The flow is formatted again after it is made vertical, so that the moves below work on the
    // turned layout.
    ReformatWholeFlow(flow);
    document->GetBody()->FormatAll();
    // Each pair holds the command given to the selection and the one a bare position must be given
    // to land in the same place. The last four are not turned.
    const int turned[][2] = {{0x1700, 0x1703}, {0x1701, 0x1702}, {0x1702, 0x1700}, {0x1703, 0x1701},
                             {0x1704, 0x1707}, {0x1705, 0x1706}, {0x1706, 0x1704}, {0x1707, 0x1705},
                             {0x1708, 0x1708}, {0x1709, 0x1709}, {0x170A, 0x170A}, {0x170B, 0x170B}};
    for (const auto& pair : turned)
    {
        TextPos start = At(document, 1, 60);
        TextPos expected(start);
        // The position carries out the mapped command as it stands; the turning happens in the
        // selection's own MoveCommand.
        expected.MoveCommand(WORD(pair[1]));
        Selection selection;
        selection.InitAt(&start);
        selection.MoveCommand(pair[0]);
        EXPECT_TRUE(selection.IsEmpty());
        EXPECT_TRUE(SameTextPos(&expected, selection.Caret())) << std::hex << pair[0];
    }
}

TEST_F(SelectionTest, ExtendToRepaintsOnlyWhatChangesAndStaysInItsFlow)
{
    Document* document = FormattedDocument("abcdef ghij");
    Paragraph* paragraph = ParagraphAt(document, 0);
    Selection selection = Make(document, 0, 2, 0, 2);
    struct Step
    {
        int to;
        const char* shown;
        const char* span;
    } steps[] = {
        {5, "..CCC......", "0:2-0:5"},   // beyond the caret
        {3, "..C........", "0:2-0:3"},   // back inside
        {0, "CC.........", "0:0-0:2"},   // beyond the anchor
        {2, "...........", "0:2-0:2"},   // onto the anchor
    };
    // The steps share one selection, so each starts from the range the last one left. The anchor
    // stays at 2 throughout, and going to 0 turns the range backwards.
    for (const Step& step : steps)
    {
        TextPos to = At(document, 0, step.to);
        selection.ExtendTo(&to, false);
        EXPECT_EQ(step.shown, Highlights(paragraph)) << step.to;
        EXPECT_EQ(step.span, Span(&selection)) << step.to;
    }
    // By words the caret snaps to the end of its word after the anchor, to the start before it.
    TextPos inWord = At(document, 0, 9);
    // Offset 9 is inside "ghij", which runs from 7 to 11, so the caret goes to 11. Further down,
    // offset 1 in "abcdef" goes to 0.
    selection.ExtendTo(&inWord, true);
    EXPECT_EQ("0:2-0:11", Span(&selection));
    TextPos before = At(document, 0, 1);
    selection.ExtendTo(&before, true);
    EXPECT_EQ("0:0-0:2", Span(&selection));

    Document* other = FormattedDocument("xyz");
    TextPos elsewhere = At(other, 0, 1);
    // A position in another flow is ignored and the range stays as it was.
    selection.ExtendTo(&elsewhere, false);
    EXPECT_EQ("0:0-0:2", Span(&selection));
}

TEST_F(SelectionTest, WideningForTheDeleteCommands)
{
    Document* document = FormattedDocument("one two\nthree");
    Selection atStart = Make(document, 0, 0, 0, 0);
    // Nothing lies before the flow start, so the selection stays empty.
    atStart.ExtendBackwardChar();
    EXPECT_EQ("0:0-0:0", Span(&atStart));
    atStart.ExtendForwardChar();
    EXPECT_EQ("0:0-0:1", Span(&atStart));
    // Only an empty selection widens by a character.
    atStart.ExtendForwardChar();
    EXPECT_EQ("0:0-0:1", Span(&atStart));

    Selection acrossBreak = Make(document, 1, 0, 1, 0);
    // From the start of a paragraph the character before is the paragraph end, so the range starts
    // at 0:7, after "one two".
    acrossBreak.ExtendBackwardChar();
    EXPECT_EQ("0:7-1:0", Span(&acrossBreak));

    Selection paragraphs = Make(document, 0, 1, 0, 2);
    // The end goes to the start of the next paragraph, which takes in the paragraph end as well.
    paragraphs.ExtendToParagraphs();
    EXPECT_EQ("0:0-1:0", Span(&paragraphs));
    // At the flow's end the end cannot go forward, so it goes one character back.
    Selection last = Make(document, 1, 1, 1, 2);
    last.ExtendToParagraphs();
    EXPECT_EQ("1:0-1:4", Span(&last));

    Selection words = Make(document, 0, 1, 0, 1);
    // The word commands also widen a range that already holds text: forward takes the end from 1
    // to 3, and backward then takes the start from 1 to 0.
    words.ExtendForwardWord();
    EXPECT_EQ("0:1-0:3", Span(&words));
    words.ExtendBackwardWord();
    EXPECT_EQ("0:0-0:3", Span(&words));
    // From a word's end the next word starts after the blank: one word more.
    Selection blank = Make(document, 0, 3, 0, 3);
    blank.ExtendForwardWord();
    EXPECT_EQ("0:3-0:4", Span(&blank));
}

TEST_F(SelectionTest, ExtendToLinesTakesWholeLinesAndLeavesTextWithoutLines)
{
    // One unbroken run of 2000 characters, long enough to need several lines.
    std::string text(2000, 'x');
    Document* document = FormattedDocument(text.c_str());
    TextPos probe = At(document, 0, 100);
    TextLine* line = LineOfPosition(&probe);
    ASSERT_NE(nullptr, line);
    ASSERT_FALSE(line->IsSentinel());
    const int lineStart = line->StartPos()->Offset();
    const int lineEnd = lineStart + line->CharCount();
    // The line must stop short of the text's end, because the widened range reaches one character
    // further than the line.
    ASSERT_LT(lineEnd, 2000);
    Selection selection = Make(document, 0, 100, 0, 101);
    selection.ExtendToLines();
    // The end lands one past the line's last offset: a line that starts at 80 and holds 40
    // characters would give 80-121.
    EXPECT_EQ("0:" + std::to_string(lineStart) + "-0:" + std::to_string(lineEnd + 1), Span(&selection));

    // A flow shown in no frame has no lines: the ends stay where they are.
    TextFlow unshown(document->GetBody());
    unshown.CreateFirstParagraph();
    TextPos* end = unshown.CreateEndPos();
    const CharCode codes[] = {'a', 'b', 'c', 'd'};
    end->Insert(codes, 4, 0);
    TextPos from(unshown.FirstParagraph(), 1);
    TextPos to(unshown.FirstParagraph(), 2);
    Selection overflowed;
    overflowed.InitSpan(&from, &to);
    overflowed.ExtendToLines();
    EXPECT_EQ(1, overflowed.GetStart()->Offset());
    // The start stays at 1, but the end still goes one character on, from 2 to 3.
    EXPECT_EQ(3, overflowed.GetEnd()->Offset());
    overflowed.InitSpan(end, end);
    delete end;
}

TEST_F(SelectionTest, DeletingFromAParagraphStartTakesTheLastParagraphsAttribute)
{
    struct Case
    {
        int fromOffset;
        // From offset 0 nothing of the first paragraph is left, so the joined paragraph takes the
        // last one's right alignment. From offset 1 an "a" remains and the centring stays.
        int expectedAlign;
    } cases[] = {{0, AlignRight}, {1, AlignCentre}};
    for (const Case& c : cases)
    {
        Document* document = FormattedDocument("aaa\nbbb");
        ParagraphAt(document, 0)->SetAttribute(ParaDerivation(AlignCentre));
        ParagraphAt(document, 1)->SetAttribute(ParaDerivation(AlignRight));
        // Anchored in the second paragraph, so the range runs backwards; what counts is where its
        // start lies in the text, not the anchor.
        Selection selection = Make(document, 1, 1, 0, c.fromOffset);
        EXPECT_TRUE(selection.DeleteText());
        EXPECT_EQ(nullptr, ParagraphAt(document, 1));
        EXPECT_EQ(c.expectedAlign, GetDerivValue(ParagraphAt(document, 0)->Attribute(), ParaAttr::Align));
        // The range is empty after the first deletion, so a second finds nothing to delete and
        // returns false.
        EXPECT_FALSE(selection.DeleteText());
        document->GetBody()->FormatAll();
    }
}

TEST_F(SelectionTest, InsertedCodesAreSpannedByAnEmptySelection)
{
    Document* document = FormattedDocument("ad");
    Selection selection = Make(document, 0, 1, 0, 1);
    const WORD bold = SetDerivValue(GetEmptyDeriv(true), CharAttr::Bold, 1);
    // Sets what the next typed characters will look like; the inserted "bc" must carry it.
    selection.SetTypingDerivation(bold);
    const CharCode codes[] = {'b', 'c'};
    selection.InsertCodes(codes, 2);
    EXPECT_EQ("abcd", MainText(document));
    EXPECT_EQ("0:1-0:3", Span(&selection));
    EXPECT_EQ(bold, ParagraphAt(document, 0)->AttrAt(1));
    WORD common = 99;
    EXPECT_TRUE(selection.CommonCharacterAttribute(&common));
    EXPECT_EQ(bold, common);
    // A selection types with its first character's attributes, a caret with those before it.
    selection.UpdateTypingAttributes();
    EXPECT_EQ(bold, selection.GetTypingDerivation());
    // The caret now stands after the "a", which was there before and is not bold.
    selection.CollapseToStart();
    selection.UpdateTypingAttributes();
    EXPECT_NE(bold, selection.GetTypingDerivation());
}

TEST_F(SelectionTest, CommonAttributeComparesCharactersOnlyWithEachOther)
{
    Document* document = FormattedDocument("abc\ndef");
    const WORD bold = SetDerivValue(GetEmptyDeriv(true), CharAttr::Bold, 1);
    const WORD italic = SetDerivValue(GetEmptyDeriv(true), CharAttr::Italic, 1);
    Selection all = Make(document, 0, 0, 1, 3);
    SetDerivations(ParagraphAt(document, 0), 0, 3, bold);
    SetDerivations(ParagraphAt(document, 1), 0, 3, bold);

    // A run of equal derivations is common whatever value the caller passes in.
    Paragraph* first = ParagraphAt(document, 0);
    // Begins with a different derivation, so a comparison that started from the caller's value
    // would fail here.
    WORD out = italic;
    EXPECT_TRUE(first->CommonAttribute(&out, 0, first->EndIndex()));
    EXPECT_EQ(bold, out);

    WORD common = italic;
    EXPECT_TRUE(all.CommonCharacterAttribute(&common));
    EXPECT_EQ(bold, common);

    SetDerivations(ParagraphAt(document, 1), 1, 2, italic);
    // The result is still true with one italic character among the bold ones, but the value is 0.
    // True says that there were characters to compare, not that they agreed.
    EXPECT_TRUE(all.CommonCharacterAttribute(&common));
    EXPECT_EQ(0, common);
    // Covers "bc" and "d" and stops just before the italic character at 1:1, so every character in
    // it is bold.
    Selection acrossSlices = Make(document, 0, 1, 1, 1);
    EXPECT_TRUE(acrossSlices.CommonCharacterAttribute(&common));
    EXPECT_EQ(bold, common);

    Selection empty = Make(document, 0, 1, 0, 1);
    common = 77;
    // Without characters to compare, the result is false and the caller's value is left alone.
    EXPECT_FALSE(empty.CommonCharacterAttribute(&common));
    EXPECT_EQ(77, common);
}

TEST_F(SelectionTest, OverlappingRangesMergeAndTouchingRangesStayApart)
{
    Document* document = FormattedDocument("abcdefghij");
    Selection current = Make(document, 0, 5, 0, 2);
    Selection touching = Make(document, 0, 5, 0, 7);
    // 2-5 and 5-7 meet at offset 5 but share no character.
    EXPECT_FALSE(current.MergeWith(&touching));
    EXPECT_EQ("0:2-0:5", Span(&current));
    Selection overlapping = Make(document, 0, 8, 0, 4);
    // 2-5 and 4-8 share a character and become 2-8. Both were made backwards, yet the merged range
    // runs forwards.
    EXPECT_TRUE(current.MergeWith(&overlapping));
    EXPECT_EQ("0:2-0:8", Span(&current));
    EXPECT_EQ(1, current.Direction());
    Selection inside = Make(document, 0, 3, 0, 4);
    // The range that is called grows, even when it lies wholly inside the other.
    EXPECT_TRUE(inside.MergeWith(&current));
    EXPECT_EQ("0:2-0:8", Span(&inside));

    Document* other = FormattedDocument("abcdefghij");
    Selection elsewhere = Make(other, 0, 0, 0, 9);
    EXPECT_FALSE(current.MergeWith(&elsewhere));
}

TEST_F(SelectionTest, NameTextIsAtMost32BytesAndEndsAtAControlCharacter)
{
    Document* document = FormattedDocument(
        "abcdefghijklmnopqrstuvwxyz0123456789ABCD\nab\tcd\nhello world\n"
        "漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字\n"
        "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa漢字");
    // 26 letters and six digits fill the 32 bytes.
    EXPECT_EQ("abcdefghijklmnopqrstuvwxyz012345", Name(Make(document, 0, 0, 0, 40)));
    // The tab after "ab" ends the name.
    EXPECT_EQ("ab", Name(Make(document, 1, 0, 1, 5)));
    // An empty selection is named after the word it stands at.
    EXPECT_EQ("hello", Name(Make(document, 2, 0, 2, 0)));
    // Sixteen of the twenty characters, at two bytes each, fill the 32 bytes.
    EXPECT_EQ("漢字漢字漢字漢字漢字漢字漢字漢字", Name(Make(document, 3, 0, 3, 20)));
    // The double-byte character that would pass the 32nd byte is left out whole.
    EXPECT_EQ(std::string(31, 'a'), Name(Make(document, 4, 0, 4, 33)));
    // Across paragraphs: the 32 characters after the start in its paragraph.
    EXPECT_EQ("cd", Name(Make(document, 1, 3, 2, 3)));
}

TEST_F(SelectionTest, StoredRangesThatDoNotResolveGiveNoSelection)
{
    Document* document = FormattedDocument("abc\ndef");
    DocumentBody* body = document->GetBody();
    DWORD number = 0;
    // A stored range names its flow by number, so the flows are numbered before any range is
    // resolved.
    for (TextFlow* flow = body->FirstFlow(); flow; flow = flow->NextFlow())
        flow->SetNumber(++number);
    const DWORD flowNumber = body->FirstMainFlow()->Number();
    struct Case
    {
        DWORD flow;
        // Stored paragraph numbers count from 1, so 1 and 2 mean paragraphs 0 and 1. If one end
        // names a paragraph that does not exist, the range collapses onto the other end; if both
        // do, or the flow is unknown, there is no selection.
        DWORD startParagraph, endParagraph;
        bool resolves;
        const char* span;
    } cases[] = {
        {flowNumber, 1, 2, true, "0:1-1:2"},
        {flowNumber, 1, 9, true, "0:1-0:1"},
        {flowNumber, 9, 2, true, "1:2-1:2"},
        {flowNumber, 8, 9, false, ""},
        {99, 1, 2, false, ""},
    };
    RangeList ranges;
    for (const Case& c : cases)
    {
        StoredRange* range = new StoredRange();
        range->Set(StoredPos(c.startParagraph, 1), StoredPos(c.endParagraph, 2), c.flow, nullptr);
        Selection selection;
        EXPECT_EQ(c.resolves, selection.InitFromStoredRange(range, body)) << c.startParagraph << " " << c.flow;
        if (c.resolves)
            EXPECT_EQ(c.span, Span(&selection));
        else
            EXPECT_FALSE(selection.HasPositions());
        ranges.Append(range);
    }
    SelectionList* resolved = ranges.Resolve(body);
    // Of the five stored ranges, the two that do not resolve are left out.
    EXPECT_EQ(3, resolved->Count());
    delete resolved;
}

} // namespace
