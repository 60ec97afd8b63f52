// Update regions, painting onto the screen, exact clipping, scrolling, the caret overlay,
// window scroll bars and the screen saved as PNG.
#include "tests/platform/WindowFixture.h"

#include <cstdlib>
#include <filesystem>

using pn::testing::RunUntilIdle;
using pn::testing::ScreenPixel;
using pn::testing::ScreenPoint;

namespace {

// As COLORREF values red is 0x0000FF and blue is 0xFF0000, so both fit a positive LONG and survive
// the round trip through a window's extra bytes that PaintWhole relies on.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Reads the composed screen at a client position, so a window lying over that point is what gets
// read. Pass false for withCaret to see the pixels beneath the caret overlay.
COLORREF ClientPixel(HWND hwnd, int x, int y, bool withCaret = true)
{
    POINT p = ScreenPoint(hwnd, x, y);
    return ScreenPixel(p.x, p.y, withCaret);
}

// Paints its whole client in the colour held at extra byte 0, as a window painting from an
// off-screen copy does; BeginPaint's clip keeps the rest of the screen out.
LRESULT PaintWhole(HWND hwnd, WPARAM, LPARAM)
{
    PAINTSTRUCT ps;
    // Besides setting the clip, BeginPaint empties the update region; a handler that skipped it
    // would leave the window still asking for WM_PAINT.
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    // The slot must be filled with SetWindowLongA before the window paints, and its class must
    // reserve at least four extra bytes.
    HBRUSH brush = CreateSolidBrush(COLORREF(GetWindowLongA(hwnd, 0)));
    FillRect(hdc, &client, brush);
    DeleteObject(brush);
    EndPaint(hwnd, &ps);
    return 0;
}

// Uses the environment's folder unless it is unset or empty, and the system's temporary folder
// otherwise. The folder is created when missing, the file itself is not.
std::string ScratchPath(const char* name)
{
    const char* root = std::getenv("PENNARIL_TEST_ROOT");
    std::filesystem::path base = root && *root ? root : std::filesystem::temp_directory_path().string();
    std::filesystem::create_directories(base);
    return (base / name).string();
}

}  // namespace

TEST_F(WindowTest, TheClassBrushErasesAndTheFrameIsDrawnByTheLayer)
{
    HWND top = TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 400, 300}, kBrushClass);
    RunUntilIdle();
    EXPECT_EQ(ClientPixel(top, 10, 10), RGB(255, 255, 255));
    EXPECT_EQ(ScreenPixel(5, 5), GetSysColor(COLOR_BACKGROUND)) << "the desktop";
    // Ten pixels below the window's top edge at y 100, so this reads the caption and not the
    // client.
    EXPECT_EQ(ScreenPixel(200, 110), GetSysColor(COLOR_ACTIVECAPTION));
    // Created only for its effect: the new window becomes the active one, which turns the first
    // caption inactive.
    HWND other = TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{500, 100, 800, 300});
    RunUntilIdle();
    EXPECT_EQ(ScreenPixel(200, 110), GetSysColor(COLOR_INACTIVECAPTION));
    EXPECT_EQ(ScreenPixel(600, 110), GetSysColor(COLOR_ACTIVECAPTION));
    (void)other;
}

TEST_F(WindowTest, AWindowThatAnswersNcActivateAsActiveKeepsItsCaptionActive)
{
    HWND main = TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 400, 300});
    HWND tool = TopLevel(WS_POPUP | WS_CAPTION | WS_VISIBLE, RECT{500, 100, 700, 300});
    // Whatever it is told, the tool window passes TRUE on to the default handling, so its caption
    // is drawn active even while it is being deactivated. The main window keeps the real value.
    answers[WM_NCACTIVATE] = [tool](HWND hwnd, WPARAM wParam, LPARAM lParam) {
        return DefWindowProcA(hwnd, WM_NCACTIVATE, hwnd == tool ? TRUE : wParam, lParam);
    };
    // Without this answer the click below would activate the tool window, and the main window
    // would no longer be the active one.
    answers[WM_MOUSEACTIVATE] = [tool](HWND hwnd, WPARAM wParam, LPARAM lParam) {
        return hwnd == tool ? LRESULT(MA_NOACTIVATE) : DefWindowProcA(hwnd, WM_MOUSEACTIVATE, wParam, lParam);
    };
    // The tool window was created last, so activating the main one deactivates it and puts the
    // WM_NCACTIVATE answer to use.
    SetActiveWindow(main);
    pn::testing::Click(POINT{600, 200});
    RunUntilIdle();
    EXPECT_EQ(GetActiveWindow(), main);
    EXPECT_EQ(ScreenPixel(600, 110), GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_EQ(ScreenPixel(300, 110), GetSysColor(COLOR_ACTIVECAPTION));
}

TEST_F(WindowTest, BeginPaintClipsToTheUpdateRegionAndValidates)
{
    HWND top = TopLevel(WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 200});
    answers[WM_PAINT] = &PaintWhole;
    SetWindowLongA(top, 0, LONG(kRed));
    RunUntilIdle();
    EXPECT_EQ(ClientPixel(top, 150, 150), kRed);
    // Changing the slot invalidates nothing: the screen stays red until a paint message comes.
    SetWindowLongA(top, 0, LONG(kBlue));
    // PaintWhole fills all 200 by 200 pixels, so only the clip to this 50 by 50 corner can keep
    // (150, 150) red.
    RECT part{0, 0, 50, 50};
    InvalidateRect(top, &part, FALSE);
    log.clear();
    RunUntilIdle();
    EXPECT_EQ(Count(top, WM_PAINT), 1);
    EXPECT_EQ(ClientPixel(top, 10, 10), kBlue);
    EXPECT_EQ(ClientPixel(top, 150, 150), kRed) << "outside the update region";
    RECT update;
    EXPECT_FALSE(GetUpdateRect(top, &update, FALSE));
}

TEST_F(WindowTest, EraseIsSentOnlyWhenAsked)
{
    HWND top = TopLevel(WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 200}, kBrushClass);
    RunUntilIdle();
    // Drops the messages of the first showing, which may include an erase of its own.
    log.clear();
    InvalidateRect(top, nullptr, FALSE);
    RunUntilIdle();
    EXPECT_EQ(Count(top, WM_ERASEBKGND), 0);
    InvalidateRect(top, nullptr, TRUE);
    RunUntilIdle();
    EXPECT_EQ(Count(top, WM_ERASEBKGND), 1);
}

TEST_F(WindowTest, UpdateWindowPaintsAtOnceAndOnlyWhenNeeded)
{
    HWND top = TopLevel(WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 200});
    HWND child = Child(top, RECT{10, 10, 50, 50});
    RunUntilIdle();
    log.clear();
    UpdateWindow(top);
    EXPECT_EQ(Count(nullptr, WM_PAINT), 0);
    // No message loop runs from here to the counts, so the paints counted were delivered inside
    // UpdateWindow.
    InvalidateRect(top, nullptr, FALSE);
    UpdateWindow(top);
    EXPECT_EQ(Count(top, WM_PAINT), 1);
    EXPECT_EQ(Count(child, WM_PAINT), 1) << "a parent without WS_CLIPCHILDREN paints over its children";
}

TEST_F(WindowTest, ClipChildrenAndClipSiblingsKeepPaintOffOtherWindows)
{
    HWND top = TopLevel(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, RECT{0, 0, 300, 300});
    HWND lower = Child(top, RECT{10, 10, 110, 110}, 1, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS);
    HWND upper = Child(top, RECT{60, 60, 160, 160}, 2, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS);
    answers[WM_PAINT] = &PaintWhole;
    SetWindowLongA(top, 0, LONG(RGB(0, 255, 0)));
    SetWindowLongA(lower, 0, LONG(kRed));
    SetWindowLongA(upper, 0, LONG(kBlue));
    RunUntilIdle();
    // The children span 10 to 110 and 60 to 160, so (80, 80) lies in both. Each fills its whole
    // client, and only WS_CLIPSIBLINGS keeps the lower one's red out of the overlap.
    EXPECT_EQ(ScreenPixel(80, 80), kBlue) << "the upper sibling wins where they overlap";
    EXPECT_EQ(ScreenPixel(20, 20), kRed);
    EXPECT_EQ(ScreenPixel(200, 200), RGB(0, 255, 0));
    // The upper child is left valid on purpose. If clipping failed, red or green would land on
    // (80, 80) and no repaint of the upper child would be due to cover it.
    InvalidateRect(lower, nullptr, FALSE);
    InvalidateRect(top, nullptr, FALSE);
    RunUntilIdle();
    EXPECT_EQ(ScreenPixel(80, 80), kBlue);
    EXPECT_EQ(ScreenPixel(20, 20), kRed);
}

TEST_F(WindowTest, MovingAWindowRepaintsWhatItUncovered)
{
    HWND back = TopLevel(WS_POPUP | WS_VISIBLE, RECT{0, 0, 400, 400});
    HWND front = TopLevel(WS_POPUP | WS_VISIBLE, RECT{50, 50, 150, 150});
    answers[WM_PAINT] = &PaintWhole;
    SetWindowLongA(back, 0, LONG(kRed));
    SetWindowLongA(front, 0, LONG(kBlue));
    RunUntilIdle();
    EXPECT_EQ(ScreenPixel(60, 60), kBlue);
    // The front window goes from 50..150 to 250..350, so (60, 60) now belongs to the back window,
    // which has to paint it again.
    MoveWindow(front, 250, 250, 100, 100, TRUE);
    RunUntilIdle();
    EXPECT_EQ(ScreenPixel(60, 60), kRed);
    EXPECT_EQ(ScreenPixel(260, 260), kBlue);
    MoveWindow(front, 200, 200, 100, 100, FALSE);
    log.clear();
    RunUntilIdle();
    EXPECT_EQ(Count(nullptr, WM_PAINT), 0) << "no repaint when asked for none";
}

TEST_F(WindowTest, ScrollWindowMovesPixelsAndThePendingUpdateRegion)
{
    HWND top = TopLevel(WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 200});
    answers[WM_PAINT] = &PaintWhole;
    SetWindowLongA(top, 0, LONG(kRed));
    RunUntilIdle();
    // Paint a blue square at (10, 10) without the window knowing.
    HDC hdc = GetDC(top);
    RECT square{10, 10, 20, 20};
    HBRUSH blue = CreateSolidBrush(kBlue);
    FillRect(hdc, &square, blue);
    DeleteObject(blue);
    ReleaseDC(top, hdc);
    RECT pending{100, 100, 110, 110};
    InvalidateRect(top, &pending, FALSE);

    // With null rectangles the whole client scrolls by 30. The square goes from y 10..20 to
    // 40..50, and the pending rectangle from 100..110 to 130..140, while rows 0 to 30 are
    // uncovered. The checks must come before any message loop, since a paint would turn the square
    // red and empty the update region.
    ASSERT_TRUE(ScrollWindow(top, 0, 30, nullptr, nullptr));
    EXPECT_EQ(ClientPixel(top, 15, 45), kBlue) << "pixels moved down";
    RECT update;
    ASSERT_TRUE(GetUpdateRect(top, &update, FALSE));
    EXPECT_EQ(update.top, 0) << "the uncovered strip";
    EXPECT_EQ(update.bottom, 140) << "and the pending region moved with the content";
    // The bounding rectangle 0..140 cannot show that the region has two separate parts, so single
    // points are tested. GetUpdateRgn fills an existing region, hence the empty one made first.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    GetUpdateRgn(top, region, FALSE);
    EXPECT_TRUE(PtInRegion(region, 105, 135));
    EXPECT_FALSE(PtInRegion(region, 105, 105));
    EXPECT_TRUE(PtInRegion(region, 50, 10));
    DeleteObject(region);
}

TEST_F(WindowTest, TheCaretIsAnOverlayNotPartOfTheWindowsPixels)
{
    HWND top = TopLevel(WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 200}, kBrushClass);
    RunUntilIdle();
    ASSERT_TRUE(CreateCaret(top, nullptr, 2, 16));
    SetCaretPos(20, 30);
    EXPECT_EQ(ClientPixel(top, 20, 30), RGB(255, 255, 255)) << "hidden until shown";
    // The caret covers x 20..22 and y 30..46, so the pixel read is its top left corner.
    ShowCaret(top);
    EXPECT_EQ(ClientPixel(top, 20, 30), RGB(0, 0, 0)) << "inverted white";
    EXPECT_EQ(ClientPixel(top, 20, 30, false), RGB(255, 255, 255)) << "the window's own pixels";
    HideCaret(top);
    EXPECT_EQ(ClientPixel(top, 20, 30), RGB(255, 255, 255));
    // Balances the HideCaret above, so that the window is destroyed with its caret showing.
    ShowCaret(top);
    DestroyWindow(top);
    EXPECT_FALSE(ShowCaret(nullptr)) << "the caret went with its window";
}

TEST_F(WindowTest, ABitmapCaretInvertsWhereItIsWhiteAndLeavesWhereItIsBlack)
{
    HWND top = TopLevel(WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 200}, kBrushClass);
    RunUntilIdle();
    // Two pixels wide, one high: white then black.
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    // Made from the screen's DC: a fresh memory DC holds a monochrome bitmap, and a bitmap
    // compatible with it would be monochrome too.
    HBITMAP shape = CreateCompatibleBitmap(screen, 2, 1);
    HGDIOBJ old = SelectObject(memory, shape);
    SetPixel(memory, 0, 0, RGB(255, 255, 255));
    SetPixel(memory, 1, 0, RGB(0, 0, 0));
    // The bitmap has to leave the DC before the DC is deleted and before the caret takes it over.
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    // With a bitmap the caret takes its size from it, here 2 by 1, and the zero width and height
    // are ignored.
    ASSERT_TRUE(CreateCaret(top, shape, 0, 0));
    SetCaretPos(10, 10);
    ShowCaret(top);
    EXPECT_EQ(ClientPixel(top, 10, 10), RGB(0, 0, 0));
    EXPECT_EQ(ClientPixel(top, 11, 10), RGB(255, 255, 255));
    // Destroying the caret does not free its bitmap, so the test deletes it, and only once the
    // caret no longer uses it.
    DestroyCaret();
    DeleteObject(shape);
}

TEST_F(WindowTest, ShowingAScrollBarResizesTheClientAtOnce)
{
    HWND top = TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    RECT before;
    GetClientRect(top, &before);
    // Clears the WM_SIZE messages of creation, so that Find can only meet the one ShowScrollBar
    // sends.
    log.clear();
    ShowScrollBar(top, SB_VERT, TRUE);
    const Delivered* size = Find(top, WM_SIZE);
    ASSERT_TRUE(size) << "WM_SIZE before ShowScrollBar returns";
    EXPECT_EQ(LOWORD(size->lParam), before.right - GetSystemMetrics(SM_CXVSCROLL));
    SetScrollRange(top, SB_VERT, 0, 1024, TRUE);
    // 2000 lies beyond the range of 0 to 1024, so the position is held at the upper end.
    SetScrollPos(top, SB_VERT, 2000, TRUE);
    EXPECT_EQ(GetScrollPos(top, SB_VERT), 1024);
    log.clear();
    ShowScrollBar(top, SB_VERT, TRUE);
    EXPECT_EQ(Count(top, WM_SIZE), 0) << "nothing changed";
    ShowScrollBar(top, SB_VERT, FALSE);
    RECT after;
    GetClientRect(top, &after);
    EXPECT_EQ(after.right, before.right);
}

TEST_F(WindowTest, PressingAScrollBarSendsScrollRequests)
{
    HWND top = TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_VSCROLL, RECT{100, 100, 500, 400});
    SetScrollRange(top, SB_VERT, 0, 100, FALSE);
    RunUntilIdle();
    RECT window;
    GetWindowRect(top, &window);
    // Twelve pixels in from the right and bottom edges, which for this window gives (488, 388).
    // The hit test below stops the test early if that point is not on the scroll bar.
    int x = window.right - 4 - 8;
    POINT lower{x, window.bottom - 4 - 8};
    ASSERT_EQ(SendMessageA(top, WM_NCHITTEST, 0, MAKELPARAM(lower.x, lower.y)), HTVSCROLL);
    log.clear();
    pn::testing::Click(lower);
    RunUntilIdle();
    std::vector<WORD> requests;
    for (const Delivered& d : log)
        if (d.message == WM_VSCROLL) requests.push_back(LOWORD(d.wParam));
    EXPECT_EQ(requests, (std::vector<WORD>{SB_LINEDOWN, SB_ENDSCROLL}));
}

TEST_F(WindowTest, HoldingAScrollArrowRepeatsOnTheClock)
{
    HWND top = TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_VSCROLL, RECT{100, 100, 500, 400});
    SetScrollRange(top, SB_VERT, 0, 100, FALSE);
    RunUntilIdle();
    RECT window;
    GetWindowRect(top, &window);
    POINT lower{window.right - 4 - 8, window.bottom - 4 - 8};
    pn::testing::MouseDown(lower);
    // Registered before the loop runs, because the press is handled in there. The callback answers
    // false until the clock reads 1000, then lets the button go and answers true.
    pn::testing::WhenIdle([lower] {
        if (pn::testing::Clock() < 1000) return false;
        pn::testing::MouseUp(lower);
        return true;
    });
    log.clear();
    RunUntilIdle();
    int lines = 0;
    for (const Delivered& d : log)
        if (d.message == WM_VSCROLL && LOWORD(d.wParam) == SB_LINEDOWN) ++lines;
    // The press gives one line, the first repeat at 400 ms another, and 450 to 1000 ms in steps of
    // 50 gives 12 more: 14 in all.
    EXPECT_EQ(lines, 1 + 1 + (1000 - 400) / 50) << "at once, after 400 ms, then every 50 ms";
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(WindowTest, ALoopThatWaitsForInputNoTestGivesEnds)
{
    HWND top = TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 500, 400});
    RunUntilIdle();
    // Leaves something still to come a minute later, so the loop has to end although a timer is
    // pending.
    SetTimer(top, 1, 60000, nullptr);
    RECT window;
    GetWindowRect(top, &window);
    // This point is in the caption, so the press starts moving the window, and no release ever
    // follows.
    pn::testing::MouseDown(POINT{window.left + 60, window.top + 10});
    RunUntilIdle();
    EXPECT_EQ(GetCapture(), nullptr) << "the move loop was given up";
}

TEST_F(WindowTest, RedrawOffCollectsNoPaint)
{
    HWND top = TopLevel(WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
    RunUntilIdle();
    SendMessageA(top, WM_SETREDRAW, FALSE, 0);
    InvalidateRect(top, nullptr, TRUE);
    RECT update;
    EXPECT_FALSE(GetUpdateRect(top, &update, FALSE));
    SendMessageA(top, WM_SETREDRAW, TRUE, 0);
    // The invalidation made while redraw was off was not kept, so the window is invalidated
    // afresh.
    InvalidateRect(top, nullptr, TRUE);
    EXPECT_TRUE(GetUpdateRect(top, &update, FALSE));
}

TEST_F(WindowTest, TheScreenIsSavedAsPng)
{
    HWND main = TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, RECT{40, 40, 640, 480}, kBrushClass);
    SetScrollRange(main, SB_VERT, 0, 100, FALSE);
    SetScrollRange(main, SB_HORZ, 0, 100, FALSE);
    SetScrollPos(main, SB_VERT, 40, TRUE);
    SetWindowTextA(main, "Pennaril - 文書1");
    HWND tool = TopLevel(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, RECT{700, 80, 900, 300});
    // The tool window was created last; this makes the picture show an active main caption beside
    // an inactive one.
    SetActiveWindow(main);
    CreateCaret(main, nullptr, 2, 18);
    SetCaretPos(30, 30);
    ShowCaret(main);
    RunUntilIdle();
    std::string path = ScratchPath("window-screen.png");
    ASSERT_TRUE(pn::testing::SaveScreen(path.c_str()));
    // Only the file's size is checked, not the picture, and the file is left in the scratch
    // folder.
    EXPECT_GT(std::filesystem::file_size(path), 100u);
    (void)tool;
}
