#include "platform/win32/CRuntime.h"

#include "platform/kernel/FileFaults.h"
#include "platform/kernel/HostPath.h"
#include "platform/kernel/TemporaryLocks.h"
#include "platform/kernel/TemporaryMark.h"
#include "platform/text/Codepage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

using pn::kernel::RenameOver;

namespace {

DWORD SystemErrorFromHost(int hostErrno)
{
    switch (hostErrno) {
    case 0:
        return ERROR_SUCCESS;
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
    case ELOOP:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY:
        return ERROR_ACCESS_DENIED;
    case EEXIST:
        return ERROR_ALREADY_EXISTS;
    case EXDEV:
        return ERROR_NOT_SAME_DEVICE;
    case EROFS:
        return ERROR_WRITE_PROTECT;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return ERROR_DISK_FULL;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case EMLINK:
        return ERROR_TOO_MANY_LINKS;
    case EOPNOTSUPP:
        return ERROR_NOT_SUPPORTED;
    case EIO:
        return ERROR_IO_DEVICE;
    default:
        return ERROR_GEN_FAILURE;
    }
}

BOOL Fail(DWORD error)
{
    SetLastError(error);
    return FALSE;
}

BOOL FailWithHostErrno()
{
    return Fail(SystemErrorFromHost(errno));
}

bool MapPath(LPCSTR path, std::string& host)
{
    return path != nullptr && pn::kernel::ToHostPath(path, host);
}

// Owner and group where the process may give them (only a privileged one gives another owner,
// only a member gives a group), then the permission bits, which a change of owner may clear.
bool GiveAttributes(int descriptor, const struct stat& from)
{
    struct stat now;
    if (fstat(descriptor, &now) != 0)
        return false;
    if (now.st_uid != from.st_uid || now.st_gid != from.st_gid) {
        if (fchown(descriptor, from.st_uid, from.st_gid) != 0)
            (void)fchown(descriptor, static_cast<uid_t>(-1), from.st_gid);
        if (fstat(descriptor, &now) != 0)
            return false;
    }
    // A file system without permissions (FAT) refuses any change; then there is none to make.
    if ((now.st_mode & 07777) == (from.st_mode & 07777))
        return true;
    return fchmod(descriptor, from.st_mode & 07777) == 0;
}

std::string HostFolderOf(const std::string& host)
{
    const size_t slash = host.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : host.substr(0, slash);
}

// A rename that survives a crash once the call returns: the folder's entry goes to the disk.
// False when the disk did not take it, or when the folder could not be opened to hand it over.
// Only a folder the process may not read cannot be synced by it at all; that is no failure of
// the rename.
bool SyncFolderOf(const std::string& host)
{
    const int fault = pn::kernel::FolderOpenFaultDue();
    const int descriptor = fault != 0 ? -1 : open(HostFolderOf(host).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        const int error = fault != 0 ? fault : errno;
        return error == EACCES || error == EPERM;
    }
    const bool synced = fsync(descriptor) == 0 && !pn::kernel::FolderSyncFaultDue();
    close(descriptor);
    return synced;
}

// The path with every link in it followed. A missing last name is kept after the real path of
// its folder, which has to exist.
bool RealHostPath(const std::string& host, std::string& real)
{
    if (char* resolved = realpath(host.c_str(), nullptr)) {
        real = resolved;
        std::free(resolved);
        return true;
    }
    const size_t slash = host.rfind('/');
    const std::string name = slash == std::string::npos ? host : host.substr(slash + 1);
    if (errno != ENOENT || name.empty())
        return false;
    char* folder = realpath(HostFolderOf(host).c_str(), nullptr);
    if (folder == nullptr)
        return false;
    real = folder;
    std::free(folder);
    if (real.back() != '/')
        real += '/';
    real += name;
    return true;
}

bool CopyBytes(int from, int to)
{
    char buffer[65536];
    for (;;) {
        ssize_t got = read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        for (ssize_t done = 0; done < got;) {
            ssize_t put = write(to, buffer + done, size_t(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put < 0)
                return false;
            done += put;
        }
    }
}

// A rename that was refused ends the writer's work on the file, which keeps its name: its lock is
// let go, so that a session of refused saves keeps no descriptor for each.
BOOL RefusedRename(const std::string& fromHost, DWORD error)
{
    pn::kernel::TemporaryLocks::LetGo(fromHost);
    return Fail(error);
}

PN_FILE_IDENTITY IdentityOf(const struct stat& info)
{
    PN_FILE_IDENTITY identity = {};
    identity.volume = static_cast<uint64_t>(info.st_dev);
    identity.fileIndex = static_cast<uint64_t>(info.st_ino);
    identity.size = static_cast<uint64_t>(info.st_size);
    identity.lastWriteSeconds = static_cast<int64_t>(info.st_mtim.tv_sec);
    identity.lastWriteNanoseconds = static_cast<uint32_t>(info.st_mtim.tv_nsec);
    identity.changeSeconds = static_cast<int64_t>(info.st_ctim.tv_sec);
    identity.changeNanoseconds = static_cast<uint32_t>(info.st_ctim.tv_nsec);
    return identity;
}

// The identity of a file that took a name, from a look before the rename and one right after it:
// a write into it in between, through the name, makes it another version than the one meant to
// take the name, and the identity from before then matches nothing under the name.
PN_FILE_IDENTITY PlacedIdentity(const struct stat& before, const struct stat& taken)
{
    const bool written = taken.st_size != before.st_size || taken.st_mtim.tv_sec != before.st_mtim.tv_sec ||
                         taken.st_mtim.tv_nsec != before.st_mtim.tv_nsec;
    return IdentityOf(written && before.st_ino != 0 && taken.st_ino != 0 ? before : taken);
}

// Whether the name leads to this very version of a file.
bool StillTheVersion(const std::string& host, const PN_FILE_IDENTITY& expected)
{
    struct stat info;
    return stat(host.c_str(), &info) == 0 && IdentityOf(info) == expected;
}

} // namespace

BOOL CreateHardLinkA(LPCSTR newFileName, LPCSTR existingFileName, LPSECURITY_ATTRIBUTES)
{
    return PnCreateHardLinkA(newFileName, existingFileName, nullptr, nullptr);
}

BOOL PnCreateHardLinkA(LPCSTR newFileName, LPCSTR existingFileName, PN_FILE_IDENTITY* before,
                       PN_FILE_IDENTITY* after)
{
    std::string newHost;
    std::string existingHost;
    if (before != nullptr)
        *before = {};
    if (after != nullptr)
        *after = {};
    if (!MapPath(newFileName, newHost) || !MapPath(existingFileName, existingHost))
        return Fail(ERROR_PATH_NOT_FOUND);
    pn::kernel::BeforeFileStep();
    if (pn::kernel::HardLinksRefused())
        return Fail(ERROR_NOT_SUPPORTED);
    struct stat info;
    if (before != nullptr && stat(existingHost.c_str(), &info) == 0)
        *before = IdentityOf(info);
    if (link(existingHost.c_str(), newHost.c_str()) == 0) {
        if (after != nullptr && lstat(newHost.c_str(), &info) == 0)
            *after = IdentityOf(info);
        return TRUE;
    }
    // Linux answers a file system without hard links with EPERM.
    if (errno == EPERM) {
        if (stat(existingHost.c_str(), &info) == 0 && !S_ISDIR(info.st_mode))
            return Fail(ERROR_NOT_SUPPORTED);
    }
    return FailWithHostErrno();
}

DWORD GetLinkTargetPathA(LPCSTR fileName, LPSTR buffer, DWORD bufferLength)
{
    std::string host;
    if (!MapPath(fileName, host))
        return Fail(ERROR_PATH_NOT_FOUND);
    // As many links as the host itself follows in one name.
    constexpr int MaxLinksFollowed = 40;
    int followed = 0;
    struct stat info;
    while (lstat(host.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        if (++followed > MaxLinksFollowed)
            return Fail(ERROR_CANT_RESOLVE_FILENAME);
        char target[PATH_MAX];
        const ssize_t length = readlink(host.c_str(), target, sizeof target);
        if (length <= 0 || size_t(length) == sizeof target)
            return Fail(ERROR_PATH_NOT_FOUND);
        const std::string next(target, size_t(length));
        host = next[0] == '/' ? next : HostFolderOf(host) + "/" + next;
    }
    std::string path = fileName;
    if (followed > 0) {
        std::string real;
        if (!RealHostPath(host, real))
            return Fail(errno == ENOENT ? ERROR_PATH_NOT_FOUND : SystemErrorFromHost(errno));
        if (!pn::kernel::ToProgramPath(real, path))
            return Fail(ERROR_PATH_NOT_FOUND);
    }
    if (buffer == nullptr || path.size() >= bufferLength)
        return DWORD(path.size() + 1);
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return DWORD(path.size());
}

BOOL CopyFileA(LPCSTR existingFileName, LPCSTR newFileName, BOOL failIfExists)
{
    std::string existingHost;
    std::string newHost;
    if (!MapPath(existingFileName, existingHost) || !MapPath(newFileName, newHost))
        return Fail(ERROR_PATH_NOT_FOUND);
    pn::kernel::BeforeFileStep();
    const int from = pn::kernel::OpenRegularFile(existingHost, O_RDONLY);
    if (from < 0)
        return FailWithHostErrno();
    struct stat info;
    if (fstat(from, &info) != 0) {
        close(from);
        return Fail(ERROR_ACCESS_DENIED);
    }
    // An old file under the new name goes first rather than being written over: it may be
    // another name of the very file being copied. Anything else under it stays.
    if (!failIfExists && pn::kernel::IsOtherThanRegularFile(newHost)) {
        close(from);
        return Fail(ERROR_ACCESS_DENIED);
    }
    if (!failIfExists && unlink(newHost.c_str()) != 0 && errno != ENOENT) {
        close(from);
        return FailWithHostErrno();
    }
    // Owner-only until the copy has the attributes of the original: the bytes are never readable
    // by more people than the original's.
    const int to = open(newHost.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (to < 0) {
        const int error = errno;
        close(from);
        return Fail(error == EEXIST ? ERROR_FILE_EXISTS : SystemErrorFromHost(error));
    }
    const bool copied = CopyBytes(from, to) && GiveAttributes(to, info);
    const int error = errno;
    close(from);
    if (close(to) != 0 || !copied) {
        unlink(newHost.c_str());
        return Fail(copied ? SystemErrorFromHost(errno) : SystemErrorFromHost(error));
    }
    return TRUE;
}

BOOL ReplaceFileA(LPCSTR replacedFileName, LPCSTR replacementFileName, LPCSTR backupFileName, DWORD flags,
                  LPVOID, LPVOID)
{
    if (backupFileName != nullptr)
        return Fail(ERROR_INVALID_PARAMETER);
    return PnReplaceFileA(replacedFileName, replacementFileName, flags, nullptr, nullptr);
}

BOOL PnReplaceFileA(LPCSTR replacedFileName, LPCSTR replacementFileName, DWORD flags,
                    const PN_FILE_IDENTITY* expected, PN_FILE_IDENTITY* placed)
{
    std::string replacedHost;
    std::string replacementHost;
    if (!MapPath(replacedFileName, replacedHost) || !MapPath(replacementFileName, replacementHost))
        return Fail(ERROR_PATH_NOT_FOUND);
    struct stat replaced;
    if (stat(replacedHost.c_str(), &replaced) != 0)
        return FailWithHostErrno();
    if (!S_ISREG(replaced.st_mode))
        return Fail(ERROR_ACCESS_DENIED);
    if (expected != nullptr && !(IdentityOf(replaced) == *expected))
        return Fail(ERROR_UNABLE_TO_MOVE_REPLACEMENT);

    pn::kernel::BeforeFileStep();
    const int replacement = open(replacementHost.c_str(), O_RDONLY | O_CLOEXEC);
    if (replacement < 0)
        return FailWithHostErrno();
    // The replacement as its maker left it, to tell a write into it before it is looked at under
    // the name.
    struct stat written = {};
    if (fstat(replacement, &written) != 0)
        written = {};
    const bool given = GiveAttributes(replacement, replaced);
    if (given && (flags & REPLACEFILE_WRITE_THROUGH) != 0)
        (void)fsync(replacement);
    if (!given && (flags & REPLACEFILE_IGNORE_MERGE_ERRORS) == 0) {
        close(replacement);
        return RefusedRename(replacementHost, ERROR_UNABLE_TO_REMOVE_REPLACED);
    }

    pn::kernel::BeforeFileStep();
    // Only the file whose attributes were given is replaced: another one put under the name
    // meanwhile stays, and so does anything that is no file. The rename itself changes the
    // replaced file's change time: a write in place that kept the size and the last write is
    // told only by a look before it.
    struct stat taken;
    RenameOver renamed = RenameOver::Failed;
    const bool otherVersion = expected != nullptr && !StillTheVersion(replacedHost, *expected);
    if (expected != nullptr && !otherVersion)
        pn::kernel::VersionConfirmed();
    if (otherVersion)
        renamed = RenameOver::OtherFileInTheWay;
    else if (!pn::kernel::RenameFaultDue())
        renamed = pn::kernel::RenameOverFile(replacementHost, replacedHost, &replaced, replacement, &taken);
    close(replacement);
    if (renamed == RenameOver::NodeInTheWay)
        return RefusedRename(replacementHost, ERROR_ACCESS_DENIED);
    if (renamed != RenameOver::Done && renamed != RenameOver::Exchanged)
        return RefusedRename(replacementHost, ERROR_UNABLE_TO_MOVE_REPLACEMENT);
    if (placed != nullptr)
        *placed = PlacedIdentity(written, taken);
    pn::kernel::BeforeFileStep();
    if (renamed == RenameOver::Exchanged) {
        (void)SyncFolderOf(replacedHost);
        return Fail(ERROR_UNABLE_TO_MOVE_REPLACEMENT_2);
    }
    if (!SyncFolderOf(replacedHost))
        return Fail(ERROR_WRITE_FAULT);
    return TRUE;
}

BOOL MoveFileExA(LPCSTR existingFileName, LPCSTR newFileName, DWORD flags)
{
    if ((flags & MOVEFILE_REPLACE_EXISTING) == 0)
        return Fail(ERROR_INVALID_PARAMETER);
    return PnMoveFileExA(existingFileName, newFileName, flags, nullptr);
}

namespace {

// The file takes the new name in one step only when nothing has it: an exclusive rename, or where
// the file system has none, a second name, which fails when it is taken, and the old one removed.
BOOL MoveToFreeName(const std::string& existingHost, const std::string& newHost)
{
    const bool exclusive = !pn::kernel::RenameFlagsRefused();
    if (exclusive && renameat2(AT_FDCWD, existingHost.c_str(), AT_FDCWD, newHost.c_str(), RENAME_NOREPLACE) == 0)
        return TRUE;
    if (exclusive && errno != EINVAL && errno != ENOSYS)
        return FailWithHostErrno();
    if (pn::kernel::HardLinksRefused())
        return Fail(ERROR_NOT_SUPPORTED);
    if (link(existingHost.c_str(), newHost.c_str()) != 0)
        return errno == EPERM ? Fail(ERROR_NOT_SUPPORTED) : FailWithHostErrno();
    if (unlink(existingHost.c_str()) != 0) {
        const int error = errno;
        unlink(newHost.c_str());
        return Fail(SystemErrorFromHost(error));
    }
    return TRUE;
}

// MoveToFreeName for a file that may be a temporary: its mark goes before it takes the new name,
// and comes back when it keeps its own.
BOOL MoveUnmarkedToFreeName(const std::string& existingHost, const std::string& newHost)
{
    std::string mark;
    if (!pn::kernel::TemporaryMark::Take(existingHost, mark))
        return Fail(ERROR_ACCESS_DENIED);
    if (MoveToFreeName(existingHost, newHost))
        return TRUE;
    const DWORD error = GetLastError();
    pn::kernel::TemporaryMark::PutBack(existingHost, mark);
    return Fail(error);
}

} // namespace

BOOL PnMoveFileExA(LPCSTR existingFileName, LPCSTR newFileName, DWORD flags, PN_FILE_IDENTITY* placed)
{
    std::string existingHost;
    std::string newHost;
    if (!MapPath(existingFileName, existingHost) || !MapPath(newFileName, newHost))
        return Fail(ERROR_PATH_NOT_FOUND);
    pn::kernel::BeforeFileStep();
    if (pn::kernel::RenameFaultDue())
        return RefusedRename(existingHost, ERROR_ACCESS_DENIED);
    // What is moved, a link itself when it is one, to be looked at once it has the name.
    const int moved = placed != nullptr ? open(existingHost.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC) : -1;
    struct stat written = {};
    struct stat taken;
    if (moved < 0 || fstat(moved, &written) != 0)
        written = {};
    BOOL done = FALSE;
    bool exchanged = false;
    if ((flags & MOVEFILE_REPLACE_EXISTING) == 0) {
        done = MoveUnmarkedToFreeName(existingHost, newHost);
        if (done && placed != nullptr && (moved < 0 || fstat(moved, &taken) != 0))
            taken = {};
    } else {
        const RenameOver renamed = pn::kernel::RenameOverFile(existingHost, newHost, nullptr, moved, &taken);
        if (renamed == RenameOver::Failed)
            Fail(SystemErrorFromHost(errno));
        else if (renamed != RenameOver::Done && renamed != RenameOver::Exchanged)
            Fail(ERROR_ACCESS_DENIED);
        exchanged = renamed == RenameOver::Exchanged;
        done = renamed == RenameOver::Done || exchanged;
    }
    const DWORD error = GetLastError();
    if (moved >= 0)
        close(moved);
    if (!done)
        return RefusedRename(existingHost, error);
    if (placed != nullptr)
        *placed = PlacedIdentity(written, taken);
    if (exchanged) {
        if ((flags & MOVEFILE_WRITE_THROUGH) != 0)
            (void)SyncFolderOf(newHost);
        return Fail(ERROR_UNABLE_TO_MOVE_REPLACEMENT_2);
    }
    if ((flags & MOVEFILE_WRITE_THROUGH) == 0)
        return TRUE;
    pn::kernel::BeforeFileStep();
    if (!SyncFolderOf(newHost))
        return Fail(ERROR_WRITE_FAULT);
    return TRUE;
}

BOOL MoveFileA(LPCSTR existingFileName, LPCSTR newFileName)
{
    std::string existingHost;
    std::string newHost;
    if (!MapPath(existingFileName, existingHost) || !MapPath(newFileName, newHost))
        return Fail(ERROR_PATH_NOT_FOUND);
    pn::kernel::BeforeFileStep();
    if (pn::kernel::RenameFaultDue())
        return RefusedRename(existingHost, ERROR_ACCESS_DENIED);
    if (!MoveUnmarkedToFreeName(existingHost, newHost))
        return RefusedRename(existingHost, GetLastError());
    if (!SyncFolderOf(newHost))
        return Fail(ERROR_WRITE_FAULT);
    return TRUE;
}

BOOL PnIsSameFile(LPCSTR first, LPCSTR second)
{
    std::string firstHost, secondHost;
    struct stat firstInfo, secondInfo;
    if (!MapPath(first, firstHost) || !MapPath(second, secondHost) || stat(firstHost.c_str(), &firstInfo) != 0 ||
        stat(secondHost.c_str(), &secondInfo) != 0)
        return FALSE;
    return firstInfo.st_dev == secondInfo.st_dev && firstInfo.st_ino == secondInfo.st_ino;
}

BOOL PnGetFileIdentity(LPCSTR fileName, PN_FILE_IDENTITY* identity)
{
    std::string host;
    struct stat info;
    if (identity == nullptr || !MapPath(fileName, host))
        return Fail(ERROR_PATH_NOT_FOUND);
    if (stat(host.c_str(), &info) != 0)
        return Fail(errno == ENOENT ? ERROR_FILE_NOT_FOUND : errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_PATH_NOT_FOUND);
    *identity = IdentityOf(info);
    return TRUE;
}

FILE* PnOpenLeftover(LPCSTR path, LPSTR fileName, int capacity, PN_FILE_IDENTITY* identity)
{
    std::string host;
    if (fileName == nullptr || capacity <= 0 || identity == nullptr || !MapPath(path, host)) {
        errno = EINVAL;
        return nullptr;
    }
    // The name itself is looked at, never where a link leads; a pipe opened so does not wait.
    const int descriptor = open(host.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return nullptr;
    std::string hostFileName;
    std::string programFileName;
    struct stat info;
    FILE* file = nullptr;
    if (pn::kernel::TemporaryMark::IsProgramTemporary(descriptor, hostFileName) &&
        pn::text::Utf8ToCp932(hostFileName, programFileName) && programFileName.size() < size_t(capacity) &&
        fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK) == 0 &&
        pn::kernel::TemporaryLocks::Claim(descriptor, host) && fstat(descriptor, &info) == 0)
        file = fdopen(descriptor, "rb");
    if (file == nullptr) {
        close(descriptor);
        errno = EACCES;
        return nullptr;
    }
    std::memcpy(fileName, programFileName.c_str(), programFileName.size() + 1);
    *identity = IdentityOf(info);
    return file;
}

int PnRemoveLeftover(LPCSTR path, FILE* file)
{
    std::string host;
    struct stat named;
    struct stat opened;
    if (file == nullptr || !MapPath(path, host) || fstat(fileno(file), &opened) != 0 ||
        lstat(host.c_str(), &named) != 0 || named.st_dev != opened.st_dev || named.st_ino != opened.st_ino) {
        errno = EACCES;
        return -1;
    }
    return _remove(path);
}
