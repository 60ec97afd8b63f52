// A template naming a control class nobody registered fails to open, so a misspelled class in
// the program's resources cannot go unnoticed; DS_NOFAILCREATE opens it without the control.
#include "tests/platform/DialogTestSupport.h"

using namespace dialogtest;

namespace {

const PnDialogItem kMisspelled[] = {
    {"static", 300, "名前:", SS_LEFT, 7, 9, 30, 8, 0},
    {"edti", 301, "", WS_BORDER | WS_TABSTOP, 40, 7, 80, 12, 0},
    {"button", IDOK, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 80, 26, 40, 14, 0},
};

const PnDialogTemplate kFailing = {"MisspelledDialog", "誤り", WS_POPUP | WS_CAPTION | DS_MODALFRAME, 0, 10, 10, 130, 47,
                                   nullptr, 0, nullptr, nullptr, kMisspelled, 3};
const PnDialogTemplate kTolerant = {"TolerantDialog", "誤り", WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_NOFAILCREATE, 0,
                                    10, 10, 130, 47, nullptr, 0, nullptr, nullptr, kMisspelled, 3};

class DialogCreateFailTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        Register(&kFailing);
        Register(&kTolerant);
    }
};

TEST_F(DialogCreateFailTest, UnregisteredControlClassFailsTheDialog)
{
    EXPECT_EQ(DialogBoxParamA(nullptr, "MisspelledDialog", nullptr, &TestProc, 0), -1);
    EXPECT_EQ(CreateDialogParamA(nullptr, "MisspelledDialog", nullptr, &TestProc, 0), nullptr);
    for (const Heard& h : proc.heard) EXPECT_NE(h.message, UINT(WM_INITDIALOG));
    EXPECT_EQ(FindWindowA(nullptr, "誤り"), nullptr);  // nothing is left on the screen
}

TEST_F(DialogCreateFailTest, NoFailCreateOpensWithoutTheControl)
{
    HWND dialog = CreateDialogParamA(nullptr, "TolerantDialog", nullptr, &TestProc, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(GetDlgItem(dialog, 300), nullptr);
    EXPECT_EQ(GetDlgItem(dialog, 301), nullptr);
    EXPECT_NE(GetDlgItem(dialog, IDOK), nullptr);
    DestroyWindow(dialog);
}

}  // namespace
