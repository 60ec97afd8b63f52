/*
 * Checks the registry functions against a store kept as registry.dat in the scratch folder. Create
 * and SetString write through a handle that the test then closes, and QueryString opens its own,
 * so what it returns must have come through the store and not from an open key. The last test
 * edits the file's bytes directly and so relies on each open seeing what is on disk at that
 * moment.
 */
#include "platform/win32/Registry.h"

#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class RegistryStoreFile : public ::testing::Test {
protected:
    ScratchFolder scratch;

    // Opens the key or makes it with any missing parents; the caller closes the handle.
    static HKEY Create(const char* path)
    {
        HKEY key = nullptr;
        DWORD disposition = 0;
        EXPECT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, path, 0, const_cast<LPSTR>(""), REG_OPTION_NON_VOLATILE,
                                  KEY_ALL_ACCESS, nullptr, &key, &disposition),
                  ERROR_SUCCESS);
        return key;
    }

    // A null name and an empty one both mean the key's default value; the tests set it one way and
    // read it the other.
    static void SetString(HKEY key, const char* name, const char* text)
    {
        // Given, as the program does, without the terminating NUL.
        EXPECT_EQ(RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                                 static_cast<DWORD>(std::strlen(text))),
                  ERROR_SUCCESS);
    }

    // The value read the program's way: the size first, then the data.
    static std::string QueryString(const char* path, const char* name)
    {
        // The two markers keep a missing key apart from a key without that value.
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
            return "<no key>";
        DWORD size = 0;
        DWORD type = 0;
        std::string result = "<no value>";
        if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
            // The size reported includes the NUL that was not given when storing: "PN" goes in as
            // 2 bytes and comes back as 3. Even an empty string therefore has one byte, which
            // back() below needs.
            std::string data(size, '#');
            if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(data.data()), &size) ==
                ERROR_SUCCESS) {
                EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
                EXPECT_EQ(data.back(), '\0') << "strings come back terminated";
                result = data.c_str();
            }
        }
        RegCloseKey(key);
        return result;
    }
};

} // namespace

// The document type as the program registers it, read back through fresh handles.
TEST_F(RegistryStoreFile, FileTypeKeysRoundTrip)
{
    HKEY ext = Create(".pn");
    SetString(ext, nullptr, "pn_auto_file");
    SetString(ext, "Content Type", "application/pn");
    EXPECT_EQ(RegCloseKey(ext), ERROR_SUCCESS);

    HKEY type = Create("pn_auto_file");
    SetString(type, "", "PN ﾌｧｲﾙ");
    SetString(type, "AlwaysshowExt", "");
    const BYTE zeros[4] = {0, 0, 0, 0};
    // Binary data, unlike a string, gets no NUL added, so its size must come back as exactly 4.
    EXPECT_EQ(RegSetValueExA(type, "EditFlags", 0, REG_BINARY, zeros, 4), ERROR_SUCCESS);
    RegCloseKey(type);

    HKEY command = Create("pn_auto_file\\shell\\open\\command");
    SetString(command, nullptr, "Z:\\opt\\pennaril %1");
    RegCloseKey(command);

    EXPECT_EQ(QueryString(".pn", ""), "pn_auto_file");
    EXPECT_EQ(QueryString(".PN", "content type"), "application/pn") << "names ignore case";
    EXPECT_EQ(QueryString("pn_auto_file", nullptr), "PN ﾌｧｲﾙ");
    EXPECT_EQ(QueryString("pn_auto_file", "AlwaysshowExt"), "");
    EXPECT_EQ(QueryString("pn_auto_file\\shell\\open\\command", ""), "Z:\\opt\\pennaril %1");
    EXPECT_EQ(QueryString("pn_auto_file\\shell", ""), "<no value>") << "the keys above were made too";
    EXPECT_EQ(QueryString("pn_auto_file\\DefaultIcon", ""), "<no key>");

    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "pn_auto_file", 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD valueType = 0;
    BYTE flags[8];
    // Holds the room on the way in, 8, and the bytes used on the way out, 4.
    DWORD size = sizeof flags;
    EXPECT_EQ(RegQueryValueExA(key, "EditFlags", nullptr, &valueType, flags, &size), ERROR_SUCCESS);
    EXPECT_EQ(valueType, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(std::memcmp(flags, zeros, 4), 0);

    BYTE small[3];
    size = sizeof small;
    EXPECT_EQ(RegQueryValueExA(key, nullptr, nullptr, nullptr, small, &size), ERROR_MORE_DATA);
    // In CP932 "PN " takes three bytes and the four half-width kana one each; with the NUL that
    // makes 8.
    EXPECT_EQ(size, 8u) << "the size needed, the NUL included";
    EXPECT_EQ(RegQueryValueExA(key, "absent", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

TEST_F(RegistryStoreFile, HandlesKeepTheirRights)
{
    HKEY made = Create(".pn");
    RegCloseKey(made);
    DWORD disposition = 0;
    HKEY again = nullptr;
    // Creating a key that exists opens it, and only the disposition tells the two apart.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, ".pn", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &again, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
    RegCloseKey(again);

    HKEY readOnly = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, ".pn", 0, KEY_READ, &readOnly), ERROR_SUCCESS);
    const BYTE text[] = "x";
    // The rights asked for at opening stay with the handle: KEY_READ does not allow setting a
    // value, although the same user could write through another handle.
    EXPECT_EQ(RegSetValueExA(readOnly, nullptr, 0, REG_SZ, text, 1), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegCloseKey(readOnly), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(readOnly), ERROR_INVALID_HANDLE) << "a closed handle is no handle";

    // Starts as something other than null to show that a failed open clears it.
    HKEY missing = reinterpret_cast<HKEY>(1);
    EXPECT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "nothing", 0, KEY_READ, &missing), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(missing, nullptr);
}

// A damaged store reads as empty, and the next write replaces it with a whole, valid store.
TEST_F(RegistryStoreFile, DamagedStoreIsEmptyAndRewrittenWhole)
{
    HKEY key = Create(".pn");
    SetString(key, nullptr, "pn_auto_file");
    RegCloseKey(key);
    std::string good = scratch.ReadBytes("registry.dat");
    ASSERT_FALSE(good.empty());

    // Half a store, one without its last byte, two that were never a store, and a whole one with a
    // stray line after it. The last shows that intact records do not count when anything else is
    // wrong.
    const std::string damaged[] = {
        good.substr(0, good.size() / 2),
        good.substr(0, good.size() - 1),
        "garbage\n",
        std::string(64, '\0'),
        good + "K 2e\n",
    };
    for (const std::string& bytes : damaged) {
        scratch.WriteBytes("registry.dat", bytes);
        EXPECT_EQ(QueryString(".pn", ""), "<no key>");
    }
    // The file still holds the .pn records in front of the stray line. Being read as empty, they
    // must not return with this write, which the <no key> below confirms.
    HKEY fresh = Create("pn_auto_file");
    SetString(fresh, "", "PN");
    RegCloseKey(fresh);
    EXPECT_EQ(QueryString("pn_auto_file", ""), "PN");
    EXPECT_EQ(QueryString(".pn", ""), "<no key>");
    std::string rewritten = scratch.ReadBytes("registry.dat");
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // file's first line.
    EXPECT_EQ(rewritten.rfind("PENNARIL REGISTRY 1\n", 0), 0u);
    EXPECT_EQ(rewritten.back(), '\n');
}
