/*
 * Matches file names against semicolon-separated wildcard lists and splits filter strings into
 * pairs. Each pattern is trimmed and goes through a recursive matcher that steps pattern and name
 * by whole CP932 characters, so a trail byte is not folded as if it were a letter. No state is
 * kept between calls.
 */
#include "platform/dialogs/FilePattern.h"

#include "platform/win32/Strings.h"

namespace pn::dialogs {

namespace {

// One character of a CP932 name: its length in bytes and its folded value.
int CharAt(const std::string& s, size_t at, size_t& length)
{
    BYTE c = BYTE(s[at]);
    if (IsDBCSLeadByte(c) && at + 1 < s.size()) {
        length = 2;
        return (c << 8) | BYTE(s[at + 1]);
    }
    length = 1;
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

// Compares from the given offsets to the end of both strings. A star tries the rest of the pattern
// at each later character: for "*.pn" and "a.b.pn", ".pn" fails at offset 1 and succeeds at 3.
bool MatchOne(const std::string& pattern, size_t p, const std::string& name, size_t n)
{
    while (p < pattern.size()) {
        if (pattern[p] == '*') {
            while (p < pattern.size() && pattern[p] == '*') ++p;
            if (p == pattern.size()) return true;
            for (size_t at = n; at <= name.size();) {
                if (MatchOne(pattern, p, name, at)) return true;
                if (at == name.size()) break;
                size_t length;
                CharAt(name, at, length);
                at += length;
            }
            return false;
        }
        if (n >= name.size()) return false;
        size_t patternLength, nameLength;
        int wanted = CharAt(pattern, p, patternLength);
        int have = CharAt(name, n, nameLength);
        // The length test keeps "?" a wildcard only when it stands as a single byte; otherwise the
        // folded values must be equal.
        if (!(pattern[p] == '?' && patternLength == 1) && wanted != have) return false;
        p += patternLength;
        n += nameLength;
    }
    // A pattern used up too early is no match: "a.c" does not take "a.cpp".
    return n == name.size();
}

std::string Trimmed(const std::string& text)
{
    size_t from = text.find_first_not_of(' ');
    if (from == std::string::npos) return std::string();
    size_t to = text.find_last_not_of(' ');
    return text.substr(from, to - from + 1);
}

}  // namespace

bool FilePattern::Matches(const std::string& patterns, const std::string& name)
{
    size_t from = 0;
    while (from <= patterns.size()) {
        size_t end = patterns.find(';', from);
        if (end == std::string::npos) end = patterns.size();
        std::string pattern = Trimmed(patterns.substr(from, end - from));
        // Empty pieces, as after a trailing ";", are skipped, so an empty list matches nothing.
        if (!pattern.empty()) {
            if (pattern == "*.*" || MatchOne(pattern, 0, name, 0)) return true;
        }
        from = end + 1;
    }
    return false;
}

bool FilePattern::HasWildcards(const std::string& text)
{
    for (size_t at = 0; at < text.size(); ++at) {
        if (IsDBCSLeadByte(BYTE(text[at])) && at + 1 < text.size()) {
            ++at;
            continue;
        }
        if (text[at] == '*' || text[at] == '?') return true;
    }
    return false;
}

std::vector<FilePattern::FilterType> FilePattern::ParseFilter(const char* filter)
{
    std::vector<FilterType> types;
    if (!filter) return types;
    for (const char* at = filter; *at;) {
        std::string description = at;
        at += description.size() + 1;
        // An empty pattern ends the whole list, not just its own pair.
        if (!*at) break;
        std::string pattern = at;
        at += pattern.size() + 1;
        types.push_back(FilterType{description, pattern});
    }
    return types;
}

}  // namespace pn::dialogs
