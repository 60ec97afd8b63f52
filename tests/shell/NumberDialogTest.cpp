// The number, size-step and indent dialogs answered through their controls: bounds and decimals,
// OK following what is typed, the sign of the steps, and indents that fit what a file can hold.
#include "tests/shell/DialogTestSupport.h"

#include "shell/IndentDialog.h"
#include "shell/NumberDialog.h"
#include "shell/SizeAdjDlg.h"

using namespace shelltest;

namespace {

using NumberDialogTest = ShellTest;

// Values are whole numbers in units of the last decimal place: 25 with one decimal shows as 2.5. A
// value outside the bounds is moved to the nearer one, so 200 becomes 128 and 3 with a minimum of
// 10 shows as 1.0.
TEST_F(NumberDialogTest, ValueIsClampedAndShownInItsForm)
{
    struct Case
    {
        const char* templateName;
        int minimum, maximum, value, decimals;
        const char* shown;
    } cases[] = {
        {"TextSize", 1, 128, 200, 0, "128"},
        {"TextSize", 1, 255, 200, 0, "200"},
        {"CompressDlg", 0, 1000, 25, 1, "2.5"},
        {"Tab", 10, 1000, 3, 1, "1.0"},
        {"Zoom", 25, 300, 100, 0, "100"},
    };
    for (const Case& c : cases)
    {
        NumberDialog dialog(c.templateName, c.minimum, c.maximum, c.value);
        dialog.SetDecimals(c.decimals);
        std::string shown;
        bool okEnabled = false;
        WhenDialogUp([&](HWND box) {
            shown = ItemText(box, FirstNumberEdit);
            okEnabled = IsItemEnabled(box, IDOK);
            ClickAndSettle(box, IDOK);
        });
        EXPECT_EQ(1, dialog.RunModal()) << c.templateName;
        EXPECT_EQ(c.shown, shown) << c.templateName;
        EXPECT_TRUE(okEnabled) << c.templateName;
    }
}

// What is typed decides OK: tenths to the nearest, half up; bounds hold.
TEST_F(NumberDialogTest, TypedTextEnablesOkOnlyWithinBounds)
{
    // The bounds are in the same units as the value. With one decimal 0.25 is 2.5 tenths and
    // becomes 3, 100.1 is 1001 and passes the maximum of 1000, and 0.9 is 9, below the minimum of
    // 10. Full-width digits count as digits.
    struct Case
    {
        const char* templateName;
        int minimum, maximum, decimals;
        const char* typed;
        bool accepted;
        int value;
    } cases[] = {
        {"CompressDlg", 0, 1000, 1, "0.25", true, 3},
        {"CompressDlg", 0, 1000, 1, "abc", false, 0},
        {"CompressDlg", 0, 1000, 1, "100", true, 1000},
        {"CompressDlg", 0, 1000, 1, "100.1", false, 0},
        {"Tab", 10, 1000, 1, "0.9", false, 0},
        {"Tab", 10, 1000, 1, "1.0", true, 10},
        {"TextSize", 1, 128, 0, "１２", true, 12},
        {"TextSize", 1, 128, 0, "0", false, 0},
        {"TextSize", 1, 128, 0, "", false, 0},
    };
    for (const Case& c : cases)
    {
        NumberDialog dialog(c.templateName, c.minimum, c.maximum, c.minimum);
        dialog.SetDecimals(c.decimals);
        bool okEnabled = false;
        WhenDialogUp([&](HWND box) {
            TypeInto(box, FirstNumberEdit, c.typed);
            okEnabled = IsItemEnabled(box, IDOK);
            // Enter goes through the dialog's own loop; a dialog that stays up is then
            // cancelled, as nobody answers it.
            pn::testing::PressKey(VK_RETURN);
        });
        // The counter runs on from case to case, so only the difference counts: a refused Enter
        // beeps once, an accepted one not at all.
        const int beeps = pn::testing::BeepCount();
        const INT_PTR result = dialog.RunModal();
        EXPECT_EQ(c.accepted, okEnabled) << c.templateName << " " << c.typed;
        EXPECT_EQ(c.accepted ? 1 : 0, result) << c.typed;
        EXPECT_EQ(c.accepted ? 0 : 1, pn::testing::BeepCount() - beeps) << c.typed;
        // The value is compared only for accepted input; the 0 in the refused rows is a filler.
        if (c.accepted)
        {
            EXPECT_EQ(c.value, dialog.GetValue()) << c.typed;
        }
    }
}

TEST_F(NumberDialogTest, CancelAndCloseAnswerZero)
{
    // One object is run twice, so a cancelled dialog can be opened again. The Cancel button and
    // WM_CLOSE must give the same answer.
    NumberDialog dialog("LineDistDlg", 0, 1000, 50);
    dialog.SetDecimals(1);
    WhenDialogUp([](HWND box) { ClickAndSettle(box, IDCANCEL); });
    EXPECT_EQ(0, dialog.RunModal());
    WhenDialogUp([](HWND box) { PostMessageA(box, WM_CLOSE, 0, 0); });
    EXPECT_EQ(0, dialog.RunModal());
}

TEST_F(NumberDialogTest, SizeStepsKeepTheirSign)
{
    // The sign and the size of the step are split between controls: -3 shows as 3 with the minus
    // button checked, and GetValue joins them again. The base size, 12, is only displayed.
    SizeAdjDlg dialog(12, -3);
    std::string steps, base;
    bool minus = false, plus = false;
    WhenDialogUp([&](HWND box) {
        steps = ItemText(box, FirstNumberEdit);
        base = ItemText(box, SizeAdjDlg::BaseSizeItem);
        minus = IsItemChecked(box, SizeAdjDlg::MinusItem);
        plus = IsItemChecked(box, SizeAdjDlg::PlusItem);
        ClickAndSettle(box, IDOK);
    });
    EXPECT_EQ(1, dialog.RunModal());
    EXPECT_EQ("3", steps);
    EXPECT_EQ("12", base);
    EXPECT_TRUE(minus);
    EXPECT_FALSE(plus);
    EXPECT_EQ(-3, dialog.GetValue());

    // Starts from plus, so the -5 below proves that the button clicked sets the sign of the number
    // typed after it.
    SizeAdjDlg positive(12, 2);
    WhenDialogUp([&](HWND box) {
        ClickAndSettle(box, SizeAdjDlg::MinusItem);
        TypeInto(box, FirstNumberEdit, "5");
        ClickAndSettle(box, IDOK);
    });
    EXPECT_EQ(1, positive.RunModal());
    EXPECT_EQ(-5, positive.GetValue());
}

// The field takes a bare digit count. Since the sign belongs to the buttons, a typed -1 is refused
// just as 10 is.
TEST_F(NumberDialogTest, SizeStepsAcceptZeroToNine)
{
    struct Case
    {
        const char* typed;
        bool accepted;
    } cases[] = {{"0", true}, {"9", true}, {"10", false}, {"-1", false}, {"x", false}};
    for (const Case& c : cases)
    {
        SizeAdjDlg dialog(10, 0);
        bool okEnabled = false;
        WhenDialogUp([&](HWND box) {
            TypeInto(box, FirstNumberEdit, c.typed);
            okEnabled = IsItemEnabled(box, IDOK);
            // Each case is cancelled, whether OK is enabled or not, so RunModal answers 0
            // throughout and only the state of OK differs.
            ClickAndSettle(box, IDCANCEL);
        });
        EXPECT_EQ(0, dialog.RunModal());
        EXPECT_EQ(c.accepted, okEnabled) << c.typed;
    }
}

// The base size cannot be focused: a click on it leaves the focus where it was.
TEST_F(NumberDialogTest, BaseSizeCannotBeSelected)
{
    SizeAdjDlg dialog(10, 1);
    HWND focusBefore = nullptr, focusAfter = nullptr;
    WhenDialogUp([&](HWND box) {
        // Puts the focus on a known control first, so that a move caused by the second click would
        // show.
        ClickAndSettle(box, FirstNumberEdit);
        focusBefore = GetFocus();
        ClickAndSettle(box, SizeAdjDlg::BaseSizeItem);
        focusAfter = GetFocus();
        ClickAndSettle(box, IDCANCEL);
    });
    dialog.RunModal();
    EXPECT_EQ(focusBefore, focusAfter);
}

TEST_F(NumberDialogTest, IndentsConvertBothWays)
{
    // 360 units are 25.4 mm and -180 units -12.7 mm: negative lengths round like positive ones.
    IndentDialog dialog(360, -180, 0);
    std::string first, start, end;
    WhenDialogUp([&](HWND box) {
        first = ItemText(box, IndentDialog::FirstLineItem);
        start = ItemText(box, IndentDialog::StartItem);
        end = ItemText(box, IndentDialog::EndItem);
        // Text that is no number does not block OK in this dialog: the end indent is read as 0.
        TypeInto(box, IndentDialog::EndItem, "abc");
        TypeInto(box, IndentDialog::StartItem, "-5");
        ClickAndSettle(box, IDOK);
    });
    EXPECT_EQ(1, dialog.RunModal());
    EXPECT_EQ("25.4", first);
    EXPECT_EQ("-12.7", start);
    EXPECT_EQ("0.0", end);
    // The plain getters answer in tenths of a millimetre, the DocUnits ones in units of 360 to
    // 25.4 mm. The typed -5 is -50 tenths, and -50 * 360 / 254 = -70.9, which rounds to -71.
    EXPECT_EQ(254, dialog.GetFirstLine());
    EXPECT_EQ(360, dialog.FirstLineInDocUnits());
    EXPECT_EQ(-50, dialog.GetStart());
    EXPECT_EQ(-71, dialog.StartInDocUnits());
    EXPECT_EQ(0, dialog.GetEnd());
}

// A hanging indent opened and confirmed, or typed and opened again, keeps what the field shows:
// negative values round half away from zero, as positive ones do.
TEST_F(NumberDialogTest, IndentsReadBackAsShown)
{
    // Opening rounds to tenths and OK rounds back to units. For example, -36 units are -25.4
    // tenths, shown as -2.5, and -25 tenths are -35.4 units, stored as -35. From there -35 gives
    // -24.7 tenths, again -2.5, so the value has settled.
    struct Case
    {
        int units;          // the indent the dialog opens with
        const char* typed;  // typed over it, or null
        const char* shown;  // shown on opening the stored value
        int stored;
    } cases[] = {
        {-36, nullptr, "-2.5", -35}, {-35, nullptr, "-2.5", -35}, {36, nullptr, "2.5", 35},
        {-7, nullptr, "-0.5", -7},   {-1, nullptr, "-0.1", -1},   {-180, nullptr, "-12.7", -180},
        {0, "-2.5", "-2.5", -35},    {0, "-2.3", "-2.3", -33},    {0, "-0.1", "-0.1", -1},
        {0, "2.5", "2.5", 35},       {0, "-2311.9", "-2311.9", -32767},
    };
    for (const Case& c : cases)
    {
        int units = c.units;
        // Each round opens with the units the last one stored, so an indent that creeps a little
        // on every OK would be caught in the later rounds.
        for (int round = 0; round < 3; ++round)
        {
            IndentDialog dialog(0, units, 0);
            std::string shown;
            WhenDialogUp([&](HWND box) {
                if (round == 0 && c.typed != nullptr)
                    TypeInto(box, IndentDialog::StartItem, c.typed);
                shown = ItemText(box, IndentDialog::StartItem);
                if (c.units == -36 && round == 0)
                    pn::testing::SaveScreen(ScreenPath("IndentDialog-hanging").c_str());
                ClickAndSettle(box, IDOK);
            });
            // An assertion rather than an expectation, because the next round builds on what this
            // one stored.
            ASSERT_EQ(1, dialog.RunModal()) << c.units << " " << round;
            // The first round of an untyped case still opens with the original units, not the
            // stored ones, so its text is left out of the comparison.
            if (round > 0 || c.typed != nullptr)
            {
                EXPECT_EQ(c.shown, shown) << c.units << " round " << round;
            }
            EXPECT_EQ(c.stored, dialog.StartInDocUnits()) << c.units << " round " << round;
            units = dialog.StartInDocUnits();
        }
    }
}

// Attribute values are 16-bit in files: an indent that would not fit keeps OK disabled.
TEST_F(NumberDialogTest, IndentsBeyondWhatFilesHoldAreRefused)
{
    // One tenth is about 1.4 units, so the steps pass over 32768: 23119 tenths give 32767.09,
    // which rounds to 32767, and 23120 give 32768.5, which rounds to 32769. The last row, turned
    // into tenths and multiplied by 360, would no longer fit 32 bits and must still be refused.
    struct Case
    {
        const char* typed;
        bool accepted;
    } cases[] = {
        {"2311.9", true},     // 32767 units
        {"-2311.9", true},
        {"2312.0", false},    // 32769 units
        {"-2312.0", false},
        {"99999999", false},
    };
    for (const Case& c : cases)
    {
        IndentDialog dialog(0, 0, 0);
        bool okEnabled = false;
        WhenDialogUp([&](HWND box) {
            TypeInto(box, IndentDialog::FirstLineItem, c.typed);
            okEnabled = IsItemEnabled(box, IDOK);
            pn::testing::PressKey(VK_RETURN);
        });
        // Enter is pressed in every case; 0 shows that it could not confirm a refused indent.
        EXPECT_EQ(c.accepted ? 1 : 0, dialog.RunModal()) << c.typed;
        EXPECT_EQ(c.accepted, okEnabled) << c.typed;
    }
}

// Saves a picture of each dialog under its template name, then cancels; the pictures are for
// looking at, and no values are checked.
TEST_F(NumberDialogTest, EachTemplateLooksRight)
{
    struct Case
    {
        const char* templateName;
        int decimals;
    } cases[] = {{"TextSize", 0}, {"CompressDlg", 1}, {"PageJumpDialog", 0}};
    for (const Case& c : cases)
    {
        // The same 12 appears as 12 without decimals and as 1.2 with one, so both forms are
        // pictured.
        NumberDialog dialog(c.templateName, 0, 1000, 12);
        dialog.SetDecimals(c.decimals);
        WhenDialogUp([&](HWND box) {
            pn::testing::SaveScreen(ScreenPath(c.templateName).c_str());
            ClickAndSettle(box, IDCANCEL);
        });
        dialog.RunModal();
    }
    SizeAdjDlg sizeAdj(10, -2);
    WhenDialogUp([&](HWND box) {
        pn::testing::SaveScreen(ScreenPath("SizeAdjDlg").c_str());
        ClickAndSettle(box, IDCANCEL);
    });
    sizeAdj.RunModal();
    // Three different indents tell the fields apart in the picture: 100, 200 and 300 units come to
    // 7.1, 14.1 and 21.2 mm.
    IndentDialog indent(100, 200, 300);
    WhenDialogUp([&](HWND box) {
        pn::testing::SaveScreen(ScreenPath("IndentDialog").c_str());
        ClickAndSettle(box, IDCANCEL);
    });
    indent.RunModal();
}

} // namespace
