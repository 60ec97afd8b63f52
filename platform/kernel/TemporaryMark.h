#pragma once
// The mark that tells a temporary file the program made from a file a person named alike: an
// extended attribute, which no one gives a file by naming it or by writing its bytes, holding the
// name of the file the temporary was made for (in full, where the temporary's own name had to cut
// it short). It goes before the temporary takes another name, so that no file under a name of its
// own carries it, nor another program's file that a failed exchange left under a temporary name.

#include <string>
#include <sys/stat.h>

namespace pn::kernel {

class TemporaryMark {
public:
    // Marks the file just made as the temporary of the file named `hostFileName`. False where
    // the file system keeps no such attributes: the file is then none the program may take for
    // its own later.
    static bool Put(int descriptor, const std::string& hostFileName);
    // Whether the open file is a temporary the program may take for its own: a regular file of
    // the person's, with no other name, carrying the mark; the name it holds to `hostFileName`.
    static bool IsProgramTemporary(int descriptor, std::string& hostFileName);
    // The same of the name itself (a link is none), for a listing.
    static bool IsProgramTemporary(const std::string& host);
    // Takes the mark off the file under the name (a link is left as it is) before the file takes
    // another name; what it held to `hostFileName`, empty when it had none. False when a mark is
    // there and cannot be taken off: the file keeps its name then.
    static bool Take(const std::string& host, std::string& hostFileName);
    // Puts back a mark taken off, when the file kept its name after all.
    static void PutBack(const std::string& host, const std::string& hostFileName);
};

}  // namespace pn::kernel
