/*
 * Looks up a single file or folder by name and describes it in Windows terms. FindFirstFileA maps
 * the program's path to a host path, takes the details from stat, turns the last part of the path
 * back into CP932 and returns a heap object as the handle, which FindClose deletes. No wildcard is
 * matched here.
 */
#include "platform/win32/CRuntime.h"

#include "platform/kernel/HostPath.h"
#include "platform/text/Codepage.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <new>
#include <string>

namespace {

// What a find handle points at; FindNextFileA is not offered, so it holds nothing yet.
struct FindSearch {
};

// Windows file times count 100 ns from 1601-01-01.
FILETIME ToFileTime(const struct timespec& time)
{
    constexpr uint64_t kSecondsFrom1601To1970 = 11644473600ull;
    // The start of 1970 gives 116444736000000000 ticks. A negative tv_sec works too: the unsigned
    // sum wraps back into range for times from 1601 on.
    uint64_t ticks = (static_cast<uint64_t>(time.tv_sec) + kSecondsFrom1601To1970) * 10000000ull +
                     static_cast<uint64_t>(time.tv_nsec) / 100;
    return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

} // namespace

HANDLE FindFirstFileA(LPCSTR fileName, LPWIN32_FIND_DATAA findData)
{
    if (fileName == nullptr || findData == nullptr)
        return INVALID_HANDLE_VALUE;
    std::string host;
    if (!pn::kernel::ToHostPath(fileName, host))
        return INVALID_HANDLE_VALUE;
    // A path that ends in a separator, or a bare drive, names no entry.
    if (host.empty() || host.back() == '/' || host == ".")
        return INVALID_HANDLE_VALUE;
    struct stat info;
    if (stat(host.c_str(), &info) != 0)
        return INVALID_HANDLE_VALUE;
    size_t slash = host.find_last_of('/');
    std::string hostName = slash == std::string::npos ? host : host.substr(slash + 1);
    std::string name;
    // cFileName has MAX_PATH bytes including the terminator, so a longer name would overrun it in
    // the copy below.
    if (!pn::text::Utf8ToCp932(hostName, name) || name.size() >= MAX_PATH)
        return INVALID_HANDLE_VALUE;

    // Everything that can refuse the path has been checked by now, so the caller's structure is
    // untouched in those cases.
    std::memset(findData, 0, sizeof *findData);
    DWORD attributes = 0;
    if (S_ISDIR(info.st_mode))
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    else if (!S_ISREG(info.st_mode))
        attributes |= FILE_ATTRIBUTE_DEVICE;
    if ((info.st_mode & 0222) == 0)
        attributes |= FILE_ATTRIBUTE_READONLY;
    // FILE_ATTRIBUTE_NORMAL is valid only on its own, hence only when no other attribute was set.
    findData->dwFileAttributes = attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL;
    // The stat structure holds no creation time, so the last write time is used.
    findData->ftCreationTime = ToFileTime(info.st_mtim);
    findData->ftLastAccessTime = ToFileTime(info.st_atim);
    findData->ftLastWriteTime = ToFileTime(info.st_mtim);
    if (!S_ISDIR(info.st_mode)) {
        uint64_t size = static_cast<uint64_t>(info.st_size);
        // A file of 5368709120 bytes gives 1 here and 1073741824 in the low half.
        findData->nFileSizeHigh = static_cast<DWORD>(size >> 32);
        findData->nFileSizeLow = static_cast<DWORD>(size);
    }
    std::memcpy(findData->cFileName, name.c_str(), name.size() + 1);

    FindSearch* search = new (std::nothrow) FindSearch;
    return search != nullptr ? static_cast<HANDLE>(search) : INVALID_HANDLE_VALUE;
}

BOOL FindClose(HANDLE findFile)
{
    if (findFile == nullptr || findFile == INVALID_HANDLE_VALUE)
        return FALSE;
    // The handle is freed here, so each one may be closed only once.
    delete static_cast<FindSearch*>(findFile);
    return TRUE;
}
