// The desktop's clipboard and input method: 1 MB of text pasted from xclip into the program's
// clipboard read (target 100 ms), and a committed string from a real input method to the window
// procedure (target 1 ms).
#include "bench/ScratchFolder.h"

#include <benchmark/benchmark.h>

// Before the X headers, whose macros clash with its names.
#include "platform/user/InputContext.h"

#include "tests/platform/DesktopTool.h"
#include "tests/platform/IbusServer.h"
#include "tests/platform/XServer.h"

#include "platform/backend/X11Backend.h"
#include "platform/controls/ClipboardConversion.h"
#include "platform/testing/ClipboardFaults.h"
#include "platform/testing/Headless.h"
#include "platform/win32/Win32.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

// Times two ways text enters the layer from outside: a clipboard read served by a running xclip,
// and a committed string that ends in TakeString. The first two benchmarks start a private X
// server, open an X11 backend on it and skip with an error when a needed program is missing; the
// last hands its string straight to the input context. TakeString reports to the benchmarks
// through the shared stringsTaken and lastTakenAt. Window system state is reset before each
// benchmark sets anything up.
void BM_PasteOneMegabyteFromXclip(benchmark::State& state)
{
    pn::testing::ResetWindowSystem();
    ClipboardFaults::Reset();
    XServer server;
    if (XServer::Program().empty() || DesktopTool::Find("xclip").empty() || !server.Start()) {
        state.SkipWithError("needs Xvfb and xclip");
        return;
    }
    std::string error;
    std::unique_ptr<pn::backend::X11Backend> backend = pn::backend::X11Backend::Open(server.Name().c_str(), &error);
    if (!backend) {
        state.SkipWithError(error.c_str());
        return;
    }
    pn::backend::Backend::Install(backend.get());
    std::string utf8;
    while (utf8.size() < (1u << 20)) utf8 += "一行の日本語の文章と ASCII text.\n";
    // mkstemp only reserves a unique name here; its descriptor is closed at once because WriteFile
    // works by path.
    char path[] = "/tmp/pnbench-clipXXXXXX";
    int fd = mkstemp(path);
    if (fd >= 0) close(fd);
    DesktopTool::WriteFile(path, utf8);
    DesktopTool xclip;
    // With -quiet xclip stays in the foreground, so the process started here is the selection's
    // owner until Stop.
    xclip.Start({"xclip", "-quiet", "-selection", "clipboard", "-t", "UTF8_STRING", "-i"}, server.Name(), path);
    Display* display = backend->XDisplay();
    Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    // xclip claims the selection in its own time, so the loop waits for an owner, for at most 400
    // x 5 ms = 2 seconds.
    for (int i = 0; i < 400 && XGetSelectionOwner(display, clipboard) == None; ++i) DesktopTool::Idle(backend.get(), 5);
    HWND window = CreateWindowExA(0, "static", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    size_t pasted = 0;
    for (auto _ : state) {
        OpenClipboard(window);
        HGLOBAL text = static_cast<HGLOBAL>(GetClipboardData(CF_TEXT));
        // The handle belongs to the clipboard: its size is read before CloseClipboard, and it is
        // not freed here. The size is that of the CF_TEXT block, not of the UTF-8 text xclip
        // offers.
        pasted = GlobalSize(text);
        CloseClipboard();
    }
    state.counters["bytes"] = double(pasted);
    xclip.Stop();
    std::remove(path);
    DestroyWindow(window);
    backend.reset();
    ClipboardFaults::Reset();
    pn::testing::ResetWindowSystem();
}
BENCHMARK(BM_PasteOneMegabyteFromXclip)->Unit(benchmark::kMillisecond)->Iterations(10);

// The monotonic clock does not jump when the time of day is set, so differences hold; 12 s and
// 500000000 ns give 12.5.
double NowSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

int64_t stringsTaken = 0;
// On the NowSeconds clock, so a start time taken from the same function can be subtracted from it.
double lastTakenAt = 0;

// Window procedure of both PnBenchIme windows. It counts the string and stamps its arrival before
// touching the text, so that work stays out of the committed string's measured time.
LRESULT TakeString(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_IME_REPORT && wParam == IR_STRING) {
        ++stringsTaken;
        lastTakenAt = NowSeconds();
        // The result is sent while the loop waits; a message lets the waiting loop look again.
        PostMessageA(hwnd, WM_NULL, 0, 0);
        const char* text = static_cast<const char*>(GlobalLock(reinterpret_cast<HGLOBAL>(lParam)));
        benchmark::DoNotOptimize(text);
        GlobalUnlock(reinterpret_cast<HGLOBAL>(lParam));
        return 1;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// A real input method (IBus with Anthy over XIM on a private Xvfb): romaji composed, then the
// clock runs from the Return that commits it reaching the X server until the string is in the
// window procedure, through the layer's own message loop.
void BM_CommittedStringToWindowProcedure(benchmark::State& state)
{
    pn::testing::ResetWindowSystem();
    XServer server;
    if (XServer::Program().empty() || !IbusServer::Missing().empty() || !server.Start()) {
        state.SkipWithError("needs Xvfb, IBus and Anthy");
        return;
    }
    const bench::ScratchFolder folder("pnbench-ime-");
    const std::string& home = folder.Path();
    IbusServer inputMethod;
    if (!inputMethod.Start(server.Name(), home)) {
        state.SkipWithError("the input method did not start");
        return;
    }
    // XIM finds its server by this variable, so it has to be set before the backend opens.
    setenv("XMODIFIERS", "@im=ibus", 1);
    std::string error;
    std::unique_ptr<pn::backend::X11Backend> backend = pn::backend::X11Backend::Open(server.Name().c_str(), &error);
    if (!backend) {
        state.SkipWithError(error.c_str());
        inputMethod.Stop();
        return;
    }
    pn::backend::Backend::Install(backend.get());
    backend->Show();
    WNDCLASSA wc{};
    wc.lpfnWndProc = &TakeString;
    wc.lpszClassName = "PnBenchIme";
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(0, "PnBenchIme", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                                  nullptr, nullptr, nullptr);
    SetFocus(window);
    Display* display = backend->XDisplay();
    // SetFocus chooses the window inside the layer; the X server sends the faked keys to whichever
    // X window holds its own focus, so both are needed.
    XSetInputFocus(display, backend->XWindow(), RevertToParent, CurrentTime);
    // Takes turns between the backend's events and the layer's message queue in steps of 10 ms;
    // settle(30) makes three rounds.
    auto settle = [&](int milliseconds) {
        for (int waited = 0; waited < milliseconds; waited += 10) {
            DesktopTool::Idle(backend.get(), 10);
            pn::testing::RunUntilIdle();
        }
    };
    // Keys go in through XTest, so they take the X server's route as typed keys do. Control is
    // held around the key, and XSync returns once the server has handled the requests.
    auto press = [&](KeySym symbol, bool control) {
        const KeyCode controlKey = XKeysymToKeycode(display, XK_Control_L);
        if (control) XTestFakeKeyEvent(display, controlKey, True, 0);
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, symbol), True, 0);
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, symbol), False, 0);
        if (control) XTestFakeKeyEvent(display, controlKey, False, 0);
        XSync(display, False);
    };
    settle(100);
    ImmSetOpenStatus(ImmGetContext(window), TRUE);
    press(XK_j, true);  // Anthy into hiragana
    settle(100);
    // Wakes the loop should a string never come.
    SetTimer(window, 1, 2000, nullptr);
    std::vector<double> times;
    // Cleared after the set-up, because the check after the loop expects exactly one string a
    // round.
    stringsTaken = 0;
    for (auto _ : state) {
        for (const char* romaji = "nihongo"; *romaji; ++romaji) {
            press(XStringToKeysym(std::string(1, *romaji).c_str()), false);
            settle(30);
        }
        settle(50);
        // Read after the composition has settled, so that only a string arriving from here on ends
        // the wait.
        const int64_t before = stringsTaken;
        const double start = NowSeconds();
        press(XK_Return, false);
        MSG message;
        while (stringsTaken == before && NowSeconds() - start < 2.0 && GetMessageA(&message, nullptr, 0, 0)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        // An arrival is timed by TakeString's stamp, which leaves out the way back through the
        // loop. A string that never comes counts as the whole wait.
        const double seconds = (stringsTaken != before ? lastTakenAt : NowSeconds()) - start;
        state.SetIterationTime(seconds);
        times.push_back(seconds * 1000.0);
        settle(50);
    }
    KillTimer(window, 1);
    // Both too few and too many strings fail the run: 20 rounds need exactly 20.
    if (times.empty() || stringsTaken != int64_t(times.size())) state.SkipWithError("a committed string did not arrive");
    if (!times.empty()) {
        std::sort(times.begin(), times.end());
        // Of 20 sorted times this is index 10, the upper of the two middle ones.
        state.counters["median_ms"] = times[times.size() / 2];
        state.counters["worst_ms"] = times.back();
    }
    DestroyWindow(window);
    // The backend closes while the input method and the X server it talks to are still running.
    backend.reset();
    inputMethod.Stop();
    unsetenv("XMODIFIERS");
    pn::testing::ResetWindowSystem();
}
// The count is fixed because only the manual time is reported, while each round also spends at
// least 7 x 30 + 50 + 50 = 310 ms settling.
BENCHMARK(BM_CommittedStringToWindowProcedure)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

// The layer's own share of it: from the input method's result as the layer receives it to the
// window procedure.
void BM_CommittedStringFromTheLayerToWindowProcedure(benchmark::State& state)
{
    pn::testing::ResetWindowSystem();
    WNDCLASSA wc{};
    wc.lpfnWndProc = &TakeString;
    wc.lpszClassName = "PnBenchIme";
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(0, "PnBenchIme", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                                  nullptr, nullptr, nullptr);
    SetFocus(window);
    pn::testing::RunUntilIdle();
    pn::user::InputContext& input = pn::user::InputContext::Get();
    ImmSetOpenStatus(ImmGetContext(window), TRUE);
    pn::testing::RunUntilIdle();
    stringsTaken = 0;
    for (auto _ : state) {
        input.Commit("日本語の変換結果です");
        // Also takes the WM_NULL that TakeString posts, so messages do not pile up from round to
        // round.
        pn::testing::RunUntilIdle();
    }
    // Strings per round; 1 means that each Commit reached the window procedure once.
    state.counters["taken"] = double(stringsTaken) / double(state.iterations());
    pn::testing::ResetWindowSystem();
}
BENCHMARK(BM_CommittedStringFromTheLayerToWindowProcedure)->Unit(benchmark::kMicrosecond);


}  // namespace
