/*
 * Makes folders, lists folder entries by wildcard and tells a path's host form, all for callers
 * that pass program paths in code page 932. A listing reads the whole folder at the first call and
 * keeps the matching names in a heap record, whose address is the handle. Later calls walk that
 * snapshot, looking up each entry's attributes only when its turn comes. The caller owns the
 * handle until it closes it, and must not use it afterwards.
 */
#include "platform/win32/CRuntime.h"

#include "platform/kernel/HostPath.h"
#include "platform/text/Codepage.h"
#include "platform/win32/Strings.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr int kWinENOENT = 2;

struct FolderSearch {
    std::string hostFolder;
    std::vector<std::string> names;
    size_t next = 0;
};

// A lead byte right before the terminator counts as one byte, so stepping by this length never
// jumps over the end of the text.
size_t CharacterLength(const char* text)
{
    return IsDBCSLeadByte(BYTE(text[0])) && text[1] != 0 ? 2 : 1;
}

bool Matches(const char* pattern, const char* name)
{
    if (*pattern == 0)
        return *name == 0;
    if (*pattern == '*') {
        // The star tries each remainder of the name, the empty one last: "a*c" on "abc" fails at
        // "bc" and succeeds at "c".
        for (const char* rest = name;; rest += CharacterLength(rest)) {
            if (Matches(pattern + 1, rest))
                return true;
            if (*rest == 0)
                return false;
        }
    }
    if (*name == 0)
        return false;
    const size_t nameLength = CharacterLength(name);
    if (*pattern == '?')
        return Matches(pattern + 1, name + nameLength);
    // Bytes are compared exactly, so case matters.
    const size_t patternLength = CharacterLength(pattern);
    return patternLength == nameLength && std::memcmp(pattern, name, nameLength) == 0 &&
           Matches(pattern + patternLength, name + nameLength);
}

// The entry named at the search's place into `found`; false when it went meanwhile.
bool Describe(const FolderSearch& search, const std::string& name, _finddata_t* found)
{
    std::string hostName;
    struct stat info;
    // The name goes back to UTF-8 for the host; a link whose target is missing fails here too.
    if (!pn::text::Cp932ToUtf8(name, hostName) || stat((search.hostFolder + "/" + hostName).c_str(), &info) != 0)
        return false;
    std::memset(found, 0, sizeof *found);
    found->attrib = (S_ISDIR(info.st_mode) ? _A_SUBDIR : 0) | ((info.st_mode & 0222) == 0 ? _A_RDONLY : 0);
    // stat gives no creation time, so the last write stands in for it.
    found->time_create = info.st_mtime;
    found->time_access = info.st_atime;
    found->time_write = info.st_mtime;
    found->size = S_ISDIR(info.st_mode) ? 0 : static_cast<unsigned long>(info.st_size);
    std::memcpy(found->name, name.c_str(), name.size() + 1);
    return true;
}

bool Next(FolderSearch* search, _finddata_t* found)
{
    // The place advances before the look, so an entry that has vanished is passed over once and
    // not tried again.
    while (search->next < search->names.size())
        if (Describe(*search, search->names[search->next++], found))
            return true;
    return false;
}

}  // namespace

int _mkdir(const char* path)
{
    std::string host;
    if (path == nullptr || !pn::kernel::ToHostPath(path, host)) {
        errno = kWinENOENT;
        return -1;
    }
    if (mkdir(host.c_str(), 0777) != 0) {
        errno = WindowsErrnoFromHost(errno);
        return -1;
    }
    return 0;
}

intptr_t _findfirst(const char* pattern, _finddata_t* found)
{
    errno = kWinENOENT;
    if (pattern == nullptr || found == nullptr)
        return -1;
    const char* last = pattern;
    // Whole characters are stepped over because the second byte of a double-byte one may equal a
    // backslash, as in 0x95 0x5C.
    for (const char* p = pattern; *p; p += CharacterLength(p))
        if (*p == '\\' || *p == '/')
            last = p + 1;
    std::string folder(pattern, size_t(last - pattern));
    if (folder.empty())
        folder = ".";
    auto* search = new (std::nothrow) FolderSearch;
    if (search == nullptr || !pn::kernel::ToHostPath(folder, search->hostFolder)) {
        delete search;
        return -1;
    }
    DIR* directory = opendir(search->hostFolder.c_str());
    if (directory == nullptr) {
        delete search;
        return -1;
    }
    while (dirent* entry = readdir(directory)) {
        std::string name;
        // A name must leave room for its terminator, which the unchecked copy in Describe relies
        // on.
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0 ||
            !pn::text::Utf8ToCp932(entry->d_name, name) || name.size() >= sizeof found->name)
            continue;
        if (Matches(last, name.c_str()))
            search->names.push_back(name);
    }
    closedir(directory);
    // readdir promises no order; sorting gives byte order.
    std::sort(search->names.begin(), search->names.end());
    if (!Next(search, found)) {
        delete search;
        return -1;
    }
    errno = 0;
    return reinterpret_cast<intptr_t>(search);
}

int _findnext(intptr_t handle, _finddata_t* found)
{
    if (handle == -1 || handle == 0 || found == nullptr || !Next(reinterpret_cast<FolderSearch*>(handle), found)) {
        errno = kWinENOENT;
        return -1;
    }
    return 0;
}

int _findclose(intptr_t handle)
{
    if (handle == -1 || handle == 0) {
        errno = kWinENOENT;
        return -1;
    }
    delete reinterpret_cast<FolderSearch*>(handle);
    return 0;
}

unsigned PnGetHostPathA(const char* path, char* buffer, unsigned size)
{
    std::string host;
    if (path == nullptr || !pn::kernel::ToHostPath(path, host) || host.empty())
        return 0;
    // For a host path of 10 bytes, size 10 writes nothing and returns 11, while size 11 copies it
    // and returns 10.
    if (buffer == nullptr || host.size() + 1 > size)
        return unsigned(host.size() + 1);
    std::memcpy(buffer, host.c_str(), host.size() + 1);
    return unsigned(host.size());
}
