// The settings editor run by its command and answered as a person would: keys picked in the
// list, values typed, clicked and reset, and OK or Cancel.
#include "tests/platform/DialogTestSupport.h"
#include "tests/shell/DialogTestSupport.h"
#include "tests/shell/ShellTestSupport.h"

#include <cstring>

#include "document/PageDefaults.h"
#include "editing/CommandRouter.h"
#include "shell/CustomDialog.h"
#include "shell/MainFrame.h"

using dialogtest::ClickItem;
using dialogtest::ItemChecked;
using dialogtest::ItemEnabled;
using dialogtest::ItemText;
using dialogtest::Script;

namespace {

// Drives the modal settings dialog from queued steps and checks what it showed and what it left in
// the global settings. Each test queues its steps through Script, then calls Run, which returns
// once a step has closed the dialog with OK or Cancel. Steps store their findings in locals
// captured by reference, and the expectations read these after Run. Queuing must therefore come
// before Run, and the last step must close the dialog.
constexpr int CommandCustom = 0x2009;

class CustomDialogTest : public shelltest::ShellTest
{
protected:
    void SetUp() override
    {
        // The frame must exist before Run, which routes the command through it. The page defaults
        // are computed up front so that a test can compare them before and after the dialog.
        ShellTest::SetUp();
        MakeMainFrame();
        ComputePageDefaults();
    }

    // The active window is the dialog only while it is up, so this and the helpers built on it
    // belong inside a step.
    static HWND Dialog() { return GetActiveWindow(); }
    static HWND Item(int id) { return GetDlgItem(Dialog(), id); }

    // Scrolled to with the bar and clicked.
    static void PickKey(const char* key)
    {
        HWND list = Item(CustomKeyList);
        // Searching from -1 covers the whole list from its first row. A missing key gives LB_ERR,
        // which is -1 and fails the assertion below.
        const LRESULT index = SendMessageA(list, LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(key));
        ASSERT_GE(index, 0) << key;
        // A row scrolled out of view has a rectangle outside the list, and the click would miss
        // it.
        SendMessageA(list, LB_SETTOPINDEX, WPARAM(index), 0);
        RECT row;
        SendMessageA(list, LB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&row));
        POINT point = {(row.left + row.right) / 2, (row.top + row.bottom) / 2};
        // LB_GETITEMRECT answers in the list's client coordinates, while the mouse is moved in
        // screen coordinates.
        ClientToScreen(list, &point);
        pn::testing::MouseMove(point);
        pn::testing::Click(point);
    }
    // The field's text replaced by typing.
    static void TypeInto(int id, const char* text)
    {
        HWND field = Item(id);
        // The combo's text sits in its child edit window, which has to take the focus and the
        // selection.
        if (id == CustomChoiceCombo)
            field = GetWindow(field, GW_CHILD);
        SetFocus(field);
        // With the whole text selected, the first typed character replaces it; otherwise the
        // typing would be added to the old value.
        SendMessageA(field, EM_SETSEL, 0, -1);
        pn::testing::TypeText(text);
    }
    static std::string SelectedKey()
    {
        HWND list = Item(CustomKeyList);
        // Zeroed so that, with no row selected, the failed LB_GETTEXT leaves an empty string.
        char key[64] = {};
        SendMessageA(list, LB_GETTEXT, SendMessageA(list, LB_GETCURSEL, 0, 0), reinterpret_cast<LPARAM>(key));
        return key;
    }
    static void Run() { TheMainFrame()->RouteCommand(CommandCustom, 0, 0); }
};

TEST_F(CustomDialogTest, ListsTheShownKeysSortedWithHelpUnitAndTheirOwnControl)
{
    std::vector<std::string> keys;
    std::string help, unit;
    // Each flag starts as the opposite of what is expected, so a step that never ran fails the
    // test.
    bool numberShown = false, radioShown = true, comboShown = true;
    const std::string shot = shelltest::ScreenPath("custom-dialog");
    Script()
        .Then([&] {
            HWND list = Item(CustomKeyList);
            const int count = int(SendMessageA(list, LB_GETCOUNT, 0, 0));
            for (int n = 0; n < count; ++n)
            {
                char key[64];
                SendMessageA(list, LB_GETTEXT, n, reinterpret_cast<LPARAM>(key));
                keys.push_back(key);
            }
            PickKey("mouse-min-move");
        })
        .Then([&] {
            help = ItemText(Dialog(), CustomHelpText);
            unit = ItemText(Dialog(), CustomUnitLabel);
            numberShown = IsWindowVisible(Item(CustomNumberEdit)) != FALSE;
            radioShown = IsWindowVisible(Item(CustomYesRadio)) != FALSE;
            comboShown = IsWindowVisible(Item(CustomChoiceCombo)) != FALSE;
            pn::testing::SaveScreen(shot.c_str());
            pn::testing::PressKey(VK_ESCAPE);
        });
    Run();
    EXPECT_EQ(67u, keys.size());
    // The order is checked without regard to case, as lstrcmpiA compares, not byte by byte.
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
        return lstrcmpiA(a.c_str(), b.c_str()) < 0;
    }));
    for (const char* hidden : {"auto-save", "auto-save-frequency", "message_bar", "display-frame-line", "document-directory", "file"})
        EXPECT_EQ(keys.end(), std::find(keys.begin(), keys.end(), hidden)) << hidden;
    int type = 0;
    EXPECT_EQ(FindSettingRecord("mouse-min-move", &type)->help, help);
    EXPECT_EQ("ドット", unit);
    EXPECT_TRUE(numberShown);
    EXPECT_FALSE(radioShown);
    EXPECT_FALSE(comboShown);
}

TEST_F(CustomDialogTest, ANumberOutsideItsBoundsDisablesOkAndIsGivenUpWholeWhenAnotherKeyIsPicked)
{
    const int fontSizeBefore = DefaultFontSize;
    std::vector<bool> okEnabled;
    std::string fontSizeShownAgain;
    Script()
        .Then([] { PickKey("mouse-min-move"); })
        .Then([] { TypeInto(CustomNumberEdit, "51"); })
        .Then([&] {
            // 51 is refused and 50 accepted, so the upper bound of this key is 50 and belongs to
            // the range.
            okEnabled.push_back(ItemEnabled(Dialog(), IDOK));
            TypeInto(CustomNumberEdit, "50");
        })
        .Then([&] {
            okEnabled.push_back(ItemEnabled(Dialog(), IDOK));
            PickKey("default-font-size");
        })
        .Then([] { TypeInto(CustomNumberEdit, "99999999"); })
        .Then([&] {
            // "9" on the way to it was acceptable; none of the typing may stay.
            okEnabled.push_back(ItemEnabled(Dialog(), IDOK));
            PickKey("screen-flicker");
        })
        .Then([&] {
            // Picking another key drops the refused number, so OK is enabled again although nobody
            // corrected it.
            okEnabled.push_back(ItemEnabled(Dialog(), IDOK));
            PickKey("default-font-size");
        })
        .Then([&] {
            fontSizeShownAgain = ItemText(Dialog(), CustomNumberEdit);
            pn::testing::PressKey(VK_RETURN);
        });
    Run();
    EXPECT_EQ((std::vector<bool>{false, true, false, true}), okEnabled);
    EXPECT_EQ(std::to_string(fontSizeBefore), fontSizeShownAgain);
    EXPECT_EQ(fontSizeBefore, DefaultFontSize);
    // Giving up the font size does not touch the value accepted earlier for another key.
    EXPECT_EQ(50, MouseMinMove);
}

TEST_F(CustomDialogTest, LengthsInTenthsAndThePageDefaultsRecomputedAfterOkOnly)
{
    const PageDefaultValues before = PageDefaults;
    // Queues the same edits for both runs and leaves the closing key to the caller. The last
    // number is still in its field when that key comes, so OK has to take it without another key
    // being picked.
    auto edit = [] {
        Script()
            .Then([] { PickKey("default-header-size"); })
            .Then([] {
                TypeInto(CustomNumberEdit, "12.5");
                PickKey("min-top-margin");
            })
            .Then([] {
                TypeInto(CustomNumberEdit, "40");
                PickKey("default-margin-div");
            })
            .Then([] { TypeInto(CustomNumberEdit, "20"); });
    };
    edit();
    Script().Then([] { pn::testing::PressKey(VK_ESCAPE); });
    Run();
    EXPECT_EQ(100, DefaultHeaderSize);
    EXPECT_EQ(300, MinTopMargin);
    EXPECT_EQ(18, DefaultMarginDiv);
    EXPECT_EQ(0, std::memcmp(&before, &PageDefaults, sizeof before)) << "Cancel changes nothing";

    edit();
    Script().Then([] { pn::testing::PressKey(VK_RETURN); });
    Run();
    // Lengths are kept in tenths: 12.5 typed becomes 125 and 40 becomes 400. The divisor is a
    // plain number, so 20 stays 20.
    EXPECT_EQ(125, DefaultHeaderSize);
    EXPECT_EQ(400, MinTopMargin);
    EXPECT_EQ(20, DefaultMarginDiv);
    const PageDefaultValues after = PageDefaults;
    // Computing again from the new settings must change nothing, which shows that OK had already
    // done it.
    ComputePageDefaults();
    EXPECT_EQ(0, std::memcmp(&after, &PageDefaults, sizeof after)) << "the defaults follow the new values";
    // Without these two checks, defaults that ignored the settings would pass the comparison
    // above.
    EXPECT_NE(before.headerLimit, after.headerLimit);
    EXPECT_NE(before.marginDivisor, after.marginDivisor);
}

TEST_F(CustomDialogTest, AChoiceIsTakenFromTheTypedNameInAnyCase)
{
    std::vector<std::string> names;
    bool okWithNonsense = true;
    Script()
        .Then([] { PickKey("scroll-bar-horizontal"); })
        .Then([&] {
            HWND combo = Item(CustomChoiceCombo);
            for (int n = 0; n < int(SendMessageA(combo, CB_GETCOUNT, 0, 0)); ++n)
            {
                char name[32];
                SendMessageA(combo, CB_GETLBTEXT, n, reinterpret_cast<LPARAM>(name));
                names.push_back(name);
            }
            TypeInto(CustomChoiceCombo, "nothing");
        })
        .Then([&] {
            okWithNonsense = ItemEnabled(Dialog(), IDOK);
            // "hidden" is not among the listed names, yet it is accepted and stored as 2, the
            // place of 非表示 counted from 0.
            TypeInto(CustomChoiceCombo, "hidden");
            pn::testing::PressKey(VK_RETURN);
        });
    Run();
    EXPECT_EQ((std::vector<std::string>{"自動", "表示", "非表示"}), names) << "one name for each value";
    EXPECT_FALSE(okWithNonsense);
    EXPECT_EQ(2, ScrollBarHorizontal);
}

TEST_F(CustomDialogTest, BothRadiosFollowTheValueAndTheCurrentValueUndoesTheClick)
{
    std::vector<std::pair<bool, bool>> radios;
    // Records both buttons as a yes/no pair, so a state with both or neither checked would show
    // up.
    auto look = [&] { radios.push_back({ItemChecked(Dialog(), CustomYesRadio), ItemChecked(Dialog(), CustomNoRadio)}); };
    Script()
        .Then([] { PickKey("screen-flicker"); })
        .Then([&] {
            look();
            ClickItem(Dialog(), CustomYesRadio);
        })
        .Then([&] {
            look();
            ClickItem(Dialog(), CustomCurrentButton);
        })
        .Then([&] {
            look();
            // The standard value is No as well, so the fourth reading equals the third.
            ClickItem(Dialog(), CustomStandardButton);
        })
        .Then([&] {
            look();
            ClickItem(Dialog(), IDOK);
        });
    Run();
    using P = std::pair<bool, bool>;
    EXPECT_EQ((std::vector<P>{P{false, true}, P{true, false}, P{false, true}, P{false, true}}), radios);
    EXPECT_EQ(0, ScreenFlicker);
}

TEST_F(CustomDialogTest, TheChosenKeyIsChosenAgainNextTime)
{
    std::string first, second, value;
    Script()
        .Then([] { PickKey("caret-width"); })
        .Then([&] {
            first = SelectedKey();
            // Leaving by Cancel must still keep the chosen key for the next run.
            pn::testing::PressKey(VK_ESCAPE);
        });
    Run();
    // No key is picked this time: the selection and the number in the field are what the dialog
    // set up on opening.
    Script().Then([&] {
        second = SelectedKey();
        value = ItemText(Dialog(), CustomNumberEdit);
        pn::testing::PressKey(VK_ESCAPE);
    });
    Run();
    EXPECT_EQ("caret-width", first);
    EXPECT_EQ("caret-width", second);
    EXPECT_EQ(std::to_string(CaretWidth), value);
}

} // namespace
