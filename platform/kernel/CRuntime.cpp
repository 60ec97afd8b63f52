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

using pn::kernel::ToHostPath;
using pn::kernel::ToProgramPath;

namespace {

// The Windows run-time's numbers where they differ from Linux.
constexpr int kWinENOENT = 2;
constexpr int kWinEACCES = 13;
constexpr int kWinEEXIST = 17;
constexpr int kWinEINVAL = 22;
constexpr int kWinEFBIG = 27;
constexpr int kWinENOSPC = 28;
constexpr int kWinERANGE = 34;
constexpr int kWinEDEADLOCK = 36;
constexpr int kWinENAMETOOLONG = 38;
constexpr int kWinENOLCK = 39;
constexpr int kWinENOSYS = 40;
constexpr int kWinENOTEMPTY = 41;
constexpr int kWinEILSEQ = 42;

constexpr int kDriveZ = 26;

// Names a temporary file may try: each only fails when another process's reader has just taken it.
constexpr int kTemporaryTries = 100;
// The six letters or digits _tempfopen puts after the prefix.
constexpr size_t kTemporaryTail = 6;

// How long _LK_LOCK waits for a lock another holds, looking again at this interval.
constexpr int kLockWaitMilliseconds = 10000;
constexpr int kLockPollMilliseconds = 5;

// Sets errno to the Windows number of the host error that just happened; returns `result`.
template <typename T>
T FailWithHostErrno(T result)
{
    errno = WindowsErrnoFromHost(errno);
    return result;
}

template <typename T>
T FailWith(int windowsErrno, T result)
{
    errno = windowsErrno;
    return result;
}

bool MapPath(const char* path, std::string& host)
{
    return path != nullptr && ToHostPath(path, host);
}

bool IsRegularFile(int descriptor)
{
    struct stat info;
    return fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode);
}

// Windows refuses to open a folder as a file. What is read has to be a regular file: a pipe or
// a device would keep the reader waiting or never come to an end. What is written has to be one
// too: a file's bytes sent into a device or a pipe are gone, and the program would take them for
// saved. A new name made exclusively (O_EXCL) needs no look first: nothing under it is touched.
int OpenHostFile(const std::string& host, int hostFlags, mode_t permission)
{
    if ((hostFlags & O_ACCMODE) != O_WRONLY) {
        int descriptor = pn::kernel::OpenRegularFile(host, hostFlags, permission);
        return descriptor < 0 ? FailWithHostErrno(-1) : descriptor;
    }
    if ((hostFlags & O_EXCL) == 0 && pn::kernel::IsOtherThanRegularFile(host))
        return FailWith(kWinEACCES, -1);
    // Should a pipe or a terminal come under the name meanwhile, the open neither waits for a
    // reader nor makes the terminal the controlling one.
    int descriptor = open(host.c_str(), hostFlags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, permission);
    if (descriptor < 0)
        return FailWithHostErrno(-1);
    if (!IsRegularFile(descriptor) || fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK) != 0) {
        close(descriptor);
        return FailWith(kWinEACCES, -1);
    }
    return descriptor;
}

// Windows stream modes to host open flags and an fdopen mode. False for a mode Windows rejects.
bool ParseStreamMode(const char* mode, int& hostFlags, std::string& hostMode)
{
    if (mode == nullptr)
        return false;
    bool plus = std::strchr(mode, '+') != nullptr;
    switch (mode[0]) {
    case 'r':
        hostFlags = plus ? O_RDWR : O_RDONLY;
        hostMode = plus ? "r+" : "r";
        return true;
    case 'w':
        hostFlags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
        hostMode = plus ? "w+" : "w";
        return true;
    case 'a':
        hostFlags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
        hostMode = plus ? "a+" : "a";
        return true;
    default:
        return false;
    }
}

FILE* StreamOnDescriptor(int descriptor, const std::string& hostMode)
{
    FILE* stream = fdopen(descriptor, hostMode.c_str());
    if (stream == nullptr) {
        int saved = errno;
        close(descriptor);
        errno = saved;
        return FailWithHostErrno<FILE*>(nullptr);
    }
    return stream;
}

} // namespace

int WindowsErrnoFromHost(int hostErrno)
{
    switch (hostErrno) {
    case 0:
        return 0;
    case ENOTBLK:
        return kWinEINVAL;
    case ETXTBSY:
        return kWinEACCES;
    case EDEADLK:
        return kWinEDEADLOCK;
    case ENAMETOOLONG:
        return kWinENAMETOOLONG;
    case ENOLCK:
        return kWinENOLCK;
    case ENOSYS:
        return kWinENOSYS;
    case ENOTEMPTY:
        return kWinENOTEMPTY;
    case ELOOP:
        return kWinENOENT;
    case EILSEQ:
        return kWinEILSEQ;
    case EDQUOT:
        return kWinENOSPC;
    case EOVERFLOW:
        return kWinEFBIG;
    default:
        // 1 to 34 mean the same on both systems, apart from the two handled above.
        if (hostErrno >= 1 && hostErrno <= 34)
            return hostErrno;
        return kWinEINVAL;
    }
}

FILE* _fopen(const char* path, const char* mode)
{
    int hostFlags = 0;
    std::string hostMode;
    if (!ParseStreamMode(mode, hostFlags, hostMode))
        return FailWith<FILE*>(kWinEINVAL, nullptr);
    std::string host;
    if (!MapPath(path, host))
        return FailWith<FILE*>(kWinENOENT, nullptr);
    int descriptor = OpenHostFile(host, hostFlags, 0666);
    if (descriptor < 0)
        return nullptr;
    FILE* stream = StreamOnDescriptor(descriptor, hostMode);
    if (mode[0] != 'r' && std::strchr(mode, '+') == nullptr)
        stream = pn::kernel::ApplyWriteFault(stream);
    return stream;
}

FILE* _fsopen(const char* path, const char* mode, int shareFlag)
{
    if (shareFlag != _SH_DENYRW && shareFlag != _SH_DENYWR && shareFlag != _SH_DENYRD && shareFlag != _SH_DENYNO)
        return FailWith<FILE*>(kWinEINVAL, nullptr);
    FILE* stream = _fopen(path, mode);
    if (stream == nullptr || shareFlag == _SH_DENYNO)
        return stream;
    std::string host;
    if (!MapPath(path, host) || !pn::kernel::TemporaryLocks::Claim(_fileno(stream), host)) {
        fclose(stream);
        return FailWith<FILE*>(kWinEACCES, nullptr);
    }
    return stream;
}

int _open(const char* path, int flags, int permission)
{
    int hostFlags = 0;
    switch (flags & (_O_RDONLY | _O_WRONLY | _O_RDWR)) {
    case _O_RDONLY:
        hostFlags = O_RDONLY;
        break;
    case _O_WRONLY:
        hostFlags = O_WRONLY;
        break;
    case _O_RDWR:
        hostFlags = O_RDWR;
        break;
    default:
        return FailWith(kWinEINVAL, -1);
    }
    if (flags & _O_APPEND)
        hostFlags |= O_APPEND;
    if (flags & _O_CREAT)
        hostFlags |= O_CREAT;
    if (flags & _O_TRUNC)
        hostFlags |= O_TRUNC;
    if (flags & _O_EXCL)
        hostFlags |= O_EXCL;
    mode_t hostPermission = (permission & _S_IWRITE) ? 0666 : 0444;
    std::string host;
    if (!MapPath(path, host))
        return FailWith(kWinENOENT, -1);
    return OpenHostFile(host, hostFlags, hostPermission);
}

int _close(int descriptor)
{
    if (close(descriptor) != 0)
        return FailWithHostErrno(-1);
    return 0;
}

FILE* _fdopen(int descriptor, const char* mode)
{
    int hostFlags = 0;
    std::string hostMode;
    if (!ParseStreamMode(mode, hostFlags, hostMode))
        return FailWith<FILE*>(kWinEINVAL, nullptr);
    FILE* stream = fdopen(descriptor, hostMode.c_str());
    if (stream == nullptr)
        return FailWithHostErrno<FILE*>(nullptr);
    return stream;
}

HFILE _lopen(LPCSTR path, int mode)
{
    int flags = _O_RDONLY;
    switch (mode & 0x3) {
    case OF_WRITE:
        flags = _O_WRONLY;
        break;
    case OF_READWRITE:
        flags = _O_RDWR;
        break;
    default:
        break;
    }
    int descriptor = _open(path, flags);
    return descriptor < 0 ? HFILE_ERROR : descriptor;
}

HFILE _lclose(HFILE file)
{
    return _close(file) == 0 ? 0 : HFILE_ERROR;
}

int _rename(const char* oldPath, const char* newPath)
{
    std::string oldHost;
    std::string newHost;
    if (!MapPath(oldPath, oldHost) || !MapPath(newPath, newHost))
        return FailWith(kWinENOENT, -1);
    pn::kernel::BeforeFileStep();
    if (pn::kernel::RenameFaultDue()) {
        pn::kernel::TemporaryLocks::LetGo(oldHost);
        return FailWith(kWinEACCES, -1);
    }
    // A pipe, a socket or a device under the new name stays where it is.
    switch (pn::kernel::RenameOverFile(oldHost, newHost)) {
    case pn::kernel::RenameOver::Done:
        return 0;
    case pn::kernel::RenameOver::Exchanged:
        // The file has the new name; what was there has the old one, which is no file to remove.
        return FailWith(kWinEEXIST, -1);
    case pn::kernel::RenameOver::Failed:
        pn::kernel::TemporaryLocks::LetGo(oldHost);
        return FailWithHostErrno(-1);
    default:
        pn::kernel::TemporaryLocks::LetGo(oldHost);
        return FailWith(kWinEACCES, -1);
    }
}

int _remove(const char* path)
{
    std::string host;
    if (!MapPath(path, host))
        return FailWith(kWinENOENT, -1);
    pn::kernel::BeforeFileStep();
    if (pn::kernel::RemoveFaultDue())
        return FailWith(kWinEACCES, -1);
    // Only a file goes (or a link, which leads to nothing or to a file): a pipe, a socket or a
    // device is no file of the program's. No call removes a name only when it is of one kind, so
    // the look comes right before the removal.
    if (pn::kernel::IsOtherThanRegularFile(host))
        return FailWith(kWinEACCES, -1);
    if (unlink(host.c_str()) != 0) {
        // Windows answers a folder with "access denied".
        if (errno == EISDIR || errno == EPERM) {
            struct stat info;
            if (stat(host.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
                return FailWith(kWinEACCES, -1);
        }
        return FailWithHostErrno(-1);
    }
    // A temporary removed gives its disk space back only once its lock is let go.
    pn::kernel::TemporaryLocks::ReleaseGone();
    return 0;
}

int _access(const char* path, int mode)
{
    if (mode != 0 && mode != 2 && mode != 4 && mode != 6)
        return FailWith(kWinEINVAL, -1);
    std::string host;
    if (!MapPath(path, host))
        return FailWith(kWinENOENT, -1);
    if (const int fault = pn::kernel::AccessFaultDue()) {
        errno = fault;
        return FailWithHostErrno(-1);
    }
    struct stat info;
    if (stat(host.c_str(), &info) != 0)
        return FailWithHostErrno(-1);
    if ((mode & 2) && (info.st_mode & 0222) == 0)
        return FailWith(kWinEACCES, -1);
    if ((mode & 4) && pn::kernel::ReadingRefused(info.st_mode))
        return FailWith(kWinEACCES, -1);
    int hostMode = ((mode & 2) ? W_OK : 0) | ((mode & 4) ? R_OK : 0);
    if (hostMode != 0 && access(host.c_str(), hostMode) != 0)
        return FailWithHostErrno(-1);
    return 0;
}

namespace {

// A new temporary made as _tempfopen makes one; marked as the temporary of the host file name
// `markFor` unless that is empty.
FILE* MakeTemporary(const char* directory, const char* prefix, char* name, int nameSize, const std::string& markFor)
{
    if (directory == nullptr || prefix == nullptr || name == nullptr || nameSize <= 0)
        return FailWith<FILE*>(kWinEINVAL, nullptr);
    name[0] = '\0';
    std::string programName = directory;
    if (!programName.empty() && programName.back() != '\\' && programName.back() != '/' &&
        programName.back() != ':')
        programName += '\\';
    programName += prefix;
    programName += "XXXXXX";
    std::string host;
    if (!ToHostPath(programName, host))
        return FailWith<FILE*>(kWinENOENT, nullptr);
    if (programName.size() + 1 > static_cast<size_t>(nameSize))
        return FailWith<FILE*>(kWinERANGE, nullptr);
    pn::kernel::TemporaryLocks::ReleaseGone();
    pn::kernel::BeforeFileStep();
    const std::string pattern = host;
    int descriptor = -1;
    // A reader that looked at the new file before its lock was taken has it, or has removed it
    // as a leftover: another name is made. A file given up for any other cause goes.
    for (int tries = 0; tries < kTemporaryTries && descriptor < 0; ++tries) {
        host = pattern;
        descriptor = mkstemp(host.data());
        if (descriptor < 0)
            return FailWithHostErrno<FILE*>(nullptr);
        const pn::kernel::TemporaryLocks::Holding holding = pn::kernel::TemporaryLocks::Hold(descriptor, host);
        if (holding == pn::kernel::TemporaryLocks::Holding::Failed) {
            const int saved = errno;
            close(descriptor);
            unlink(host.c_str());
            errno = saved;
            return FailWithHostErrno<FILE*>(nullptr);
        }
        if (holding == pn::kernel::TemporaryLocks::Holding::TakenByReader) {
            close(descriptor);
            descriptor = -1;
        }
    }
    if (descriptor < 0)
        return FailWith<FILE*>(kWinEACCES, nullptr);
    // The six characters mkstemp chose are ASCII, so they replace the X's byte for byte.
    std::memcpy(programName.data() + programName.size() - 6, host.data() + host.size() - 6, 6);
    fcntl(descriptor, F_SETFD, FD_CLOEXEC);
    pn::kernel::GiveUsualPermissions(descriptor);
    if (!markFor.empty())
        pn::kernel::TemporaryMark::Put(descriptor, markFor);
    FILE* stream = fdopen(descriptor, "w");
    if (stream == nullptr) {
        int saved = errno;
        close(descriptor);
        unlink(host.c_str());
        pn::kernel::TemporaryLocks::ReleaseGone();
        errno = saved;
        return FailWithHostErrno<FILE*>(nullptr);
    }
    std::memcpy(name, programName.c_str(), programName.size() + 1);
    return pn::kernel::ApplyWriteFault(stream);
}

// The bytes of the CP932 character that begins at `at`.
size_t CharacterLength(const std::string& text, size_t at)
{
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    const bool double_ = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC);
    return double_ && at + 1 < text.size() ? 2 : 1;
}

// "~<fileName>." with the file name cut short, at a character's end, where the temporary's name
// would be longer than the host allows; empty when no character fits.
std::string TemporaryPrefixFor(const std::string& fileName)
{
    std::string kept;
    std::string hostName;
    for (size_t at = 0; at < fileName.size();) {
        const size_t length = CharacterLength(fileName, at);
        const std::string longer = kept + fileName.substr(at, length);
        if (!pn::text::Cp932ToUtf8("~" + longer + ".XXXXXX", hostName) || hostName.size() > NAME_MAX)
            break;
        kept = longer;
        at += length;
    }
    return kept.empty() ? std::string() : "~" + kept + ".";
}

} // namespace

FILE* _tempfopen(const char* directory, const char* prefix, char* name, int nameSize)
{
    return MakeTemporary(directory, prefix, name, nameSize, std::string());
}

FILE* PnCreateTemporaryFor(const char* directory, const char* fileName, char* name, int nameSize)
{
    std::string hostFileName;
    if (fileName == nullptr || fileName[0] == '\0' || !pn::text::Cp932ToUtf8(fileName, hostFileName))
        return FailWith<FILE*>(kWinEINVAL, nullptr);
    const std::string prefix = TemporaryPrefixFor(fileName);
    if (prefix.empty())
        return FailWith<FILE*>(kWinENAMETOOLONG, nullptr);
    return MakeTemporary(directory, prefix.c_str(), name, nameSize, hostFileName);
}

BOOL PnIsTemporaryFileName(const char* name)
{
    if (name == nullptr)
        return FALSE;
    const size_t length = std::strlen(name);
    // "~", a name of at least one byte, "." and the tail. Neither "." nor a letter or digit is
    // ever the second byte of a CP932 character, nor a letter or digit its first.
    if (length < 3 + kTemporaryTail || name[0] != '~' || name[length - kTemporaryTail - 1] != '.')
        return FALSE;
    for (size_t n = length - kTemporaryTail; n < length; ++n) {
        const char c = name[n];
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return FALSE;
    }
    return TRUE;
}

int _fileno(FILE* stream)
{
    if (stream == nullptr)
        return FailWith(kWinEINVAL, -1);
    return fileno(pn::kernel::InnerStream(stream));
}

int _commit(int descriptor)
{
    pn::kernel::BeforeFileStep();
    if (fsync(descriptor) != 0)
        return FailWithHostErrno(-1);
    return 0;
}

int _locking(int descriptor, int mode, long size)
{
    if (size < 0 || (mode != _LK_UNLCK && mode != _LK_LOCK && mode != _LK_NBLCK))
        return FailWith(kWinEINVAL, -1);
    const off_t at = lseek(descriptor, 0, SEEK_CUR);
    if (at < 0)
        return FailWithHostErrno(-1);
    if (size == 0)
        return 0;
    if (pn::kernel::FileLockRefusal() != 0)
        return FailWith(kWinENOLCK, -1);
    // A lock of the open file description, not of the process: another descriptor of this
    // process closed does not let it go, and two openings in one process exclude each other.
    struct flock region = {};
    region.l_type = short(mode == _LK_UNLCK ? F_UNLCK : F_WRLCK);
    region.l_whence = SEEK_SET;
    region.l_start = at;
    region.l_len = size;
    for (int waited = 0;; waited += kLockPollMilliseconds) {
        if (fcntl(descriptor, F_OFD_SETLK, &region) == 0)
            return 0;
        if (errno == EINTR)
            continue;
        if (errno == EBADF)
            return FailWithHostErrno(-1);
        if (errno != EAGAIN && errno != EACCES)
            return FailWith(kWinENOLCK, -1);
        if (mode == _LK_NBLCK)
            return FailWith(kWinEACCES, -1);
        if (waited >= kLockWaitMilliseconds)
            return FailWith(kWinEDEADLOCK, -1);
        usleep(useconds_t(kLockPollMilliseconds) * 1000);
    }
}

int _chdir(const char* path)
{
    std::string host;
    if (!MapPath(path, host))
        return FailWith(kWinENOENT, -1);
    if (chdir(host.c_str()) != 0)
        return FailWithHostErrno(-1);
    return 0;
}

int _chdrive(int drive)
{
    return drive == kDriveZ ? 0 : FailWith(kWinEACCES, -1);
}

int _getdrive()
{
    return kDriveZ;
}

char* _getcwd(char* buffer, int size)
{
    std::string host = pn::kernel::HostCurrentDirectory();
    if (host.empty())
        return FailWithHostErrno<char*>(nullptr);
    std::string program;
    if (!ToProgramPath(host, program))
        return FailWith<char*>(kWinENOENT, nullptr);
    size_t needed = program.size() + 1;
    if (buffer == nullptr) {
        size_t capacity = size > 0 && static_cast<size_t>(size) > needed ? static_cast<size_t>(size) : needed;
        buffer = static_cast<char*>(std::malloc(capacity));
        if (buffer == nullptr)
            return FailWith<char*>(12, nullptr);
    } else if (size <= 0 || needed > static_cast<size_t>(size)) {
        return FailWith<char*>(kWinERANGE, nullptr);
    }
    std::memcpy(buffer, program.c_str(), needed);
    return buffer;
}
