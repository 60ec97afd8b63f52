#include "shell/UnwrittenNote.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>

#include "platform/win32/CRuntime.h"

namespace {

using Contents = UnwrittenNote::Contents;
using Entry = UnwrittenNote::Entry;

const char NoteName[] = "unwritten.note";
// The note's whole size, kept from its making on: a write over it never needs room the disk may
// not have. It holds lines "2026/12/25 09:47<tab>title", newest first, then the line
// "+8 2026/12/25 09:40" when some did not fit (how many, and the time of the oldest), then zero
// bytes. A line without a tab was never an entry: earlier versions pass over the count.
constexpr size_t NoteSize = 4096;
constexpr char CountMark = '+';
// Kept free for the count line whenever entries are written.
constexpr size_t CountLineRoom = 48;
constexpr size_t TimeLimit = CountLineRoom - 16;
constexpr int CountLimit = 1000000;
constexpr int NameTaken = 17;

std::string NotePath(const std::string& place)
{
    return place + "\\" + NoteName;
}

// A count line's number and time, added to the note's.
void ParseCount(const std::string& line, Contents& note)
{
    size_t at = 1;
    int count = 0;
    while (at < line.size() && line[at] >= '0' && line[at] <= '9' && count < CountLimit)
        count = count * 10 + (line[at++] - '0');
    note.unlisted = std::min(note.unlisted + count, CountLimit);
    if (count > 0 && at < line.size() && line[at] == ' ')
        note.unlistedSince = line.substr(at + 1);
}

Contents Parse(const std::string& text)
{
    Contents note;
    size_t start = 0;
    while (start < text.size())
    {
        const size_t end = std::min(text.find('\n', start), text.size());
        const size_t tab = text.find('\t', start);
        if (tab < end)
            note.entries.push_back({text.substr(start, tab - start), text.substr(tab + 1, end - tab - 1)});
        else if (text[start] == CountMark)
            ParseCount(text.substr(start, end - start), note);
        start = end + 1;
    }
    return note;
}

// The note's bytes: the newest entries that fit, and the count of the rest.
std::string Compose(const Contents& note)
{
    std::string text;
    size_t kept = 0;
    for (; kept < note.entries.size(); ++kept)
    {
        const std::string line = note.entries[kept].time + "\t" + note.entries[kept].title + "\n";
        if (text.size() + line.size() + CountLineRoom >= NoteSize)
            break;
        text += line;
    }
    const int dropped = int(note.entries.size() - kept);
    const int unlisted = std::min(note.unlisted + dropped, CountLimit);
    if (unlisted > 0)
    {
        // What was counted before is older than every entry; else the oldest entry dropped is.
        const std::string since = note.unlisted > 0 ? note.unlistedSince : note.entries.back().time;
        text += CountMark + std::to_string(unlisted) + " " + since.substr(0, TimeLimit) + "\n";
    }
    text.resize(NoteSize, '\0');
    return text;
}

// The file locked against the other instances while this one reads and writes it, where its file
// system gives locks: else without, since a note written unlocked still keeps this loss.
FILE* Locked(FILE* file)
{
    if (file)
        _locking(_fileno(file), _LK_LOCK, long(NoteSize));
    return file;
}

Contents ReadFrom(FILE* file)
{
    std::string text(NoteSize, '\0');
    text.resize(fread(text.data(), 1, NoteSize, file));
    text.resize(std::min(text.find('\0'), text.size()));
    return Parse(text);
}

// The note read from the open file, changed and written over itself from its start, then the
// file closed: true when what `change` made of it is on the disk (nothing is written when
// `change` answers that it changed nothing).
bool Rewrite(FILE* file, const std::function<bool(Contents&)>& change)
{
    Contents note = ReadFrom(file);
    bool written = true;
    if (change(note))
    {
        const std::string text = Compose(note);
        written = fseek(file, 0, SEEK_SET) == 0 && fwrite(text.data(), 1, text.size(), file) == text.size() &&
                  fflush(file) == 0 && _commit(_fileno(file)) == 0;
    }
    if (fclose(file) != 0)
        written = false;
    return written;
}

// The place's note opened to be written over, locked; null when it has none that can be.
FILE* OpenLocked(const std::string& place)
{
    return Locked(_fopen(NotePath(place).c_str(), "r+b"));
}

// What one place's note holds; nothing when it has none. A note that cannot be written over is
// read without a lock.
Contents ReadNote(const std::string& place)
{
    FILE* file = OpenLocked(place);
    if (!file)
        file = _fopen(NotePath(place).c_str(), "rb");
    if (!file)
        return {};
    Contents note = ReadFrom(file);
    fclose(file);
    return note;
}

// A new note in the place, its folder made when missing, changed as asked. One another instance
// made meanwhile is changed instead.
bool Create(const std::string& place, const std::function<bool(Contents&)>& change)
{
    if (_mkdir(place.c_str()) != 0 && errno != NameTaken)
        return false;
    const std::string path = NotePath(place);
    const int descriptor = _open(path.c_str(), _O_RDWR | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (descriptor < 0)
    {
        FILE* made = errno == NameTaken ? OpenLocked(place) : nullptr;
        return made && Rewrite(made, change);
    }
    FILE* file = Locked(_fdopen(descriptor, "r+b"));
    if (!file)
    {
        _close(descriptor);
        _remove(path.c_str());
        return false;
    }
    bool othersNoted = false;
    // Written whole even when empty: its room is taken now.
    const bool written = Rewrite(file, [&](Contents& note) {
        othersNoted = !note.entries.empty() || note.unlisted > 0;
        change(note);
        return true;
    });
    if (!written && !othersNoted)
        _remove(path.c_str());
    return written;
}

} // namespace

bool UnwrittenNote::Prepare(const std::vector<std::string>& places)
{
    // Only a note that can be written over counts: not a folder in its place, nor a read-only file.
    for (const std::string& place : places)
        if (FILE* note = _fopen(NotePath(place).c_str(), "r+b"))
        {
            fclose(note);
            return true;
        }
    for (const std::string& place : places)
        if (Create(place, [](Contents&) { return false; }))
            return true;
    return false;
}

bool UnwrittenNote::Add(const std::vector<std::string>& places, const std::string& time,
                        const std::vector<std::string>& titles)
{
    std::vector<Entry> added;
    for (std::string title : titles)
    {
        // A file name may hold what separates the note's parts.
        std::replace(title.begin(), title.end(), '\t', ' ');
        std::replace(title.begin(), title.end(), '\n', ' ');
        added.push_back({time, title});
    }
    const auto addTo = [&](Contents& note) {
        note.entries.insert(note.entries.begin(), added.begin(), added.end());
        return true;
    };
    for (const std::string& place : places)
        if (FILE* note = OpenLocked(place))
            if (Rewrite(note, addTo))
                return true;
    for (const std::string& place : places)
        if (Create(place, addTo))
            return true;
    return false;
}

UnwrittenNote::Contents UnwrittenNote::Read(const std::vector<std::string>& places)
{
    Contents all;
    for (const std::string& place : places)
    {
        const Contents noted = ReadNote(place);
        all.entries.insert(all.entries.end(), noted.entries.begin(), noted.entries.end());
        if (noted.unlisted > 0 && (all.unlisted == 0 || noted.unlistedSince < all.unlistedSince))
            all.unlistedSince = noted.unlistedSince;
        all.unlisted += noted.unlisted;
    }
    // The times are written so that their order is that of their text.
    std::stable_sort(all.entries.begin(), all.entries.end(),
                     [](const Entry& a, const Entry& b) { return a.time > b.time; });
    return all;
}

void UnwrittenNote::Forget(const std::vector<std::string>& places, const Contents& told)
{
    int unlistedTold = told.unlisted;
    for (const std::string& place : places)
    {
        FILE* file = OpenLocked(place);
        if (!file)
            continue;
        Rewrite(file, [&](Contents& note) {
            const size_t before = note.entries.size();
            for (const Entry& entry : told.entries)
            {
                const auto same = std::find_if(note.entries.begin(), note.entries.end(), [&](const Entry& noted) {
                    return noted.time == entry.time && noted.title == entry.title;
                });
                if (same != note.entries.end())
                    note.entries.erase(same);
            }
            const int counted = std::min(note.unlisted, unlistedTold);
            note.unlisted -= counted;
            unlistedTold -= counted;
            return note.entries.size() != before || counted > 0;
        });
    }
}
