#include "document/SaveTemporary.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <functional>

#include "document/Document.h"
#include "foundation/PathName.h"
#include "platform/win32/Kernel.h"
#include "platform/win32/Strings.h"
#include "platform/win32/User.h"
#include "shell/PennMsg.h"

namespace {

// The characters a temporary's name has after the file's name and its ".".
constexpr size_t UniqueTail = 6;
const char OfferText[] = "「%s」には、%s に途中で終わった保存の内容が残っています。その内容を開きますか?\n"
                         "「いいえ」では、保存されている内容を開きます。残っている内容は、この文書を次に保存するときに削除されます。";

bool Older(const PN_FILE_IDENTITY& a, const PN_FILE_IDENTITY& b)
{
    return a.lastWriteSeconds != b.lastWriteSeconds ? a.lastWriteSeconds < b.lastWriteSeconds
                                                    : a.lastWriteNanoseconds < b.lastWriteNanoseconds;
}

// Whether a temporary's name may be one made for the file: "~", the file's name or the start of
// it (a long one is cut short), "." and the tail. Only the mark inside tells for sure.
bool NameMayBeFor(const char* name, const std::string& fileName)
{
    const size_t length = std::strlen(name);
    if (!PnIsTemporaryFileName(name))
        return false;
    const size_t given = length - 2 - UniqueTail;
    return fileName.empty() || (given <= fileName.size() && fileName.compare(0, given, name + 1, given) == 0);
}

} // namespace

FILE* SaveTemporary::Create(const char* path, const char* directory, char* temporary, int capacity)
{
    return PnCreateTemporaryFor(directory, FindFileNamePart(path), temporary, capacity);
}

std::vector<SaveTemporary::Leftover> SaveTemporary::SortOutIn(const std::string& folder, const std::string& fileName,
                                                               const std::function<bool(const Leftover&)>& keep)
{
    // The names first: removing changes the folder being read.
    std::vector<std::string> names;
    _finddata_t found;
    const intptr_t search = _findfirst((folder + "~*").c_str(), &found);
    if (search != -1)
    {
        do
        {
            if (!(found.attrib & _A_SUBDIR) && NameMayBeFor(found.name, fileName))
                names.push_back(folder + found.name);
        } while (_findnext(search, &found) == 0);
        _findclose(search);
    }

    std::vector<Leftover> kept;
    for (const std::string& name : names)
    {
        // Only a temporary this program made is its to read or remove: a file a person named
        // alike, a link, another account's file or a file of more names is none. One some
        // instance holds is still being written, or looked at: it is theirs.
        char madeFor[Document::PathCapacity];
        Leftover leftover{name, std::string(), {}};
        FILE* file = PnOpenLeftover(name.c_str(), madeFor, int(sizeof madeFor), &leftover.identity);
        if (!file)
            continue;
        leftover.fileName = madeFor;
        if (fileName.empty() || leftover.fileName == fileName)
        {
            if (Document::ReadsWhole(file) && keep(leftover))
                kept.push_back(leftover);
            else
                PnRemoveLeftover(name.c_str(), file);
        }
        fclose(file);
    }
    std::sort(kept.begin(), kept.end(),
              [](const Leftover& a, const Leftover& b) { return Older(b.identity, a.identity); });
    return kept;
}

std::vector<SaveTemporary::Leftover> SaveTemporary::SortOut(const char* path)
{
    char target[Document::PathCapacity];
    char directory[Document::PathCapacity];
    const DWORD length = GetLinkTargetPathA(path, target, DWORD(sizeof target));
    if (length == 0 || length >= sizeof target || !CopyDirectoryPart(directory, int(sizeof directory), target))
        return {};
    std::string folder = directory;
    if (!folder.empty() && folder.back() != '\\')
        folder += '\\';
    PN_FILE_IDENTITY saved;
    const bool fileThere = PnGetFileIdentity(target, &saved) != FALSE;
    return SortOutIn(folder, FindFileNamePart(target),
                     [&](const Leftover& leftover) { return !(fileThere && Older(leftover.identity, saved)); });
}

void SaveTemporary::SortOutFolder(const char* folder, const std::function<bool(const Leftover&)>& keep)
{
    SortOutIn(std::string(folder) + "\\", std::string(), keep);
}

std::string SaveTemporary::Offer(const char* path)
{
    const std::vector<Leftover> leftovers = SortOut(path);
    if (leftovers.empty())
        return std::string();
    const time_t written = time_t(leftovers.front().identity.lastWriteSeconds);
    std::tm local{};
    localtime_r(&written, &local);
    char shown[32];
    wnsprintfA(shown, int(sizeof shown), "%d/%02d/%02d %02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
               local.tm_mday, local.tm_hour, local.tm_min);
    if (ShowMessageF(OfferText, MB_YESNO | MB_ICONQUESTION, FindFileNamePart(path), shown) != IDYES)
        return std::string();
    return leftovers.front().path;
}
