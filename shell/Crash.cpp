#include "shell/Crash.h"

#include <cstdio>

#include "platform/win32/Kernel.h"

Crash::Crash(LPCSTR message) : StdDialog("Crash"), message_(message) {}

LRESULT Crash::WndProc(UINT message, WPARAM wParam, LPARAM)
{
    switch (message)
    {
    case WM_INITDIALOG:
        SetItemText(CrashTextItem, message_);
        return 1;
    case WM_COMMAND:
        switch (LOWORD(wParam))
        {
        case IDOK:
            End(IDOK);
            return 1;
        case CrashDebuggerButton:
            // Without a debugger the break would end the process and lose every open document.
            if (IsDebuggerPresent())
                DebugBreak();
            else
                MessageBeep(0);
            return 1;
        case IDCANCEL:
            ExitProcess(CrashExitCode);
        default:
            return 0;
        }
    default:
        return 0;
    }
}

void ShowInternalErrorDialog(LPCSTR text)
{
    Crash dialog(text);
    // Without its dialog the report still has to be seen somewhere.
    if (dialog.RunModal() == -1)
    {
        std::fprintf(stderr, "%s\n", text);
        std::fflush(stderr);
    }
}
