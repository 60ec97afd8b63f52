#include "shell/CommandLine.h"

#include <cstring>

#include "document/Document.h"
#include "foundation/PathName.h"
#include "platform/win32/User.h"
#include "shell/DocumentList.h"
#include "shell/PennMsg.h"

namespace {

// Longer options first: "/p" would take the start of "/print".
const char* const Options[] = {"/d", "/print", "/p"};

constexpr int PathBufferSize = 261;

bool StartsArgument(const char* at)
{
    if (at[0] == 0)
        return false;
    if (at[0] == '\\' && at[1] == '\\')
        return true;
    return at[1] == ':';
}

const char* SkipBlanks(const char* at)
{
    while (*at == ' ')
        ++at;
    return at;
}

// The path of one argument in its full long form; false when the joined path does not fit.
bool FullPath(const std::string& argument, char* path)
{
    char joined[PathBufferSize];
    if (argument.size() >= sizeof joined)
        return false;
    std::memcpy(joined, argument.c_str(), argument.size() + 1);
    if (!IsAbsolutePath(joined))
    {
        if (!GetCurrentDirectoryName(joined) || !JoinPath(joined, int(sizeof joined), argument.c_str()))
            return false;
    }
    // One file has one spelling, so that it is found among the open documents whichever way in.
    CanonicalizePath(joined);
    // A name that does not exist keeps the user's spelling, so the failed open names it.
    if (!ExpandLongPath(joined, path, PathBufferSize))
        std::memcpy(path, joined, std::strlen(joined) + 1);
    return true;
}

} // namespace

void SplitCommandLine(const char* text, const std::function<void(const std::string&)>& file)
{
    const char* at = SkipBlanks(text);
    while (*at)
    {
        bool option = false;
        for (const char* name : Options)
        {
            const size_t length = std::strlen(name);
            if (std::strncmp(at, name, length) == 0)
            {
                at = SkipBlanks(at + length);
                option = true;
                break;
            }
        }
        if (option)
            continue;
        const char* end = at;
        while (*end && !(*end == ' ' && StartsArgument(end + 1)))
            ++end;
        // Windows drops the blanks at the end of a name; so do we.
        const char* last = end;
        while (last > at && last[-1] == ' ')
            --last;
        file(std::string(at, last));
        at = *end ? end + 1 : end;
    }
}

bool ParseCommandLine(const char* text)
{
    bool processed = false;
    SplitCommandLine(text, [&](const std::string& argument) {
        processed = true;
        char path[PathBufferSize];
        if (!FullPath(argument, path))
        {
            // Never cut into another name: the argument is reported as a file that cannot be opened.
            MessageBeep(MB_OK);
            ShowMessageF("「%s」のオープンに失敗しました。", MB_ICONEXCLAMATION, FindFileNamePart(argument.c_str()));
            return;
        }
        AddDocument(Document::Open(path));
        RememberRecentFile(path);
    });
    return processed;
}
