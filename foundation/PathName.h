#pragma once
// Operations on Shift-JIS paths. They step by whole characters, so a trail byte equal to a
// backslash is never taken for a separator. Separators are the backslash, the slash and the
// drive colon. The helpers that build a path take the capacity of their buffer and fail, leaving
// it as it was, when the result would not fit: a cut path could name another file.

// The text after the last separator; the whole path when there is none.
const char* FindFileNamePart(const char* path);

// The directory of path into destination (empty when the path has no separator); a separator
// directly after the drive colon or at the very start stays. On failure destination is empty.
bool CopyDirectoryPart(char* destination, int capacity, const char* path);

// Replaces the extension of the file-name part of path in place, or adds one.
bool ReplaceExtension(char* path, int capacity, const char* extension);

// Appends path to directory in place with one backslash between; an absolute path replaces it.
bool JoinPath(char* directory, int capacity, const char* path);

bool IsAbsolutePath(const char* path);
bool HasWildcards(const char* text);
bool FileExists(const char* path);
// Whether the path names an existing folder.
bool IsFolder(const char* path);
// Whether the path names an existing file that is neither a folder nor a pipe or device.
bool IsRegularFile(const char* path);
// Whether the path names something other than a regular file: a folder, a pipe, a socket or a
// device. False when nothing is there.
bool IsOtherThanFile(const char* path);

// A leading drive letter changes the current drive, the rest (when any) the current directory.
bool ChangeDriveAndDirectory(const char* path);

// The current directory into a buffer of MAX_PATH bytes.
bool GetCurrentDirectoryName(char* buffer);

// The path in the one spelling Windows gives a full path, in place: "." and ".." resolved by name,
// runs of separators folded into one backslash. The root (drive, server and share, or the leading
// separator) stays, and ".." never climbs above it; a relative path keeps its leading "..".
void CanonicalizePath(char* path);

// The long form of an existing path, built component by component from the end, in its canonical
// spelling.
bool ExpandLongPath(const char* path, char* out, int size);

// The first and the last occurrence of a single-byte character, or null.
const char* FindCharSjis(const char* string, char byte);
const char* FindLastCharSjis(const char* string, char byte);
