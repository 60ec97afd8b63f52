// The queue: sending and posting, Win32's retrieval order, idle, quit, timers on the virtual
// clock, key states, character translation and the message-filter hook.
#include "tests/platform/WindowFixture.h"

using pn::testing::AdvanceClock;
using pn::testing::RunUntilIdle;

namespace {

// Removes and dispatches what is waiting, and returns the message numbers in the order they came.
// WM_QUIT is recorded but not dispatched, and it ends the loop. The limit of 50 keeps a message
// that comes again and again, such as WM_PAINT for a window that is never validated, from holding
// the test forever.
std::vector<UINT> Drain(HWND filter = nullptr)
{
    std::vector<UINT> got;
    MSG msg;
    while (PeekMessageA(&msg, filter, 0, 0, PM_REMOVE) && got.size() < 50) {
        got.push_back(msg.message);
        if (msg.message == WM_QUIT) break;
        DispatchMessageA(&msg);
    }
    return got;
}

}  // namespace

TEST_F(WindowTest, SendCallsTheProcedureAtOncePostWaitsForTheQueue)
{
    HWND top = TopLevel();
    // An entry in answers replaces the window's reply to that message: here 21 sent comes back as
    // 42.
    answers[WM_USER] = [](HWND, WPARAM wParam, LPARAM) { return LRESULT(wParam * 2); };
    // Creating the window delivers messages of its own. They are dropped so that the comparison
    // below sees only what the test sends.
    log.clear();
    PostMessageA(top, WM_USER + 1, 0, 0);
    EXPECT_EQ(SendMessageA(top, WM_USER, 21, 0), 42);
    // WM_USER + 1 was posted before the send and is still in the queue, so only the sent message
    // has reached the procedure.
    EXPECT_EQ(Messages(top), (std::vector<UINT>{WM_USER}));
    PostMessageA(top, WM_USER + 2, 0, 0);
    EXPECT_EQ(Drain(), (std::vector<UINT>{WM_USER + 1, WM_USER + 2})) << "posted messages keep their order";
}

TEST_F(WindowTest, RetrievalOrderIsPostedQuitInputPaintThenTimer)
{
    HWND top = TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    // Handles what showing the window has queued, so that the order below holds only the messages
    // made here.
    RunUntilIdle();
    SetTimer(top, 1, 100, nullptr);
    // The timer falls due exactly at its 100 ms. From here the sources are set off roughly in
    // reverse of the order expected, so that the order of arrival cannot pass for the order of
    // retrieval.
    AdvanceClock(100);
    InvalidateRect(top, nullptr, FALSE);
    pn::testing::PressKey('A');
    PostMessageA(top, WM_USER, 0, 0);
    PostQuitMessage(3);
    MSG msg;
    std::vector<UINT> got;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        got.push_back(msg.message);
        // PeekMessageA returns nonzero for WM_QUIT too, so the loop goes on and picks up the
        // input, paint and timer that rank after it.
        if (msg.message == WM_QUIT) EXPECT_EQ(msg.wParam, 3u);
        else DispatchMessageA(&msg);
    }
    // One PressKey gives both key messages. There is no WM_CHAR, because this loop does not call
    // TranslateMessage.
    EXPECT_EQ(got, (std::vector<UINT>{WM_USER, WM_QUIT, WM_KEYDOWN, WM_KEYUP, WM_PAINT, WM_TIMER}));
}

TEST_F(WindowTest, PeekWithoutRemovingLeavesTheMessage)
{
    HWND top = TopLevel();
    PostMessageA(top, WM_USER, 5, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    // The second peek still finds the posted message with its wParam of 5, and the third finds
    // nothing.
    EXPECT_EQ(msg.wParam, 5u);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    PostMessageA(top, WM_USER, 0, 0);
    // Posted to no window, so it belongs to the thread and comes back with a null hwnd. The range
    // of one message number passes over the earlier WM_USER, which the peek filtered by window
    // then collects.
    PostMessageA(nullptr, WM_USER + 1, 0, 0);
    EXPECT_TRUE(PeekMessageA(&msg, nullptr, WM_USER + 1, WM_USER + 1, PM_REMOVE)) << "a range skips earlier messages";
    EXPECT_EQ(msg.hwnd, nullptr);
    EXPECT_TRUE(PeekMessageA(&msg, top, 0, 0, PM_REMOVE));
}

TEST_F(WindowTest, GetMessageEndsTheLoopOnQuitAfterThePostedMessages)
{
    HWND top = TopLevel();
    PostMessageA(top, WM_USER, 0, 0);
    PostQuitMessage(9);
    MSG msg;
    EXPECT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, UINT(WM_USER));
    // GetMessageA returns zero for WM_QUIT but still fills in msg, so the exit code can be read
    // from wParam.
    EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, UINT(WM_QUIT));
    EXPECT_EQ(msg.wParam, 9u);
}

TEST_F(WindowTest, ThePaintMessageComesOnlyAfterEverythingElseAndIsCoalesced)
{
    HWND top = TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    RunUntilIdle();
    log.clear();
    // Two areas that do not touch. The update rectangle is the box around both, from 0,0 to 60,60,
    // hence the right edge of 60.
    RECT a{0, 0, 10, 10}, b{50, 50, 60, 60};
    InvalidateRect(top, &a, FALSE);
    InvalidateRect(top, &b, FALSE);
    PostMessageA(top, WM_USER, 0, 0);
    RECT update;
    EXPECT_TRUE(GetUpdateRect(top, &update, FALSE));
    EXPECT_EQ(update.right, 60);
    RunUntilIdle();
    // Two invalidations give one WM_PAINT, and it comes after the posted message although they
    // were made first.
    EXPECT_EQ(Messages(top), (std::vector<UINT>{WM_USER, WM_PAINT}));
    EXPECT_FALSE(GetUpdateRect(top, &update, FALSE));
}

TEST_F(WindowTest, AWindowThatNeverValidatesKeepsGettingPaint)
{
    HWND top = TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    // The reply neither calls BeginPaint nor validates, so the update region stays and another
    // WM_PAINT is always due. The limit of 5 passed to RunUntilIdle is what stops the run.
    answers[WM_PAINT] = [](HWND, WPARAM, LPARAM) { return LRESULT(0); };
    EXPECT_EQ(RunUntilIdle(5), 5);
    answers.clear();
    RunUntilIdle();
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) << "DefWindowProc validates";
    (void)top;
}

TEST_F(WindowTest, TimersFollowTheVirtualClockAndAreCoalesced)
{
    HWND top = TopLevel();
    ASSERT_TRUE(SetTimer(top, 1, 800, nullptr));
    RunUntilIdle();
    // One millisecond short of the period, so nothing may arrive yet; the next step reaches 800
    // exactly.
    AdvanceClock(799);
    RunUntilIdle();
    EXPECT_EQ(Count(top, WM_TIMER), 0);
    AdvanceClock(1);
    RunUntilIdle();
    EXPECT_EQ(Count(top, WM_TIMER), 1);
    EXPECT_EQ(Find(top, WM_TIMER)->wParam, 1u);
    // Six periods of 800 ms fit into 5000, but they pass before the queue is read, so the count
    // rises by one only.
    AdvanceClock(5000);
    RunUntilIdle();
    EXPECT_EQ(Count(top, WM_TIMER), 2) << "a late timer gives one message";
    // Setting id 1 again replaces the running timer instead of adding another. A single KillTimer
    // therefore removes it, and the second one fails.
    SetTimer(top, 1, 100, nullptr);
    ASSERT_TRUE(KillTimer(top, 1));
    AdvanceClock(1000);
    RunUntilIdle();
    EXPECT_EQ(Count(top, WM_TIMER), 2);
    EXPECT_FALSE(KillTimer(top, 1));
}

namespace {
// A timer procedure is a plain function and cannot capture the test's locals, so it reports
// through these variables. Tests set the count to zero before they use it.
int timerCalls = 0;
HWND timerWindow = nullptr;
void CountTimer(HWND hwnd, UINT message, UINT_PTR, DWORD)
{
    EXPECT_EQ(message, UINT(WM_TIMER));
    timerWindow = hwnd;
    ++timerCalls;
}
}  // namespace

TEST_F(WindowTest, ATimerProcedureIsCalledInsteadOfTheWindow)
{
    HWND top = TopLevel();
    timerCalls = 0;
    SetTimer(top, 0, 60000, &CountTimer);
    // A timer without a window gets its id from the system, and that returned id is what KillTimer
    // needs later.
    UINT_PTR threadTimer = SetTimer(nullptr, 0, 1000, &CountTimer);
    EXPECT_NE(threadTimer, 0u);
    pn::testing::RunFor(60000);
    // RunFor handles timers as the clock passes them, so none are merged: 60 calls from the 1000
    // ms timer and one from the 60000 ms timer make 61.
    EXPECT_EQ(timerCalls, 61);
    EXPECT_EQ(Count(top, WM_TIMER), 0);
    EXPECT_TRUE(KillTimer(nullptr, threadTimer));

    // A posted WM_TIMER naming some procedure never reaches it.
    timerCalls = 0;
    PostMessageA(top, WM_TIMER, 7, reinterpret_cast<LPARAM>(&CountTimer));
    RunUntilIdle();
    EXPECT_EQ(timerCalls, 0);
    // The posted message reaches the window as an ordinary one. It is the only one counted, since
    // the real timers went to the procedure.
    EXPECT_EQ(Count(top, WM_TIMER), 1);
}

TEST_F(WindowTest, WaitingMovesTheClockToTheNextTimer)
{
    HWND top = TopLevel();
    SetTimer(top, 1, 5000, nullptr);
    MSG msg;
    // With nothing queued, GetMessageA moves the virtual clock on to the next timer instead of
    // really waiting. The clock therefore reads 5000 afterwards.
    EXPECT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, UINT(WM_TIMER));
    EXPECT_EQ(pn::testing::Clock(), 5000u);
    KillTimer(top, 1);
    // With the timer gone nothing could ever wake the wait, so GetMessageA returns FALSE here
    // without any PostQuitMessage.
    EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0)) << "nothing can arrive: the loop ends";
}

TEST_F(WindowTest, KeyStateFollowsTheRetrievedMessages)
{
    HWND top = TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    RunUntilIdle();
    pn::testing::KeyDown(VK_SHIFT);
    // The asynchronous state changes as soon as the key goes down. GetKeyState changes only when
    // the key message is taken from the queue.
    EXPECT_TRUE(GetAsyncKeyState(VK_SHIFT) & 0x8000);
    EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000) << "not yet retrieved";
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, top);
    EXPECT_TRUE(GetKeyState(VK_SHIFT) & 0x8000);
    pn::testing::KeyUp(VK_SHIFT);
    RunUntilIdle();
    EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000);
    // Sets the state directly, with no message to retrieve, so GetKeyState sees it at once.
    pn::testing::SetKeyState(VK_CONTROL, true);
    EXPECT_TRUE(GetKeyState(VK_CONTROL) & 0x8000);
    pn::testing::MouseDown(pn::testing::ScreenPoint(top, 5, 5));
    RunUntilIdle();
    // The wParam of a mouse message combines the button with the modifier keys held, here Control
    // from the state set above. No MouseUp follows, so the button still counts as down.
    EXPECT_EQ(Find(top, WM_LBUTTONDOWN)->wParam, WPARAM(MK_LBUTTON | MK_CONTROL));
    EXPECT_TRUE(GetKeyState(VK_LBUTTON) & 0x8000);
}

TEST_F(WindowTest, TranslationMakesCharactersAndSplitsDoubleByteOnes)
{
    HWND top = TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    RunUntilIdle();
    log.clear();
    pn::testing::PressKey('A');
    pn::testing::PressKeyWith('B', {VK_SHIFT});
    pn::testing::PressKeyWith('C', {VK_CONTROL});
    pn::testing::TypeText("x漢");
    RunUntilIdle();
    std::vector<WPARAM> chars;
    for (const Delivered& d : log)
        if (d.hwnd == top && d.message == WM_CHAR) chars.push_back(d.wParam);
    // The character is two bytes long in the source encoding and arrives as two WM_CHAR messages.
    // The BYTE casts keep bytes above 127 from turning into huge values by sign extension.
    const char* kanji = "漢";
    // The key A without Shift gives the small letter, Shift with B the capital, and Control with C
    // the control character 3.
    EXPECT_EQ(chars, (std::vector<WPARAM>{'a', 'B', 3, 'x', BYTE(kanji[0]), BYTE(kanji[1])}));
}

TEST_F(WindowTest, AltKeysBecomeSystemKeysAndAltF4Closes)
{
    HWND top = TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    RunUntilIdle();
    log.clear();
    pn::testing::PressKeyWith(VK_F4, {VK_MENU});
    RunUntilIdle();
    // Points into the log, so nothing may be delivered between the search and the checks below.
    const Delivered* key = nullptr;
    for (const Delivered& d : log)
        if (d.message == WM_SYSKEYDOWN && d.wParam == VK_F4) key = &d;
    ASSERT_TRUE(key);
    // Bit 29 of lParam is the context code, set when Alt is held during the key press.
    EXPECT_TRUE(key->lParam & (LPARAM(1) << 29));
    EXPECT_FALSE(IsWindow(top)) << "WM_SYSCOMMAND SC_CLOSE, WM_CLOSE, DestroyWindow";
}

TEST_F(WindowTest, AltAloneAsksForTheMenuAltWithAKeyDoesNot)
{
    HWND top = TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    RunUntilIdle();
    std::vector<std::pair<WPARAM, LPARAM>> commands;
    // Recording the command and returning 0 keeps it from DefWindowProc, so no menu loop starts to
    // swallow the keys that follow.
    answers[WM_SYSCOMMAND] = [&](HWND, WPARAM wParam, LPARAM lParam) {
        commands.emplace_back(wParam, lParam);
        return LRESULT(0);
    };
    pn::testing::PressKey(VK_MENU);
    RunUntilIdle();
    pn::testing::PressKeyWith(VK_F6, {VK_MENU});
    RunUntilIdle();
    pn::testing::PressKeyWith('F', {VK_MENU});
    RunUntilIdle();
    // Alt alone asks for the menu with 0, and Alt with F asks with the small letter. Alt with F6
    // adds nothing, neither for F6 nor for the release of Alt.
    EXPECT_EQ(commands, (std::vector<std::pair<WPARAM, LPARAM>>{{SC_KEYMENU, 0}, {SC_KEYMENU, 'f'}}));
    (void)top;
}

namespace {
HHOOK firstHook = nullptr;
HHOOK secondHook = nullptr;
// The order in which the hooks ran: 1 for OlderHook, 2 for NewerHook. One test stores the hook
// codes here instead.
std::vector<int> hookCalls;
// Swallows F1, but only when a dialog offers it. A nonzero result makes CallMsgFilterA return
// TRUE; other messages go down the chain.
LRESULT OlderHook(int code, WPARAM wParam, LPARAM lParam)
{
    hookCalls.push_back(1);
    auto* msg = reinterpret_cast<MSG*>(lParam);
    if (code == MSGF_DIALOGBOX && msg->message == WM_KEYDOWN && msg->wParam == VK_F1) return 1;
    return CallNextHookEx(firstHook, code, wParam, lParam);
}
LRESULT NewerHook(int code, WPARAM wParam, LPARAM lParam)
{
    hookCalls.push_back(2);
    return CallNextHookEx(secondHook, code, wParam, lParam);
}
}  // namespace

TEST_F(WindowTest, TheMessageFilterHookChainRunsNewestFirst)
{
    // The order of installation matters: the hook set last stands at the head of the chain and
    // runs first.
    firstHook = SetWindowsHookExA(WH_MSGFILTER, &OlderHook, nullptr, 0);
    secondHook = SetWindowsHookExA(WH_MSGFILTER, &NewerHook, nullptr, 0);
    ASSERT_TRUE(firstHook && secondHook);
    MSG f1{nullptr, WM_KEYDOWN, VK_F1, 0, 0, {0, 0}};
    MSG other{nullptr, WM_KEYDOWN, 'A', 0, 0, {0, 0}};
    hookCalls.clear();
    EXPECT_TRUE(CallMsgFilterA(&f1, MSGF_DIALOGBOX));
    EXPECT_EQ(hookCalls, (std::vector<int>{2, 1}));
    // Neither another key in a dialog nor F1 in a menu meets both conditions of OlderHook, so both
    // calls return FALSE.
    EXPECT_FALSE(CallMsgFilterA(&other, MSGF_DIALOGBOX));
    EXPECT_FALSE(CallMsgFilterA(&f1, MSGF_MENU));
    EXPECT_EQ(SetWindowsHookExA(3, &OlderHook, nullptr, 0), nullptr) << "only the message filter";
}

TEST_F(WindowTest, TheLayersMoveLoopOffersItsMessagesToTheHook)
{
    HWND top = TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    RunUntilIdle();
    // The lambda captures nothing, so it can serve as a hook procedure. It returns 0, which lets
    // the move loop handle the message as usual.
    firstHook = SetWindowsHookExA(WH_MSGFILTER, [](int code, WPARAM, LPARAM) -> LRESULT {
        hookCalls.push_back(code);
        return 0;
    }, nullptr, 0);
    hookCalls.clear();
    RECT before;
    GetWindowRect(top, &before);
    // A point inside the caption, where pressing the button starts a move of the window.
    POINT caption{before.left + 60, before.top + 10};
    // The whole gesture is queued before the queue runs. The move loop takes its messages from the
    // queue itself and needs to find the release there to end.
    pn::testing::MouseDown(caption);
    pn::testing::MouseMove(POINT{caption.x + 30, caption.y + 40});
    pn::testing::MouseUp(POINT{caption.x + 30, caption.y + 40});
    RunUntilIdle();
    RECT after;
    GetWindowRect(top, &after);
    EXPECT_EQ(after.left, before.left + 30);
    EXPECT_EQ(after.top, before.top + 40);
    // Without this check an empty list would pass the loop below, although the hook had never been
    // called.
    ASSERT_FALSE(hookCalls.empty());
    for (int code : hookCalls) EXPECT_EQ(code, MSGF_MOVE);
    EXPECT_EQ(GetCapture(), nullptr);
}
