/*
 * Checks when RegisterFileAssociationFor writes its keys under HKEY_CLASSES_ROOT and when it
 * leaves them alone. A test seeds the registry through the fixture's helpers, registers one fixed
 * program path and reads the values back byte for byte. Seeded strings lack their terminating zero
 * while registered ones carry it, so the length shows whether a value was rewritten. A
 * ScratchFolder comes first in each test and again for each spoiled case, before any key is
 * written.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/Registry.h"
#include "shell/FileAssociation.h"
#include "tests/platform/ScratchFolder.h"

namespace {

const char Program[] = "Z:\\opt\\pn\\pennaril";

class FileAssociationTest : public ::testing::Test
{
protected:
    // The length is stored as given, so the caller decides whether the zero belongs to the value:
    // 12 bytes for pn_auto_file leave it out, 13 would include it. A failed assertion leaves this
    // helper but not the calling test.
    static void SetString(const char* keyName, const char* value, const char* text, DWORD length)
    {
        HKEY key;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, keyName, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExA(key, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), length);
        RegCloseKey(key);
    }
    static void SetBinary(const char* keyName, const char* value, const std::string& bytes)
    {
        HKEY key;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, keyName, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExA(key, value, 0, REG_BINARY, reinterpret_cast<const BYTE*>(bytes.data()), DWORD(bytes.size()));
        RegCloseKey(key);
    }
    static bool Exists(const char* keyName)
    {
        HKEY key;
        if (RegOpenKeyExA(HKEY_CLASSES_ROOT, keyName, 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        RegCloseKey(key);
        return true;
    }
    // Returns as many bytes as the registry reports, any stored zero included, which lets the
    // tests compare lengths too. A missing key and a missing value give different marker texts. A
    // value over 299 bytes doesn't fit and reads as the missing value.
    static std::string Read(const char* keyName, const char* value)
    {
        HKEY key;
        if (RegOpenKeyExA(HKEY_CLASSES_ROOT, keyName, 0, KEY_READ, &key) != ERROR_SUCCESS)
            return "<no key>";
        char data[300] = {};
        DWORD size = sizeof data - 1;
        const LONG result = RegQueryValueExA(key, value, nullptr, nullptr, reinterpret_cast<BYTE*>(data), &size);
        RegCloseKey(key);
        if (result != ERROR_SUCCESS)
            return "<no value>";
        return std::string(data, size);
    }
    // The two compared keys as this program writes them, the two optional ones absent.
    static void WriteComparedKeys(const std::string& editFlags)
    {
        // Lengths here omit the zero, and the half-width kana count one byte each, so the type's
        // title is 3 + 4 = 7 bytes.
        SetString(".pn", "", "pn_auto_file", 12);
        SetString(".pn", "Content Type", "application/pn", 14);
        SetString("pn_auto_file", "", "PN ﾌｧｲﾙ", 7);
        SetString("pn_auto_file", "AlwaysshowExt", "", 0);
        SetBinary("pn_auto_file", "EditFlags", editFlags);
    }

    ScratchFolder home_;
};

TEST_F(FileAssociationTest, AnEmptyRegistryGetsAllFourKeys)
{
    RegisterFileAssociationFor(Program);
    EXPECT_EQ(Read(".pn", ""), std::string("pn_auto_file", 13));
    EXPECT_EQ(Read(".pn", "Content Type"), std::string("application/pn", 15));
    EXPECT_EQ(Read("pn_auto_file", ""), std::string("PN ﾌｧｲﾙ", 8));
    EXPECT_EQ(Read("pn_auto_file", "EditFlags"), std::string(4, '\0'));
    EXPECT_EQ(Read("pn_auto_file\\DefaultIcon", ""), std::string("Z:\\opt\\pn\\pennaril,0", 21));
    EXPECT_EQ(Read("pn_auto_file\\shell\\open\\command", ""), std::string("Z:\\opt\\pn\\pennaril %1", 22));
}

TEST_F(FileAssociationTest, MatchingValuesAreLeftAloneEvenWithoutIconAndCommand)
{
    WriteComparedKeys(std::string(4, '\0'));
    RegisterFileAssociationFor(Program);
    // A rewrite would have created these two keys, so their absence shows that nothing was
    // written. It also shows that a missing optional key is not taken as a difference.
    EXPECT_FALSE(Exists("pn_auto_file\\DefaultIcon"));
    EXPECT_FALSE(Exists("pn_auto_file\\shell\\open\\command"));
}

TEST_F(FileAssociationTest, AnyDifferenceRewritesEveryKey)
{
    // Each case starts from matching keys and spoils one thing. The lambdas capture nothing, which
    // lets them convert to plain function pointers.
    const struct
    {
        const char* what;
        void (*spoil)();
    } cases[] = {
        {"edit flags shorter than four bytes", [] { WriteComparedKeys(std::string(2, '\0')); }},
        {"edit flags not zero", [] { WriteComparedKeys(std::string("\1\0\0\0", 4)); }},
        {"another type name",
         [] {
             WriteComparedKeys(std::string(4, '\0'));
             SetString(".pn", "", "other_file", 10);
         }},
        {"a command of another program",
         [] {
             WriteComparedKeys(std::string(4, '\0'));
             // The command key may be absent, but once it exists its text is compared as well.
             SetString("pn_auto_file\\shell\\open\\command", "", "C:\\old.exe %1", 13);
         }},
    };
    for (const auto& c : cases)
    {
        ScratchFolder fresh;
        c.spoil();
        RegisterFileAssociationFor(Program);
        // In the cases that spoil the flags or the command this value already had the right text
        // in 12 bytes. Finding 13 shows that it was written again along with the spoiled one.
        EXPECT_EQ(Read(".pn", ""), std::string("pn_auto_file", 13)) << c.what;
        EXPECT_EQ(Read("pn_auto_file", "EditFlags"), std::string(4, '\0')) << c.what;
        EXPECT_EQ(Read("pn_auto_file\\DefaultIcon", ""), std::string("Z:\\opt\\pn\\pennaril,0", 21)) << c.what;
        EXPECT_EQ(Read("pn_auto_file\\shell\\open\\command", ""), std::string("Z:\\opt\\pn\\pennaril %1", 22))
            << c.what;
    }
}

} // namespace
