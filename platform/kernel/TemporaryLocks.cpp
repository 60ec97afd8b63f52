#include "platform/kernel/TemporaryLocks.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace pn::kernel {

namespace {

// A lock kept on a second descriptor of the file, which lives on when the stream over the first
// is closed: a lock belongs to the open file, not to one descriptor.
struct HeldFile {
    int descriptor;
    dev_t device;
    ino_t inode;
    std::string host;
};

std::vector<HeldFile>& HeldFiles()
{
    static std::vector<HeldFile> files;
    return files;
}

// Whether the name still leads to the open file.
bool NameLeadsTo(const std::string& host, dev_t device, ino_t inode)
{
    struct stat named;
    return stat(host.c_str(), &named) == 0 && named.st_dev == device && named.st_ino == inode;
}

bool LockAndCheck(int descriptor, const std::string& host, struct stat& opened)
{
    return flock(descriptor, LOCK_EX | LOCK_NB) == 0 && fstat(descriptor, &opened) == 0 &&
           NameLeadsTo(host, opened.st_dev, opened.st_ino);
}

}  // namespace

bool TemporaryLocks::Hold(int descriptor, const std::string& host)
{
    struct stat opened;
    if (!LockAndCheck(descriptor, host, opened))
        return false;
    const int kept = fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    if (kept < 0)
        return false;
    HeldFiles().push_back(HeldFile{kept, opened.st_dev, opened.st_ino, host});
    return true;
}

void TemporaryLocks::ReleaseGone()
{
    std::vector<HeldFile>& files = HeldFiles();
    for (size_t n = files.size(); n-- > 0;) {
        if (NameLeadsTo(files[n].host, files[n].device, files[n].inode))
            continue;
        close(files[n].descriptor);
        files.erase(files.begin() + long(n));
    }
}

bool TemporaryLocks::Claim(int descriptor, const std::string& host)
{
    struct stat opened;
    return LockAndCheck(descriptor, host, opened);
}

}  // namespace pn::kernel
