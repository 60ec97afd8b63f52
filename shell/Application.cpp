#include "shell/Application.h"

#include <cstdio>
#include <cstdlib>

#include "editing/Again.h"
#include "foundation/FontCache.h"
#include "platform/win32/Kernel.h"
#include "platform/win32/User.h"

namespace {
WORD VersionFromSystem() {
    DWORD version = GetVersion();
    return static_cast<WORD>((version & 0xFF) << 8 | (version >> 8 & 0xFF));
}
}  // namespace

// Start-up has not been built yet, so the version is read as soon as the program loads.
WORD WindowsVersion = VersionFromSystem();

HWND MainFrameHandle = nullptr;

// Any value but none: a null module handle means the system's own resources.
HINSTANCE AppInstance = reinterpret_cast<HINSTANCE>(0x400000);

void EnableToolWindows(BOOL) {}

void RefreshToolWindows() {}

// No message loop runs yet, so every shortage is one of start-up: the start-up message,
// then the fatal end.
void OnOutOfMemory() {
    std::fputs("メモリ不足によりPennarilを起動できません。\n", stderr);
    ReleaseApplication(TRUE);
}

// The only drawing resource so far is the font selected into the measuring device.
void ReleaseApplication(BOOL fatal) {
    ReleaseCachedFontSelection();
    if (fatal) {
        std::fflush(stderr);
        std::_Exit(1);
    }
}

bool IsCtrlDown() {
    return !IsAgainReplaying() && GetKeyState(VK_CONTROL) < 0;
}

bool IsShiftDown() {
    return !IsAgainReplaying() && GetKeyState(VK_SHIFT) < 0;
}
