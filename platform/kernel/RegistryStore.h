#pragma once
// The registry's keys and values as kept in one file of the Windows directory. The file is read
// whole and written whole: a damaged file reads as an empty store, and the next write replaces
// it completely.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pn::kernel {

class RegistryStore {
public:
    struct Value {
        std::string name;
        uint32_t type = 0;
        std::string data;
    };

    // False (and an empty store) when the file is missing or damaged.
    bool Load(const std::string& hostPath);
    bool Save(const std::string& hostPath) const;
    static std::string StoreFileHostPath();

    bool HasKey(std::string_view path) const;
    // Makes the key and every missing key above it; true when the key itself was new.
    bool CreateKey(std::string_view path);
    const Value* FindValue(std::string_view path, std::string_view name) const;
    // The key must exist.
    bool SetValue(std::string_view path, std::string_view name, uint32_t type, std::string_view data);

    // "a\\b\\c" with empty parts dropped: the form keys are compared in.
    static std::string NormalizePath(std::string_view path);
    static std::string JoinPath(std::string_view parent, std::string_view child);

private:
    struct Key {
        std::string path;
        std::vector<Value> values;
    };

    Key* FindKey(std::string_view path);
    const Key* FindKey(std::string_view path) const;
    bool Parse(std::string_view content);

    std::vector<Key> keys_;
};

} // namespace pn::kernel
