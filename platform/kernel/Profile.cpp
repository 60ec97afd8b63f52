/*
 * Reads and changes settings files in the INI manner, working on the whole file at each call. The
 * name is resolved to a host path, the file is read and parsed into a ProfileFile, and the answer
 * is copied out or the changed text written back whole. No parsed content is kept between calls,
 * so each one sees what is on disk. When resolving or loading fails, reads go on as if the file
 * were empty, while writes fail.
 */
#include "platform/win32/Profile.h"

#include "platform/kernel/HostPath.h"
#include "platform/kernel/ProfileFile.h"
#include "platform/print/Printer.h"
#include "platform/win32/Strings.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

using pn::kernel::ProfileFile;

namespace {

constexpr const char* kWinIniName = "win.ini";

// The PDF writer is the default printer; the printer sections are filled from the printer list.
constexpr const char* kInitialWinIni =
    "[windows]\r\n"
    "device=Pennaril PDF,pennaril,PDF:\r\n"
    "NullPort=None\r\n";

// Only the bare name counts, in any letter case: "WIN.INI" matches, "Z:\win.ini" does not and is
// treated as an ordinary file.
bool IsBareWinIni(const char* fileName)
{
    return lstrcmpiA(fileName, kWinIniName) == 0;
}

bool FileExists(const std::string& host)
{
    struct stat info;
    return stat(host.c_str(), &info) == 0;
}

// The host path of a profile file, with "win.ini" brought into being on first use.
bool ResolveFile(LPCSTR fileName, std::string& host)
{
    if (fileName == nullptr || !pn::kernel::SettingsFileHostPath(fileName, host))
        return false;
    if (IsBareWinIni(fileName)) {
        if (!FileExists(host))
            pn::kernel::ReplaceFileWhole(host, kInitialWinIni);
        // The printer sections follow the printers there are, once a run (for each settings
        // folder, as tests change it).
        static std::string refreshed;
        if (refreshed != host) {
            // Noted before the refresh, so that a profile call made during it would not start it
            // again. Only the latest path is remembered: going from one folder to another and back
            // refreshes each time.
            refreshed = host;
            pn::print::RefreshWinIni(host);
        }
    }
    return true;
}

// A missing file reads as empty; a file that exists but cannot be read is an error, so that a
// write never replaces it with a file that lacks its lines.
bool LoadFile(const std::string& host, ProfileFile& file, std::string& original)
{
    // The text as read is handed back too, since the writer compares against it.
    if (!pn::kernel::ReadFileWhole(host, original)) {
        if (FileExists(host))
            return false;
        original.clear();
    }
    file.Parse(original);
    return true;
}

// The size must be at least 1, or size - 1 would wrap around. The result leaves out the
// terminator: "abcdef" with size 4 stores "abc" and returns 3.
DWORD CopyValue(const std::string& value, LPSTR buffer, DWORD size)
{
    size_t length = value.size();
    size_t nul = value.find('\0');
    if (nul != std::string::npos)
        length = nul;
    if (length > size - 1)
        length = size - 1;
    std::memcpy(buffer, value.data(), length);
    buffer[length] = '\0';
    return static_cast<DWORD>(length);
}

DWORD CopyNameList(const std::vector<std::string>& names, LPSTR buffer, DWORD size)
{
    std::string list;
    for (const std::string& name : names) {
        // Going through c_str() stops at a NUL inside a name, which would otherwise read as the
        // end of one name and the start of another.
        list.append(name.c_str());
        list += '\0';
    }
    // Each name ends in a NUL and one more closes the list. "A" and "BC" take 5 bytes plus the
    // closing one, so size 6 returns 5; size 5 keeps "A", NUL, "B", adds two NULs and returns 3.
    if (list.size() + 1 <= size) {
        std::memcpy(buffer, list.data(), list.size());
        buffer[list.size()] = '\0';
        return static_cast<DWORD>(list.size());
    }
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    std::memcpy(buffer, list.data(), size - 2);
    buffer[size - 2] = '\0';
    buffer[size - 1] = '\0';
    return size - 2;
}

} // namespace

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                               LPCSTR fileName)
{
    if (buffer == nullptr || size == 0)
        return 0;
    ProfileFile file;
    std::string host;
    std::string original;
    if (!ResolveFile(fileName, host) || !LoadFile(host, file, original))
        file.Parse(std::string_view());

    // A null section asks for the section names, whatever the key is; a null key alone asks for
    // the keys of that section.
    if (section == nullptr)
        return CopyNameList(file.SectionNames(), buffer, size);
    if (key == nullptr)
        return CopyNameList(file.KeyNames(section), buffer, size);
    std::string value;
    if (!file.FindValue(section, key, value)) {
        value = defaultValue != nullptr ? defaultValue : "";
        // Trailing blanks are taken off the default only; a value that was found is passed on as
        // FindValue gave it.
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
            value.pop_back();
    }
    return CopyValue(value, buffer, size);
}

UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName)
{
    if (section == nullptr || key == nullptr)
        return static_cast<UINT>(defaultValue);
    ProfileFile file;
    std::string host;
    std::string original;
    std::string value;
    if (!ResolveFile(fileName, host) || !LoadFile(host, file, original) || !file.FindValue(section, key, value))
        return static_cast<UINT>(defaultValue);
    // From here on the default no longer matters: a value that does not start with a number, such
    // as "abc", gives 0.
    const char* p = value.c_str();
    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = *p++ == '-';
    long long number = 0;
    while (*p >= '0' && *p <= '9') {
        // Growth stops once past INT_MAX, so no run of digits can overflow. "99999999999" stays at
        // 9999999999 and is clamped below to 2147483647; with a minus sign it becomes INT_MIN.
        if (number <= INT_MAX)
            number = number * 10 + (*p - '0');
        ++p;
    }
    if (negative)
        number = -number;
    if (number > INT_MAX)
        number = INT_MAX;
    if (number < INT_MIN)
        number = INT_MIN;
    return static_cast<UINT>(static_cast<int>(number));
}

BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName)
{
    // All three null only asks to flush, and nothing is ever held back.
    if (section == nullptr)
        return key == nullptr && value == nullptr ? TRUE : FALSE;
    std::string host;
    ProfileFile file;
    std::string original;
    if (!ResolveFile(fileName, host) || !LoadFile(host, file, original))
        return FALSE;
    // A null key drops the whole section, a null value just the one key.
    if (key == nullptr)
        file.RemoveSection(section);
    else if (value == nullptr)
        file.RemoveKey(section, key);
    else
        file.SetValue(section, key, value);
    std::string content = file.Serialize();
    // When the change makes no difference, the file is not rewritten and keeps its inode and
    // modification time.
    if (content == original)
        return TRUE;
    return pn::kernel::ReplaceFileWhole(host, content) ? TRUE : FALSE;
}

DWORD GetProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size)
{
    return GetPrivateProfileStringA(section, key, defaultValue, buffer, size, kWinIniName);
}
