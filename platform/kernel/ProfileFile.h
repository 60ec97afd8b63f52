#pragma once
// One profile file held as its lines, so that an edit can leave every other line as it was.

#include <string>
#include <string_view>
#include <vector>

namespace pn::kernel {

class ProfileFile {
public:
    // Takes the bytes of a file: LF or CR LF lines, the last one with or without its newline.
    void Parse(std::string_view content);
    // Every line with CR LF.
    std::string Serialize() const;

    bool FindValue(std::string_view section, std::string_view key, std::string& value) const;
    std::vector<std::string> SectionNames() const;
    std::vector<std::string> KeyNames(std::string_view section) const;

    void SetValue(std::string_view section, std::string_view key, std::string_view value);
    void RemoveKey(std::string_view section, std::string_view key);
    void RemoveSection(std::string_view section);

private:
    enum class LineKind { Other, Section, Entry };
    struct LineView {
        LineKind kind = LineKind::Other;
        std::string name;
        std::string value;
    };

    static LineView Classify(const std::string& line);
    static bool SameName(std::string_view first, std::string_view second);
    // The header line of the first section of that name, or -1.
    long FindSection(std::string_view section) const;
    // The first line after the section's last line.
    size_t SectionEnd(long header) const;
    long FindEntry(long header, std::string_view key) const;

    std::vector<std::string> lines_;
    // A byte-order mark an editor put before the first line: kept apart, so that the first
    // section is still found, and written back.
    std::string mark_;
};

} // namespace pn::kernel
