#pragma once
// The host's folders as the file dialogs show them: program paths in "Z:\..." form, the entries
// of a folder whose names CP932 can spell, and the lexical joining of typed names.

#include <string>
#include <vector>

namespace pn::dialogs {

class FileFolder {
public:
    struct Entry {
        std::string name;  // CP932
        bool folder;
    };

    // The entries of `folder` (program form), hidden names (leading "."), the names of save
    // temporaries ("~letter.pn.Xy12Ab") and names CP932 cannot spell left out; files only when they match `patterns`. Folders first, then files, each
    // sorted without case. False when the folder cannot be read (the list is then empty).
    static bool Read(const std::string& folder, const std::string& patterns, std::vector<Entry>& entries);

    // `typed` taken from `folder`: an absolute name ("Z:\...", "\...", "/...") stands alone; "."
    // and ".." are resolved by name. The result is "Z:\" or "Z:\a\b". False for another drive or
    // an empty name.
    static bool Resolve(const std::string& folder, const std::string& typed, std::string& path);
    static std::string Join(const std::string& folder, const std::string& name);
    static std::string Parent(const std::string& folder);
    static bool IsRoot(const std::string& folder);
    // The last component of a resolved path.
    static std::string NameOf(const std::string& path);

    static bool IsFolder(const std::string& path);
    static bool Exists(const std::string& path);

    // "Z:\..." forms of the user's home folder and of the current directory; empty when CP932
    // cannot spell them.
    static std::string HomeFolder();
    static std::string CurrentFolder();
};

}  // namespace pn::dialogs
