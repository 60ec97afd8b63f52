/*
 * Drives a frame, its MDI client and their children with messages, keys and clicks, then checks
 * activation, menus, titles and placement. Each test gets a new frame and client, and both window
 * procedures add what they receive to one shared log before default handling runs. Tests clear
 * that log ahead of a step whose messages they want to see alone. Answers to menus and dialogs
 * that run their own loop are queued so that they arrive while that loop is running.
 */
#include "MenuFixture.h"

#include "platform/menus/MenuTracker.h"

#include <filesystem>

using namespace pn::testing;

namespace {

// The frame procedure needs the client for its default handling but has no test object to ask, so
// the handle is global. It is null while the frame itself is being created.
HWND gClient = nullptr;

// Logs a message before passing it on, so messages sent during default handling appear after the
// one that caused them. DefFrameProcA does the MDI work, such as acting on a window-list id in
// WM_COMMAND.
LRESULT FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (WindowTest::recording) WindowTest::log.push_back(Delivered{hwnd, message, wParam, lParam});
    return DefFrameProcA(hwnd, gClient, message, wParam, lParam);
}

struct Created {
    HWND hwnd;
    LPARAM objectParam;
};
// Filled by ChildProc in order of creation and emptied in SetUp.
std::vector<Created> gCreated;

LRESULT ChildProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (WindowTest::recording) WindowTest::log.push_back(Delivered{hwnd, message, wParam, lParam});
    if (message == WM_CREATE) {
        // WM_CREATE carries a CREATESTRUCT, and for an MDI child its lpCreateParams leads on to
        // the MDICREATESTRUCT. A child made without one is recorded as -1, which differs from the
        // default object value of 0.
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        auto* mdi = static_cast<MDICREATESTRUCTA*>(create->lpCreateParams);
        gCreated.push_back(Created{hwnd, mdi ? mdi->lParam : -1});
    }
    return DefMDIChildProcA(hwnd, message, wParam, lParam);
}

// Where the screen pictures go: the folder named by the environment variable, or the system's
// temporary folder when it is unset or empty. The folder is created if needed.
std::string ScratchPath(const char* name)
{
    const char* root = std::getenv("PENNARIL_TEST_ROOT");
    std::filesystem::path base = root && *root ? root : std::filesystem::temp_directory_path().string();
    std::filesystem::create_directories(base);
    return (base / name).string();
}

class MdiTest : public MenuTest {
protected:
    HWND frame = nullptr;
    HMENU windowMenu = nullptr;

    void SetUp() override
    {
        MenuTest::SetUp();
        // Cleared before the new frame exists, since its first messages already pass through
        // FrameProc and must not reach a client from the previous test.
        gClient = nullptr;
        gCreated.clear();
        WNDCLASSA wc{};
        wc.lpfnWndProc = &FrameProc;
        wc.lpszClassName = "PnTestMdiFrame";
        WNDCLASSA existing;
        // The classes stay registered from one test to the next, so only the first test registers
        // them.
        if (!GetClassInfoA(nullptr, wc.lpszClassName, &existing)) RegisterClassA(&wc);
        wc.lpfnWndProc = &ChildProc;
        wc.lpszClassName = "PnTestMdiChild";
        // The same structure is reused, so the background and double-click style set here apply to
        // the child class only.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.style = CS_DBLCLKS;
        if (!GetClassInfoA(nullptr, wc.lpszClassName, &existing)) RegisterClassA(&wc);

        frame = CreateWindowExA(0, "PnTestMdiFrame", "Pennaril", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 20, 20, 760,
                                540, nullptr, LoadMenuA(nullptr, "TestMainMenu"), nullptr, nullptr);
        // Taken by position while no child is maximised. A maximised child adds an item in front
        // and would shift this menu to 3.
        windowMenu = GetSubMenu(GetMenu(frame), 2);
        // The client keeps its window list in this menu and numbers the children from 4096, so the
        // third child is 4098.
        CLIENTCREATESTRUCT ccs{windowMenu, 4096};
        gClient = CreateWindowExA(0, "mdiclient", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL,
                                  0, 0, 0, 0, frame, reinterpret_cast<HMENU>(1), nullptr, &ccs);
        ASSERT_NE(gClient, nullptr);
        RECT client;
        GetClientRect(frame, &client);
        // The client starts with no size and is fitted to the frame here, before any child takes
        // its default place from it.
        MoveWindow(gClient, 0, 0, client.right, client.bottom, TRUE);
        ShowWindow(frame, SW_SHOW);
        RunUntilIdle();
        // Drops the messages of creation and showing, so each test sees only its own.
        log.clear();
    }
    void TearDown() override
    {
        // The frame goes first, while FrameProc can still pass its closing messages to the client.
        // IsWindow covers a frame that is already gone.
        if (IsWindow(frame)) DestroyWindow(frame);
        gClient = nullptr;
        MenuTest::TearDown();
    }

    // Creates a child through the client, as WM_MDICREATE requires, and returns null if that
    // fails. `object` travels in the structure's lParam to ChildProc. The structure may live on
    // the stack because SendMessageA returns only after the child has been created.
    HWND NewChild(const char* title, DWORD style = 0, LPARAM object = 0)
    {
        MDICREATESTRUCTA cs{"PnTestMdiChild", title, nullptr, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, static_cast<DWORD>(WS_CLIPSIBLINGS | WS_VSCROLL | WS_HSCROLL | style), object};
        return reinterpret_cast<HWND>(SendMessageA(gClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&cs)));
    }
    // Returns the active child or null. When `maximised` is given, the client also writes there
    // whether that child is maximised.
    HWND Active(BOOL* maximised = nullptr)
    {
        return reinterpret_cast<HWND>(SendMessageA(gClient, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(maximised)));
    }
    std::vector<std::string> WindowList()
    {
        std::vector<std::string> out;
        for (int i = 0; i < GetMenuItemCount(windowMenu); ++i) {
            UINT id = GetMenuItemID(windowMenu, i);
            // Keeps only the window list: 4096 to 4104 are the nine children it can name, 4105 the
            // entry for the rest. The menu's own items and the separator fall outside that range.
            if (id < 4096 || id > 4105) continue;
            char text[80];
            GetMenuStringA(windowMenu, UINT(i), text, sizeof(text), MF_BYPOSITION);
            bool checked = GetMenuState(windowMenu, UINT(i), MF_BYPOSITION) & MF_CHECKED;
            // The active child is the checked one, shown as "&2 文書2 *". The ampersand of the
            // mnemonic stays in the text.
            out.push_back(std::string(text) + (checked ? " *" : ""));
        }
        return out;
    }
    std::string FrameTitle()
    {
        char text[200];
        GetWindowTextA(frame, text, sizeof(text));
        return text;
    }
};

}  // namespace

TEST_F(MdiTest, CreatingChildrenActivatesEachNewOneInWin32Order)
{
    HWND first = NewChild("文書1", 0, 1234);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(gCreated.size(), 1u);
    EXPECT_EQ(gCreated[0].objectParam, 1234);  // lpCreateParams points at the MDICREATESTRUCT
    EXPECT_EQ(GetDlgCtrlID(first), 4096);
    EXPECT_TRUE(IsWindowVisible(first));
    EXPECT_EQ(Active(), first);
    EXPECT_EQ(GetFocus(), first);
    const Delivered* activated = Find(first, WM_MDIACTIVATE);
    ASSERT_NE(activated, nullptr);
    // wParam names the child losing activation, and there was none before the first.
    EXPECT_EQ(activated->wParam, 0u);
    EXPECT_EQ(activated->lParam, reinterpret_cast<LPARAM>(first));

    log.clear();
    HWND second = NewChild("文書2");
    EXPECT_EQ(GetDlgCtrlID(second), 4097);
    auto order = Sequence({WM_CREATE, WM_NCACTIVATE, WM_MDIACTIVATE, WM_SETFOCUS, WM_KILLFOCUS});
    // The old child is told it is inactive before the new one is told it is active, and the focus
    // moves only after both.
    std::vector<std::pair<HWND, UINT>> expected = {
        {second, WM_CREATE},     {first, WM_NCACTIVATE}, {first, WM_MDIACTIVATE}, {second, WM_NCACTIVATE},
        {second, WM_MDIACTIVATE}, {first, WM_KILLFOCUS},  {second, WM_SETFOCUS},
    };
    EXPECT_EQ(order, expected);
    // Both children receive the same pair, the one losing activation and the one gaining it. A
    // child learns which it is by comparing them with its own handle.
    for (const Delivered& d : log)
        if (d.message == WM_MDIACTIVATE) {
            EXPECT_EQ(d.wParam, reinterpret_cast<WPARAM>(first));
            EXPECT_EQ(d.lParam, reinterpret_cast<LPARAM>(second));
        }
    for (const Delivered& d : log) {
        if (d.message == WM_NCACTIVATE) {
            EXPECT_EQ(d.wParam != 0, d.hwnd == second);
        }
    }
    EXPECT_EQ(WindowList(), (std::vector<std::string>{"&1 文書1", "&2 文書2 *"}));

    // Activating through the client goes both ways.
    log.clear();
    // Sent to the client, the message names the child to activate in wParam. This is not the form
    // in which the children receive it.
    SendMessageA(gClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(first), 0);
    EXPECT_EQ(Active(), first);
    EXPECT_EQ(Find(second, WM_MDIACTIVATE)->lParam, reinterpret_cast<LPARAM>(first));
    EXPECT_EQ(WindowList(), (std::vector<std::string>{"&1 文書1 *", "&2 文書2"}));
}

TEST_F(MdiTest, AMaximisedChildPutsItsSystemMenuFirstOnTheFrameBar)
{
    HMENU bar = GetMenu(frame);
    // Fetched before maximising, while the file menu is still at position 0.
    HMENU file = GetSubMenu(bar, 0);
    HWND a = NewChild("文書1");
    HWND b = NewChild("文書2");
    SendMessageA(gClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(b), 0);
    BOOL maximised = FALSE;
    EXPECT_EQ(Active(&maximised), b);
    EXPECT_TRUE(maximised);
    ASSERT_EQ(GetMenuItemCount(bar), 4);  // exactly one extra item, in front
    EXPECT_EQ(GetSubMenu(bar, 0), GetSystemMenu(b, FALSE));
    EXPECT_EQ(GetSubMenu(bar, 1), file);
    EXPECT_EQ(FrameTitle(), "Pennaril - [文書2]");
    // The child's caption lies outside the client: its client fills the MDI client.
    RECT childClient, mdiClient;
    GetClientRect(b, &childClient);
    GetClientRect(gClient, &mdiClient);
    // The child keeps its own vertical scroll bar, so its client area is narrower than the MDI
    // client by exactly that bar.
    EXPECT_EQ(childClient.right + GetSystemMetrics(SM_CXVSCROLL), mdiClient.right);

    // Retitling shows in the caption and the window list.
    SetWindowTextA(b, "新しい名前");
    EXPECT_EQ(FrameTitle(), "Pennaril - [新しい名前]");
    EXPECT_EQ(WindowList()[1], "&2 新しい名前 *");

    // The maximised state goes with the activation.
    SendMessageA(gClient, WM_MDINEXT, 0, 0);
    EXPECT_EQ(Active(&maximised), a);
    EXPECT_TRUE(maximised);
    EXPECT_TRUE(IsZoomed(a));
    EXPECT_FALSE(IsZoomed(b));
    EXPECT_EQ(GetMenuItemCount(bar), 4);
    EXPECT_EQ(GetSubMenu(bar, 0), GetSystemMenu(a, FALSE));

    SendMessageA(gClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(a), 0);
    EXPECT_EQ(GetMenuItemCount(bar), 3);
    EXPECT_EQ(GetSubMenu(bar, 0), file);
    EXPECT_EQ(FrameTitle(), "Pennaril");
    // The frame's own caption set while a child was maximised is kept.
    SendMessageA(gClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(a), 0);
    SetWindowTextA(frame, "Pennaril 3");
    EXPECT_EQ(FrameTitle(), "Pennaril 3 - [文書1]");
    SendMessageA(gClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(a), 0);
    EXPECT_EQ(FrameTitle(), "Pennaril 3");
}

TEST_F(MdiTest, ItemsOfTheChildSystemMenuOnTheBarSendWmCommandToTheFrame)
{
    HWND child = NewChild("文書1", WS_MAXIMIZE);
    ASSERT_TRUE(IsZoomed(child));
    HMENU bar = GetMenu(frame);
    HMENU system = GetSubMenu(bar, 0);
    Click(BarItem(frame, 0));
    ClickWhenOpen(frame, system, 0);  // "元のサイズに戻す"
    RunUntilIdle();
    // Chosen from the frame's bar, the item arrives as WM_COMMAND with the SC_ value as its id,
    // not as WM_SYSCOMMAND. The high word 0 marks a menu as the source.
    ASSERT_EQ(Commands(frame), std::vector<WPARAM>{MAKEWPARAM(SC_RESTORE, 0)});
    const Delivered* popup = Find(frame, WM_INITMENUPOPUP);
    ASSERT_NE(popup, nullptr);
    // The low word is the position on the bar. The high word is 0 because, to the frame, this is
    // an ordinary bar item and not its own system menu.
    EXPECT_EQ(popup->lParam, MAKELPARAM(0, 0));
    // DefFrameProcA passes it on to the maximised child.
    EXPECT_FALSE(IsZoomed(child));
    EXPECT_EQ(GetMenuItemCount(bar), 3);
}

TEST_F(MdiTest, DestroyingTheMaximisedChildActivatesAndMaximisesTheNext)
{
    HWND a = NewChild("文書1");
    HWND b = NewChild("文書2");
    HWND c = NewChild("文書3");
    SendMessageA(gClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(c), 0);
    SendMessageA(gClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(c), 0);
    EXPECT_FALSE(IsWindow(c));
    BOOL maximised = FALSE;
    HWND next = Active(&maximised);
    EXPECT_EQ(next, b);  // the one below it
    EXPECT_TRUE(maximised);
    EXPECT_EQ(GetMenuItemCount(GetMenu(frame)), 4);
    EXPECT_EQ(WindowList(), (std::vector<std::string>{"&1 文書1", "&2 文書2 *"}));

    // Ids stay contiguous after a child in the middle goes.
    SendMessageA(gClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(a), 0);
    // `b` was 4097 until `a` left, and now takes the first id.
    EXPECT_EQ(GetDlgCtrlID(b), 4096);
    SendMessageA(gClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(b), 0);
    EXPECT_EQ(Active(), nullptr);
    EXPECT_EQ(GetMenuItemCount(GetMenu(frame)), 3);
    EXPECT_TRUE(WindowList().empty());
    EXPECT_EQ(GetMenuItemCount(windowMenu), 1);  // the separator went with the list
    EXPECT_EQ(FrameTitle(), "Pennaril");
}

TEST_F(MdiTest, TheWindowListChoosesAChildAndOffersMoreBeyondNine)
{
    std::vector<HWND> children;
    for (int i = 0; i < 11; ++i) {
        char title[16];
        wnsprintfA(title, sizeof(title), "w%d", i + 1);
        children.push_back(NewChild(title));
    }
    std::vector<std::string> list = WindowList();
    // Eleven children give nine named entries and one that opens the full list.
    ASSERT_EQ(list.size(), 10u);
    EXPECT_EQ(list[0], "&1 w1");
    EXPECT_EQ(list[8], "&9 w9");
    EXPECT_EQ(list[9], "その他のウィンドウ(&M)...");
    // The id is the first child's id plus the index: 4096 + 2 is the third child.
    SendMessageA(frame, WM_COMMAND, MAKEWPARAM(4098, 0), 0);
    EXPECT_EQ(Active(), children[2]);
    // The last entry lists every child; choosing the eleventh activates it.
    WhenWindowAppears(WC_DIALOG, "ウィンドウの選択", [](HWND dialog) {
        HWND list = GetDlgItem(dialog, 1000);
        EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 11);
        // The list counts from 0, so 10 is the eleventh child.
        SendMessageA(list, LB_SETCURSEL, 10, 0);
        EXPECT_TRUE(SaveScreen(ScratchPath("mdi-more-windows.png").c_str()));
        // Posted, not sent, so the dialog closes after this function has returned.
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    // 4105 opens a modal dialog, and this call returns only when it has closed. The function that
    // answers it therefore had to be set up beforehand.
    SendMessageA(frame, WM_COMMAND, MAKEWPARAM(4105, 0), 0);
    EXPECT_EQ(Active(), children[10]);
}

TEST_F(MdiTest, MdiSystemKeysCloseAndStepThroughChildren)
{
    HWND a = NewChild("文書1");
    HWND b = NewChild("文書2");
    HWND c = NewChild("文書3");
    // Presses a key with its modifiers held, releases them in reverse order, then empties the
    // queue and returns how many messages were taken as MDI keys. One recognised press counts as
    // 1, since its release is not translated.
    auto translate = [&](UINT key, std::initializer_list<UINT> modifiers) {
        for (UINT m : modifiers) KeyDown(m);
        PressKey(key);
        for (auto it = std::rbegin(modifiers); it != std::rend(modifiers); ++it) KeyUp(*it);
        int translated = 0;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // Asked first, because a message taken here must not be dispatched as well.
            if (TranslateMDISysAccel(gClient, &msg)) {
                ++translated;
                continue;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        return translated;
    };
    // The newest child `c` is active at the start, so the steps run to `b`, `a` and back to `c`.
    EXPECT_EQ(translate(VK_F6, {VK_CONTROL}), 1);
    EXPECT_EQ(Active(), b);
    EXPECT_EQ(translate(VK_F6, {VK_CONTROL}), 1);
    EXPECT_EQ(Active(), a);
    EXPECT_EQ(translate(VK_F6, {VK_CONTROL}), 1);
    EXPECT_EQ(Active(), c);  // every child in turn
    EXPECT_EQ(translate(VK_F6, {VK_CONTROL, VK_SHIFT}), 1);
    HWND back = Active();
    EXPECT_NE(back, c);
    EXPECT_EQ(translate(VK_TAB, {VK_CONTROL}), 1);
    // F6 without Ctrl is left for the ordinary dispatch.
    EXPECT_EQ(translate(VK_F6, {}), 0);
    log.clear();
    HWND closing = Active();
    EXPECT_EQ(translate(VK_F4, {VK_CONTROL}), 1);
    // Closing goes through WM_SYSCOMMAND, as if chosen from the child's system menu. The destroyed
    // child's messages can still be found because the log only compares handles.
    const Delivered* sys = Find(closing, WM_SYSCOMMAND);
    ASSERT_NE(sys, nullptr);
    EXPECT_EQ(sys->wParam, WPARAM(SC_CLOSE));
    EXPECT_FALSE(IsWindow(closing));
    // No active child, or a disabled one: nothing is translated.
    EnableWindow(Active(), FALSE);
    EXPECT_EQ(translate(VK_F4, {VK_CONTROL}), 0);
}

TEST_F(MdiTest, TileAndCascadeArrangeTheNormalChildren)
{
    HWND a = NewChild("文書1");
    HWND b = NewChild("文書2");
    HWND icon = NewChild("文書3");
    ShowWindow(icon, SW_MINIMIZE);
    SendMessageA(gClient, WM_MDITILE, 0, 0);
    RECT ra, rb, area;
    GetWindowRect(a, &ra);
    GetWindowRect(b, &rb);
    GetClientRect(gClient, &area);
    RECT overlap;
    // Rectangles that merely share an edge do not intersect.
    EXPECT_FALSE(IntersectRect(&overlap, &ra, &rb));
    // Side by side, the two normal children use the full width; the minimised one takes no part.
    EXPECT_EQ((ra.right - ra.left) + (rb.right - rb.left), area.right);
    EXPECT_TRUE(IsIconic(icon));

    SendMessageA(gClient, WM_MDICASCADE, 0, 0);
    GetWindowRect(a, &ra);
    GetWindowRect(b, &rb);
    // One step is a caption and a frame's thickness, which leaves the caption of the child behind
    // in view.
    int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    // The active child (b, on top) ends in front, one step further down and right.
    EXPECT_EQ(rb.left - ra.left, step);
    EXPECT_EQ(rb.top - ra.top, step);
    EXPECT_EQ(ra.right - ra.left, rb.right - rb.left);
}

TEST_F(MdiTest, APressInAnInactiveChildActivatesIt)
{
    HWND a = NewChild("文書1");
    HWND b = NewChild("文書2");
    // Tiling uncovers `a`, so the press lands in it and not in `b` on top.
    SendMessageA(gClient, WM_MDITILE, 0, 0);
    RunUntilIdle();
    ASSERT_EQ(Active(), b);
    Click(ScreenPoint(a, 20, 20));
    RunUntilIdle();
    EXPECT_EQ(Active(), a);
    EXPECT_EQ(GetFocus(), a);
}

TEST_F(MdiTest, SetMenuKeepsTheWindowListAndTheMaximisedChildItem)
{
    HWND child = NewChild("文書1", WS_MAXIMIZE);
    HMENU old = GetMenu(frame);
    HMENU replacement = LoadMenuA(nullptr, "TestMainMenu");
    // The replacement comes from the same template, so its window menu is again at position 2.
    HMENU newWindowMenu = GetSubMenu(replacement, 2);
    HMENU answered = reinterpret_cast<HMENU>(SendMessageA(gClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(replacement),
                                                          reinterpret_cast<LPARAM>(newWindowMenu)));
    EXPECT_EQ(answered, old);
    EXPECT_EQ(GetMenu(frame), replacement);
    EXPECT_EQ(GetMenuItemCount(old), 3);  // the child's item left the old bar
    ASSERT_EQ(GetMenuItemCount(replacement), 4);
    EXPECT_EQ(GetSubMenu(replacement, 0), GetSystemMenu(child, FALSE));
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(old, 2)), 1);  // the list left the old window menu
    // WindowList reads this field, so it has to follow the client to the new menu.
    windowMenu = newWindowMenu;
    EXPECT_EQ(WindowList(), std::vector<std::string>{"&1 文書1 *"});
    // The old bar no longer belongs to a window and would not be destroyed with the frame.
    DestroyMenu(old);
}

TEST_F(MdiTest, TheScreenShowsTheBarPopupsAndChildren)
{
    HWND a = NewChild("文書1");
    NewChild("文書2");
    (void)a;
    RunUntilIdle();
    EXPECT_TRUE(SaveScreen(ScratchPath("mdi-children.png").c_str()));
    HMENU file = GetSubMenu(GetMenu(frame), 0);
    std::string path = ScratchPath("menu-mdi-screen.png");
    Click(BarItem(frame, 0));
    WhenIdle([&] {
        MouseMove(PopupItem(frame, file, 3));
        return true;
    });
    WhenIdle([&] {
        EXPECT_TRUE(SaveScreen(path.c_str()));
        // The menu must be closed again here, or its loop would go on and RunUntilIdle would not
        // finish.
        PressKey(VK_ESCAPE);
        PressKey(VK_ESCAPE);
        PressKey(VK_ESCAPE);
        return true;
    });
    RunUntilIdle();
    // file_size throws when the picture is missing, and the limit rejects one that is practically
    // empty.
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    // The highlighted bar item and the popup are drawn in their colours.
    SendMessageA(gClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(Active()), 0);
    RunUntilIdle();
    std::string maximised = ScratchPath("menu-mdi-maximised.png");
    EXPECT_TRUE(SaveScreen(maximised.c_str()));
}

TEST_F(MdiTest, ADoubleClickOnTheMaximisedChildIconReachesTheFrame)
{
    NewChild("文書1", WS_MAXIMIZE);
    POINT icon = BarItem(frame, 0);
    // Two clicks on the same point make a double click. The frame gets it as a non-client message
    // with HTMENU and screen coordinates; no command is chosen and the menu loop ends.
    Click(icon);
    Click(icon);
    RunUntilIdle();
    const Delivered* doubled = Find(frame, WM_NCLBUTTONDBLCLK);
    ASSERT_NE(doubled, nullptr);
    EXPECT_EQ(doubled->wParam, WPARAM(HTMENU));
    EXPECT_EQ(GET_X_LPARAM(doubled->lParam), icon.x);
    EXPECT_TRUE(Commands(frame).empty());
    EXPECT_FALSE(pn::menus::MenuTracker::InLoop());
}

TEST_F(MdiTest, AltMinusOpensTheActiveChildSystemMenu)
{
    auto altMinus = [&] {
        KeyDown(VK_MENU);
        PressKey(VK_SUBTRACT);
        KeyUp(VK_MENU);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (TranslateMDISysAccel(gClient, &msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    };
    HWND child = NewChild("文書1");
    HMENU system = GetSystemMenu(child, FALSE);
    // Queued first, because translating the key opens the menu and does not return until it is
    // closed.
    WhenIdle([] {
        PressKey(VK_ESCAPE);
        return true;
    });
    altMinus();
    const Delivered* opened = Find(child, WM_INITMENUPOPUP);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->wParam, reinterpret_cast<WPARAM>(system));
    // The high word is 1 when the popup is a window's system menu.
    EXPECT_EQ(HIWORD(opened->lParam), 1);

    // Maximised, the same key opens it on the frame's bar.
    SendMessageA(gClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(child), 0);
    log.clear();
    WhenIdle([] {
        PressKey('C');  // 閉じる
        return true;
    });
    altMinus();
    RunUntilIdle();
    const Delivered* onBar = Find(frame, WM_INITMENUPOPUP);
    ASSERT_NE(onBar, nullptr);
    EXPECT_EQ(onBar->wParam, reinterpret_cast<WPARAM>(system));
    // On the frame's bar the same menu sends WM_COMMAND, which the frame's default handling passes
    // on to close the child.
    EXPECT_EQ(Commands(frame), std::vector<WPARAM>{MAKEWPARAM(SC_CLOSE, 0)});
    EXPECT_FALSE(IsWindow(child));
}

TEST_F(MdiTest, AMaximisedChildDestroyedDirectlyLeavesTheFrameAsItWas)
{
    HWND a = NewChild("文書1");
    HWND b = NewChild("文書2", WS_MAXIMIZE);
    ASSERT_EQ(GetMenuItemCount(GetMenu(frame)), 4);
    // Destroyed without WM_MDIDESTROY, so the client has to notice the loss by itself and still
    // clean up the bar, the list and the title.
    DestroyWindow(b);
    EXPECT_EQ(Active(), a);
    EXPECT_TRUE(IsZoomed(a));  // the maximised state passed on
    DestroyWindow(a);
    EXPECT_EQ(Active(), nullptr);
    EXPECT_EQ(GetMenuItemCount(GetMenu(frame)), 3);
    EXPECT_EQ(FrameTitle(), "Pennaril");
    EXPECT_TRUE(WindowList().empty());
    // The bar opens and draws without the children.
    PressKeyWith('F', {VK_MENU});
    PressKey(VK_ESCAPE);
    PressKey(VK_ESCAPE);
    RunUntilIdle();
    // Only Alt+F opened a popup in this test.
    EXPECT_EQ(Count(frame, WM_INITMENUPOPUP), 1);
}
