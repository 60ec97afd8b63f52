// The program as a person starts it: on the X display named by DISPLAY, or a plain refusal.
#include "../platform/XServer.h"
#include "../platform/ScratchFolder.h"

#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct Started {
    pid_t pid = 0;
    int errors = -1;  // read end of the program's stderr
};

// Runs the program with DISPLAY set to `display` (null: unset).
Started Start(const char* display)
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry)
        if (std::strncmp(*entry, "DISPLAY=", 8) != 0) environment.emplace_back(*entry);
    if (display) environment.push_back(std::string("DISPLAY=") + display);
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    int pipeFds[2];
    Started started;
    if (pipe(pipeFds) != 0) return started;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::string program = PN_PROGRAM_PATH;
    char* argv[] = {program.data(), nullptr};
    if (posix_spawn(&started.pid, program.c_str(), &actions, nullptr, argv, envp.data()) != 0) started.pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    started.errors = pipeFds[0];
    return started;
}

int Finish(Started& started, std::string* errors)
{
    char buffer[512];
    ssize_t n;
    while ((n = read(started.errors, buffer, sizeof buffer)) > 0) errors->append(buffer, size_t(n));
    close(started.errors);
    int status = 0;
    waitpid(started.pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(StartupTest, WithoutADisplayTheProgramSaysSoAndEnds)
{
    struct Case {
        const char* display;
        const char* message;
    } cases[] = {
        {nullptr, "Pennaril needs an X display; DISPLAY is not set.\n"},
        {"", "Pennaril needs an X display; DISPLAY is not set.\n"},
        {":9876", "Pennaril cannot open the X display \":9876\".\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display ? c.display : "(unset)");
        Started started = Start(c.display);
        ASSERT_NE(started.pid, 0);
        std::string errors;
        EXPECT_EQ(Finish(started, &errors), 1);
        EXPECT_EQ(errors, c.message);
    }
}

// The program's one X window, found by its class.
::Window FindProgramWindow(Display* display)
{
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    ::Window found = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        XClassHint hint{};
        if (!XGetClassHint(display, children[i], &hint)) continue;
        XWindowAttributes attributes{};
        if (hint.res_name && std::strcmp(hint.res_name, "pennaril") == 0 &&
            XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
            found = children[i];
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    if (children) XFree(children);
    return found;
}

TEST(StartupTest, OnADisplayTheProgramShowsItsWindowAndClosesWithIt)
{
    if (XServer::Program().empty()) GTEST_SKIP() << "Xvfb is not installed";
    // The program's settings and registry go to a folder of the test's own.
    ScratchFolder home;
    XServer server;
    ASSERT_TRUE(server.Start());
    Started started = Start(server.Name().c_str());
    ASSERT_NE(started.pid, 0);
    Display* person = XOpenDisplay(server.Name().c_str());
    ASSERT_NE(person, nullptr);
    ::Window shown = 0;
    for (int tries = 0; tries < 200 && !shown; ++tries) {
        shown = FindProgramWindow(person);
        if (!shown) usleep(25000);
    }
    ASSERT_NE(shown, 0u);
    // The window manager's close button. The About box of the start is up for its five seconds,
    // and while it is the main window refuses; a person clicks again until the program ends.
    XEvent closeBox{};
    closeBox.xclient.type = ClientMessage;
    closeBox.xclient.window = shown;
    closeBox.xclient.message_type = XInternAtom(person, "WM_PROTOCOLS", False);
    closeBox.xclient.format = 32;
    closeBox.xclient.data.l[0] = long(XInternAtom(person, "WM_DELETE_WINDOW", False));
    int status = 0;
    pid_t ended = 0;
    for (int tries = 0; tries < 60 && ended == 0; ++tries) {
        XSendEvent(person, shown, False, NoEventMask, &closeBox);
        XFlush(person);
        usleep(250000);
        ended = waitpid(started.pid, &status, WNOHANG);
    }
    if (ended == 0) {
        kill(started.pid, SIGKILL);
        waitpid(started.pid, &status, 0);
        ADD_FAILURE() << "the program did not end when its window was closed";
    }
    std::string errors;
    char buffer[512];
    ssize_t n;
    while ((n = read(started.errors, buffer, sizeof buffer)) > 0) errors.append(buffer, size_t(n));
    close(started.errors);
    // Nothing was changed, so nothing is asked: the program ends normally.
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(errors, "");
    // The start registered the document file type in the program's own store.
    EXPECT_TRUE(home.Exists("registry.dat"));
    XCloseDisplay(person);
}

}  // namespace
