// The X11 backend against a real X server: each test starts its own Xvfb, shows the layer's
// screen in it and acts on it as a person would, through a second connection and XTest.
#include "MenuFixture.h"
#include "WindowFixture.h"
#include "XServer.h"

#include "platform/backend/X11Backend.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiBitmap.h"
#include "platform/menus/Menu.h"
#include "platform/menus/MenuTracker.h"
#include "platform/win32/Controls.h"

#include "tests/platform/XWindowProperty.h"
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <cairo.h>
#include <X11/keysym.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

using pn::backend::X11Backend;

// Expected X property values are UTF-8, so tests write them as u8 literals, whose char8_t type
// does not convert to char. The bytes are taken over as they are, with no conversion. Plain
// literals in this file are different text: one kanji is passed to TextOutA further down with a
// length of 2.
std::string Utf8(const char8_t* text) { return std::string(reinterpret_cast<const char*>(text)); }

class X11BackendTest : public WindowTest {
protected:
    // Order matters: the server must run before the backend can open a connection to it, and the
    // person connects last. A skip or a failed ASSERT leaves SetUp at once; GoogleTest then omits
    // the test body but still calls TearDown, which therefore has to cope with a null person_ and
    // a null backend_.
    void SetUp() override
    {
        WindowTest::SetUp();
        if (XServer::Program().empty()) GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE(server_.Start(ServerArguments())) << "Xvfb did not start";
        std::string error;
        backend_ = X11Backend::Open(server_.Name().c_str(), &error);
        ASSERT_TRUE(backend_) << error;
        // Install is given a raw pointer; ownership stays with backend_, so the backend must live
        // as long as the window system may call it.
        pn::backend::Backend::Install(backend_.get());
        person_ = XOpenDisplay(server_.Name().c_str());
        ASSERT_NE(person_, nullptr);
    }
    // The window system is reset while the backend still exists, and only then is the backend
    // destroyed. Swapping the two would leave windows being torn down over a backend that is
    // already gone. The X server outlives both, because server_ goes only with the fixture itself.
    void TearDown() override
    {
        if (person_) XCloseDisplay(person_);
        pn::testing::ResetWindowSystem();
        backend_.reset();
        WindowTest::TearDown();
    }
    // SetUp calls this before the server starts, so a derived fixture can choose the server's
    // features by overriding it.
    virtual std::vector<std::string> ServerArguments() { return {}; }

    // Runs the program's side (messages, X events) until `done` answers true.
    bool RunUntil(const std::function<bool()>& done, int timeoutMs = 3000)
    {
        // The limit is an absolute time on the backend's own clock, the same clock that Wait below
        // is given.
        uint64_t end = backend_->Now() + uint64_t(timeoutMs);
        for (;;) {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
            // Asked only once the queue is empty, so `done` sees the effect of whole batches of
            // messages. It is also asked before the time limit is looked at, so a condition met in
            // the last round still counts.
            if (done()) return true;
            if (backend_->Now() >= end) return false;
            // Waits at most 10 ms at a time. `done` may depend on something that wakes nobody, so
            // it has to be asked again at short intervals.
            backend_->Wait(true, backend_->Now() + 10);
        }
    }
    // Lets every request of the person reach the program and its answer reach the server.
    void Settle()
    {
        // XSync returns when the server has handled the person's requests, so their events are
        // already on the way to the program. The predicate that never holds turns RunUntil into a
        // plain 60 ms of message handling. Present comes after it so that it covers what those
        // messages drew. Tests also use Settle where they expect nothing to happen and so have no
        // condition to wait for.
        XSync(person_, False);
        RunUntil([] { return false; }, 60);
        backend_->Present();
        XSync(person_, False);
    }

    HWND ShowMainFrame(const char* caption)
    {
        HWND frame = CreateWindowExA(0, kBrushClass, caption, WS_OVERLAPPEDWINDOW | WS_MAXIMIZE | WS_VISIBLE,
                                     CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                     nullptr, nullptr);
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_NE(frame, nullptr);
        EXPECT_TRUE(backend_->Show());
        Settle();
        return frame;
    }
    void GiveFocus(::Window to)
    {
        // X refuses the focus to a window that is not viewable, so this must follow ShowMainFrame.
        // None is accepted too and takes the keyboard away from all windows.
        XSetInputFocus(person_, to, RevertToPointerRoot, CurrentTime);
        Settle();
    }

    // Presses a physical key: the keysym only picks the keycode, and its shift level is lost. XK_1
    // with XK_Shift_L held therefore gives "!", and a capital A is XK_a with Shift. Nothing is
    // flushed here, so callers can queue a whole stroke and send it in one go.
    void Key(KeySym keysym, bool down)
    {
        XTestFakeKeyEvent(person_, XKeysymToKeycode(person_, keysym), down ? True : False, 0);
    }
    void Press(KeySym keysym, const std::vector<KeySym>& modifiers = {})
    {
        for (KeySym modifier : modifiers) Key(modifier, true);
        Key(keysym, true);
        Key(keysym, false);
        // Modifiers are released in reverse order and after the key, so the key's own release
        // still happens with them held.
        for (auto it = std::rbegin(modifiers); it != std::rend(modifiers); ++it) Key(*it, false);
        XFlush(person_);
    }
    void MoveTo(POINT screen)
    {
        // XTest counts from the root window's origin, while the pixel checks use the same
        // ScreenPoint results as coordinates in the X window. Both work only while the X window's
        // origin lies on the root's. The -1 means the screen the pointer is on now.
        XTestFakeMotionEvent(person_, -1, screen.x, screen.y, 0);
        XFlush(person_);
    }
    // Buttons carry X numbers: 1 is left, 3 is right, and 4 and 5 are one wheel step up and down.
    // A wheel step is a press followed by a release, like a click.
    void Button(unsigned button, bool down)
    {
        XTestFakeButtonEvent(person_, button, down ? True : False, 0);
        XFlush(person_);
    }

    // Read through the person's connection, so the answer is what any other X client would see and
    // not what the backend believes it has set.
    std::string Property(const char* name) { return XWindowProperty(person_, backend_->XWindow(), name); }

    // Pixels of the X window that differ from the layer's screen.
    // The X server's expose events come in its own time; a busy machine may need more than one
    // round, so the comparison is repeated for a while before a difference counts.
    int DifferingPixelsOnceSettled()
    {
        int differing = DifferingPixels();
        // A failed read (-1) is not 0 either and is tried again. Each Settle takes at least 60 ms,
        // so a real difference is reported after 30 rounds, about 1.8 s or more.
        for (int round = 0; differing != 0 && round < 30; ++round) {
            Settle();
            differing = DifferingPixels();
        }
        return differing;
    }
    int DifferingPixels()
    {
        pn::gdi::GdiBitmap* screen = pn::gdi::DeviceContext::ScreenSurface();
        // Flush has to come before Pixels, because the rows are then read directly from memory
        // below.
        screen->Flush();
        pn::gdi::PixelImage pixels = screen->Pixels();
        // Reads at the size of the layer's screen. X rejects a rectangle that reaches outside the
        // window, so the X window must be at least that large and viewable.
        XImage* shown = XGetImage(person_, backend_->XWindow(), 0, 0, unsigned(pixels.width), unsigned(pixels.height),
                                  AllPlanes, ZPixmap);
        // -1 can never be mistaken for a match, since the tests compare with 0.
        if (!shown) return -1;
        int differing = 0;
        // Only the low 24 bits, the colour, are compared. The top byte of a 32-bit pixel carries
        // no colour and may differ between the two sides.
        for (int y = 0; y < pixels.height; ++y)
            for (int x = 0; x < pixels.width; ++x)
                if ((XGetPixel(shown, x, y) & 0xFFFFFF) != (pixels.Row(y)[x] & 0xFFFFFF)) ++differing;
        XDestroyImage(shown);
        return differing;
    }

    // Declared before backend_ so that it is destroyed after it: members go in reverse order, and
    // a backend must not lose its server while it still holds a connection.
    XServer server_;
    std::unique_ptr<X11Backend> backend_;
    Display* person_ = nullptr;
};

TEST_F(X11BackendTest, MainWindowShowsWithTheFramesCaptionAndClass)
{
    HWND frame = ShowMainFrame("文書1 - Pennaril");
    XWindowAttributes attributes{};
    ASSERT_TRUE(XGetWindowAttributes(person_, backend_->XWindow(), &attributes));
    EXPECT_EQ(attributes.map_state, IsViewable);
    // The X window stands for the layer's whole screen, not for the frame, so its size is compared
    // with the screen metrics.
    EXPECT_EQ(attributes.width, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(attributes.height, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(Property("_NET_WM_NAME"), Utf8(u8"文書1 - Pennaril"));

    XClassHint hint{};
    ASSERT_TRUE(XGetClassHint(person_, backend_->XWindow(), &hint));
    EXPECT_STREQ(hint.res_name, "pennaril");
    EXPECT_STREQ(hint.res_class, "pennaril");
    // XGetClassHint hands over two strings allocated by Xlib. The checks above are EXPECTs, so
    // these calls are reached even when a name is wrong.
    XFree(hint.res_name);
    XFree(hint.res_class);

    // A caption changed after the window is shown must be passed on as well, not just the one it
    // was created with.
    SetWindowTextA(frame, "手紙 - Pennaril");
    Settle();
    EXPECT_EQ(Property("_NET_WM_NAME"), Utf8(u8"手紙 - Pennaril"));
}

// One stroke and what the frame must receive for it. The scan code is expected in bits 16 to 23 of
// lParam and the extended flag in bit 24; `typed` is empty for keys that produce no character.
struct KeyCase {
    KeySym keysym;
    std::vector<KeySym> modifiers;
    UINT keyDown;       // WM_KEYDOWN or WM_SYSKEYDOWN
    UINT virtualKey;
    UINT scanCode;
    bool extended;
    std::string typed;  // the WM_CHAR or WM_SYSCHAR bytes
};

TEST_F(X11BackendTest, KeysArriveAsKeyDownCharAndKeyUpWithTheirBits)
{
    HWND frame = ShowMainFrame("Keys");
    GiveFocus(backend_->XWindow());
    SetFocus(frame);
    // Some rows differ in one detail only. Return and keypad Enter share virtual key and scan code
    // and are told apart by the extended bit. Ctrl+S types the control character 0x53 - 0x40 =
    // 0x13. Alt+F must come as the system variant of the messages, with its letter in WM_SYSCHAR.
    const KeyCase cases[] = {
        {XK_a, {}, WM_KEYDOWN, 'A', 0x1E, false, "a"},
        {XK_a, {XK_Shift_L}, WM_KEYDOWN, 'A', 0x1E, false, "A"},
        {XK_1, {XK_Shift_L}, WM_KEYDOWN, '1', 0x02, false, "!"},
        {XK_s, {XK_Control_L}, WM_KEYDOWN, 'S', 0x1F, false, "\x13"},
        {XK_f, {XK_Alt_L}, WM_SYSKEYDOWN, 'F', 0x21, false, "f"},
        {XK_Return, {}, WM_KEYDOWN, VK_RETURN, 0x1C, false, "\r"},
        {XK_Tab, {}, WM_KEYDOWN, VK_TAB, 0x0F, false, "\t"},
        {XK_BackSpace, {}, WM_KEYDOWN, VK_BACK, 0x0E, false, "\b"},
        {XK_Escape, {}, WM_KEYDOWN, VK_ESCAPE, 0x01, false, "\x1B"},
        {XK_Delete, {}, WM_KEYDOWN, VK_DELETE, 0x53, true, ""},
        {XK_Home, {}, WM_KEYDOWN, VK_HOME, 0x47, true, ""},
        {XK_Next, {}, WM_KEYDOWN, VK_NEXT, 0x51, true, ""},
        {XK_Left, {XK_Shift_L}, WM_KEYDOWN, VK_LEFT, 0x4B, true, ""},
        {XK_F5, {}, WM_KEYDOWN, VK_F5, 0x3F, false, ""},
        {XK_F12, {}, WM_KEYDOWN, VK_F12, 0x58, false, ""},
        {XK_KP_Enter, {}, WM_KEYDOWN, VK_RETURN, 0x1C, true, "\r"},
        {XK_space, {}, WM_KEYDOWN, VK_SPACE, 0x39, false, " "},
        {XK_minus, {}, WM_KEYDOWN, 0xBD, 0x0C, false, "-"},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(XKeysymToString(c.keysym));
        log.clear();
        for (KeySym modifier : c.modifiers) Key(modifier, true);
        Key(c.keysym, true);
        Key(c.keysym, false);
        // The key goes up before its modifiers. With Alt still held, the release of F is a
        // WM_SYSKEYUP, which is what the wait below looks for.
        for (auto it = c.modifiers.rbegin(); it != c.modifiers.rend(); ++it) Key(*it, false);
        XFlush(person_);
        // In both families the release message is numbered one above the press: WM_KEYDOWN 0x100
        // and WM_KEYUP 0x101, WM_SYSKEYDOWN 0x104 and WM_SYSKEYUP 0x105.
        UINT keyUp = c.keyDown + 1;
        ASSERT_TRUE(RunUntil([&] {
            for (const Delivered& d : log)
                if (d.message == keyUp && d.wParam == c.virtualKey) return true;
            return false;
        }));
        // The wait ends at the key's own release, while modifier releases may still be on their
        // way. They must be taken in now, or they would land in the next case's log.
        Settle();
        // These point into `log`, so no messages may be dispatched between here and the end of the
        // round: a growing log could move its entries.
        const Delivered* down = nullptr;
        const Delivered* up = nullptr;
        std::string typed;
        UINT charMessage = c.keyDown == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
        for (const Delivered& d : log) {
            if (d.hwnd != frame) continue;
            // Comparing the virtual key keeps out the presses of Shift, Ctrl and Alt, which are
            // logged as well.
            if (d.message == c.keyDown && d.wParam == c.virtualKey) down = &d;
            if (d.message == keyUp && d.wParam == c.virtualKey) up = &d;
            if (d.message == charMessage) typed += char(d.wParam);
        }
        ASSERT_NE(down, nullptr);
        ASSERT_NE(up, nullptr);
        EXPECT_EQ(down->lParam & 0xFFFF, 1) << "repeat count";
        // For Delete the press carries 0x01530001 in these fields: repeat count 1, scan code 0x53,
        // extended bit 1.
        EXPECT_EQ((down->lParam >> 16) & 0xFF, LPARAM(c.scanCode));
        EXPECT_EQ((down->lParam >> 24) & 1, c.extended ? 1 : 0);
        EXPECT_EQ((down->lParam >> 30) & 3, 0) << "previous state and transition of a press";
        // Bit 30 says the key was down before and bit 31 that it is going up. A release has both
        // set, giving 3; a first press has neither.
        EXPECT_EQ((up->lParam >> 30) & 3, 3) << "previous state and transition of a release";
        EXPECT_EQ(typed, c.typed);
    }
}

TEST_F(X11BackendTest, AHeldKeyRepeatsWithItsPreviousStateSet)
{
    HWND frame = ShowMainFrame("Repeat");
    GiveFocus(backend_->XWindow());
    SetFocus(frame);
    // The server repeats a held key by itself; made quick here.
    XkbSetAutoRepeatRate(person_, XkbUseCoreKbd, 150, 40);
    // The new rate must be in force at the server before the key goes down. With a delay of 150 ms
    // and an interval of 40 ms, presses come at about 0, 150 and 190 ms, so the three awaited
    // below arrive well within the time limit.
    XSync(person_, False);
    log.clear();
    Key(XK_b, true);
    XFlush(person_);
    ASSERT_TRUE(RunUntil([&] { return Count(frame, WM_KEYDOWN) >= 3; }));
    Key(XK_b, false);
    XFlush(person_);
    // By default X reports each repeat as a release and a new press. The layer must fold these
    // together, so exactly one WM_KEYUP may be in the log once the key is really let go.
    ASSERT_TRUE(RunUntil([&] { return Count(frame, WM_KEYUP) == 1; }));
    Settle();
    std::vector<LPARAM> downs;
    for (const Delivered& d : log)
        if (d.hwnd == frame && d.message == WM_KEYDOWN) downs.push_back(d.lParam);
    ASSERT_GE(downs.size(), 3u);
    // Bit 30 is the previous state: clear for the first press, set for the repeats after it.
    EXPECT_EQ((downs[0] >> 30) & 1, 0);
    for (size_t i = 1; i < downs.size(); ++i) EXPECT_EQ((downs[i] >> 30) & 1, 1);
    EXPECT_EQ(Count(frame, WM_CHAR), int(downs.size())) << "each repeat types again";
    EXPECT_EQ(Count(frame, WM_KEYUP), 1) << "a held key is not released between repeats";
}

TEST_F(X11BackendTest, ClicksAndDragsArriveAtClientPoints)
{
    HWND frame = ShowMainFrame("Mouse");
    // Win32 sends double-click messages only to windows whose class asks for them, so the pane
    // needs kDoubleClickClass.
    HWND pane = CreateWindowExA(0, kDoubleClickClass, "", WS_CHILD | WS_VISIBLE, 40, 30, 500, 400, frame, nullptr,
                                nullptr, nullptr);
    Settle();
    log.clear();
    MoveTo(pn::testing::ScreenPoint(pane, 10, 20));
    Button(1, true);
    Button(1, false);
    ASSERT_TRUE(RunUntil([&] { return Count(pane, WM_LBUTTONUP) == 1; }));
    const Delivered* down = Find(pane, WM_LBUTTONDOWN);
    ASSERT_NE(down, nullptr);
    // Client coordinates of the pane, not of the frame or the screen: x in the low word and y in
    // the high word, here 0x0014000A.
    EXPECT_EQ(down->lParam, MAKELPARAM(10, 20));
    EXPECT_EQ(down->wParam, WPARAM(MK_LBUTTON));

    // A second press at once is a double click, by the layer's own timing.
    Button(1, true);
    Button(1, false);
    // The log was not cleared, so it holds both clicks: two releases, with the second press logged
    // as WM_LBUTTONDBLCLK instead of WM_LBUTTONDOWN.
    ASSERT_TRUE(RunUntil([&] { return Count(pane, WM_LBUTTONUP) == 2; }));
    EXPECT_EQ(Count(pane, WM_LBUTTONDBLCLK), 1);

    log.clear();
    // The capture is taken and released inside the handlers, as a program does when it drags.
    // Without it the move beyond the pane's edge would go to the frame.
    answers[WM_LBUTTONDOWN] = [](HWND hwnd, WPARAM, LPARAM) {
        SetCapture(hwnd);
        return LRESULT(0);
    };
    answers[WM_LBUTTONUP] = [](HWND, WPARAM, LPARAM) {
        ReleaseCapture();
        return LRESULT(0);
    };
    // Moves far away from the last click, so the next press starts afresh instead of being joined
    // to the clicks at (10, 20).
    MoveTo(pn::testing::ScreenPoint(pane, 300, 200));
    Settle();
    log.clear();
    Button(1, true);
    Settle();
    MoveTo(pn::testing::ScreenPoint(pane, 120, 90));
    // The program takes in this point before the pointer goes on, because the check below looks
    // for a move to exactly (120, 90).
    Settle();
    // Dragged beyond the pane's left edge while captured: a negative client point.
    MoveTo(pn::testing::ScreenPoint(pane, -15, 60));
    // The pane starts at x = 40 in the frame, so its -15 is the frame's 25: outside the pane but
    // still inside the X window.
    Settle();
    Button(1, false);
    ASSERT_TRUE(RunUntil([&] { return Count(pane, WM_LBUTTONUP) == 1; }));
    std::vector<std::pair<UINT, LPARAM>> seen;
    for (const Delivered& d : log)
        if (d.hwnd == pane && (d.message == WM_MOUSEMOVE || d.message == WM_LBUTTONDOWN || d.message == WM_LBUTTONUP))
            seen.emplace_back(d.message, d.lParam);
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front(), std::make_pair(UINT(WM_LBUTTONDOWN), MAKELPARAM(300, 200)));
    // -15 as a 16-bit word is 0xFFF1, so the expected lParam is 0x003CFFF1. A receiver gets the
    // sign back by reading the low word as a SHORT.
    EXPECT_EQ(seen.back(), std::make_pair(UINT(WM_LBUTTONUP), MAKELPARAM(WORD(SHORT(-15)), 60)));
    EXPECT_NE(std::find(seen.begin(), seen.end(), std::make_pair(UINT(WM_MOUSEMOVE), MAKELPARAM(120, 90))), seen.end());

    // Drops the capture handlers, so the right button is tested with ordinary delivery.
    answers.clear();
    MoveTo(pn::testing::ScreenPoint(pane, 50, 50));
    Settle();
    log.clear();
    Button(3, true);
    Button(3, false);
    ASSERT_TRUE(RunUntil([&] { return Count(pane, WM_RBUTTONUP) == 1; }));
    EXPECT_EQ(Count(pane, WM_RBUTTONDOWN), 1);
}

TEST_F(X11BackendTest, TheWheelScrollsTheWindowWithAVerticalBarByThreeLines)
{
    HWND frame = ShowMainFrame("Wheel");
    // Three windows to choose from: `scrolled` has the vertical bar, `inner` lies inside it
    // without one, and `plain` stands beside it with none. The pointer is put over `inner`, so the
    // scroll must go to an ancestor of the window under the pointer.
    HWND scrolled = CreateWindowExA(0, kClass, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 40, 30, 400, 300, frame,
                                    nullptr, nullptr, nullptr);
    HWND inner = CreateWindowExA(0, kClass, "", WS_CHILD | WS_VISIBLE, 10, 10, 100, 100, scrolled, nullptr, nullptr,
                                 nullptr);
    HWND plain = CreateWindowExA(0, kClass, "", WS_CHILD | WS_VISIBLE, 500, 30, 200, 200, frame, nullptr, nullptr,
                                 nullptr);
    Settle();
    auto scrolls = [&](HWND hwnd) {
        std::vector<WPARAM> codes;
        for (const Delivered& d : log)
            if (d.hwnd == hwnd && d.message == WM_VSCROLL) codes.push_back(d.wParam);
        return codes;
    };
    log.clear();
    MoveTo(pn::testing::ScreenPoint(inner, 20, 20));
    Button(5, true);
    Button(5, false);
    // One wheel step makes four messages: three line scrolls and the closing SB_ENDSCROLL.
    ASSERT_TRUE(RunUntil([&] { return scrolls(scrolled).size() == 4; }));
    EXPECT_EQ(scrolls(scrolled), (std::vector<WPARAM>{SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_ENDSCROLL}));

    log.clear();
    Button(4, true);
    Button(4, false);
    ASSERT_TRUE(RunUntil([&] { return scrolls(scrolled).size() == 4; }));
    EXPECT_EQ(scrolls(scrolled).front(), WPARAM(SB_LINEUP));

    log.clear();
    MoveTo(pn::testing::ScreenPoint(plain, 20, 20));
    Button(5, true);
    Button(5, false);
    // Neither `plain` nor the frame above it has a vertical bar, so no scroll may come. There is
    // no message to wait for, hence a fixed Settle.
    Settle();
    EXPECT_EQ(Count(nullptr, WM_VSCROLL), 0);
}

TEST_F(X11BackendTest, AResizeOfTheXWindowReachesTheMaximisedFrame)
{
    HWND frame = ShowMainFrame("Resize");
    log.clear();
    XResizeWindow(person_, backend_->XWindow(), 800, 600);
    XFlush(person_);
    // The screen metrics follow the X window only after the program has handled the server's
    // event, so the change is awaited before anything else is checked.
    ASSERT_TRUE(RunUntil([] { return GetSystemMetrics(SM_CXSCREEN) == 800; }));
    Settle();
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);
    const Delivered* size = nullptr;
    // Keeps the last WM_SIZE, since more than one may come on the way to the final size.
    for (const Delivered& d : log)
        if (d.hwnd == frame && d.message == WM_SIZE) size = &d;
    ASSERT_NE(size, nullptr);
    RECT client;
    GetClientRect(frame, &client);
    EXPECT_EQ(size->wParam, WPARAM(SIZE_MAXIMIZED));
    EXPECT_EQ(size->lParam, MAKELPARAM(client.right, client.bottom));
    RECT window;
    GetWindowRect(frame, &window);
    // A maximised frame may reach past the screen's edges with its borders, so it has to cover 800
    // x 600 and need not equal it.
    EXPECT_LE(window.left, 0);
    EXPECT_GE(window.right, 800);
    EXPECT_GE(window.bottom, 600);
    EXPECT_EQ(DifferingPixels(), 0);
}

TEST_F(X11BackendTest, TheCloseButtonSendsWmCloseToAnEnabledFrame)
{
    HWND frame = ShowMainFrame("Close");
    // Answering WM_CLOSE keeps the default handling from destroying the frame, which the second
    // half of the test still needs.
    answers[WM_CLOSE] = [](HWND, WPARAM, LPARAM) { return LRESULT(0); };
    // Builds the message a window manager sends for its close button: WM_PROTOCOLS with the
    // WM_DELETE_WINDOW atom first and a time stamp second. Format 32 data is held in longs. With
    // an empty event mask X delivers the event to the client that created the window, so it
    // reaches the backend.
    auto close = [&] {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = backend_->XWindow();
        event.xclient.message_type = XInternAtom(person_, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(XInternAtom(person_, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(person_, backend_->XWindow(), False, NoEventMask, &event);
        XFlush(person_);
    };
    log.clear();
    close();
    ASSERT_TRUE(RunUntil([&] { return Count(frame, WM_CLOSE) == 1; }));

    // While a modal dialog disables the frame, the dialog must be answered first.
    EnableWindow(frame, FALSE);
    log.clear();
    close();
    Settle();
    EXPECT_EQ(Count(frame, WM_CLOSE), 0);
}

TEST_F(X11BackendTest, MinimisingAndFocusReachTheFrame)
{
    HWND frame = ShowMainFrame("Focus");
    GiveFocus(backend_->XWindow());
    log.clear();
    // With the focus on None no X window has the keyboard, which the program must see as another
    // application taking over.
    GiveFocus(None);
    ASSERT_TRUE(RunUntil([&] { return Count(frame, WM_ACTIVATEAPP) > 0; }));
    EXPECT_EQ(Find(frame, WM_ACTIVATEAPP)->wParam, WPARAM(FALSE));
    EXPECT_EQ(GetActiveWindow(), nullptr);

    log.clear();
    GiveFocus(backend_->XWindow());
    ASSERT_TRUE(RunUntil([&] { return Count(frame, WM_ACTIVATEAPP) > 0; }));
    EXPECT_EQ(Find(frame, WM_ACTIVATEAPP)->wParam, WPARAM(TRUE));
    EXPECT_EQ(GetActiveWindow(), frame) << "the last active window is active again";

    log.clear();
    // Unmapping stands in for minimising. The frame was created maximised, so mapping the window
    // again must bring it back as SIZE_MAXIMIZED and not as a restored size.
    XUnmapWindow(person_, backend_->XWindow());
    XFlush(person_);
    ASSERT_TRUE(RunUntil([&] { return Count(frame, WM_SIZE) > 0; }));
    EXPECT_EQ(Find(frame, WM_SIZE)->wParam, WPARAM(SIZE_MINIMIZED));
    log.clear();
    XMapWindow(person_, backend_->XWindow());
    XFlush(person_);
    ASSERT_TRUE(RunUntil([&] { return Count(frame, WM_SIZE) > 0; }));
    EXPECT_EQ(Find(frame, WM_SIZE)->wParam, WPARAM(SIZE_MAXIMIZED));
}

TEST_F(X11BackendTest, MessageBeepRingsTheXBell)
{
    ShowMainFrame("Bell");
    int opcode = 0, event = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    // Fills `event` with the number at which the server placed the XKB events. All of them share
    // that one type, so the loop below also looks at xkb_type to recognise a bell.
    ASSERT_TRUE(XkbQueryExtension(person_, &opcode, &event, &error, &major, &minor));
    XkbSelectEvents(person_, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask);
    // The request for bell events must have reached the server before the bell rings, or the
    // notice is not sent.
    XSync(person_, False);
    MessageBeep(MB_OK);
    bool rang = false;
    uint64_t end = backend_->Now() + 3000;
    while (!rang && backend_->Now() < end) {
        // XPending keeps XNextEvent from blocking: waiting there would also stop the program's
        // side, which runs in this same thread.
        while (XPending(person_)) {
            XEvent received;
            XNextEvent(person_, &received);
            if (received.type == event && reinterpret_cast<XkbAnyEvent&>(received).xkb_type == XkbBellNotify) rang = true;
        }
        if (!rang) RunUntil([] { return false; }, 20);
    }
    EXPECT_TRUE(rang);
}

// A 16 x 16 picture cursor: an opaque red square with a transparent border of 4 pixels.
std::vector<BYTE> CursorPng()
{
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 16, 16);
    cairo_t* cr = cairo_create(picture);
    cairo_set_source_rgba(cr, 1, 0, 0, 1);
    cairo_rectangle(cr, 4, 4, 8, 8);
    cairo_fill(cr);
    cairo_destroy(cr);
    std::vector<BYTE> png;
    // cairo may hand over the PNG in several pieces; each one is appended to the vector passed as
    // the closure. The surface starts out fully transparent, so what the rectangle left untouched
    // is the border.
    cairo_surface_write_to_png_stream(
        picture,
        [](void* closure, const unsigned char* data, unsigned int length) {
            auto* out = static_cast<std::vector<BYTE>*>(closure);
            out->insert(out->end(), data, data + length);
            return CAIRO_STATUS_SUCCESS;
        },
        &png);
    cairo_surface_destroy(picture);
    return png;
}

TEST_F(X11BackendTest, SetCursorShowsTheShapeAsTheXCursor)
{
    std::vector<BYTE> png = CursorPng();
    // The last two arguments, 3 and 5, are the hot spot that is expected back from the X server
    // below.
    ASSERT_TRUE(PnRegisterPicture(PN_PICTURE_CURSOR, "PNTESTCURSOR", png.data(), png.size(), 3, 5));
    HCURSOR chosen = LoadCursorA(nullptr, IDC_IBEAM);
    // Captures `chosen` by reference, so a later assignment changes the next answer. Returning
    // TRUE tells the default handling that the cursor is set and must not be replaced.
    answers[WM_SETCURSOR] = [&](HWND, WPARAM, LPARAM) {
        SetCursor(chosen);
        return LRESULT(TRUE);
    };
    HWND frame = ShowMainFrame("Cursor");
    POINT inside = pn::testing::ScreenPoint(frame, 200, 200);
    auto shownAfter = [&](HCURSOR cursor) {
        chosen = cursor;
        MoveTo(POINT{inside.x, inside.y});
        // The pointer has to move for WM_SETCURSOR to be sent, so the next call aims one pixel
        // aside: an x of 204 becomes 205, then 204 again. The caller must XFree the image that is
        // returned.
        inside.x ^= 1;
        Settle();
        return XFixesGetCursorImage(person_);
    };
    XFixesCursorImage* beam = shownAfter(LoadCursorA(nullptr, IDC_IBEAM));
    XFixesCursorImage* arrow = shownAfter(LoadCursorA(nullptr, IDC_ARROW));
    ASSERT_TRUE(beam && arrow);
    EXPECT_NE(beam->cursor_serial, arrow->cursor_serial);
    EXPECT_TRUE(beam->width != arrow->width || beam->xhot != arrow->xhot || beam->yhot != arrow->yhot ||
                std::memcmp(beam->pixels, arrow->pixels, sizeof(unsigned long) * beam->width * beam->height) != 0);
    XFree(beam);
    XFree(arrow);

    XFixesCursorImage* own = shownAfter(LoadCursorA(nullptr, "PNTESTCURSOR"));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->width, 16);
    EXPECT_EQ(own->height, 16);
    EXPECT_EQ(own->xhot, 3);
    EXPECT_EQ(own->yhot, 5);
    // XFixes stores each 32-bit ARGB pixel in an unsigned long, which can be 64 bits wide, so the
    // mask keeps just the pixel.
    EXPECT_EQ(own->pixels[0] & 0xFFFFFFFF, 0u) << "transparent border";
    // Index 8 * 16 + 8 = 136 is the pixel at (8, 8), inside the square that covers 4 to 11 both
    // ways.
    EXPECT_EQ(own->pixels[8 * 16 + 8] & 0xFFFFFFFF, 0xFFFF0000u) << "opaque red inside";
    XFree(own);

    // SetCursor(NULL) hides the pointer.
    XFixesCursorImage* none = shownAfter(nullptr);
    ASSERT_NE(none, nullptr);
    bool anyVisible = false;
    // The top byte is alpha. A hidden pointer may still have an image of some size, so the check
    // is that nothing in it is visible.
    for (int i = 0; i < none->width * none->height; ++i) anyVisible = anyVisible || (none->pixels[i] >> 24) != 0;
    EXPECT_FALSE(anyVisible);
    XFree(none);
}

// A later stage's part: sees events first, may take them, may give a key its text.
class RecordingService : public pn::backend::X11Service {
public:
    void Attach(X11Backend& backend) override { attachedTo = &backend; }
    void Detach(X11Backend&) override { attachedTo = nullptr; }
    bool FilterEvent(XEvent& event) override
    {
        // True takes the event away from the backend. Only the press of q is taken; its release
        // still passes.
        if (event.type == KeyPress && XLookupKeysym(&event.xkey, 0) == XK_q) return true;
        return false;
    }
    int LookupKeyText(XEvent& event, char* utf8, int size, unsigned long* keysym) override
    {
        // Index 0 is the unshifted keysym, so Shift makes no difference to which key is
        // recognised.
        KeySym pressed = XLookupKeysym(&event.xkey, 0);
        // -1 leaves the key to the backend's ordinary lookup. Otherwise the result is the number
        // of UTF-8 bytes written: 3 for the single kana, 6 for the two kanji.
        if (pressed != XK_j && pressed != XK_k) return -1;
        const char* text = pressed == XK_j ? reinterpret_cast<const char*>(u8"あ") : reinterpret_cast<const char*>(u8"日本");
        std::snprintf(utf8, size_t(size), "%s", text);
        *keysym = pressed;
        return int(std::strlen(utf8));
    }
    X11Backend* attachedTo = nullptr;
};

TEST_F(X11BackendTest, ServicesFilterEventsAndGiveKeysTheirText)
{
    HWND frame = ShowMainFrame("Services");
    GiveFocus(backend_->XWindow());
    SetFocus(frame);
    RecordingService service;
    // The backend is already open, so the service is attached during this call. It is a local
    // object and must be removed again before the test ends.
    X11Backend::AddService(&service);
    EXPECT_EQ(service.attachedTo, backend_.get());

    auto typedAfter = [&](KeySym keysym, UINT virtualKey) {
        log.clear();
        Press(keysym);
        Press(XK_z);  // a plain key after it marks the end
        // Events keep their order, so once the release of Z is the last entry, all that the tested
        // key caused is already in the log. Find is asked first because back() needs a log that is
        // not empty.
        EXPECT_TRUE(RunUntil([&] { return Find(frame, WM_KEYUP) && log.back().message == WM_KEYUP && log.back().wParam == 'Z'; }));
        std::string typed;
        bool keyDown = false;
        for (const Delivered& d : log) {
            if (d.hwnd != frame) continue;
            if (d.message == WM_KEYDOWN && d.wParam == virtualKey) keyDown = true;
            // The marker's own character is left out. Multi-byte text arrives as one WM_CHAR per
            // byte and is put together again here.
            if (d.message == WM_CHAR && d.wParam != 'z') typed += char(d.wParam);
        }
        return std::make_pair(keyDown, typed);
    };
    // One character goes with its key, lead byte then trail byte.
    EXPECT_EQ(typedAfter(XK_j, 'J'), std::make_pair(true, std::string("あ")));
    // Longer text follows the key as typed characters.
    EXPECT_EQ(typedAfter(XK_k, 'K'), std::make_pair(true, std::string("日本")));
    // A consumed event never reaches the program.
    EXPECT_EQ(typedAfter(XK_q, 'Q'), std::make_pair(false, std::string()));

    X11Backend::RemoveService(&service);
    EXPECT_EQ(service.attachedTo, nullptr);
    EXPECT_EQ(typedAfter(XK_j, 'J'), std::make_pair(true, std::string("j")));
}

// ---------------------------------------------------------------- pixels

LRESULT PaintScene(HWND hwnd, WPARAM, LPARAM)
{
    // BeginPaint also marks the area as painted; without it Windows semantics would keep producing
    // WM_PAINT.
    PAINTSTRUCT paint;
    HDC hdc = BeginPaint(hwnd, &paint);
    RECT client;
    GetClientRect(hwnd, &client);
    HBRUSH blue = CreateSolidBrush(RGB(30, 60, 200));
    RECT box{20, 20, 220, 120};
    FillRect(hdc, &box, blue);
    DeleteObject(blue);
    Rectangle(hdc, 260, 30, 400, 160);
    SetBkMode(hdc, TRANSPARENT);
    const char* text = "日本語の文書 Pennaril";
    TextOutA(hdc, 30, 200, text, int(std::strlen(text)));
    // The diagonal runs from the bottom left to the top right corner of the client area, so a
    // shifted or missing strip anywhere along it shows up as differing pixels.
    MoveToEx(hdc, 0, client.bottom - 1, nullptr);
    LineTo(hdc, client.right, 0);
    EndPaint(hwnd, &paint);
    return 0;
}

TEST_F(X11BackendTest, TheCaretShowsInTheXWindowAndBlinks)
{
    HWND frame = ShowMainFrame("Caret");
    GiveFocus(backend_->XWindow());
    SetFocus(frame);
    CreateCaret(frame, nullptr, 2, 18);
    SetCaretPos(40, 50);
    ShowCaret(frame);
    POINT at = pn::testing::ScreenPoint(frame, 40, 50);
    COLORREF under = pn::testing::ScreenPixel(at.x, at.y, false);
    bool seenOn = false, seenOff = false;
    uint64_t end = backend_->Now() + 3000;
    // Samples one pixel under the caret until both phases have been seen, in either order, or 3 s
    // have passed.
    while (!(seenOn && seenOff) && backend_->Now() < end) {
        Settle();
        XImage* shown = XGetImage(person_, backend_->XWindow(), at.x, at.y, 1, 1, AllPlanes, ZPixmap);
        ASSERT_NE(shown, nullptr);
        unsigned long pixel = XGetPixel(shown, 0, 0) & 0xFFFFFF;
        XDestroyImage(shown);
        // X gives the pixel as 0xRRGGBB while a COLORREF keeps red in its low byte, so the
        // channels are repacked before the comparison.
        COLORREF colour = RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
        // Inverting flips all 24 colour bits: over white, 0xFFFFFF, the caret shows as 0.
        if (colour == (under ^ 0xFFFFFF)) seenOn = true;
        if (colour == under) seenOff = true;
    }
    EXPECT_TRUE(seenOn) << "the caret inverts what it covers";
    EXPECT_TRUE(seenOff) << "and blinks";
    DestroyCaret();
    Settle();
    // Once the caret is destroyed, no inverted pixels may stay behind in the X window.
    EXPECT_EQ(DifferingPixels(), 0);
}

// A loop that only peeks at the queue, as a print job's abort procedure does between pages,
// still sees what the person types and shows what it drew.
TEST_F(X11BackendTest, PeekingAloneTakesInKeysAndShowsTheScreen)
{
    HWND frame = ShowMainFrame("Peeking");
    GiveFocus(backend_->XWindow());
    SetFocus(frame);
    log.clear();
    // Draws directly and not in answer to WM_PAINT, so no paint cycle follows that could bring the
    // picture to the window.
    HDC dc = GetDC(frame);
    RECT box{20, 20, 120, 60};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &box, red);
    DeleteObject(red);
    ReleaseDC(frame, dc);
    POINT at = pn::testing::ScreenPoint(frame, 50, 40);
    Press(XK_Escape);
    // Only the person's side is synchronised. Settle and RunUntil are avoided from here on,
    // because they call Wait and Present, and the point is that PeekMessage is enough.
    XSync(person_, False);

    bool keyArrived = false, redShown = false;
    uint64_t end = backend_->Now() + 3000;
    while (!(keyArrived && redShown) && backend_->Now() < end) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        for (const Delivered& d : log)
            if (d.hwnd == frame && d.message == WM_KEYDOWN && d.wParam == VK_ESCAPE) keyArrived = true;
        XImage* shown = XGetImage(person_, backend_->XWindow(), at.x, at.y, 1, 1, AllPlanes, ZPixmap);
        ASSERT_NE(shown, nullptr);
        // Set anew each round, unlike keyArrived, which stays true once set. The sampled point
        // (50, 40) lies inside the red box.
        redShown = (XGetPixel(shown, 0, 0) & 0xFFFFFF) == 0xFF0000;
        XDestroyImage(shown);
        usleep(2000);
    }
    EXPECT_TRUE(keyArrived) << "the key reached the window through PeekMessage";
    EXPECT_TRUE(redShown) << "what was drawn shows on the X display";
}

// One press of a key on the display, with the modifiers held round it.
struct Stroke {
    KeySym keysym;
    // The name under which GetKeyState is asked whether the stroke has been taken.
    UINT virtualKey;
    std::vector<KeySym> modifiers;
};

// "hello" typed into an edit control and selected, then the menu bar worked from the keys: Alt
// pressed and released alone toggles the bar; Alt+letter from the bar, with a menu open or not,
// opens that menu; an Alt with another key between its press and release leaves the bar where
// it is. Each key goes in once the one before it has been taken. None of them types over the
// selection.
TEST_F(X11BackendTest, AltLettersFromTheMenuBarOpenTheirMenuAndTypeNothing)
{
    ASSERT_TRUE(PnRegisterMenuTemplate(&kTestMenu));
    // After "hello" the caret is at 5, and Shift+Home selects back to 0. Any character that
    // slipped through from a later Alt stroke would replace the whole word.
    const std::vector<Stroke> typed = {{XK_h, 'H', {}}, {XK_e, 'E', {}}, {XK_l, 'L', {}},
                                       {XK_l, 'L', {}}, {XK_o, 'O', {}}, {XK_Home, VK_HOME, {XK_Shift_L}}};
    const Stroke altF{XK_f, 'F', {XK_Alt_L}}, altE{XK_e, 'E', {XK_Alt_L}}, alt{XK_Alt_L, VK_MENU, {}};
    struct Case {
        const char* name;
        std::vector<Stroke> strokes;
        int open;  // the bar item whose menu is open at the end, -1 for none
    } cases[] = {
        {"Alt+F, Escape, Alt+E", {altF, {XK_Escape, VK_ESCAPE, {}}, altE}, 1},
        {"Alt+F, Alt+E", {altF, altE}, 1},
        {"F10, Alt+E", {{XK_F10, VK_F10, {}}, altE}, 1},
        {"Alt, Alt+S", {alt, {XK_s, 'S', {XK_Alt_L}}}, 2},
        {"Alt alone twice", {alt, alt}, -1},
        {"Alt+F, Alt alone", {altF, alt}, -1},
    };
    HWND frame = ShowMainFrame("Menus");
    ASSERT_TRUE(SetMenu(frame, LoadMenuA(nullptr, "TestMainMenu")));
    HWND edit = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 20, 20, 300, 24, frame, nullptr,
                                nullptr, nullptr);
    GiveFocus(backend_->XWindow());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetWindowTextA(edit, "");
        SetFocus(edit);
        Settle();

        std::vector<Stroke> strokes = typed;
        strokes.insert(strokes.end(), c.strokes.begin(), c.strokes.end());
        size_t next = 0;
        // The state of the key before the stroke sent last, kept for `taken` to compare with.
        SHORT toggleBefore = 0;
        // -2 means strokes are still being sent; -1 and above are final results.
        int open = -2;
        // The key sent last was taken: pressed and released, its modifiers released.
        auto taken = [&](const Stroke& stroke) {
            // The low bit of GetKeyState flips with each press, so an unchanged bit means the
            // press has not arrived yet. Comparing with the state before the stroke also works for
            // the second L of "hello", where the bit goes from 1 back to 0.
            if ((GetKeyState(int(stroke.virtualKey)) & 1) == (toggleBefore & 1)) return false;
            // A negative value means the key is still down.
            if (GetKeyState(int(stroke.virtualKey)) < 0) return false;
            for (KeySym modifier : stroke.modifiers)
                if (GetKeyState(modifier == XK_Shift_L ? VK_SHIFT : VK_MENU) < 0) return false;
            return true;
        };
        // Run by the menu loop when it waits, and by the test's own loop when no menu runs.
        auto drive = [&] {
            // Does nothing once the result is known or while the last stroke is still on its way,
            // so it can be called as often as either loop likes.
            if (open != -2 || (next > 0 && !taken(strokes[next - 1]))) return;
            if (next < strokes.size()) {
                const Stroke& stroke = strokes[next++];
                // Must be read before Press, otherwise there would be nothing to compare the
                // flipped bit with.
                toggleBefore = GetKeyState(int(stroke.virtualKey));
                Press(stroke.keysym, stroke.modifiers);
                return;
            }
            // All strokes are taken. The open menu is found by asking each bar item for its popup
            // window, and this must happen before EndMenu closes them.
            open = -1;
            HMENU bar = GetMenu(frame);
            for (int i = 0; i < GetMenuItemCount(bar); ++i)
                if (pn::menus::MenuTracker::PopupWindowOf(pn::menus::Menu::FromHandle(GetSubMenu(bar, i)))) open = i;
            EndMenu();
        };
        // An open menu runs its own loop inside DispatchMessage, so RunUntil cannot ask its
        // predicate until that loop ends. The menu loop sends WM_ENTERIDLE to the frame when it
        // has nothing to do, which keeps the strokes coming.
        answers[WM_ENTERIDLE] = [&](HWND, WPARAM, LPARAM) {
            drive();
            return LRESULT(0);
        };
        log.clear();
        EXPECT_TRUE(RunUntil(
            [&] {
                drive();
                // The result alone is not enough: EndMenu only asks the loop to end, so the test
                // waits until it really has.
                return open != -2 && !pn::menus::MenuTracker::InLoop();
            },
            20000));
        // The handler refers to locals of this round, so it must be gone before they are.
        answers.erase(WM_ENTERIDLE);
        EXPECT_EQ(open, c.open);
        char text[32] = {};
        GetWindowTextA(edit, text, int(sizeof text));
        EXPECT_STREQ(text, "hello");
        DWORD start = 0, end = 0;
        SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        // Taking the smaller and the larger value makes the check independent of the direction in
        // which the selection was made.
        EXPECT_EQ(std::min(start, end), 0u);
        EXPECT_EQ(std::max(start, end), 5u) << "the selection stays";
    }
}

// Runs its test twice. With true the server offers shared memory images; with false the extension
// is switched off, so the backend has to send its pixels through the connection.
class X11PixelTest : public X11BackendTest, public ::testing::WithParamInterface<bool> {
protected:
    std::vector<std::string> ServerArguments() override
    {
        if (GetParam()) return {};
        return {"-extension", "MIT-SHM"};
    }
};

TEST_P(X11PixelTest, TheXWindowShowsTheScreensPixelsAfterEveryChange)
{
    // Makes sure that the run really takes the path it is meant to cover; otherwise both runs
    // could pass by the same one.
    EXPECT_EQ(backend_->UsesSharedMemory(), GetParam());
    // Set before the frame exists, so the first paint already draws the scene.
    answers[WM_PAINT] = &PaintScene;
    HWND frame = ShowMainFrame("Pixels");
    EXPECT_EQ(DifferingPixelsOnceSettled(), 0);

    // One band repainted in another colour: only it is sent, and the window still matches.
    answers[WM_PAINT] = [](HWND hwnd, WPARAM, LPARAM) {
        PAINTSTRUCT paint;
        HDC hdc = BeginPaint(hwnd, &paint);
        SetBkColor(hdc, RGB(250, 240, 10));
        const char* text = "字";
        TextOutA(hdc, 30, 200, text, 2);
        EndPaint(hwnd, &paint);
        return LRESULT(0);
    };
    // Holds the spot at (30, 200) where the new character is drawn. Painting is clipped to this
    // band, so the rest of the earlier scene must stay as it was.
    RECT band{30, 200, 60, 230};
    InvalidateRect(frame, &band, FALSE);
    Settle();
    EXPECT_EQ(DifferingPixelsOnceSettled(), 0);

    // A dialog-like window over the frame, then gone again.
    HWND popup = CreateWindowExA(0, kBrushClass, "Over", WS_POPUP | WS_CAPTION | WS_VISIBLE, 300, 200, 300, 200, frame,
                                 nullptr, nullptr, nullptr);
    Settle();
    EXPECT_EQ(DifferingPixelsOnceSettled(), 0);
    DestroyWindow(popup);
    Settle();
    EXPECT_EQ(DifferingPixelsOnceSettled(), 0);

    // What the server lost (covered by another X window) comes back from the shown copy.
    XSetWindowAttributes attributes{};
    // Override-redirect keeps a window manager from moving or decorating the cover.
    attributes.override_redirect = True;
    attributes.background_pixel = BlackPixel(person_, DefaultScreen(person_));
    ::Window cover = XCreateWindow(person_, DefaultRootWindow(person_), 100, 100, 300, 300, 0, CopyFromParent,
                                   InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapWindow(person_, cover);
    // The cover must really have been on the screen before it is destroyed, so that the server has
    // something to uncover. The program is not asked to paint; the lost area has to come back
    // through the backend.
    XSync(person_, False);
    XDestroyWindow(person_, cover);
    Settle();
    EXPECT_EQ(DifferingPixelsOnceSettled(), 0);
}

INSTANTIATE_TEST_SUITE_P(SharedMemoryOrNot, X11PixelTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // These become the last part of the test names, where GoogleTest
                             // accepts only letters, digits and underscores.
                             return info.param ? std::string("SharedMemory") : std::string("PlainImages");
                         });

}  // namespace
