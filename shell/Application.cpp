#include "shell/Application.h"

#include <cstdio>
#include <cstdlib>

HWND MainFrameHandle = nullptr;

// No message loop runs yet, so every shortage is one of start-up: the start-up message,
// then the fatal end.
void OnOutOfMemory() {
    std::fputs("メモリ不足によりPennarilを起動できません。\n", stderr);
    ReleaseApplication(TRUE);
}

// There are no drawing resources to free yet.
void ReleaseApplication(BOOL fatal) {
    if (fatal) {
        std::fflush(stderr);
        std::_Exit(1);
    }
}
