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

struct SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
};
typedef SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;

// System error codes, as GetLastError and the registry functions give them.
#define ERROR_SUCCESS 0L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_PATH_NOT_FOUND 3L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_NOT_SAME_DEVICE 17L
#define ERROR_WRITE_PROTECT 19L
#define ERROR_WRITE_FAULT 29L
#define ERROR_GEN_FAILURE 31L
#define ERROR_NOT_SUPPORTED 50L
#define ERROR_FILE_EXISTS 80L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_DISK_FULL 112L
#define ERROR_ALREADY_EXISTS 183L
#define ERROR_FILENAME_EXCED_RANGE 206L
#define ERROR_MORE_DATA 234L
#define ERROR_IO_DEVICE 1117L
#define ERROR_TOO_MANY_LINKS 1142L
#define ERROR_UNABLE_TO_REMOVE_REPLACED 1175L
#define ERROR_UNABLE_TO_MOVE_REPLACEMENT 1176L
#define ERROR_UNABLE_TO_MOVE_REPLACEMENT_2 1177L
#define ERROR_CANT_RESOLVE_FILENAME 1921L

// The calling thread's last error, set by the kernel functions that say so.
DWORD GetLastError();
void SetLastError(DWORD error);

// Windows 4.0: the low byte is the major version, the next byte the minor version.
DWORD GetVersion();

// The running program's file in Windows form ("Z:\..."). Always terminated; a name cut to fit
// returns `size`. 0 when the name cannot be spelled in CP932.
DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);

// The folder of "win.ini", "pn.ini" and the registry store, in Windows form, created when
// missing. Returns the length, or the size needed (with the NUL) when the buffer is too small.
UINT GetWindowsDirectoryA(LPSTR buffer, UINT size);

// The user's own folder for temporary files, in Windows form with a final "\\", created when
// missing; it need not outlast the machine's next start. Returns the length, or the size needed
// (with the NUL) when the buffer is too small; 0 when there is none the user may have alone.
DWORD GetTempPathA(DWORD size, LPSTR buffer);
// The same folder only when it exists already: nothing is made, and 0 when it is missing.
DWORD PnFindTempPathA(DWORD size, LPSTR buffer);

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
