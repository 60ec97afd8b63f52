// Creation and destruction in Win32's order, window data, texts and geometry.
#include "tests/platform/WindowFixture.h"

#include <cstring>

using pn::testing::RunUntilIdle;

TEST_F(WindowTest, CreatingATopLevelSendsItsMessagesInOrder)
{
    int param = 7;
    LPVOID seen = nullptr;
    // The creation parameter is picked up while WM_CREATE is being handled, the time its
    // CREATESTRUCTA is sure to be valid.
    answers[WM_CREATE] = [&](HWND, WPARAM, LPARAM lParam) {
        seen = reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams;
        return LRESULT(0);
    };
    HWND top = CreateWindowExA(0, kClass, "Title", WS_OVERLAPPEDWINDOW, 10, 20, 300, 200, nullptr, nullptr, nullptr,
                               &param);
    ASSERT_TRUE(top);
    // The whole list is compared, so an extra message fails as surely as a missing or misplaced
    // one. The window is created without WS_VISIBLE, which keeps showing and painting out of it.
    EXPECT_EQ(Messages(top), (std::vector<UINT>{WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}));
    EXPECT_EQ(seen, &param);
    EXPECT_FALSE(IsWindowVisible(top));

    RECT client;
    GetClientRect(top, &client);
    const Delivered* size = Find(top, WM_SIZE);
    EXPECT_EQ(size->wParam, WPARAM(SIZE_RESTORED));
    // WM_SIZE carries the client area, not the 300 by 200 asked for, which includes the frame.
    EXPECT_EQ(LOWORD(size->lParam), client.right);
    EXPECT_EQ(HIWORD(size->lParam), client.bottom);
    char text[16];
    EXPECT_EQ(GetWindowTextA(top, text, sizeof text), 5);
    EXPECT_STREQ(text, "Title");
}

TEST_F(WindowTest, AChildIsAnnouncedToEveryAncestorAndGoesOnTopOfItsSiblings)
{
    HWND top = TopLevel();
    HWND middle = Child(top, RECT{0, 0, 200, 200}, 5);
    HWND first = Child(middle, RECT{0, 0, 50, 50}, 8);
    // From here on the log holds only what creating the second child causes, in whichever window
    // it arrives.
    log.clear();
    HWND second = Child(middle, RECT{10, 10, 60, 60}, 9);
    // The child finishes its own creation messages first; then the notice climbs from the parent
    // to the top level.
    EXPECT_EQ(Sequence({WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_PARENTNOTIFY}),
              (std::vector<std::pair<HWND, UINT>>{{second, WM_NCCREATE},
                                                  {second, WM_NCCALCSIZE},
                                                  {second, WM_CREATE},
                                                  {second, WM_SIZE},
                                                  {second, WM_MOVE},
                                                  {middle, WM_PARENTNOTIFY},
                                                  {top, WM_PARENTNOTIFY}}));
    const Delivered* notify = Find(middle, WM_PARENTNOTIFY);
    // The low word names the event, the high word the child's id, here 9.
    EXPECT_EQ(LOWORD(notify->wParam), WM_CREATE);
    EXPECT_EQ(HIWORD(notify->wParam), 9);
    EXPECT_EQ(HWND(notify->lParam), second);
    // GW_CHILD gives the topmost child, so the newer one comes first and its older sibling follows
    // it.
    EXPECT_EQ(GetWindow(middle, GW_CHILD), second);
    EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), first);
    EXPECT_EQ(GetDlgItem(middle, 8), first);
    EXPECT_EQ(GetParent(second), middle);
}

// Creation can be refused at two points: FALSE from WM_NCCREATE or -1 from WM_CREATE. Either way
// the caller gets null.
TEST_F(WindowTest, ARefusedCreationLeavesNoWindow)
{
    answers[WM_NCCREATE] = [](HWND, WPARAM, LPARAM) { return LRESULT(FALSE); };
    EXPECT_EQ(TopLevel(), nullptr);
    // The first answer must go, or creation would stop at WM_NCCREATE and never reach WM_CREATE.
    answers.clear();
    answers[WM_CREATE] = [](HWND, WPARAM, LPARAM) { return LRESULT(-1); };
    log.clear();
    EXPECT_EQ(TopLevel(), nullptr);
    ASSERT_FALSE(log.empty());
    // The caller never receives the handle, so it is taken from the log. The window did exist for
    // a while, and WM_NCDESTROY as the last message shows it was taken down again.
    EXPECT_FALSE(IsWindow(log.front().hwnd));
    EXPECT_EQ(Messages().back(), UINT(WM_NCDESTROY));
    EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(Child(nullptr, RECT{0, 0, 1, 1}), nullptr) << "a child needs a parent";
}

TEST_F(WindowTest, DestroyingGoesThroughOwnedWindowsAndChildrenAndNeverReusesAHandle)
{
    HWND owner = TopLevel();
    HWND child = Child(owner, RECT{0, 0, 10, 10});
    HWND grandChild = Child(child, RECT{0, 0, 5, 5});
    HWND owned = CreateWindowExA(0, kClass, "Owned", WS_POPUP, 0, 0, 50, 50, owner, nullptr, nullptr, nullptr);
    EXPECT_EQ(GetWindow(owned, GW_OWNER), owner);
    log.clear();
    ASSERT_TRUE(DestroyWindow(owner));
    // The owned window goes completely before its owner starts. In the owner's own tree WM_DESTROY
    // runs from parent to child and WM_NCDESTROY back from child to parent, so a parent still has
    // its children when WM_DESTROY reaches it.
    EXPECT_EQ(Sequence({WM_DESTROY, WM_NCDESTROY}), (std::vector<std::pair<HWND, UINT>>{{owned, WM_DESTROY},
                                                                                         {owned, WM_NCDESTROY},
                                                                                         {owner, WM_DESTROY},
                                                                                         {child, WM_DESTROY},
                                                                                         {grandChild, WM_DESTROY},
                                                                                         {grandChild, WM_NCDESTROY},
                                                                                         {child, WM_NCDESTROY},
                                                                                         {owner, WM_NCDESTROY}}));
    for (HWND gone : {owner, child, grandChild, owned}) EXPECT_FALSE(IsWindow(gone));
    log.clear();
    // The dead handles must neither reach the procedure nor fail loudly: sending gives 0, posting
    // gives FALSE, and the log stays empty.
    EXPECT_FALSE(DestroyWindow(owner)) << "a stale handle is ignored";
    EXPECT_EQ(SendMessageA(child, WM_USER, 0, 0), 0);
    EXPECT_FALSE(PostMessageA(child, WM_USER, 0, 0));
    EXPECT_TRUE(log.empty());
    // A handle kept after its window has gone must not come to mean a newer window.
    HWND next = TopLevel();
    for (HWND gone : {owner, child, grandChild, owned}) EXPECT_NE(next, gone);
}

// The procedure is still running when its window disappears. Its result, 5, must reach the sender
// all the same, and the loop then runs with whatever is left for the dead window.
TEST_F(WindowTest, DestroyingFromItsOwnMessageIsSafe)
{
    HWND top = TopLevel();
    answers[WM_USER] = [](HWND hwnd, WPARAM, LPARAM) {
        DestroyWindow(hwnd);
        return LRESULT(5);
    };
    EXPECT_EQ(SendMessageA(top, WM_USER, 0, 0), 5);
    EXPECT_FALSE(IsWindow(top));
    RunUntilIdle();
}

TEST_F(WindowTest, WindowExtraBytesHoldPointersAtAnyOffset)
{
    HWND top = TopLevel();
    int object = 0;
    // Offset 30 is not a multiple of the pointer size, and 32 is the last that fits: 32 + 8 = 40.
    // Offsets 30 and 32 overlap, so each value is read back before the next is written.
    for (int offset : {0, 30, 32}) {
        SetWindowLongPtrA(top, offset, reinterpret_cast<LONG_PTR>(&object));
        EXPECT_EQ(GetWindowLongPtrA(top, offset), reinterpret_cast<LONG_PTR>(&object)) << offset;
    }
    EXPECT_EQ(SetWindowLongPtrA(top, 33, 1), 0) << "past the 40 extra bytes";
    EXPECT_EQ(GetWindowLongPtrA(top, -100), 0);
    HWND other = TopLevel();
    EXPECT_EQ(GetWindowLongPtrA(other, 0), 0) << "extra bytes start zeroed";
    // A LONG takes four bytes, so 36 + 4 = 40 just fits and 37 is one too far. The setters return
    // the previous value, which is 0 in a fresh window.
    EXPECT_EQ(SetWindowLongA(other, 36, 0x12345678), 0);
    EXPECT_EQ(GetWindowLongA(other, 36), 0x12345678);
    EXPECT_EQ(SetWindowWord(other, 2, 0xBEEF), 0);
    EXPECT_EQ(GetWindowWord(other, 2), 0xBEEF);
    EXPECT_EQ(GetWindowLongA(other, 37), 0) << "past the end";
    SetWindowLongPtrA(top, GWLP_USERDATA, 99);
    EXPECT_EQ(GetWindowLongPtrA(top, GWLP_USERDATA), 99);
    // A procedure's address is pointer-sized and would be cut to 32 bits, so the call is refused.
    EXPECT_EQ(SetWindowLongA(top, GWLP_WNDPROC, 1), 0) << "a procedure never goes through 32 bits";
}

namespace {
// Kept at namespace scope because Subclass, a plain function, has no other way to find the
// procedure it replaced.
WNDPROC previousProc = nullptr;
LRESULT Subclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // WM_USER ends here; everything else goes on to the fixture's procedure and so into the log.
    if (message == WM_USER) return 42;
    return CallWindowProcA(previousProc, hwnd, message, wParam, lParam);
}
}  // namespace

TEST_F(WindowTest, SubclassingReturnsThePreviousProcedure)
{
    HWND top = TopLevel();
    previousProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(top, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Subclass)));
    EXPECT_EQ(previousProc, &WindowTest::Proc);
    log.clear();
    EXPECT_EQ(SendMessageA(top, WM_USER, 0, 0), 42);
    // An empty log shows that the replaced procedure never saw WM_USER; the next message, which
    // Subclass passes on, is logged once.
    EXPECT_TRUE(log.empty());
    SendMessageA(top, WM_USER + 1, 3, 4);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].wParam, 3u);
}

TEST_F(WindowTest, WindowTextIsCutWithoutSplittingADoubleByteCharacter)
{
    HWND top = TopLevel();
    ASSERT_TRUE(SetWindowTextA(top, "ab日本"));
    EXPECT_EQ(GetWindowTextLengthA(top), 6);
    char text[8];
    // In Shift-JIS the title is 1 + 1 + 2 + 2 = 6 bytes. A buffer of 4 leaves 3 beside the
    // terminator, which would cut 「日」 in half, so only "ab" is copied. A buffer of 5 leaves 4, and
    // the character fits.
    EXPECT_EQ(GetWindowTextA(top, text, 4), 2);
    EXPECT_STREQ(text, "ab");
    EXPECT_EQ(GetWindowTextA(top, text, 5), 4);
    EXPECT_STREQ(text, "ab日");
}

TEST_F(WindowTest, RectanglesAndCoordinatesFollowTheFrame)
{
    RECT wanted{0, 0, 200, 100};
    RECT outer = wanted;
    // Turns a wanted client area into the outer rectangle around it: the left and top become
    // negative by the 4-pixel border and, at the top, the caption. FALSE means no menu bar.
    ASSERT_TRUE(AdjustWindowRectEx(&outer, WS_OVERLAPPEDWINDOW, FALSE, 0));
    EXPECT_EQ(outer.left, -4);
    EXPECT_EQ(outer.top, -4 - GetSystemMetrics(SM_CYCAPTION));
    HWND top = TopLevel(WS_OVERLAPPEDWINDOW, RECT{50, 60, 50 + outer.right - outer.left, 60 + outer.bottom - outer.top});
    RECT client;
    GetClientRect(top, &client);
    EXPECT_EQ(client.right, 200);
    EXPECT_EQ(client.bottom, 100);
    RECT window;
    GetWindowRect(top, &window);
    EXPECT_EQ(window.left, 50);
    EXPECT_EQ(window.top, 60);

    HWND child = Child(top, RECT{10, 20, 60, 70});
    POINT p{0, 0};
    ClientToScreen(child, &p);
    // The child has no frame, so its client origin is its corner: the parent's position, plus the
    // parent's border, plus the child's offset, 50 + 4 + 10 = 64.
    EXPECT_EQ(p.x, 50 + 4 + 10);
    EXPECT_EQ(p.y, 60 + 4 + GetSystemMetrics(SM_CYCAPTION) + 20);
    ScreenToClient(top, &p);
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 20);

    // Moving the parent carries the child.
    MoveWindow(top, 150, 160, window.right - window.left, window.bottom - window.top, TRUE);
    RECT childRect;
    GetWindowRect(child, &childRect);
    EXPECT_EQ(childRect.left, 150 + 4 + 10);
}

TEST_F(WindowTest, MovingSendsMoveAndSizeOnlyForWhatChanged)
{
    HWND top = TopLevel();
    log.clear();
    // TopLevel made a 400 by 300 window at (100, 100), so only the position differs here, and in
    // the next call only the width.
    MoveWindow(top, 120, 100, 400, 300, FALSE);
    EXPECT_EQ(Messages(top), (std::vector<UINT>{WM_NCCALCSIZE, WM_MOVE}));
    log.clear();
    MoveWindow(top, 120, 100, 450, 300, FALSE);
    EXPECT_EQ(Messages(top), (std::vector<UINT>{WM_NCCALCSIZE, WM_SIZE}));
    log.clear();
    // With position, size, order and activation all held back nothing changes, and no message may
    // be sent.
    SetWindowPos(top, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(Messages(top).empty());

    ShowWindow(top, SW_SHOWNOACTIVATE);
    HWND first = Child(top, RECT{0, 0, 50, 50}, 1);
    HWND second = Child(top, RECT{10, 10, 60, 60}, 2);
    EXPECT_EQ(GetTopWindow(top), second);
    log.clear();
    BringWindowToTop(first);
    EXPECT_EQ(GetTopWindow(top), first);
    EXPECT_EQ(Messages(first), (std::vector<UINT>{WM_CHILDACTIVATE}));
    log.clear();
    MoveWindow(first, 5, 5, 50, 50, TRUE);
    EXPECT_EQ(Count(first, WM_CHILDACTIVATE), 0) << "MoveWindow never activates";
}

TEST_F(WindowTest, WindowFromPointFindsTheDeepestVisibleEnabledWindow)
{
    // A popup at the screen's origin has no frame, so positions within it are also screen
    // positions in the checks below.
    HWND top = TopLevel(WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 300});
    HWND panel = Child(top, RECT{0, 0, 200, 200});
    HWND button = Child(panel, RECT{10, 10, 50, 50});
    HWND hidden = Child(panel, RECT{100, 100, 150, 150}, 2, WS_CHILD);
    EXPECT_EQ(WindowFromPoint(POINT{20, 20}), button);
    EXPECT_EQ(WindowFromPoint(POINT{120, 120}), panel) << "hidden windows are skipped";
    EnableWindow(button, FALSE);
    EXPECT_EQ(WindowFromPoint(POINT{20, 20}), panel) << "disabled windows are skipped";
    EXPECT_EQ(WindowFromPoint(POINT{250, 250}), top);
    EXPECT_EQ(WindowFromPoint(POINT{900, 700}), nullptr);
    // Unlike WindowFromPoint, this search takes the panel's own coordinates and also finds a
    // hidden child.
    EXPECT_EQ(ChildWindowFromPoint(panel, POINT{120, 120}), hidden);
}

TEST_F(WindowTest, TopLevelsAreFoundByClassAndTitle)
{
    HWND top = TopLevel();
    HWND child = Child(top, RECT{0, 0, 5, 5});
    // FindWindowA looks among top-level windows only, whereas the testing helper also reaches the
    // child.
    EXPECT_EQ(FindWindowA(kClass, "Top"), top);
    EXPECT_EQ(FindWindowA(kClass, "Other"), nullptr);
    EXPECT_EQ(pn::testing::FindWindowOf(kClass, "Child"), child);
    char name[32];
    EXPECT_EQ(GetClassNameA(child, name, sizeof name), int(strlen(kClass)));
    EXPECT_EQ(pn::testing::StateOf(child).title, "Child");
}

TEST_F(WindowTest, ClassRegistrationRefusesDuplicatesAndNamesCompareWithoutCase)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = &WindowTest::Proc;
    // The fixture's class name in lower case: SetUp has registered it already, so this counts as a
    // duplicate.
    wc.lpszClassName = "pntestwindow";
    EXPECT_EQ(RegisterClassA(&wc), 0);
    wc.lpszClassName = nullptr;
    EXPECT_EQ(RegisterClassA(&wc), 0);
    WNDCLASSA info;
    ASSERT_TRUE(GetClassInfoA(nullptr, "PNTESTWINDOW", &info));
    // The refused registration asked for no extra bytes, so 40 shows that the fixture's class was
    // found and not overwritten.
    EXPECT_EQ(info.cbWndExtra, 40);
}
