// The dialog manager as the program relies on it: creation order, focus, the modal loop, the
// dialog keyboard and dialog units.
#include "tests/platform/DialogTestSupport.h"

#include "platform/dialogs/DialogFont.h"

#include <algorithm>

using namespace dialogtest;

namespace {

// Array order is both creation order and tab order, and the tests lean on it. 300 has no
// WS_TABSTOP, so 301 is the first tab stop, and the label's mnemonic leads to 301 because that
// control follows it. WS_GROUP on 303 opens the radio group and WS_GROUP on 306 closes it; 304 and
// 305 lack WS_TABSTOP, so Tab enters the group at 303 only. The modeless test shares this table.
const PnDialogItem kItems[] = {
    {"static", 300, "名前(&A):", SS_LEFT, 7, 9, 30, 8, 0},
    {"edit", 301, "", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 40, 7, 80, 12, 0},
    {"button", 302, "大きく(&B)", BS_AUTOCHECKBOX | WS_TABSTOP, 7, 24, 60, 10, 0},
    {"button", 303, "左", BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 7, 38, 40, 10, 0},
    {"button", 304, "中", BS_AUTORADIOBUTTON, 50, 38, 40, 10, 0},
    {"button", 305, "右", BS_AUTORADIOBUTTON, 93, 38, 40, 10, 0},
    {"button", 306, "詳細(&N)", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 7, 56, 40, 14, 0},
    {"button", IDOK, "○了解", BS_DEFPUSHBUTTON | WS_TABSTOP, 80, 56, 40, 14, 0},
    {"button", IDCANCEL, "×取消", BS_PUSHBUTTON | WS_TABSTOP, 124, 56, 40, 14, 0},
};

// The size, 171 by 77, is the client area in dialog units; DialogUnitsFollowTheDialogFont repeats
// those numbers and the font, so change them together.
const PnDialogTemplate kSample = {
    "SampleDialog", "見本", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 10, 10, 171, 77,
    "ＭＳ Ｐゴシック", 10, nullptr, nullptr, kItems, int(sizeof kItems / sizeof kItems[0])};

class DialogManagerTest : public DialogTest {
protected:
    void SetUp() override
    {
        // The base resets the window system and points `current` at `proc`, so it has to run
        // before this fixture creates its class and window.
        DialogTest::SetUp();
        Register(&kSample);
        WNDCLASSA owner{};
        owner.lpfnWndProc = &DefWindowProcA;
        owner.lpszClassName = "TestOwner";
        RegisterClassA(&owner);
        // A visible, active owner gives the modal tests something to see disabled and then
        // activated again.
        main = CreateWindowExA(0, "TestOwner", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600, nullptr,
                               nullptr, nullptr, nullptr);
        SetActiveWindow(main);
    }
    void TearDown() override
    {
        // This fixture never destroys `main` itself. Win32 refuses to unregister a class that
        // still has windows, so the base's window system reset goes first.
        DialogTest::TearDown();
        UnregisterClassA("TestOwner", nullptr);
    }
    // Blocks until the dialog ends, so steps must be queued beforehand. TestProc ends it with 100
    // for IDOK and 200 for IDCANCEL; the 77 comes back as the lParam of WM_INITDIALOG.
    INT_PTR Run() { return DialogBoxParamA(nullptr, "SampleDialog", main, &TestProc, 77); }
    // TestProc stores `proc.hwnd` on each message, so this finds controls only between the
    // dialog's first message and its destruction.
    HWND Item(int id) { return GetDlgItem(proc.hwnd, id); }

    HWND main = nullptr;
};

TEST_F(DialogManagerTest, CreationSendsTheFontThenInitDialogWithTheFirstTabStop)
{
    int firstTab = 0;
    HFONT editFont = nullptr;
    // Starts as the opposite of the expected value, so the test also fails if WM_INITDIALOG never
    // arrives.
    bool ownerDisabledAtInit = true;
    // The lambda refers to locals of this test, while `proc` outlives them. That holds because the
    // dialog is gone when Run returns and TearDown clears `current` before it resets anything.
    proc.extra = [&](HWND hwnd, UINT message, WPARAM wParam, LPARAM) {
        if (message != WM_INITDIALOG) return;
        firstTab = GetDlgCtrlID(reinterpret_cast<HWND>(wParam));
        editFont = reinterpret_cast<HFONT>(SendDlgItemMessageA(hwnd, 301, WM_GETFONT, 0, 0));
        // The owner is still enabled during WM_INITDIALOG; it is found disabled only later, in the
        // modal loop, as OwnerIsDisabledWhileModalAndActiveAgainAfter checks.
        ownerDisabledAtInit = !IsWindowEnabled(main);
    };
    Script script;
    script.Then([] { Press(VK_ESCAPE); });
    EXPECT_EQ(200, Run());

    // An assertion rather than an expectation, because heard[0] is read below.
    ASSERT_GE(proc.heard.size(), 2u);
    // The dialog procedure is in place before the first message, and that message is WM_SETFONT.
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(&TestProc), proc.procAtFirstMessage);
    EXPECT_EQ(UINT(WM_SETFONT), proc.heard[0].message);
    size_t init = 0;
    while (init < proc.heard.size() && proc.heard[init].message != WM_INITDIALOG) ++init;
    ASSERT_LT(init, proc.heard.size());
    EXPECT_EQ(77, proc.heard[init].lParam);
    // The handle announced by the dialog's first message must be the very one the edit reports, so
    // the controls share the dialog's font.
    EXPECT_EQ(reinterpret_cast<HFONT>(proc.heard[0].wParam), editFont);
    EXPECT_EQ(301, firstTab);
    EXPECT_FALSE(ownerDisabledAtInit);
}

// Answering TRUE to WM_INITDIALOG lets the manager focus the first tab stop, 301. Answering FALSE
// keeps the focus the procedure set itself, here on Cancel.
TEST_F(DialogManagerTest, InitDialogAnswerDecidesTheFocus)
{
    int focusShown = 0;
    Script script;
    script.Then([&] {
        focusShown = GetDlgCtrlID(GetFocus());
        Press(VK_ESCAPE);
    });
    Run();
    EXPECT_EQ(301, focusShown);

    // Assigning in place empties the log and restores the defaults while `current` keeps pointing
    // at the same object.
    proc = ProcScript();
    proc.initAnswer = FALSE;
    proc.extra = [](HWND hwnd, UINT message, WPARAM, LPARAM) {
        if (message == WM_INITDIALOG) SetFocus(GetDlgItem(hwnd, IDCANCEL));
    };
    Script again;
    again.Then([&] {
        focusShown = GetDlgCtrlID(GetFocus());
        Press(VK_ESCAPE);
    });
    Run();
    EXPECT_EQ(IDCANCEL, focusShown);
}

TEST_F(DialogManagerTest, OwnerIsDisabledWhileModalAndActiveAgainAfter)
{
    bool ownerEnabled = true;
    bool dialogActive = false;
    Script script;
    script.Then([&] {
        ownerEnabled = IsWindowEnabled(main) != FALSE;
        dialogActive = GetActiveWindow() == proc.hwnd;
        Press(VK_RETURN);
    });
    EXPECT_EQ(100, Run());
    EXPECT_FALSE(ownerEnabled);
    EXPECT_TRUE(dialogActive);
    EXPECT_TRUE(IsWindowEnabled(main));
    EXPECT_EQ(main, GetActiveWindow());
    // `proc.hwnd` still holds the old handle after the dialog has ended, which is what makes this
    // check possible.
    EXPECT_FALSE(IsWindow(proc.hwnd));
}

TEST_F(DialogManagerTest, EnterAndEscapeGiveOkAndCancel)
{
    struct Case {
        UINT key;
        INT_PTR result;
        int command;
    } cases[] = {{VK_RETURN, 100, IDOK}, {VK_ESCAPE, 200, IDCANCEL}};
    for (const Case& c : cases) {
        proc = ProcScript();
        Script script;
        script.Then([&] { Press(c.key); });
        EXPECT_EQ(c.result, Run());
        EXPECT_EQ(std::vector<int>{c.command}, Commands(proc));
    }
}

// Enter on the disabled default button beeps once and sends no command, so the dialog stays open
// and a second step is needed to close it. Had IDOK been sent, Run would answer 100 instead of
// 200.
TEST_F(DialogManagerTest, EnterNeverPressesADisabledDefaultButton)
{
    Script script;
    script.Then([&] {
        EnableWindow(Item(IDOK), FALSE);
        Press(VK_RETURN);
    });
    script.Then([] { Press(VK_ESCAPE); });
    EXPECT_EQ(200, Run());
    EXPECT_EQ(std::vector<int>{IDCANCEL}, Commands(proc));
    EXPECT_EQ(1, pn::testing::BeepCount());
}

// The focused push button wins over the default button. TestProc does not end the dialog for 306,
// so Escape follows in its own step.
TEST_F(DialogManagerTest, EnterOnAFocusedPushButtonPressesIt)
{
    proc.endOnOkCancel = true;
    Script script;
    script.Then([&] {
        SetFocus(Item(306));
        Press(VK_RETURN);
    });
    script.Then([] { Press(VK_ESCAPE); });
    Run();
    EXPECT_EQ((std::vector<int>{306, IDCANCEL}), Commands(proc));
}

TEST_F(DialogManagerTest, FocusedPushButtonTakesTheDefaultLookAndGivesItBack)
{
    LONG okWhileOther = 0, otherWhileFocused = 0, okAfter = 0;
    Script script;
    script.Then([&] {
        // With TRUE as lParam, wParam is the handle of the control to focus. The message also
        // moves the default look between buttons, which a bare SetFocus is not meant to do.
        SendMessageA(proc.hwnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(306)), TRUE);
        okWhileOther = GetWindowLongA(Item(IDOK), GWL_STYLE) & BS_TYPEMASK;
        otherWhileFocused = GetWindowLongA(Item(306), GWL_STYLE) & BS_TYPEMASK;
        SendMessageA(proc.hwnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(301)), TRUE);
        okAfter = GetWindowLongA(Item(IDOK), GWL_STYLE) & BS_TYPEMASK;
        Press(VK_ESCAPE);
    });
    Run();
    EXPECT_EQ(BS_PUSHBUTTON, okWhileOther);
    EXPECT_EQ(BS_DEFPUSHBUTTON, otherWhileFocused);
    EXPECT_EQ(BS_DEFPUSHBUTTON, okAfter);
}

TEST_F(DialogManagerTest, SetDefIdMovesTheDefaultAndEnterFollows)
{
    Script script;
    script.Then([&] {
        SendMessageA(proc.hwnd, DM_SETDEFID, 306, 0);
        // The answer packs the id in the low word and the DC_HASDEFID flag in the high word.
        EXPECT_EQ(MAKELONG(306, DC_HASDEFID), SendMessageA(proc.hwnd, DM_GETDEFID, 0, 0));
        EXPECT_EQ(BS_DEFPUSHBUTTON, GetWindowLongA(Item(306), GWL_STYLE) & BS_TYPEMASK);
        EXPECT_EQ(BS_PUSHBUTTON, GetWindowLongA(Item(IDOK), GWL_STYLE) & BS_TYPEMASK);
        // The focus is still on the edit, so Enter goes to the new default, 306, and not to a
        // focused button.
        Press(VK_RETURN);
    });
    script.Then([] { Press(VK_ESCAPE); });
    Run();
    EXPECT_EQ((std::vector<int>{306, IDCANCEL}), Commands(proc));
}

TEST_F(DialogManagerTest, EnterWithoutAnyDefaultButtonStillSendsIdOk)
{
    // Static, so that the template is still there when TearDown unregisters it after the body has
    // returned.
    static const PnDialogItem items[] = {{"edit", 1200, "", WS_BORDER | WS_TABSTOP, 4, 4, 60, 12, 0}};
    static const PnDialogTemplate bare = {"BareDialog", "", WS_POPUP, 0, 0, 0, 80, 20, "ＭＳ Ｐゴシック", 9,
                                          nullptr, nullptr, items, 1};
    Register(&bare);
    Script script;
    script.Then([] { Press(VK_RETURN); });
    // No control has the id IDOK here; the command is sent all the same, and TestProc turns it
    // into 100.
    EXPECT_EQ(100, DialogBoxParamA(nullptr, "BareDialog", main, &TestProc, 0));
    EXPECT_EQ(std::vector<int>{IDOK}, Commands(proc));
}

TEST_F(DialogManagerTest, TabWalksTheTabStopsInTemplateOrderAndSelectsEditText)
{
    std::vector<int> visited;
    DWORD selStart = 1, selEnd = 0;
    Script script;
    script.Then([&] {
        SetDlgItemTextA(proc.hwnd, 301, "abc");
        EnableWindow(Item(306), FALSE);
        SetFocus(Item(IDCANCEL));
        // The keys are only handled once this step returns to the modal loop, so the result is
        // read in the next step. Five presses make one full round: edit, check box, radio, OK,
        // Cancel.
        for (int i = 0; i < 5; ++i) Press(VK_TAB);
    });
    script.Then([&] {
        // Tab from Cancel wraps to the edit, which selects all.
        visited.push_back(GetDlgCtrlID(GetFocus()));
        SendDlgItemMessageA(proc.hwnd, 301, EM_GETSEL, reinterpret_cast<WPARAM>(&selStart),
                            reinterpret_cast<LPARAM>(&selEnd));
        PressWith(VK_SHIFT, VK_TAB);
    });
    script.Then([&] {
        visited.push_back(GetDlgCtrlID(GetFocus()));
        Press(VK_ESCAPE);
    });
    Run();
    // Cancel -> edit -> check box -> radio -> OK (306 disabled) -> Cancel; then back to OK.
    EXPECT_EQ((std::vector<int>{IDCANCEL, IDOK}), visited);
    EXPECT_EQ(0u, selStart);
    EXPECT_EQ(3u, selEnd);
}

// GetNextDlgTabItem only answers and moves no focus; its last argument TRUE searches backwards.
// From 303 the answer is 306, since 304 and 305 are no tab stops, and from 306 it is Cancel, since
// OK is hidden.
TEST_F(DialogManagerTest, TabOrderSkipsDisabledAndHiddenControls)
{
    Script script;
    script.Then([&] {
        HWND dialog = proc.hwnd;
        EnableWindow(Item(302), FALSE);
        ShowWindow(Item(IDOK), SW_HIDE);
        EXPECT_EQ(Item(303), GetNextDlgTabItem(dialog, Item(301), FALSE));
        EXPECT_EQ(Item(306), GetNextDlgTabItem(dialog, Item(303), FALSE));
        EXPECT_EQ(Item(IDCANCEL), GetNextDlgTabItem(dialog, Item(306), FALSE));
        EXPECT_EQ(Item(301), GetNextDlgTabItem(dialog, Item(IDCANCEL), FALSE));
        EXPECT_EQ(Item(IDCANCEL), GetNextDlgTabItem(dialog, Item(301), TRUE));
        Press(VK_ESCAPE);
    });
    Run();
}

TEST_F(DialogManagerTest, ArrowsMoveInsideARadioGroupAndCheckAsTheyGo)
{
    Script script;
    script.Then([&] {
        // Checking by program sends no command, so the log starts with 304, the first button
        // reached by an arrow. Each arrow then clicks where it lands: 304, 305, and 303 after the
        // wrap.
        CheckRadioButton(proc.hwnd, 303, 305, 303);
        SetFocus(Item(303));
        Press(VK_RIGHT);
        Press(VK_RIGHT);
    });
    script.Then([&] {
        EXPECT_EQ(Item(305), GetFocus());
        EXPECT_EQ(0u, IsDlgButtonChecked(proc.hwnd, 303));
        EXPECT_EQ(0u, IsDlgButtonChecked(proc.hwnd, 304));
        EXPECT_EQ(1u, IsDlgButtonChecked(proc.hwnd, 305));
        // The group wraps inside itself and never leaves for the push buttons.
        Press(VK_DOWN);
    });
    script.Then([&] {
        EXPECT_EQ(Item(303), GetFocus());
        Press(VK_ESCAPE);
    });
    Run();
    EXPECT_EQ((std::vector<int>{304, 305, 303, IDCANCEL}), Commands(proc));
}

TEST_F(DialogManagerTest, MnemonicsClickButtonsAndLabelsFocusTheirControl)
{
    Script script;
    script.Then([&] {
        SetFocus(Item(306));
        // A plain letter works where the focus control takes no characters.
        Press('N');
    });
    script.Then([&] {
        PressWith(VK_MENU, 'B');
    });
    script.Then([&] {
        EXPECT_EQ(1u, IsDlgButtonChecked(proc.hwnd, 302));
        // A label cannot take the focus, so its mnemonic passes it on to the next control, the
        // edit.
        PressWith(VK_MENU, 'A');
    });
    script.Then([&] {
        EXPECT_EQ(Item(301), GetFocus());
        // In the edit, a letter is typed, not taken as a mnemonic.
        Press('N');
    });
    script.Then([&] {
        // Lower case, because the key was pressed without Shift.
        EXPECT_EQ("n", Text(Item(301)));
        Press(VK_ESCAPE);
    });
    Run();
    std::vector<int> commands = Commands(proc);
    EXPECT_EQ(306, commands.front());
    EXPECT_NE(std::find(commands.begin(), commands.end(), 302), commands.end());
}

TEST_F(DialogManagerTest, CloseBoxIsCancel)
{
    Script script;
    // TestProc answers FALSE to WM_CLOSE, which leaves it to the dialog manager's default
    // handling; that sends IDCANCEL and so ends the dialog with 200.
    script.Then([&] { SendMessageA(proc.hwnd, WM_CLOSE, 0, 0); });
    EXPECT_EQ(200, Run());
    EXPECT_EQ(std::vector<int>{IDCANCEL}, Commands(proc));
}

// The lookup fails before any window exists or the owner is disabled, so the procedure hears
// nothing. No step is queued because no loop may start.
TEST_F(DialogManagerTest, MissingTemplateAnswersMinusOne)
{
    EXPECT_EQ(-1, DialogBoxParamA(nullptr, "NoSuchDialog", main, &TestProc, 0));
    EXPECT_EQ(nullptr, CreateDialogParamA(nullptr, "NoSuchDialog", main, &TestProc, 0));
    EXPECT_TRUE(proc.heard.empty());
    EXPECT_TRUE(IsWindowEnabled(main));
}

TEST_F(DialogManagerTest, TemplateNamesCompareWithoutCase)
{
    Script script;
    script.Then([] { Press(VK_RETURN); });
    EXPECT_EQ(100, DialogBoxParamA(nullptr, "sampledialog", main, &TestProc, 0));
}

TEST_F(DialogManagerTest, ModalLoopRunsTheMessageFilterAndTimers)
{
    // A hook procedure is a plain function pointer, so its lambda cannot capture and has to record
    // in statics. They are cleared in case the test runs again in the same process.
    static std::vector<UINT> filtered;
    static int ticks = 0;
    filtered.clear();
    ticks = 0;
    HHOOK hook = SetWindowsHookExA(
        WH_MSGFILTER,
        [](int code, WPARAM wParam, LPARAM lParam) -> LRESULT {
            // For this hook lParam points to the message about to be handled; a nonzero answer
            // keeps the dialog from handling it.
            auto* msg = reinterpret_cast<MSG*>(lParam);
            if (code == MSGF_DIALOGBOX) filtered.push_back(msg->message);
            // F1 is taken by the hook, as the program's help hook does.
            if (code == MSGF_DIALOGBOX && msg->message == WM_KEYDOWN && msg->wParam == VK_F1) return 1;
            return CallNextHookEx(nullptr, code, wParam, lParam);
        },
        nullptr, 0);
    proc.extra = [](HWND hwnd, UINT message, WPARAM, LPARAM) {
        if (message == WM_INITDIALOG) SetTimer(hwnd, 5, 1000, [](HWND, UINT, UINT_PTR, DWORD) { ++ticks; });
    };
    Script script;
    script.Then([] { Press(VK_F1); });
    // Covers two full periods of the 1000 ms timer, but Win32 may merge pending WM_TIMER messages,
    // so only one tick is demanded.
    script.Then([] { pn::testing::AdvanceClock(2500); });
    script.Then([] { Press(VK_ESCAPE); });
    Run();
    UnhookWindowsHookEx(hook);
    EXPECT_GE(ticks, 1);
    EXPECT_NE(std::find(filtered.begin(), filtered.end(), UINT(WM_KEYDOWN)), filtered.end());
    EXPECT_NE(std::find(filtered.begin(), filtered.end(), UINT(WM_TIMER)), filtered.end());
    // F1 never reached the dialog: the only command is the Escape.
    EXPECT_EQ(std::vector<int>{IDCANCEL}, Commands(proc));
}

TEST_F(DialogManagerTest, ModelessDialogKeysThroughIsDialogMessage)
{
    static const PnDialogTemplate modeless = {
        "ModelessBox", "検索", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 0, 171, 77, "ＭＳ Ｐゴシック", 10, nullptr,
        nullptr, kItems, int(sizeof kItems / sizeof kItems[0])};
    Register(&modeless);
    // EndDialog belongs to modal dialogs; this one must stay alive through Enter until
    // DestroyWindow below.
    proc.endOnOkCancel = false;
    HWND dialog = CreateDialogParamA(nullptr, "ModelessBox", main, &TestProc, 0);
    ASSERT_NE(nullptr, dialog);
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_TRUE(IsWindowEnabled(main));
    Pump(dialog);
    EXPECT_EQ(GetDlgItem(dialog, 301), GetFocus());
    // Tab moves from the edit to check box 302. Enter then presses the default button, because a
    // check box is not a push button.
    Press(VK_TAB);
    Press(VK_RETURN);
    Pump(dialog);
    EXPECT_EQ(GetDlgItem(dialog, 302), GetFocus());
    EXPECT_EQ(std::vector<int>{IDOK}, Commands(proc));

    // Messages of other windows are not the dialog's.
    MSG other{main, WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
    EXPECT_FALSE(IsDialogMessageA(dialog, &other));
    DestroyWindow(dialog);
}

TEST_F(DialogManagerTest, DialogUnitsFollowTheDialogFont)
{
    Script script;
    script.Then([&] {
        // Horizontally 4 units make one baseX and vertically 8 units make one baseY, so left
        // becomes baseX, top baseY and bottom twice baseY.
        RECT units{4, 8, 8, 16};
        ASSERT_TRUE(MapDialogRect(proc.hwnd, &units));
        const pn::dialogs::DialogFont* font = pn::dialogs::DialogFont::For("ＭＳ Ｐゴシック", 10);
        EXPECT_EQ(font->baseX, units.left);
        EXPECT_EQ(font->baseY, units.top);
        EXPECT_EQ(2 * font->baseY, units.bottom);
        // The controls stand where their dialog units say.
        RECT edit;
        // This rectangle is in screen coordinates, so the client origin is subtracted before
        // comparing with the template's 40 and 7.
        GetWindowRect(Item(301), &edit);
        POINT origin{0, 0};
        ClientToScreen(proc.hwnd, &origin);
        EXPECT_EQ(MulDiv(40, font->baseX, 4), edit.left - origin.x);
        EXPECT_EQ(MulDiv(7, font->baseY, 8), edit.top - origin.y);
        RECT client;
        GetClientRect(proc.hwnd, &client);
        EXPECT_EQ(MulDiv(171, font->baseX, 4), client.right);
        EXPECT_EQ(MulDiv(77, font->baseY, 8), client.bottom);
        Press(VK_ESCAPE);
    });
    Run();
    // These units come from the system font, not the dialog's: width in the low word, height in
    // the high word.
    LONG base = GetDialogBaseUnits();
    EXPECT_EQ(pn::dialogs::DialogFont::System()->baseX, LOWORD(base));
    EXPECT_EQ(pn::dialogs::DialogFont::System()->baseY, HIWORD(base));
    EXPECT_GT(LOWORD(base), 3);
    EXPECT_GT(HIWORD(base), 10);
}

TEST_F(DialogManagerTest, ItemCallsReadAndWriteControls)
{
    Script script;
    script.Then([&] {
        HWND d = proc.hwnd;
        EXPECT_TRUE(SetDlgItemInt(d, 301, UINT(-42), TRUE));
        EXPECT_EQ("-42", Text(Item(301)));
        BOOL ok = FALSE;
        EXPECT_EQ(UINT(-42), GetDlgItemInt(d, 301, &ok, TRUE));
        EXPECT_TRUE(ok);
        // The text is still "-42", which cannot be read as an unsigned number, so `ok` turns
        // FALSE.
        GetDlgItemInt(d, 301, &ok, FALSE);
        EXPECT_FALSE(ok);
        SetDlgItemTextA(d, 301, "12x");
        GetDlgItemInt(d, 301, &ok, TRUE);
        EXPECT_FALSE(ok);
        // Room for three bytes and the terminator. At two bytes per kana only one whole kana fits,
        // hence the expected length of 2.
        char buffer[4];
        SetDlgItemTextA(d, 301, "あいう");
        // A short buffer never ends in half a character.
        EXPECT_EQ(2u, GetDlgItemTextA(d, 301, buffer, sizeof buffer));
        // A missing control gives 0 and also empties the buffer, which still held the kana from
        // the call above.
        EXPECT_EQ(0u, GetDlgItemTextA(d, 999, buffer, sizeof buffer));
        EXPECT_EQ(0, buffer[0]);
        EXPECT_TRUE(CheckDlgButton(d, 302, BST_CHECKED));
        EXPECT_EQ(1u, IsDlgButtonChecked(d, 302));
        Press(VK_ESCAPE);
    });
    Run();
    // Setting checks by program sends no notification.
    EXPECT_EQ(std::vector<int>{IDCANCEL}, Commands(proc));
}

// The window uses DefDlgProcA as its class procedure but was never made from a template, so no
// dialog state stands behind it. WM_NEXTDLGCTL has no result to check; the test only needs it to
// return.
TEST_F(DialogManagerTest, DefDlgProcIsSafeOnAWindowThatIsNotADialog)
{
    WNDCLASSA bar{};
    bar.lpfnWndProc = &DefDlgProcA;
    bar.cbWndExtra = 34;
    bar.lpszClassName = "TestBar";
    RegisterClassA(&bar);
    HWND hwnd = CreateWindowExA(0, "TestBar", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 20, main, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, hwnd);
    EXPECT_EQ(0, SendMessageA(hwnd, DM_GETDEFID, 0, 0));
    SendMessageA(hwnd, WM_NEXTDLGCTL, 0, 0);
    Pump();
    DestroyWindow(hwnd);
    UnregisterClassA("TestBar", nullptr);
}

// Kept outside the test because the hook lambda cannot capture. `dialogEnabled` starts as the
// opposite of what is expected.
struct BoxSeen {
    HWND owner = nullptr;
    bool dialogEnabled = true;
} boxSeen;

TEST_F(DialogManagerTest, NestedMessageBoxIsOwnedByTheDialog)
{
    int answer = 0;
    Script script;
    script.Then([&] {
        // The box's own loop finds its input already queued.
        static HWND dialog;
        dialog = proc.hwnd;
        static HHOOK hook;
        hook = SetWindowsHookExA(
            WH_MSGFILTER,
            [](int code, WPARAM wParam, LPARAM lParam) -> LRESULT {
                auto* msg = reinterpret_cast<MSG*>(lParam);
                if (code == MSGF_DIALOGBOX && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
                    // The hook also runs for the outer dialog's loop, so it records only when the
                    // active window is some other one, the box.
                    HWND box = GetActiveWindow();
                    if (box != dialog) {
                        boxSeen.owner = GetWindow(box, GW_OWNER);
                        boxSeen.dialogEnabled = IsWindowEnabled(dialog) != FALSE;
                    }
                }
                return CallNextHookEx(hook, code, wParam, lParam);
            },
            nullptr, 0);
        // MessageBoxA blocks inside this step and no other step can start meanwhile, so its Enter
        // must be queued first. It presses OK, the box's default; the Escape queued afterwards
        // closes the outer dialog.
        Press(VK_RETURN);
        answer = MessageBoxA(proc.hwnd, "確認", "見本", MB_OKCANCEL);
        UnhookWindowsHookEx(hook);
        Press(VK_ESCAPE);
    });
    EXPECT_EQ(200, Run());
    EXPECT_EQ(IDOK, answer);
    EXPECT_EQ(proc.hwnd, boxSeen.owner);
    EXPECT_FALSE(boxSeen.dialogEnabled);
    EXPECT_TRUE(IsWindowEnabled(main));
}

TEST_F(DialogManagerTest, StarvedModalLoopIsCancelled)
{
    // No steps at all: nothing can ever arrive, so the dialog is cancelled rather than hanging.
    EXPECT_EQ(200, Run());
    // The cancellation reaches the procedure as an ordinary IDCANCEL command, which is why the
    // result is TestProc's 200.
    EXPECT_EQ(std::vector<int>{IDCANCEL}, Commands(proc));
}

}  // namespace
