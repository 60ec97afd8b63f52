#include "platform/kernel/HostPath.h"

#include "platform/kernel/FileFaults.h"
#include "platform/kernel/TemporaryMark.h"
#include "platform/text/Codepage.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace pn::kernel {

namespace {

bool IsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool MakeDirectories(const std::string& path)
{
    if (path.empty())
        return false;
    struct stat info;
    if (stat(path.c_str(), &info) == 0)
        return S_ISDIR(info.st_mode);
    size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !MakeDirectories(path.substr(0, slash)))
        return false;
    return mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

// An absolute host path with "." and ".." resolved by name and runs of "/" folded, as Windows
// spells a full path; a final "/" stays.
std::string Canonical(const std::string& absolute)
{
    std::vector<std::string> kept;
    size_t at = 0;
    while (at < absolute.size()) {
        size_t end = absolute.find('/', at);
        if (end == std::string::npos)
            end = absolute.size();
        const std::string part = absolute.substr(at, end - at);
        if (part == "..") {
            if (!kept.empty())
                kept.pop_back();
        } else if (!part.empty() && part != ".") {
            kept.push_back(part);
        }
        at = end + 1;
    }
    std::string canonical;
    for (const std::string& part : kept)
        canonical += "/" + part;
    if (canonical.empty() || absolute.back() == '/')
        canonical += '/';
    return canonical;
}

const char* NonEmptyVariable(const char* name)
{
    const char* value = std::getenv(name);
    return (value != nullptr && value[0] != '\0') ? value : nullptr;
}

} // namespace

std::string HostCurrentDirectory()
{
    std::string directory(4096, '\0');
    while (getcwd(directory.data(), directory.size()) == nullptr) {
        if (errno != ERANGE)
            return std::string();
        directory.resize(directory.size() * 2);
    }
    directory.resize(std::strlen(directory.c_str()));
    return directory;
}

void GiveUsualPermissions(int descriptor)
{
    mode_t mask = umask(0);
    umask(mask);
    fchmod(descriptor, 0666 & ~mask);
}

bool ToHostPath(std::string_view programPath, std::string& hostPath)
{
    hostPath.clear();
    std::string utf8;
    if (programPath.empty() || !pn::text::Cp932ToUtf8(programPath, utf8))
        return false;
    // Decoding first means a trail byte equal to "\" is already part of its character here.
    for (char& c : utf8)
        if (c == '\\')
            c = '/';
    std::string_view rest = utf8;
    if (rest.size() >= 2 && IsAsciiLetter(rest[0]) && rest[1] == ':') {
        if (rest[0] != 'Z' && rest[0] != 'z')
            return false;
        rest.remove_prefix(2);
        if (rest.empty())
            rest = ".";
    } else if (rest.size() >= 2 && rest[0] == '/' && rest[1] == '/') {
        return false;
    }
    hostPath.assign(rest);
    return true;
}

bool ToProgramPath(std::string_view hostPath, std::string& programPath)
{
    programPath.clear();
    std::string absolute;
    if (!hostPath.empty() && hostPath[0] == '/') {
        absolute.assign(hostPath);
    } else {
        absolute = HostCurrentDirectory();
        if (absolute.empty())
            return false;
        if (absolute.back() != '/')
            absolute += '/';
        absolute.append(hostPath);
    }
    if (absolute.find('\\') != std::string::npos)
        return false;
    std::string cp932;
    if (!pn::text::Utf8ToCp932(Canonical(absolute), cp932))
        return false;
    for (char& c : cp932)
        if (c == '/')
            c = '\\';
    programPath = "Z:" + cp932;
    return true;
}

namespace {

// $<variable>/pennaril, else ~/<fallback>/pennaril, made when missing; empty when it cannot be.
std::string UserDirectory(const char* variable, const char* fallback)
{
    std::string directory;
    if (const char* base = NonEmptyVariable(variable)) {
        directory = std::string(base) + "/pennaril";
    } else {
        const char* user = NonEmptyVariable("HOME");
        if (user == nullptr) {
            struct passwd* entry = getpwuid(getuid());
            user = entry != nullptr ? entry->pw_dir : nullptr;
        }
        if (user == nullptr)
            return std::string();
        directory = std::string(user) + fallback + "/pennaril";
    }
    while (directory.size() > 1 && directory.back() == '/')
        directory.pop_back();
    return MakeDirectories(directory) ? directory : std::string();
}

} // namespace

std::string WindowsDirectoryHost()
{
    if (const char* home = NonEmptyVariable("PENNARIL_HOME")) {
        std::string directory = home;
        while (directory.size() > 1 && directory.back() == '/')
            directory.pop_back();
        return MakeDirectories(directory) ? directory : std::string();
    }
    return UserDirectory("XDG_CONFIG_HOME", "/.config");
}

std::string CacheDirectoryHost()
{
    return UserDirectory("XDG_CACHE_HOME", "/.cache");
}

std::string TemporaryDirectoryHost(bool make)
{
    const char* base = NonEmptyVariable("TMPDIR");
    std::string directory = base != nullptr && base[0] == '/' ? base : "/tmp";
    while (directory.size() > 1 && directory.back() == '/')
        directory.pop_back();
    directory += "/pennaril-" + std::to_string(getuid());
    if (make && mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST)
        return std::string();
    // The folder above is shared: a name someone else made first (a link, a folder of theirs or
    // one others may enter) is not taken.
    struct stat info;
    if (lstat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid() ||
        (info.st_mode & 077) != 0)
        return std::string();
    return directory;
}

bool SettingsFileHostPath(std::string_view fileName, std::string& hostPath)
{
    hostPath.clear();
    if (fileName.empty())
        return false;
    if (fileName.find_first_of("\\/:") == std::string_view::npos) {
        std::string directory = WindowsDirectoryHost();
        std::string name;
        if (directory.empty() || !pn::text::Cp932ToUtf8(fileName, name))
            return false;
        hostPath = directory + "/" + name;
        return true;
    }
    return ToHostPath(fileName, hostPath);
}

bool ReplaceFileWhole(const std::string& hostPath, std::string_view content, bool durable)
{
    if (IsOtherThanRegularFile(hostPath))
        return false;
    std::string temporary = hostPath + ".XXXXXX";
    int descriptor = mkstemp(temporary.data());
    if (descriptor < 0)
        return false;
    const char* data = content.data();
    size_t left = content.size();
    bool written = true;
    while (left > 0) {
        const size_t allowed = TakeFromWriteBudget(left);
        if (allowed == 0) {
            written = false;
            break;
        }
        ssize_t count = write(descriptor, data, allowed);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            written = false;
            break;
        }
        data += count;
        left -= static_cast<size_t>(count);
    }
    if (written && durable)
        written = fsync(descriptor) == 0;
    GiveUsualPermissions(descriptor);
    if (close(descriptor) != 0)
        written = false;
    const RenameOver renamed = written ? RenameOverFile(temporary, hostPath) : RenameOver::Failed;
    if (renamed == RenameOver::Exchanged) {
        // The content is in place; what was under the name is kept where it went, and said so
        // where no window may be open yet.
        std::fprintf(stderr, "Pennaril wrote %s; what was under that name could not be put back and is now %s.\n",
                     hostPath.c_str(), temporary.c_str());
        return true;
    }
    if (renamed != RenameOver::Done) {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

namespace {

// Whether what is under the name may be replaced: nothing, a link to nothing, a file, and the
// expected one when one is, unwritten since. Its change time is no sign: the exchanging rename
// changes it.
RenameOver WhatMayGo(const std::string& hostPath, const struct stat* expected)
{
    struct stat info;
    if (stat(hostPath.c_str(), &info) != 0)
        return RenameOver::Done;
    if (!S_ISREG(info.st_mode))
        return RenameOver::NodeInTheWay;
    if (expected != nullptr &&
        (info.st_dev != expected->st_dev || info.st_ino != expected->st_ino || info.st_size != expected->st_size ||
         info.st_mtim.tv_sec != expected->st_mtim.tv_sec || info.st_mtim.tv_nsec != expected->st_mtim.tv_nsec))
        return RenameOver::OtherFileInTheWay;
    return RenameOver::Done;
}

// A file system without the flag answers EINVAL; a kernel without renameat2 ENOSYS.
bool FlagUnsupported(int error)
{
    return error == EINVAL || error == ENOSYS;
}

int RenameWithFlag(const std::string& from, const std::string& to, unsigned flag)
{
    if (RenameFlagsRefused()) {
        errno = EINVAL;
        return -1;
    }
    return renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), flag);
}

// The second exchange, which puts back what was put aside.
bool PutBack(const std::string& from, const std::string& to)
{
    if (const int fault = ExchangeBackFaultDue()) {
        errno = fault;
        return false;
    }
    return RenameWithFlag(from, to, RENAME_EXCHANGE) == 0;
}

RenameOver ExchangeNames(const std::string& from, const std::string& to, const struct stat* expected, int watched,
                         struct stat* placed)
{
    const auto tookTheName = [&] {
        if (placed != nullptr && (watched < 0 || fstat(watched, placed) != 0))
            *placed = {};
    };
    // Another program may take or free the name between two tries; a few are enough for any
    // but one that keeps doing so, which then meets the plain rename.
    for (int tries = 0; tries < 4; ++tries) {
        if (RenameWithFlag(from, to, RENAME_EXCHANGE) == 0) {
            const RenameOver found = WhatMayGo(from, expected);
            if (found != RenameOver::Done) {
                // Put back; should another program have removed the file from the name
                // meanwhile, what has to stay goes back under the name that is now free.
                if (PutBack(from, to) || (errno == ENOENT && RenameWithFlag(from, to, RENAME_NOREPLACE) == 0))
                    return found;
                tookTheName();
                return RenameOver::Exchanged;
            }
            tookTheName();
            unlink(from.c_str());
            return RenameOver::Done;
        }
        if (FlagUnsupported(errno))
            break;
        if (errno != ENOENT)
            return RenameOver::Failed;
        // Nothing under the name (or no file to move, which the next call tells).
        if (RenameWithFlag(from, to, RENAME_NOREPLACE) == 0) {
            tookTheName();
            return RenameOver::Done;
        }
        if (FlagUnsupported(errno))
            break;
        if (errno != EEXIST)
            return RenameOver::Failed;
    }
    const RenameOver found = WhatMayGo(to, expected);
    if (found != RenameOver::Done)
        return found;
    if (rename(from.c_str(), to.c_str()) != 0)
        return RenameOver::Failed;
    tookTheName();
    return RenameOver::Done;
}

} // namespace

RenameOver RenameOverFile(const std::string& from, const std::string& to, const struct stat* expected, int watched,
                          struct stat* placed)
{
    std::string mark;
    if (!TemporaryMark::Take(from, mark))
        return RenameOver::Failed;
    const RenameOver renamed = ExchangeNames(from, to, expected, watched, placed);
    // Under the old name now is either the file itself, which stays a temporary, or what was
    // put aside, which never was one.
    if (renamed == RenameOver::Failed || renamed == RenameOver::NodeInTheWay || renamed == RenameOver::OtherFileInTheWay) {
        const int error = errno;
        TemporaryMark::PutBack(from, mark);
        errno = error;
    }
    return renamed;
}

bool IsOtherThanRegularFile(const std::string& hostPath)
{
    struct stat info;
    return stat(hostPath.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

int OpenRegularFile(const std::string& hostPath, int hostFlags, mode_t permission)
{
    // Opening a pipe would wait for a writer, and a terminal could become the controlling one.
    int descriptor = open(hostPath.c_str(), hostFlags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, permission);
    if (descriptor < 0)
        return -1;
    struct stat info;
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode) || ReadingRefused(info.st_mode) ||
        fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK) != 0) {
        close(descriptor);
        errno = EACCES;
        return -1;
    }
    return descriptor;
}

bool ReadFileWhole(const std::string& hostPath, std::string& content)
{
    content.clear();
    int descriptor = OpenRegularFile(hostPath, O_RDONLY);
    if (descriptor < 0)
        return false;
    char chunk[65536];
    for (;;) {
        ssize_t count = read(descriptor, chunk, sizeof chunk);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            close(descriptor);
            content.clear();
            return false;
        }
        if (count == 0)
            break;
        content.append(chunk, static_cast<size_t>(count));
    }
    close(descriptor);
    return true;
}

} // namespace pn::kernel
