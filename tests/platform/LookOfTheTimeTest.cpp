// The look of the time, checked in pixels and kept as pictures: dialogs with a modal frame and
// message boxes have no system-menu box, disabled text is etched, a list's thumb shows how much
// of it is visible.
#include "tests/platform/DialogTestSupport.h"
#include "tests/platform/GdiTestSupport.h"

#include <functional>

using namespace dialogtest;

namespace {

// The enabled and disabled controls are there to be compared: 300 and OK are enabled, while 301,
// 303 and Cancel carry WS_DISABLED. The list has room for only some of the twenty rows the test
// adds.
const PnDialogItem kItems[] = {
    {"static", 300, "見出し(&H):", SS_LEFT, 7, 9, 44, 8, 0},
    {"static", 301, "使えない(&U):", SS_LEFT | WS_DISABLED, 7, 23, 44, 8, 0},
    {"listbox", 302, "", WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY, 60, 7, 133, 76, 0},
    {"button", 303, "無効な選択(&D)", BS_AUTOCHECKBOX | WS_TABSTOP | WS_DISABLED, 7, 88, 70, 10, 0},
    {"button", IDOK, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 86, 99, 50, 14, 0},
    {"button", IDCANCEL, "キャンセル", BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED, 143, 99, 50, 14, 0},
};

// WS_SYSMENU is set on purpose. With it present, a missing box in the caption can only come from
// DS_MODALFRAME.
const PnDialogTemplate kLook = {"LookOfTheTime", "時代の見た目", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE,
                                0, 20, 20, 200, 120, "ＭＳ Ｐゴシック", 9, nullptr, nullptr, kItems,
                                int(sizeof kItems / sizeof kItems[0])};

class LookOfTheTimeTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        Register(&kLook);
        WNDCLASSA frame{};
        frame.lpfnWndProc = &DefWindowProcA;
        frame.hbrBackground = reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        frame.lpszClassName = kFrameClass;
        RegisterClassA(&frame);
    }
    // A class can be unregistered only when no window of it is left, so each test destroys its own
    // frames before it ends.
    void TearDown() override
    {
        DialogTest::TearDown();
        UnregisterClassA(kFrameClass, nullptr);
    }
    static constexpr const char* kFrameClass = "LookFrame";
};

// Etched text has near-white pixels (the copy below) and gray ones; black text on the face has
// no near-white ones.
bool NearWhite(COLORREF c) { return GetRValue(c) > 230 && GetGValue(c) > 230 && GetBValue(c) > 230; }

// Near-white pixels in a screen rectangle, read from the window that shows it.
int NearWhiteIn(RECT r)
{
    // The centre point decides which window is read, so the whole rectangle has to lie inside one
    // window. A window DC also covers the non-client area, which lets the same function read a
    // menu bar. Its origin is the window's top left corner, hence the subtraction of `place`
    // below.
    HWND window = WindowFromPoint(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    RECT place;
    GetWindowRect(window, &place);
    HDC dc = GetWindowDC(window);
    int count = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) count += NearWhite(GetPixel(dc, x - place.left, y - place.top));
    ReleaseDC(window, dc);
    return count;
}

// Asks the window what lies where a system-menu box would be drawn. A frame placed at (400, 300)
// is asked about the screen point (410, 312).
LRESULT HitAtCaptionLeft(HWND hwnd)
{
    RECT r;
    GetWindowRect(hwnd, &r);
    return SendMessageA(hwnd, WM_NCHITTEST, 0, MAKELPARAM(r.left + 10, r.top + 12));
}

TEST_F(LookOfTheTimeTest, ModalFramesHaveNoSystemMenuBox)
{
    HWND dialog = CreateDialogParamA(nullptr, "LookOfTheTime", nullptr, &TestProc, 0);
    ASSERT_NE(dialog, nullptr);
    pn::testing::RunUntilIdle();
    EXPECT_EQ(HitAtCaptionLeft(dialog), HTCAPTION);
    HWND frame = CreateWindowExA(0, kFrameClass, "枠", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 300, 300, 200, nullptr,
                                 nullptr, nullptr, nullptr);
    EXPECT_EQ(HitAtCaptionLeft(frame), HTSYSMENU);  // ordinary frames keep theirs
    DestroyWindow(frame);
    DestroyWindow(dialog);

    // MessageBoxA returns only once the box is answered, so the step that examines and closes it
    // has to be queued first. Zero is HTNOWHERE, so a step that never ran fails the final check.
    LRESULT boxHit = 0;
    Script script;
    script.Then([&] {
        HWND box = GetActiveWindow();
        boxHit = HitAtCaptionLeft(box);
        EXPECT_TRUE(pn::testing::SaveScreen(ScratchPath("look-message-box.png").c_str()));
        Press(VK_RETURN);
    });
    MessageBoxA(nullptr, "文書を保存しますか?", "Pennaril", MB_YESNOCANCEL | MB_ICONQUESTION);
    EXPECT_EQ(boxHit, HTCAPTION);
}

TEST_F(LookOfTheTimeTest, DisabledTextIsEtchedAndTheListThumbShowsTheVisiblePart)
{
    HWND dialog = CreateDialogParamA(nullptr, "LookOfTheTime", nullptr, &TestProc, 0);
    ASSERT_NE(dialog, nullptr);
    HWND list = GetDlgItem(dialog, 302);
    // Twenty rows are more than the list can show, so its bar gets a range of 0 to 19 and a real
    // page.
    for (int i = 0; i < 20; ++i) {
        char text[16];
        wsprintfA(text, "項目 %d", i + 1);
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    pn::testing::RunUntilIdle();
    EXPECT_TRUE(pn::testing::SaveScreen(ScratchPath("look-dialog.png").c_str()));

    struct Case {
        int id;
        bool etched;
    };
    // Each control's text must hold near-white pixels exactly when the control is disabled.
    for (Case c : {Case{300, false}, Case{301, true}, Case{303, true}, Case{IDOK, false}, Case{IDCANCEL, true}}) {
        RECT r;
        GetWindowRect(GetDlgItem(dialog, c.id), &r);
        // The button's own bevel is white: only inside it.
        EXPECT_EQ(NearWhiteIn(RECT{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2}) > 0, c.etched) << c.id;
    }

    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &info));
    RECT client;
    GetClientRect(list, &client);
    // Integer division counts whole rows only; a row cut off at the bottom is not part of the
    // page.
    int visible = client.bottom / int(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
    EXPECT_EQ(info.nMin, 0);
    EXPECT_EQ(info.nMax, 19);
    EXPECT_EQ(int(info.nPage), visible);
    // The last possible top row leaves a full page below it. If 6 rows were visible, the top would
    // be 14 and rows 14 to 19 would fill the list.
    SendMessageA(list, LB_SETTOPINDEX, 20 - visible, 0);
    info.fMask = SIF_POS;
    GetScrollInfo(list, SB_VERT, &info);
    EXPECT_EQ(info.nPos, 20 - visible);
    DestroyWindow(dialog);

    // A window bar set by range alone keeps its square thumb.
    HWND plain = CreateWindowExA(0, kFrameClass, "", WS_OVERLAPPED | WS_VSCROLL | WS_VISIBLE, 0, 0, 200, 200, nullptr,
                                 nullptr, nullptr, nullptr);
    SetScrollRange(plain, SB_VERT, 0, 100, TRUE);
    // The mask was narrowed to SIF_POS above. Without SIF_ALL here, nPage would still hold the
    // list's page.
    info.fMask = SIF_ALL;
    GetScrollInfo(plain, SB_VERT, &info);
    EXPECT_EQ(info.nPage, 0u);
    DestroyWindow(plain);
}

TEST_F(LookOfTheTimeTest, GrayedMenuItemsAreEtched)
{
    static const PnMenuItem kFile[] = {
        {"新規作成(&N)", 101, 0, nullptr, 0},
        {"開く(&O)...", 102, MF_GRAYED, nullptr, 0},
        {"閉じる(&C)", 103, 0, nullptr, 0},
    };
    static const PnMenuItem kBar[] = {{"ファイル(&F)", 0, 0, kFile, 3}, {"編集(&E)", 0, MF_GRAYED, nullptr, 0}};
    static const PnMenuTemplate kMenu = {"LookMenu", kBar, 2};
    ASSERT_TRUE(PnRegisterMenuTemplate(&kMenu));
    HWND frame = CreateWindowExA(0, kFrameClass, "見た目", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 400, 300, nullptr,
                                 LoadMenuA(nullptr, "LookMenu"), nullptr, nullptr);
    SetActiveWindow(frame);
    pn::testing::RunUntilIdle();
    HMENU bar = GetMenu(frame), file = GetSubMenu(bar, 0);
    // Counts near-white pixels in one menu item. GetMenuItemRect answers in screen coordinates, so
    // this works for the bar and for an open popup alike.
    auto whiteIn = [&](HMENU menu, int position) {
        RECT r{};
        EXPECT_TRUE(GetMenuItemRect(frame, menu, UINT(position), &r));
        return NearWhiteIn(r);
    };
    EXPECT_GT(whiteIn(bar, 1), 0);
    EXPECT_EQ(whiteIn(bar, 0), 0);
    // Neither -1 can pass the checks below, so a step that never ran is noticed.
    int grayed = -1, enabled = -1;
    Script script;
    // Queued before the click, because the menu runs its own loop until it is closed. The popup
    // can be measured only while it is open, so the two Escapes come last: one closes the popup,
    // the other leaves the bar.
    script.Then([&] {
        grayed = whiteIn(file, 1);
        enabled = whiteIn(file, 2);
        EXPECT_TRUE(pn::testing::SaveScreen(ScratchPath("look-menu.png").c_str()));
        Press(VK_ESCAPE);
        Press(VK_ESCAPE);
    });
    RECT item{};
    GetMenuItemRect(frame, bar, 0, &item);
    pn::testing::MouseMove(POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2});
    pn::testing::Click(POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2});
    pn::testing::RunUntilIdle();
    EXPECT_GT(grayed, 0);
    EXPECT_EQ(enabled, 0);
    // Destroying the frame also destroys the menu attached to it; the template is unregistered
    // separately.
    DestroyWindow(frame);
    PnUnregisterMenuTemplate("LookMenu");
}

}  // namespace
