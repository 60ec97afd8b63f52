#pragma once
// The file a save writes whole before it takes the document's name: "~letter.pn.Xy12Ab" beside
// "letter.pn", marked inside as a temporary of the program's made for "letter.pn" (see
// PnCreateTemporaryFor), so that one a killed save left behind tells whose it is; and the sorting
// out of such leftovers when the document is next opened or saved. Nothing without that mark is
// ever taken for a leftover: not a file a person named alike, nor one an older version left.

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/win32/CRuntime.h"

class SaveTemporary
{
public:
    // A leftover that reads as a whole document and is not older than the file beside it.
    struct Leftover
    {
        std::string path;
        // The name of the file it was being written for: "letter.pn" of "~letter.pn.Xy12Ab".
        std::string fileName;
        PN_FILE_IDENTITY identity;
    };

    // A new temporary for the file at `path`, in `directory`, open for writing, its name in
    // `temporary`. The process holds it (see _tempfopen) until it takes another name or goes.
    // Null when none can be made.
    static FILE* Create(const char* path, const char* directory, char* temporary, int capacity);

    // The leftovers of killed saves of the file the path leads to (through links). One that does
    // not read as a whole document, or is older than the file, goes; one that another running
    // instance still writes (or is itself looking at), or whose refused rename this instance
    // named, is left alone. The whole ones that stay, newest first: what a killed save had
    // written of edits that never reached the file.
    static std::vector<Leftover> SortOut(const char* path);

    // The newest whole leftover of the file, offered to the person before the file is opened:
    // its path when they take it, else empty (and the file opens as saved; the leftover stays
    // for the next opening until a save of the document makes it old, which the offer says).
    static std::string Offer(const char* path);

    // The leftovers of any file in a folder of the program's own (the recovery copies'): each
    // whole one stays when `keep` says so (which may give it its name), the others go, but those
    // an instance holds.
    static void SortOutFolder(const char* folder, const std::function<bool(const Leftover&)>& keep);

private:
    // The leftovers in the folder (ending in "\\") made for the file named `fileName` (for any,
    // when empty) that no instance holds: each whole one stays when `keep` says so, the others go.
    // Those that stay, newest first.
    static std::vector<Leftover> SortOutIn(const std::string& folder, const std::string& fileName,
                                           const std::function<bool(const Leftover&)>& keep);
};
