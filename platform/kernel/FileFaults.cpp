/*
 * Keeps the switches with which tests make file operations fail, end the process or run an action
 * at a chosen step. The pn::testing functions set process-wide variables, and the pn::kernel
 * functions read them or count them down as the file calls ask. Write faults go through a wrapper
 * stream that draws on one shared byte budget, and a map leads from each open wrapper to the
 * stream under it.
 */
#include "platform/kernel/FileFaults.h"

#include "platform/testing/FileFaults.h"

#include <csignal>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <utility>
#include <sys/stat.h>

namespace {

// Negative means no limit; 0 lets no further byte through.
long writeBudget = -1;
int renameCountdown = 0;
int removeCountdown = 0;
int folderSyncCountdown = 0;
int folderOpenCountdown = 0;
int folderOpenError = 0;
int accessCountdown = 0;
int accessError = 0;
int killCountdown = 0;
int actionCountdown = 0;
std::function<void()> stepAction;
std::function<void()> confirmedAction;
bool hardLinksRefused = false;
bool renameFlagsRefused = false;
int fileLockRefusal = 0;
int exchangeBackCountdown = 0;
int exchangeBackError = 0;
bool readPermissionHonoured = false;

// What a faulty file still may take, shared by every file opened while the budget was set.
struct FaultyFile {
    FILE* inner;
    FILE* wrapper;
};

// Each open wrapper with the stream under it.
std::map<FILE*, FILE*>& WrappedStreams()
{
    static std::map<FILE*, FILE*> streams;
    return streams;
}

ssize_t WriteWithBudget(void* cookie, const char* buffer, size_t size)
{
    FaultyFile* file = static_cast<FaultyFile*>(cookie);
    // With 10 bytes left, a write of 16 passes 10 on, brings the budget to 0 and sets ENOSPC. The
    // budget falls by what the inner stream took, not by what was allowed.
    size_t allowed = writeBudget < 0 ? size : (size_t(writeBudget) < size ? size_t(writeBudget) : size);
    size_t written = allowed > 0 ? fwrite(buffer, 1, allowed, file->inner) : 0;
    if (writeBudget >= 0)
        writeBudget -= long(written);
    if (written < size) {
        errno = ENOSPC;
        return written > 0 ? ssize_t(written) : -1;
    }
    return ssize_t(written);
}

int CloseInner(void* cookie)
{
    FaultyFile* file = static_cast<FaultyFile*>(cookie);
    // The entry has to go with the wrapper: a later stream could get the same address, and
    // InnerStream would then return a stream already closed.
    WrappedStreams().erase(file->wrapper);
    int result = fclose(file->inner);
    delete file;
    return result;
}

bool CountDown(int& countdown)
{
    // Set to 3, the countdown gives false, false, true, and then false until it is set again. Zero
    // or less means the switch is off and nothing is counted.
    if (countdown <= 0)
        return false;
    return --countdown == 0;
}

}  // namespace

namespace pn::testing {

void FailFileWritesAfter(long bytes) { writeBudget = bytes; }
void FailRename(int nth) { renameCountdown = nth; }
void FailRemove(int nth) { removeCountdown = nth; }
void FailFolderSync(int nth) { folderSyncCountdown = nth; }
void FailFolderOpen(int nth, int hostErrno)
{
    folderOpenCountdown = nth;
    folderOpenError = hostErrno;
}
void FailAccess(int nth, int hostErrno)
{
    accessCountdown = nth;
    accessError = hostErrno;
}
void RefuseHardLinks(bool refuse) { hardLinksRefused = refuse; }
void RefuseRenameFlags(bool refuse) { renameFlagsRefused = refuse; }
void RefuseFileLocks(int hostErrno) { fileLockRefusal = hostErrno; }
void FailExchangeBack(int nth, int hostErrno)
{
    exchangeBackCountdown = nth;
    exchangeBackError = hostErrno;
}
void KillBeforeFileStep(int nth) { killCountdown = nth; }
void WhenFileStep(int nth, std::function<void()> action)
{
    actionCountdown = nth;
    stepAction = std::move(action);
}
void WhenVersionConfirmed(std::function<void()> action) { confirmedAction = std::move(action); }
void HonourReadPermission(bool honour) { readPermissionHonoured = honour; }

void ResetFileFaults()
{
    // The error numbers keep their values, as they are read only when their countdown hits.
    // Wrappers still open stay in place and pass everything on, the budget being negative again.
    writeBudget = -1;
    renameCountdown = 0;
    removeCountdown = 0;
    folderSyncCountdown = 0;
    folderOpenCountdown = 0;
    accessCountdown = 0;
    killCountdown = 0;
    actionCountdown = 0;
    stepAction = nullptr;
    confirmedAction = nullptr;
    hardLinksRefused = false;
    renameFlagsRefused = false;
    fileLockRefusal = 0;
    exchangeBackCountdown = 0;
    readPermissionHonoured = false;
}

}  // namespace pn::testing

namespace pn::kernel {

FILE* ApplyWriteFault(FILE* stream)
{
    if (stream == nullptr || writeBudget < 0)
        return stream;
    // The inner stream passes each chunk straight on, so the budget sees every byte.
    setvbuf(stream, nullptr, _IONBF, 0);
    // There is no read or seek function, so the wrapper suits only streams that are purely
    // written. Closing the wrapper also closes the inner stream, through CloseInner.
    cookie_io_functions_t functions = {nullptr, WriteWithBudget, nullptr, CloseInner};
    FaultyFile* file = new FaultyFile{stream, nullptr};
    FILE* wrapped = fopencookie(file, "w", functions);
    if (wrapped == nullptr) {
        delete file;
        return stream;
    }
    // The wrapper's address is known only after fopencookie returns, and CloseInner needs it to
    // find the map entry.
    file->wrapper = wrapped;
    WrappedStreams()[wrapped] = stream;
    return wrapped;
}

size_t TakeFromWriteBudget(size_t size)
{
    if (writeBudget < 0)
        return size;
    const size_t allowed = size_t(writeBudget) < size ? size_t(writeBudget) : size;
    // Takes the allowed bytes off before the caller writes them, from the same budget the wrapped
    // streams use. With 5 left, a request for 8 gets 5 and the next gets 0.
    writeBudget -= long(allowed);
    return allowed;
}

bool RenameFaultDue() { return CountDown(renameCountdown); }
bool RemoveFaultDue() { return CountDown(removeCountdown); }
bool FolderSyncFaultDue() { return CountDown(folderSyncCountdown); }
int AccessFaultDue() { return CountDown(accessCountdown) ? accessError : 0; }
int FolderOpenFaultDue() { return CountDown(folderOpenCountdown) ? folderOpenError : 0; }
bool HardLinksRefused() { return hardLinksRefused; }
bool RenameFlagsRefused() { return renameFlagsRefused; }
int FileLockRefusal() { return fileLockRefusal; }
int ExchangeBackFaultDue() { return CountDown(exchangeBackCountdown) ? exchangeBackError : 0; }
bool ReadingRefused(unsigned mode) { return readPermissionHonoured && (mode & S_IRUSR) == 0; }

void BeforeFileStep()
{
    // SIGKILL cannot be caught, so no destructor runs and no stdio buffer is flushed: the files
    // stay as a sudden death leaves them.
    if (CountDown(killCountdown))
        raise(SIGKILL);
    if (CountDown(actionCountdown)) {
        // Moved out and cleared before it runs, so the action can set a new one with WhenFileStep,
        // or make file calls that come back here, without disturbing itself.
        std::function<void()> action = std::move(stepAction);
        stepAction = nullptr;
        if (action)
            action();
    }
}

void VersionConfirmed()
{
    // Runs once per setting; cleared first so that the action may set its successor.
    std::function<void()> action = std::move(confirmedAction);
    confirmedAction = nullptr;
    if (action)
        action();
}

FILE* InnerStream(FILE* stream)
{
    // A stream made by fopencookie has no descriptor of its own, so _fileno has to ask the inner
    // one.
    auto found = WrappedStreams().find(stream);
    return found != WrappedStreams().end() ? found->second : stream;
}

}  // namespace pn::kernel
