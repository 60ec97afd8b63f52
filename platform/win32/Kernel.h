#pragma once
// Kernel services: version, module file name, clock and local time, the Windows directory,
// arithmetic helpers.

#include "platform/win32/Types.h"

struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};
typedef SYSTEMTIME* LPSYSTEMTIME;
typedef FILETIME* LPFILETIME;

// Windows 4.0: the low byte is the major version, the next byte the minor version.
DWORD GetVersion();

// The running program's file in Windows form ("Z:\..."). Always terminated; a name cut to fit
// returns `size`. 0 when the name cannot be spelled in CP932.
DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);

// The folder of "win.ini", "pn.ini" and the registry store, in Windows form, created when
// missing. Returns the length, or the size needed (with the NUL) when the buffer is too small.
UINT GetWindowsDirectoryA(LPSTR buffer, UINT size);

void GetLocalTime(LPSYSTEMTIME time);

// Milliseconds, wrapping at 2^32 like Win32.
DWORD GetTickCount();

// Stops in the debugger; without one the process ends on the breakpoint signal.
void DebugBreak();
// Whether a debugger is tracing the process.
BOOL IsDebuggerPresent();
// Ends the process at once with the exit code: no destructors, no buffered output flushed.
[[noreturn]] void ExitProcess(UINT exitCode);

// number * numerator / denominator through 64 bits, rounded half away from zero;
// -1 when the denominator is 0 or the result does not fit.
int MulDiv(int number, int numerator, int denominator);
