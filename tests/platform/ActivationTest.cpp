// Showing, activation and focus in Win32's order.
#include "tests/platform/WindowFixture.h"

using Steps = std::vector<std::pair<HWND, UINT>>;

namespace {
// The order tests compare only these messages, so sizing or painting messages in between do not
// disturb the expected lists.
const std::initializer_list<UINT> kActivation = {WM_SHOWWINDOW, WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE,
                                                 WM_KILLFOCUS,  WM_SETFOCUS};
}

TEST_F(WindowTest, ShowingATopLevelActivatesItAndGivesItTheFocus)
{
    HWND top = TopLevel();
    log.clear();
    // ShowWindow answers the visibility from before the call: FALSE here, and TRUE for the second
    // call at the end of the test.
    EXPECT_FALSE(ShowWindow(top, SW_SHOW)) << "it was hidden";
    // No window was active or focused before, so nothing is deactivated and no WM_KILLFOCUS
    // appears.
    EXPECT_EQ(Sequence(kActivation), (Steps{{top, WM_SHOWWINDOW},
                                            {top, WM_ACTIVATEAPP},
                                            {top, WM_NCACTIVATE},
                                            {top, WM_ACTIVATE},
                                            {top, WM_SETFOCUS}}));
    // The high word of wParam tells whether the window is minimised, so only the low word is
    // compared.
    EXPECT_EQ(LOWORD(Find(top, WM_ACTIVATE)->wParam), WA_ACTIVE);
    EXPECT_EQ(GetActiveWindow(), top);
    EXPECT_EQ(GetFocus(), top);
    EXPECT_TRUE(IsWindowVisible(top));
    EXPECT_TRUE(ShowWindow(top, SW_SHOW));
}

TEST_F(WindowTest, ShowNoActivateLeavesTheActiveWindowAlone)
{
    HWND first = TopLevel();
    ShowWindow(first, SW_SHOW);
    HWND popup = TopLevel(WS_POPUP | WS_BORDER);
    log.clear();
    ShowWindow(popup, SW_SHOWNOACTIVATE);
    EXPECT_EQ(Sequence(kActivation), (Steps{{popup, WM_SHOWWINDOW}}));
    EXPECT_EQ(GetActiveWindow(), first);
    EXPECT_TRUE(IsWindowVisible(popup));
}

TEST_F(WindowTest, ActivatingAnotherTopLevelDeactivatesTheFirstBeforeTheFocusMoves)
{
    HWND first = TopLevel();
    ShowWindow(first, SW_SHOW);
    HWND second = TopLevel(WS_OVERLAPPEDWINDOW, RECT{300, 300, 600, 600});
    // Shown without activation, the second window leaves the first one active, so the activation
    // below can only come from SetFocus.
    ShowWindow(second, SW_SHOWNOACTIVATE);
    HWND edit = Child(second, RECT{0, 0, 50, 20});
    log.clear();
    // Focusing a child of an inactive window has to activate its top-level window first. The
    // answer is the previous focus, which the first window received when it was shown.
    EXPECT_EQ(SetFocus(edit), first);
    // Both windows belong to the program, so no WM_ACTIVATEAPP is sent. The focus goes straight
    // from the first window to the edit, without a stop at the second window.
    EXPECT_EQ(Sequence(kActivation), (Steps{{first, WM_NCACTIVATE},
                                            {first, WM_ACTIVATE},
                                            {second, WM_NCACTIVATE},
                                            {second, WM_ACTIVATE},
                                            {first, WM_KILLFOCUS},
                                            {edit, WM_SETFOCUS}}));
    EXPECT_EQ(Find(first, WM_NCACTIVATE)->wParam, WPARAM(FALSE));
    EXPECT_EQ(LOWORD(Find(first, WM_ACTIVATE)->wParam), WA_INACTIVE);
    // Each side's message names the other window, so a handler can tell where activation or focus
    // went or came from.
    EXPECT_EQ(HWND(Find(first, WM_ACTIVATE)->lParam), second);
    EXPECT_EQ(HWND(Find(second, WM_ACTIVATE)->lParam), first);
    EXPECT_EQ(HWND(Find(first, WM_KILLFOCUS)->wParam), edit);
    EXPECT_EQ(HWND(Find(edit, WM_SETFOCUS)->wParam), first);
    EXPECT_EQ(GetActiveWindow(), second);
    EXPECT_EQ(GetFocus(), edit);
}

TEST_F(WindowTest, FocusWithinOneWindowSendsKillThenSet)
{
    HWND top = TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND a = Child(top, RECT{0, 0, 10, 10}, 1);
    HWND b = Child(top, RECT{20, 0, 30, 10}, 2);
    SetFocus(a);
    log.clear();
    EXPECT_EQ(SetFocus(b), a);
    EXPECT_EQ(Sequence(kActivation), (Steps{{a, WM_KILLFOCUS}, {b, WM_SETFOCUS}}));
    EXPECT_EQ(SetFocus(b), b) << "no messages when the focus stays";
    // Still the two messages of the first move: setting the focus where it already is logs
    // nothing.
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(WindowTest, DestroyingTheActiveWindowActivatesItsOwnerAndReleasesFocusAndCapture)
{
    HWND owner = TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    // Passing the owner as the parent of a WS_POPUP window makes it owned, not a child. Created
    // visible, it becomes the active window.
    HWND dialog = CreateWindowExA(0, kClass, "Dialog", WS_POPUP | WS_CAPTION | WS_VISIBLE, 10, 10, 100, 100, owner,
                                  nullptr, nullptr, nullptr);
    HWND field = Child(dialog, RECT{0, 0, 10, 10});
    SetFocus(field);
    SetCapture(field);
    EXPECT_EQ(GetActiveWindow(), dialog);
    log.clear();
    // The child with the focus and the capture goes down with its dialog. Both must be released on
    // the way, with one message each, and the focus must end at the owner.
    DestroyWindow(dialog);
    EXPECT_EQ(GetActiveWindow(), owner);
    EXPECT_EQ(GetFocus(), owner);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(Count(field, WM_CAPTURECHANGED), 1);
    EXPECT_EQ(Count(field, WM_KILLFOCUS), 1);
}

TEST_F(WindowTest, DestroyingTheFocusChildGivesTheFocusToItsParent)
{
    HWND top = TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND panel = Child(top, RECT{0, 0, 100, 100});
    HWND field = Child(panel, RECT{0, 0, 10, 10});
    SetFocus(field);
    DestroyWindow(field);
    // The focus goes to the direct parent, not up to the top-level window.
    EXPECT_EQ(GetFocus(), panel);
}

TEST_F(WindowTest, DisablingTheFocusWindowTakesTheFocusAway)
{
    HWND top = TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND field = Child(top, RECT{0, 0, 10, 10});
    SetFocus(field);
    log.clear();
    EXPECT_FALSE(EnableWindow(field, FALSE)) << "answers whether it was disabled before";
    // Unlike destruction, disabling hands the focus to no other window.
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(Sequence({WM_KILLFOCUS, WM_ENABLE}), (Steps{{field, WM_KILLFOCUS}, {field, WM_ENABLE}}));
    EXPECT_FALSE(IsWindowEnabled(field));
    EXPECT_TRUE(EnableWindow(field, TRUE));
    EXPECT_TRUE(IsWindowEnabled(field));
}

TEST_F(WindowTest, TheProgramLosingActivationTellsEveryTopLevel)
{
    HWND main = TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND tool = TopLevel(WS_POPUP | WS_CAPTION);
    // The tool window is visible but never active, which separates the messages every top-level
    // window gets from those of the active one.
    ShowWindow(tool, SW_SHOWNOACTIVATE);
    log.clear();
    pn::testing::SetAppActive(false);
    // Only the active window gets WM_NCACTIVATE, WM_ACTIVATE and WM_KILLFOCUS, while both windows
    // get WM_ACTIVATEAPP.
    EXPECT_EQ(Sequence(kActivation), (Steps{{main, WM_NCACTIVATE},
                                            {main, WM_ACTIVATE},
                                            {tool, WM_ACTIVATEAPP},
                                            {main, WM_ACTIVATEAPP},
                                            {main, WM_KILLFOCUS}}));
    EXPECT_EQ(Find(tool, WM_ACTIVATEAPP)->wParam, WPARAM(FALSE));
    EXPECT_EQ(GetActiveWindow(), nullptr);
    log.clear();
    pn::testing::SetAppActive(true);
    // The window that was active when the program lost activation becomes active again and takes
    // the focus back.
    EXPECT_EQ(GetActiveWindow(), main);
    EXPECT_EQ(Count(tool, WM_ACTIVATEAPP), 1);
    EXPECT_EQ(GetFocus(), main);
}

TEST_F(WindowTest, MaximiseMinimiseAndRestoreReportTheirSizeTypes)
{
    HWND top = TopLevel();
    RECT before;
    GetWindowRect(top, &before);
    log.clear();
    ShowWindow(top, SW_SHOWMAXIMIZED);
    EXPECT_TRUE(IsZoomed(top));
    EXPECT_EQ(Find(top, WM_SIZE)->wParam, WPARAM(SIZE_MAXIMIZED));
    RECT client;
    GetClientRect(top, &client);
    // The client area fills the width of the screen because the maximised window extends past its
    // edge by the frame, as the left edge below shows.
    EXPECT_EQ(client.right, GetSystemMetrics(SM_CXSCREEN));
    RECT window;
    GetWindowRect(top, &window);
    EXPECT_EQ(window.left, -GetSystemMetrics(SM_CXFRAME)) << "the frame lies off the screen";

    log.clear();
    ShowWindow(top, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(top));
    EXPECT_FALSE(IsZoomed(top));
    EXPECT_EQ(Find(top, WM_SIZE)->wParam, WPARAM(SIZE_MINIMIZED));

    log.clear();
    ShowWindow(top, SW_RESTORE);
    EXPECT_FALSE(IsIconic(top));
    EXPECT_EQ(Find(top, WM_SIZE)->wParam, WPARAM(SIZE_RESTORED));
    GetWindowRect(top, &window);
    EXPECT_TRUE(EqualRect(&window, &before));
}

TEST_F(WindowTest, HidingTheActiveWindowActivatesTheNext)
{
    HWND back = TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND front = TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    EXPECT_EQ(GetActiveWindow(), front);
    // The window created last is on top of the others and active. Hiding it has to pass activation
    // to the one behind.
    EXPECT_EQ(GetTopWindow(nullptr), front);
    ShowWindow(front, SW_HIDE);
    EXPECT_EQ(GetActiveWindow(), back);
    EXPECT_FALSE(IsWindowVisible(front));
}

TEST_F(WindowTest, OwnedWindowsStayAboveTheirOwner)
{
    HWND owner = TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND tool = CreateWindowExA(0, kClass, "Tool", WS_POPUP | WS_CAPTION, 0, 0, 50, 50, owner, nullptr, nullptr, nullptr);
    ShowWindow(tool, SW_SHOWNOACTIVATE);
    HWND other = TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    EXPECT_EQ(GetTopWindow(nullptr), other);
    // Activating the owner raises its owned window with it: the order goes from the other window
    // on top to the tool, with the owner directly below it.
    SetActiveWindow(owner);
    EXPECT_EQ(GetTopWindow(nullptr), tool);
    EXPECT_EQ(GetWindow(tool, GW_HWNDNEXT), owner);
}
