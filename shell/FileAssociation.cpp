/*
 * Compares four keys under HKEY_CLASSES_ROOT with the values for a given program path and rewrites
 * all four when one check fails. The checks open the keys for reading only, so a start that finds
 * everything in place writes nothing. No failure is reported to the caller: a key that cannot be
 * opened for writing is left out, and the next start compares again.
 */
#include "shell/FileAssociation.h"

#include <cstring>
#include <string>

#include "platform/win32/Kernel.h"
#include "platform/win32/Registry.h"

namespace {

const char ExtensionKey[] = ".pn";
const char TypeKey[] = "pn_auto_file";
const char IconKey[] = "pn_auto_file\\DefaultIcon";
const char CommandKey[] = "pn_auto_file\\shell\\open\\command";
const char TypeName[] = "pn_auto_file";
const char ContentTypeValue[] = "Content Type";
const char ContentType[] = "application/pn";
const char TypeDescription[] = "PN ﾌｧｲﾙ";
const char AlwaysShowExtValue[] = "AlwaysshowExt";
const char EditFlagsValue[] = "EditFlags";

// Room for a path of 260 bytes and its terminating zero.
constexpr int ProgramPathSize = 261;

// The value's bytes; false when it cannot be read.
bool ReadValue(HKEY key, const char* name, std::string* data)
{
    // The first call asks only for the size, the second fetches the bytes.
    DWORD size = 0;
    if (RegQueryValueExA(key, name, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS)
        return false;
    data->assign(size, '\0');
    if (size == 0)
        return true;
    DWORD read = size;
    if (RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(data->data()), &read) != ERROR_SUCCESS)
        return false;
    // The second call reports what it really stored, which may be less than the size asked for
    // before.
    data->resize(read);
    return true;
}

// A stored string matches with or without its terminating zero.
bool StringMatches(HKEY key, const char* name, const char* expected)
{
    std::string data;
    if (!ReadValue(key, name, &data))
        return false;
    // Just one zero is taken off; any further one makes the comparison fail.
    if (!data.empty() && data.back() == '\0')
        data.pop_back();
    return data == expected;
}

// Accepts what WriteString stores for an empty text, a single zero byte, and also a value without
// any bytes. A missing value fails.
bool FirstByteIsZero(HKEY key, const char* name)
{
    std::string data;
    return ReadValue(key, name, &data) && (data.empty() || data[0] == 0);
}

// Shorter than four bytes counts as a difference: there is no number to read.
bool FourZeroBytes(HKEY key, const char* name)
{
    std::string data;
    if (!ReadValue(key, name, &data) || data.size() < 4)
        return false;
    // The value's type is not looked at, so four zero bytes pass whether stored as binary or as a
    // number.
    DWORD value = 0;
    std::memcpy(&value, data.data(), sizeof value);
    return value == 0;
}

// Unlike the icon and command keys, a missing extension key is a difference, so a first start
// leads to WriteAll.
bool ExtensionKeyMatches()
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, ExtensionKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    const bool same = StringMatches(key, "", TypeName) && StringMatches(key, ContentTypeValue, ContentType);
    RegCloseKey(key);
    return same;
}

bool TypeKeyMatches()
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, TypeKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    const bool same = StringMatches(key, "", TypeDescription) && FirstByteIsZero(key, AlwaysShowExtValue) &&
                      FourZeroBytes(key, EditFlagsValue);
    RegCloseKey(key);
    return same;
}

// A key that is missing is no difference by itself; one that is there must hold the value.
bool OptionalKeyMatches(const char* keyName, const std::string& expected)
{
    HKEY key;
    // Any failure to open ends here, a refused access as well as a missing key.
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, keyName, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return true;
    const bool same = StringMatches(key, "", expected.c_str());
    RegCloseKey(key);
    return same;
}

// Creates the key only when it cannot be opened for reading. One that can be read but not written
// gives null, with no attempt to create it. The caller closes the returned key.
HKEY OpenForWriting(const char* keyName)
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, keyName, 0, KEY_READ, &key) == ERROR_SUCCESS)
    {
        RegCloseKey(key);
        if (RegOpenKeyExA(HKEY_CLASSES_ROOT, keyName, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS)
            return key;
        return nullptr;
    }
    char emptyClass[] = "";
    DWORD disposition = 0;
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, keyName, 0, emptyClass, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, &key, &disposition) == ERROR_SUCCESS)
        return key;
    return nullptr;
}

// Written with the terminating zero, so that a reader that takes the stored size gets a string.
void WriteString(HKEY key, const char* name, const char* text)
{
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), DWORD(std::strlen(text) + 1));
}

// Each key is opened and written by itself, so a failure at one does not stop the others.
void WriteAll(const std::string& icon, const std::string& command)
{
    if (HKEY key = OpenForWriting(ExtensionKey))
    {
        WriteString(key, "", TypeName);
        WriteString(key, ContentTypeValue, ContentType);
        RegCloseKey(key);
    }
    if (HKEY key = OpenForWriting(TypeKey))
    {
        WriteString(key, "", TypeDescription);
        WriteString(key, AlwaysShowExtValue, "");
        // The same four zero bytes that FourZeroBytes looks for at the next check.
        const BYTE zeros[4] = {};
        RegSetValueExA(key, EditFlagsValue, 0, REG_BINARY, zeros, sizeof zeros);
        RegCloseKey(key);
    }
    if (HKEY key = OpenForWriting(IconKey))
    {
        WriteString(key, "", icon.c_str());
        RegCloseKey(key);
    }
    if (HKEY key = OpenForWriting(CommandKey))
    {
        WriteString(key, "", command.c_str());
        RegCloseKey(key);
    }
}

} // namespace

void RegisterFileAssociationFor(const char* programPath)
{
    // The number after the comma is the index of the icon in the program file, here the first.
    const std::string icon = std::string(programPath) + ",0";
    const std::string command = std::string(programPath) + " %1";
    // Every check runs, as each opens its own key; the order does not matter.
    bool same = ExtensionKeyMatches();
    // The call stands to the left of &&; on the right it would be skipped once an earlier check
    // had failed.
    same = TypeKeyMatches() && same;
    same = OptionalKeyMatches(IconKey, icon) && same;
    same = OptionalKeyMatches(CommandKey, command) && same;
    if (!same)
        WriteAll(icon, command);
}

void RegisterFileAssociation()
{
    char programPath[ProgramPathSize];
    const DWORD length = GetModuleFileNameA(nullptr, programPath, sizeof programPath);
    // A length equal to the buffer size means the path was cut, so no partial path is passed on.
    if (length == 0 || length >= sizeof programPath)
        programPath[0] = 0;
    RegisterFileAssociationFor(programPath);
}
