// The input method's watch on the test's own Xvfb, without an input method server: a call that
// ends by itself is never taken for a freed one, a wait that takes what the watch sent is freed,
// errors on the watch's own connection never end the process, the watch sleeps while nothing is
// watched, and the backend opens the local input method once.
#include "tests/platform/ScratchFolder.h"
#include "tests/platform/WindowFixture.h"
#include "tests/platform/XServer.h"

#include "platform/backend/X11Backend.h"
#include "platform/backend/X11InputMethod.h"
#include "platform/backend/X11InputMethodWatch.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dirent.h>
#include <sys/inotify.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using pn::backend::X11Backend;
using pn::backend::X11InputMethod;
using pn::backend::X11InputMethodWatch;

void Sleep(int milliseconds) { usleep(useconds_t(milliseconds) * 1000); }

long Milliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return long(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// How often the watch's thread went to sleep and was woken, from the kernel's count; -1 when the
// thread is not found.
long WatchWakeups()
{
    const std::string tasks = "/proc/self/task";
    DIR* folder = opendir(tasks.c_str());
    if (!folder) return -1;
    long wakeups = -1;
    while (dirent* entry = readdir(folder)) {
        if (entry->d_name[0] == '.') continue;
        std::ifstream name(tasks + "/" + entry->d_name + "/comm");
        std::string comm;
        std::getline(name, comm);
        if (comm != "pn-im-watch") continue;
        std::ifstream status(tasks + "/" + entry->d_name + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0) wakeups = std::stol(line.substr(24));
    }
    closedir(folder);
    return wakeups;
}

// The program's side as Xlib's input method code sees it: a connection with the shown window
// and, while it asks a server for its selections, a window 1 by 1 at the root's corner.
class X11InputMethodWatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (XServer::Program().empty()) GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE(server.Start());
        program = XOpenDisplay(server.Name().c_str());
        ASSERT_NE(nullptr, program);
        window = XCreateSimpleWindow(program, DefaultRootWindow(program), 10, 10, 200, 100, 0, 0, 0);
        asker = XCreateSimpleWindow(program, DefaultRootWindow(program), 0, 0, 1, 1, 1, 0, 0);
        XSync(program, False);
        X11InputMethodWatch::SetPatienceForTesting(100);
        ASSERT_TRUE(watch.Start(program, window));
    }
    void TearDown() override
    {
        watch.Stop();
        X11InputMethodWatch::SetPatienceForTesting(3000);
        if (program) XCloseDisplay(program);
    }

    XServer server;
    Display* program = nullptr;
    Window window = 0, asker = 0;
    X11InputMethodWatch watch;
};

// Between the watch's steps (refused selection, connect, protocol message, every half second
// after the first 100 ms) the call ends by itself, as a slow server's does: nothing was freed and
// nothing the watch sent is left for a later call.
TEST_F(X11InputMethodWatchTest, ACallThatEndsByItselfIsNeverTakenForAFreedOne)
{
    for (int lasting : {300, 800, 1300, 1800}) {
        watch.Enter();
        Sleep(lasting);
        EXPECT_FALSE(watch.Leave()) << "a call of " << lasting << " ms that ended by itself";
        XSync(program, False);
        EXPECT_EQ(0, XPending(program)) << "what the watch sent for a call of " << lasting << " ms";
    }
}

// Xlib's waits: for the answer to its selection question (naming its asking window), for the
// server's connect message, for a protocol message. Each takes what the watch sends for it.
TEST_F(X11InputMethodWatchTest, AWaitThatTakesWhatTheWatchSentIsFreed)
{
    struct Wait {
        const char* what;
        Bool (*takes)(Display*, XEvent*, XPointer);
    };
    static Window askingWindow;
    askingWindow = asker;
    const Wait waits[] = {
        {"the selection's answer",
         [](Display*, XEvent* event, XPointer) -> Bool {
             return event->type == SelectionNotify && event->xselection.requestor == askingWindow;
         }},
        {"the connect message",
         [](Display* display, XEvent* event, XPointer) -> Bool {
             return event->type == ClientMessage &&
                    event->xclient.message_type == XInternAtom(display, "_XIM_XCONNECT", False);
         }},
        {"a protocol message",
         [](Display* display, XEvent* event, XPointer) -> Bool {
             return event->type == ClientMessage &&
                    event->xclient.message_type == XInternAtom(display, "_XIM_PROTOCOL", False);
         }},
    };
    for (const Wait& wait : waits) {
        watch.Enter();
        XEvent event;
        XIfEvent(program, &event, wait.takes, nullptr);
        EXPECT_TRUE(watch.Leave()) << wait.what;
        XSync(program, False);
        EXPECT_EQ(0, XPending(program)) << "what the watch sent besides, for " << wait.what;
    }
}

TEST_F(X11InputMethodWatchTest, TheWatchSleepsWhileNoCallIsWatched)
{
    Sleep(100);
    const long before = WatchWakeups();
    ASSERT_GE(before, 0) << "the watch's thread";
    Sleep(1000);
    EXPECT_LE(WatchWakeups() - before, 1) << "woken while nothing was watched";
    // A call wakes it: one that waits too long is still freed.
    watch.Enter();
    XEvent event;
    XIfEvent(
        program, &event,
        [](Display* display, XEvent* event, XPointer) -> Bool {
            return event->type == ClientMessage &&
                   event->xclient.message_type == XInternAtom(display, "_XIM_XCONNECT", False);
        },
        nullptr);
    EXPECT_TRUE(watch.Leave());
}

// The backend on the test's Xvfb with the local input method (no server named): errors are seen
// by the handler the test had before the backend came.
class X11InputMethodErrorTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        if (XServer::Program().empty()) GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE(server.Start());
        unsetenv("XMODIFIERS");
        errors.clear();
        previous = XSetErrorHandler([](Display* display, XErrorEvent* error) {
            errors.push_back(Error{display, error->error_code, error->resourceid});
            return 0;
        });
    }
    void TearDown() override
    {
        backend.reset();
        XSetErrorHandler(previous);
        WindowTest::TearDown();
    }
    void OpenBackend()
    {
        std::string error;
        backend = X11Backend::Open(server.Name().c_str(), &error);
        ASSERT_TRUE(backend) << error;
        pn::backend::Backend::Install(backend.get());
    }

    struct Error {
        Display* display;
        int code;
        XID resource;
    };
    static std::vector<Error> errors;
    XErrorHandler previous = nullptr;
    XServer server;
    std::unique_ptr<X11Backend> backend;
};

std::vector<X11InputMethodErrorTest::Error> X11InputMethodErrorTest::errors;

// Windows like Xlib's asking window come and go while the watch looks for them: the windows it
// listed are gone by the time it asks for their size. None of those errors reaches the handler
// that ends the process.
TEST_F(X11InputMethodErrorTest, WindowsGoneWhileTheWatchLooksNeverEndTheProcess)
{
    OpenBackend();
    Display* program = XOpenDisplay(server.Name().c_str());
    ASSERT_NE(nullptr, program);
    Window window = XCreateSimpleWindow(program, DefaultRootWindow(program), 10, 10, 200, 100, 0, 0, 0);
    XSync(program, False);
    X11InputMethodWatch::SetPatienceForTesting(20);
    X11InputMethodWatch watch;
    ASSERT_TRUE(watch.Start(program, window));
    watch.Enter();
    // Long enough for two of the watch's looks, at 20 ms and 1.5 s.
    std::vector<Window> askers;
    for (const long start = Milliseconds(); Milliseconds() - start < 1800;) {
        for (Window asker : askers) XDestroyWindow(program, asker);
        askers.clear();
        for (int i = 0; i < 200; ++i)
            askers.push_back(XCreateSimpleWindow(program, DefaultRootWindow(program), 0, 0, 1, 1, 1, 0, 0));
        XSync(program, False);
    }
    watch.Leave();
    watch.Stop();
    X11InputMethodWatch::SetPatienceForTesting(3000);
    XCloseDisplay(program);
    for (const Error& error : errors)
        ADD_FAILURE() << "error " << error.code << " about " << error.resource << " passed on";
}

// A request of the program that names another client's window that is gone: BadDrawable is as
// harmless as BadWindow. The program's own resources are still its faults.
TEST_F(X11InputMethodErrorTest, AnotherClientsGoneWindowIsNoFaultOfTheProgram)
{
    OpenBackend();
    Display* display = backend->XDisplay();
    Display* other = XOpenDisplay(server.Name().c_str());
    ASSERT_NE(nullptr, other);
    Window gone = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 1, 1, 1, 0, 0);
    XSync(other, False);
    XDestroyWindow(other, gone);
    XSync(other, False);
    XCloseDisplay(other);

    Window under = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    XGetGeometry(display, gone, &under, &x, &y, &width, &height, &border, &depth);
    XSync(display, False);
    EXPECT_TRUE(errors.empty()) << "another client's gone window";

    Pixmap ours = XCreatePixmap(display, backend->XWindow(), 4, 4, DefaultDepth(display, DefaultScreen(display)));
    XFreePixmap(display, ours);
    XGetGeometry(display, ours, &under, &x, &y, &width, &height, &border, &depth);
    XSync(display, False);
    ASSERT_EQ(1u, errors.size()) << "the program's own freed pixmap";
    EXPECT_EQ(BadDrawable, errors[0].code);
}

// The local input method reads the locale's compose table as it opens; the backend's start reads
// it as often as one open does. A copy of the locale folder of the test's own is watched.
TEST_F(X11InputMethodErrorTest, TheLocalInputMethodIsOpenedOnce)
{
    const std::filesystem::path system = "/usr/share/X11/locale";
    if (!std::filesystem::exists(system / "en_US.UTF-8" / "Compose")) GTEST_SKIP() << "no compose table";
    ScratchFolder scratch;
    const std::filesystem::path locales = scratch.Host() + "/locale";
    std::filesystem::create_directories(locales / "en_US.UTF-8");
    for (const char* file : {"locale.alias", "locale.dir", "compose.dir"})
        std::filesystem::copy_file(system / file, locales / file);
    for (const auto& file : std::filesystem::directory_iterator(system / "en_US.UTF-8"))
        std::filesystem::copy_file(file.path(), locales / "en_US.UTF-8" / file.path().filename());
    setenv("XLOCALEDIR", locales.c_str(), 1);
    setenv("XCOMPOSECACHE", (scratch.Host() + "/no-cache").c_str(), 1);
    int watching = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watching, 0);
    // Closes between the opens keep the kernel from folding repeated opens into one event.
    inotify_add_watch(watching, (locales / "en_US.UTF-8" / "Compose").c_str(), IN_OPEN | IN_CLOSE_NOWRITE);
    auto opened = [watching] {
        int count = 0;
        char events[4096];
        for (ssize_t got; (got = read(watching, events, sizeof events)) > 0;)
            for (char* p = events; p < events + got; p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len)
                count += (reinterpret_cast<inotify_event*>(p)->mask & IN_OPEN) != 0;
        return count;
    };

    OpenBackend();
    const int atStart = opened();
    EXPECT_EQ(X11InputMethod::Style::Root, X11InputMethod::Get().CurrentStyle());
    XIM once = XOpenIM(backend->XDisplay(), nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, once);
    const int oneOpen = opened();
    XCloseIM(once);
    close(watching);
    unsetenv("XLOCALEDIR");
    unsetenv("XCOMPOSECACHE");
    EXPECT_GT(oneOpen, 0);
    EXPECT_EQ(oneOpen, atStart) << "the compose table read at the start, against one open";
}

}  // namespace
