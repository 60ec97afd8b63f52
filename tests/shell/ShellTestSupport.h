#pragma once
// Shell tests on the headless screen: a clean window system, the program's resources, a settings
// folder of its own and every setting at its standard value, and a plain top-level window
// standing in for the main frame where a test needs one.

#include <gtest/gtest.h>

#include <string>

#include "platform/controls/ClipboardStore.h"
#include "platform/dialogs/DialogManager.h"
#include "platform/testing/Headless.h"
#include "platform/win32/Win32.h"
#include "resources/Resources.h"
#include "shell/Application.h"
#include "shell/Bars.h"
#include "shell/HistoryList.h"
#include "shell/Settings.h"
#include "tests/platform/ScratchFolder.h"

namespace shelltest {

inline void ResetSetting(int tableType, SettingRecord* row, void*)
{
    switch (tableType)
    {
    case StringSettings:
        break;
    case HistorySettings:
        row->History()->Clear();
        break;
    default:
        *row->Number() = row->standardValue;
        row->startupValue = row->standardValue;
        break;
    }
}

inline void ResetSettings()
{
    ReleaseSettingTexts();
    ForEachSetting(ResetSetting, nullptr);
    PageDefaultsChanged = false;
}

inline LRESULT FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// The folder where a test saves the screens it looks at.
inline std::string ScreenPath(const std::string& name)
{
    const char* root = std::getenv("PENNARIL_TEST_ROOT");
    std::string base = root != nullptr && root[0] != 0 ? root : "/tmp";
    return base + "/" + name + ".png";
}

// A shown top-level window at the given place, standing in for the main frame.
inline HWND MakeStandInFrame(int x = 100, int y = 80, int width = 600, int height = 420)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = FrameProc;
    windowClass.hInstance = AppInstance;
    windowClass.hbrBackground = GetSysColorBrush(COLOR_APPWORKSPACE);
    windowClass.lpszClassName = "PnTestFrame";
    UnregisterClassA("PnTestFrame", AppInstance);
    RegisterClassA(&windowClass);
    MainFrameHandle = CreateWindowExA(0, "PnTestFrame", "Pennaril", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, x, y, width,
                                      height, nullptr, nullptr, AppInstance, nullptr);
    return MainFrameHandle;
}

class ShellTest : public ::testing::Test
{
protected:
    ScratchFolder scratch;

    void SetUp() override
    {
        pn::testing::ResetWindowSystem();
        pn::dialogs::DialogManager::Reset();
        pn::controls::ClipboardStore::Get().Reset();
        ASSERT_TRUE(RegisterResources());
        ResetSettings();
    }

    void TearDown() override
    {
        // Loading the settings with a main window makes the bars.
        DestroyBars();
        if (MainFrameHandle != nullptr && IsWindow(MainFrameHandle))
            DestroyWindow(MainFrameHandle);
        MainFrameHandle = nullptr;
        ResetSettings();
        pn::testing::ResetWindowSystem();
    }

    // A shown top-level window at the given place, as the main frame.
    HWND MakeMainFrame(int x = 100, int y = 80, int width = 600, int height = 420)
    {
        return MakeStandInFrame(x, y, width, height);
    }
};

// The visible buttons of a dialog, left to right.
inline std::vector<int> ShownButtons(HWND dialog)
{
    std::vector<std::pair<int, int>> placed;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    {
        char name[16];
        GetClassNameA(child, name, sizeof name);
        if (lstrcmpiA(name, "button") != 0 || !IsWindowVisible(child) ||
            (GetWindowLongPtrA(child, GWL_STYLE) & 0x0F) == BS_OWNERDRAW)
            continue;
        RECT rect;
        GetWindowRect(child, &rect);
        placed.push_back({int(rect.left), GetDlgCtrlID(child)});
    }
    std::sort(placed.begin(), placed.end());
    std::vector<int> ids;
    for (auto& p : placed)
        ids.push_back(p.second);
    return ids;
}

} // namespace shelltest
