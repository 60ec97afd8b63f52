#pragma once
// Program paths are CP932 strings in Windows form; the drive Z: is the host root and both "\"
// and "/" separate. These functions translate at every place the layer touches the host's files.

#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>

namespace pn::kernel {

// A program path to the host's UTF-8 path. Fails for names CP932 cannot decode, for drives
// other than Z:, for UNC paths and for the empty path: callers report such a path as missing.
// Relative paths stay relative to the host's current directory.
bool ToHostPath(std::string_view programPath, std::string& hostPath);

// A host path (made absolute against the current directory) to "Z:\..." form, in the one spelling
// Windows gives a full path: "." and ".." resolved by name, runs of separators folded. Fails when
// a name cannot be spelled in CP932 or holds a backslash, which Windows form would read as a
// separator.
bool ToProgramPath(std::string_view hostPath, std::string& programPath);

// The host folder of the settings files and the registry store: $PENNARIL_HOME, else
// $XDG_CONFIG_HOME/pennaril, else ~/.config/pennaril; created when missing. Read afresh on every
// call so that each test can point it elsewhere. Empty when it cannot be made.
std::string WindowsDirectoryHost();

// The host folder of what the layer keeps only to start faster: $XDG_CACHE_HOME/pennaril, else
// ~/.cache/pennaril; created when missing. Empty when it cannot be made.
std::string CacheDirectoryHost();

// The user's own folder for files that need not outlast the machine's next start: "pennaril-<uid>"
// in $TMPDIR, else in /tmp, created owner-only when missing (unless `make` is false). Empty when it
// cannot be made or is missing, or when what has the name is not a folder of the user's own that
// only the user may enter.
std::string TemporaryDirectoryHost(bool make = true);

// The host path of a settings file: a bare file name lives in the Windows directory, any other
// name is mapped like a program path.
bool SettingsFileHostPath(std::string_view fileName, std::string& hostPath);

// Replaces the whole file or leaves the old one untouched: the bytes go to a new file beside it,
// which is then renamed over the old name. A name that leads to something other than a regular
// file is left as it is, and the call fails. Durable: the bytes are on the disk before the rename;
// a cache, which is only ever read as far as it makes sense, need not wait for that.
bool ReplaceFileWhole(const std::string& hostPath, std::string_view content, bool durable = true);

// The host's current directory; empty when it cannot be read.
std::string HostCurrentDirectory();

// Gives a file made by mkstemp the permissions an ordinary new file gets (0666 less the umask)
// instead of owner-only ones.
void GiveUsualPermissions(int descriptor);

// Opens a file to read from (`hostFlags` holds O_RDONLY or O_RDWR) only when it is a regular file:
// a folder, a pipe, a socket or a device is refused with EACCES at once, without waiting for a
// writer at the other end or ever reading what a device makes up. The descriptor returned blocks
// as usual; -1 with errno set when the file cannot be opened or is refused.
int OpenRegularFile(const std::string& hostPath, int hostFlags, mode_t permission = 0);

// True when something other than a regular file is under the name, where its links lead: a folder,
// a pipe, a socket or a device. Such a node is never written into as a file nor replaced by one.
bool IsOtherThanRegularFile(const std::string& hostPath);

// How a rename over a name ended.
enum class RenameOver {
    Done,
    // A folder, a pipe, a socket or a device is under the name (also through a link); it stays,
    // and so does the file that was to take the name.
    NodeInTheWay,
    // Another file than the one expected, or a later version of it, is under the name; both stay.
    OtherFileInTheWay,
    // The rename failed (errno says why), and nothing changed.
    Failed,
    // The file took the name, but what was under it, which had to stay, could not be put back:
    // it is under the name the file had (and carries no mark of a temporary). Nothing is gone.
    Exchanged,
};

// The file `from` takes the name `to` in one step; a file, a link or nothing under the name goes,
// never a folder, a pipe, a socket or a device, nor, when `expected` is given, another file than
// that one (through links) or that file written since (another size or last write). Where the
// file system exchanges two names in one step, what was under the name is looked at only once it
// has left the name, and put back when it has to stay, so that nothing put there at any moment
// is replaced; elsewhere the look comes right before the rename; should what was put aside fail
// to go back, the two have exchanged names (Exchanged). A temporary's mark is taken off the file
// before it takes the name, and put back when it keeps its own. `placed`, when given, gets what
// the file open as `watched` is right after it took the
// name, before anything else can write it (zeroed when it cannot be looked at). The thing
// replaced, once off the name, lives on only under its other names; a process killed just then
// leaves it under `from`.
RenameOver RenameOverFile(const std::string& from, const std::string& to, const struct stat* expected = nullptr,
                          int watched = -1, struct stat* placed = nullptr);

// The whole file into `content`; false when it cannot be read (content is then empty).
bool ReadFileWhole(const std::string& hostPath, std::string& content);

} // namespace pn::kernel
