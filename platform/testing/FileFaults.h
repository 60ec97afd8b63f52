#pragma once
// Failure switches of the run-time file calls, for tests of the program's save paths: a disk
// that fills up, a rename that is refused. Only tests call these; the program never does.

#include <functional>

namespace pn::testing {

// Files opened for writing from now on (_fopen with "w" or "a", _tempfopen), and the new files
// that replace the settings files and the registry store, accept this many bytes in all: a full
// disk. The write that passes the budget fails with ENOSPC, at whichever flush or close hands the
// bytes down. Bytes written over a file's own in place ("r+") need no new room and are not
// counted. A negative budget switches the fault off for files opened later.
void FailFileWritesAfter(long bytes);
// The nth rename from now on (1 the next one: a call of _rename, or the rename inside
// ReplaceFileA) fails with EACCES and changes nothing.
void FailRename(int nth);
// The nth call of _remove from now on fails with EACCES and changes nothing.
void FailRemove(int nth);
// The nth folder sync from now on (the one ReplaceFileA, and MoveFileExA with
// MOVEFILE_WRITE_THROUGH, make after their rename) fails, the rename being done: a disk that did
// not take the folder's new entry.
void FailFolderSync(int nth);
// The nth opening of a folder to sync it from now on fails with the host error given (EIO, EACCES,
// ...), as it does on a disk that cannot be read or in a folder the process may not read.
void FailFolderOpen(int nth, int hostErrno);
// The nth call of _access from now on fails with the host error given, whatever the file is: an
// I/O error (EIO) of a disk that cannot be read, a file system that is read-only (EROFS).
void FailAccess(int nth, int hostErrno);
// CreateHardLinkA, and the link MoveFileA makes where it has no exclusive rename, fail with
// ERROR_NOT_SUPPORTED, as on a file system without hard links.
void RefuseHardLinks(bool refuse);
// The renames that may not replace or that exchange two names (RENAME_NOREPLACE,
// RENAME_EXCHANGE) fail with EINVAL, as on a file system that has neither: MoveFileA then makes
// its new name as a hard link, and the calls that replace a file look at what is under the name
// just before the rename.
void RefuseRenameFlags(bool refuse);
// Every file lock from now on (flock, and _locking with ENOLCK) fails with the host error given
// (ENOLCK, EOPNOTSUPP), as on a file system that gives none; 0 gives them again.
void RefuseFileLocks(int hostErrno);
// The nth exchange from now on that puts back what a rename found under the name and had to
// leave there fails with the host error given (EIO, EPERM), as on a disk that fails or a file
// made immutable meanwhile: the renamed file keeps the name, and what was there the other's.
void FailExchangeBack(int nth, int hostErrno);
// The nth step from now on that changes the files (a call of _tempfopen, _commit, _rename,
// _remove, CreateHardLinkA, CopyFileA, MoveFileExA or MoveFileA, each of the two steps of
// ReplaceFileA: giving the permissions and the rename, and the folder's sync after the rename of
// ReplaceFileA or of MoveFileExA with MOVEFILE_WRITE_THROUGH) kills the process with SIGKILL
// before it acts: what the files look like when the process dies there. Meant for a child process
// of the test.
void KillBeforeFileStep(int nth);
// Before the nth of those steps from now on, the action runs, once: what another program does at
// that moment of a save (the step before _commit has the temporary file written, for one).
void WhenFileStep(int nth, std::function<void()> action);
// Once, right after a replacement of one version (PnReplaceFileA with the version given) found
// that version still under the name, the action runs before the rename: what another program
// does in the moment no look can cover.
void WhenVersionConfirmed(std::function<void()> action);
// A file whose owner has no read permission is refused to every reader (_access asking for
// reading, the opening of a file to read) with EACCES, as it is to a process without privilege:
// a test that runs as the super-user then meets it as a person does.
void HonourReadPermission(bool honour);
void ResetFileFaults();

}  // namespace pn::testing
