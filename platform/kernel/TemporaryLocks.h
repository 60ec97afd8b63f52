#pragma once
// The locks that tell a temporary file still being written from one a killed process left behind.
// The writer takes the lock of each file _tempfopen makes and holds it until the name no longer
// leads to that file (the file took its own name, or was removed), past the close of its stream;
// a reader that may remove or take over such a file (_fsopen with a deny mode) takes the lock
// first, and leaves the file alone when it cannot. The host drops a process's locks when it ends,
// however it ends.

#include <string>

namespace pn::kernel {

class TemporaryLocks {
public:
    // Takes the lock of a file just made on its descriptor and holds it. False when a reader had
    // it first or has removed the file meanwhile: the writer then makes another.
    static bool Hold(int descriptor, const std::string& host);
    // Gives up the locks of the files whose names no longer lead to them.
    static void ReleaseGone();
    // Takes the lock on a reader's descriptor of the file under the name. False when another
    // holds it (a writer still at work, or a reader looking at it), or when the name no longer
    // leads to the file.
    static bool Claim(int descriptor, const std::string& host);
};

}  // namespace pn::kernel
