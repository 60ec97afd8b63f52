// Japanese typed through a real input method server (IBus with Anthy and its XIM front end) on
// the test's own Xvfb and session bus: romaji typed through XTest with the input method on is composed by the layer and
// commits to the focus window as WM_IME_REPORT IR_STRING in CP932, and into an edit control as
// its text; when the server goes away, plain typing goes on.
#include "tests/platform/DesktopTool.h"
#include "tests/platform/ScratchFolder.h"
#include "tests/platform/WindowFixture.h"
#include "tests/platform/XServer.h"

#include "platform/backend/X11InputMethod.h"
#include "platform/user/InputContext.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cairo.h>

#include <cstring>
#include <memory>

namespace {

using pn::backend::X11Backend;
using pn::backend::X11InputMethod;

class X11InputMethodTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        if (XServer::Program().empty()) GTEST_SKIP() << "Xvfb is not installed";
        for (const char* program : {"ibus-daemon", "ibus", "dbus-daemon"})
            if (DesktopTool::Find(program).empty()) GTEST_SKIP() << program << " is not installed";
        ASSERT_TRUE(server.Start());
        ASSERT_TRUE(StartInputMethod());
        setenv("XMODIFIERS", "@im=ibus", 1);
        std::string error;
        backend = X11Backend::Open(server.Name().c_str(), &error);
        ASSERT_TRUE(backend) << error;
        pn::backend::Backend::Install(backend.get());
        ASSERT_TRUE(backend->Show());
        ASSERT_NE(X11InputMethod::Style::Absent, X11InputMethod::Get().CurrentStyle());
        top = TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        SetFocus(top);
        XSetInputFocus(backend->XDisplay(), backend->XWindow(), RevertToParent, CurrentTime);
        Settle(100);
        context = ImmGetContext(top);
        answers[WM_IME_REPORT] = [this](HWND hwnd, WPARAM wParam, LPARAM lParam) -> LRESULT {
            if (wParam != IR_STRING || hwnd != top) return DefWindowProcA(hwnd, WM_IME_REPORT, wParam, lParam);
            const char* text = static_cast<const char*>(GlobalLock(reinterpret_cast<HGLOBAL>(lParam)));
            taken.push_back(text ? text : "");
            GlobalUnlock(reinterpret_cast<HGLOBAL>(lParam));
            return 1;
        };
        log.clear();
    }
    void TearDown() override
    {
        backend.reset();
        inputMethod.Stop();
        bus.Stop();
        unsetenv("XMODIFIERS");
        WindowTest::TearDown();
    }

    // A session bus, the IBus daemon with its XIM front end, and Anthy as its engine, all with
    // the scratch folder as their home.
    bool StartInputMethod()
    {
        // A bus of its own that starts no services: only what the test starts runs.
        std::string address = scratch.Host("bus");
        std::string config = scratch.Host("bus.conf");
        DesktopTool::WriteFile(config, "<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen>"
                                       "<auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\" "
                                       "eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/>"
                                       "<allow user=\"*\"/></policy></busconfig>");
        if (!bus.Start({"dbus-daemon", "--config-file=" + config, "--nofork", "--print-address=1"}, server.Name(), "",
                       address))
            return false;
        for (int i = 0; i < 500 && DesktopTool::ReadFile(address).find('\n') == std::string::npos; ++i)
            DesktopTool::Idle(nullptr, 10);
        std::string busAddress = DesktopTool::ReadFile(address);
        if (busAddress.empty()) return false;
        busAddress.pop_back();
        // Debian's own programs, not whatever else a PATH may put first (Anthy's engine is Python).
        environment = {"PATH=/usr/bin:/bin", "HOME=" + scratch.Host(), "XDG_CONFIG_HOME=" + scratch.Host("config"),
                       "DBUS_SESSION_BUS_ADDRESS=" + busAddress, "GSETTINGS_BACKEND=memory", "LC_ALL=C.UTF-8", "NO_AT_BRIDGE=1"};
        if (!inputMethod.Start({"ibus-daemon", "--xim", "--panel=disable", "--emoji-extension=disable",
                                "--config=/usr/libexec/ibus-memconf"},
                               server.Name(), "", "", environment))
            return false;
        if (!WaitForServer("@server=ibus")) return false;
        // The engine is known once the daemon has read its components; "ibus engine" then says it.
        std::string current = scratch.Host("engine");
        for (int i = 0; i < 100; ++i) {
            DesktopTool set, ask;
            if (set.Start({"ibus", "engine", "anthy"}, server.Name(), "", "", environment)) set.Wait(nullptr);
            if (ask.Start({"ibus", "engine"}, server.Name(), "", current, environment) && ask.Wait(nullptr) &&
                DesktopTool::ReadFile(current) == "anthy\n")
                return true;
            DesktopTool::Idle(nullptr, 100);
        }
        return false;
    }
    // Ready once it names itself among the root window's input method servers.
    bool WaitForServer(const char* name)
    {
        Display* display = XOpenDisplay(server.Name().c_str());
        if (!display) return false;
        Atom servers = XInternAtom(display, "XIM_SERVERS", False);
        bool ready = false;
        for (int i = 0; i < 1000 && !ready; ++i) {
            Atom type;
            int format;
            unsigned long count = 0, after;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(display, DefaultRootWindow(display), servers, 0, 64, False, XA_ATOM, &type, &format,
                                   &count, &after, &data) == Success && data) {
                for (unsigned long k = 0; k < count && !ready; ++k) {
                    char* atomName = XGetAtomName(display, reinterpret_cast<Atom*>(data)[k]);
                    ready = atomName && std::strcmp(atomName, name) == 0;
                    if (atomName) XFree(atomName);
                }
                XFree(data);
            }
            if (!ready) DesktopTool::Idle(nullptr, 10);
        }
        XCloseDisplay(display);
        return ready;
    }
    // The X events handled and the layer's queue run, for a while.
    void Settle(int milliseconds)
    {
        for (int waited = 0; waited < milliseconds; waited += 10) {
            DesktopTool::Idle(backend.get(), 10);
            pn::testing::RunUntilIdle();
        }
    }
    void Key(KeySym symbol, unsigned modifiers = 0)
    {
        Display* display = backend->XDisplay();
        KeyCode control = XKeysymToKeycode(display, XK_Control_L);
        if (modifiers & ControlMask) XTestFakeKeyEvent(display, control, True, 0);
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, symbol), True, 0);
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, symbol), False, 0);
        if (modifiers & ControlMask) XTestFakeKeyEvent(display, control, False, 0);
        XFlush(display);
        Settle(40);
    }
    void Type(const char* romaji)
    {
        for (const char* p = romaji; *p; ++p) Key(XStringToKeysym(std::string(1, *p).c_str()));
    }
    // Ctrl+J puts Anthy into hiragana; romaji composes as it reads it; Return commits the
    // reading as it stands.
    void ComposeAndCommit(const char* romaji)
    {
        ImmSetOpenStatus(context, TRUE);
        Key(XK_j, ControlMask);
        Type(romaji);
        composedWhileTyping = pn::user::InputContext::Get().CompositionText();
        Key(XK_Return);
        Settle(200);
    }

    // What the X window shows, as PNG, when PN_SCREENSHOTS names a folder.
    void SaveXScreen(const char* name)
    {
        const char* folder = std::getenv("PN_SCREENSHOTS");
        if (!folder) return;
        backend->Present();
        Display* display = backend->XDisplay();
        XWindowAttributes attributes;
        XGetWindowAttributes(display, backend->XWindow(), &attributes);
        XImage* image = XGetImage(display, backend->XWindow(), 0, 0, unsigned(attributes.width),
                                  unsigned(attributes.height), AllPlanes, ZPixmap);
        if (!image) return;
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, image->width, image->height);
        cairo_surface_flush(surface);
        for (int y = 0; y < image->height; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface) +
                                                    y * cairo_image_surface_get_stride(surface));
            for (int x = 0; x < image->width; ++x) row[x] = uint32_t(XGetPixel(image, x, y)) & 0xFFFFFF;
        }
        cairo_surface_mark_dirty(surface);
        cairo_surface_write_to_png(surface, (std::string(folder) + "/" + name).c_str());
        cairo_surface_destroy(surface);
        XDestroyImage(image);
    }

    ScratchFolder scratch;
    XServer server;
    DesktopTool bus;
    DesktopTool inputMethod;
    std::vector<std::string> environment;
    std::unique_ptr<X11Backend> backend;
    HWND top = nullptr;
    HIMC context = nullptr;
    std::vector<std::string> taken;
    std::string composedWhileTyping;
};

TEST_F(X11InputMethodTest, RomajiTypedWithTheInputMethodOnCommitsJapaneseAsOneString)
{
    ComposeAndCommit("nihongo");
    EXPECT_EQ("にほんご", composedWhileTyping);
    ASSERT_EQ(1u, taken.size());
    EXPECT_EQ("にほんご", taken[0]);
    EXPECT_FALSE(pn::user::InputContext::Get().IsComposing());
    EXPECT_EQ(0, Count(top, WM_CHAR));  // nothing typed besides the result
}

TEST_F(X11InputMethodTest, TheOpenStatusFollowsTheInputMethodBothWays)
{
    ASSERT_FALSE(ImmGetOpenStatus(context));
    // Switched to hiragana in the input method: the program sees it open once composing starts.
    Key(XK_j, ControlMask);
    Type("ka");
    Settle(200);
    EXPECT_EQ("か", pn::user::InputContext::Get().CompositionText());
    EXPECT_TRUE(ImmGetOpenStatus(context));
    SaveXScreen("composition-x11.png");
    // Closed by the program while composing: what was typed is committed, not lost.
    ImmSetOpenStatus(context, FALSE);
    Settle(200);
    EXPECT_FALSE(pn::user::InputContext::Get().IsComposing());
    ASSERT_EQ(1u, taken.size());
    EXPECT_EQ("か", taken[0]);
}

TEST_F(X11InputMethodTest, TheResultReachesAnEditControlAsItsText)
{
    HWND edit = CreateWindowExA(0, "edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 200, 24, top,
                                reinterpret_cast<HMENU>(5), nullptr, nullptr);
    SetFocus(edit);
    ComposeAndCommit("kana");
    char text[64] = {};
    GetWindowTextA(edit, text, sizeof text);
    EXPECT_STREQ("かな", text);
}

TEST_F(X11InputMethodTest, WhenTheInputMethodGoesAwayPlainTypingGoesOn)
{
    ImmSetOpenStatus(context, TRUE);
    inputMethod.Stop();
    Settle(300);
    EXPECT_EQ(X11InputMethod::Style::Absent, X11InputMethod::Get().CurrentStyle());
    EXPECT_FALSE(ImmGetOpenStatus(context));
    log.clear();
    Key(XK_a);
    ASSERT_EQ(1, Count(top, WM_CHAR));
    EXPECT_EQ(WPARAM('a'), Find(top, WM_CHAR)->wParam);
}

}  // namespace
