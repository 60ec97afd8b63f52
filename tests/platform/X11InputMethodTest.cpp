// Japanese typed through a real input method server (IBus with Anthy and its XIM front end) on
// the test's own Xvfb and session bus: romaji typed through XTest with the input method on is composed by the layer and
// commits to the focus window as WM_IME_REPORT IR_STRING in CP932, and into an edit control as
// its text; when the server goes away, or takes the name and never answers, plain typing goes on.
#include "tests/platform/DesktopTool.h"
#include "tests/platform/ScratchFolder.h"
#include "tests/platform/WindowFixture.h"
#include "tests/platform/XServer.h"

#include "platform/backend/X11InputMethod.h"
#include "platform/backend/X11InputMethodWatch.h"
#include "platform/user/InputContext.h"
#include "tests/platform/IbusServer.h"
#include "tests/platform/SilentInputMethodServer.h"
#include "tests/platform/XWindowPicture.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>


#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <thread>

namespace {

using pn::backend::X11Backend;
using pn::backend::X11InputMethod;
using pn::backend::X11InputMethodWatch;

class X11InputMethodTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        if (XServer::Program().empty()) GTEST_SKIP() << "Xvfb is not installed";
        if (!IbusServer::Missing().empty()) GTEST_SKIP() << IbusServer::Missing() << " is not installed";
        ASSERT_TRUE(server.Start());
        if (inputMethodFirst) {
            ASSERT_TRUE(inputMethod.Start(server.Name(), scratch.Host()));
        }
        setenv("XMODIFIERS", "@im=ibus", 1);
        std::string error;
        backend = X11Backend::Open(server.Name().c_str(), &error);
        ASSERT_TRUE(backend) << error;
        pn::backend::Backend::Install(backend.get());
        ASSERT_TRUE(backend->Show());
        if (inputMethodFirst) {
            ASSERT_NE(X11InputMethod::Style::Absent, X11InputMethod::Get().CurrentStyle());
        }
        top = TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        SetFocus(top);
        XSetInputFocus(backend->XDisplay(), backend->XWindow(), RevertToParent, CurrentTime);
        Settle(100);
        context = ImmGetContext(top);
        answers[WM_IME_REPORT] = [this](HWND hwnd, WPARAM wParam, LPARAM lParam) -> LRESULT {
            if (wParam != IR_STRING || hwnd != top) return DefWindowProcA(hwnd, WM_IME_REPORT, wParam, lParam);
            const char* text = static_cast<const char*>(GlobalLock(reinterpret_cast<HGLOBAL>(lParam)));
            taken.push_back(text ? text : "");
            GlobalUnlock(reinterpret_cast<HGLOBAL>(lParam));
            return 1;
        };
        log.clear();
    }
    void TearDown() override
    {
        backend.reset();
        inputMethod.Stop();
        unsetenv("XMODIFIERS");
        WindowTest::TearDown();
    }

    // The X events handled and the layer's queue run, for a while.
    void Settle(int milliseconds)
    {
        for (int waited = 0; waited < milliseconds; waited += 10) {
            DesktopTool::Idle(backend.get(), 10);
            pn::testing::RunUntilIdle();
        }
    }
    void Key(KeySym symbol, unsigned modifiers = 0)
    {
        Display* display = backend->XDisplay();
        KeyCode control = XKeysymToKeycode(display, XK_Control_L);
        if (modifiers & ControlMask) XTestFakeKeyEvent(display, control, True, 0);
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, symbol), True, 0);
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, symbol), False, 0);
        if (modifiers & ControlMask) XTestFakeKeyEvent(display, control, False, 0);
        XFlush(display);
        Settle(40);
    }
    void Type(const char* romaji)
    {
        for (const char* p = romaji; *p; ++p) Key(*p == '.' ? XK_period : XStringToKeysym(std::string(1, *p).c_str()));
    }
    // Ctrl+J puts Anthy into hiragana; romaji composes as it reads it; Return commits the
    // reading as it stands.
    void ComposeAndCommit(const char* romaji)
    {
        ImmSetOpenStatus(context, TRUE);
        Key(XK_j, ControlMask);
        Type(romaji);
        composedWhileTyping = SettledComposition();
        Key(XK_Return);
        for (int waited = 0; waited < 3000 && pn::user::InputContext::Get().IsComposing(); waited += 50)
            Settle(50);
        Settle(100);
    }
    // The server answers keys in its own time; under load the last keys may still be on their
    // way, so the reading is taken once it has stayed the same for a while.
    std::string SettledComposition()
    {
        std::string reading = pn::user::InputContext::Get().CompositionText();
        for (int steady = 0, waited = 0; steady < 300 && waited < 3000; waited += 50) {
            Settle(50);
            const std::string now = pn::user::InputContext::Get().CompositionText();
            steady = now == reading ? steady + 50 : 0;
            reading = now;
        }
        return reading;
    }

    // The input method joined once it appears; false when it did not come within thirty seconds
    // (a loaded machine may take long).
    bool Joined()
    {
        for (int waited = 0; waited < 30000 && X11InputMethod::Get().CurrentStyle() == X11InputMethod::Style::Absent;
             waited += 50)
            Settle(50);
        return X11InputMethod::Get().CurrentStyle() != X11InputMethod::Style::Absent;
    }

    // What the X window shows, as PNG, when PN_SCREENSHOTS names a folder.
    void SaveXScreen(const char* name)
    {
        const char* folder = std::getenv("PN_SCREENSHOTS");
        if (!folder) return;
        backend->Present();
        SaveXWindowPng(backend->XDisplay(), backend->XWindow(), std::string(folder) + "/" + name);
    }

    bool inputMethodFirst = true;
    ScratchFolder scratch;
    XServer server;
    IbusServer inputMethod;
    std::unique_ptr<X11Backend> backend;
    HWND top = nullptr;
    HIMC context = nullptr;
    std::vector<std::string> taken;
    std::string composedWhileTyping;
};

TEST_F(X11InputMethodTest, RomajiTypedWithTheInputMethodOnCommitsJapaneseAsOneString)
{
    ComposeAndCommit("nihongo");
    EXPECT_EQ("にほんご", composedWhileTyping);
    ASSERT_EQ(1u, taken.size());
    EXPECT_EQ("にほんご", taken[0]);
    EXPECT_FALSE(pn::user::InputContext::Get().IsComposing());
    EXPECT_EQ(0, Count(top, WM_CHAR));  // nothing typed besides the result
}

TEST_F(X11InputMethodTest, TheOpenStatusFollowsTheInputMethodBothWays)
{
    ASSERT_FALSE(ImmGetOpenStatus(context));
    // Switched to hiragana in the input method: the program sees it open once composing starts.
    Key(XK_j, ControlMask);
    Type("ka");
    EXPECT_EQ("か", SettledComposition());
    EXPECT_TRUE(ImmGetOpenStatus(context));
    SaveXScreen("composition-x11.png");
    // Closed by the program while composing: what was typed is committed, not lost.
    ImmSetOpenStatus(context, FALSE);
    for (int waited = 0; waited < 3000 && pn::user::InputContext::Get().IsComposing(); waited += 50)
        Settle(50);
    Settle(100);
    EXPECT_FALSE(pn::user::InputContext::Get().IsComposing());
    ASSERT_EQ(1u, taken.size());
    EXPECT_EQ("か", taken[0]);
}

TEST_F(X11InputMethodTest, TheResultReachesAnEditControlAsItsText)
{
    HWND edit = CreateWindowExA(0, "edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 200, 24, top,
                                reinterpret_cast<HMENU>(5), nullptr, nullptr);
    SetFocus(edit);
    ComposeAndCommit("kana");
    char text[64] = {};
    GetWindowTextA(edit, text, sizeof text);
    EXPECT_STREQ("かな", text);
}

// With Anthy on, a window that takes no text gets its keys plain: a button's "n" is a key of its
// own, not a reading. Back in the window that takes text, the input method is on as it was.
TEST_F(X11InputMethodTest, KeysOfAWindowThatTakesNoTextArrivePlainAndTheInputMethodStaysOn)
{
    ComposeAndCommit("ka");
    ASSERT_EQ(std::vector<std::string>{"か"}, taken);
    HWND button = CreateWindowExA(0, "button", "いいえ(&N)", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 100, 24,
                                  top, reinterpret_cast<HMENU>(7), nullptr, nullptr);
    // Its messages heard by the test for a while.
    LONG_PTR buttonProc = SetWindowLongPtrA(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowTest::Proc));
    SetFocus(button);
    log.clear();
    Type("n");
    SetWindowLongPtrA(button, GWLP_WNDPROC, buttonProc);
    EXPECT_FALSE(pn::user::InputContext::Get().IsComposing());
    EXPECT_EQ(1, Count(button, WM_CHAR));
    EXPECT_EQ(WPARAM('n'), Find(button, WM_CHAR) ? Find(button, WM_CHAR)->wParam : 0);

    SetFocus(top);
    Type("ka");
    EXPECT_EQ("か", SettledComposition()) << "the input method is still on for the window that takes text";
    EXPECT_EQ(0, Count(top, WM_CHAR));
}

// Keys the input method still holds when the focus moves to a window that takes no text come
// back whole: Alt is let go, and the next letter is a plain character, not an Alt mnemonic.
TEST_F(X11InputMethodTest, KeysStillWithTheInputMethodWhenTheFocusMovesComeBackWhole)
{
    HWND button = CreateWindowExA(0, "button", "OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 100, 24, top,
                                  reinterpret_cast<HMENU>(1), nullptr, nullptr);
    LONG_PTR buttonProc = SetWindowLongPtrA(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowTest::Proc));
    Display* display = backend->XDisplay();
    const KeyCode alt = XKeysymToKeycode(display, XK_Alt_L), p = XKeysymToKeycode(display, XK_p);
    for (auto [code, down] : {std::pair{alt, True}, {p, True}, {p, False}, {alt, False}})
        XTestFakeKeyEvent(display, code, down, 0);
    XSync(display, False);
    // Handed to the input method for the window that takes text; the focus moves before they
    // come back.
    backend->Pump();
    SetFocus(button);
    Settle(300);
    log.clear();
    Type("n");
    SetWindowLongPtrA(button, GWLP_WNDPROC, buttonProc);
    EXPECT_FALSE(GetKeyState(VK_MENU) & 0x8000) << "Alt is up";
    EXPECT_EQ(1, Count(button, WM_CHAR));
    EXPECT_EQ(0, Count(button, WM_SYSCHAR));
}

// A field that takes only numbers takes "1.0" as typed while Anthy is on, not as "1。0".
TEST_F(X11InputMethodTest, ANumberFieldTakesItsKeysPlainWhileTheInputMethodIsOn)
{
    ComposeAndCommit("ka");
    HWND field = CreateWindowExA(0, "edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 100, 24, top,
                                 reinterpret_cast<HMENU>(5), nullptr, nullptr);
    HWND digits = CreateWindowExA(0, "edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_NUMBER, 10, 40, 100, 24, top,
                                  reinterpret_cast<HMENU>(6), nullptr, nullptr);
    ImmAssociateContext(field, nullptr);
    SetFocus(field);
    Type("1.0");
    EXPECT_FALSE(pn::user::InputContext::Get().IsComposing());
    SetFocus(digits);
    Type("10");
    EXPECT_FALSE(pn::user::InputContext::Get().IsComposing());
    char text[64] = {};
    GetWindowTextA(field, text, sizeof text);
    EXPECT_STREQ("1.0", text);
    GetWindowTextA(digits, text, sizeof text);
    EXPECT_STREQ("10", text);
}

TEST_F(X11InputMethodTest, WhenTheInputMethodGoesAwayPlainTypingGoesOn)
{
    ImmSetOpenStatus(context, TRUE);
    inputMethod.Stop();
    Settle(300);
    EXPECT_EQ(X11InputMethod::Style::Absent, X11InputMethod::Get().CurrentStyle());
    EXPECT_FALSE(ImmGetOpenStatus(context));
    log.clear();
    Key(XK_a);
    ASSERT_EQ(1, Count(top, WM_CHAR));
    EXPECT_EQ(WPARAM('a'), Find(top, WM_CHAR)->wParam);
}

// The input method restarted while the program runs: the program joins the new one, gives it its
// window, spot and font again, and typing composes as before.
TEST_F(X11InputMethodTest, AfterTheInputMethodRestartsRomajiComposesAgain)
{
    ComposeAndCommit("kana");
    ASSERT_EQ(std::vector<std::string>{"かな"}, taken);
    inputMethod.StopDaemon();
    // Dropped at once: the program does not wait for it, nor talk to the server that is gone.
    for (int waited = 0; waited < 3000 && X11InputMethod::Get().CurrentStyle() != X11InputMethod::Style::Absent;
         waited += 50)
        Settle(50);
    ASSERT_EQ(X11InputMethod::Style::Absent, X11InputMethod::Get().CurrentStyle());
    ImmSetOpenStatus(context, TRUE);
    log.clear();
    Key(XK_a);
    EXPECT_EQ(1, Count(top, WM_CHAR));
    ASSERT_TRUE(inputMethod.StartDaemon());
    ASSERT_TRUE(Joined()) << "the program joined the restarted input method";
    taken.clear();
    ImmSetOpenStatus(context, FALSE);
    ComposeAndCommit("nihongo");
    EXPECT_EQ("にほんご", composedWhileTyping);
    EXPECT_EQ(std::vector<std::string>{"にほんご"}, taken);
}

// The input method's front end stopped (SIGSTOP) for a while just as the program closes the input
// method while "か" is composed, and resumed: whether it answered in time or the program gave it
// up, "か" is committed once, the program is with the input method again without its announcing
// itself anew, and romaji composes.
class X11InputMethodPausedTest : public X11InputMethodTest, public ::testing::WithParamInterface<int> {
protected:
    // Freed after 1 s, 1.5 s or 2 s, by the step that ends Xlib's wait at 2 s.
    void SetUp() override
    {
        X11InputMethodWatch::SetPatienceForTesting(1000);
        X11InputMethodTest::SetUp();
    }
    void TearDown() override
    {
        if (resume.joinable()) resume.join();
        X11InputMethodTest::TearDown();
        X11InputMethodWatch::SetPatienceForTesting(3000);
    }
    // Types "ka" (switching Anthy to hiragana where it is not) until "か" is composed.
    bool ComposeKa()
    {
        for (int tries = 0; tries < 2; ++tries) {
            Type("ka");
            if (SettledComposition() == "か") return true;
            Key(XK_j, ControlMask);
        }
        return false;
    }
    std::thread resume;
};

TEST_P(X11InputMethodPausedTest, ASlowInputMethodKeepsTheCompositionAndIsKept)
{
    const int pausedMs = GetParam();
    ImmSetOpenStatus(context, TRUE);
    ASSERT_TRUE(ComposeKa());
    const pid_t frontEnd = inputMethod.FrontEnd();
    ASSERT_GT(frontEnd, 0) << "the input method's front end";
    ASSERT_EQ(0, kill(frontEnd, SIGSTOP));
    resume = std::thread([frontEnd, pausedMs] {
        usleep(useconds_t(pausedMs) * 1000);
        kill(frontEnd, SIGCONT);
    });
    ImmSetOpenStatus(context, FALSE);
    resume.join();
    for (int waited = 0; waited < 3000 && pn::user::InputContext::Get().IsComposing(); waited += 50) Settle(50);
    Settle(200);
    EXPECT_EQ(std::vector<std::string>{"か"}, taken) << "after " << pausedMs << " ms";
    EXPECT_FALSE(pn::user::InputContext::Get().IsComposing());

    ASSERT_TRUE(Joined()) << "with the input method again after " << pausedMs << " ms";
    taken.clear();
    ImmSetOpenStatus(context, TRUE);
    ASSERT_TRUE(ComposeKa()) << "composing again after " << pausedMs << " ms";
    Key(XK_Return);
    for (int waited = 0; waited < 3000 && pn::user::InputContext::Get().IsComposing(); waited += 50) Settle(50);
    Settle(100);
    EXPECT_EQ(std::vector<std::string>{"か"}, taken);
}

INSTANTIATE_TEST_SUITE_P(Pauses, X11InputMethodPausedTest, ::testing::Values(200, 1500, 4000),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "For" + std::to_string(info.param) + "Ms";
                         });

// The input method's daemon stopped (SIGSTOP) for a long while, its XIM front end running on,
// while "ma" and then "su" are typed with Anthy on, then resumed. The front end gives a key up
// after a while and hands it back; the engine still has it and composes it when it runs again.
// Each key reaches the window once, through the input method or as a plain key, never both, and
// none is lost; then the program is with the input method again and romaji composes.
class X11InputMethodStalledEngineTest : public X11InputMethodPausedTest {
protected:
    void SetUp() override
    {
        X11InputMethodPausedTest::SetUp();
        X11InputMethodWatch::SetPatienceForTesting(3000);
    }
    void WaitForTheCommit()
    {
        for (int waited = 0; waited < 5000 && pn::user::InputContext::Get().IsComposing(); waited += 50) Settle(50);
        Settle(200);
    }
};

TEST_P(X11InputMethodStalledEngineTest, EachKeyTypedMeanwhileReachesTheWindowOnce)
{
    const int stalledMs = GetParam();
    ImmSetOpenStatus(context, TRUE);
    ASSERT_TRUE(ComposeKa());
    Key(XK_Return);
    WaitForTheCommit();
    taken.clear();
    log.clear();
    const pid_t daemon = inputMethod.Daemon();
    ASSERT_GT(daemon, 0) << "the input method's daemon";
    ASSERT_EQ(0, kill(daemon, SIGSTOP));
    // "su" comes late in the stall, after the front end may have given "m" up.
    Type("ma");
    Settle(stalledMs - 4000);
    Type("su");
    Settle(4000);
    ASSERT_EQ(0, kill(daemon, SIGCONT));
    // What the engine still makes of the keys comes in its own time; Return commits it.
    SettledComposition();
    Key(XK_Return);
    WaitForTheCommit();
    std::string reached;
    for (const Delivered& d : log)
        if (d.hwnd == top && d.message == WM_CHAR && d.wParam != '\r') reached += char(d.wParam);
    for (const std::string& text : taken) reached += text;
    EXPECT_TRUE(reached == "masu" || reached == "ます") << "after " << stalledMs << " ms: " << reached;

    ASSERT_TRUE(Joined()) << "with the input method again after " << stalledMs << " ms";
    taken.clear();
    ImmSetOpenStatus(context, TRUE);
    ASSERT_TRUE(ComposeKa()) << "composing again after " << stalledMs << " ms";
    Key(XK_Return);
    WaitForTheCommit();
    EXPECT_EQ(std::vector<std::string>{"か"}, taken);
}

INSTANTIATE_TEST_SUITE_P(Stalls, X11InputMethodStalledEngineTest, ::testing::Values(22000, 35000),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "For" + std::to_string(info.param / 1000) + "Seconds";
                         });

class X11InputMethodLateTest : public X11InputMethodTest {
protected:
    X11InputMethodLateTest() { inputMethodFirst = false; }
};

// The input method started after the program: typed keys are plain until it comes, then compose.
TEST_F(X11InputMethodLateTest, AnInputMethodStartedAfterTheProgramIsJoined)
{
    EXPECT_EQ(X11InputMethod::Style::Absent, X11InputMethod::Get().CurrentStyle());
    Key(XK_a);
    ASSERT_EQ(1, Count(top, WM_CHAR));
    ASSERT_TRUE(inputMethod.Start(server.Name(), scratch.Host()));
    ASSERT_TRUE(Joined()) << "the program joined the input method";
    ComposeAndCommit("nihongo");
    EXPECT_EQ("にほんご", composedWhileTyping);
    EXPECT_EQ(std::vector<std::string>{"にほんご"}, taken);
}

// A server that takes the name and never answers, as one does that is stopped or dies while it
// starts: the program is freed from waiting for it, typing goes on with plain keys, and a real
// server that comes later is joined and composes.
class X11InputMethodSilentTest : public X11InputMethodTest,
                                 public ::testing::WithParamInterface<SilentInputMethodServer::Answers> {
protected:
    X11InputMethodSilentTest() { inputMethodFirst = false; }
    void SetUp() override
    {
        X11InputMethodWatch::SetPatienceForTesting(500);
        X11InputMethodTest::SetUp();
    }
    void TearDown() override
    {
        silent.Stop();
        X11InputMethodTest::TearDown();
        X11InputMethodWatch::SetPatienceForTesting(3000);
    }
    SilentInputMethodServer silent;
};

TEST_P(X11InputMethodSilentTest, TypingGoesOnAndARealServerIsJoinedAfterIt)
{
    ASSERT_TRUE(silent.Start(server.Name(), GetParam()));
    // The program sees the server come, asks it and is freed from waiting for its answer. It
    // asks whether the server answers again, and one that answers that question is joined
    // again, a few times at most; then it is left alone, not asked round after round.
    int questions = 0;
    for (int steady = 0, waited = 0; steady < 1500 && waited < 8000; waited += 100) {
        Settle(100);
        steady = silent.questions.load() == questions ? steady + 100 : 0;
        questions = silent.questions.load();
    }
    EXPECT_GT(questions, 0) << "the program asked the silent server";
    Settle(2500);
    EXPECT_EQ(questions, silent.questions.load()) << "asked again and again";
    EXPECT_EQ(X11InputMethod::Style::Absent, X11InputMethod::Get().CurrentStyle());
    ImmSetOpenStatus(context, TRUE);
    log.clear();
    Key(XK_a);
    ASSERT_EQ(1, Count(top, WM_CHAR)) << "a plain key while the silent server holds the name";
    EXPECT_EQ(WPARAM('a'), Find(top, WM_CHAR)->wParam);

    // What was sent to free the program answers no later call: the real server is joined.
    silent.Stop();
    ASSERT_TRUE(inputMethod.Start(server.Name(), scratch.Host()));
    ASSERT_TRUE(Joined()) << "the program joined the real input method after the silent one";
    ImmSetOpenStatus(context, FALSE);
    ComposeAndCommit("kana");
    EXPECT_EQ(std::vector<std::string>{"かな"}, taken);
}

INSTANTIATE_TEST_SUITE_P(Answers, X11InputMethodSilentTest,
                         ::testing::Values(SilentInputMethodServer::Answers::Nothing,
                                           SilentInputMethodServer::Answers::SelectionsOnly),
                         [](const ::testing::TestParamInfo<SilentInputMethodServer::Answers>& info) {
                             return info.param == SilentInputMethodServer::Answers::Nothing
                                        ? std::string("NothingAtAll")
                                        : std::string("OnlyItsSelections");
                         });

}  // namespace
