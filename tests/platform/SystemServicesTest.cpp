// Metrics and colours, the bell, help requests, the layer's message box, and the test hook
// that acts inside any modal loop.
#include "tests/platform/WindowFixture.h"

using pn::testing::RunUntilIdle;

TEST_F(WindowTest, MetricsAgreeWithTheFramesTheLayerDraws)
{
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
    // No height is set aside at the screen's edge for a kanji conversion window.
    EXPECT_EQ(GetSystemMetrics(SM_CYKANJIWINDOW), 0);
    HWND top = TopLevel(WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL);
    RECT window, client;
    GetWindowRect(top, &window);
    GetClientRect(top, &client);
    POINT origin{0, 0};
    ClientToScreen(top, &origin);
    // The client origin in screen coordinates less the window's corner is the thickness of the
    // left and top borders.
    EXPECT_EQ(origin.x - window.left, GetSystemMetrics(SM_CXFRAME));
    EXPECT_EQ(origin.y - window.top, GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION));
    // A client rectangle starts at 0,0, so its right and bottom are its width and height. What
    // remains of the window's width is a frame on either side and the vertical scroll bar.
    EXPECT_EQ(window.right - window.left - client.right, 2 * GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(window.bottom - origin.y - client.bottom, GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYHSCROLL));
}

TEST_F(WindowTest, SystemColoursStartClassicAndChangesAreAnnounced)
{
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), 0xC0C0C0u);
    EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), 0x808080u);
    EXPECT_EQ(GetSysColor(COLOR_BTNTEXT), 0x000000u);
    HWND top = TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    // Creating and showing the window brings messages of its own; they are drained and forgotten
    // so that the count below starts from nothing.
    RunUntilIdle();
    log.clear();
    INT element = COLOR_BTNFACE;
    COLORREF colour = RGB(1, 2, 3);
    ASSERT_TRUE(SetSysColors(1, &element, &colour));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), colour);
    // No messages are pumped after SetSysColors, so the window must have been told by the time the
    // call returned, and just once.
    EXPECT_EQ(Count(top, WM_SYSCOLORCHANGE), 1);
}

TEST_F(WindowTest, BeepsAndHelpRequestsAreRecorded)
{
    // Only the difference is compared, so beeps from before this test do not matter.
    int before = pn::testing::BeepCount();
    MessageBeep(MB_OK);
    MessageBeep(MB_ICONHAND);
    EXPECT_EQ(pn::testing::BeepCount(), before + 2);
    EXPECT_TRUE(WinHelpA(nullptr, "Z:\\help\\pn.hlp", HELP_KEY, 5));
    ASSERT_EQ(pn::testing::HelpCalls().size(), 1u);
    EXPECT_EQ(pn::testing::HelpCalls()[0].command, UINT(HELP_KEY));
    EXPECT_EQ(pn::testing::HelpCalls()[0].file, "Z:\\help\\pn.hlp");
}

TEST_F(WindowTest, TheMessageBoxNeedsNoWindowAndTheTestAnswers)
{
    // The default answer follows the buttons: OK alone gives IDOK, Yes/No/Cancel gives IDYES.
    // AnswerMessageBoxes then replaces it for the call after it.
    EXPECT_EQ(MessageBoxA(nullptr, "メモリが足りません", "Pennaril", MB_SYSTEMMODAL | MB_ICONHAND), IDOK);
    EXPECT_EQ(MessageBoxA(nullptr, "Save?", nullptr, MB_YESNOCANCEL), IDYES) << "the first button by default";
    pn::testing::AnswerMessageBoxes(IDCANCEL);
    EXPECT_EQ(MessageBoxA(nullptr, "Save?", nullptr, MB_YESNOCANCEL), IDCANCEL);
    auto calls = pn::testing::MessageBoxCalls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].text, "メモリが足りません");
    // The type also carries MB_SYSTEMMODAL, so the icon bits are masked out before the comparison.
    EXPECT_EQ(calls[0].type & MB_ICONMASK, UINT(MB_ICONHAND));
}

TEST_F(WindowTest, ATestActsOnAWindowThatAppearsInsideAModalLoop)
{
    HWND main = TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    RunUntilIdle();
    bool done = false;
    // A modal loop of the kind dialogs run: its own GetMessage until its window goes.
    answers[WM_USER] = [&](HWND owner, WPARAM, LPARAM) {
        HWND box = CreateWindowExA(0, kClass, "Question", WS_POPUP | WS_CAPTION | WS_VISIBLE, 200, 200, 200, 100,
                                   owner, nullptr, nullptr, nullptr);
        EnableWindow(owner, FALSE);
        MSG msg;
        // IsWindow comes first: once the box is destroyed, GetMessageA could wait for a message
        // that nobody sends.
        while (IsWindow(box) && GetMessageA(&msg, nullptr, 0, 0)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        EnableWindow(owner, TRUE);
        done = true;
        return LRESULT(0);
    };
    // As a dialog does: the owner is enabled again before the box goes, so it takes the activation back.
    answers[WM_CLOSE] = [&](HWND box, WPARAM, LPARAM) {
        // A disabled window cannot be activated, so with the two calls swapped the activation
        // could not return to `main`.
        EnableWindow(main, TRUE);
        DestroyWindow(box);
        return LRESULT(0);
    };
    HWND seen = nullptr;
    // Set up before SendMessageA, which does not return until the modal loop has ended. The key
    // press leads to WM_CLOSE, whose answer destroys the box and so ends the loop.
    pn::testing::WhenWindowAppears(kClass, "Question", [&](HWND box) {
        seen = box;
        pn::testing::PressKeyWith(VK_F4, {VK_MENU});
    });
    SendMessageA(main, WM_USER, 0, 0);
    EXPECT_TRUE(done);
    ASSERT_TRUE(seen);
    EXPECT_FALSE(IsWindow(seen)) << "Alt+F4 reached the box inside its loop";
    EXPECT_EQ(GetActiveWindow(), main);
}

TEST_F(WindowTest, TheProgramsLoopEndsWhenNothingCanEverArrive)
{
    TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    MSG msg;
    int rounds = 0;
    for (;;) {
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) break;
            DispatchMessageA(&msg);
        } else {
            // The window is idle and no timer or input is pending, so a plain wait would last for
            // ever. The layer has to deliver WM_QUIT instead, which the next PeekMessageA takes.
            WaitMessage();
        }
        // Turns a loop that keeps spinning without WM_QUIT into a failure after 1000 rounds.
        ASSERT_LT(++rounds, 1000);
    }
    // The exit code carried by this WM_QUIT is 0, as for an ordinary end.
    EXPECT_EQ(msg.wParam, 0u);
}
