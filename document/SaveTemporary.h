#pragma once
// The file a save writes whole before it takes the document's name: "~letter.pn.Xy12Ab" beside
// "letter.pn", so that one a killed save left behind tells whose it is; and the sorting out of
// such leftovers when the document is next opened or saved.

#include <cstdio>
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
        PN_FILE_IDENTITY identity;
    };

    // A new temporary for the file at `path`, in `directory`, open for writing, its name in
    // `temporary`. The process holds it (see _tempfopen) until it takes another name or goes.
    // Null when none can be made.
    static FILE* Create(const char* path, const char* directory, char* temporary, int capacity);

    // The leftovers of killed saves of the file the path leads to (through links). One that does
    // not read as a whole document, or is older than the file, goes; one that another running
    // instance still writes (or is itself looking at) is left alone. The whole ones that stay,
    // newest first: what a killed save had written of edits that never reached the file.
    static std::vector<Leftover> SortOut(const char* path);

    // The newest whole leftover of the file, offered to the person before the file is opened:
    // its path when they take it, else empty (and the file opens as saved; the leftover stays
    // for the next opening until a save of the document makes it old).
    static std::string Offer(const char* path);

private:
    // A temporary's name without the six characters that make it unique: "~letter.pn.".
    static std::string Prefix(const char* fileName);
};
