// The line-kind dialogs answered through their controls: what each shows for a line kind, the
// enabling that follows the position, the width check and the hairline, what OK reads back, and
// the frame dialog's vote and targets.
#include "tests/shell/DialogTestSupport.h"

#include "foundation/LineKind.h"
#include "shell/LineKindDialog.h"

using namespace shelltest;

namespace {

using LineKindDialogTest = ShellTest;
using D = LineKindDialog;

// Builds a line kind and returns its interned index, which the tests compare with the indices the
// dialogs return, so equal line kinds must intern to the same index. The width is in tenths of a
// millimetre: 2 shows as "0.2" and a typed "1.5" reads back as 15. A double line is passed as
// single = false.
int Interned(int32_t kind, int16_t width, int32_t flags, bool single, bool hairline = false)
{
    LineKind lineKind(kind, width, flags, single ? 1 : 0);
    lineKind.hairline = hairline ? 1 : 0;
    return lineKind.Intern();
}

// Each captured value starts as the opposite of what is expected, so a callback that never ran or
// stopped early fails the checks instead of passing by chance.
TEST_F(LineKindDialogTest, DefaultLineKindOpensWithStyleControlsDisabledUntilASideIsChosen)
{
    tborderDlg dialog(0);
    bool single = false, solid = false, above = true, below = true;
    std::string width;
    bool styleBefore = true, widthBefore = true, styleAfter = false, widthAfter = false;
    // The callback has to be set before RunModal, which returns only once the dialog is closed. It
    // stores what it sees in locals, and the expectations run after the dialog has gone.
    WhenDialogUp("文字線種", [&](HWND box) {
        single = IsItemChecked(box, D::SingleItem);
        solid = IsItemChecked(box, D::SolidItem);
        above = IsItemChecked(box, D::AboveItem);
        below = IsItemChecked(box, D::BelowItem);
        width = ItemText(box, D::WidthItem);
        styleBefore = IsItemEnabled(box, D::DashedItem);
        widthBefore = IsItemEnabled(box, D::WidthItem);
        // Choosing a side is what enables the style and width controls, so this click has to come
        // before the dotted and double ones.
        ClickAndSettle(box, D::BelowItem);
        styleAfter = IsItemEnabled(box, D::DashedItem);
        widthAfter = IsItemEnabled(box, D::WidthItem);
        ClickAndSettle(box, D::DottedItem);
        ClickAndSettle(box, D::DoubleItem);
        ClickAndSettle(box, IDOK);
    });
    EXPECT_EQ(1, dialog.RunModal());
    EXPECT_TRUE(single && solid);
    EXPECT_FALSE(above || below);
    EXPECT_EQ("0.2", width);
    EXPECT_FALSE(styleBefore || widthBefore);
    EXPECT_TRUE(styleAfter && widthAfter);
    // The width was never typed, so the default 0.2 mm comes back as 2, next to the three choices
    // that were clicked.
    EXPECT_EQ(Interned(LineDotted, 2, LineBelow, false), dialog.GetBorderIndex());
}

TEST_F(LineKindDialogTest, WidthMustLieBetweenATenthAndAHundredMillimetres)
{
    // The accepted range includes both ends: 0.1 and 100 pass, while 0.0 and 100.1 lie one tenth
    // outside. Text without a number is refused as well.
    struct Case
    {
        const char* typed;
        bool accepted;
    } cases[] = {{"0.0", false}, {"100.1", false}, {"100", true}, {"0.1", true}, {"mm", false}};
    // This line has a side, so the width box is enabled from the start and can be typed into
    // without a click first.
    const int underline = Interned(LineSolid, 2, LineBelow, true);
    for (const Case& c : cases)
    {
        tborderDlg dialog(underline);
        bool okEnabled = false;
        WhenDialogUp("文字線種", [&](HWND box) {
            TypeInto(box, D::WidthItem, c.typed);
            okEnabled = IsItemEnabled(box, IDOK);
            ClickAndSettle(box, IDCANCEL);
        });
        // Cancelling returns 0 and keeps one case from touching the next; the check is on whether
        // OK was enabled, not on a value read back.
        EXPECT_EQ(0, dialog.RunModal());
        EXPECT_EQ(c.accepted, okEnabled) << c.typed;
    }
}

TEST_F(LineKindDialogTest, HairlineEnablesOkWhateverTheWidthAndReadsItAsZero)
{
    PBorderDlg dialog(Interned(LineSolid, 5, LineAbove | LineEnd, true));
    bool okWithBadWidth = true, okWithHairline = false, widthWithHairline = true, okUnchecked = true;
    bool above = false, end = false, start = true;
    WhenDialogUp("段落線種", [&](HWND box) {
        above = IsItemChecked(box, D::AboveItem);
        end = IsItemChecked(box, D::EndItem);
        start = IsItemChecked(box, D::StartItem);
        // The bad text stays in the box for the rest of the test. It disables OK only while the
        // hairline is off, so OK goes off, on, off and on again with the clicks below.
        TypeInto(box, D::WidthItem, "x");
        okWithBadWidth = IsItemEnabled(box, IDOK);
        ClickAndSettle(box, D::HairlineItem);
        okWithHairline = IsItemEnabled(box, IDOK);
        widthWithHairline = IsItemEnabled(box, D::WidthItem);
        ClickAndSettle(box, D::HairlineItem);
        okUnchecked = IsItemEnabled(box, IDOK);
        // The third click leaves the hairline ticked, without which OK would be disabled and the
        // next click could not close the dialog.
        ClickAndSettle(box, D::HairlineItem);
        ClickAndSettle(box, IDOK);
    });
    EXPECT_EQ(1, dialog.RunModal());
    EXPECT_TRUE(above && end);
    EXPECT_FALSE(start);
    EXPECT_FALSE(okWithBadWidth);
    EXPECT_TRUE(okWithHairline);
    EXPECT_FALSE(widthWithHairline);
    EXPECT_FALSE(okUnchecked);
    // The original 0.5 mm becomes 0 and the hairline mark is set. The "x" in the width box has no
    // effect on the result.
    EXPECT_EQ(Interned(LineSolid, 0, LineAbove | LineEnd, true, true), dialog.GetBorderIndex());
}

// Ruled lines show their side as one of three radios and read it back as a pair of flags.
TEST_F(LineKindDialogTest, RuledLineSidesShowAndReadByTheirOwnMaps)
{
    // The flags go in, one radio is expected to show, an optional click follows, and the flags
    // read back are compared. A lone LineEnd shows as below, yet clicking a side always gives a
    // pair, such as LineBelow with LineEnd. With no flags the layout line is on while centred is
    // shown as the side, so clicking single alone reads back LineCentred.
    struct Case
    {
        int32_t flags;
        int shown;
        bool layoutLine;
        int clicked;
        int32_t read;
    } cases[] = {
        {LineAbove | LineStart, D::AboveItem, false, D::BelowItem, LineBelow | LineEnd},
        {LineEnd, D::BelowItem, false, D::AboveItem, LineAbove | LineStart},
        {LineCentred, D::CentredItem, false, 0, LineCentred},
        {0, D::CentredItem, true, D::SingleItem, LineCentred},
        {LineBelow, D::BelowItem, false, D::LayoutLineItem, 0},
    };
    for (const Case& c : cases)
    {
        LBorderDlg dialog(Interned(LineDashed, 3, c.flags, true), 2);
        bool shown = false, layoutLine = false;
        std::string caption;
        // No title is given here; the caption is read inside the callback and compared afterwards.
        WhenDialogUp(nullptr, [&](HWND box) {
            caption = WindowCaption(box);
            shown = IsItemChecked(box, c.shown);
            layoutLine = IsItemChecked(box, D::LayoutLineItem);
            // Zero means no click: OK straight away must give back the side that was shown.
            if (c.clicked != 0)
                ClickAndSettle(box, c.clicked);
            ClickAndSettle(box, IDOK);
        });
        EXPECT_EQ(1, dialog.RunModal());
        EXPECT_EQ("選択線の線種設定", caption);
        EXPECT_TRUE(shown) << c.flags;
        EXPECT_EQ(c.layoutLine, layoutLine) << c.flags;
        EXPECT_EQ(c.read, dialog.GetLineKind().flags) << c.flags;
    }
}

TEST_F(LineKindDialogTest, RuledLineCaptionFollowsTheMode)
{
    // The index in this array is the mode handed to the dialog.
    const char* captions[] = {"既定線種の設定", "既定表線種の設定", "選択線の線種設定"};
    for (int mode = 0; mode < 3; ++mode)
    {
        LBorderDlg dialog(0, mode);
        std::string caption;
        bool styleEnabled = true;
        WhenDialogUp(nullptr, [&](HWND box) {
            caption = WindowCaption(box);
            // The default line kind has no side: a layout line, which takes no style.
            styleEnabled = IsItemEnabled(box, D::SolidItem);
            ClickAndSettle(box, IDCANCEL);
        });
        EXPECT_EQ(0, dialog.RunModal());
        EXPECT_EQ(captions[mode], caption);
        EXPECT_FALSE(styleEnabled);
    }
}

TEST_F(LineKindDialogTest, FrameLinesVoteForSingleDoubleOrLayoutLine)
{
    // All three are solid and 0.2 mm wide, so only single or double and the presence of a side can
    // sway the vote.
    const int doubleCentred = Interned(LineSolid, 2, LineCentred, false);
    const int singleCentred = Interned(LineSolid, 2, LineCentred, true);
    const int none = Interned(LineSolid, 2, 0, true);
    // The choice with the most lines wins, and a line without flags votes for the layout line. One
    // single, one double and two without flags therefore show the layout line, while a tie of two
    // single and two double shows double.
    struct Case
    {
        int lines[4];
        int checked;
    } cases[] = {
        {{doubleCentred, doubleCentred, doubleCentred, none}, D::DoubleItem},
        {{singleCentred, singleCentred, doubleCentred, none}, D::SingleItem},
        {{singleCentred, doubleCentred, none, none}, D::LayoutLineItem},
        {{none, none, none, none}, D::LayoutLineItem},
        {{singleCentred, doubleCentred, singleCentred, doubleCentred}, D::DoubleItem},
    };
    for (const Case& c : cases)
    {
        FBorderDlg dialog(c.lines[0], c.lines[1], c.lines[2], c.lines[3]);
        bool checked = false;
        WhenDialogUp("フレーム線種", [&](HWND box) {
            checked = IsItemChecked(box, c.checked);
            ClickAndSettle(box, IDCANCEL);
        });
        dialog.RunModal();
        EXPECT_TRUE(checked) << c.checked;
    }
}

TEST_F(LineKindDialogTest, FrameTargetsToggleBitsAndResultsShareTheEditedStyle)
{
    const int edited = Interned(LineSolid, 2, LineCentred, true);
    const int other = Interned(LineDotted, 9, LineCentred, false);
    // The edited line comes first, then the other three. The last is the default line kind, which
    // has no side and so votes for neither single nor double.
    FBorderDlg dialog(edited, other, other, 0);
    bool allTargets = false, styleBefore = false, styleAfter = false;
    WhenDialogUp("フレーム線種", [&](HWND box) {
        allTargets = IsItemChecked(box, FBorderDlg::VerticalOuterItem) && IsItemChecked(box, FBorderDlg::HorizontalOuterItem) &&
                     IsItemChecked(box, FBorderDlg::VerticalInnerItem) && IsItemChecked(box, FBorderDlg::HorizontalInnerItem);
        styleBefore = IsItemEnabled(box, D::DashedItem);
        ClickAndSettle(box, FBorderDlg::VerticalInnerItem);
        // Changing a target must leave the style controls as they were, since targets say where
        // the style goes and not what it is.
        styleAfter = IsItemEnabled(box, D::DashedItem);
        ClickAndSettle(box, D::DashedItem);
        TypeInto(box, D::WidthItem, "1.5");
        ClickAndSettle(box, IDOK);
    });
    EXPECT_EQ(1, dialog.RunModal());
    EXPECT_TRUE(allTargets);
    EXPECT_EQ(styleBefore, styleAfter);
    const FBorderDlg::Results results = dialog.GetResults();
    // All four target bits are set at the start, 15 in all. The click on the inner vertical item
    // clears its bit 4, which leaves 11.
    EXPECT_EQ(15 & ~4, results.targets);
    // Two of the four are double, one single: the vote shows double, and OK takes it.
    EXPECT_EQ(Interned(LineDashed, 15, LineCentred, false), results.edited);
    EXPECT_EQ(results.edited, results.centred);
    // Unticking a target does not hold back a result: all three other lines carry the new style,
    // and only the targets value tells which were chosen.
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(Interned(LineDashed, 15, LineCentred, false), results.others[n]) << n;
}

TEST_F(LineKindDialogTest, LayoutLineOfFramesGivesNoFlagsToAll)
{
    FBorderDlg dialog(Interned(LineSolid, 2, LineCentred, false), 0, 0, 0);
    WhenDialogUp("フレーム線種", [&](HWND box) {
        ClickAndSettle(box, D::LayoutLineItem);
        ClickAndSettle(box, IDOK);
    });
    EXPECT_EQ(1, dialog.RunModal());
    const FBorderDlg::Results results = dialog.GetResults();
    // Only the flags change, to 0; solid, 0.2 mm and double are as the first line had them. With
    // no side left, the centred result is the same entry too.
    EXPECT_EQ(Interned(LineSolid, 2, 0, false), results.edited);
    EXPECT_EQ(results.edited, results.centred);
    EXPECT_EQ(results.edited, results.others[0]);
}

TEST_F(LineKindDialogTest, EachTemplateLooksRight)
{
    const int line = Interned(LineDashed, 5, LineBelow, true);
    // Saves a picture of the open dialog under the given name, then cancels it. Nothing is
    // compared here, so the pictures are there to be looked at.
    auto look = [](DialogBase& dialog, const char* name) {
        WhenDialogUp([name](HWND box) {
            pn::testing::SaveScreen(ScreenPath(name).c_str());
            ClickAndSettle(box, IDCANCEL);
        });
        dialog.RunModal();
    };
    tborderDlg character(line);
    look(character, "tborderDlg");
    PBorderDlg paragraph(line);
    look(paragraph, "PBorderDlg");
    LBorderDlg ruled(line, 0);
    look(ruled, "LBorderDlg");
    FBorderDlg frame(line, line, line, line);
    look(frame, "FBorderDlg");
}

} // namespace
