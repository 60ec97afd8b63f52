// The desktop's clipboard and input method: 1 MB of text pasted from xclip into the program's
// clipboard read (target 100 ms), and a committed string from the input method to the window
// procedure (target 1 ms).
#include <benchmark/benchmark.h>

#include "tests/platform/DesktopTool.h"
#include "tests/platform/XServer.h"

#include "platform/backend/X11Backend.h"
#include "platform/controls/ClipboardConversion.h"
#include "platform/testing/ClipboardFaults.h"
#include "platform/testing/Headless.h"
#include "platform/user/InputContext.h"
#include "platform/win32/Win32.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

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
    char path[] = "/tmp/pnbench-clipXXXXXX";
    int fd = mkstemp(path);
    if (fd >= 0) close(fd);
    DesktopTool::WriteFile(path, utf8);
    DesktopTool xclip;
    xclip.Start({"xclip", "-quiet", "-selection", "clipboard", "-t", "UTF8_STRING", "-i"}, server.Name(), path);
    Display* display = backend->XDisplay();
    Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    for (int i = 0; i < 400 && XGetSelectionOwner(display, clipboard) == None; ++i) DesktopTool::Idle(backend.get(), 5);
    HWND window = CreateWindowExA(0, "static", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    size_t pasted = 0;
    for (auto _ : state) {
        OpenClipboard(window);
        HGLOBAL text = static_cast<HGLOBAL>(GetClipboardData(CF_TEXT));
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

int64_t stringsTaken = 0;

LRESULT TakeString(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_IME_REPORT && wParam == IR_STRING) {
        ++stringsTaken;
        const char* text = static_cast<const char*>(GlobalLock(reinterpret_cast<HGLOBAL>(lParam)));
        benchmark::DoNotOptimize(text);
        GlobalUnlock(reinterpret_cast<HGLOBAL>(lParam));
        return 1;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

void BM_CommittedStringToWindowProcedure(benchmark::State& state)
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
        pn::testing::RunUntilIdle();
    }
    state.counters["taken"] = double(stringsTaken) / double(state.iterations());
    pn::testing::ResetWindowSystem();
}
BENCHMARK(BM_CommittedStringToWindowProcedure)->Unit(benchmark::kMicrosecond);

}  // namespace
