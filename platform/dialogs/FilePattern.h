#pragma once
// The patterns of the file dialogs: "*.pn", "*.txt;*.doc" and the like, matched against CP932
// names with ASCII letters compared without case; and the filter list of description and pattern
// pairs.

#include <string>
#include <vector>

namespace pn::dialogs {

class FilePattern {
public:
    struct FilterType {
        std::string description;
        std::string pattern;
    };

    // "*" any run, "?" one character (a double-byte character whole); several patterns are
    // separated by ";". "*.*" takes names without a dot too.
    static bool Matches(const std::string& patterns, const std::string& name);
    static bool HasWildcards(const std::string& text);
    // Pairs up to the first empty description; a description without its pattern is dropped.
    static std::vector<FilterType> ParseFilter(const char* filter);
};

}  // namespace pn::dialogs
