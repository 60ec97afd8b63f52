/*
 * Works out program paths in their "Z:" form by text alone and reads host directories into sorted
 * entry lists. Parent and the home and current folder functions all go through Resolve, so their
 * results share its shape, while Components does the splitting for Resolve, NameOf and the name
 * test in Read. Where the host has to be asked, the path first goes through ToHostPath, and one
 * that does not convert counts as missing or unreadable. Nothing is kept between calls.
 */
#include "platform/dialogs/FileFolder.h"

#include "platform/controls/ListItems.h"
#include "platform/dialogs/FilePattern.h"
#include "platform/kernel/HostPath.h"
#include "platform/kernel/TemporaryMark.h"
#include "platform/text/Codepage.h"
#include "platform/win32/CRuntime.h"
#include "platform/win32/Strings.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace pn::dialogs {

namespace {

// Components split at "\" and "/", stepping over double-byte characters (a trail byte may be 0x5C).
std::vector<std::string> Components(const std::string& path)
{
    // Empty parts are kept: "\a\\b" gives "", "a", "", "b", and an empty path gives one empty
    // part. Resolve drops them later.
    std::vector<std::string> parts;
    std::string part;
    for (size_t at = 0; at < path.size(); ++at) {
        BYTE c = BYTE(path[at]);
        if (IsDBCSLeadByte(c) && at + 1 < path.size()) {
            part += path[at];
            part += path[++at];
            continue;
        }
        if (c == '\\' || c == '/') {
            parts.push_back(part);
            part.clear();
            continue;
        }
        part += char(c);
    }
    parts.push_back(part);
    return parts;
}

// The BYTE cast matters: a CP932 byte above 0x7F could otherwise reach isalpha as a negative
// number, which is undefined.
bool HasDrive(const std::string& path) { return path.size() >= 2 && path[1] == ':' && std::isalpha(BYTE(path[0])); }

bool StatOf(const std::string& path, struct stat& info)
{
    std::string host;
    return pn::kernel::ToHostPath(path, host) && stat(host.c_str(), &info) == 0;
}

std::string ProgramFormOf(const std::string& host)
{
    std::string program;
    if (host.empty() || !pn::kernel::ToProgramPath(host, program)) return std::string();
    std::string resolved;
    // Resolving against the root only tidies the absolute path, so separators and dots come out as
    // in typed names.
    return FileFolder::Resolve("Z:\\", program, resolved) ? resolved : std::string();
}

}  // namespace

bool FileFolder::Resolve(const std::string& folder, const std::string& typed, std::string& path)
{
    if (typed.empty()) return false;
    std::string full;
    if (HasDrive(typed)) {
        if (std::toupper(BYTE(typed[0])) != 'Z') return false;
        full = typed.substr(2);
        // "Z:name" is taken from the folder, as the drive's current directory.
        if (full.empty() || (full[0] != '\\' && full[0] != '/')) full = folder.substr(2) + "\\" + full;
    } else if (typed[0] == '\\' || typed[0] == '/') {
        full = typed;
    } else {
        if (!HasDrive(folder)) return false;
        full = folder.substr(2) + "\\" + typed;
    }
    // For folder "Z:\a\b" and typed "..\c", full is "\a\b\..\c": a and b are kept, ".." drops b, c
    // follows, and the result is "Z:\a\c". At the root ".." has nothing to drop and is ignored.
    std::vector<std::string> kept;
    for (const std::string& part : Components(full)) {
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!kept.empty()) kept.pop_back();
            continue;
        }
        kept.push_back(part);
    }
    // path is first written here, after folder and typed have been read, and a false return leaves
    // it as it was.
    path = "Z:";
    if (kept.empty()) path += "\\";
    for (const std::string& part : kept) path += "\\" + part;
    return true;
}

std::string FileFolder::Join(const std::string& folder, const std::string& name)
{
    // The last byte alone proves nothing, since a double-byte character may end in 0x5C. Only the
    // root "Z:\" really ends in a separator, hence the IsRoot test as well.
    if (!folder.empty() && folder.back() == '\\' && IsRoot(folder)) return folder + name;
    return folder + "\\" + name;
}

bool FileFolder::IsRoot(const std::string& folder) { return folder.size() <= 3; }

std::string FileFolder::Parent(const std::string& folder)
{
    std::string parent;
    return Resolve(folder, "..", parent) ? parent : folder;
}

std::string FileFolder::NameOf(const std::string& path)
{
    std::vector<std::string> parts = Components(path);
    return parts.empty() ? std::string() : parts.back();
}

bool FileFolder::IsFolder(const std::string& path)
{
    struct stat info;
    return StatOf(path, info) && S_ISDIR(info.st_mode);
}

bool FileFolder::Exists(const std::string& path)
{
    struct stat info;
    return StatOf(path, info);
}

std::string FileFolder::HomeFolder()
{
    const char* home = std::getenv("HOME");
    return ProgramFormOf(home ? home : "");
}

std::string FileFolder::CurrentFolder() { return ProgramFormOf(pn::kernel::HostCurrentDirectory()); }

bool FileFolder::Read(const std::string& folder, const std::string& patterns, std::vector<Entry>& entries)
{
    entries.clear();
    std::string host;
    if (!pn::kernel::ToHostPath(folder, host)) return false;
    DIR* directory = opendir(host.c_str());
    if (!directory) return false;
    if (host.empty() || host.back() != '/') host += '/';
    while (dirent* found = readdir(directory)) {
        std::string hostName = found->d_name;
        // This also drops the directory's own "." and ".." entries.
        if (hostName.empty() || hostName[0] == '.') continue;
        std::string name;
        if (!pn::text::Utf8ToCp932(hostName, name)) continue;
        // What a killed save left beside the person's files is none of theirs; a file of theirs
        // named alike, a link or a folder is.
        if (PnIsTemporaryFileName(name.c_str()) && pn::kernel::TemporaryMark::IsProgramTemporary(host + hostName))
            continue;
        // A backslash in a host name would read as a separator in program form.
        if (Components(name).size() != 1) continue;
        struct stat info;
        // stat follows links, so a link to a folder is listed as a folder. When stat fails, as for
        // a broken link, the entry is treated as a file and must match the patterns.
        bool isFolder = stat((host + hostName).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        if (!isFolder && !FilePattern::Matches(patterns, name)) continue;
        entries.push_back(Entry{name, isFolder});
    }
    closedir(directory);
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.folder != b.folder) return a.folder;
        int order = pn::controls::ListItems::Compare(a.name, b.name);
        // Names that Compare calls equal are ordered by their bytes, so the order does not depend
        // on how readdir delivered them.
        return order != 0 ? order < 0 : a.name < b.name;
    });
    return true;
}

}  // namespace pn::dialogs
