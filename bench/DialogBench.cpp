// Opening and closing a modal dialog of 30 controls on the headless screen.
#include <benchmark/benchmark.h>

#include "platform/testing/Headless.h"
#include "platform/win32/Win32.h"

#include <vector>

namespace {

// Builds a dialog template in memory, registers it by name and times DialogBoxParamA from the call
// to its return. CloseAtOnce posts an IDOK command while the dialog initialises, so the modal loop
// ends without a user. The template has to be registered before the first round and stays so until
// the last.
std::vector<PnDialogItem> ThirtyControls()
{
    std::vector<PnDialogItem> items;
    for (int row = 0; row < 10; ++row) {
        short y = short(7 + row * 16);
        items.push_back({"static", -1, "項目の名前:", SS_LEFT, 7, short(y + 2), 50, 8, 0});
        items.push_back({"edit", 1200 + row, "123", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 60, y, 60, 12, 0});
        items.push_back({"button", 1300 + row, "有効(&E)", BS_AUTOCHECKBOX | WS_TABSTOP, 126, y, 60, 12, 0});
    }
    // Replaces the last row's check box, so the total stays 10 x 3 = 30; 151 is that row's y, 7 +
    // 9 x 16.
    items.back() = {"button", IDOK, "○了解", BS_DEFPUSHBUTTON | WS_TABSTOP, 126, 151, 40, 14, 0};
    return items;
}

INT_PTR CloseAtOnce(HWND hwnd, UINT message, WPARAM, LPARAM)
{
    if (message == WM_INITDIALOG) {
        // Shown, then ended by the first message its loop takes.
        PostMessageA(hwnd, WM_COMMAND, IDOK, 0);
        return TRUE;
    }
    if (message == WM_COMMAND) {
        EndDialog(hwnd, IDOK);
        return TRUE;
    }
    return FALSE;
}

void BM_OpenAndCloseDialogOfThirtyControls(benchmark::State& state)
{
    pn::testing::ResetWindowSystem();
    // The template keeps a bare pointer to these items, so the vector must not grow or go away
    // while it is registered.
    static std::vector<PnDialogItem> items = ThirtyControls();
    static const PnDialogTemplate sheet = {"BenchDialog", "設定", WS_POPUP | WS_CAPTION | DS_MODALFRAME, 0, 20, 20, 200,
                                           172, "ＭＳ Ｐゴシック", 10, nullptr, nullptr, items.data(), int(items.size())};
    PnRegisterDialogTemplate(&sheet);
    for (auto _ : state) benchmark::DoNotOptimize(DialogBoxParamA(nullptr, "BenchDialog", nullptr, &CloseAtOnce, 0));
    PnUnregisterDialogTemplate("BenchDialog");
    pn::testing::ResetWindowSystem();
}
BENCHMARK(BM_OpenAndCloseDialogOfThirtyControls)->Unit(benchmark::kMicrosecond);

}  // namespace
