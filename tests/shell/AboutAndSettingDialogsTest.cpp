// The About boxes and the dialogs that edit one setting each, run as their commands run them and
// answered as a person would.
#include "tests/shell/DialogTestSupport.h"
#include "tests/shell/ShellTestSupport.h"

#include <string>

#include "editing/CommandRouter.h"
#include "shell/About.h"
#include "shell/HVSetDialog.h"
#include "shell/MainFrame.h"
#include "shell/MessageDialog.h"
#include "shell/ScreenCust.h"

using namespace dialogtest;
using namespace shelltest;
using pn::testing::FindWindowOf;
using pn::testing::PressKey;
using pn::testing::SaveScreen;

namespace {

constexpr const char* AboutCaption = "Pennarilについて";
constexpr const char* DevInfoCaption = "Pennarilの開発情報";

class AboutAndSettingDialogsTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        MakeMainFrame(40, 30, 900, 650);
        // The flag is a global that a dialog closed with OK changes, so it is put back on both
        // sides of a test; otherwise the order of the tests would decide what the check box shows.
        HVSwapMarginsFlag = false;
    }
    void TearDown() override
    {
        HVSwapMarginsFlag = false;
        // TearDown also runs after a failed assertion, so a Ctrl key left down by a test that
        // stopped early does not reach the next one.
        pn::testing::SetKeyState(VK_CONTROL, false);
        ShellTest::TearDown();
    }

    static int Route(int id) { return TheMainFrame()->RouteCommand(id, 0, 0); }
};

// The start-up box closes itself after five seconds; the one of the help command waits.
TEST_F(AboutAndSettingDialogsTest, OnlyTheStartUpBoxClosesItself)
{
    // The first flag is read one tick before the delay is up, the second is set if the box is
    // still there after it. Together they pin the closing to exactly AboutCloseDelay.
    bool openUntilTheLastMoment = false;
    bool neededAClick = false;
    WhenBoxAppears(AboutCaption, [&](HWND box) {
        SaveScreen(ScreenPath("about").c_str());
        pn::testing::AdvanceClock(AboutCloseDelay - 1);
        // The look at the window waits for an idle moment, when messages the clock has made due
        // have been handled. Looking right after AdvanceClock could see the box before its timer
        // message ran.
        pn::testing::WhenIdle([&, box] {
            openUntilTheLastMoment = IsWindowVisible(box) != FALSE;
            pn::testing::AdvanceClock(1);
            // Only if the box stayed: a person closes it.
            pn::testing::WhenIdle([&, box] {
                if (IsWindow(box))
                {
                    neededAClick = true;
                    ClickItem(box, IDOK);
                }
                return true;
            });
            return true;
        });
    });
    // The box is modal, so this returns after it has closed. The hooks must therefore be in place
    // before the call, and the results can be checked straight after it.
    RunAbout(1);
    EXPECT_TRUE(openUntilTheLastMoment);
    EXPECT_FALSE(neededAClick);

    bool stayed = false;
    WhenBoxAppears(AboutCaption, [&](HWND box) {
        // Twice the delay goes by, so a close timer running in this box would have ended it before
        // the idle step looks.
        pn::testing::AdvanceClock(AboutCloseDelay * 2);
        pn::testing::WhenIdle([&, box] {
            stayed = IsWindowVisible(box) != FALSE;
            ClickItem(box, IDOK);
            return true;
        });
    });
    Route(0x2306);
    EXPECT_TRUE(stayed);
}

// Every way out stops the timer, the timer's own end included.
TEST_F(AboutAndSettingDialogsTest, EveryEndStopsTheCloseTimer)
{
    // One way out of the box: the button to use, what RunModal returns and what GetResult gives. A
    // button of 0 means that nothing is clicked and the clock runs on until the timer ends the
    // box; IDCANCEL is given as the Escape key.
    struct Case
    {
        int button;
        INT_PTR end;
        int result;
    } cases[] = {
        {IDOK, IDOK, 0},
        {IDCANCEL, 0, 0},
        {AboutDevInfoButton, 1, AboutAskedDevInfo},
        {AboutLicenseButton, 1, AboutAskedLicense},
        {0, 1, 0},
    };
    for (const Case& c : cases)
    {
        bool timerRan = false;
        About box(1);
        WhenBoxAppears(AboutCaption, [&](HWND window) {
            // Read while the box is up, to show that there was a timer to stop; without it the
            // check after RunModal would also pass for a box that never started one.
            timerRan = box.HasCloseTimer();
            if (c.button == IDCANCEL)
                PressKey(VK_ESCAPE);
            else if (c.button != 0)
                ClickItem(window, c.button);
            else
                pn::testing::AdvanceClock(AboutCloseDelay);
        });
        EXPECT_EQ(c.end, box.RunModal()) << c.button;
        EXPECT_TRUE(timerRan);
        EXPECT_FALSE(box.HasCloseTimer()) << c.button;
        EXPECT_EQ(c.result, box.GetResult()) << c.button;
    }
}

// Both About boxes open with OK the default button and the focus on it: Enter closes the box.
TEST_F(AboutAndSettingDialogsTest, EnterClosesTheAboutBox)
{
    for (int kind : {1, 2})
    {
        About box(kind);
        HWND focused = nullptr, ok = nullptr;
        LRESULT defaultId = 0;
        WhenBoxAppears(AboutCaption, [&](HWND window) {
            SaveScreen(ScreenPath("about-focus").c_str());
            focused = GetFocus();
            ok = GetDlgItem(window, IDOK);
            // DM_GETDEFID answers with the button's id in the low word and DC_HASDEFID in the high
            // word, hence the MAKELONG in the comparison below.
            defaultId = SendMessageA(window, DM_GETDEFID, 0, 0);
            PressKey(VK_RETURN);
        });
        EXPECT_EQ(IDOK, box.RunModal()) << kind;
        EXPECT_EQ(0, box.GetResult()) << kind;
        EXPECT_EQ(ok, focused) << kind;
        EXPECT_EQ(MAKELONG(IDOK, DC_HASDEFID), defaultId) << kind;
    }
}

TEST_F(AboutAndSettingDialogsTest, DevelopmentInformationFollowsItsButton)
{
    bool devInfoShown = false;
    // Both hooks are set before the command runs, since Route returns only after the second box
    // has closed too.
    WhenBoxAppears(AboutCaption, [](HWND box) { ClickItem(box, AboutDevInfoButton); });
    WhenBoxAppears(DevInfoCaption, [&](HWND) {
        devInfoShown = true;
        // The information box must not open on top of the About box: the first has to be gone by
        // the time the second is seen.
        EXPECT_EQ(nullptr, FindWindowOf(WC_DIALOG, AboutCaption));
        SaveScreen(ScreenPath("about-devinfo").c_str());
        PressKey(VK_RETURN);
    });
    Route(0x2306);
    EXPECT_TRUE(devInfoShown);

    // With Ctrl held the help command shows it at once, as does its own command.
    for (bool ctrl : {true, false})
    {
        devInfoShown = false;
        pn::testing::SetKeyState(VK_CONTROL, ctrl);
        WhenBoxAppears(DevInfoCaption, [&](HWND) {
            devInfoShown = true;
            PressKey(VK_ESCAPE);
        });
        // The first pass sends the help command with Ctrl down, the second the box's own command
        // with Ctrl up. No hook waits for the About box, so one that opened instead would stay
        // unanswered.
        Route(ctrl ? 0x2306 : 0x2308);
        pn::testing::SetKeyState(VK_CONTROL, false);
        EXPECT_TRUE(devInfoShown) << ctrl;
    }
}

TEST_F(AboutAndSettingDialogsTest, TermsOfUseOpenTheirHelpTopic)
{
    WhenBoxAppears(AboutCaption, [](HWND box) { ClickItem(box, AboutLicenseButton); });
    RunAbout(2);
    std::vector<pn::testing::HelpCall> calls = pn::testing::HelpCalls();
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(UINT(HELP_KEY), calls[0].command);
    // For HELP_KEY the data is the address of the keyword, so it is read as a string here.
    EXPECT_STREQ("使用許諾", reinterpret_cast<const char*>(calls[0].data));
}

// The logo is drawn in the owner-drawn control at its own size.
TEST_F(AboutAndSettingDialogsTest, TheDevelopmentBoxDrawsTheLogo)
{
    COLORREF corner = 0;
    COLORREF face = 0;
    WhenBoxAppears(DevInfoCaption, [&](HWND box) {
        RECT logo;
        // GetWindowRect gives screen coordinates, which is what ScreenPixel is asked with. Both
        // pixels are taken while the box is up, because closing it uncovers what lies beneath.
        GetWindowRect(GetDlgItem(box, AboutLogoItem), &logo);
        // The logo's band starts three rows down; its first row is the dialog's face.
        corner = pn::testing::ScreenPixel(logo.left + 4, logo.top + 6);
        face = pn::testing::ScreenPixel(logo.left + 4, logo.top);
        PressKey(VK_RETURN);
    });
    RunAbout(0);
    EXPECT_EQ(RGB(0, 0, 128), corner);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), face);
}

TEST_F(AboutAndSettingDialogsTest, MessageDialogShowsAndReturnsThePosition)
{
    bool popupChecked = false;
    WhenBoxAppears("メッセージバー設定", [&](HWND box) {
        // The position buttons are numbered from 1001: position 4 is item 1005 here, and the click
        // on 1003 further down gives position 2.
        popupChecked = ItemChecked(box, 1005);
        SaveScreen(ScreenPath("message-dialog").c_str());
        PressKey(VK_RETURN);
    });
    MessageDialog unchanged({4, 1});
    EXPECT_EQ(IDOK, unchanged.RunModal());
    EXPECT_TRUE(popupChecked);
    EXPECT_EQ(4, unchanged.GetResult().position);
    EXPECT_EQ(1, unchanged.GetResult().guide);

    WhenBoxAppears("メッセージバー設定", [](HWND box) {
        ClickItem(box, 1003);
        ClickItem(box, MessageBarGuideCheck);
        // OK is left to the next idle step, so that the two clicks before it have taken effect
        // when the dialog reads its controls.
        pn::testing::WhenIdle([box] {
            ClickItem(box, IDOK);
            return true;
        });
    });
    MessageDialog changed({0, 0});
    EXPECT_EQ(IDOK, changed.RunModal());
    EXPECT_EQ(2, changed.GetResult().position);
    EXPECT_EQ(1, changed.GetResult().guide);
}

TEST_F(AboutAndSettingDialogsTest, HVSetChangesTheExchangeFlagOnlyOnOk)
{
    bool horizontalChecked = false;
    WhenBoxAppears("縦書き/横書き設定", [&](HWND box) {
        horizontalChecked = ItemChecked(box, HVSetHorizontalRadio);
        // The box is ticked and then left with Escape: the tick must stay in the dialog and not
        // reach the global flag.
        ClickItem(box, HVSetSwapMarginsCheck);
        SaveScreen(ScreenPath("hvset").c_str());
        PressKey(VK_ESCAPE);
    });
    HVSetDialog cancelled(false);
    EXPECT_EQ(0, cancelled.RunModal());
    EXPECT_TRUE(horizontalChecked);
    EXPECT_FALSE(HVSwapMarginsFlag);

    WhenBoxAppears("縦書き/横書き設定", [](HWND box) {
        ClickItem(box, HVSetVerticalRadio);
        ClickItem(box, HVSetSwapMarginsCheck);
        pn::testing::WhenIdle([box] {
            ClickItem(box, IDOK);
            return true;
        });
    });
    HVSetDialog chosen(false);
    EXPECT_EQ(1, chosen.RunModal());
    EXPECT_TRUE(chosen.IsVertical());
    EXPECT_TRUE(HVSwapMarginsFlag);

    // The flag lasts: the next opening shows it ticked.
    bool ticked = false;
    // The two ticks come from different places: the vertical radio from the constructor argument,
    // the exchange box from the global flag that the previous dialog left set.
    WhenBoxAppears("縦書き/横書き設定", [&](HWND box) {
        ticked = ItemChecked(box, HVSetSwapMarginsCheck) && ItemChecked(box, HVSetVerticalRadio);
        PressKey(VK_RETURN);
    });
    HVSetDialog again(true);
    EXPECT_EQ(1, again.RunModal());
    EXPECT_TRUE(ticked);
    EXPECT_TRUE(again.IsVertical());
}

TEST_F(AboutAndSettingDialogsTest, ScreenCustFollowsTheCheckBoxAtOnce)
{
    bool followed = false;
    // Made before the hook, because the hook asks this very object for its state while the dialog
    // runs.
    ScreenCust dialog(false);
    WhenBoxAppears("画面カスタマイズ設定", [&](HWND box) {
        ClickItem(box, ScreenCustEnableCheck);
        pn::testing::WhenIdle([&, box] {
            followed = dialog.IsCustomizable();
            SaveScreen(ScreenPath("screencust").c_str());
            PressKey(VK_ESCAPE);
            return true;
        });
    });
    // Escape ends the dialog with 0, yet the click has already changed IsCustomizable: the check
    // box acts at once and does not wait for OK.
    EXPECT_EQ(0, dialog.RunModal());
    EXPECT_TRUE(followed);

    WhenBoxAppears("画面カスタマイズ設定", [](HWND box) { ClickItem(box, IDOK); });
    ScreenCust kept(true);
    EXPECT_EQ(IDOK, kept.RunModal());
    EXPECT_TRUE(kept.IsCustomizable());
}

} // namespace
