#include "shell/RecoveryCopies.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "document/Document.h"
#include "document/DocumentBody.h"
#include "document/SaveTemporary.h"
#include "foundation/SjisText.h"
#include "platform/win32/CRuntime.h"
#include "platform/win32/Kernel.h"
#include "platform/win32/Profile.h"
#include "platform/win32/Strings.h"
#include "platform/win32/User.h"
#include "shell/DocumentList.h"
#include "shell/Application.h"
#include "shell/SettingsFile.h"
#include "shell/UnwrittenNote.h"

namespace {

const char FolderName[] = "recovery";
const char CopyExtension[] = ".pn";
const char CopyPattern[] = "*.pn";
// Where earlier versions noted the documents no copy could be made of: the time and their titles,
// separated by tabs.
const char UnwrittenSection[] = "recovery";
const char UnwrittenKey[] = "unwritten";
constexpr int UnwrittenCapacity = 4096;
// Numbers tried after one title and minute: more than could ever be written in one minute.
constexpr int NameTries = 100000;
// The box lists this many copies of each folder and this many lost documents, then how many more:
// it has to fit a small screen.
constexpr int ListedLines = 10;
constexpr int NameTaken = 17;

// The folders of the settings file and the user's temporary one (without the final "\\"), in the
// order they are tried; the second is made when missing only when it is to be written to.
std::vector<std::string> Folders(bool makeTemporary)
{
    std::vector<std::string> folders;
    char folder[Document::PathCapacity];
    const UINT settings = GetWindowsDirectoryA(folder, UINT(sizeof folder));
    if (settings > 0 && settings < sizeof folder)
        folders.push_back(folder);
    const DWORD temporary = makeTemporary ? GetTempPathA(DWORD(sizeof folder), folder)
                                          : PnFindTempPathA(DWORD(sizeof folder), folder);
    if (temporary > 1 && temporary < sizeof folder)
        folders.push_back(std::string(folder, temporary - 1));
    return folders;
}

// The folders a copy may go to: beside the settings file, then in the user's temporary folder,
// for when the first cannot take it (a file in its place, a read-only or full disk).
std::vector<std::string> Places(bool makeTemporary)
{
    std::vector<std::string> places = Folders(makeTemporary);
    for (std::string& place : places)
        place += std::string("\\") + FolderName;
    return places;
}

// Without a trailing number in the brackets given ("<2>", "(2)"), unless that is all there is.
void DropTrailingNumber(std::string& text, char open, char close)
{
    const size_t at = text.rfind(open);
    if (at != std::string::npos && at > 0 && at + 2 < text.size() && text.back() == close &&
        text.find_first_not_of("0123456789", at + 1) == text.size() - 1)
        text.erase(at);
}

// Without the extension a copy gets anyway, unless that is all there is.
void DropCopyExtension(std::string& text)
{
    const size_t extension = sizeof CopyExtension - 1;
    if (text.size() > extension && lstrcmpiA(text.c_str() + text.size() - extension, CopyExtension) == 0)
        text.erase(text.size() - extension);
}

// The part of the title the copies are named by: without the "<2>" that tells open documents of
// one name apart (a title that is nothing but such a number is the file's own name), and without
// the extension the copy gets anyway.
std::string CopyStem(const char* title)
{
    std::string stem = title;
    DropTrailingNumber(stem, '<', '>');
    DropCopyExtension(stem);
    return stem;
}

std::string TwoDigits(int number)
{
    return std::string(1, char('0' + number / 10 % 10)) + char('0' + number % 10);
}

// "2026-12-25 0947": the minute the copies were made, as their names carry it.
std::string NameStamp(const SYSTEMTIME& time)
{
    return std::to_string(time.wYear) + "-" + TwoDigits(time.wMonth) + "-" + TwoDigits(time.wDay) + " " +
           TwoDigits(time.wHour) + TwoDigits(time.wMinute);
}

// "2026/12/25 09:47": a time as the boxes show it.
std::string ShownTime(int year, int month, int day, int hour, int minute)
{
    return std::to_string(year) + "/" + TwoDigits(month) + "/" + TwoDigits(day) + " " + TwoDigits(hour) + ":" +
           TwoDigits(minute);
}

// The n-th name a copy may take in the folder ("letter 2026-12-25 0947.pn", then with "(2)"), its
// path short enough to be opened as a document: a long title is cut.
std::string CopyPath(const std::string& folder, const std::string& stem, const std::string& stamp, int n)
{
    const std::string tail = " " + stamp + (n > 1 ? "(" + std::to_string(n) + ")" : std::string()) + CopyExtension;
    const int room = Document::PathCapacity - 2 - int(folder.size() + 1 + tail.size());
    if (room < 1)
        return std::string();
    std::vector<char> cut(size_t(room) + 1);
    CopyBoundedSjis(cut.data(), stem.c_str(), room + 1);
    return folder + "\\" + cut.data() + tail;
}

// Tries the names of the document's copy in the folder until one is free and the copy is written
// under it; the path of the copy, or empty when the folder cannot take it.
std::string WriteCopyUnderFreeName(Document* document, const std::string& folder, const std::string& stamp)
{
    if (_mkdir(folder.c_str()) != 0 && errno != NameTaken)
        return std::string();
    const std::string stem = CopyStem(document->GetTitle());
    for (int n = 1; n <= NameTries; ++n)
    {
        const std::string path = CopyPath(folder, stem, stamp, n);
        if (path.empty())
            break;
        // A name seen taken costs no writing of the document.
        if (_access(path.c_str(), 0) == 0)
            continue;
        if (document->WriteCopy(path.c_str()))
            return path;
        if (errno != NameTaken)
            break;
    }
    return std::string();
}

// What a process killed while it wrote a copy left: a whole one becomes the copy it was being
// written as, under the next free name when a later copy has taken that one.
void FinishKilledCopies(const std::string& place)
{
    SaveTemporary::SortOutFolder(place.c_str(), [&](const SaveTemporary::Leftover& leftover) {
        std::string base = leftover.fileName;
        DropCopyExtension(base);
        DropTrailingNumber(base, '(', ')');
        for (int n = 1; n <= NameTries; ++n)
        {
            const std::string path =
                place + "\\" + base + (n > 1 ? "(" + std::to_string(n) + ")" : std::string()) + CopyExtension;
            if (MoveFileA(leftover.path.c_str(), path.c_str()) || GetLastError() != ERROR_ALREADY_EXISTS)
                break;
        }
        return true;
    });
}

std::string HostPath(const std::string& path)
{
    char host[4096];
    const unsigned length = PnGetHostPathA(path.c_str(), host, unsigned(sizeof host));
    return length > 0 && length < sizeof host ? std::string(host) : path;
}

std::vector<std::string> SplitAtTabs(const std::string& text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= text.size())
    {
        const size_t tab = std::min(text.find('\t', start), text.size());
        parts.push_back(text.substr(start, tab - start));
        start = tab + 1;
    }
    return parts;
}

// What an earlier version noted in the settings file, each title with the one time noted.
std::vector<UnwrittenNote::Entry> EarlierUnwrittenNote()
{
    std::vector<char> note(UnwrittenCapacity);
    GetPrivateProfileStringA(UnwrittenSection, UnwrittenKey, "", note.data(), DWORD(note.size()), SettingsFileName);
    const std::vector<std::string> parts = SplitAtTabs(note.data());
    std::vector<UnwrittenNote::Entry> entries;
    for (size_t n = 1; n < parts.size(); ++n)
        if (!parts[n].empty())
            entries.push_back({parts[0], parts[n]});
    return entries;
}

struct FoundCopy
{
    size_t place;
    std::string name;
    time_t written;
};

// The copies in the folders, newest first.
std::vector<FoundCopy> FindCopies(const std::vector<std::string>& places)
{
    std::vector<FoundCopy> copies;
    for (size_t place = 0; place < places.size(); ++place)
    {
        _finddata_t found;
        const intptr_t search = _findfirst((places[place] + "\\" + CopyPattern).c_str(), &found);
        if (search == -1)
            continue;
        do
        {
            if (!(found.attrib & _A_SUBDIR))
                copies.push_back({place, found.name, found.time_write});
        } while (_findnext(search, &found) == 0);
        _findclose(search);
    }
    std::stable_sort(copies.begin(), copies.end(),
                     [](const FoundCopy& a, const FoundCopy& b) { return a.written > b.written; });
    return copies;
}

// The line that ends a list the box had no room for.
std::string MoreLine(int unlisted)
{
    return "\n    ほか " + std::to_string(unlisted) + " 個";
}

std::string ShownTime(time_t time)
{
    std::tm local{};
    localtime_r(&time, &local);
    return ShownTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min);
}

// The lines of the box on the documents no copy could be made of, newest first: under the one
// time when they were lost at one end, else each with its own; those past the first few, and
// those the note had no room for, counted.
std::string UnwrittenText(const UnwrittenNote::Contents& unwritten)
{
    const std::vector<UnwrittenNote::Entry>& entries = unwritten.entries;
    const std::string& newest = entries.empty() ? unwritten.unlistedSince : entries[0].time;
    const bool oneEnd =
        std::all_of(entries.begin(), entries.end(),
                    [&](const UnwrittenNote::Entry& entry) { return entry.time == newest; }) &&
        (unwritten.unlisted == 0 || unwritten.unlistedSince == newest);
    std::string text = oneEnd ? "前回 " + newest + " の終了時に、次の文書の復旧用ファイルを書き込めませんでした。\n"
                              : std::string("終了時に、次の文書の復旧用ファイルを書き込めませんでした (新しい順):\n");
    text += "保存されていなかった変更内容は失われています。\n";
    const size_t listed = std::min(entries.size(), size_t(ListedLines));
    for (size_t n = 0; n < listed; ++n)
        text += "\n    " + (oneEnd ? entries[n].title : entries[n].time + "    " + entries[n].title);
    const int unlisted = int(entries.size() - listed) + unwritten.unlisted;
    if (unlisted > 0)
        text += MoreLine(unlisted);
    return text;
}

} // namespace

void WriteRecoveryCopies()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    const std::string stamp = NameStamp(now);
    const std::vector<std::string> places = Places(true);
    std::vector<std::string> written;
    std::vector<std::string> unwritten;
    for (Document* document = GetFirstDocument(); document; document = document->NextLink())
    {
        if (!document->GetBody()->IsModified())
            continue;
        std::string path;
        for (size_t place = 0; place < places.size() && path.empty(); ++place)
            path = WriteCopyUnderFreeName(document, places[place], stamp);
        if (path.empty())
            unwritten.push_back(document->GetTitle());
        else
            written.push_back(path);
    }
    if (!written.empty())
    {
        std::fprintf(stderr, "Pennaril wrote the unsaved documents as recovery copies:\n");
        for (const std::string& path : written)
            std::fprintf(stderr, "  %s\n", HostPath(path).c_str());
    }
    if (!unwritten.empty())
    {
        const size_t failed = unwritten.size();
        std::fprintf(stderr, "Pennaril could not write a recovery copy of %zu unsaved document%s; %s lost.\n", failed,
                     failed == 1 ? "" : "s", failed == 1 ? "its edits are" : "their edits are");
        // Noted at once, while the program still can: at the next start the box says so, since
        // nobody reads standard error at a log-out or a lost display.
        if (!UnwrittenNote::Add(Folders(true), ShownTime(now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute),
                                unwritten))
            std::fprintf(stderr, "Pennaril could not note them for its next start either.\n");
    }
    std::fflush(stderr);
}

void ReportRecoveryCopies()
{
    // Made while there is room, for a loss at a full disk to be written over in place. The
    // temporary folder is looked in only when it is there, and made only when the first cannot
    // take the note.
    const std::vector<std::string> noteFolders = Folders(false);
    if (!UnwrittenNote::Prepare(noteFolders))
        UnwrittenNote::Prepare(Folders(true));
    UnwrittenNote::Contents unwritten = UnwrittenNote::Read(noteFolders);
    const std::vector<UnwrittenNote::Entry> earlier = EarlierUnwrittenNote();
    unwritten.entries.insert(unwritten.entries.end(), earlier.begin(), earlier.end());
    const std::vector<std::string> places = Places(false);
    for (const std::string& place : places)
        FinishKilledCopies(place);
    const std::vector<FoundCopy> copies = FindCopies(places);
    // The newest copies wherever they are, under their folders (the folder of the newest first);
    // the rest are counted under theirs.
    std::vector<size_t> folders;
    for (const FoundCopy& copy : copies)
        if (std::find(folders.begin(), folders.end(), copy.place) == folders.end())
            folders.push_back(copy.place);
    std::string listed;
    for (size_t place : folders)
    {
        listed += "\n" + places[place];
        int unlisted = 0;
        for (size_t n = 0; n < copies.size(); ++n)
        {
            if (copies[n].place != place)
                continue;
            if (n < size_t(ListedLines))
                listed += "\n    " + ShownTime(copies[n].written) + "    " + copies[n].name;
            else
                ++unlisted;
        }
        if (unlisted > 0)
            listed += MoreLine(unlisted);
        listed += "\n";
    }
    const bool lost = !unwritten.entries.empty() || unwritten.unlisted > 0;
    if (!lost && listed.empty())
        return;
    std::string text;
    if (lost)
        text = UnwrittenText(unwritten);
    if (!listed.empty())
    {
        if (!text.empty())
            text += "\n\n";
        text += "保存されないまま終わった文書の復旧用ファイルがあります (新しい順):\n" + listed +
                "\nファイルを開いて内容を確かめてください。要らなくなったファイルは削除してください。";
    }
    MessageBoxA(MainFrameHandle, text.c_str(), "Pennaril",
                MB_OK | (lost ? MB_ICONEXCLAMATION : MB_ICONINFORMATION));
    // Said once: the next start tells only of what happens meanwhile.
    UnwrittenNote::Forget(noteFolders, unwritten);
    if (!earlier.empty())
        WritePrivateProfileStringA(UnwrittenSection, nullptr, nullptr, SettingsFileName);
}
