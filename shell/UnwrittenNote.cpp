#include "shell/UnwrittenNote.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/win32/CRuntime.h"

namespace {

const char NoteName[] = "unwritten.note";
// The note's whole size, kept from its making on: a write over it never needs room the disk may
// not have. It holds lines "2026/12/25 09:47<tab>title", then zero bytes.
constexpr size_t NoteSize = 4096;
constexpr int NameTaken = 17;

std::string NotePath(const std::string& place)
{
    return place + "\\" + NoteName;
}

std::vector<UnwrittenNote::Entry> Parse(const std::string& text)
{
    std::vector<UnwrittenNote::Entry> entries;
    size_t start = 0;
    while (start < text.size())
    {
        const size_t end = std::min(text.find('\n', start), text.size());
        const size_t tab = text.find('\t', start);
        if (tab < end)
            entries.push_back({text.substr(start, tab - start), text.substr(tab + 1, end - tab - 1)});
        start = end + 1;
    }
    return entries;
}

// What one place's note holds; nothing when it has none.
std::vector<UnwrittenNote::Entry> ReadNote(const std::string& place)
{
    FILE* file = _fopen(NotePath(place).c_str(), "rb");
    if (!file)
        return {};
    std::string text(NoteSize, '\0');
    text.resize(fread(text.data(), 1, NoteSize, file));
    fclose(file);
    text.resize(std::min(text.find('\0'), text.size()));
    return Parse(text);
}

// The whole note over the file from its start, on the disk when this returns true.
bool WriteNote(FILE* file, const std::vector<UnwrittenNote::Entry>& entries)
{
    std::string text;
    for (const UnwrittenNote::Entry& entry : entries)
    {
        const std::string line = entry.time + "\t" + entry.title + "\n";
        // The oldest that do not fit are dropped.
        if (text.size() + line.size() < NoteSize)
            text += line;
    }
    text.resize(NoteSize, '\0');
    bool written = fwrite(text.data(), 1, text.size(), file) == text.size() && fflush(file) == 0 &&
                   _commit(_fileno(file)) == 0;
    if (fclose(file) != 0)
        written = false;
    return written;
}

// The note of the place written over where it stands; false when it has none or it does not take
// the write.
bool WriteOver(const std::string& place, const std::vector<UnwrittenNote::Entry>& entries)
{
    FILE* file = _fopen(NotePath(place).c_str(), "r+b");
    return file && WriteNote(file, entries);
}

// A new note in the place, its folder made when missing.
bool Create(const std::string& place, const std::vector<UnwrittenNote::Entry>& entries)
{
    if (_mkdir(place.c_str()) != 0 && errno != NameTaken)
        return false;
    const std::string path = NotePath(place);
    FILE* file = _fopen(path.c_str(), "wb");
    if (!file)
        return false;
    if (WriteNote(file, entries))
        return true;
    _remove(path.c_str());
    return false;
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
        if (Create(place, {}))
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
    for (const std::string& place : places)
    {
        std::vector<Entry> entries = added;
        const std::vector<Entry> earlier = ReadNote(place);
        entries.insert(entries.end(), earlier.begin(), earlier.end());
        if (WriteOver(place, entries))
            return true;
    }
    for (const std::string& place : places)
        if (Create(place, added))
            return true;
    return false;
}

std::vector<UnwrittenNote::Entry> UnwrittenNote::Read(const std::vector<std::string>& places)
{
    std::vector<Entry> entries;
    for (const std::string& place : places)
    {
        const std::vector<Entry> noted = ReadNote(place);
        entries.insert(entries.end(), noted.begin(), noted.end());
    }
    // The times are written so that their order is that of their text.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.time > b.time; });
    return entries;
}

void UnwrittenNote::Forget(const std::vector<std::string>& places, const std::vector<Entry>& told)
{
    for (const std::string& place : places)
    {
        std::vector<Entry> entries = ReadNote(place);
        const size_t before = entries.size();
        for (const Entry& entry : told)
        {
            const auto same = std::find_if(entries.begin(), entries.end(), [&](const Entry& noted) {
                return noted.time == entry.time && noted.title == entry.title;
            });
            if (same != entries.end())
                entries.erase(same);
        }
        if (entries.size() != before)
            WriteOver(place, entries);
    }
}
