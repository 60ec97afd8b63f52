#include "shell/RecoveryCopies.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "document/Document.h"
#include "document/DocumentBody.h"
#include "foundation/SjisText.h"
#include "platform/win32/CRuntime.h"
#include "platform/win32/Kernel.h"
#include "platform/win32/Strings.h"
#include "platform/win32/User.h"
#include "shell/DocumentList.h"
#include "shell/Application.h"

namespace {

const char FolderName[] = "recovery";
const char CopyExtension[] = ".pn";
const char CopyPattern[] = "*.pn";
constexpr int NameTries = 1000;
// The box lists this many names, then how many more there are.
constexpr int ListedNames = 20;
constexpr int NameTaken = 17;

std::string Folder()
{
    char settings[Document::PathCapacity];
    const UINT length = GetWindowsDirectoryA(settings, UINT(sizeof settings));
    if (length == 0 || length >= sizeof settings)
        return std::string();
    return std::string(settings) + "\\" + FolderName;
}

// The part of the title the copies are named by: without the "<2>" that tells open documents of
// one name apart, and without the extension the copy gets anyway.
std::string CopyStem(const char* title)
{
    std::string stem = title;
    const size_t open = stem.rfind('<');
    if (open != std::string::npos && open + 2 < stem.size() && stem.back() == '>' &&
        stem.find_first_not_of("0123456789", open + 1) == stem.size() - 1)
        stem.erase(open);
    const size_t extension = sizeof CopyExtension - 1;
    if (stem.size() > extension && lstrcmpiA(stem.c_str() + stem.size() - extension, CopyExtension) == 0)
        stem.erase(stem.size() - extension);
    return stem;
}

// The n-th name a copy may take in the folder, its path short enough to be opened as a document.
std::string CopyPath(const std::string& folder, const std::string& stem, int n)
{
    const std::string number = n > 1 ? "(" + std::to_string(n) + ")" : std::string();
    const int room = Document::PathCapacity - 2 - int(folder.size() + 1 + number.size() + sizeof CopyExtension - 1);
    if (room < 1)
        return std::string();
    std::vector<char> cut(size_t(room) + 1);
    CopyBoundedSjis(cut.data(), stem.c_str(), room + 1);
    return folder + "\\" + cut.data() + number + CopyExtension;
}

// The path of the copy written, or empty when none could be.
std::string WriteCopy(Document* document, const std::string& folder)
{
    const std::string stem = CopyStem(document->GetTitle());
    for (int n = 1; n <= NameTries; ++n)
    {
        const std::string path = CopyPath(folder, stem, n);
        if (path.empty())
            break;
        if (document->WriteCopy(path.c_str()))
            return path;
        if (errno != NameTaken)
            break;
    }
    return std::string();
}

std::string HostPath(const std::string& path)
{
    char host[4096];
    const unsigned length = PnGetHostPathA(path.c_str(), host, unsigned(sizeof host));
    return length > 0 && length < sizeof host ? std::string(host) : path;
}

} // namespace

void WriteRecoveryCopies()
{
    const std::string folder = Folder();
    std::vector<std::string> written;
    int failed = 0;
    for (Document* document = GetFirstDocument(); document; document = document->NextLink())
    {
        if (!document->GetBody()->IsModified())
            continue;
        std::string path;
        if (!folder.empty() && (_mkdir(folder.c_str()) == 0 || errno == NameTaken))
            path = WriteCopy(document, folder);
        if (path.empty())
            ++failed;
        else
            written.push_back(path);
    }
    if (!written.empty())
    {
        std::fprintf(stderr, "Pennaril wrote the unsaved documents as recovery copies:\n");
        for (const std::string& path : written)
            std::fprintf(stderr, "  %s\n", HostPath(path).c_str());
    }
    if (failed > 0)
        std::fprintf(stderr, "Pennaril could not write a recovery copy of %d unsaved document%s; %s lost.\n", failed,
                     failed == 1 ? "" : "s", failed == 1 ? "its edits are" : "their edits are");
    std::fflush(stderr);
}

void ReportRecoveryCopies()
{
    const std::string folder = Folder();
    if (folder.empty())
        return;
    _finddata_t found;
    const intptr_t search = _findfirst((folder + "\\" + CopyPattern).c_str(), &found);
    if (search == -1)
        return;
    std::string names;
    int count = 0;
    do
    {
        if (found.attrib & _A_SUBDIR)
            continue;
        if (++count <= ListedNames)
            names += std::string("\n    ") + found.name;
    } while (_findnext(search, &found) == 0);
    _findclose(search);
    if (count == 0)
        return;
    if (count > ListedNames)
        names += "\n    ほか " + std::to_string(count - ListedNames) + " 個";
    const std::string text = "保存されないまま終わった文書の復旧用ファイルがあります。\n\n" + folder + names +
                             "\n\nファイルを開いて内容を確かめてください。要らなくなったファイルは削除してください。";
    MessageBoxA(MainFrameHandle, text.c_str(), "Pennaril", MB_OK | MB_ICONINFORMATION);
}
