// The character commands through the router on a formatted document: what each does to the
// selected characters and to the typing derivation, one undo group per command, the checks the
// menus show, the step and dialog commands with again, attribute copies and character styles.
#include "tests/editing/AttributeCommandsTestSupport.h"

#include "foundation/BorderTable.h"
#include "foundation/LineKind.h"
#include "foundation/StyleTable.h"
#include "shell/DefStyle.h"
#include "shell/LineKindDialog.h"
#include "shell/MainFrame.h"
#include "shell/SizeAdjDlg.h"

namespace {

using CharacterCommandsTest = AttributeCommandsTest;

// Each row runs on a freshly opened document with offsets 1 to 4 of "abcdef" selected. The end of
// a range is exclusive, so offsets 1 and 3 must change while 0 and 4 keep the value read
// beforehand.
TEST_F(CharacterCommandsTest, SettingCommandsChangeTheRangeAndCheckTheirMenuItem)
{
    struct Case
    {
        int id;
        // The attribute index that CharValue reads back. Several ids share one index and differ
        // only in the value they set, as the four Script rows do.
        int n;
        LONG value;
        // What LastGroupKind must give after the command. It goes with the attribute rather than
        // the id: all Script rows expect 8 and all TabKind rows 15.
        int undoKind;
    } cases[] = {
        {0x1301, CharAttr::Bold, 1, 6},       {0x1302, CharAttr::Italic, 1, 7},
        {0x130f, CharAttr::Inverted, 1, 16},  {0x1310, CharAttr::StrikeOut, 1, 14},
        {0x1315, CharAttr::NoWrap, 1, 10},    {0x1316, CharAttr::Hidden, 1, 11},
        {0x1311, CharAttr::Script, -2, 8},    {0x1312, CharAttr::Script, -1, 8},
        {0x1313, CharAttr::Script, 2, 8},     {0x1314, CharAttr::Script, 1, 8},
        {0x130b, CharAttr::TabKind, 1, 15},   {0x130c, CharAttr::TabKind, 2, 15},
        {0x130d, CharAttr::TabKind, 4, 15},   {0x130e, CharAttr::TabKind, 3, 15},
        {0x1848, CharAttr::Size, 72, 4},      {0x1303, CharAttr::LineKind, UnderlineLineKind, 12},
    };
    for (const Case& c : cases)
    {
        Open("abcdef");
        const LONG before = CharValue(0, 0, c.n);
        SelectRanges({{0, 1, 0, 4}});
        // A row whose value the new document already has must show its check from the start, so
        // the expected state is worked out from the value read, not fixed at 0.
        EXPECT_EQ(before == c.value ? CommandChecked : 0, Query(c.id)) << std::hex << c.id;
        Route(c.id);
        EXPECT_EQ(c.value, CharValue(0, 1, c.n)) << std::hex << c.id;
        EXPECT_EQ(c.value, CharValue(0, 3, c.n)) << std::hex << c.id;
        EXPECT_EQ(before, CharValue(0, 0, c.n)) << std::hex << c.id;
        EXPECT_EQ(before, CharValue(0, 4, c.n)) << std::hex << c.id;
        EXPECT_EQ(c.undoKind, LastGroupKind()) << std::hex << c.id;
        SelectRanges({{0, 1, 0, 4}});
        EXPECT_EQ(CommandChecked, Query(c.id)) << std::hex << c.id;
        Route(CommandUndo);
        // One undo must be enough to bring back the earlier value, which also shows that the
        // command left a single group.
        EXPECT_EQ(before, CharValue(0, 2, c.n)) << std::hex << c.id;
    }
}

// Toggles read the first selection's typing derivation, not the text, and set every range alike.
TEST_F(CharacterCommandsTest, BoldFollowsTheFirstSelectionOverEveryRangeInOneGroup)
{
    Open("abcdef\nghijkl");
    // Only "abc" is bold, so the first range is mixed and the second has no bold at all. The check
    // still shows, and the command therefore switches bold off in both.
    SetCharValue(0, 0, 3, CharAttr::Bold, 1);
    SelectRanges({{0, 0, 0, 6}, {1, 0, 1, 3}});
    EXPECT_EQ(CommandChecked, Query(0x1301));
    const int groups = UndoableGroups();
    Route(0x1301);
    EXPECT_EQ("000000", CharValues(0, CharAttr::Bold));
    EXPECT_EQ("000000", CharValues(1, CharAttr::Bold));
    // The paragraphs are now given in the opposite order, with plain text in both ranges, so the
    // same command switches bold on. The shorter range in paragraph 0 gives "110000".
    SelectRanges({{1, 0, 1, 3}, {0, 0, 0, 2}});
    Route(0x1301);
    EXPECT_EQ("110000", CharValues(0, CharAttr::Bold));
    EXPECT_EQ("111000", CharValues(1, CharAttr::Bold));
    // Two commands over two ranges each add two groups, not four.
    EXPECT_EQ(groups + 2, UndoableGroups());
    Route(CommandUndo);
    EXPECT_EQ("000000", CharValues(1, CharAttr::Bold));
}

// A caret has no characters to change, so the text stays "000" and bold goes into the typing
// derivation alone. The X typed at offset 1 picks it up, which turns "abc" into four characters
// reading "0100".
TEST_F(CharacterCommandsTest, WithCaretsOnlyOnlyWhatTypingGivesChanges)
{
    Open("abc");
    SelectRanges({{0, 1, 0, 1}});
    Route(0x1301);
    EXPECT_EQ("000", CharValues(0, CharAttr::Bold));
    EXPECT_EQ(1, GetDerivValue(Selections(window_)->First()->GetTypingDerivation(), CharAttr::Bold));
    EXPECT_EQ(CommandChecked, Query(0x1301));
    Type("X");
    EXPECT_EQ("0100", CharValues(0, CharAttr::Bold));
}

TEST_F(CharacterCommandsTest, SizeStepsBeepAtTheEndsAndStillApply)
{
    Open("abcdef");
    // The first two characters stand at the top size and the other four do not. The state follows
    // the start of the selection, so the step up is grayed although offsets 2 to 5 could still
    // grow.
    SetCharValue(0, 0, 2, CharAttr::Size, 72);
    SelectRanges({{0, 0, 0, 6}});
    EXPECT_EQ(CommandGrayed, Query(0x1305));
    int beeps = pn::testing::BeepCount();
    // Routing the grayed command still runs it: it beeps once and gives 72 to the whole range,
    // which is why offset 5 is read afterwards.
    Route(0x1305);
    EXPECT_EQ(beeps + 1, pn::testing::BeepCount());
    EXPECT_EQ(72, CharValue(0, 5, CharAttr::Size));

    // At the other end of the step table the states swap: the step down is grayed and the step up
    // is available.
    SetCharValue(0, 0, 6, CharAttr::Size, CharSizeSteps[0]);
    SelectRanges({{0, 0, 0, 6}});
    EXPECT_EQ(CommandGrayed, Query(0x1306));
    EXPECT_EQ(0, Query(0x1305));

    // One step up shows the size and makes the step down the reverse of again.
    SetCharValue(0, 0, 6, CharAttr::Size, 12);
    SelectRanges({{0, 0, 0, 6}});
    // The count is taken afresh because the step at the upper end has already beeped. A step from
    // 12 has room and must stay silent.
    beeps = pn::testing::BeepCount();
    Route(0x1305);
    EXPECT_EQ(beeps, pn::testing::BeepCount());
    const LONG larger = CharValue(0, 3, CharAttr::Size);
    EXPECT_EQ(StepCharSize(12, 1), larger);
    EXPECT_EQ("文字サイズ: " + std::to_string(larger) + " ポイント", std::string(MessageBarText()));
    SelectRanges({{0, 0, 0, 6}});
    // The reverse command needs no id of its own here: the step up just recorded decides that it
    // steps down, from the larger size back to 12.
    Route(CommandAgainReverse);
    EXPECT_EQ(12, CharValue(0, 3, CharAttr::Size));
}

TEST_F(CharacterCommandsTest, SpacingStepsStopAtZeroAndAHundredMillimetres)
{
    Open("abc");
    SelectRanges({{0, 0, 0, 3}});
    EXPECT_EQ(CommandGrayed, Query(0x1319));
    const int groups = UndoableGroups();
    const int beeps = pn::testing::BeepCount();
    // At zero the narrowing step beeps and adds no undo group, unlike the size step, which still
    // applies its end value.
    Route(0x1319);
    EXPECT_EQ(beeps + 1, pn::testing::BeepCount());
    EXPECT_EQ(groups, UndoableGroups());
    Route(0x1318);
    // Tenths of a millimetre become units at 360 to 254 tenths, one inch, and the 127 rounds to
    // the nearest unit. One tenth gives 487 / 254 = 1.
    EXPECT_EQ((1 * 360 + 127) / 254, CharValue(0, 1, CharAttr::Spacing));
    EXPECT_EQ(std::string("文字間: 0.1 mm"), MessageBarText());
    // The upper limit of 1000 tenths converts to 360127 / 254 = 1417 units. At that value widening
    // is grayed and narrowing is open again.
    SetCharValue(0, 0, 3, CharAttr::Spacing, (1000 * 360 + 127) / 254);
    SelectRanges({{0, 0, 0, 3}});
    EXPECT_EQ(CommandGrayed, Query(0x1318));
    EXPECT_EQ(0, Query(0x1319));
}

TEST_F(CharacterCommandsTest, SizeDialogRunsThePointSizeSoAgainRepeatsIt)
{
    Open("abcdef");
    SelectRanges({{0, 0, 0, 2}});
    // The answer to the dialog is arranged before the command is routed, because the dialog has
    // come and gone by the time Route returns.
    shelltest::WhenDialogUp("文字サイズ", [](HWND box) {
        shelltest::TypeInto(box, 1200, "20");
        shelltest::ClickAndSettle(box, IDOK);
    });
    Route(0x1304);
    EXPECT_EQ("20", std::to_string(CharValue(0, 1, CharAttr::Size)));
    // What is recorded is the command for the size itself, 0x1800 plus the points, and not the
    // dialog's id 0x1304. Again can so repeat 20 points without asking. The same numbering makes
    // 0x1848 the command for 72 points.
    EXPECT_EQ(0x1800 + 20, GetAgainCommand());
    SelectRanges({{0, 4, 0, 6}});
    Route(CommandAgain);
    EXPECT_EQ(20, CharValue(0, 5, CharAttr::Size));
    // Offset 3 lies between the two ranges, so it shows that again worked on the new selection
    // only.
    EXPECT_NE(20, CharValue(0, 3, CharAttr::Size));
}

TEST_F(CharacterCommandsTest, SizeDialogCancelAndCtrlShowNoChange)
{
    Open("abcdef");
    SelectRanges({{0, 0, 0, 6}});
    // Bold is run first so that the again record holds a known command that the cancelled dialog
    // could have overwritten.
    Route(0x1301);
    shelltest::WhenDialogUp("文字サイズ", [](HWND box) { shelltest::ClickAndSettle(box, IDCANCEL); });
    Route(0x1304);
    // The cancelled dialog gives the record back: again still repeats bold.
    EXPECT_EQ(0x1301, GetAgainCommand());

    // Ctrl runs the step down instead of the dialog, which never comes.
    const LONG size = CharValue(0, 0, CharAttr::Size);
    bool shown = false;
    shelltest::WhenDialogUp("文字サイズ", [&](HWND box) {
        shown = true;
        shelltest::ClickAndSettle(box, IDCANCEL);
    });
    pn::testing::SetKeyState(VK_CONTROL, true);
    Route(0x1304);
    // The key is released straight after the command so that nothing later in the test runs as if
    // Ctrl were held.
    pn::testing::SetKeyState(VK_CONTROL, false);
    EXPECT_EQ(StepCharSize(size, -1), CharValue(0, 0, CharAttr::Size));
    // Waiting messages are run before the flag is read. Otherwise a dialog that came up late would
    // go unnoticed.
    pn::testing::RunUntilIdle();
    EXPECT_FALSE(shown);
}

TEST_F(CharacterCommandsTest, SpacingDialogValueIsRepeatedWithoutDialogOrMessage)
{
    Open("abcdef");
    SelectRanges({{0, 0, 0, 2}});
    shelltest::WhenDialogUp("文字間設定", [](HWND box) {
        shelltest::TypeInto(box, 1200, "0.25");
        shelltest::ClickAndSettle(box, IDOK);
    });
    Route(0x1317);
    // The typed 0.25 is rounded to 3 tenths before it is converted, so the result is 1207 / 254 =
    // 4 units and the message says 0.3 mm.
    const LONG units = (3 * 360 + 127) / 254;
    EXPECT_EQ(units, CharValue(0, 1, CharAttr::Spacing));
    EXPECT_EQ(std::string("文字間: 0.3 mm"), MessageBarText());
    // Emptying the message bar makes a message from again visible: the earlier text would
    // otherwise be indistinguishable from a repeated one.
    MessageBarPrintf("");
    SelectRanges({{0, 4, 0, 6}});
    Route(CommandAgain);
    EXPECT_EQ(units, CharValue(0, 5, CharAttr::Spacing));
    EXPECT_EQ(std::string(""), MessageBarText());
}

TEST_F(CharacterCommandsTest, SizeAdjustAndLinesDialogsGiveTheirValuesToAgain)
{
    Open("abcdef");
    SelectRanges({{0, 0, 0, 2}});
    shelltest::WhenDialogUp("サイズ加減", [](HWND box) {
        // The dialog takes an amount and a direction separately: 3 with the minus item chosen is
        // stored as -3.
        shelltest::ClickAndSettle(box, SizeAdjDlg::MinusItem);
        shelltest::TypeInto(box, 1200, "3");
        shelltest::ClickAndSettle(box, IDOK);
    });
    Route(0x1307);
    EXPECT_EQ(-3, CharValue(0, 0, CharAttr::SizeAdjust));
    EXPECT_EQ(5, LastGroupKind());
    SelectRanges({{0, 4, 0, 6}});
    Route(CommandAgain);
    EXPECT_EQ(-3, CharValue(0, 5, CharAttr::SizeAdjust));

    SelectRanges({{0, 0, 0, 3}});
    shelltest::WhenDialogUp("文字線種", [](HWND box) {
        shelltest::ClickAndSettle(box, LineKindDialog::AboveItem);
        shelltest::ClickAndSettle(box, IDOK);
    });
    Route(0x130a);
    const LONG lineKind = CharValue(0, 1, CharAttr::LineKind);
    // The attribute holds a number that GetLineKind looks up. The test stops here if there is no
    // such entry, since the next line reads through the pointer.
    ASSERT_NE(nullptr, GetLineKind(lineKind));
    EXPECT_EQ(LineAbove, GetLineKind(lineKind)->flags);
    EXPECT_EQ(12, LastGroupKind());
    // Underline takes a line with sides away.
    SelectRanges({{0, 0, 0, 3}});
    // The check shows for the line above the text too, although its value is not
    // UnderlineLineKind. The command therefore acts as a switch-off and leaves 0 instead of
    // replacing the line with an underline.
    EXPECT_EQ(CommandChecked, Query(0x1303));
    Route(0x1303);
    EXPECT_EQ(0, CharValue(0, 1, CharAttr::LineKind));
}

TEST_F(CharacterCommandsTest, PlainAndTheAdjustStepsThatDoNothing)
{
    Open("abcdef");
    SetCharValue(0, 0, 6, CharAttr::Bold, 1);
    SetCharValue(0, 0, 6, CharAttr::Script, 2);
    SetCharValue(0, 0, 6, CharAttr::Size, 20);
    SelectRanges({{0, 0, 0, 6}});
    EXPECT_EQ(0, Query(0x1300));
    Route(0x1300);
    EXPECT_EQ("000000", CharValues(0, CharAttr::Bold));
    EXPECT_EQ("000000", CharValues(0, CharAttr::Script));
    // Plain clears bold and script but leaves the size alone. A size of 20 does not keep the plain
    // item from being checked afterwards either.
    EXPECT_EQ(20, CharValue(0, 2, CharAttr::Size));
    EXPECT_EQ(49, LastGroupKind());
    SelectRanges({{0, 0, 0, 6}});
    EXPECT_EQ(CommandChecked, Query(0x1300));
    const int groups = UndoableGroups();
    for (int id : {0x1308, 0x1309})
    {
        // These two commands are offered as enabled, yet routing them must leave the undo history
        // at the same length.
        EXPECT_EQ(0, Query(id));
        Route(id);
    }
    EXPECT_EQ(groups, UndoableGroups());
}

TEST_F(CharacterCommandsTest, CopiedAttributesPasteOverEveryRun)
{
    Open("abcdef\nghijkl");
    SelectRanges({{0, 0, 0, 6}});
    EXPECT_EQ(CommandGrayed, Query(0x131b));
    SetCharValue(0, 0, 2, CharAttr::Italic, 1);
    // Two italic characters followed by four plain ones make the range mixed. Copying is then
    // grayed, and routing it anyway shows one message.
    SelectRanges({{0, 0, 0, 6}});
    EXPECT_EQ(CommandGrayed, Query(0x131a));
    Route(0x131a);
    ASSERT_EQ(1u, ShownMessages().size());
    EXPECT_EQ("選択範囲にスタイルが混在しています。混合スタイルではスタイル設定できません。", ShownMessages()[0].text);
    SelectRanges({{0, 0, 0, 2}});
    EXPECT_EQ(0, Query(0x131a));
    Route(0x131a);
    // Only "hijk" is selected in the second paragraph, so the copied italic must appear as
    // "011110" with both end characters untouched.
    SelectRanges({{1, 1, 1, 5}});
    EXPECT_EQ(0, Query(0x131b));
    Route(0x131b);
    EXPECT_EQ("011110", CharValues(1, CharAttr::Italic));
    EXPECT_EQ(59, LastGroupKind());
}

TEST_F(CharacterCommandsTest, DefiningAStyleAppliesItAndRedefiningAsksFirst)
{
    Open("Strong words\nmore");
    SetCharValue(0, 0, 6, CharAttr::Bold, 1);
    SelectRanges({{0, 0, 0, 6}});
    std::string proposed;
    shelltest::WhenDialogUp("文字スタイル定義", [&](HWND box) {
        // The proposed name is read while the dialog is up and compared after it has closed. It is
        // expected to be the selected text, "Strong".
        proposed = shelltest::ItemText(box, DefStyle::NameItem);
        shelltest::ClickAndSettle(box, IDOK);
    });
    Route(0x131c);
    EXPECT_EQ("Strong", proposed);
    const int style = TheStyleTable.FindByName("Strong", 1, false);
    ASSERT_NE(0, style);
    EXPECT_EQ(style, GetDerivStyle(DerivAt(0, 3)));
    EXPECT_EQ(1, CharValue(0, 3, CharAttr::Bold));
    EXPECT_EQ(51, LastGroupKind());

    // The same name again: the question is answered OK, the style takes italic as well.
    SetCharValue(1, 0, 4, CharAttr::Italic, 1);
    SelectRanges({{1, 0, 1, 4}});
    shelltest::WhenDialogUp("文字スタイル定義", [&](HWND box) {
        shelltest::TypeInto(box, DefStyle::NameItem, "Strong");
        shelltest::ClickAndSettle(box, IDOK);
    });
    Route(0x131c);
    // Redefining leaves a group of kind 55, where the first definition left 51. The style keeps
    // its number, so the text in both paragraphs refers to the same entry.
    EXPECT_EQ(55, LastGroupKind());
    EXPECT_EQ(style, GetDerivStyle(DerivAt(1, 0)));
    EXPECT_EQ(1, GetStyleValue(style, CharAttr::Italic));

    // Undo puts the old definition back.
    Route(CommandUndo);
    EXPECT_NE(1, GetStyleValue(style, CharAttr::Italic));
}

TEST_F(CharacterCommandsTest, MixedTextDefinesNoStyleAndPlainTextRedefinesNone)
{
    Open("abcdef");
    SetCharValue(0, 0, 2, CharAttr::Bold, 1);
    SelectRanges({{0, 0, 0, 6}});
    bool shown = false;
    shelltest::WhenDialogUp("文字スタイル定義", [&](HWND box) {
        shown = true;
        shelltest::ClickAndSettle(box, IDCANCEL);
    });
    Route(0x131c);
    pn::testing::RunUntilIdle();
    EXPECT_FALSE(shown);
    ASSERT_EQ(1u, ShownMessages().size());
    // Offsets 2 to 6 are uniform but carry no named style. Redefining therefore has nothing to
    // change and reports that in the message bar.
    SelectRanges({{0, 2, 0, 6}});
    Route(0x131d);
    EXPECT_EQ(std::string("スタイル「無し」は再定義できません。"), MessageBarText());
}

TEST_F(CharacterCommandsTest, PurifyKeepsOnlyTheStyle)
{
    Open("abcdef");
    // Italic belongs to the style while bold is set on the text afterwards. Purifying can then be
    // seen to drop the one and keep the other.
    WORD styled = ApplyStyleToDeriv(GetEmptyDeriv(true), DefineCharStyle("純化用", SetDerivValue(GetEmptyDeriv(true), CharAttr::Italic, 1)));
    SetDerivations(ParagraphAt(document_, 0), 0, 6, styled);
    SetCharValue(0, 0, 6, CharAttr::Bold, 1);
    SelectRanges({{0, 0, 0, 6}});
    Route(0x131e);
    EXPECT_EQ("000000", CharValues(0, CharAttr::Bold));
    EXPECT_EQ("111111", CharValues(0, CharAttr::Italic));
    EXPECT_EQ(53, LastGroupKind());
    // The redefinition of the style now takes what the text shows.
    SetCharValue(0, 0, 6, CharAttr::Bold, 1);
    SelectRanges({{0, 0, 0, 6}});
    Route(0x131d);
    EXPECT_EQ(std::string("文字スタイル「純化用」を再定義しました。"), MessageBarText());
    // The style is reached through the derivation of the text, which shows that the text still
    // carries it and that bold is now part of its definition.
    EXPECT_EQ(1, GetStyleValue(GetDerivStyle(DerivAt(0, 0)), CharAttr::Bold));
}

} // namespace
