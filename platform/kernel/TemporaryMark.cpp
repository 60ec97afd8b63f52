/*
 * Sets, reads and removes one extended attribute that holds a file name, through a descriptor or a
 * path. Take and PutBack go around a rename: the caller keeps the name that Take hands out and
 * gives it back if the rename fails.
 */
#include "platform/kernel/TemporaryMark.h"

#include <sys/xattr.h>
#include <unistd.h>

#include <climits>

namespace pn::kernel {

namespace {

constexpr char kMarkName[] = "user.pennaril.temporary-of";

bool IsPersonsOwnSingleFile(const struct stat& info)
{
    return S_ISREG(info.st_mode) && info.st_uid == geteuid() && info.st_nlink == 1;
}

std::string MarkRead(ssize_t length, const char* value)
{
    // A length of -1 (no mark, or one too long for the buffer) and 0 both read as no mark. The
    // bytes have no closing NUL, so the length sets the end.
    return length > 0 ? std::string(value, size_t(length)) : std::string();
}

}  // namespace

bool TemporaryMark::Put(int descriptor, const std::string& hostFileName)
{
    // An empty name would read back as no mark. XATTR_CREATE fails rather than overwrite a mark
    // already there.
    return !hostFileName.empty() &&
           fsetxattr(descriptor, kMarkName, hostFileName.data(), hostFileName.size(), XATTR_CREATE) == 0;
}

bool TemporaryMark::IsProgramTemporary(int descriptor, std::string& hostFileName)
{
    struct stat info;
    char value[NAME_MAX + 1];
    hostFileName.clear();
    if (fstat(descriptor, &info) != 0 || !IsPersonsOwnSingleFile(info))
        return false;
    hostFileName = MarkRead(fgetxattr(descriptor, kMarkName, value, sizeof value), value);
    return !hostFileName.empty();
}

bool TemporaryMark::IsProgramTemporary(const std::string& host)
{
    struct stat info;
    char value[NAME_MAX + 1];
    return lstat(host.c_str(), &info) == 0 && IsPersonsOwnSingleFile(info) &&
           lgetxattr(host.c_str(), kMarkName, value, sizeof value) > 0;
}

bool TemporaryMark::Take(const std::string& host, std::string& hostFileName)
{
    char value[NAME_MAX + 1];
    hostFileName = MarkRead(lgetxattr(host.c_str(), kMarkName, value, sizeof value), value);
    return hostFileName.empty() || lremovexattr(host.c_str(), kMarkName) == 0;
}

void TemporaryMark::PutBack(const std::string& host, const std::string& hostFileName)
{
    if (!hostFileName.empty())
        lsetxattr(host.c_str(), kMarkName, hostFileName.data(), hostFileName.size(), XATTR_CREATE);
}

}  // namespace pn::kernel
