// The frame menu's dialogs, answered as a person would: typing into the edits, clicking radios
// and check boxes, pressing OK, Cancel or Enter.

#include <memory>
#include <vector>

#include "tests/shell/DialogTestSupport.h"
#include "tests/shell/ShellTestSupport.h"

#include "shell/CombineFrameDialog.h"
#include "shell/FillPatternDialog.h"
#include "shell/FrameMarginDialog.h"
#include "shell/InsertFrameDialog.h"
#include "shell/MakeTableDialog.h"
#include "shell/RemoveFrameDialog.h"
#include "shell/SplitFrameDialog.h"

using namespace dialogtest;
using namespace shelltest;

namespace {

// Plays scripted users against the modal frame dialogs and checks what the boxes show, accept and
// hand back. A test first queues its steps with InBox under the box's title, then builds the
// dialog and calls RunModal, which does not return until the box is closed, so the steps must be
// queued beforehand. Steps that look at the box copy control states into the test's locals by
// reference, and the expectations read those locals afterwards. RunModal gives 1 for an accepted
// answer and 0 otherwise, and the getters then tell what was chosen. The insert dialog also shares
// InsertFrameMemory between runs, so the fixture resets it around each test.
class FrameDialogsTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        MakeMainFrame(40, 30, 700, 500);
        // The memory outlives the dialog that wrote it. Without this reset a count typed in one
        // test would be the starting value in the next. An expand of 1 shows as a checked box.
        InsertFrameMemory = {1, 1};
    }
    void TearDown() override
    {
        InsertFrameMemory = {1, 1};
        ShellTest::TearDown();
    }
};

// Document units in, tenths of a millimetre shown, document units back.
TEST_F(FrameDialogsTest, FrameMarginShowsTenthsAndRefusesNegativeAndOversizedMargins)
{
    std::vector<std::string> shown;
    std::vector<bool> ok;
    // Records whether OK is enabled at that point of the script. Used after each typed value, it
    // builds the history that is compared below, one entry per use.
    auto okState = [&](HWND box) { ok.push_back(ItemEnabled(box, IDOK)); };
    InBox("フレーム余白設定",
          {Note([&](HWND box) {
               for (int id = FrameMarginTopEdit; id <= FrameMarginLeftEdit; ++id)
                   shown.push_back(ItemText(box, id));
           }),
           Look("frame-margin"), TypeInto(FrameMarginTopEdit, "-1"), okState, TypeInto(FrameMarginTopEdit, "0"), okState,
           TypeInto(FrameMarginLeftEdit, "4000"), okState, TypeInto(FrameMarginLeftEdit, "3276.7"), okState,
           TypeInto(FrameMarginLeftEdit, "x"), okState, Key(VK_RETURN), TypeInto(FrameMarginLeftEdit, "2.5"), okState,
           Key(VK_RETURN)});
    // top 360 = 25.4 mm, bottom 100, left 60, right 0
    FrameMarginDialog dialog(360, 100, 60, 0);
    // The beep counter runs on through the whole program, so only the difference across RunModal
    // is meaningful.
    int beeps = pn::testing::BeepCount();
    EXPECT_EQ(1, dialog.RunModal());
    // Edits run top, bottom, right, left.
    EXPECT_EQ((std::vector<std::string>{"25.4", "7.1", "0.0", "4.2"}), shown);
    // In typing order: -1 refused, 0 accepted, 4000 refused, 3276.7 accepted, x refused, 2.5
    // accepted.
    EXPECT_EQ((std::vector<bool>{false, true, false, true, false, true}), ok);
    // The one beep comes from pressing Enter while "x" had OK disabled. The box stays open after
    // it, which is why the script can still type 2.5 and press Enter again.
    EXPECT_EQ(1, pn::testing::BeepCount() - beeps);
    EXPECT_EQ(0, dialog.GetTop());
    // An untouched edit is still read back from its text, so rounding can move a margin: 7.1 mm *
    // 360 / 25.4 = 100.6, which becomes 101.
    EXPECT_EQ(101, dialog.GetBottom());  // 100 was shown as 7.1 mm
    EXPECT_EQ(0, dialog.GetRight());
    // The typed 2.5 mm is 2.5 * 360 / 25.4 = 35.4 units, rounded to 35. It replaces the 60 the
    // dialog was opened with.
    EXPECT_EQ(35, dialog.GetLeft());

    InBox("フレーム余白設定", {TypeInto(FrameMarginTopEdit, "9"), Click(IDCANCEL)});
    FrameMarginDialog cancelled(0, 0, 0, 0);
    EXPECT_EQ(0, cancelled.RunModal());
}

TEST_F(FrameDialogsTest, FillPatternMarksThePatternAndTakesTheClickedOne)
{
    struct Case
    {
        int pattern;
        int marked;
    };
    // Radio ids do not follow the pattern numbers: 4 is at 372, but 5 is at 377 and 16 at 373. The
    // pairs pin the dialog's own mapping, which a plain offset from the first radio would get
    // wrong.
    for (Case c : {Case{0, 368}, Case{4, 372}, Case{16, 373}, Case{21, 375}, Case{18, 378}, Case{5, 377}})
    {
        int marked = 0;
        InBox("塗りつぶし", {Note([&](HWND box) {
                                  // Looks at the whole radio range, not just the expected one. A
                                  // second checked radio turns the result into -1, and none leaves
                                  // 0, so both failures differ from any expected id.
                                  for (int id = FirstFillPatternRadio; id <= LastFillPatternRadio; ++id)
                                      if (ItemChecked(box, id))
                                          marked = marked == 0 ? id : -1;
                              }),
                              Click(IDCANCEL)});
        FillPatternDialog dialog(c.pattern);
        EXPECT_EQ(0, dialog.RunModal());
        EXPECT_EQ(c.marked, marked) << c.pattern;
    }
    // The mapping in the other direction: the box opens on pattern 2, and the click on radio 376
    // must come back as pattern 19.
    InBox("塗りつぶし", {Click(376), Look("fill-pattern"), Click(IDOK)});
    FillPatternDialog dialog(2);
    EXPECT_EQ(1, dialog.RunModal());
    EXPECT_EQ(19, dialog.GetPattern());
}

TEST_F(FrameDialogsTest, SplitAcceptsUpTo100EachAndAThousandCells)
{
    struct Case
    {
        const char* columns;
        const char* rows;
        bool ok;
    };
    // Both limits count. 100 x 10 is exactly 1000 cells and passes, while 100 x 11 is 1100 and
    // fails although each number is within 100. 101 x 1 has few cells but too many columns.
    for (Case c : {Case{"100", "10", true}, Case{"100", "11", false}, Case{"101", "1", false}, Case{"0", "5", false},
                   Case{"-1", "1", false}, Case{"3", "7", true}})
    {
        bool ok = false;
        // For an accepted pair Enter already ends the box with 1. For a refused pair Enter has no
        // effect, and the Cancel click ends it with 0.
        InBox("フレーム分割", {TypeInto(FirstNumberEdit, c.columns), TypeInto(SecondNumberEdit, c.rows),
                               Note([&](HWND box) { ok = ItemEnabled(box, IDOK); }), Key(VK_RETURN), Click(IDCANCEL)});
        SplitFrameDialog dialog;
        int result = int(dialog.RunModal());
        EXPECT_EQ(c.ok, ok) << c.columns << " x " << c.rows;
        EXPECT_EQ(c.ok ? 1 : 0, result) << c.columns << " x " << c.rows;
        if (c.ok)
        {
            EXPECT_EQ(atoi(c.columns), dialog.GetColumns());
            EXPECT_EQ(atoi(c.rows), dialog.GetRows());
        }
    }

    std::string first;
    // The variant runs under the table title and starts at one column and one row, so Enter alone
    // is a valid answer.
    InBox("表作成", {Note([&](HWND box) { first = ItemText(box, FirstNumberEdit) + "/" + ItemText(box, SecondNumberEdit); }),
                    Look("split-frame-table"), Key(VK_RETURN)});
    SplitFrameDialog variant = SplitFrameDialog::MakeTableVariant();
    EXPECT_EQ(1, variant.RunModal());
    EXPECT_EQ("1/1", first);
    EXPECT_TRUE(variant.IsMakeTableVariant());
}

TEST_F(FrameDialogsTest, RemoveOffersTheAllowedStripsAndEndsWithNothingWhenNoneIs)
{
    struct Case
    {
        bool rows, columns, shrink;
        int click;
        int result;
        bool rowsChosen, shrinkChosen;
    };
    // The first case clicks nothing and so shows the defaults: rows and shrink chosen. The second
    // moves the choice to columns, with shrink not on offer. The third clicks the shrink check,
    // which was on, and so turns it off. In the last nothing is allowed, and even OK gives 0.
    for (Case c : {Case{true, true, true, 0, 1, true, true}, Case{true, true, false, RemoveColumnsRadio, 1, false, false},
                   Case{false, true, true, RemoveShrinkCheck, 1, false, false}, Case{false, false, false, 0, 0, false, false}})
    {
        bool rowsEnabled = false, columnsEnabled = false, shrinkEnabled = false;
        bool rowsMarked = false, columnsMarked = false;
        // This must stay the first step: it reads the marks the dialog set by itself, before the
        // case's click changes them.
        std::vector<Step> steps = {Note([&](HWND box) {
            rowsEnabled = ItemEnabled(box, RemoveRowsRadio);
            columnsEnabled = ItemEnabled(box, RemoveColumnsRadio);
            shrinkEnabled = ItemEnabled(box, RemoveShrinkCheck);
            rowsMarked = ItemChecked(box, RemoveRowsRadio);
            columnsMarked = ItemChecked(box, RemoveColumnsRadio);
        })};
        if (c.click != 0)
            steps.push_back(Click(c.click));
        if (c.rows && c.columns && c.shrink)
            steps.push_back(Look("remove-frame"));
        steps.push_back(Click(IDOK));
        InBox("領域削除", steps);
        RemoveFrameDialog dialog(c.rows, c.columns, c.shrink);
        EXPECT_EQ(c.result, dialog.RunModal());
        EXPECT_EQ(c.rows, rowsEnabled);
        EXPECT_EQ(c.columns, columnsEnabled);
        EXPECT_EQ(c.shrink, shrinkEnabled);
        EXPECT_EQ(c.rows, rowsMarked);
        // Rows win when both are allowed; columns are marked only as the fallback.
        EXPECT_EQ(!c.rows && c.columns, columnsMarked);
        // With a result of 0 no strip was chosen, so the getters are not asked.
        if (c.result == 1)
        {
            EXPECT_EQ(c.rowsChosen, dialog.RowsChosen());
            EXPECT_EQ(c.shrinkChosen, dialog.Shrink());
        }
    }
}

TEST_F(FrameDialogsTest, InsertRemembersItsCountAndExpandChoice)
{
    std::string count;
    bool expandShown = false;
    InBox("領域挿入", {Note([&](HWND box) {
                           count = ItemText(box, InsertCountEdit);
                           expandShown = ItemChecked(box, InsertExpandCheck);
                       }),
                       Look("insert-frame"), Click(InsertRightRadio), TypeInto(InsertCountEdit, "3"), Click(InsertExpandCheck),
                       Click(IDOK)});
    InsertFrameDialog first(true, true, true);
    EXPECT_EQ(1, first.RunModal());
    EXPECT_EQ("1", count);
    EXPECT_TRUE(expandShown);
    // Right splits into two answers: it does not insert rows, and it inserts after. The getters
    // below must agree with the position.
    EXPECT_EQ(InsertFrameDialog::Right, first.GetPosition());
    EXPECT_FALSE(first.InsertsRows());
    EXPECT_TRUE(first.InsertsAfter());
    EXPECT_EQ(3, first.GetCount());
    EXPECT_FALSE(first.Expands());

    // The count is taken as soon as it is typed, the check only on OK.
    InBox("領域挿入", {Note([&](HWND box) {
                           count = ItemText(box, InsertCountEdit);
                           expandShown = ItemChecked(box, InsertExpandCheck);
                       }),
                       TypeInto(InsertCountEdit, "7"), Click(InsertExpandCheck), Click(IDCANCEL)});
    // Opens with what the first dialog left behind, 3 and unchecked. After Cancel the memory holds
    // the typed 7, but expand is still 0, though the click had checked the box.
    InsertFrameDialog second(true, true, true);
    EXPECT_EQ(0, second.RunModal());
    EXPECT_EQ("3", count);
    EXPECT_FALSE(expandShown);
    EXPECT_EQ(7, InsertFrameMemory.count);
    EXPECT_EQ(0, InsertFrameMemory.expand);
}

TEST_F(FrameDialogsTest, InsertCountMustLieBetweenOneAndAHundred)
{
    // Typed key by key: "101" passes through 10, which is remembered.
    struct Case
    {
        const char* text;
        int remembered;
    };
    // "0", "-1" and "x" are never a valid count on the way, so the 1 set before each case stays.
    // "101" is valid at 1 and 10 and refused at the last key, which leaves 10.
    for (Case c : {Case{"0", 1}, Case{"-1", 1}, Case{"101", 10}, Case{"x", 1}})
    {
        const char* text = c.text;
        InsertFrameMemory.count = 1;
        // Starts as true, so a script that never reached the check would fail the test instead of
        // passing it.
        bool ok = true;
        InBox("領域挿入", {TypeInto(InsertCountEdit, text), Note([&](HWND box) { ok = ItemEnabled(box, IDOK); }),
                           Key(VK_RETURN)});
        InsertFrameDialog dialog(true, true, false);
        EXPECT_EQ(0, dialog.RunModal()) << text;
        EXPECT_FALSE(ok) << text;
        EXPECT_EQ(c.remembered, InsertFrameMemory.count) << text;
    }
    InBox("領域挿入", {TypeInto(InsertCountEdit, "100"), Key(VK_RETURN)});
    InsertFrameDialog dialog(true, true, false);
    EXPECT_EQ(1, dialog.RunModal());
    EXPECT_EQ(100, dialog.GetCount());
    EXPECT_EQ(InsertFrameDialog::Above, dialog.GetPosition());
    EXPECT_EQ(1, InsertFrameMemory.expand);  // a disabled check leaves the memory alone
}

// Without rows the first column position is offered; a disabled radio can never be answered.
TEST_F(FrameDialogsTest, InsertWithoutRowsStartsOnTheLeft)
{
    std::vector<bool> enabled;
    int marked = 0;
    // Walks the four position radios in id order and notes which can be chosen and which is
    // marked. With rows not allowed, the first two are disabled and the mark has to move on to the
    // third.
    InBox("領域挿入", {Note([&](HWND box) {
                           for (int id = InsertAboveRadio; id <= InsertRightRadio; ++id)
                           {
                               enabled.push_back(ItemEnabled(box, id));
                               if (ItemChecked(box, id))
                                   marked = id;
                           }
                       }),
                       Click(IDOK)});
    InsertFrameDialog dialog(false, true, true);
    EXPECT_EQ(1, dialog.RunModal());
    EXPECT_EQ((std::vector<bool>{false, false, true, true}), enabled);
    EXPECT_EQ(InsertLeftRadio, marked);
    EXPECT_EQ(InsertFrameDialog::Left, dialog.GetPosition());

    // A marked radio that is disabled is refused with a beep.
    InBox("領域挿入", {Note([](HWND box) { CheckRadioButton(box, InsertAboveRadio, InsertRightRadio, InsertAboveRadio); }),
                       Key(VK_RETURN), Click(IDCANCEL)});
    InsertFrameDialog refused(false, true, true);
    int beeps = pn::testing::BeepCount();
    EXPECT_EQ(0, refused.RunModal());
    EXPECT_EQ(1, pn::testing::BeepCount() - beeps);
}

TEST_F(FrameDialogsTest, CombineAndAlignGiveTheirTwoFlags)
{
    struct Case
    {
        int radio;
        bool first, second;
    };
    // Both dialogs use the same radios and flags and differ here in the box title, so one table of
    // cases serves them. The first flag is off only for the second radio, and the second flag only
    // for the first.
    for (bool align : {false, true})
        for (Case c : {Case{CombineBothRadio, true, true}, Case{CombineFirstRadio, true, false},
                       Case{CombineSecondRadio, false, true}})
        {
            bool bothMarked = false;
            std::vector<Step> steps = {Note([&](HWND box) { bothMarked = ItemChecked(box, CombineBothRadio); }), Click(c.radio)};
            if (c.radio == CombineFirstRadio)
                steps.push_back(Look(align ? "align-frame" : "combine-frame"));
            steps.push_back(Click(IDOK));
            InBox(align ? "領域そろえ" : "領域合併", steps);
            // The align dialog derives from the combine dialog, so the base pointer can run and
            // read either.
            std::unique_ptr<CombineFrameDialog> dialog(align ? new AlignFrameDialog : new CombineFrameDialog);
            EXPECT_EQ(1, dialog->RunModal());
            EXPECT_TRUE(bothMarked);
            EXPECT_EQ(c.first, dialog->GetFirst()) << align << " " << c.radio;
            EXPECT_EQ(c.second, dialog->GetSecond()) << align << " " << c.radio;
        }
}

TEST_F(FrameDialogsTest, MakeTableReadsAllFourEditsAndBoundsThem)
{
    std::vector<std::string> shown;
    InBox("表作成", {Note([&](HWND box) {
                        for (int id = MakeTableColumnsEdit; id <= MakeTableHeightEdit; ++id)
                            shown.push_back(ItemText(box, id));
                    }),
                    TypeInto(MakeTableColumnsEdit, "4"), TypeInto(MakeTableRowsEdit, "3"), TypeInto(MakeTableWidthEdit, "25.4"),
                    TypeInto(MakeTableHeightEdit, "12.7"), Look("make-table"), Key(VK_RETURN)});
    // Sizes are typed in millimetres and returned in document units, 360 to 25.4 mm, so 12.7 mm
    // gives 180. Columns and rows are plain counts.
    MakeTableDialog dialog;
    EXPECT_EQ(1, dialog.RunModal());
    EXPECT_EQ((std::vector<std::string>{"1", "1", "10.0", "10.0"}), shown);
    EXPECT_EQ(4, dialog.GetColumns());
    EXPECT_EQ(3, dialog.GetRows());
    EXPECT_EQ(360, dialog.GetTableWidth());
    EXPECT_EQ(180, dialog.GetTableHeight());

    struct Case
    {
        int id;
        const char* text;
    };
    // Each case spoils one edit after the columns are set to 100; a case on the columns edit
    // replaces that 100. The height of 762.1 mm, about 10801 units, is over the limit.
    for (Case c : {Case{MakeTableWidthEdit, "0"}, Case{MakeTableColumnsEdit, "0"}, Case{MakeTableRowsEdit, "-2"},
                   Case{MakeTableColumnsEdit, "101"}, Case{MakeTableRowsEdit, "11"}, Case{MakeTableHeightEdit, "762.1"},
                   Case{MakeTableWidthEdit, "abc"}})
    {
        bool ok = true;
        // 100 columns: 11 rows is too many cells.
        InBox("表作成", {TypeInto(MakeTableColumnsEdit, "100"), TypeInto(c.id, c.text),
                        Note([&](HWND box) { ok = ItemEnabled(box, IDOK); }), Click(IDOK)});
        MakeTableDialog refused;
        EXPECT_EQ(0, refused.RunModal()) << c.text;
        EXPECT_FALSE(ok) << c.text;
    }
}

} // namespace
