/*
 * Edits a profile file as a list of its raw lines, with no separate index of sections or keys.
 * Parse fills the list, the lookups classify lines afresh on each call, the edits replace, insert
 * or erase lines, and Serialize joins the list into bytes again. A section runs from its header
 * line to the next header or the end. Where a name occurs twice, lookups take the first match.
 * Line numbers from the Find methods hold just until the next insertion or removal.
 */
#include "platform/kernel/ProfileFile.h"

#include "platform/win32/Strings.h"

namespace pn::kernel {

namespace {

// A carriage return counts as blank because Parse strips just one per line: "a=1\r\r\n" keeps a
// stray one that must not end up in the value.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string_view StripQuotes(std::string_view value)
{
    // At least two characters, so that a lone quote is not taken for both ends. One matching pair
    // goes, so "'x'" inside double quotes keeps its single quotes.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

} // namespace

void ProfileFile::Parse(std::string_view content)
{
    lines_.clear();
    mark_.clear();
    constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";
    // substr stops at the end of the text, so content shorter than the mark simply compares
    // unequal.
    if (content.substr(0, Utf8Mark.size()) == Utf8Mark) {
        mark_ = Utf8Mark;
        content.remove_prefix(Utf8Mark.size());
    }
    // "a\nb\n" and "a\nb" both give two lines, because a final newline leaves nothing behind it to
    // read. Empty lines in between are kept.
    while (!content.empty()) {
        size_t end = content.find('\n');
        std::string_view line = content.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines_.emplace_back(line);
        if (end == std::string_view::npos)
            break;
        content.remove_prefix(end + 1);
    }
}

std::string ProfileFile::Serialize() const
{
    std::string content = mark_;
    for (const std::string& line : lines_) {
        content += line;
        content += "\r\n";
    }
    return content;
}

// The view owns copies of the name and value, so it outlives changes to the line. Blank lines,
// comments and text without '=' stay Other, which no lookup matches.
ProfileFile::LineView ProfileFile::Classify(const std::string& line)
{
    LineView view;
    std::string_view text = Trim(line);
    if (text.empty() || text.front() == ';')
        return view;
    if (text.front() == '[') {
        text.remove_prefix(1);
        // Without a closing bracket, close is npos and substr takes the rest: "[Fonts" still names
        // Fonts. Text after the bracket is ignored.
        size_t close = text.find(']');
        view.kind = LineKind::Section;
        view.name = Trim(text.substr(0, close));
        return view;
    }
    // The first '=' divides the line, so "a=b=c" is key a with value b=c.
    size_t equals = text.find('=');
    if (equals == std::string_view::npos)
        return view;
    view.kind = LineKind::Entry;
    view.name = Trim(text.substr(0, equals));
    // Blanks go before the quotes do, so blanks inside the quotes survive.
    view.value = StripQuotes(Trim(text.substr(equals + 1)));
    return view;
}

bool ProfileFile::SameName(std::string_view first, std::string_view second)
{
    // Names never hold a NUL here, so the C comparison sees all of them.
    return lstrcmpiA(std::string(first).c_str(), std::string(second).c_str()) == 0;
}

long ProfileFile::FindSection(std::string_view section) const
{
    for (size_t i = 0; i < lines_.size(); ++i) {
        LineView view = Classify(lines_[i]);
        if (view.kind == LineKind::Section && SameName(view.name, section))
            return static_cast<long>(i);
    }
    return -1;
}

// Gives lines_.size() for the last section. The header must be a line that FindSection found, not
// its -1.
size_t ProfileFile::SectionEnd(long header) const
{
    size_t i = static_cast<size_t>(header) + 1;
    while (i < lines_.size() && Classify(lines_[i]).kind != LineKind::Section)
        ++i;
    return i;
}

long ProfileFile::FindEntry(long header, std::string_view key) const
{
    size_t end = SectionEnd(header);
    for (size_t i = static_cast<size_t>(header) + 1; i < end; ++i) {
        LineView view = Classify(lines_[i]);
        if (view.kind == LineKind::Entry && SameName(view.name, key))
            return static_cast<long>(i);
    }
    return -1;
}

bool ProfileFile::FindValue(std::string_view section, std::string_view key, std::string& value) const
{
    // Cleared first, so a failed lookup never leaves an old value; the return value alone tells a
    // missing key from an empty one.
    value.clear();
    long header = FindSection(section);
    if (header < 0)
        return false;
    long entry = FindEntry(header, key);
    if (entry < 0)
        return false;
    value = Classify(lines_[static_cast<size_t>(entry)]).value;
    return true;
}

std::vector<std::string> ProfileFile::SectionNames() const
{
    std::vector<std::string> names;
    for (const std::string& line : lines_) {
        LineView view = Classify(line);
        if (view.kind == LineKind::Section)
            names.push_back(view.name);
    }
    return names;
}

std::vector<std::string> ProfileFile::KeyNames(std::string_view section) const
{
    std::vector<std::string> names;
    long header = FindSection(section);
    if (header < 0)
        return names;
    size_t end = SectionEnd(header);
    for (size_t i = static_cast<size_t>(header) + 1; i < end; ++i) {
        LineView view = Classify(lines_[i]);
        if (view.kind == LineKind::Entry)
            names.push_back(view.name);
    }
    return names;
}

void ProfileFile::SetValue(std::string_view section, std::string_view key, std::string_view value)
{
    std::string line = std::string(key) + "=" + std::string(value);
    long header = FindSection(section);
    if (header < 0) {
        // A blank line sets the new section apart, unless the file is empty or already ends in
        // one.
        if (!lines_.empty() && !Trim(lines_.back()).empty())
            lines_.emplace_back();
        lines_.push_back("[" + std::string(section) + "]");
        lines_.push_back(line);
        return;
    }
    long entry = FindEntry(header, key);
    if (entry >= 0) {
        // The whole line is replaced, so its old spacing and key spelling go too.
        lines_[static_cast<size_t>(entry)] = line;
        return;
    }
    // After the section's last entry, so that blank lines and comments before the next
    // section stay where they are.
    size_t insertAt = static_cast<size_t>(header) + 1;
    size_t end = SectionEnd(header);
    for (size_t i = insertAt; i < end; ++i)
        if (Classify(lines_[i]).kind == LineKind::Entry)
            insertAt = i + 1;
    lines_.insert(lines_.begin() + static_cast<long>(insertAt), line);
}

void ProfileFile::RemoveKey(std::string_view section, std::string_view key)
{
    long header = FindSection(section);
    if (header < 0)
        return;
    long entry = FindEntry(header, key);
    if (entry >= 0)
        lines_.erase(lines_.begin() + entry);
}

void ProfileFile::RemoveSection(std::string_view section)
{
    long header = FindSection(section);
    if (header < 0)
        return;
    // The end is exclusive: comments and blank lines before the next header go with the section,
    // the next header stays.
    size_t end = SectionEnd(header);
    lines_.erase(lines_.begin() + header, lines_.begin() + static_cast<long>(end));
}

} // namespace pn::kernel
