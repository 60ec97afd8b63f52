/*
 * Holds registry keys as a flat list of full paths, each with its values, and turns the list into
 * lines of text and back. The text is a header line, a K line for each key followed by the V lines
 * of its values, and an E line with the number of records. Names and data are in hex, so no blank
 * or newline in them can break a line. Load takes a file entirely or leaves the store empty.
 * CreateKey and SetValue change memory alone, so a caller has to Save afterwards.
 */
#include "platform/kernel/RegistryStore.h"

#include "platform/kernel/HostPath.h"
#include "platform/win32/Strings.h"

#include <cstdlib>

namespace pn::kernel {

namespace {

// Parse wants this exact text as the first line: after a change here, existing files would load as
// empty stores.
constexpr std::string_view kHeader = "PENNARIL REGISTRY 1";
constexpr const char* kStoreFileName = "/registry.dat";

// Ignores case. The copies are needed because a string_view need not end in a NUL, which the C
// comparison relies on.
bool SameName(std::string_view first, std::string_view second)
{
    return lstrcmpiA(std::string(first).c_str(), std::string(second).c_str()) == 0;
}

std::string ToHex(std::string_view bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (char c : bytes) {
        // Made unsigned first, because a negative char would give a negative index: byte 0xE9 has
        // to become "e9".
        unsigned char byte = static_cast<unsigned char>(c);
        hex += digits[byte >> 4];
        hex += digits[byte & 0xF];
    }
    return hex;
}

// Accepts the lower-case digits ToHex writes; an upper-case one makes the whole file count as
// damaged.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool FromHex(std::string_view hex, std::string& bytes)
{
    bytes.clear();
    // Empty hex is valid and gives empty bytes, as an unnamed value or a value without data needs.
    if (hex.size() % 2 != 0)
        return false;
    for (size_t i = 0; i < hex.size(); i += 2) {
        int high = HexDigit(hex[i]);
        int low = HexDigit(hex[i + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes += static_cast<char>((high << 4) | low);
    }
    return true;
}

bool ParseNumber(std::string_view text, uint32_t& number)
{
    // Ten digits are the length of 4294967295, the largest result. The limit also keeps the sum
    // far inside 64 bits, so one range check at the end is enough.
    if (text.empty() || text.size() > 10)
        return false;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value > 0xFFFFFFFFull)
        return false;
    number = static_cast<uint32_t>(value);
    return true;
}

// Splits "a b c" at single blanks into exactly `count` fields.
bool SplitFields(std::string_view line, size_t count, std::vector<std::string_view>& fields)
{
    // The fields are views into the line and may be empty: "V  1 " splits into "V", "", "1" and
    // "", which is how Save writes an unnamed value of type 1 without data.
    fields.clear();
    while (fields.size() + 1 < count) {
        size_t blank = line.find(' ');
        if (blank == std::string_view::npos)
            return false;
        fields.push_back(line.substr(0, blank));
        line.remove_prefix(blank + 1);
    }
    if (line.find(' ') != std::string_view::npos)
        return false;
    fields.push_back(line);
    return true;
}

} // namespace

// Leading, doubled and trailing separators vanish, and a path of separators alone becomes the
// empty root path. Case stays as given, since SameName ignores it.
std::string RegistryStore::NormalizePath(std::string_view path)
{
    std::string normal;
    while (!path.empty()) {
        size_t separator = path.find('\\');
        std::string_view part = path.substr(0, separator);
        if (!part.empty()) {
            if (!normal.empty())
                normal += '\\';
            normal.append(part);
        }
        if (separator == std::string_view::npos)
            break;
        path.remove_prefix(separator + 1);
    }
    return normal;
}

std::string RegistryStore::JoinPath(std::string_view parent, std::string_view child)
{
    // Under the root the joined text begins with a separator, which NormalizePath then drops.
    std::string joined(parent);
    joined += '\\';
    joined.append(child);
    return NormalizePath(joined);
}

std::string RegistryStore::StoreFileHostPath()
{
    std::string directory = WindowsDirectoryHost();
    // An empty directory gives an empty path, not a file at the host's root; Load and Save both
    // refuse an empty path.
    return directory.empty() ? std::string() : directory + kStoreFileName;
}

// The pointer leads into keys_, so adding a key or loading again can make it stale.
RegistryStore::Key* RegistryStore::FindKey(std::string_view path)
{
    for (Key& key : keys_)
        if (SameName(key.path, path))
            return &key;
    return nullptr;
}

const RegistryStore::Key* RegistryStore::FindKey(std::string_view path) const
{
    for (const Key& key : keys_)
        if (SameName(key.path, path))
            return &key;
    return nullptr;
}

bool RegistryStore::HasKey(std::string_view path) const
{
    // The root exists without a record, even in an empty store.
    return path.empty() || FindKey(path) != nullptr;
}

// The path must already be normalized: it is stored as given, and Parse rejects a file holding one
// that is not.
bool RegistryStore::CreateKey(std::string_view path)
{
    if (path.empty() || FindKey(path) != nullptr)
        return false;
    size_t separator = path.rfind('\\');
    // Parents come first, and the recursion ends at a key that exists or has no parent. With just
    // "a" present, "a\b\c" adds "a\b" and then "a\b\c".
    if (separator != std::string_view::npos)
        CreateKey(path.substr(0, separator));
    keys_.push_back(Key{std::string(path), {}});
    return true;
}

// The result points into the store and is good until the store is changed, reloaded or destroyed.
const RegistryStore::Value* RegistryStore::FindValue(std::string_view path, std::string_view name) const
{
    const Key* key = FindKey(path);
    if (key == nullptr)
        return nullptr;
    for (const Value& value : key->values)
        if (SameName(value.name, name))
            return &value;
    return nullptr;
}

bool RegistryStore::SetValue(std::string_view path, std::string_view name, uint32_t type, std::string_view data)
{
    Key* key = FindKey(path);
    if (key == nullptr)
        return false;
    for (Value& value : key->values)
        if (SameName(value.name, name)) {
            // An existing value keeps the spelling of its name; just its type and data are
            // replaced.
            value.type = type;
            value.data.assign(data);
            return true;
        }
    key->values.push_back(Value{std::string(name), type, std::string(data)});
    return true;
}

bool RegistryStore::Load(const std::string& hostPath)
{
    keys_.clear();
    std::string content;
    if (hostPath.empty() || !ReadFileWhole(hostPath, content))
        return false;
    if (!Parse(content)) {
        // Parse adds keys as it reads, so a fault halfway down would otherwise leave part of the
        // file in the store.
        keys_.clear();
        return false;
    }
    return true;
}

bool RegistryStore::Parse(std::string_view content)
{
    std::vector<std::string_view> lines;
    while (!content.empty()) {
        size_t end = content.find('\n');
        // Every line, the last included, ends with a newline: a cut-off file is damaged.
        if (end == std::string_view::npos)
            return false;
        lines.push_back(content.substr(0, end));
        content.remove_prefix(end + 1);
    }
    // The header and the E line are the least a file can hold: an empty store is saved as those
    // two with "E 0".
    if (lines.size() < 2 || lines.front() != kHeader)
        return false;
    std::vector<std::string_view> fields;
    uint32_t recordCount = 0;
    // The count catches lines lost whole. One key with two values makes five lines and "E 3", and
    // 5 - 2 is 3.
    if (!SplitFields(lines.back(), 2, fields) || fields[0] != "E" || !ParseNumber(fields[1], recordCount) ||
        recordCount != lines.size() - 2)
        return false;
    for (size_t i = 1; i + 1 < lines.size(); ++i) {
        std::string_view line = lines[i];
        if (line.size() > 2 && line.substr(0, 2) == "K ") {
            std::string path;
            if (!SplitFields(line, 2, fields) || !FromHex(fields[1], path))
                return false;
            // Paths must be in the form FindKey compares, and unique regardless of case, or a
            // second record would be hidden behind the first.
            if (path != NormalizePath(path) || path.empty() || FindKey(path) != nullptr)
                return false;
            keys_.push_back(Key{path, {}});
        } else if (line.size() > 2 && line.substr(0, 2) == "V ") {
            Value value;
            // A V line belongs to the nearest K line above it, so one before the first K line has
            // no owner.
            if (keys_.empty() || !SplitFields(line, 4, fields) || !FromHex(fields[1], value.name) ||
                !ParseNumber(fields[2], value.type) || !FromHex(fields[3], value.data))
                return false;
            keys_.back().values.push_back(value);
        } else {
            return false;
        }
    }
    return true;
}

bool RegistryStore::Save(const std::string& hostPath) const
{
    if (hostPath.empty())
        return false;
    std::string content(kHeader);
    content += '\n';
    size_t records = 0;
    // Key "ab" with value "x" of type 1 holding "hi" and a NUL gives "K 6162" and "V 78 1 686900".
    // Values must directly follow their key, as Parse attaches them by position.
    for (const Key& key : keys_) {
        content += "K " + ToHex(key.path) + "\n";
        ++records;
        for (const Value& value : key.values) {
            content += "V " + ToHex(value.name) + " " + std::to_string(value.type) + " " + ToHex(value.data) + "\n";
            ++records;
        }
    }
    content += "E " + std::to_string(records) + "\n";
    return ReplaceFileWhole(hostPath, content);
}

} // namespace pn::kernel
