// Mouse and keyboard routing: hit testing, cursor, parent notification, mouse activation,
// double clicks, capture, keys to the focus window, disabled windows.
#include "tests/platform/WindowFixture.h"

using pn::testing::Click;
using pn::testing::RunUntilIdle;
using pn::testing::ScreenPoint;
using Steps = std::vector<std::pair<HWND, UINT>>;

TEST_F(WindowTest, APressOnAChildGoesThroughHitTestNotifyActivateAndCursor)
{
    HWND top = TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND panel = Child(top, RECT{0, 0, 200, 200});
    HWND button = Child(panel, RECT{20, 30, 120, 80}, 7);
    RunUntilIdle();
    // Creating and showing the windows has already been pumped through, so the log holds only what
    // the press causes.
    log.clear();
    pn::testing::MouseDown(ScreenPoint(button, 5, 6));
    RunUntilIdle();
    // The button is two levels deep, which shows the climb: WM_PARENTNOTIFY goes to its ancestors
    // only, while WM_MOUSEACTIVATE and WM_SETCURSOR start at the button and pass up to the top
    // level through default handling. The press itself comes last and stays with the button.
    EXPECT_EQ(Sequence({WM_NCHITTEST, WM_PARENTNOTIFY, WM_MOUSEACTIVATE, WM_SETCURSOR, WM_LBUTTONDOWN}),
              (Steps{{button, WM_NCHITTEST},
                     {panel, WM_PARENTNOTIFY},
                     {top, WM_PARENTNOTIFY},
                     {button, WM_MOUSEACTIVATE},
                     {panel, WM_MOUSEACTIVATE},
                     {top, WM_MOUSEACTIVATE},
                     {button, WM_SETCURSOR},
                     {panel, WM_SETCURSOR},
                     {top, WM_SETCURSOR},
                     {button, WM_LBUTTONDOWN}}));
    const Delivered* notify = Find(panel, WM_PARENTNOTIFY);
    EXPECT_EQ(LOWORD(notify->wParam), WM_LBUTTONDOWN);
    // The press is at (5, 6) in the button, whose corner is at (20, 30) in the panel, giving (25,
    // 36).
    EXPECT_EQ(GET_X_LPARAM(notify->lParam), 25) << "in the parent's client coordinates";
    EXPECT_EQ(GET_Y_LPARAM(notify->lParam), 36);
    const Delivered* activate = Find(button, WM_MOUSEACTIVATE);
    // wParam names the top-level window that would be activated, not the button. lParam packs the
    // hit code in its low word and the mouse message in its high word.
    EXPECT_EQ(HWND(activate->wParam), top);
    EXPECT_EQ(LOWORD(activate->lParam), HTCLIENT);
    EXPECT_EQ(HIWORD(activate->lParam), WM_LBUTTONDOWN);
    const Delivered* down = Find(button, WM_LBUTTONDOWN);
    EXPECT_EQ(down->wParam, WPARAM(MK_LBUTTON));
    EXPECT_EQ(GET_X_LPARAM(down->lParam), 5);
    EXPECT_EQ(GET_Y_LPARAM(down->lParam), 6);
}

TEST_F(WindowTest, MouseActivateAnswersDecideActivationAndWhetherThePressIsEaten)
{
    HWND main = TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 400, 400});
    HWND tool = TopLevel(WS_POPUP | WS_CAPTION | WS_VISIBLE, RECT{500, 100, 700, 300});
    SetActiveWindow(main);
    RunUntilIdle();
    struct Case {
        LRESULT answer;
        bool activates;
        bool delivered;
    } cases[] = {{MA_NOACTIVATE, false, true}, {MA_ACTIVATEANDEAT, true, false}, {MA_ACTIVATE, true, true}};
    for (const Case& c : cases) {
        // A case may leave `tool` active, so `main` is made active again; otherwise the next case
        // could not tell whether its own click activated anything.
        SetActiveWindow(main);
        answers[WM_MOUSEACTIVATE] = [&](HWND, WPARAM, LPARAM) { return c.answer; };
        log.clear();
        Click(ScreenPoint(tool, 10, 10));
        RunUntilIdle();
        EXPECT_EQ(GetActiveWindow() == tool, c.activates) << c.answer;
        EXPECT_EQ(Count(tool, WM_LBUTTONDOWN) == 1, c.delivered) << c.answer;
        // MA_ACTIVATEANDEAT swallows the press alone, so a window can see a release without having
        // seen its press.
        EXPECT_EQ(Count(tool, WM_LBUTTONUP), 1) << "the release always comes";
        if (c.activates) {
            EXPECT_EQ(LOWORD(Find(tool, WM_ACTIVATE)->wParam), WA_CLICKACTIVE);
        }
    }
}

TEST_F(WindowTest, DoubleClicksOnlyForClassesThatAskForThem)
{
    HWND top = TopLevel(WS_POPUP | WS_VISIBLE, RECT{0, 0, 400, 400});
    HWND plain = Child(top, RECT{0, 0, 100, 100}, 1);
    HWND doubled = Child(top, RECT{200, 0, 300, 100}, 2, WS_CHILD | WS_VISIBLE, kDoubleClickClass);
    RunUntilIdle();
    // The second click is one pixel off and still counts as the same place. The clock stands still
    // throughout, yet the first click on `doubled` does not pair with the last one on `plain`,
    // since it falls on another window about 190 pixels away.
    for (HWND target : {plain, doubled}) {
        Click(ScreenPoint(target, 10, 10));
        Click(ScreenPoint(target, 11, 10));
    }
    RunUntilIdle();
    EXPECT_EQ(Count(plain, WM_LBUTTONDOWN), 2);
    EXPECT_EQ(Count(plain, WM_LBUTTONDBLCLK), 0);
    EXPECT_EQ(Count(doubled, WM_LBUTTONDOWN), 1);
    EXPECT_EQ(Count(doubled, WM_LBUTTONDBLCLK), 1);
    log.clear();
    // No time has passed since the double click, yet this press must not count as another one: a
    // double click uses up its pair, and a third press starts afresh.
    Click(ScreenPoint(doubled, 10, 10));
    pn::testing::AdvanceClock(600);
    Click(ScreenPoint(doubled, 10, 10));
    RunUntilIdle();
    EXPECT_EQ(Count(doubled, WM_LBUTTONDBLCLK), 0) << "too slow";
}

TEST_F(WindowTest, NonClientPressesArriveWithHitCodeAndScreenPoint)
{
    HWND top = TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 500, 400});
    RunUntilIdle();
    // Answering 0 keeps default handling, which on Win32 starts moving the window, from acting on
    // the caption press.
    answers[WM_NCLBUTTONDOWN] = [](HWND, WPARAM, LPARAM) { return LRESULT(0); };
    log.clear();
    pn::testing::MouseDown(POINT{200, 110});
    pn::testing::MouseUp(POINT{200, 110});
    // The second press alone makes the double click; its release is not needed.
    pn::testing::MouseDown(POINT{200, 110});
    RunUntilIdle();
    const Delivered* down = Find(top, WM_NCLBUTTONDOWN);
    ASSERT_TRUE(down);
    // Unlike client messages, wParam carries the hit code instead of the button state, and lParam
    // stays in screen coordinates: 200, not an offset from the window's left edge at 100.
    EXPECT_EQ(down->wParam, WPARAM(HTCAPTION));
    EXPECT_EQ(GET_X_LPARAM(down->lParam), 200);
    EXPECT_EQ(Count(top, WM_NCLBUTTONDBLCLK), 1) << "non-client double clicks always";
    EXPECT_EQ(Count(top, WM_LBUTTONDOWN), 0);
}

TEST_F(WindowTest, TheCaptureGetsEveryMoveWithSignedClientCoordinates)
{
    HWND top = TopLevel(WS_POPUP | WS_VISIBLE, RECT{100, 100, 400, 400});
    HWND view = Child(top, RECT{50, 50, 150, 150});
    RunUntilIdle();
    SetCapture(view);
    EXPECT_EQ(GetCapture(), view);
    log.clear();
    pn::testing::MouseMove(POINT{10, 20});
    RunUntilIdle();
    const Delivered* move = Find(view, WM_MOUSEMOVE);
    ASSERT_TRUE(move);
    // The view's corner is at 100 + 50 = 150 on the screen, so the move arrives as (-140, -130).
    // GET_X_LPARAM keeps the sign, where LOWORD would read 65396.
    EXPECT_EQ(GET_X_LPARAM(move->lParam), 10 - 150);
    EXPECT_EQ(GET_Y_LPARAM(move->lParam), 20 - 150);
    // The pointer is far outside the view, yet the code is HTCLIENT: with the capture set, the
    // position is not hit tested.
    EXPECT_EQ(LOWORD(Find(view, WM_SETCURSOR)->lParam), HTCLIENT);
    POINT cursor;
    GetCursorPos(&cursor);
    EXPECT_EQ(cursor.x, 10);
    ReleaseCapture();
    // Counted without running the queue first, because ReleaseCapture sends this message directly.
    EXPECT_EQ(Count(view, WM_CAPTURECHANGED), 1);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(WindowTest, KeysGoToTheFocusWindowOrAsSystemKeysToTheActiveOne)
{
    HWND top = TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND field = Child(top, RECT{0, 0, 10, 10});
    SetFocus(field);
    RunUntilIdle();
    log.clear();
    pn::testing::PressKey(VK_NEXT);
    RunUntilIdle();
    // Page Down has no character, so nothing comes between press and release.
    EXPECT_EQ(Messages(field), (std::vector<UINT>{WM_KEYDOWN, WM_KEYUP}));
    EXPECT_EQ(Find(field, WM_KEYDOWN)->wParam, WPARAM(VK_NEXT));
    // Bit 31 of lParam is the transition state, set when a key is released.
    EXPECT_TRUE(Find(field, WM_KEYUP)->lParam & (LPARAM(1) << 31));
    // With no focus window, keys go to the active window as system messages, although Alt is not
    // held. The log is cleared afterwards so that the focus change stays out of the exact
    // comparison.
    SetFocus(nullptr);
    log.clear();
    pn::testing::PressKey('Q');
    RunUntilIdle();
    EXPECT_EQ(Messages(top), (std::vector<UINT>{WM_SYSKEYDOWN, WM_SYSCHAR, WM_SYSKEYUP}));
}

TEST_F(WindowTest, ADisabledTopLevelTakesNoInputAndAPressBeeps)
{
    HWND top = TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND field = Child(top, RECT{0, 0, 50, 50});
    // The focus is set before disabling, so the key press has a window it would otherwise reach.
    SetFocus(field);
    RunUntilIdle();
    EnableWindow(top, FALSE);
    log.clear();
    // The count runs on across tests, so only the difference is compared: one beep for the press,
    // none for the release or the key.
    int beeps = pn::testing::BeepCount();
    Click(ScreenPoint(field, 5, 5));
    pn::testing::PressKey('A');
    RunUntilIdle();
    EXPECT_EQ(pn::testing::BeepCount(), beeps + 1);
    EXPECT_EQ(Count(nullptr, WM_LBUTTONDOWN), 0);
    EXPECT_EQ(Count(nullptr, WM_KEYDOWN), 0);
    const Delivered* cursor = Find(top, WM_SETCURSOR);
    ASSERT_TRUE(cursor);
    // HTERROR is negative, and LOWORD yields it as a large unsigned value; the cast to SHORT
    // restores the sign. The message goes to the disabled top level although the click was over
    // its child.
    EXPECT_EQ(SHORT(LOWORD(cursor->lParam)), HTERROR);
}

TEST_F(WindowTest, ATransparentWindowPassesTheMouseToTheWindowBelow)
{
    HWND top = TopLevel(WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 300});
    HWND radio = Child(top, RECT{15, 15, 40, 30}, 2);
    HWND label = Child(top, RECT{10, 10, 100, 40}, 1);
    ASSERT_EQ(GetTopWindow(top), label) << "the frame lies above the control";
    RunUntilIdle();
    // Only the label is transparent; the others answer by default. (20, 20) lies in both label and
    // radio, so the radio gets it. (80, 35) lies in the label alone, so it falls through to the
    // parent.
    answers[WM_NCHITTEST] = [label](HWND hwnd, WPARAM w, LPARAM l) {
        return hwnd == label ? LRESULT(HTTRANSPARENT) : DefWindowProcA(hwnd, WM_NCHITTEST, w, l);
    };
    log.clear();
    Click(POINT{20, 20});
    pn::testing::AdvanceClock(1000);
    Click(POINT{80, 35});
    RunUntilIdle();
    EXPECT_EQ(Count(label, WM_LBUTTONDOWN), 0);
    EXPECT_EQ(Count(radio, WM_LBUTTONDOWN), 1) << "a sibling underneath";
    EXPECT_EQ(Count(top, WM_LBUTTONDOWN), 1) << "else the parent";
}

TEST_F(WindowTest, TheClassCursorIsSetOnTheClientArea)
{
    HWND top = TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    RunUntilIdle();
    // Cleared first, so the arrow found below can only come from the move.
    SetCursor(nullptr);
    pn::testing::MouseMove(ScreenPoint(top, 10, 10));
    RunUntilIdle();
    EXPECT_EQ(pn::testing::CurrentCursor(), LoadCursorA(nullptr, IDC_ARROW));
    RECT window;
    GetWindowRect(top, &window);
    // One pixel in from the left edge at half height is the sizing border, where the cursor
    // follows the hit code and not the class.
    pn::testing::MouseMove(POINT{window.left + 1, (window.top + window.bottom) / 2});
    RunUntilIdle();
    EXPECT_EQ(pn::testing::CurrentCursor(), LoadCursorA(nullptr, IDC_SIZEWE));
    // 1 is not the number of a predefined cursor, so there is nothing to load without a module.
    EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(1)), nullptr);
}

TEST_F(WindowTest, TheCloseBoxClosesOnReleaseOverIt)
{
    HWND top = TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 500, 400});
    RunUntilIdle();
    // Comes to (486, 113). The hit test below confirms that this is on the close box, so a change
    // of frame sizes fails there and not in the click checks.
    POINT box{500 - 4 - 2 - 8, 100 + 4 + 2 + 7};
    LRESULT hit = SendMessageA(top, WM_NCHITTEST, 0, MAKELPARAM(box.x, box.y));
    ASSERT_EQ(hit, HTCLOSE);
    pn::testing::MouseDown(box);
    pn::testing::MouseMove(POINT{300, 300});
    pn::testing::MouseUp(POINT{300, 300});
    RunUntilIdle();
    EXPECT_TRUE(IsWindow(top)) << "released elsewhere";
    pn::testing::AdvanceClock(1000);  // not a double click
    Click(box);
    RunUntilIdle();
    EXPECT_FALSE(IsWindow(top));
}

TEST_F(WindowTest, CaptionDoubleClickAndCaptionButtonsChangeTheShowState)
{
    HWND top = TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 500, 400});
    RunUntilIdle();
    Click(POINT{200, 110});
    Click(POINT{200, 110});
    RunUntilIdle();
    EXPECT_TRUE(IsZoomed(top)) << "a caption double click maximises";
    // Without the pause, the coming click on the maximise box could pair with the clicks before
    // it.
    pn::testing::AdvanceClock(1000);
    RECT window;
    GetWindowRect(top, &window);
    LRESULT hit = HTNOWHERE;
    POINT maxBox{};
    // Walks left from the right edge until the hit code matches, so the test depends on no button
    // position. maxBox keeps the last point tried, and the assertion below stops the test if none
    // matched.
    for (int x = window.right - 1; x > window.right - 80 && hit != HTMAXBUTTON; --x) {
        maxBox = POINT{x, window.top + 4 + 7};
        hit = SendMessageA(top, WM_NCHITTEST, 0, MAKELPARAM(maxBox.x, maxBox.y));
    }
    ASSERT_EQ(hit, HTMAXBUTTON);
    Click(maxBox);
    RunUntilIdle();
    EXPECT_FALSE(IsZoomed(top)) << "the maximise box restores a maximised window";
    GetWindowRect(top, &window);
    // The old left edge shows that the former rectangle came back, not merely that the maximised
    // state was cleared.
    EXPECT_EQ(window.left, 100);
}

TEST_F(WindowTest, TheButtonsOnAMinimisedCaptionRestoreAndMaximise)
{
    // On a minimised window the minimise button restores the normal size, while the maximise
    // button goes straight to maximised.
    struct Case {
        int button;
        bool zoomedAfter;
    } cases[] = {{HTMINBUTTON, false}, {HTMAXBUTTON, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        HWND top = TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 500, 400});
        ShowWindow(top, SW_MINIMIZE);
        RunUntilIdle();
        ASSERT_TRUE(IsIconic(top));
        RECT window;
        GetWindowRect(top, &window);
        LRESULT hit = HTNOWHERE;
        POINT box{};
        // The search covers the whole width at half height, since the minimised window is little
        // more than its caption.
        for (int x = window.right - 1; x > window.left && hit != c.button; --x) {
            box = POINT{x, (window.top + window.bottom) / 2};
            hit = SendMessageA(top, WM_NCHITTEST, 0, MAKELPARAM(box.x, box.y));
        }
        ASSERT_EQ(hit, c.button) << "the drawn button answers a press";
        Click(box);
        RunUntilIdle();
        EXPECT_FALSE(IsIconic(top));
        EXPECT_EQ(IsZoomed(top) != FALSE, c.zoomedAfter);
        // The window goes and the clock moves on, so the next case neither clicks a leftover
        // window nor completes a double click.
        DestroyWindow(top);
        pn::testing::AdvanceClock(1000);
    }
}

TEST_F(WindowTest, AWindowFilterTakesTheWindowAndItsChildren)
{
    HWND top = TopLevel();
    HWND child = Child(top, RECT{0, 0, 10, 10});
    HWND other = TopLevel();
    // Posted first, so the filtered peek has to pass over it to find the child's message. It also
    // stays queued for the last check.
    PostMessageA(other, WM_USER, 0, 0);
    PostMessageA(child, WM_USER + 1, 0, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, top, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, child);
    EXPECT_FALSE(PeekMessageA(&msg, top, 0, 0, PM_REMOVE));
    // A handle of -1 asks only for messages posted to the thread with no window, so the one still
    // waiting for `other` must not match.
    EXPECT_TRUE(PeekMessageA(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_NOREMOVE) == FALSE) << "no thread message";
    DestroyWindow(other);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) << "a destroyed window's messages go with it";
}
