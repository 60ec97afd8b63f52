// The whole program as its own process on a private Xvfb: started, up to its idle main window with
// an empty document, closed by the window manager's close box, and ended. Target: at most 150 ms a
// run, everything counted (loading, fonts, the X connection, start-up, shutdown). The first run
// starts without the layer's font cache (as the very first start on a machine does), the others
// with it; the first is also reported apart.
#include <benchmark/benchmark.h>

#include "../tests/platform/XServer.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

double NowMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Settings of the benchmark's own, without the About box that a person closes in their own time.
std::string MakeHome()
{
    char pattern[] = "/tmp/pn-process-bench-XXXXXX";
    const char* made = mkdtemp(pattern);
    std::string home = made ? made : "/tmp";
    std::ofstream settings(home + "/pn.ini");
    settings << "[pn3]\r\nstartup-about=No\r\n";
    return home;
}

pid_t StartProgram(const std::string& display, const std::string& home)
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry)
        if (std::strncmp(*entry, "DISPLAY=", 8) != 0 && std::strncmp(*entry, "PENNARIL_HOME=", 14) != 0)
            environment.emplace_back(*entry);
    environment.push_back("DISPLAY=" + display);
    environment.push_back("PENNARIL_HOME=" + home);
    environment.push_back("XDG_CACHE_HOME=" + home + "/cache");
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = PN_PROGRAM_PATH;
    char* argv[] = {program.data(), nullptr};
    // What the program says goes to a file of the run, to be shown when a run goes wrong.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    std::string said = home + "/said.txt";
    posix_spawn_file_actions_addopen(&actions, 2, said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()) != 0) pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// A window that went with its program answers with an error; that run is reported on its own.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

bool IsProgramWindow(Display* display, ::Window window)
{
    XClassHint hint{};
    if (!XGetClassHint(display, window, &hint)) return false;
    bool ours = hint.res_name && std::strcmp(hint.res_name, "pennaril") == 0;
    XFree(hint.res_name);
    XFree(hint.res_class);
    return ours;
}

// The window shows the main frame's caption from the first screen the program presents once its
// frame has one, that is when the start-up is over and the program waits for input.
bool ShowsFrameCaption(Display* display, ::Window window)
{
    XTextProperty title{};
    if (!XGetWMName(display, window, &title)) return false;
    bool caption = title.value && std::strcmp(reinterpret_cast<const char*>(title.value), "Pennaril") != 0;
    XFree(title.value);
    return caption;
}

// The program's window once the program is idle; 0 after ten seconds without it.
::Window AwaitIdleProgramWindow(Display* display, double* untilMapped)
{
    double started = NowMilliseconds();
    double deadline = started + 10000;
    ::Window program = 0;
    while (NowMilliseconds() < deadline) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !program && IsProgramWindow(display, event.xmap.window)) {
                program = event.xmap.window;
                *untilMapped += NowMilliseconds() - started;
                XSelectInput(display, program, PropertyChangeMask);
            }
            if (program && (event.type == MapNotify || event.type == PropertyNotify) &&
                ShowsFrameCaption(display, program))
                return program;
        }
        pollfd ready{ConnectionNumber(display), POLLIN, 0};
        poll(&ready, 1, 100);
    }
    return 0;
}

void CloseBox(Display* display, ::Window window)
{
    XEvent closeBox{};
    closeBox.xclient.type = ClientMessage;
    closeBox.xclient.window = window;
    closeBox.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    closeBox.xclient.format = 32;
    closeBox.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    XSendEvent(display, window, False, NoEventMask, &closeBox);
    XFlush(display);
}

void StartTheProgramToItsIdleWindowAndClose(benchmark::State& state)
{
    XServer server;
    if (!server.Start()) {
        state.SkipWithError("no X server (Xvfb) to start the program on");
        return;
    }
    Display* person = XOpenDisplay(server.Name().c_str());
    if (!person) {
        state.SkipWithError("the private X server does not answer");
        return;
    }
    XSetErrorHandler(&IgnoreXError);
    XSelectInput(person, DefaultRootWindow(person), SubstructureNotifyMask);
    const std::string home = MakeHome();
    double untilMapped = 0, untilIdle = 0, firstRun = -1;
    for (auto _ : state) {
        double started = NowMilliseconds();
        pid_t pid = StartProgram(server.Name(), home);
        ::Window shown = pid ? AwaitIdleProgramWindow(person, &untilMapped) : 0;
        untilIdle += NowMilliseconds() - started;
        if (shown)
            CloseBox(person, shown);
        else if (pid)
            kill(pid, SIGKILL);
        int status = 0;
        if (pid) waitpid(pid, &status, 0);
        if (firstRun < 0) firstRun = NowMilliseconds() - started;
        if (!shown) {
            std::ifstream saidFile(home + "/said.txt");
            std::string said((std::istreambuf_iterator<char>(saidFile)), std::istreambuf_iterator<char>());
            std::string why = "the program did not come to an idle window (status " + std::to_string(status) + "): " + said;
            state.SkipWithError(why.c_str());
            break;
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::string why = WIFEXITED(status) ? "the program ended with exit code " + std::to_string(WEXITSTATUS(status))
                                                : "the program was ended by signal " + std::to_string(WTERMSIG(status));
            state.SkipWithError(why.c_str());
            break;
        }
    }
    state.counters["ms_until_mapped"] = benchmark::Counter(untilMapped, benchmark::Counter::kAvgIterations);
    state.counters["ms_until_idle"] = benchmark::Counter(untilIdle, benchmark::Counter::kAvgIterations);
    state.counters["ms_first_run"] = firstRun;
    XCloseDisplay(person);
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
}
BENCHMARK(StartTheProgramToItsIdleWindowAndClose)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

}  // namespace
