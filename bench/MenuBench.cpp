// Menus and MDI: a popup of 40 items opened, drawn and closed; an MDI child made and destroyed.
#include <benchmark/benchmark.h>

#include "platform/testing/Headless.h"
#include "platform/win32/Win32.h"

namespace {

// Null until MakeFrame first creates the client, so the messages sent while the first frame is
// being created pass a null client to DefFrameProcA.
HWND gClient = nullptr;

LRESULT FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefFrameProcA(hwnd, gClient, message, wParam, lParam);
}

// The frame comes first because the client is its child, and the client's handle is left in
// gClient for FrameProc and the child benchmark.
HWND MakeFrame()
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = &FrameProc;
    wc.lpszClassName = "PnBenchMdiFrame";
    RegisterClassA(&wc);
    wc.lpfnWndProc = &DefMDIChildProcA;
    wc.lpszClassName = "PnBenchMdiChild";
    RegisterClassA(&wc);
    HWND frame = CreateWindowExA(0, "PnBenchMdiFrame", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600,
                                 nullptr, CreateMenu(), nullptr, nullptr);
    HMENU windowMenu = CreatePopupMenu();
    AppendMenuA(GetMenu(frame), MF_POPUP, reinterpret_cast<UINT_PTR>(windowMenu), "画面(&S)");
    // The client lists its children in windowMenu, with command ids counting up from 4096: the
    // first child gets 4096, the second 4097.
    CLIENTCREATESTRUCT ccs{windowMenu, 4096};
    gClient = CreateWindowExA(0, "mdiclient", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 780, 540, frame,
                              reinterpret_cast<HMENU>(1), nullptr, &ccs);
    SetActiveWindow(frame);
    // Works off what creating and activating the windows left pending, so that it does not fall
    // into the first timed iteration.
    pn::testing::RunUntilIdle();
    return frame;
}

void OpenAndClosePopupOfFortyItems(benchmark::State& state)
{
    pn::testing::ResetWindowSystem();
    HWND frame = MakeFrame();
    HMENU popup = CreatePopupMenu();
    for (int i = 0; i < 40; ++i) {
        char text[40];
        wnsprintfA(text, sizeof(text), "項目 &%d\tCtrl+%d", i % 10, i % 10);
        // Ids run from 100 to 139, and items 0, 7, 14, 21, 28 and 35 are grayed.
        AppendMenuA(popup, MF_STRING | (i % 7 == 0 ? MF_GRAYED : 0), UINT_PTR(100 + i), text);
    }
    for (auto _ : state) {
        // TrackPopupMenu returns only once the menu is closed, so the Escape that closes it has to
        // be arranged before the call.
        pn::testing::WhenIdle([] {
            pn::testing::PressKey(VK_ESCAPE);
            return true;
        });
        benchmark::DoNotOptimize(TrackPopupMenu(popup, TPM_RETURNCMD, 100, 100, 0, frame, nullptr));
    }
    state.SetItemsProcessed(state.iterations());
    // The popup was never attached to the frame's menu bar, so it does not go with the frame and
    // is destroyed here.
    DestroyMenu(popup);
    pn::testing::ResetWindowSystem();
}
BENCHMARK(OpenAndClosePopupOfFortyItems);

void CreateAndDestroyMdiChild(benchmark::State& state)
{
    pn::testing::ResetWindowSystem();
    MakeFrame();
    MDICREATESTRUCTA cs{"PnBenchMdiChild", "文書", nullptr, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                        WS_CLIPSIBLINGS | WS_VSCROLL | WS_HSCROLL, 0};
    for (auto _ : state) {
        auto child = reinterpret_cast<HWND>(SendMessageA(gClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&cs)));
        // An MDI child is closed through its client, which also keeps the window menu and the
        // active child up to date.
        SendMessageA(gClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(child), 0);
        MSG msg;
        // Destroyed windows are freed when the queue is next read.
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    }
    state.SetItemsProcessed(state.iterations());
    pn::testing::ResetWindowSystem();
}
BENCHMARK(CreateAndDestroyMdiChild);

}  // namespace
