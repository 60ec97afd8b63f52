// The screen reaching a real X server (a private Xvfb): a full 1024 x 768 repaint, and one
// character's band, each beside the headless composite of the same screen.
#include <benchmark/benchmark.h>

#include "../tests/platform/XServer.h"

#include "platform/backend/X11Backend.h"
#include "platform/testing/Headless.h"
#include "platform/win32/Win32.h"

#include <time.h>

#include <memory>

namespace {

// Composite runs all four cases, with one flag choosing the X server and the other the size of the
// invalidated area. Each iteration changes this colour, invalidates, and lets the window system
// run until PaintScene has repainted. With an X server the iteration also presents the screen, and
// that step is clocked on its own besides being part of the iteration's time. The colour is shared
// through this variable because the window procedure receives only the message's arguments.
COLORREF sceneColour = RGB(255, 255, 255);

LRESULT PaintScene(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT) return DefWindowProcA(hwnd, message, wParam, lParam);
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    HBRUSH brush = CreateSolidBrush(sceneColour);
    FillRect(hdc, &ps.rcPaint, brush);
    DeleteObject(brush);
    SetBkMode(hdc, TRANSPARENT);
    TextOutA(hdc, 100, 100, "字", 2);
    EndPaint(hwnd, &ps);
    return 0;
}

// The monotonic clock is not moved by changes to the system time; 2 s and 500,000 ns give
// 2,000,500.
double NowMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

// Members are destroyed in reverse order, so the backend goes before the server it is connected
// to.
struct Session {
    XServer server;
    std::unique_ptr<pn::backend::X11Backend> backend;
};

// X: whether the screen goes to an X server; band: one character's band instead of the screen.
void Composite(benchmark::State& state, bool x, bool band)
{
    pn::testing::ResetWindowSystem();
    Session session;
    if (x) {
        std::string error;
        // Open is tried only once the server has started, and a failure of either skips the
        // benchmark before any window exists.
        if (!session.server.Start({}, "1024x768x24") ||
            !(session.backend = pn::backend::X11Backend::Open(session.server.Name().c_str(), &error))) {
            state.SkipWithError("no X server (Xvfb) to show the screen on");
            return;
        }
        // Install receives a bare pointer while the session keeps ownership, so the session has to
        // outlive the use of the backend.
        pn::backend::Backend::Install(session.backend.get());
    }
    WNDCLASSA wc{};
    wc.lpfnWndProc = &PaintScene;
    wc.lpszClassName = "PnBenchScene";
    RegisterClassA(&wc);
    HWND hwnd = CreateWindowExA(0, "PnBenchScene", "", WS_POPUP | WS_VISIBLE, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                                GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, nullptr, nullptr);
    if (x) session.backend->Show();
    pn::testing::RunUntilIdle();
    // The first paint and its presentation are done before the loop, which leaves only the
    // repaints to be timed.
    if (x) session.backend->Present();
    RECT character{100, 100, 116, 120};
    double presenting = 0;
    int flip = 0;
    for (auto _ : state) {
        // The first iteration paints the tinted colour and the second white, so successive
        // iterations of a run never paint the same background.
        sceneColour = (++flip & 1) ? RGB(250, 250, 240) : RGB(255, 255, 255);
        InvalidateRect(hwnd, band ? &character : nullptr, FALSE);
        pn::testing::RunUntilIdle();
        if (x) {
            double start = NowMicroseconds();
            session.backend->Present();
            presenting += NowMicroseconds() - start;
        } else {
            benchmark::DoNotOptimize(pn::testing::ScreenPixel(512, 384));
        }
    }
    // The library divides the sum by the iterations: 3000 microseconds over 10 iterations are
    // reported as 300.
    if (x) state.counters["present_us"] = benchmark::Counter(presenting, benchmark::Counter::kAvgIterations);
    if (x) state.counters["shared_memory"] = session.backend->UsesSharedMemory() ? 1 : 0;
    pn::testing::ResetWindowSystem();
}

void HeadlessFullScreen(benchmark::State& state) { Composite(state, false, false); }
void X11FullScreen(benchmark::State& state) { Composite(state, true, false); }
void HeadlessOneCharacterBand(benchmark::State& state) { Composite(state, false, true); }
void X11OneCharacterBand(benchmark::State& state) { Composite(state, true, true); }

BENCHMARK(HeadlessFullScreen)->Unit(benchmark::kMicrosecond);
BENCHMARK(X11FullScreen)->Unit(benchmark::kMicrosecond);
BENCHMARK(HeadlessOneCharacterBand)->Unit(benchmark::kMicrosecond);
BENCHMARK(X11OneCharacterBand)->Unit(benchmark::kMicrosecond);

}  // namespace
