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

// The characters _tempfopen adds after the prefix.
constexpr size_t UniqueTail = 6;
const char OfferText[] = "「%s」には、%s に途中で終わった保存の内容が残っています。その内容を開きますか?\n"
                         "「いいえ」では、保存されている内容を開きます。";

bool Older(const PN_FILE_IDENTITY& a, const PN_FILE_IDENTITY& b)
{
    return a.lastWriteSeconds != b.lastWriteSeconds ? a.lastWriteSeconds < b.lastWriteSeconds
                                                    : a.lastWriteNanoseconds < b.lastWriteNanoseconds;
}

} // namespace

std::string SaveTemporary::Prefix(const char* fileName)
{
    return std::string("~") + fileName + ".";
}

FILE* SaveTemporary::Create(const char* path, const char* directory, char* temporary, int capacity)
{
    FILE* file = _tempfopen(directory, Prefix(FindFileNamePart(path)).c_str(), temporary, capacity);
    // A name too long for the prefix gets a plain one.
    if (!file)
        file = _tempfopen(directory, "pn", temporary, capacity);
    return file;
}

std::vector<SaveTemporary::Leftover> SaveTemporary::SortOutIn(const std::string& folder, const std::string& prefix,
                                                               bool onlyPrefix,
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
            // The pattern's own "*" or "?" would match more than the one name.
            const size_t length = std::strlen(found.name);
            if (!(found.attrib & _A_SUBDIR) && PnIsTemporaryFileName(found.name) &&
                (onlyPrefix ? length == prefix.size() + UniqueTail : length > prefix.size() + UniqueTail) &&
                std::strncmp(found.name, prefix.c_str(), prefix.size()) == 0)
                names.push_back(folder + found.name);
        } while (_findnext(search, &found) == 0);
        _findclose(search);
    }

    std::vector<Leftover> kept;
    for (const std::string& name : names)
    {
        // A temporary some instance holds is still being written, or looked at: it is theirs.
        FILE* file = _fsopen(name.c_str(), "rb", _SH_DENYRW);
        if (!file)
            continue;
        Leftover leftover{name, name.substr(folder.size() + 1, name.size() - folder.size() - 2 - UniqueTail), {}};
        const bool whole = PnGetFileIdentity(name.c_str(), &leftover.identity) && Document::ReadsWhole(file);
        if (whole && keep(leftover))
            kept.push_back(leftover);
        else
            _remove(name.c_str());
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
    const std::string prefix = Prefix(FindFileNamePart(target));
    PN_FILE_IDENTITY saved;
    const bool fileThere = PnGetFileIdentity(target, &saved) != FALSE;
    return SortOutIn(folder, prefix, true,
                     [&](const Leftover& leftover) { return !(fileThere && Older(leftover.identity, saved)); });
}

void SaveTemporary::SortOutFolder(const char* folder, const std::function<bool(const Leftover&)>& keep)
{
    SortOutIn(std::string(folder) + "\\", "~", false, keep);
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
