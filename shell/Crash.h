#pragma once
// The dialog in which internal errors are reported: go on, break into a debugger, or end the
// program at once.

#include "shell/DialogBase.h"

class Crash : public StdDialog
{
public:
    explicit Crash(LPCSTR message);
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    LPCSTR message_;
};

constexpr int CrashTextItem = 1200;
constexpr int CrashDebuggerButton = 1400;
constexpr UINT CrashExitCode = 1;

// Shows the report and returns when the user chose to go on.
void ShowInternalErrorDialog(LPCSTR text);
