// The window system's hot paths: a message sent to a window procedure, and a full-screen
// invalidate, WM_PAINT and composite of the 1024 x 768 screen.
#include <benchmark/benchmark.h>

#include "platform/testing/Headless.h"
#include "platform/win32/Win32.h"

namespace {

// Two window procedures serve the two benchmarks: this one answers WM_USER with its wParam plus
// one, so little but the sending is timed, and the other fills whatever needs painting. Each
// benchmark resets the window system, makes one window, runs its loop and resets again. Painting
// happens inside RunUntilIdle, which must therefore follow each invalidation.
LRESULT Answer(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_USER) return LRESULT(wParam + 1);
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// BeginPaint validates the update region; without it the window would stay due for WM_PAINT and go
// on receiving it.
LRESULT PaintWhite(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT) return DefWindowProcA(hwnd, message, wParam, lParam);
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    FillRect(hdc, &ps.rcPaint, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EndPaint(hwnd, &ps);
    return 0;
}

HWND MakeWindow(const char* name, WNDPROC proc, DWORD style, int width, int height)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = proc;
    wc.lpszClassName = name;
    RegisterClassA(&wc);
    return CreateWindowExA(0, name, "", style, 0, 0, width, height, nullptr, nullptr, nullptr, nullptr);
}

void SendToWindowProcedure(benchmark::State& state)
{
    pn::testing::ResetWindowSystem();
    HWND hwnd = MakeWindow("PnBenchSend", &Answer, WS_POPUP, 10, 10);
    WPARAM sum = 0;
    for (auto _ : state) {
        // Each message depends on the previous reply, and the mask keeps wParam within 0 to 255:
        // sending 0, 1, 3 returns 1, 2, 4 and leaves the sum at 7.
        sum += SendMessageA(hwnd, WM_USER, sum & 0xFF, 0);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations());
    pn::testing::ResetWindowSystem();
}
BENCHMARK(SendToWindowProcedure);

void FullScreenPaintAndComposite(benchmark::State& state)
{
    pn::testing::ResetWindowSystem();
    HWND hwnd = MakeWindow("PnBenchPaint", &PaintWhite, WS_POPUP | WS_VISIBLE, GetSystemMetrics(SM_CXSCREEN),
                           GetSystemMetrics(SM_CYSCREEN));
    // The new window's first paint is finished here, so that the loop times only its own repaints.
    pn::testing::RunUntilIdle();
    for (auto _ : state) {
        InvalidateRect(hwnd, nullptr, TRUE);
        pn::testing::RunUntilIdle();
        benchmark::DoNotOptimize(pn::testing::ScreenPixel(512, 384));
    }
    state.SetItemsProcessed(state.iterations());
    pn::testing::ResetWindowSystem();
}
BENCHMARK(FullScreenPaintAndComposite);

}  // namespace
