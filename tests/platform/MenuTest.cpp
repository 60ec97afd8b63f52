/*
 * Checks menus from two sides: as data, through the calls that build, change, measure and destroy
 * them, and as a modal loop driven by mouse and keyboard. The loop tests make a frame, queue input
 * or idle callbacks, run until idle and then compare the logged messages with the expected ones.
 * Callbacks have to be in place before the loop starts, because the loop does not hand control
 * back until the menu closes. Many of these tests also check that the loop has ended and that no
 * popup window is left.
 */
#include "MenuFixture.h"

#include "platform/menus/MenuLook.h"
#include "platform/menus/MenuTracker.h"

using namespace pn::testing;

// ---------------------------------------------------------------- building menus

TEST_F(MenuTest, ResourceMenusKeepTheirTreeIdsStatesAndTexts)
{
    HMENU bar = LoadMenuA(nullptr, "testmainmenu");  // names compare without case
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(LoadMenuA(nullptr, "NoSuchMenu"), nullptr);
    ASSERT_EQ(GetMenuItemCount(bar), 3);
    // An item that opens a popup has no id of its own, and the call answers -1 for it, just as for
    // a position past the end.
    EXPECT_EQ(GetMenuItemID(bar, 0), UINT(-1));
    HMENU file = GetSubMenu(bar, 0);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(GetMenuItemCount(file), 5);
    EXPECT_EQ(GetMenuItemID(file, 0), 101u);
    EXPECT_EQ(GetMenuItemID(file, 2), 0u);       // separator
    EXPECT_EQ(GetMenuItemID(file, 3), UINT(-1)); // popup
    EXPECT_EQ(GetMenuItemID(file, 9), UINT(-1));
    // The mask 0xB is MF_CHECKED (8), MF_DISABLED (2) and MF_GRAYED (1) together; it leaves out
    // the other flags that the state may carry.
    EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION) & 0xB, UINT(MF_GRAYED));
    EXPECT_EQ(GetMenuState(bar, 202, MF_BYCOMMAND) & 0xB, UINT(MF_CHECKED));  // found inside a popup
    // For a popup item the low byte holds the flags and the next byte the count, so the shift by 8
    // leaves 1, the single item of kRecentItems.
    EXPECT_EQ(GetMenuState(file, 3, MF_BYPOSITION) >> 8, 1u);  // a popup's item count
    EXPECT_EQ(GetMenuState(file, 999, MF_BYCOMMAND), UINT(-1));
    char text[80];
    EXPECT_EQ(GetMenuStringA(file, 0, text, sizeof(text), MF_BYPOSITION), int(strlen("新規作成(&N)\tCtrl+Shift+N")));
    EXPECT_STREQ(text, "新規作成(&N)\tCtrl+Shift+N");
    // A short buffer never ends on half a double-byte character.
    EXPECT_EQ(GetMenuStringA(file, 0, text, 4, MF_BYPOSITION), 2);
    // Of the 4 bytes one goes to the terminator. The first character takes 2 of the other 3, and
    // the last one cannot hold half of the next character, so the length is 2.
    EXPECT_STREQ(text, "新");
    EXPECT_TRUE(DestroyMenu(bar));
    EXPECT_FALSE(IsMenu(bar));
    EXPECT_FALSE(IsMenu(file));  // popups go with their menu
}

TEST_F(MenuTest, MenusBuiltAtRunTimeChangeByPositionAndByCommand)
{
    HMENU popup = CreatePopupMenu();
    EXPECT_TRUE(AppendMenuA(popup, MF_STRING, 10, "一"));
    EXPECT_TRUE(AppendMenuA(popup, MF_STRING | MF_GRAYED | MF_DISABLED, 12, "三"));
    EXPECT_TRUE(InsertMenuA(popup, 12, MF_BYCOMMAND, 11, "二"));  // before the item with id 12
    EXPECT_FALSE(InsertMenuA(popup, 99, MF_BYCOMMAND, 13, "無"));  // no item 99 to insert before
    // Position -1 means the end of the menu, so the separator goes behind the item with id 12.
    EXPECT_TRUE(InsertMenuA(popup, UINT(-1), MF_BYPOSITION | MF_SEPARATOR, 0, nullptr));
    // The order is now 10, 11, 12, separator; the refused insert has added nothing.
    ASSERT_EQ(GetMenuItemCount(popup), 4);
    EXPECT_EQ(GetMenuItemID(popup, 1), 11u);
    EXPECT_EQ(GetMenuState(popup, 2, MF_BYPOSITION) & 0xB, UINT(MF_GRAYED | MF_DISABLED));

    // CheckMenuItem answers the state from before the call, so the expected values lag one step
    // behind the flags passed in. An unknown id gives -1.
    EXPECT_EQ(CheckMenuItem(popup, 10, MF_BYCOMMAND | MF_CHECKED), DWORD(MF_UNCHECKED));
    EXPECT_EQ(CheckMenuItem(popup, 10, MF_BYCOMMAND | MF_UNCHECKED), DWORD(MF_CHECKED));
    EXPECT_EQ(CheckMenuItem(popup, 77, MF_BYCOMMAND), DWORD(-1));
    // The old state comes back here too, both bits of it, and MF_ENABLED, which is 0, clears the
    // two at once.
    EXPECT_EQ(EnableMenuItem(popup, 2, MF_BYPOSITION | MF_ENABLED), BOOL(MF_GRAYED | MF_DISABLED));
    EXPECT_EQ(GetMenuState(popup, 2, MF_BYPOSITION) & 0xB, 0u);
    EXPECT_EQ(EnableMenuItem(popup, 77, MF_BYCOMMAND), -1);

    // A popup item changed by position with the same popup keeps it attached.
    HMENU bar = CreateMenu();
    HMENU sub = CreatePopupMenu();
    AppendMenuA(sub, MF_STRING, 1, "x");
    ASSERT_TRUE(AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "元(&A)"));
    ASSERT_TRUE(ModifyMenuA(bar, 0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "新(&B)"));
    EXPECT_EQ(GetSubMenu(bar, 0), sub);
    EXPECT_TRUE(IsMenu(sub));
    char text[16];
    GetMenuStringA(bar, 0, text, sizeof(text), MF_BYPOSITION);
    EXPECT_STREQ(text, "新(&B)");
    // A menu cannot open itself.
    EXPECT_FALSE(AppendMenuA(sub, MF_POPUP, reinterpret_cast<UINT_PTR>(bar), "loop"));
    // Another popup given in its place destroys the old one.
    HMENU other = CreatePopupMenu();
    ASSERT_TRUE(ModifyMenuA(bar, 0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(other), "他"));
    EXPECT_FALSE(IsMenu(sub));

    // RemoveMenu leaves the popup to the caller; DeleteMenu destroys it.
    ASSERT_TRUE(RemoveMenu(bar, 0, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(other));
    // Attached again because RemoveMenu has emptied the bar, and DeleteMenu needs an item whose
    // popup it can destroy.
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(other), "他");
    ASSERT_TRUE(DeleteMenu(bar, 0, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(other));
    EXPECT_EQ(GetMenuItemCount(bar), 0);
    EXPECT_FALSE(DeleteMenu(bar, 0, MF_BYPOSITION));
    // A number that was never given out as a menu handle must be refused, not followed as a
    // pointer.
    EXPECT_FALSE(AppendMenuA(reinterpret_cast<HMENU>(uintptr_t(0x1234)), MF_STRING, 1, "x"));
    // The popups sub and other are gone by now, so the bar and the free-standing popup are what is
    // left to destroy.
    DestroyMenu(bar);
    DestroyMenu(popup);
}

TEST_F(MenuTest, MenuBarBreakStartsANewColumnWithALine)
{
    HMENU popup = CreatePopupMenu();
    // The break sits on the item at position 3, which makes two columns of three: positions 0 to 2
    // and 3 to 5.
    for (int i = 0; i < 6; ++i)
        AppendMenuA(popup, MF_STRING | (i == 3 ? MF_MENUBARBREAK : 0), UINT_PTR(100 + i), "項目");
    // The layout is computed straight from the menu, without a window or the menu loop.
    auto layout = pn::menus::MenuLook::LayoutPopup(pn::menus::Menu::FromHandle(popup));
    ASSERT_EQ(layout.columnLines.size(), 1u);
    EXPECT_EQ(layout.items[3].top, layout.items[0].top);
    // A right edge lies one past the last pixel, so the comparison with right - 1 lets the columns
    // touch but not overlap.
    EXPECT_GT(layout.items[3].left, layout.items[2].right - 1);
    // The line stands between the columns: at or after the right edge of the first and strictly
    // before the left edge of the second.
    EXPECT_GT(layout.columnLines[0], layout.items[2].right - 1);
    EXPECT_LT(layout.columnLines[0], layout.items[3].left);
    DestroyMenu(popup);
}

TEST_F(MenuTest, SetMenuGivesTheFrameABarAndAClassMenuIsLoaded)
{
    HWND frame = TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    RECT before, after;
    GetClientRect(frame, &before);
    HMENU menu = LoadMenuA(nullptr, "TestMainMenu");
    ASSERT_TRUE(SetMenu(frame, menu));
    EXPECT_EQ(GetMenu(frame), menu);
    GetClientRect(frame, &after);
    // The bar takes its height from the client area, while the outer size of the window stays as
    // it was.
    EXPECT_EQ(before.bottom - after.bottom, GetSystemMetrics(SM_CYMENU));
    HWND child = Child(frame, RECT{0, 0, 10, 10});
    // A child window cannot have a menu bar, so the call fails even with a valid menu.
    EXPECT_FALSE(SetMenu(child, menu));

    WNDCLASSA wc{};
    wc.lpfnWndProc = &WindowTest::Proc;
    wc.lpszClassName = "PnTestMenuClass";
    wc.lpszMenuName = "TestMainMenu";
    RegisterClassA(&wc);
    // The menu argument is null, which makes the window take the menu named in its class.
    HWND classed = CreateWindowExA(0, "PnTestMenuClass", "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                                   nullptr, nullptr);
    ASSERT_NE(GetMenu(classed), nullptr);
    EXPECT_EQ(GetMenuItemCount(GetMenu(classed)), 3);
    DestroyWindow(classed);
    // The class can go only after its last window, hence the order of these two calls.
    UnregisterClassA("PnTestMenuClass", nullptr);
}

// ---------------------------------------------------------------- the menu loop by mouse

TEST_F(MenuTest, ClickingABarItemThenAnItemSendsItsCommandAfterTheLoop)
{
    HWND frame = Frame();
    HMENU bar = GetMenu(frame);
    HMENU file = GetSubMenu(bar, 0);
    Click(BarItem(frame, 0));
    // Set up before RunUntilIdle, because the callback must already be waiting when the menu loop
    // goes idle with the popup open.
    ClickWhenOpen(frame, file, 0);
    RunUntilIdle();

    // Exactly one entry of each message may appear. WM_COMMAND stands behind WM_EXITMENULOOP, so
    // the owner handles the command when the loop is over and may open a dialog or another menu.
    auto order = Sequence({WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_EXITMENULOOP, WM_COMMAND});
    ASSERT_EQ(order.size(), 5u);
    EXPECT_EQ(order[0].second, UINT(WM_ENTERMENULOOP));
    EXPECT_EQ(order[1].second, UINT(WM_INITMENU));
    EXPECT_EQ(order[2].second, UINT(WM_INITMENUPOPUP));
    EXPECT_EQ(order[3].second, UINT(WM_EXITMENULOOP));
    EXPECT_EQ(order[4].second, UINT(WM_COMMAND));
    const Delivered* init = Find(frame, WM_INITMENU);
    EXPECT_EQ(init->wParam, reinterpret_cast<WPARAM>(bar));
    const Delivered* popup = Find(frame, WM_INITMENUPOPUP);
    EXPECT_EQ(popup->wParam, reinterpret_cast<WPARAM>(file));
    // The low word is the position of the opening item in its parent, 0 for the first bar item; a
    // high word of 0 says that this is not the system menu.
    EXPECT_EQ(popup->lParam, MAKELPARAM(0, 0));
    EXPECT_EQ(Commands(frame), std::vector<WPARAM>{MAKEWPARAM(101, 0)});
    // The highlight was reported on the item and the closing was reported last.
    bool selected = false;
    for (const Delivered& d : log)
        if (d.message == WM_MENUSELECT && LOWORD(d.wParam) == 101 && d.lParam == reinterpret_cast<LPARAM>(file))
            selected = true;
    EXPECT_TRUE(selected);
    // The loop runs to the end without a break, so this keeps the index of the last WM_MENUSELECT.
    int closing = -1;
    for (size_t i = 0; i < log.size(); ++i)
        if (log[i].message == WM_MENUSELECT) closing = int(i);
    ASSERT_GE(closing, 0);
    // Flags of 0xFFFF together with a null menu are the signal that the menu has closed.
    EXPECT_EQ(HIWORD(log[size_t(closing)].wParam), 0xFFFF);
    EXPECT_EQ(log[size_t(closing)].lParam, 0);
    EXPECT_FALSE(pn::menus::MenuTracker::InLoop());
    // The class #32768 is the one the system uses for popup windows, so an empty list means that
    // none stayed on the screen.
    EXPECT_TRUE(FindWindowsOf("#32768").empty());
}

TEST_F(MenuTest, GrayedItemsAndItemsGrayedOnInitMenuPopupSendNothing)
{
    HWND frame = Frame();
    HMENU file = GetSubMenu(GetMenu(frame), 0);
    // The owner grays "新規作成" as the popup opens.
    answers[WM_INITMENUPOPUP] = [](HWND, WPARAM popup, LPARAM) {
        // The message carries the popup in wParam and comes before the popup is shown, so a change
        // made here already counts for the first click.
        EnableMenuItem(reinterpret_cast<HMENU>(popup), 101, MF_BYCOMMAND | MF_GRAYED);
        return LRESULT(0);
    };
    Click(BarItem(frame, 0));
    ClickWhenOpen(frame, file, 0);  // now grayed
    ClickWhenOpen(frame, file, 1);  // grayed in the resource
    // Clicks on grayed items leave the popup open, so the loop is still running here. Without
    // these two keys nothing in the test would end it.
    WhenIdle([] {
        PressKey(VK_ESCAPE);  // closes the popup, the bar stays selected
        PressKey(VK_ESCAPE);  // ends the loop
        return true;
    });
    RunUntilIdle();
    EXPECT_TRUE(Commands(frame).empty());
    // The loop ends once, by the second Escape; neither click may have ended it earlier.
    EXPECT_EQ(Count(frame, WM_EXITMENULOOP), 1);
    EXPECT_TRUE(FindWindowsOf("#32768").empty());
}

TEST_F(MenuTest, ASubmenuOpensWhenThePointerRestsOnItsItem)
{
    HWND frame = Frame();
    HMENU file = GetSubMenu(GetMenu(frame), 0);
    HMENU recent = GetSubMenu(file, 3);
    Click(BarItem(frame, 0));
    // The pointer is moved without a click, so the submenu can open by resting alone.
    // ClickWhenOpen then waits until the submenu has a rectangle.
    WhenIdle([&] {
        MouseMove(PopupItem(frame, file, 3));
        return true;
    });
    ClickWhenOpen(frame, recent, 0);
    RunUntilIdle();
    std::vector<std::pair<WPARAM, LPARAM>> opened;
    for (const Delivered& d : log)
        if (d.message == WM_INITMENUPOPUP) opened.emplace_back(d.wParam, d.lParam);
    // The File popup comes first and the submenu second; the 3 below is the position of the
    // submenu's item in the File popup, separator included.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].first, reinterpret_cast<WPARAM>(recent));
    EXPECT_EQ(opened[1].second, MAKELPARAM(3, 0));
    EXPECT_EQ(Commands(frame), std::vector<WPARAM>{MAKEWPARAM(110, 0)});
}

TEST_F(MenuTest, AClickOutsideTheMenusEndsTheLoopWithoutACommand)
{
    HWND frame = Frame();
    Click(BarItem(frame, 1));
    WhenIdle([&] {
        // The point is in the client area of the same window, so it is leaving the menus, not
        // leaving the window, that ends the loop.
        Click(ScreenPoint(frame, 300, 300));
        return true;
    });
    RunUntilIdle();
    EXPECT_TRUE(Commands(frame).empty());
    EXPECT_EQ(Count(frame, WM_EXITMENULOOP), 1);
}

// ---------------------------------------------------------------- the menu loop by keyboard

struct KeyCase {
    const char* name;
    std::vector<std::pair<UINT, std::vector<UINT>>> keys;  // key, modifiers held
    // The WM_COMMAND values expected, in order; empty when the keys must choose nothing.
    std::vector<WPARAM> commands;
};

TEST_F(MenuTest, KeyboardAccessOpensNavigatesAndChooses)
{
    // Opening a popup by key highlights its first item. In the second case F10 selects the first
    // bar item, Right goes to the second, the first Down opens it on 201 and the next Down moves
    // to 202. In the Alt+E case the two Lefts go from bar position 1 to 0 and then round to 2,
    // where Return finds 301.
    const KeyCase cases[] = {
        {"Alt, Down, Return", {{VK_MENU, {}}, {VK_DOWN, {}}, {VK_RETURN, {}}}, {MAKEWPARAM(101, 0)}},
        {"F10, Right, Down, Down, Return", {{VK_F10, {}}, {VK_RIGHT, {}}, {VK_DOWN, {}}, {VK_DOWN, {}}, {VK_RETURN, {}}},
         {MAKEWPARAM(202, 0)}},
        {"Alt+F, N", {{'F', {VK_MENU}}, {'N', {}}}, {MAKEWPARAM(101, 0)}},
        {"Alt+E, Left wraps to the last bar item", {{'E', {VK_MENU}}, {VK_LEFT, {}}, {VK_LEFT, {}}, {VK_RETURN, {}}},
         {MAKEWPARAM(301, 0)}},
        {"Alt+F, F, Return: into the submenu", {{'F', {VK_MENU}}, {'F', {}}, {VK_RETURN, {}}},
         {MAKEWPARAM(110, 0)}},
        {"Alt+F, O: grayed", {{'F', {VK_MENU}}, {'O', {}}, {VK_ESCAPE, {}}, {VK_ESCAPE, {}}}, {}},
        {"Up from the top wraps to the last item", {{'F', {VK_MENU}}, {VK_UP, {}}, {VK_RETURN, {}}},
         {MAKEWPARAM(103, 0)}},
        {"Alt, Escape", {{VK_MENU, {}}, {VK_ESCAPE, {}}}, {}},
        {"Alt, Alt closes", {{VK_MENU, {}}, {VK_MENU, {}}}, {}},
        {"Alt+Z: no such mnemonic", {{'Z', {VK_MENU}}}, {}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Windows, keys and an open menu of one case must not reach the next. The template
        // registered in SetUp has to outlast this reset, because Frame() loads it again.
        ResetWindowSystem();
        HWND frame = Frame();
        // A case names at most one modifier for a key, and these branches play just those two
        // forms.
        for (const auto& [key, modifiers] : c.keys) {
            if (modifiers.empty()) PressKey(key);
            else if (modifiers.size() == 1) PressKeyWith(key, {modifiers[0]});
        }
        RunUntilIdle();
        EXPECT_EQ(Commands(frame), c.commands);
        // The Enter that chose an item types nothing into the window afterwards.
        for (WPARAM typed : Commands(frame, WM_CHAR))
            EXPECT_NE(typed, WPARAM('\r'));
        EXPECT_FALSE(pn::menus::MenuTracker::InLoop());
        EXPECT_TRUE(FindWindowsOf("#32768").empty());
    }
}

// Two items of a popup with one mnemonic: the key moves the highlight on to the next of them and
// Enter chooses; the mnemonic of one item alone chooses it at once.
inline const PnMenuItem kSharedMnemonicItems[] = {
    {"後方再検索(&B)", 401, 0, nullptr, 0},
    {"文頭(&O)", 402, 0, nullptr, 0},
    {"文末(&B)", 403, 0, nullptr, 0},
};
inline const PnMenuItem kSharedMnemonicBar[] = {
    {"移動(&M)", 0, 0, kSharedMnemonicItems, 3},
};
inline const PnMenuTemplate kSharedMnemonicMenu = {"SharedMnemonicMenu", kSharedMnemonicBar, 1};

TEST_F(MenuTest, AMnemonicTwoItemsShareMovesTheHighlightAndEnterChooses)
{
    ASSERT_TRUE(PnRegisterMenuTemplate(&kSharedMnemonicMenu));
    // The ids stand in the order 401 (B), 402 (O), 403 (B). From 401 the first B goes to 403 and a
    // second B round to 401; after Down the search starts at 402 and also ends at 403.
    const KeyCase cases[] = {
        // The popup opens with its first item highlighted: B moves on to the next item of B.
        {"B, Enter: the second", {{'M', {VK_MENU}}, {'B', {}}, {VK_RETURN, {}}}, {MAKEWPARAM(403, 0)}},
        {"B, B wraps to the first", {{'M', {VK_MENU}}, {'B', {}}, {'B', {}}, {VK_RETURN, {}}}, {MAKEWPARAM(401, 0)}},
        {"Down, B: from the middle on", {{'M', {VK_MENU}}, {VK_DOWN, {}}, {'B', {}}, {VK_RETURN, {}}},
         {MAKEWPARAM(403, 0)}},
        {"B alone chooses nothing", {{'M', {VK_MENU}}, {'B', {}}, {VK_ESCAPE, {}}, {VK_ESCAPE, {}}}, {}},
        {"O alone chooses", {{'M', {VK_MENU}}, {'O', {}}}, {MAKEWPARAM(402, 0)}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetWindowSystem();
        // Repeats the steps of Frame() by hand, because that helper loads the other menu.
        HWND frame = TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{40, 40, 640, 440});
        EXPECT_TRUE(SetMenu(frame, LoadMenuA(nullptr, "SharedMnemonicMenu")));
        SetActiveWindow(frame);
        RunUntilIdle();
        log.clear();
        for (const auto& [key, modifiers] : c.keys) {
            if (modifiers.empty()) PressKey(key);
            else PressKeyWith(key, {modifiers[0]});
        }
        RunUntilIdle();
        EXPECT_EQ(Commands(frame), c.commands);
        EXPECT_FALSE(pn::menus::MenuTracker::InLoop());
    }
}

TEST_F(MenuTest, InitMenuPopupComesBeforeTheFirstItemIsHighlighted)
{
    HWND frame = Frame();
    HMENU edit = GetSubMenu(GetMenu(frame), 1);
    PressKeyWith('E', {VK_MENU});
    PressKey(VK_ESCAPE);
    PressKey(VK_ESCAPE);
    RunUntilIdle();
    int init = IndexOf(WM_INITMENUPOPUP);
    ASSERT_GE(init, 0);
    EXPECT_EQ(log[size_t(init)].wParam, reinterpret_cast<WPARAM>(edit));
    // Looks for the first highlight inside the popup. Reports about the bar carry the bar's handle
    // in lParam and are passed over, since the bar item may be highlighted before its popup opens.
    int select = -1;
    for (size_t i = 0; i < log.size(); ++i)
        if (log[i].message == WM_MENUSELECT && log[i].lParam == reinterpret_cast<LPARAM>(edit)) {
            select = int(i);
            break;
        }
    // As init is at least 0 here, this also stops the test when no highlight was found and select
    // is still -1, before it is used as an index.
    ASSERT_GT(select, init);
    EXPECT_EQ(LOWORD(log[size_t(select)].wParam), 201);
    // The checked item reports its state as it is highlighted.
    EXPECT_TRUE(Commands(frame).empty());
}

TEST_F(MenuTest, AltUsedWithAnotherKeyDoesNotOpenTheBar)
{
    HWND frame = Frame();
    // Alt pressed and released alone selects the bar. A key pressed in between must cancel that,
    // even when the release of Alt comes last.
    PressKeyWith(VK_BACK, {VK_MENU});
    PressKeyWith(VK_F4, {VK_CONTROL});
    RunUntilIdle();
    EXPECT_EQ(Count(frame, WM_ENTERMENULOOP), 0);
}

TEST_F(MenuTest, KeysInTheLoopPassTheMenuMessageFilter)
{
    // Static, because a lambda that is passed as a hook procedure cannot capture locals; the reset
    // below is needed when the test runs more than once in a process.
    static int seen = 0;
    static int eaten = 0;
    seen = eaten = 0;
    HHOOK hook = SetWindowsHookExA(
        WH_MSGFILTER,
        [](int code, WPARAM wParam, LPARAM lParam) -> LRESULT {
            auto* msg = reinterpret_cast<MSG*>(lParam);
            if (code == MSGF_MENU) {
                ++seen;
                // The filter eats the first Down: the menu never hears it.
                if (msg->message == WM_KEYDOWN && msg->wParam == VK_DOWN && eaten++ == 0) return 1;
            }
            // Messages that are not eaten go on to the next hook; the 1 returned above tells the
            // menu loop to drop the message.
            return CallNextHookEx(nullptr, code, wParam, lParam);
        },
        nullptr, 0);
    HWND frame = Frame();
    PressKeyWith('E', {VK_MENU});
    PressKey(VK_DOWN);  // eaten
    PressKey(VK_RETURN);
    RunUntilIdle();
    EXPECT_GT(seen, 0);
    // With Down eaten the highlight stays on the first item, 201. Had the key got through, Return
    // would have chosen 202.
    EXPECT_EQ(Commands(frame), std::vector<WPARAM>{MAKEWPARAM(201, 0)});
    // The hook would otherwise stay in place and count the menu messages of later tests.
    UnhookWindowsHookEx(hook);
}

// ---------------------------------------------------------------- system menus and popups

TEST_F(MenuTest, AltSpaceOpensTheSystemMenuWhoseItemsSendSysCommands)
{
    HWND frame = Frame();
    // FALSE asks for the window's own system menu; TRUE would reset it to the default.
    HMENU system = GetSystemMenu(frame, FALSE);
    ASSERT_NE(system, nullptr);
    PressKeyWith(VK_SPACE, {VK_MENU});
    PressKey('C');
    RunUntilIdle();
    const Delivered* init = Find(frame, WM_INITMENUPOPUP);
    ASSERT_NE(init, nullptr);
    EXPECT_EQ(init->wParam, reinterpret_cast<WPARAM>(system));
    // The high word is 1 for the system menu, where a popup of the bar has 0.
    EXPECT_EQ(HIWORD(init->lParam), 1);
    // The states follow the window: a normal window cannot be restored.
    EXPECT_EQ(GetMenuState(system, SC_RESTORE, MF_BYCOMMAND) & MF_GRAYED, UINT(MF_GRAYED));
    EXPECT_EQ(GetMenuState(system, SC_MAXIMIZE, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_TRUE(Commands(frame).empty());
    std::vector<WPARAM> sys = Commands(frame, WM_SYSCOMMAND);
    ASSERT_FALSE(sys.empty());
    // The last one is compared, because opening the menu by keyboard can itself arrive as a
    // WM_SYSCOMMAND before the chosen item does.
    EXPECT_EQ(sys.back(), WPARAM(SC_CLOSE));
    EXPECT_FALSE(IsWindow(frame));  // SC_CLOSE closed it
}

TEST_F(MenuTest, TrackPopupMenuAnswersOrPostsTheChosenCommand)
{
    HWND frame = Frame();
    HMENU popup = CreatePopupMenu();
    AppendMenuA(popup, MF_STRING, 41, "切り取り(&T)");
    AppendMenuA(popup, MF_STRING | MF_GRAYED, 42, "貼り付け(&P)");
    AppendMenuA(popup, MF_STRING, 43, "削除(&D)");
    POINT at = ScreenPoint(frame, 50, 50);

    // TrackPopupMenu returns only when the popup has closed, so the click must be arranged before
    // the call.
    ClickWhenOpen(frame, popup, 2);
    // With TPM_RETURNCMD the chosen id is the return value, and the owner gets no WM_COMMAND.
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, at.x, at.y, 0, frame, nullptr), 43);
    RunUntilIdle();
    EXPECT_TRUE(Commands(frame).empty());
    EXPECT_EQ(Count(frame, WM_INITMENU), 1);
    EXPECT_EQ(Count(frame, WM_INITMENUPOPUP), 1);

    ClickWhenOpen(frame, popup, 0);
    // Without that flag the result says just that the call worked. The id travels as a message, so
    // the queue has to run before the log is read.
    EXPECT_EQ(TrackPopupMenu(popup, 0, at.x, at.y, 0, frame, nullptr), TRUE);
    RunUntilIdle();
    EXPECT_EQ(Commands(frame), std::vector<WPARAM>{MAKEWPARAM(41, 0)});

    log.clear();
    WhenIdle([] {
        PressKey('P');  // grayed: nothing
        PressKey(VK_ESCAPE);
        return true;
    });
    // The answer 0 means that nothing was chosen. One Escape is enough here, as there is no bar to
    // fall back to.
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, at.x, at.y, 0, frame, nullptr), 0);
    // This popup hangs on no window or parent menu, so no other menu takes it along when
    // destroyed.
    DestroyMenu(popup);
}

TEST_F(MenuTest, AMenuChangedWhileClosedShowsTheChangeWhenItOpens)
{
    HWND frame = Frame();
    HMENU file = GetSubMenu(GetMenu(frame), 0);
    // Z is no mnemonic of the existing items, so the key can reach the new item alone and choose
    // it without Return.
    AppendMenuA(file, MF_STRING, 150, "追加(&Z)");
    PressKeyWith('F', {VK_MENU});
    PressKey('Z');
    RunUntilIdle();
    EXPECT_EQ(Commands(frame), std::vector<WPARAM>{MAKEWPARAM(150, 0)});
}

TEST_F(MenuTest, AMenuDestroyedWhileItIsShownEndsTheLoop)
{
    HWND frame = Frame();
    HMENU bar = GetMenu(frame);
    // The owner replaces its menu as soon as an item is highlighted.
    answers[WM_MENUSELECT] = [](HWND hwnd, WPARAM wParam, LPARAM) {
        // The closing report also arrives as WM_MENUSELECT and is left alone. After the first pass
        // the window has no menu, so the handler cannot destroy one twice.
        if (HIWORD(wParam) != 0xFFFF && GetMenu(hwnd)) {
            HMENU old = GetMenu(hwnd);
            // The menu is taken off the window before it is destroyed, so the window never holds a
            // dead handle.
            SetMenu(hwnd, nullptr);
            DestroyMenu(old);
        }
        return LRESULT(0);
    };
    PressKeyWith('F', {VK_MENU});
    // These keys were meant for a menu that disappears under them; they must neither choose an
    // item nor keep the loop alive.
    PressKey(VK_DOWN);
    PressKey(VK_RETURN);
    RunUntilIdle();
    EXPECT_FALSE(IsMenu(bar));
    EXPECT_FALSE(pn::menus::MenuTracker::InLoop());
    EXPECT_TRUE(FindWindowsOf("#32768").empty());
    EXPECT_TRUE(Commands(frame).empty());
}

TEST_F(MenuTest, APopupOpenedAgainShowsWhatChangedSinceItWasLastDrawn)
{
    HWND frame = Frame();
    HMENU edit = GetSubMenu(GetMenu(frame), 1);
    // Counts pure black pixels in the leftmost 16 columns of an item, where the check mark is
    // drawn. Item rectangles are in screen coordinates, which is why the pixels are read from the
    // DC of the whole screen.
    auto darkInCheckArea = [&](int position) {
        RECT r{};
        GetMenuItemRect(frame, edit, UINT(position), &r);
        HDC screen = GetDC(nullptr);
        int dark = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.left + 16; ++x)
                if (GetPixel(screen, x, y) == RGB(0, 0, 0)) ++dark;
        ReleaseDC(nullptr, screen);
        return dark;
    };
    std::vector<int> seen;
    auto openAndLook = [&] {
        AdvanceClock(1000);  // not a double click
        Click(BarItem(frame, 1));
        // The references stay valid because RunUntilIdle below runs the callback before this
        // lambda returns. The pixels are counted before the Escapes, while the popup is still on
        // the screen.
        WhenIdle([&] {
            seen.push_back(darkInCheckArea(0));
            PressKey(VK_ESCAPE);
            PressKey(VK_ESCAPE);
            return true;
        });
        RunUntilIdle();
    };
    // Three looks at the same item: unchecked, checked, unchecked. The second would miss the mark
    // if an old image were shown again, and the third would still have it.
    openAndLook();
    CheckMenuItem(edit, 201, MF_BYCOMMAND | MF_CHECKED);
    openAndLook();
    CheckMenuItem(edit, 201, MF_BYCOMMAND | MF_UNCHECKED);
    openAndLook();
    // Each opening must have added one count; fewer would make the indexing below run past the
    // end.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], 0);
    // A threshold above a few pixels asks for a drawn mark without tying the test to its exact
    // shape.
    EXPECT_GT(seen[1], 5);
    EXPECT_EQ(seen[2], 0);
}
