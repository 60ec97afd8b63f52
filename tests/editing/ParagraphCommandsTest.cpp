// The paragraph commands through the router on a formatted document: every touched paragraph in
// one undo group, the checks the menus show, spacing steps and dialogs, indents repeated by again,
// lines, tab widths, attribute copies and paragraph styles that carry character attributes.
#include "tests/editing/AttributeCommandsTestSupport.h"

#include "document/AnchoredLayout.h"
#include "document/InlineSection.h"
#include "foundation/BorderTable.h"
#include "foundation/LineKind.h"
#include "foundation/StyleTable.h"
#include "shell/DefStyle.h"
#include "shell/DynamicMenu.h"
#include "shell/IndentDialog.h"
#include "shell/LineKindDialog.h"
#include "shell/MainFrame.h"
#include "tests/document/FormattedStateSupport.h"

namespace {

using ParagraphCommandsTest = AttributeCommandsTest;

// Routes 0x1409 over a selection that starts in paragraph 0 and ends in paragraph 2, then undoes
// it once. Touching a part of a paragraph is enough for the whole of it to be centred.
TEST_F(ParagraphCommandsTest, CentringThreeParagraphsIsOneUndoStep)
{
    Open("one\ntwo\nthree\nfour");
    // Two different starting alignments make the undo prove that each paragraph gets its own old
    // value back, not one value shared by the group.
    SetParaValue(0, ParaAttr::Align, AlignRight);
    SetParaValue(1, ParaAttr::Align, AlignBothEnds);
    SelectRanges({{0, 1, 2, 2}});
    // 0 means neither checked nor grayed: the command is available, and the selected paragraphs
    // are not centred yet.
    EXPECT_EQ(0, Query(0x1409));
    const int groups = UndoableGroups();
    Route(0x1409);
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(AlignCentre, ParaValue(p, ParaAttr::Align)) << p;
    // Paragraph 3 lies just past the selection, so a loop that ran one paragraph too far would
    // show here.
    EXPECT_NE(AlignCentre, ParaValue(3, ParaAttr::Align));
    EXPECT_EQ(groups + 1, UndoableGroups());
    EXPECT_EQ(21, LastGroupKind());
    EXPECT_EQ(CommandChecked, Query(0x1409));
    Route(CommandUndo);
    EXPECT_EQ(AlignRight, ParaValue(0, ParaAttr::Align));
    EXPECT_EQ(AlignBothEnds, ParaValue(1, ParaAttr::Align));
}

// Runs each command that sets one fixed value through the same round: unchecked before, value set,
// expected undo kind recorded, checked after. A new command of this sort needs just a row in the
// table.
TEST_F(ParagraphCommandsTest, ValueCommandsSetAndCheck)
{
    struct Case
    {
        int id;
        int n;
        LONG value;
        int undoKind;
    } cases[] = {
        {0x1408, ParaAttr::Align, AlignLeft, 21},          {0x140a, ParaAttr::Align, AlignRight, 21},
        {0x140c, ParaAttr::Align, AlignDistributed, 21},   {0x1410, ParaAttr::DontSplit, 1, 25},
        {0x1412, ParaAttr::Placement, PlacementFrameStart, 26}, {0x1413, ParaAttr::Placement, PlacementPageStart, 26},
    };
    for (const Case& c : cases)
    {
        Open("abc\ndef");
        // Starts from a value other than the one the command sets, as otherwise the menu check
        // would already be on. The DontSplit row sets 1 and so starts from 0; the other rows start
        // from 1.
        SetParaValue(0, c.n, c.value == 1 ? 0 : 1);
        SelectRanges({{0, 0, 0, 1}});
        EXPECT_EQ(0, Query(c.id)) << std::hex << c.id;
        Route(c.id);
        EXPECT_EQ(c.value, ParaValue(0, c.n)) << std::hex << c.id;
        EXPECT_EQ(c.undoKind, LastGroupKind()) << std::hex << c.id;
        EXPECT_EQ(CommandChecked, Query(c.id)) << std::hex << c.id;
    }
}

// A line with any side counts as a box: the box command takes it away.
TEST_F(ParagraphCommandsTest, BoxLineRemovesABottomOnlyLine)
{
    Open("abc");
    LineKind bottom(LineSolid, 2, LineBelow, 1);
    // The paragraph stores the number that Intern gives for the line kind, not the object itself;
    // GetLineKind turns such a number back into a line kind.
    SetParaValue(0, ParaAttr::LineKind, bottom.Intern());
    SelectRanges({{0, 0, 0, 0}});
    EXPECT_EQ(CommandChecked, Query(0x140e));
    Route(0x140e);
    EXPECT_EQ(0, ParaValue(0, ParaAttr::LineKind));
    // The second route starts from no line at all and gives the full box. The command therefore
    // does not bring the earlier bottom line back.
    Route(0x140e);
    EXPECT_EQ(BoxLineKind, ParaValue(0, ParaAttr::LineKind));
}

// Spacing is stored in units of 1/360 inch and stepped in tenths of a millimetre. The expected
// values use (tenths * 360 + 127) / 254, the integer conversion with a rounding term.
TEST_F(ParagraphCommandsTest, LineSpacingStepsStopAtAHundredMillimetres)
{
    Open("abc");
    // 1000 tenths is the upper limit: 360127 / 254 gives 1417 units.
    SetParaValue(0, ParaAttr::LineSpacing, (1000 * 360 + 127) / 254);
    SelectRanges({{0, 0, 0, 0}});
    EXPECT_EQ(CommandGrayed, Query(0x1401));
    const int beeps = pn::testing::BeepCount();
    const int groups = UndoableGroups();
    // Routing the grayed command anyway must be harmless: it beeps once and opens no undo group,
    // so the user gets no empty undo step.
    Route(0x1401);
    EXPECT_EQ(beeps + 1, pn::testing::BeepCount());
    EXPECT_EQ(groups, UndoableGroups());
    // One step down goes from 1000 to 999 tenths, which is 359767 / 254 = 1416 units. At this
    // point a tenth of a millimetre is little more than one unit, so a small rounding error would
    // already show.
    Route(0x1402);
    EXPECT_EQ((999 * 360 + 127) / 254, ParaValue(0, ParaAttr::LineSpacing));
    EXPECT_EQ(std::string("行間: 99.9 mm"), MessageBarText());
    EXPECT_EQ(23, LastGroupKind());
    // The last step went down, so its reverse goes up and lands on the limit itself, 1417 again.
    // Reaching the limit is allowed; only going past it is refused.
    Route(CommandAgainReverse);
    EXPECT_EQ((1000 * 360 + 127) / 254, ParaValue(0, ParaAttr::LineSpacing));
}

// The value typed once is kept for again, which applies it to whatever paragraph is selected by
// then. No second dialog handler is set up, since the repeat must not ask.
TEST_F(ParagraphCommandsTest, SpacingDialogValueIsRepeatedByAgain)
{
    Open("abc\ndef");
    SelectRanges({{0, 0, 0, 0}});
    // The handler has to be in place before the command is routed, because it is what answers the
    // dialog that the command brings up.
    shelltest::WhenDialogUp("段落間設定", [](HWND box) {
        shelltest::TypeInto(box, 1200, "2.5");
        shelltest::ClickAndSettle(box, IDOK);
    });
    Route(0x1403);
    // 25 tenths give 9127 / 254 = 35 units.
    EXPECT_EQ((25 * 360 + 127) / 254, ParaValue(0, ParaAttr::ParaSpacing));
    EXPECT_EQ(std::string("段落間: 2.5 mm"), MessageBarText());
    EXPECT_EQ(22, LastGroupKind());
    MessageBarPrintf("");
    SelectRanges({{1, 0, 1, 0}});
    Route(CommandAgain);
    EXPECT_EQ((25 * 360 + 127) / 254, ParaValue(1, ParaAttr::ParaSpacing));
    EXPECT_EQ(std::string(""), MessageBarText());
}

// Sets three indents through the dialog in paragraph 0 and repeats them in paragraph 2. Paragraph
// 1 in between is left alone and must keep its own indents.
TEST_F(ParagraphCommandsTest, IndentsFromTheDialogAreRepeatedElsewhereWithoutIt)
{
    Open("abc\ndef\nghi");
    SelectRanges({{0, 0, 0, 0}});
    std::string shownFirst;
    shelltest::WhenDialogUp("インデント設定", [&](HWND box) {
        shownFirst = shelltest::ItemText(box, IndentDialog::FirstLineItem);
        shelltest::TypeInto(box, IndentDialog::FirstLineItem, "5");
        shelltest::TypeInto(box, IndentDialog::StartItem, "-2.5");
        shelltest::TypeInto(box, IndentDialog::EndItem, "10");
        shelltest::ClickAndSettle(box, IDOK);
    });
    Route(0x1406);
    EXPECT_EQ("0.0", shownFirst);
    // -2.5 mm is -35 units, as 2.5 mm is 35.
    const LONG first = (50 * 360 + 127) / 254, start = -35, end = (100 * 360 + 127) / 254;
    // 5 mm comes to 18127 / 254 = 71 units, and the end indent of 10 mm to 36127 / 254 = 142.
    EXPECT_EQ(first, ParaValue(0, ParaAttr::FirstLineIndent));
    // The expected value is written out because the formula used for the others does not mirror
    // for negative input: (-25 * 360 + 127) / 254 truncates towards zero and gives -34.
    EXPECT_EQ(start, ParaValue(0, ParaAttr::StartIndent));
    EXPECT_EQ(end, ParaValue(0, ParaAttr::EndIndent));
    EXPECT_EQ(18, LastGroupKind());
    // The record for again is replaced by a replay command. Had it stayed 0x1406, again would open
    // the dialog once more.
    EXPECT_EQ(CommandReplayIndents, GetAgainCommand());
    SelectRanges({{2, 0, 2, 0}});
    bool shownAgain = false;
    // This handler should not run. If the dialog does come up, it notes the fact and cancels, so
    // that the test fails on the flag and is not left with an open dialog.
    shelltest::WhenDialogUp("インデント設定", [&](HWND box) {
        shownAgain = true;
        shelltest::ClickAndSettle(box, IDCANCEL);
    });
    Route(CommandAgain);
    pn::testing::RunUntilIdle();
    EXPECT_FALSE(shownAgain);
    EXPECT_EQ(first, ParaValue(2, ParaAttr::FirstLineIndent));
    EXPECT_EQ(start, ParaValue(2, ParaAttr::StartIndent));
    EXPECT_EQ(end, ParaValue(2, ParaAttr::EndIndent));
    EXPECT_NE(first, ParaValue(1, ParaAttr::FirstLineIndent));
}

// Cancelling the indents leaves again with the indent command itself, unlike other dialogs.
TEST_F(ParagraphCommandsTest, CancelledIndentsKeepTheRoutersRecord)
{
    Open("abc");
    SelectRanges({{0, 0, 0, 0}});
    shelltest::WhenDialogUp("インデント設定", [](HWND box) { shelltest::ClickAndSettle(box, IDCANCEL); });
    Route(0x1406);
    EXPECT_EQ(0x1406, GetAgainCommand());
    // Puts a known command into the record, so that the cancelled spacing dialog below can be seen
    // to leave it untouched.
    Route(0x1408);
    shelltest::WhenDialogUp("行間設定", [](HWND box) { shelltest::ClickAndSettle(box, IDCANCEL); });
    Route(0x1400);
    EXPECT_EQ(0x1408, GetAgainCommand());
}

// SetIndents is called directly on paragraph 0 while the caret stands in paragraph 1. The
// paragraph passed in is changed, the selection stays put, and again then works on the paragraph
// with the caret.
TEST_F(ParagraphCommandsTest, TheIndentModeChangesOneParagraphRepeatably)
{
    Open("abc\ndef");
    SelectRanges({{1, 1, 1, 1}});
    // The array reads as three pairs of a flag and a value. Only the middle pair has its flag set,
    // so the start indent becomes 360 units, one inch, and the zero in the last pair must not
    // overwrite the end indent.
    const int32_t values[ParagraphCommands::IndentValueCount] = {0, 0, 1, 360, 0, 0};
    const LONG endBefore = ParaValue(0, ParaAttr::EndIndent);
    Editor()->GetParagraphCommands()->SetIndents(ParagraphAt(document_, 0), values);
    EXPECT_EQ(360, ParaValue(0, ParaAttr::StartIndent));
    EXPECT_EQ(endBefore, ParaValue(0, ParaAttr::EndIndent));
    EXPECT_NE(360, ParaValue(1, ParaAttr::StartIndent));
    EXPECT_EQ((std::vector<std::string>{"1:1-1:1"}), Spans());
    EXPECT_EQ(CommandReplayIndents, GetAgainCommand());
    Route(CommandAgain);
    EXPECT_EQ(360, ParaValue(1, ParaAttr::StartIndent));
    Route(CommandUndo);
    // The first undo takes back the repeat in paragraph 1 and this one the direct call, so
    // SetIndents makes an undo group of its own.
    Route(CommandUndo);
    EXPECT_NE(360, ParaValue(0, ParaAttr::StartIndent));
}

TEST_F(ParagraphCommandsTest, TabWidthFromTheDialogAndAZeroRepeatChangesNothing)
{
    Open("abc");
    SelectRanges({{0, 0, 0, 0}});
    // Starts as true so that the check below also fails if the handler never runs.
    bool okAtNine = true;
    shelltest::WhenDialogUp("タブ幅設定", [&](HWND box) {
        // 0.9 is too small a width and disables OK; 12.5 enables it again and is stored as 45127 /
        // 254 = 177 units.
        shelltest::TypeInto(box, 1200, "0.9");
        okAtNine = shelltest::IsItemEnabled(box, IDOK);
        shelltest::TypeInto(box, 1200, "12.5");
        shelltest::ClickAndSettle(box, IDOK);
    });
    Route(0x140f);
    EXPECT_FALSE(okAtNine);
    EXPECT_EQ((125 * 360 + 127) / 254, ParaValue(0, ParaAttr::TabWidth));
    EXPECT_EQ(29, LastGroupKind());
    // A repeat whose value is 0 gives no width.
    SetAgainValue(0, 0);
    const int groups = UndoableGroups();
    Route(CommandAgain);
    EXPECT_EQ(groups, UndoableGroups());
    EXPECT_EQ((125 * 360 + 127) / 254, ParaValue(0, ParaAttr::TabWidth));
}

// The paragraph starts without a line, so clicking two sides must give exactly those two flags and
// no others.
TEST_F(ParagraphCommandsTest, LinesFromTheDialog)
{
    Open("abc");
    SelectRanges({{0, 0, 0, 0}});
    shelltest::WhenDialogUp("段落線種", [](HWND box) {
        shelltest::ClickAndSettle(box, LineKindDialog::StartItem);
        shelltest::ClickAndSettle(box, LineKindDialog::EndItem);
        shelltest::ClickAndSettle(box, IDOK);
    });
    Route(0x140d);
    const LineKind* line = GetLineKind(ParaValue(0, ParaAttr::LineKind));
    // An assertion that stops the test, as the next check reads through the pointer.
    ASSERT_NE(nullptr, line);
    EXPECT_EQ(LineStart | LineEnd, line->flags);
    EXPECT_EQ(24, LastGroupKind());
}

// Copying needs one set of attributes to take: over a centred and an uncentred paragraph it is
// grayed, within a single paragraph it works.
TEST_F(ParagraphCommandsTest, CopyIsGrayedOverMixedParagraphsAndPasteGivesTheCopy)
{
    Open("abc\ndef\nghi");
    SetParaValue(0, ParaAttr::Align, AlignCentre);
    SelectRanges({{0, 0, 1, 1}});
    EXPECT_EQ(CommandGrayed, Query(0x1414));
    EXPECT_EQ(CommandGrayed, Query(0x1415));
    SelectRanges({{0, 1, 0, 2}});
    Route(0x1414);
    // The range ends at offset 0 of paragraph 2, before its first character, and that paragraph
    // still receives the paste.
    SelectRanges({{1, 0, 2, 0}});
    Route(0x1415);
    EXPECT_EQ(AlignCentre, ParaValue(1, ParaAttr::Align));
    EXPECT_EQ(AlignCentre, ParaValue(2, ParaAttr::Align));
    EXPECT_EQ(60, LastGroupKind());
}

// The selection covers two of the six bold characters, yet the command gives the paragraph a
// character derivation that holds for its whole text.
TEST_F(ParagraphCommandsTest, CharacterAttributesBecomeTheParagraphsOwn)
{
    Open("abcdef\nghi");
    SetCharValue(0, 0, 6, CharAttr::Bold, 1);
    SelectRanges({{0, 1, 0, 3}});
    Route(0x1416);
    EXPECT_EQ(27, LastGroupKind());
    EXPECT_NE(0, ParaValue(0, ParaAttr::CharDeriv));
    EXPECT_EQ("111111", CharValues(0, CharAttr::Bold));
    // Compares a character inside the selection with one outside it: both must end with the same
    // derivation, not merely look equally bold.
    EXPECT_EQ(DerivAt(0, 1), DerivAt(0, 5));
    EXPECT_EQ("000", CharValues(1, CharAttr::Bold));
}

// A style carrying a character derivation changes both the paragraphs and their characters.
TEST_F(ParagraphCommandsTest, AStyleWithCharactersChangesTheTextInOneGroup)
{
    Open("abc\ndef");
    const WORD italic = SetDerivValue(GetEmptyDeriv(true), CharAttr::Italic, 1);
    WORD paragraphSet = SetDerivValue(GetEmptyDeriv(false), ParaAttr::Align, AlignCentre);
    // A paragraph set carries character attributes by holding a character derivation as the value
    // of its CharDeriv attribute. The italic set therefore has to exist first.
    paragraphSet = SetDerivValue(paragraphSet, ParaAttr::CharDeriv, italic);
    const int style = DefineParaStyle("見出し斜体", paragraphSet);
    SelectRanges({{0, 1, 0, 1}});
    const int groups = UndoableGroups();
    // With true, SetStyle only reports the menu state and changes nothing; with false it applies
    // the style.
    EXPECT_EQ(0, Editor()->GetParagraphCommands()->SetStyle(true, style));
    Editor()->GetParagraphCommands()->SetStyle(false, style);
    EXPECT_EQ(groups + 1, UndoableGroups());
    EXPECT_EQ(56, LastGroupKind());
    EXPECT_EQ(AlignCentre, ParaValue(0, ParaAttr::Align));
    // The selection is a bare caret, but a paragraph style reaches all the characters of its
    // paragraph.
    EXPECT_EQ("111", CharValues(0, CharAttr::Italic));
    EXPECT_EQ("000", CharValues(1, CharAttr::Italic));
    // The selection's typing derivation has to follow as well, or text typed next would not be
    // italic.
    EXPECT_EQ(italic, Selections(window_)->First()->GetTypingDerivation());
    EXPECT_EQ(CommandChecked, Editor()->GetParagraphCommands()->SetStyle(true, style));
    Route(CommandUndo);
    EXPECT_EQ("000", CharValues(0, CharAttr::Italic));
    EXPECT_NE(AlignCentre, ParaValue(0, ParaAttr::Align));
}

// Follows one style through its life: defined from paragraph 0, applied to paragraph 2, then
// redefined from paragraph 2 after that has gained bold characters.
TEST_F(ParagraphCommandsTest, DefiningAParagraphStyleAndRedefiningItsCharacters)
{
    Open("Title\nbody\nTitle two");
    SetParaValue(0, ParaAttr::Align, AlignCentre);
    SelectRanges({{0, 0, 0, 5}});
    shelltest::WhenDialogUp("段落スタイル定義", [](HWND box) { shelltest::ClickAndSettle(box, IDOK); });
    Route(0x1417);
    // No name is typed into the dialog. The style is found under the selected text, "Title", so
    // that is the name OK accepts.
    const int style = TheStyleTable.FindByName("Title", 2, false);
    ASSERT_NE(0, style);
    EXPECT_EQ(50, LastGroupKind());
    EXPECT_EQ(style, GetDerivStyle(ParagraphAt(document_, 0)->Attribute()));
    Editor()->GetParagraphCommands()->SetStyle(false, 0);
    SelectRanges({{2, 0, 2, 0}});
    Editor()->GetParagraphCommands()->SetStyle(false, style);
    // Alignment was set by hand in paragraph 0 alone, so paragraph 2 can only have it from the
    // style.
    EXPECT_EQ(AlignCentre, ParaValue(2, ParaAttr::Align));

    // Bold characters made the paragraph's own, then the style redefined from it: every
    // paragraph of the style takes bold characters.
    SetCharValue(2, 0, 9, CharAttr::Bold, 1);
    SelectRanges({{2, 0, 2, 3}});
    Route(0x1416);
    SelectRanges({{2, 0, 2, 3}});
    Route(0x1418);
    EXPECT_EQ(54, LastGroupKind());
    EXPECT_EQ(std::string("段落スタイル「Title」を再定義しました。"), MessageBarText());
    EXPECT_NE(0, GetStyleValue(style, ParaAttr::CharDeriv));
    // Nine ones cover the whole of "Title two", although three characters were selected for the
    // redefinition.
    EXPECT_EQ("111111111", CharValues(2, CharAttr::Bold));
}

// The style table is shared by the open documents, so redefining a style from one document must
// also update the characters of paragraphs in another that use it.
TEST_F(ParagraphCommandsTest, ARedefinedCharacterSetReachesOtherDocuments)
{
    Open("Head\ntext");
    // The helpers work on document_, so the first document is remembered here and put back once
    // the second has been built.
    Document* own = document_;
    const int style = DefineParaStyle("共有見出し", SetDerivValue(GetEmptyDeriv(false), ParaAttr::Align, AlignRight));
    Document* other = FormattedDocument("Other head");
    Paragraph* otherHead = ParagraphAt(other, 0);
    otherHead->SetAttributeRaw(ApplyStyleToDeriv(otherHead->Attribute(), style));
    document_ = own;
    ParagraphAt(own, 0)->SetAttributeRaw(ApplyStyleToDeriv(ParagraphAt(own, 0)->Attribute(), style));
    SetParaValue(0, ParaAttr::CharDeriv, SetDerivValue(GetEmptyDeriv(true), CharAttr::Italic, 1));
    SelectRanges({{0, 0, 0, 2}});
    Route(0x1418);
    EXPECT_EQ("1111", CharValues(0, CharAttr::Italic));
    Paragraph* head = ParagraphAt(other, 0);
    // Reads the derivation straight from the character's raw attribute, masking off the other
    // bits, because the CharValues helper looks at the test's own document.
    EXPECT_EQ(1, GetDerivValue(WORD(head->RawAttr(head->RawOfOffset(2)) & AttrDerivMask), CharAttr::Italic));
}

// Styles outlive the documents that define them. A document made again in the same process, its
// style defined again by name through the command, which then takes the style of that name, saves
// the same bytes as the first, also with a table holding the style copied and pasted: a second
// style equal to the first would be merged into it by the copy read back.
TEST_F(ParagraphCommandsTest, ADocumentMadeAgainInOneProcessSavesTheSameBytes)
{
    std::string saved[2];
    for (int round = 0; round < 2; ++round)
    {
        Open("再び作る見出し\nbody");
        SetParaValue(0, ParaAttr::Align, AlignCentre);
        SelectRanges({{0, 0, 0, 7}});
        // In round 1 the name is already in the style table, so OK leads to a further question.
        // Its handler must be set up before the click on OK is posted.
        shelltest::WhenDialogUp("段落スタイル定義", [round](HWND box) {
            if (round == 1)
                shelltest::WhenDialogUp("", [](HWND question) { shelltest::PostClickItem(question, IDOK); });
            shelltest::PostClickItem(box, IDOK);
        });
        Route(0x1417);
        pn::testing::RunUntilIdle();
        const int style = TheStyleTable.FindByName("再び作る見出し", 2, false);
        ASSERT_NE(0, style);
        ASSERT_EQ(style, GetDerivStyle(ParagraphAt(document_, 0)->Attribute()));

        DocumentBody* body = document_->GetBody();
        TextPos end = At(document_, 1, 4);
        AnchoredLayout* table = AnchoredLayout::CreateTable(body, &end, 2000, 1000, 2, 1);
        ASSERT_NE(nullptr, table);
        Paragraph* cell = table->GetInlineSection()->FlowAt(1)->FirstParagraph();
        // The second cell uses the style too, so the copied table takes a reference to it onto the
        // clipboard and back.
        cell->SetAttributeRaw(ApplyStyleToDeriv(cell->Attribute(), style));
        body->FormatAll();
        // The table is anchored at the end of "body" and takes up one character, so offsets 4 to 5
        // select exactly the table.
        SelectRanges({{1, 4, 1, 5}});
        Route(0x2105); // copy
        SelectRanges({{0, 2, 0, 2}});
        Route(0x2106); // paste
        pn::testing::RunUntilIdle();
        saved[round] = BodyBytes(body);
    }
    EXPECT_TRUE(saved[0] == saved[1]) << BytesDifference(saved[0], saved[1]);
}

// Purifying removes what was set on the paragraph itself and keeps what its style gives.
TEST_F(ParagraphCommandsTest, PurifyAndStyleSearchWithoutStyles)
{
    Open("abc");
    const int style = DefineParaStyle("純化段落", SetDerivValue(GetEmptyDeriv(false), ParaAttr::Align, AlignRight));
    Paragraph* p = ParagraphAt(document_, 0);
    // The style goes on first and DontSplit on top of it, which makes DontSplit the paragraph's
    // own setting while the right alignment belongs to the style.
    p->SetAttributeRaw(SetDerivValue(ApplyStyleToDeriv(p->Attribute(), style), ParaAttr::DontSplit, 1));
    SelectRanges({{0, 0, 0, 0}});
    Route(0x1419);
    EXPECT_EQ(52, LastGroupKind());
    EXPECT_EQ(0, ParaValue(0, ParaAttr::DontSplit));
    EXPECT_EQ(AlignRight, ParaValue(0, ParaAttr::Align));
    // Nothing in the paragraph-style menu: the search is grayed.
    EXPECT_EQ(DynamicMenuHasEntries(DynamicMenuParaStyles) ? 0 : CommandGrayed, Query(0x141a));
}

} // namespace
