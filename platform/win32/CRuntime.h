#pragma once
// The run-time library's file calls, taking program paths (CP932, Windows form, Z: the host
// root). The bare ISO and POSIX names belong to the host, so every call that takes a path has
// the underscore form here. On failure errno holds the Windows run-time's number (2 ENOENT,
// 13 EACCES, 22 EINVAL, 36 EDEADLOCK, 38 ENAMETOOLONG, ...), never the host's.
// Files are always untranslated: "t" in a mode is accepted and means the same as "b".
// Only a regular file is opened, to read or to write: a folder, a pipe, a socket or a device
// (also through a link) is refused at once with EACCES, a file is never put in the place of one
// (_rename, and the kernel calls below), and _remove removes none.

#include "platform/win32/Kernel.h"
#include "platform/win32/Types.h"

#include <cstdint>
#include <cstdio>
#include <ctime>

// _open flags and permission bits with their Windows values.
#define _O_RDONLY 0x0000
#define _O_WRONLY 0x0001
#define _O_RDWR 0x0002
#define _O_APPEND 0x0008
#define _O_CREAT 0x0100
#define _O_TRUNC 0x0200
#define _O_EXCL 0x0400
#define _O_TEXT 0x4000
#define _O_BINARY 0x8000
#define _S_IREAD 0x0100
#define _S_IWRITE 0x0080

// _lopen modes (the sharing bits are accepted and ignored: the host has no share modes).
#define OF_READ 0x0000
#define OF_WRITE 0x0001
#define OF_READWRITE 0x0002
#define HFILE_ERROR ((HFILE)-1)

// The Windows run-time's number for a host errno value.
int WindowsErrnoFromHost(int hostErrno);

FILE* _fopen(const char* path, const char* mode);
// _fopen with a share mode. The host knows none, so the deny modes are kept only against the
// program's own processes, through the lock each holds on the temporary files it makes
// (_tempfopen): with _SH_DENYRW, _SH_DENYWR or _SH_DENYRD the file is opened only when nobody
// else holds its lock (its maker, this process included, or another such stream), and this stream
// holds it then until closed; otherwise null with errno 13 (EACCES), and the file is left as it is.
#define _SH_DENYRW 0x10
#define _SH_DENYWR 0x20
#define _SH_DENYRD 0x30
#define _SH_DENYNO 0x40
FILE* _fsopen(const char* path, const char* mode, int shareFlag);
int _open(const char* path, int flags, int permission = 0);
int _close(int descriptor);
FILE* _fdopen(int descriptor, const char* mode);
HFILE _lopen(LPCSTR path, int mode);
HFILE _lclose(HFILE file);
// -1 with errno 17 (EEXIST) when the file took the new name but a folder, a pipe, a socket or a
// device it found there could not be put back: that has the old name now.
int _rename(const char* oldPath, const char* newPath);
int _remove(const char* path);
// Mode 0 existence, 2 writing, 4 reading, 6 both. A file counts as writable only when it has a
// write permission bit, like the Windows read-only attribute, whoever runs the program.
int _access(const char* path, int mode);

// A new file with a unique name "<directory>\<prefix>XXXXXX" (six letters and digits), created
// exclusively and opened for untranslated writing; its name goes to `name`. Null (errno set) when
// no file could be made or the name does not fit `nameSize`. The environment is not consulted.
// The process holds the file's lock from its making, past the close of the stream, until the name
// no longer leads to it (it took another name, or was removed: let go at the process's next
// _tempfopen or _remove), a rename of it is refused, or the process ends: another process's
// _fsopen with a deny mode leaves it alone meanwhile, as a file still being written. Where the file
// system gives no locks the file is made without one (and no reader can lock it either); a file
// made and then given up (no descriptor left to hold its lock) is removed.
FILE* _tempfopen(const char* directory, const char* prefix, char* name, int nameSize);
// A new temporary for a save of the file named `fileName` (no folder), made in `directory` as
// _tempfopen makes one, named "~<fileName>.XXXXXX": the file name is cut short, at a character's
// end, where the whole would be longer than the host allows a name. The file carries a mark of
// the program's own temporaries, which names the file in full and which no one gives a file by
// naming it or writing its bytes; the mark goes when the file takes another name (ReplaceFileA,
// MoveFileExA, MoveFileA, _rename) and comes back when such a rename is refused. Where the file
// system keeps no marks the temporary has none, and is never taken for a leftover.
FILE* PnCreateTemporaryFor(const char* directory, const char* fileName, char* name, int nameSize);
// Whether a file name (without its folder) has the form of a temporary's: "~", a name, "." and
// six letters or digits, as "~letter.pn.Xy12Ab". The file dialogs do not list a file of that name
// when it is a temporary the program made (marked as PnOpenLeftover asks).
BOOL PnIsTemporaryFileName(const char* name);

// The descriptor under a stream (also under one a test's write fault wraps).
int _fileno(FILE* stream);
// Hands what the descriptor's file holds to the disk (fsync); -1 with errno on failure. The bytes
// of a stream over it must be flushed first.
int _commit(int descriptor);

// A lock on `size` bytes of the file from the descriptor's position on, against every other
// opening of the file (another process's, or another of this process): held until _LK_UNLCK or
// until the last descriptor of this opening is closed. _LK_LOCK waits up to about ten seconds for
// a lock another holds, then fails with errno 36 (EDEADLOCK); _LK_NBLCK fails at once with 13
// (EACCES). Where the file system gives no locks (a network mount without its lock service),
// -1 with errno 39 (ENOLCK).
#define _LK_UNLCK 0
#define _LK_LOCK 1
#define _LK_NBLCK 2
int _locking(int descriptor, int mode, long size);

// A new folder; -1 with errno 17 (EEXIST) when the name is taken, 2 when the folder above is
// missing.
int _mkdir(const char* path);

// The folder's entries whose names match the last part of `pattern` ("*" any run of characters,
// "?" one character, a double-byte character counting as one), sorted by their bytes. "." and
// ".." are not listed, nor names CP932 cannot spell. _findfirst answers -1 (errno 2) when none
// matches or the folder cannot be read; _findnext answers -1 (errno 2) after the last one.
#define _A_NORMAL 0x00
#define _A_RDONLY 0x01
#define _A_SUBDIR 0x10
struct _finddata_t {
    unsigned attrib;
    time_t time_create;
    time_t time_access;
    time_t time_write;
    unsigned long size;
    char name[260];
};
intptr_t _findfirst(const char* pattern, struct _finddata_t* found);
int _findnext(intptr_t handle, struct _finddata_t* found);
int _findclose(intptr_t handle);

// The host's own spelling of a program path (UTF-8, "/" separators), for what the program writes
// outside its windows. Answers the length without the zero; when the buffer is too small, the
// size needed, nothing written; 0 for a path the host cannot name.
unsigned PnGetHostPathA(const char* path, char* buffer, unsigned size);

int _chdir(const char* path);
// Only drive Z (26) exists; it is always the current drive.
int _chdrive(int drive);
int _getdrive();
// The current directory in Windows form. A null buffer gets one from malloc of at least `size`.
char* _getcwd(char* buffer, int size);

#define INVALID_HANDLE_VALUE ((HANDLE)(LONG_PTR)-1)
#define FILE_ATTRIBUTE_READONLY 0x00000001
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
// A pipe, socket or device node: reading it may wait for ever.
#define FILE_ATTRIBUTE_DEVICE 0x00000040
#define FILE_ATTRIBUTE_NORMAL 0x00000080

struct WIN32_FIND_DATAA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    CHAR cFileName[MAX_PATH];
    CHAR cAlternateFileName[14];
};
typedef WIN32_FIND_DATAA* LPWIN32_FIND_DATAA;

// The entry named by the path's last component, with that name as it is stored. Names are
// matched exactly, as the host's file system does, and "*" and "?" are not expanded.
// INVALID_HANDLE_VALUE when the entry does not exist or its name cannot be spelled in CP932.
HANDLE FindFirstFileA(LPCSTR fileName, LPWIN32_FIND_DATAA findData);
BOOL FindClose(HANDLE findFile);

// Kernel file operations; each sets the last error (GetLastError) when it fails.

// A second name for an existing file. Where the file system has no hard links the error is
// ERROR_NOT_SUPPORTED; an existing new name gives ERROR_ALREADY_EXISTS; a missing file
// ERROR_FILE_NOT_FOUND.
BOOL CreateHardLinkA(LPCSTR newFileName, LPCSTR existingFileName, LPSECURITY_ATTRIBUTES security);
// A copy of the bytes with the permissions, owner and group of the file (the owner and group
// where the process may give them). With failIfExists an existing new name is left alone
// (ERROR_FILE_EXISTS); otherwise a file under it is replaced, and anything else under it stays
// (ERROR_ACCESS_DENIED). A copy that fails midway is removed.
BOOL CopyFileA(LPCSTR existingFileName, LPCSTR newFileName, BOOL failIfExists);

// The file that a name leads to when the name is a symbolic link: the end of the chain of links,
// as a full path with every link in it followed; a name that is no link comes back unchanged. A
// chain that ends at a missing file leads to the name that file would have, when its folder
// exists. Answers the length without the zero; when the buffer is too small, the size needed,
// nothing written; 0 on failure: ERROR_PATH_NOT_FOUND (a missing folder, a name CP932 cannot
// spell), ERROR_CANT_RESOLVE_FILENAME (links that lead round in a circle).
DWORD GetLinkTargetPathA(LPCSTR fileName, LPSTR buffer, DWORD bufferLength);

// What tells one version of a file from another: the volume and the file's number on it, its
// size, its last write to the nanosecond (a file time counts only 100 ns), and the last change of
// the file or its attributes, which no ordinary program can set back: a rewrite that puts the old
// write time back, or that falls within the file system's time resolution, still changes it.
// Giving a file its name or its permissions changes it as well.
struct PN_FILE_IDENTITY {
    uint64_t volume;
    uint64_t fileIndex;
    uint64_t size;
    int64_t lastWriteSeconds;
    uint32_t lastWriteNanoseconds;
    int64_t changeSeconds;
    uint32_t changeNanoseconds;
    friend bool operator==(const PN_FILE_IDENTITY&, const PN_FILE_IDENTITY&) = default;
};

// The identity of the file a name leads to, symbolic links followed. FALSE when there is none:
// ERROR_FILE_NOT_FOUND when nothing is under the name (also when its folder is missing).
BOOL PnGetFileIdentity(LPCSTR fileName, PN_FILE_IDENTITY* identity);

// A temporary the program made and nobody holds, opened to read as _fsopen with _SH_DENYRW opens
// one: only a regular file (the name itself, never where a link leads), the person's own, with no
// other name, that carries the mark of PnCreateTemporaryFor. The name of the file it was made
// for goes to `fileName`, its identity to `identity`. Null with errno 13 (EACCES) for anything
// else, which is none of the program's to read or remove.
FILE* PnOpenLeftover(LPCSTR path, LPSTR fileName, int capacity, PN_FILE_IDENTITY* identity);
// Removes the leftover open as `file` (PnOpenLeftover), as _remove does, while the name still
// leads to it: what has come under the name since stays. -1 with errno 13 when it does not.
int PnRemoveLeftover(LPCSTR path, FILE* file);
// CreateHardLinkA, giving `before` the identity of the existing file right before the link and
// `after` the identity of the new name right after it, which the link has given a new change
// time: whoever meant to link one version tells from `before` whether it was that one, and from
// `after` what that version is now. Each is all zero when it could not be looked at.
BOOL PnCreateHardLinkA(LPCSTR newFileName, LPCSTR existingFileName, PN_FILE_IDENTITY* before,
                       PN_FILE_IDENTITY* after);

#define REPLACEFILE_WRITE_THROUGH 0x00000001
#define REPLACEFILE_IGNORE_MERGE_ERRORS 0x00000002

// The replacement file takes the replaced file's name in one step, so that the name always
// names one of the two, and first takes the replaced file's permissions, and its owner and group
// where the process may give them. A permission that cannot be given fails the call unless
// REPLACEFILE_IGNORE_MERGE_ERRORS. The folder's entry is on the disk when the call returns.
// Only the file whose permissions were taken is replaced, and only a file: what another program
// puts under the name in the meantime stays.
// Errors: ERROR_FILE_NOT_FOUND when there is no replaced file (nothing changed);
// ERROR_ACCESS_DENIED when the replaced name leads to a folder, a pipe, a socket or a device, or
// comes to lead to one (nothing changed);
// ERROR_UNABLE_TO_REMOVE_REPLACED when the permissions could not be given and
// ERROR_UNABLE_TO_MOVE_REPLACEMENT when the rename failed or another file came under the name,
// both files keeping their names;
// ERROR_UNABLE_TO_MOVE_REPLACEMENT_2 when the replacement took the name but what it found there
// and had to leave could not be put back: that has the replacement's old name now (without a
// temporary's mark), and nothing is gone;
// ERROR_WRITE_FAULT when the replacement took the name but the folder's entry could not be
// handed to the disk.
// A backup name is not offered here (ERROR_INVALID_PARAMETER): make the backup first with
// CreateHardLinkA or CopyFileA.
BOOL ReplaceFileA(LPCSTR replacedFileName, LPCSTR replacementFileName, LPCSTR backupFileName, DWORD flags,
                  LPVOID exclude, LPVOID reserved);
// ReplaceFileA without a backup name, which besides gives `placed` the identity of the
// replacement as it was right after it took the name, taken of the file itself: what is under the
// name by the time the call returns, after the folder's sync, may already be another program's.
// Given whenever the replacement took the name (also with ERROR_WRITE_FAULT); all zero, which no
// file has, when the file could not be looked at. Another program's write into it through the
// name before that look leaves the identity it had before the rename, which nothing under the
// name has.
// With `expected`, only that version of the file is replaced: another identity under the name when
// the call begins or right before the rename, or a write into the file during the rename that
// changes its size or last write, leaves both files under their names with
// ERROR_UNABLE_TO_MOVE_REPLACEMENT.
BOOL PnReplaceFileA(LPCSTR replacedFileName, LPCSTR replacementFileName, DWORD flags,
                    const PN_FILE_IDENTITY* expected, PN_FILE_IDENTITY* placed);

#define MOVEFILE_REPLACE_EXISTING 0x00000001
#define MOVEFILE_WRITE_THROUGH 0x00000008

// The file takes the new name in one step, within one volume. MOVEFILE_REPLACE_EXISTING is
// required (ERROR_INVALID_PARAMETER without it): a file under the new name is replaced; a folder,
// a pipe, a socket or a device under it (also through a link) stays, with ERROR_ACCESS_DENIED. With
// MOVEFILE_WRITE_THROUGH the folder's entry is on the disk when the call returns; when the disk
// does not take it, the error is ERROR_WRITE_FAULT and the file has the new name all the same.
BOOL MoveFileExA(LPCSTR existingFileName, LPCSTR newFileName, DWORD flags);
// MoveFileExA, giving `placed` the identity of the moved file as PnReplaceFileA gives it; also
// without MOVEFILE_REPLACE_EXISTING, when the file takes the new name only while nothing has it,
// as MoveFileA does (ERROR_ALREADY_EXISTS otherwise). With MOVEFILE_REPLACE_EXISTING both fail
// with ERROR_UNABLE_TO_MOVE_REPLACEMENT_2 as PnReplaceFileA does (a folder, a pipe, a socket or a
// device that could not be put back under the new name has the old one then).
BOOL PnMoveFileExA(LPCSTR existingFileName, LPCSTR newFileName, DWORD flags, PN_FILE_IDENTITY* placed);

// The file takes the new name in one step, within one volume, only when nothing has that name:
// ERROR_ALREADY_EXISTS otherwise, and nothing changed. ERROR_NOT_SUPPORTED where the file system
// can do neither an exclusive rename nor hard links. The folder's entry is on the disk when the
// call returns; when the disk does not take it, the error is ERROR_WRITE_FAULT and the file has
// the new name all the same.
BOOL MoveFileA(LPCSTR existingFileName, LPCSTR newFileName);

// Whether both paths name one existing file: symbolic links are followed, and the hard links of
// one file are that file. False when either cannot be found.
BOOL PnIsSameFile(LPCSTR first, LPCSTR second);

