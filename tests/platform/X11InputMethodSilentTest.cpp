// An input method server that takes the server's name and then never answers, as one does that
// is stopped or dies while it starts. The program must not wait for it for good: the call into
// the input method is freed, typing goes on with plain keys, and a real server that comes later
// is joined and composes.
// The test framework before the X headers, whose macros clash with its names.
#include "tests/platform/DesktopTool.h"
#include "tests/platform/ScratchFolder.h"
#include "tests/platform/WindowFixture.h"
#include "tests/platform/XServer.h"

#include "platform/backend/X11InputMethod.h"
#include "platform/backend/X11InputMethodWatch.h"
#include "platform/user/InputContext.h"
#include "tests/platform/IbusServer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>

namespace {

using pn::backend::X11Backend;
using pn::backend::X11InputMethod;
using pn::backend::X11InputMethodWatch;

// Owns "@server=ibus" and lists it among the root window's servers. It answers the questions
// about locales and transport or not, and never answers the connection itself.
class SilentServer {
public:
    enum class Answers { Nothing, SelectionsOnly };

    // Takes the name first and lists it second, so whoever sees the list change finds an owner.
    // The thread starts last: it reads the fields set here without a lock, and from then on the
    // connection belongs to it until Stop.
    bool Start(const std::string& display, Answers answers)
    {
        display_ = XOpenDisplay(display.c_str());
        if (!display_) return false;
        answers_ = answers;
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 10, 10, 0, 0, 0);
        name_ = XInternAtom(display_, "@server=ibus", False);
        servers_ = XInternAtom(display_, "XIM_SERVERS", False);
        locales_ = XInternAtom(display_, "LOCALES", False);
        transport_ = XInternAtom(display_, "TRANSPORT", False);
        XSetSelectionOwner(display_, name_, window_, CurrentTime);
        // Appending keeps other entries, and the change to the root window's property is what a
        // client watching it is notified of.
        XChangeProperty(display_, DefaultRootWindow(display_), servers_, XA_ATOM, 32, PropModeAppend,
                        reinterpret_cast<unsigned char*>(&name_), 1);
        XSync(display_, False);
        serving_ = std::thread([this] { Serve(); });
        return true;
    }

    // Gone as a server that ends: its name free and out of the list.
    void Stop()
    {
        // The test, TearDown and the destructor may each call this; a null display makes the later
        // calls, and one without a Start, do nothing.
        if (!display_) return;
        done_ = true;
        // The thread must have ended before this one uses the connection again.
        serving_.join();
        // Removes the whole list, not just this entry, so it has to run before a real server adds
        // its own. Closing the connection then destroys the window and frees the name.
        XDeleteProperty(display_, DefaultRootWindow(display_), servers_);
        XCloseDisplay(display_);
        display_ = nullptr;
    }
    ~SilentServer() { Stop(); }

    int questions = 0;  // selection requests it was asked

private:
    void Serve()
    {
        while (!done_) {
            if (!XPending(display_)) {
                timespec pause{0, 5000000};
                nanosleep(&pause, nullptr);
                continue;
            }
            XEvent event;
            XNextEvent(display_, &event);
            // Anything else is dropped, including the client message with which an XIM client
            // opens its connection; that is how the connection stays unanswered.
            if (event.type != SelectionRequest) continue;
            ++questions;
            // Not even a refusal is sent, so the one who asked gets no SelectionNotify at all.
            if (answers_ == Answers::Nothing) continue;
            const XSelectionRequestEvent& request = event.xselectionrequest;
            const char* answer = request.target == locales_     ? "@locale=C,C.UTF-8,en_US.UTF-8,ja_JP.UTF-8"
                                 : request.target == transport_ ? "@transport=X/"
                                                                : nullptr;
            XEvent reply{};
            reply.xselection.type = SelectionNotify;
            reply.xselection.requestor = request.requestor;
            reply.xselection.selection = request.selection;
            reply.xselection.target = request.target;
            reply.xselection.time = request.time;
            // None stands for a refusal and remains for targets other than the two known ones.
            reply.xselection.property = None;
            if (answer) {
                // The data is written before the notification goes out, because the requestor
                // reads the property as soon as it hears of it.
                XChangeProperty(display_, request.requestor, request.property, request.target, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(answer), int(std::strlen(answer)));
                reply.xselection.property = request.property;
            }
            XSendEvent(display_, request.requestor, False, NoEventMask, &reply);
            XFlush(display_);
        }
    }

    Display* display_ = nullptr;
    Window window_ = 0;
    Atom name_ = 0, servers_ = 0, locales_ = 0, transport_ = 0;
    Answers answers_ = Answers::Nothing;
    std::atomic<bool> done_{false};
    std::thread serving_;
};

class X11InputMethodSilentTest : public WindowTest, public ::testing::WithParamInterface<SilentServer::Answers> {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        if (XServer::Program().empty()) GTEST_SKIP() << "Xvfb is not installed";
        if (!IbusServer::Missing().empty()) GTEST_SKIP() << IbusServer::Missing() << " is not installed";
        // Shortened before the backend opens, so each wait for the silent server costs about half
        // a second. The setting outlives the fixture, which is why TearDown puts 3000 back.
        X11InputMethodWatch::SetPatienceForTesting(500);
        ASSERT_TRUE(server.Start());
        // Set before Open, since Xlib takes the name of the input method from this variable; no
        // such server is running yet.
        setenv("XMODIFIERS", "@im=ibus", 1);
        std::string error;
        backend = X11Backend::Open(server.Name().c_str(), &error);
        ASSERT_TRUE(backend) << error;
        pn::backend::Backend::Install(backend.get());
        ASSERT_TRUE(backend->Show());
        top = TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        SetFocus(top);
        // The X focus, apart from the layer's focus set above: XTest keys go to the X window that
        // has it. X refuses the focus to a window that is not viewable, hence Show earlier.
        XSetInputFocus(backend->XDisplay(), backend->XWindow(), RevertToParent, CurrentTime);
        Settle(100);
        context = ImmGetContext(top);
        // Collects each committed string sent to the top window and returns 1 for it; other
        // reports go on to the default handling. The text is copied before the block is unlocked.
        answers[WM_IME_REPORT] = [this](HWND hwnd, WPARAM wParam, LPARAM lParam) -> LRESULT {
            if (wParam != IR_STRING || hwnd != top) return DefWindowProcA(hwnd, WM_IME_REPORT, wParam, lParam);
            const char* text = static_cast<const char*>(GlobalLock(reinterpret_cast<HGLOBAL>(lParam)));
            taken.push_back(text ? text : "");
            GlobalUnlock(reinterpret_cast<HGLOBAL>(lParam));
            return 1;
        };
    }
    void TearDown() override
    {
        backend.reset();
        silent.Stop();
        inputMethod.Stop();
        unsetenv("XMODIFIERS");
        X11InputMethodWatch::SetPatienceForTesting(3000);
        WindowTest::TearDown();
    }

    // Alternates X events with the layer's queue in steps of 10, so Settle(100) makes ten rounds.
    // Both are needed: a key read from X reaches the window only when the queue runs too.
    void Settle(int milliseconds)
    {
        for (int waited = 0; waited < milliseconds; waited += 10) {
            DesktopTool::Idle(backend.get(), 10);
            pn::testing::RunUntilIdle();
        }
    }
    // Presses and releases a key through the X server, so it takes the full path of real typing.
    // Control goes down first and up last, enclosing the key. No Shift is pressed, so the symbol
    // must be one the key gives without it.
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
    // Checks every 50 ms for up to five seconds and returns as soon as a style other than Absent
    // appears.
    bool Joined()
    {
        for (int waited = 0; waited < 5000 && X11InputMethod::Get().CurrentStyle() == X11InputMethod::Style::Absent;
             waited += 50)
            Settle(50);
        return X11InputMethod::Get().CurrentStyle() != X11InputMethod::Style::Absent;
    }

    ScratchFolder scratch;
    XServer server;
    SilentServer silent;
    IbusServer inputMethod;
    std::unique_ptr<X11Backend> backend;
    HWND top = nullptr;
    HIMC context = nullptr;
    std::vector<std::string> taken;
};

TEST_P(X11InputMethodSilentTest, TypingGoesOnAndARealServerIsJoinedAfterIt)
{
    ASSERT_TRUE(silent.Start(server.Name(), GetParam()));
    // The program sees the server come, asks it and is freed from waiting for its answer.
    Settle(3000);
    EXPECT_GT(silent.questions, 0) << "the program asked the silent server";
    EXPECT_EQ(X11InputMethod::Style::Absent, X11InputMethod::Get().CurrentStyle());
    // Opened although no input method is joined: the key below must still arrive as a plain
    // character.
    ImmSetOpenStatus(context, TRUE);
    log.clear();
    Key(XK_a);
    // An assertion that ends the test, because the next line dereferences what Find returns.
    ASSERT_EQ(1, Count(top, WM_CHAR)) << "a plain key while the silent server holds the name";
    EXPECT_EQ(WPARAM('a'), Find(top, WM_CHAR)->wParam);

    // What was sent to free the program answers no later call: the real server is joined.
    silent.Stop();
    ASSERT_TRUE(inputMethod.Start(server.Name(), scratch.Host()));
    ASSERT_TRUE(Joined()) << "the program joined the real input method after the silent one";
    // The status was already set to open while the silent server held the name, so it is closed
    // first to make the opening a real change for the new server.
    ImmSetOpenStatus(context, FALSE);
    ImmSetOpenStatus(context, TRUE);
    // Ctrl+J switches Anthy to hiragana, without which the letters would not compose. The keysym
    // name of a letter is the letter itself, so "kana" can be typed character by character.
    Key(XK_j, ControlMask);
    for (const char* p = "kana"; *p; ++p) Key(XStringToKeysym(std::string(1, *p).c_str()));
    Settle(500);
    Key(XK_Return);
    // Ends with the first committed string or after three seconds; the comparison then demands
    // exactly one string, so a commit split in two fails as well.
    for (int waited = 0; waited < 3000 && taken.empty(); waited += 50) Settle(50);
    EXPECT_EQ(std::vector<std::string>{"かな"}, taken);
}

INSTANTIATE_TEST_SUITE_P(Answers, X11InputMethodSilentTest,
                         ::testing::Values(SilentServer::Answers::Nothing, SilentServer::Answers::SelectionsOnly),
                         [](const ::testing::TestParamInfo<SilentServer::Answers>& info) {
                             // The suffix of each test's name; the framework accepts only letters,
                             // digits and underscores there.
                             return info.param == SilentServer::Answers::Nothing ? std::string("NothingAtAll")
                                                                                 : std::string("OnlyItsSelections");
                         });

}  // namespace
