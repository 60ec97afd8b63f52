/*
 * Answers Win32 calls about paths, time, errors and the debugger from what Linux offers: /proc,
 * the POSIX clocks and the host folder functions. A path is found as a host path, turned into its
 * Z: form and only then copied out; a failure on the way gives 0. The tick source and the last
 * error outlive a call, and the last error changes only through SetLastError.
 */
#include "platform/win32/Kernel.h"

#include "platform/kernel/HostPath.h"
#include "platform/kernel/TickClock.h"

#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>

namespace pn::kernel {

namespace {
TickSource installedTickSource = nullptr;
}

// Null goes back to the host clock. GetTickCount calls the source anew each time, so it has to
// stay callable while installed.
void SetTickSource(TickSource source)
{
    installedTickSource = source;
}

DWORD HostTickCount()
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    // The monotonic clock does not jump when the wall time is set. 12 s and 345678901 ns give
    // 12345; the cast below keeps the low 32 bits, so the count wraps to 0 after about 49.7 days.
    uint64_t milliseconds = static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<DWORD>(milliseconds);
}

} // namespace pn::kernel

namespace {

// Copies a result into a Win32 out-buffer: always terminated, cut to fit.
DWORD CopyOut(const std::string& text, LPSTR buffer, DWORD size)
{
    if (buffer == nullptr || size == 0)
        return 0;
    // A result equal to the size means the text was cut: "Z:\a.exe" has 8 characters, so size 8
    // stores 7 of them and returns 8, while size 9 stores all and also returns 8.
    if (text.size() + 1 > size) {
        std::memcpy(buffer, text.data(), size - 1);
        buffer[size - 1] = '\0';
        return size;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<DWORD>(text.size());
}

} // namespace

DWORD GetVersion()
{
    return 0x00000004;
}

DWORD GetModuleFileNameA(HMODULE, LPSTR fileName, DWORD size)
{
    // The program is the only module, whichever handle names it.
    if (fileName == nullptr || size == 0)
        return 0;
    std::string host(4096, '\0');
    // readlink writes no terminator; the length it returns is what cuts the string to the path.
    ssize_t length = readlink("/proc/self/exe", host.data(), host.size() - 1);
    if (length <= 0)
        return 0;
    host.resize(static_cast<size_t>(length));
    std::string program;
    if (!pn::kernel::ToProgramPath(host, program))
        return 0;
    return CopyOut(program, fileName, size);
}

UINT GetWindowsDirectoryA(LPSTR buffer, UINT size)
{
    std::string program;
    std::string host = pn::kernel::WindowsDirectoryHost();
    if (host.empty() || !pn::kernel::ToProgramPath(host, program))
        return 0;
    // Unlike CopyOut, a short buffer is left untouched and the result is the size needed,
    // terminator included. For the 6 characters of "Z:\cfg", size 6 returns 7 and size 7 returns
    // 6.
    if (buffer == nullptr || program.size() + 1 > size)
        return static_cast<UINT>(program.size() + 1);
    std::memcpy(buffer, program.c_str(), program.size() + 1);
    return static_cast<UINT>(program.size());
}

namespace {

DWORD TempPath(DWORD size, LPSTR buffer, bool make)
{
    std::string program;
    std::string host = pn::kernel::TemporaryDirectoryHost(make);
    if (host.empty() || !pn::kernel::ToProgramPath(host, program))
        return 0;
    // The host folder comes without a final slash, so this adds exactly one separator and callers
    // can append a file name directly.
    program += '\\';
    if (buffer == nullptr || program.size() + 1 > size)
        return static_cast<DWORD>(program.size() + 1);
    std::memcpy(buffer, program.c_str(), program.size() + 1);
    return static_cast<DWORD>(program.size());
}

}  // namespace

DWORD GetTempPathA(DWORD size, LPSTR buffer)
{
    return TempPath(size, buffer, true);
}

// Gives 0 when the folder is missing, where GetTempPathA would create it.
DWORD PnFindTempPathA(DWORD size, LPSTR buffer)
{
    return TempPath(size, buffer, false);
}

void GetLocalTime(LPSYSTEMTIME time)
{
    if (time == nullptr)
        return;
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    struct tm local;
    localtime_r(&now.tv_sec, &local);
    time->wYear = static_cast<WORD>(local.tm_year + 1900);
    time->wMonth = static_cast<WORD>(local.tm_mon + 1);
    time->wDayOfWeek = static_cast<WORD>(local.tm_wday);
    time->wDay = static_cast<WORD>(local.tm_mday);
    time->wHour = static_cast<WORD>(local.tm_hour);
    time->wMinute = static_cast<WORD>(local.tm_min);
    // A leap second arrives as 60, which SYSTEMTIME has no place for.
    time->wSecond = static_cast<WORD>(local.tm_sec > 59 ? 59 : local.tm_sec);
    time->wMilliseconds = static_cast<WORD>(now.tv_nsec / 1000000);
}

DWORD GetTickCount()
{
    if (pn::kernel::installedTickSource != nullptr)
        return pn::kernel::installedTickSource();
    return pn::kernel::HostTickCount();
}

namespace {
// One thread runs the program, so one value serves as the thread's.
DWORD lastError = ERROR_SUCCESS;
}

DWORD GetLastError()
{
    return lastError;
}

void SetLastError(DWORD error)
{
    lastError = error;
}

void DebugBreak()
{
    std::raise(SIGTRAP);
}

BOOL IsDebuggerPresent()
{
    // Linux names the tracer of a process in its status file; 0 when none traces it.
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return FALSE;
    char line[256];
    BOOL traced = FALSE;
    while (std::fgets(line, sizeof line, status))
    {
        // The 10 is the length of the label; atoi skips the blank space after it.
        if (std::strncmp(line, "TracerPid:", 10) == 0)
        {
            traced = std::atoi(line + 10) != 0;
            break;
        }
    }
    std::fclose(status);
    return traced;
}

void ExitProcess(UINT exitCode)
{
    // Ends at once: no atexit handlers or static destructors run, and buffered stdio output is not
    // flushed.
    std::_Exit(static_cast<int>(exitCode));
}

int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    int64_t product = static_cast<int64_t>(number) * numerator;
    int64_t divisor = denominator;
    if (divisor < 0) {
        // With the sign moved to the product, half is never negative and rounding goes away from
        // zero: 7 * 1 / 2 gives (7 + 1) / 2 = 4, and -7 gives (-7 - 1) / 2 = -4.
        product = -product;
        divisor = -divisor;
    }
    int64_t half = divisor / 2;
    int64_t result = product >= 0 ? (product + half) / divisor : (product - half) / divisor;
    if (result > INT_MAX || result < INT_MIN)
        return -1;
    return static_cast<int>(result);
}
