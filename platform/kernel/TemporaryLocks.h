#pragma once
// The locks that tell a temporary file still being written from one a killed process left behind.
// The writer takes the lock of each file _tempfopen makes and holds it until the name no longer
// leads to that file (the file took its own name, or was removed), past the close of its stream;
// a reader that may remove or take over such a file (_fsopen with a deny mode) takes the lock
// first, and leaves the file alone when it cannot. The host drops a process's locks when it ends,
// however it ends. Where the file system gives no locks, a file is made without one, and a reader
// that cannot lock a file takes it for one still in use.

#include <string>

namespace pn::kernel {

class TemporaryLocks {
public:
    enum class Holding {
        Held,
        // The file system gives no locks: the file is the writer's all the same.
        WithoutLock,
        // A reader had the file first, or has removed it: it is theirs now.
        TakenByReader,
        // The lock could not be kept (no descriptor left, for one): the writer gives up the file.
        Failed,
    };
    // Takes the lock of a file just made on its descriptor and holds it.
    static Holding Hold(int descriptor, const std::string& host);
    // Gives up the locks of the files whose names no longer lead to them.
    static void ReleaseGone();
    // Lets the lock of the file under the name go while the file keeps it: the writer is done
    // with it (its rename was refused). The process still leaves the file alone while the name
    // leads to it, but keeps no descriptor for it.
    static void LetGo(const std::string& host);
    // Takes the lock on a reader's descriptor of the file under the name. False when another
    // holds it (a writer still at work, or a reader looking at it), when this process made it
    // and the name still leads to it, when the file system gives no lock, or when the name no
    // longer leads to the file.
    static bool Claim(int descriptor, const std::string& host);
};

}  // namespace pn::kernel
