#include "platform/kernel/TemporaryLocks.h"

#include "platform/kernel/FileFaults.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <utility>

namespace pn::kernel {

namespace {

// A file this process made, under the name it was made with. Its lock is kept on a second
// descriptor of the file, which lives on when the stream over the first is closed: a lock belongs
// to the open file, not to one descriptor. No descriptor (-1) when the file has no lock or its
// lock was let go.
struct HeldFile {
    int descriptor = -1;
    std::string host;
};

// By device and inode: a reader looks up each file it may take.
using HeldFileMap = std::map<std::pair<dev_t, ino_t>, HeldFile>;

HeldFileMap& HeldFiles()
{
    static HeldFileMap files;
    return files;
}

// Whether the name still leads to the open file.
bool NameLeadsTo(const std::string& host, dev_t device, ino_t inode)
{
    struct stat named;
    return stat(host.c_str(), &named) == 0 && named.st_dev == device && named.st_ino == inode;
}

int Lock(int descriptor)
{
    if (const int refusal = FileLockRefusal()) {
        errno = refusal;
        return -1;
    }
    return flock(descriptor, LOCK_EX | LOCK_NB);
}

// A file system that has no locks to give (NFS without its lock daemon, some FUSE mounts).
bool LocksUnsupported(int error)
{
    return error == ENOLCK || error == EOPNOTSUPP || error == ENOTSUP || error == EINVAL || error == ENOSYS;
}

}  // namespace

TemporaryLocks::Holding TemporaryLocks::Hold(int descriptor, const std::string& host)
{
    const bool locked = Lock(descriptor) == 0;
    if (!locked && !LocksUnsupported(errno))
        return errno == EWOULDBLOCK ? Holding::TakenByReader : Holding::Failed;
    struct stat opened;
    if (fstat(descriptor, &opened) != 0)
        return Holding::Failed;
    if (!NameLeadsTo(host, opened.st_dev, opened.st_ino))
        return Holding::TakenByReader;
    const int kept = locked ? fcntl(descriptor, F_DUPFD_CLOEXEC, 0) : -1;
    if (locked && kept < 0)
        return Holding::Failed;
    // An entry of the same file number is one of a file gone since, whose number came back.
    HeldFile& held = HeldFiles()[{opened.st_dev, opened.st_ino}];
    if (held.descriptor >= 0)
        close(held.descriptor);
    held = HeldFile{kept, host};
    return locked ? Holding::Held : Holding::WithoutLock;
}

void TemporaryLocks::ReleaseGone()
{
    HeldFileMap& files = HeldFiles();
    for (auto file = files.begin(); file != files.end();) {
        if (NameLeadsTo(file->second.host, file->first.first, file->first.second)) {
            ++file;
            continue;
        }
        if (file->second.descriptor >= 0)
            close(file->second.descriptor);
        file = files.erase(file);
    }
}

void TemporaryLocks::LetGo(const std::string& host)
{
    for (auto& [identity, file] : HeldFiles())
        if (file.host == host && file.descriptor >= 0) {
            close(file.descriptor);
            file.descriptor = -1;
        }
}

bool TemporaryLocks::Claim(int descriptor, const std::string& host)
{
    struct stat opened;
    if (fstat(descriptor, &opened) != 0 || !NameLeadsTo(host, opened.st_dev, opened.st_ino) ||
        HeldFiles().count({opened.st_dev, opened.st_ino}) != 0)
        return false;
    return Lock(descriptor) == 0 && NameLeadsTo(host, opened.st_dev, opened.st_ino);
}

}  // namespace pn::kernel
