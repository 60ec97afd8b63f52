// The internal-error dialog as a person answers it: go on, or ask for a debugger that is not there.
#include "tests/shell/ShellTestSupport.h"

#include <string>

#include "foundation/InternalError.h"
#include "shell/Crash.h"
#include "shell/DialogBase.h"

using namespace shelltest;

namespace {

class CrashDialogTest : public ShellTest
{
};

TEST_F(CrashDialogTest, ReportShowsTheTextAndOkGoesOn)
{
    MakeMainFrame(40, 30, 900, 650);
    std::string shown;
    std::string caption;
    pn::testing::WhenIdle([&] {
        DialogBase* top = GetTopModalDialog();
        if (top == nullptr || !IsWindowVisible(top->GetHwnd()))
            return false;
        HWND box = top->GetHwnd();
        char text[512] = {};
        GetDlgItemTextA(box, CrashTextItem, text, sizeof text);
        shown = text;
        GetWindowTextA(box, text, sizeof text);
        caption = text;
        pn::testing::SaveScreen(ScreenPath("crash-dialog").c_str());
        pn::testing::PressKey(VK_RETURN);
        return true;
    });
    ReportInternalError("索引 %d は範囲外です。", 40000);
    EXPECT_EQ("内部エラー: 索引 40000 は範囲外です。", shown);
    EXPECT_EQ("重大エラー発生", caption);
}

// Without a debugger the break would end the program: it beeps and the dialog stays.
TEST_F(CrashDialogTest, DebuggerButtonWithoutADebuggerBeepsAndStays)
{
    if (IsDebuggerPresent())
        GTEST_SKIP() << "a debugger is attached";
    int beepsBefore = pn::testing::BeepCount();
    bool stayed = false;
    pn::testing::WhenIdle([&] {
        DialogBase* top = GetTopModalDialog();
        if (top == nullptr || !IsWindowVisible(top->GetHwnd()))
            return false;
        HWND box = top->GetHwnd();
        RECT rect;
        GetWindowRect(GetDlgItem(box, CrashDebuggerButton), &rect);
        pn::testing::Click({(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
        pn::testing::WhenIdle([&, box] {
            stayed = IsWindowVisible(box) != FALSE;
            // The focus is on the debugger button now, so Enter would press it again.
            RECT ok;
            GetWindowRect(GetDlgItem(box, IDOK), &ok);
            pn::testing::Click({(ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2});
            return true;
        });
        return true;
    });
    ShowInternalErrorDialog("内部エラー: テスト");
    EXPECT_TRUE(stayed);
    EXPECT_EQ(beepsBefore + 1, pn::testing::BeepCount());
}

// Cancel ends the process at once with the failure code, saving nothing.
TEST_F(CrashDialogTest, CancelEndsTheProcess)
{
    EXPECT_EXIT(
        {
            pn::testing::WhenIdle([] {
                DialogBase* top = GetTopModalDialog();
                if (top == nullptr || !IsWindowVisible(top->GetHwnd()))
                    return false;
                pn::testing::PressKey(VK_ESCAPE);
                return true;
            });
            ShowInternalErrorDialog("内部エラー: 終了");
        },
        ::testing::ExitedWithCode(1), "");
}

} // namespace
