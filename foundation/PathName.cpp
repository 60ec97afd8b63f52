/*
 * Splits, joins and normalizes path strings in the caller's buffers and asks the file system what
 * a path names. FindLastSeparator decides where a file name begins, RootLength where the part ends
 * that no step may cut away. ExpandLongPath needs both: it canonicalizes a private copy and then
 * looks up its components from the last to the first.
 */
#include "foundation/PathName.h"

#include <cstring>
#include <vector>

#include "platform/win32/CRuntime.h"
#include "platform/win32/Strings.h"

namespace {

bool IsSeparator(char c)
{
    return c == '\\' || c == '/' || c == ':';
}
bool IsSlash(char c)
{
    return c == '\\' || c == '/';
}
bool IsDriveLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool HasDrive(const char* path)
{
    return IsDriveLetter(path[0]) && path[1] == ':';
}

// The last separator of path, or null.
const char* FindLastSeparator(const char* path)
{
    const char* last = nullptr;
    // CharNextA follows the process's ANSI code page; under code page 932 it steps over the trail
    // byte 0x5C together with its lead byte.
    for (const char* p = path; *p != 0; p = CharNextA(p))
    {
        if (IsSeparator(*p))
            last = p;
    }
    return last;
}

// The length of the directory part of path, as CopyDirectoryPart keeps it.
int DirectoryLength(const char* path)
{
    const char* separator = FindLastSeparator(path);
    if (separator == nullptr)
        return 0;
    // A colon cannot be a trail byte, so the byte before a slash tells whether it follows the drive.
    bool keep = *separator == ':' || separator == path || separator[-1] == ':';
    // The separator is counted only where dropping it would change the meaning: "C:\a" gives 3 for
    // "C:\", while "C:\dir\a" gives 6 for "C:\dir".
    return static_cast<int>(separator - path) + (keep ? 1 : 0);
}

bool EndsWithBackslash(const char* text)
{
    const char* end = text + strlen(text);
    return end != text && *CharPrevA(text, end) == '\\';
}

// The root of an absolute or drive-relative path: "\\server\share", "D:", "" (for "\" and relative
// paths); rooted when a separator follows it.
int RootLength(const char* path, bool* rooted)
{
    int length = 0;
    if (IsSlash(path[0]) && IsSlash(path[1]))
    {
        // For "\\server\share\x" the first round stops at 8; the second steps over that slash and
        // stops at 14, the length of the root.
        const char* p = path + 2;
        for (int component = 0; component < 2; ++component)
        {
            if (component == 1)
            {
                if (!IsSlash(*p))
                    break;
                ++p;
            }
            while (*p != 0 && !IsSlash(*p))
                p = CharNextA(p);
        }
        length = static_cast<int>(p - path);
    }
    else if (HasDrive(path))
    {
        length = 2;
    }
    *rooted = IsSlash(path[length]);
    return length;
}

// The attributes of what the path names; false when nothing is there.
bool FindAttributes(const char* path, DWORD* attributes)
{
    WIN32_FIND_DATAA found;
    // A path with wildcards is answered for the first entry that matches.
    HANDLE search = FindFirstFileA(path, &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    FindClose(search);
    *attributes = found.dwFileAttributes;
    return true;
}

} // namespace

const char* FindFileNamePart(const char* path)
{
    const char* separator = FindLastSeparator(path);
    // A path that ends in a separator gives an empty name, not null.
    return separator != nullptr ? separator + 1 : path;
}

bool CopyDirectoryPart(char* destination, int capacity, const char* path)
{
    if (capacity <= 0)
        return false;
    int length = DirectoryLength(path);
    if (length + 1 > capacity)
    {
        destination[0] = 0;
        return false;
    }
    memmove(destination, path, length);
    destination[length] = 0;
    return true;
}

bool ReplaceExtension(char* path, int capacity, const char* extension)
{
    if (*extension == '.')
        ++extension;
    // Only the name is searched, so the dot in "a.b\c" is not taken for an extension and the new
    // one is appended.
    char* name = const_cast<char*>(FindFileNamePart(path));
    char* point = const_cast<char*>(FindLastCharSjis(name, '.'));
    size_t stem = point != nullptr ? static_cast<size_t>(point - path) : strlen(path);
    size_t extensionLength = strlen(extension);
    // "C:\a.c" with "txt" has stem 4 and needs 4 + 1 + 3 + 1 = 9 bytes, counting the dot and the
    // terminator.
    if (stem + 1 + extensionLength + 1 > static_cast<size_t>(capacity))
        return false;
    path[stem] = '.';
    memmove(path + stem + 1, extension, extensionLength + 1);
    return true;
}

bool JoinPath(char* directory, int capacity, const char* path)
{
    size_t pathLength = strlen(path);
    if (IsAbsolutePath(path))
    {
        if (pathLength + 1 > static_cast<size_t>(capacity))
            return false;
        memmove(directory, path, pathLength + 1);
        return true;
    }
    size_t length = strlen(directory);
    // An empty directory gets no backslash, which would turn a relative path into a rooted one.
    bool separator = length != 0 && !EndsWithBackslash(directory);
    if (length + (separator ? 1 : 0) + pathLength + 1 > static_cast<size_t>(capacity))
        return false;
    if (separator)
        directory[length++] = '\\';
    memmove(directory + length, path, pathLength + 1);
    return true;
}

bool IsAbsolutePath(const char* path)
{
    if (HasDrive(path))
        path += 2;
    // "C:x" depends on the current directory of its drive and so is not absolute; "\x" is,
    // although it names no drive.
    return IsSlash(*path);
}

bool HasWildcards(const char* text)
{
    return FindCharSjis(text, '*') != nullptr || FindCharSjis(text, '?') != nullptr;
}

bool FileExists(const char* path)
{
    // The test opens the file, so a folder or a file that cannot be opened for reading gives
    // false.
    HFILE file = _lopen(path, OF_READ);
    if (file == HFILE_ERROR)
        return false;
    _lclose(file);
    return true;
}

bool IsRegularFile(const char* path)
{
    DWORD attributes = 0;
    return FindAttributes(path, &attributes) && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

bool IsOtherThanFile(const char* path)
{
    DWORD attributes = 0;
    return FindAttributes(path, &attributes) && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0;
}

bool IsFolder(const char* path)
{
    DWORD attributes = 0;
    return FindAttributes(path, &attributes) && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool ChangeDriveAndDirectory(const char* path)
{
    bool ok = true;
    if (HasDrive(path))
    {
        // _chdrive counts from 1 for A: 'c' becomes 'C' and then 3.
        char letter = path[0] >= 'a' ? static_cast<char>(path[0] - 'a' + 'A') : path[0];
        ok = _chdrive(letter - 'A' + 1) == 0;
        path += 2;
    }
    // The drive is changed first because the rest no longer names it and is resolved against the
    // current drive.
    if (*path != 0)
        ok = _chdir(path) == 0 && ok;
    return ok;
}

bool GetCurrentDirectoryName(char* buffer)
{
    if (_getcwd(buffer, MAX_PATH) != nullptr)
        return true;
    buffer[0] = 0;
    return false;
}

void CanonicalizePath(char* path)
{
    bool rooted = false;
    const int rootLength = RootLength(path, &rooted);
    // This is read before the text is rewritten. For an empty path CharPrevA stays at the start
    // and gives the terminator.
    const bool endsInSeparator = IsSlash(*CharPrevA(path, path + strlen(path)));
    const char* in = path + rootLength;
    // The rewrite can work in place because no component lands beyond where it was read: each
    // keeps its length, and each backslash written stands for at least one separator read.
    char* out = path + rootLength;
    if (rooted)
        *out++ = '\\';
    char* const base = out;
    // Where each kept component starts, so that ".." can take the last one back.
    std::vector<char*> starts;
    size_t climbs = 0; // leading ".." of a relative path, which nothing can resolve
    while (*in != 0)
    {
        while (IsSlash(*in))
            ++in;
        if (*in == 0)
            break;
        const char* end = in;
        while (*end != 0 && !IsSlash(*end))
            end = CharNextA(end);
        const size_t length = size_t(end - in);
        const bool dot = length == 1 && in[0] == '.';
        const bool dotDot = length == 2 && in[0] == '.' && in[1] == '.';
        // The first entries of starts, climbs in number, are kept ".." and must not be taken back.
        // In "..\a\..\b" the second ".." removes a because 2 > 1, which leaves "..\b".
        if (dotDot && starts.size() > climbs)
        {
            out = starts.back();
            starts.pop_back();
            if (out > base)
                --out; // the separator before it
        }
        else if (!dot && !(dotDot && rooted))
        {
            // Names come here, and so does a ".." that an unrooted path cannot resolve. Under a
            // root such a ".." is dropped: "C:\..\a" becomes "C:\a".
            if (out > base)
                *out++ = '\\';
            starts.push_back(out);
            memmove(out, in, length);
            out += length;
            if (dotDot)
                ++climbs;
        }
        in = end;
    }
    // With no component left the root already has its backslash, so "C:\a\..\" ends as "C:\".
    if (endsInSeparator && out > base)
        *out++ = '\\';
    *out = 0;
}

// FindFirstFileA gives the long name of the last component only, so the path is looked up, cut by
// one component and looked up again until the root is left. A component that is not found fails
// the whole call.
bool ExpandLongPath(const char* path, char* out, int size)
{
    char work[MAX_PATH];
    if (strlen(path) + 1 > sizeof work || size <= 0)
        return false;
    memcpy(work, path, strlen(path) + 1);
    CanonicalizePath(work);
    const size_t pathLength = strlen(work);
    bool rooted = false;
    int rootLength = RootLength(work, &rooted);
    int rootEnd = rootLength + (rooted ? 1 : 0);

    // The found names, last component first.
    char names[MAX_PATH];
    int namesLength = 0;
    int length = static_cast<int>(pathLength);
    while (length > rootEnd)
    {
        // FindFirstFileA fails on a path ending in a backslash. The CharPrevA test keeps a trail
        // byte from being cut off its character.
        while (length > rootEnd && IsSlash(work[length - 1]) &&
               CharPrevA(work, work + length) == work + length - 1)
        {
            work[--length] = 0; // a trailing separator names no component
        }
        if (length <= rootEnd)
            break;
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA(work, &found);
        if (search == INVALID_HANDLE_VALUE)
            return false;
        FindClose(search);
        int nameLength = static_cast<int>(strlen(found.cFileName));
        if (namesLength + nameLength + 1 > static_cast<int>(sizeof names))
            return false;
        memcpy(names + namesLength, found.cFileName, nameLength + 1);
        namesLength += nameLength + 1;
        // In "C:\LONGNA~1\A.TXT" the name starts at 12, so length becomes 11 and "C:\LONGNA~1" is
        // next. There the name starts at 3, which is rootEnd, and the loop ends.
        const char* name = FindFileNamePart(work);
        length = static_cast<int>(name - work);
        if (length > rootEnd)
            --length; // the separator before the name
        work[length] = 0;
    }

    // Root, then the names in path order, each joined with a backslash.
    int outLength = rootLength;
    if (outLength + 1 > size)
        return false;
    memcpy(out, work, rootLength);
    bool first = true;
    for (int end = namesLength; end > 0;)
    {
        // end stands just behind a terminator. With "A.TXT" and "Long name" stored, end is 16,
        // start becomes 6 and the length is 9; the next round takes "A.TXT" from 0.
        int start = end - 1;
        while (start > 0 && names[start - 1] != 0)
            --start;
        int nameLength = end - 1 - start;
        bool separator = !first || rooted;
        if (outLength + (separator ? 1 : 0) + nameLength + 1 > size)
            return false;
        if (separator)
            out[outLength++] = '\\';
        memcpy(out + outLength, names + start, nameLength);
        outLength += nameLength;
        first = false;
        end = start;
    }
    // No name was written, so the root still lacks its separator: "C:\" needs 2 + 2 = 4 bytes.
    if (first && rooted)
    {
        if (outLength + 2 > size)
            return false;
        out[outLength++] = '\\';
    }
    out[outLength] = 0;
    return true;
}

const char* FindCharSjis(const char* string, char byte)
{
    for (const char* p = string; *p != 0; p = CharNextA(p))
    {
        if (*p == byte)
            return p;
    }
    return nullptr;
}

const char* FindLastCharSjis(const char* string, char byte)
{
    const char* last = nullptr;
    for (const char* p = string; *p != 0; p = CharNextA(p))
    {
        if (*p == byte)
            last = p;
    }
    return last;
}
