/*
 * Checks the Win32 layer's settings files, temporary folder and Windows directory against real
 * files in a scratch folder. A test typically plants exact bytes or a folder, calls the API, then
 * compares the result or the bytes left on disk; a bare name such as pn.ini resolves to the
 * scratch folder. Some tests switch on file faults or change environment variables, which outlast
 * the call, so they must be reset before the files are read back or the next test starts.
 */
#include "platform/testing/FileFaults.h"
#include "platform/win32/Kernel.h"
#include "platform/win32/Profile.h"

#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// gtest builds a new fixture for each test, so every one starts with its own scratch folder and no
// pn.ini from the test before.
class ProfileFiles : public ::testing::Test {
protected:
    ScratchFolder scratch;

    // The buffer is filled with '#' first, so the length check proves that the call wrote the NUL
    // itself and did not count it. Meant for values under 256 bytes; longer ones come back cut.
    std::string Read(const char* section, const char* key, const char* defaultValue = "",
                     const char* file = "pn.ini")
    {
        char buffer[256];
        std::memset(buffer, '#', sizeof buffer);
        DWORD length = GetPrivateProfileStringA(section, key, defaultValue, buffer, sizeof buffer, file);
        EXPECT_EQ(length, std::strlen(buffer));
        return buffer;
    }

    // Each name is followed by a NUL and length counts those NULs, but not the extra one that ends
    // the list. For "file0" and "File1" length is 12: the loop reads at 0 and 6 and stops at 12.
    static std::vector<std::string> SplitList(const char* list, DWORD length)
    {
        std::vector<std::string> names;
        for (DWORD i = 0; i < length; i += static_cast<DWORD>(std::strlen(list + i)) + 1)
            names.emplace_back(list + i);
        return names;
    }
};

} // namespace

// A settings file as another program (or a hand) may have left it: blanks, case, quotes,
// comments, Shift-JIS values and a missing final newline.
TEST_F(ProfileFiles, ReadsWithWin32Rules)
{
    // startup-new stands here three times: the copy in [other] must not be found, and of the two
    // under PN3 the first wins. One line ends in a bare LF, and the line without an equals sign
    // must not disturb the key after it.
    scratch.WriteBytes("pn.ini",
                       "; settings\r\n"
                       "[other]\r\n"
                       "startup-new=other section\r\n"
                       "  [ PN3 ]  \r\n"
                       "  Startup-New  =   Yes   \r\n"
                       "default-kanji-font=ＭＳ ゴシック\n"
                       "search0=\"quoted text\"\r\n"
                       "search1='single'\r\n"
                       "search2=\"unbalanced\r\n"
                       "search3=\"\r\n"
                       "empty=\r\n"
                       "blank= \r\n"
                       "startup-new=second copy\r\n"
                       "no equals sign here\r\n"
                       "last=final line");
    EXPECT_EQ(Read("pn3", "startup-new"), "Yes");
    EXPECT_EQ(Read("Pn3", "DEFAULT-KANJI-FONT"), "ＭＳ ゴシック");
    EXPECT_EQ(Read("pn3", "search0"), "quoted text") << "one pair of quotes is taken off";
    EXPECT_EQ(Read("pn3", "search1"), "single");
    EXPECT_EQ(Read("pn3", "search2"), "\"unbalanced");
    // A lone quote is both first and last character of the value but no pair, so it stays.
    EXPECT_EQ(Read("pn3", "search3"), "\"");
    EXPECT_EQ(Read("pn3", "empty", "dflt"), "") << "an empty value is still a value";
    EXPECT_EQ(Read("pn3", "blank", "dflt"), "");
    EXPECT_EQ(Read("pn3", "last"), "final line");
    EXPECT_EQ(Read("pn3", "missing", "standard  "), "standard") << "the default loses trailing blanks";
    EXPECT_EQ(Read("pn3", "missing", nullptr), "");
    // A missing section and a missing file give the default just as a missing key does.
    EXPECT_EQ(Read("nosection", "startup-new", "d"), "d");
    EXPECT_EQ(Read("pn3", "startup-new", "d", "absent.ini"), "d");
    EXPECT_EQ(GetPrivateProfileIntA("pn3", "missing", 7, "pn.ini"), 7u);
}

// Five bytes hold four characters and the NUL, and the return value is the count copied, not the
// full length of ten. The default is cut the same way, and a size of zero yields 0.
TEST_F(ProfileFiles, ValuesAreCutToTheBuffer)
{
    scratch.WriteBytes("pn.ini", "[pn3]\r\nkey=abcdefghij\r\n");
    char buffer[5];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(GetPrivateProfileStringA("pn3", "key", "", buffer, sizeof buffer, "pn.ini"), 4u);
    EXPECT_STREQ(buffer, "abcd");
    EXPECT_EQ(GetPrivateProfileStringA("pn3", "missing", "default", buffer, sizeof buffer, "pn.ini"), 4u);
    EXPECT_STREQ(buffer, "defa");
    EXPECT_EQ(GetPrivateProfileStringA("pn3", "key", "", buffer, 0, "pn.ini"), 0u);
}

// A null key lists the section's keys and a null section lists the sections, in file order and in
// the file's own spelling. The commented file9 is no key, and the blank before the equals sign is
// not part of File1.
TEST_F(ProfileFiles, NullNamesListSectionsAndKeys)
{
    scratch.WriteBytes("pn.ini", "[pn3]\r\nfile0=a\r\n;file9=commented\r\nFile1 = b\r\n[Bars]\r\ntop-ribbon-0=x\r\n");
    char buffer[64];
    DWORD length = GetPrivateProfileStringA("PN3", nullptr, "", buffer, sizeof buffer, "pn.ini");
    EXPECT_EQ(SplitList(buffer, length), (std::vector<std::string>{"file0", "File1"}));
    EXPECT_EQ(buffer[length], '\0');
    length = GetPrivateProfileStringA(nullptr, nullptr, "", buffer, sizeof buffer, "pn.ini");
    EXPECT_EQ(SplitList(buffer, length), (std::vector<std::string>{"pn3", "Bars"}));

    // A list cut to fit gives size - 2 and still ends with two NULs; the caller keeps the
    // complete names.
    char small[9];
    std::memset(small, '#', sizeof small);
    // The whole list needs 13 bytes and only 9 are there, so the length is 9 - 2 = 7: the six
    // bytes of "file0" with its NUL, and room for one byte of the next name.
    length = GetPrivateProfileStringA("pn3", nullptr, "", small, sizeof small, "pn.ini");
    EXPECT_EQ(length, sizeof small - 2);
    EXPECT_EQ(small[7], '\0');
    EXPECT_EQ(small[8], '\0');
    EXPECT_STREQ(small, "file0");
}

// The number is read up to the first character that is no digit, so 12abc gives 12. The default
// stands in for a missing key only: abc gives 0, not 5. A value too large stops at 2147483647, and
// a negative one needs the cast because the function returns an unsigned type.
TEST_F(ProfileFiles, IntegersFromValues)
{
    scratch.WriteBytes("pn.ini", "[pn3]\r\na=42\r\nb=-17\r\nc=12abc\r\nd=abc\r\ne=99999999999\r\n");
    EXPECT_EQ(GetPrivateProfileIntA("pn3", "a", 0, "pn.ini"), 42u);
    EXPECT_EQ(static_cast<int>(GetPrivateProfileIntA("pn3", "b", 0, "pn.ini")), -17);
    EXPECT_EQ(GetPrivateProfileIntA("pn3", "c", 5, "pn.ini"), 12u);
    EXPECT_EQ(GetPrivateProfileIntA("pn3", "d", 5, "pn.ini"), 0u);
    EXPECT_EQ(GetPrivateProfileIntA("pn3", "e", 5, "pn.ini"), 2147483647u);
}

// Replacing a key in place, adding one at the end of its section and adding a section keep
// every other line, its order and its bytes; the file comes out with CR LF lines.
TEST_F(ProfileFiles, WritesKeepEveryOtherLine)
{
    scratch.WriteBytes("pn.ini",
                       "; my comment\n"
                       "[pn3]\n"
                       "startup-new=No\n"
                       "paper=Ａ４\n"
                       "\n"
                       "[keep]\n"
                       "x = \"1\"\n");
    // The name is matched without regard to case, but the line takes the caller's spelling, as the
    // expected bytes show.
    EXPECT_TRUE(WritePrivateProfileStringA("PN3", "Startup-New", "Yes", "pn.ini"));
    // In CP932 the second byte of 表 is 0x5C, the same as a backslash, so the path survives only if
    // its bytes are copied untouched. The new key goes before the blank line that ends the
    // section, not after it.
    EXPECT_TRUE(WritePrivateProfileStringA("pn3", "file0", "Z:\\文書\\表.pn", "pn.ini"));
    EXPECT_TRUE(WritePrivateProfileStringA("new", "key", " ", "pn.ini"));
    EXPECT_EQ(scratch.ReadBytes("pn.ini"),
              "; my comment\r\n"
              "[pn3]\r\n"
              "Startup-New=Yes\r\n"
              "paper=Ａ４\r\n"
              "file0=Z:\\文書\\表.pn\r\n"
              "\r\n"
              "[keep]\r\n"
              "x = \"1\"\r\n"
              "\r\n"
              "[new]\r\n"
              "key= \r\n");
    EXPECT_EQ(Read("pn3", "file0"), "Z:\\文書\\表.pn");
    // The blank is on disk but trimmed on reading, and the empty result still counts as a value,
    // so the default is not used.
    EXPECT_EQ(Read("new", "key", "d"), "");
}

TEST_F(ProfileFiles, RemovingKeysAndSections)
{
    scratch.WriteBytes("pn.ini", "[a]\r\nk1=1\r\nk2=2\r\n[b]\r\nk=3\r\n[c]\r\nk=4\r\n");
    EXPECT_TRUE(WritePrivateProfileStringA("a", "K1", nullptr, "pn.ini"));
    // A null key takes out the section's header with all its keys, whereas a null value alone
    // takes out one key.
    EXPECT_TRUE(WritePrivateProfileStringA("b", nullptr, nullptr, "pn.ini"));
    // Removing what is not there succeeds and leaves the file's content alone; only the null
    // section name below is an error.
    EXPECT_TRUE(WritePrivateProfileStringA("a", "absent", nullptr, "pn.ini"));
    EXPECT_EQ(scratch.ReadBytes("pn.ini"), "[a]\r\nk2=2\r\n[c]\r\nk=4\r\n");
    EXPECT_FALSE(WritePrivateProfileStringA(nullptr, "k", "v", "pn.ini"));
}

TEST_F(ProfileFiles, FileAndSectionAreMadeWhenMissing)
{
    EXPECT_FALSE(scratch.Exists("pn.ini"));
    EXPECT_TRUE(WritePrivateProfileStringA("pn3", "startup-about", "No", "pn.ini"));
    // The first section of a new file gets no blank line before it, unlike one appended to
    // existing lines.
    EXPECT_EQ(scratch.ReadBytes("pn.ini"), "[pn3]\r\nstartup-about=No\r\n");

    // A file given with its path is mapped like any program path.
    std::string elsewhere = scratch.Program("other.ini");
    EXPECT_TRUE(WritePrivateProfileStringA("s", "k", "v", elsewhere.c_str()));
    EXPECT_EQ(scratch.ReadBytes("other.ini"), "[s]\r\nk=v\r\n");
    char buffer[8];
    GetPrivateProfileStringA("S", "K", "", buffer, sizeof buffer, elsewhere.c_str());
    EXPECT_STREQ(buffer, "v");
    // The file is made when missing, but not the folders named on the way to it, so this write
    // fails.
    EXPECT_FALSE(WritePrivateProfileStringA("s", "k", "v", scratch.Program("no\\such\\dir.ini").c_str()));
}

// Bad input: an over-long line, bytes that are no CP932 and no final newline are read without
// overrun, and a write loses none of them.
TEST_F(ProfileFiles, DamagedFilesAreReadSafelyAndRewrittenWhole)
{
    std::string longValue(100000, 'v');
    // 0x82 is the first half of a two-byte CP932 character. After odd= it stands right before the
    // line end, which must not be taken as its second half; at the end of the file there is no
    // second byte to read at all.
    std::string content = "[pn3]\r\nlong=" + longValue + "\r\nodd=\x80\xff\x82\r\nlonely lead=\x82";
    scratch.WriteBytes("pn.ini", content);

    char buffer[32];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(GetPrivateProfileStringA("pn3", "long", "", buffer, sizeof buffer, "pn.ini"), 31u);
    EXPECT_EQ(std::string(buffer), std::string(31, 'v'));
    EXPECT_EQ(Read("pn3", "odd"), "\x80\xff\x82");
    EXPECT_EQ(Read("pn3", "lonely lead"), "\x82");

    EXPECT_TRUE(WritePrivateProfileStringA("pn3", "added", "1", "pn.ini"));
    // The last line had no line end, so one has to be added before the new key, or both would run
    // together.
    EXPECT_EQ(scratch.ReadBytes("pn.ini"),
              "[pn3]\r\nlong=" + longValue + "\r\nodd=\x80\xff\x82\r\nlonely lead=\x82\r\nadded=1\r\n");
}

// A file saved by an editor that puts a UTF-8 byte-order mark first: its first section is still
// the one read and written, and the mark stays.
TEST_F(ProfileFiles, AByteOrderMarkHidesNoSection)
{
    scratch.WriteBytes("pn.ini", "\xEF\xBB\xBF[pn3]\r\nmenu-lines=20\r\n");
    // If the mark were taken as part of the line, [pn3] would not be recognised: this read would
    // give the default, and the write below would add a second [pn3].
    EXPECT_EQ(Read("pn3", "menu-lines"), "20");
    EXPECT_TRUE(WritePrivateProfileStringA("pn3", "caret-width", "5", "pn.ini"));
    EXPECT_EQ(scratch.ReadBytes("pn.ini"), "\xEF\xBB\xBF[pn3]\r\nmenu-lines=20\r\ncaret-width=5\r\n");
}

TEST_F(ProfileFiles, AFileThatCannotBeReadIsNotReplaced)
{
    scratch.WriteBytes("pn.ini", "[pn3]\r\nkeep=me\r\n");
    ASSERT_EQ(chmod(scratch.Host("pn.ini").c_str(), 0), 0);
    // The super-user, whom the tests may run as, would read it.
    pn::testing::HonourReadPermission(true);
    // A write rebuilds the file from its old lines. Taking an unreadable file for an empty one
    // would leave nothing but the new key.
    EXPECT_FALSE(WritePrivateProfileStringA("pn3", "k", "v", "pn.ini"));
    // Reset first, then restore the mode, so that the read back works for any user.
    pn::testing::ResetFileFaults();
    chmod(scratch.Host("pn.ini").c_str(), 0644);
    EXPECT_EQ(scratch.ReadBytes("pn.ini"), "[pn3]\r\nkeep=me\r\n");
}

TEST_F(ProfileFiles, WinIniListsTheLayersPrinters)
{
    char device[554];
    GetProfileStringA("windows", "device", "", device, sizeof device);
    EXPECT_STREQ(device, "Pennaril PDF,pennaril,PDF:");
    EXPECT_TRUE(scratch.Exists("win.ini"));

    char devices[2770];
    DWORD length = GetProfileStringA("devices", nullptr, "", devices, sizeof devices);
    std::vector<std::string> names = SplitList(devices, length);
    // Must stop the test when it fails, because begin() + 3 below would otherwise run past the
    // end. More printers may follow the three compared.
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 3),
              (std::vector<std::string>{"Pennaril PDF", "Pennaril Test 360", "Pennaril Test 360 Banding"}));
    char driver[64];
    // Under [devices] the name is the key, found whatever its case, so the value holds only driver
    // and port.
    GetProfileStringA("devices", "pennaril test 360", "", driver, sizeof driver);
    EXPECT_STREQ(driver, "pennaril,PNG:");

    // A win.ini already there is left as it is.
    scratch.WriteBytes("win.ini", "[windows]\r\ndevice=Other,drv,LPT1:\r\n");
    // The file was just replaced from outside, so this also shows that its content is read again
    // and not remembered from the first call.
    GetProfileStringA("windows", "device", "", device, sizeof device);
    EXPECT_STREQ(device, "Other,drv,LPT1:");
}

// The temporary folder is the user's own, inside TMPDIR: made owner-only when missing, and
// refused when what has its name could be someone else's.
TEST(TemporaryFolder, IsTheUsersOwnAndNobodyElses)
{
    ScratchFolder scratch;
    // The user's number in the name keeps users who share one TMPDIR apart.
    const std::string name = "pennaril-" + std::to_string(getuid());
    const std::string own = scratch.Temporary() + "/" + name;
    char buffer[MAX_PATH];
    const DWORD length = GetTempPathA(sizeof buffer, buffer);
    std::string expected = "Z:" + own + "/";
    std::replace(expected.begin(), expected.end(), '/', '\\');
    EXPECT_EQ(std::string(buffer, length), expected);
    // On success the NUL is not counted, but the size asked for includes it, hence one more.
    EXPECT_EQ(GetTempPathA(3, buffer), length + 1) << "the size needed";
    struct stat info = {};
    // lstat and not stat, since a link in this place would otherwise show the mode of its target.
    ASSERT_EQ(lstat(own.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    struct Case {
        const char* what;
        // Puts the object in the folder's place and tells whether that worked.
        std::function<bool()> make;
    };
    // The mode is set again after mkdir because the umask may have taken bits away; under umask
    // 077 the folder would come out as 0700 and be rightly accepted.
    const Case cases[] = {
        {"a folder others may enter", [&] { return mkdir(own.c_str(), 0755) == 0 && chmod(own.c_str(), 0755) == 0; }},
        {"a link to a folder", [&] {
             // The target is the user's own and 0700, so the link itself is the only ground for
             // refusal.
             return mkdir(scratch.Host("elsewhere").c_str(), 0700) == 0 &&
                    symlink(scratch.Host("elsewhere").c_str(), own.c_str()) == 0;
         }},
        {"a file", [&] { return bool(std::ofstream(own) << "x"); }},
        {"someone else's folder", [&] { return mkdir(own.c_str(), 0700) == 0 && chown(own.c_str(), getuid() + 1, getgid()) == 0; }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        // Clears what the call above or the previous case left. Removing a link leaves its target,
        // so elsewhere needs its own removal or the next mkdir there would fail.
        std::filesystem::remove_all(own);
        std::filesystem::remove_all(scratch.Host("elsewhere"));
        // An ordinary user cannot chown to another account, so that case is skipped for them; for
        // the super-user a case that cannot be set up is a failure.
        if (!each.make()) {
            // Only the super-user gives a folder away.
            EXPECT_NE(getuid(), 0u);
            continue;
        }
        EXPECT_EQ(GetTempPathA(sizeof buffer, buffer), 0u);
        EXPECT_EQ(PnFindTempPathA(sizeof buffer, buffer), 0u);
    }
}

// Looking for the temporary folder makes nothing: it is found only once it is there.
TEST(TemporaryFolder, IsFoundWithoutBeingMade)
{
    ScratchFolder scratch;
    const std::string own = scratch.Temporary() + "/pennaril-" + std::to_string(getuid());
    char buffer[MAX_PATH];
    EXPECT_EQ(PnFindTempPathA(sizeof buffer, buffer), 0u);
    EXPECT_FALSE(std::filesystem::exists(own));
    const DWORD length = GetTempPathA(sizeof buffer, buffer);
    ASSERT_GT(length, 0u);
    // Copied because the next call writes into the same buffer.
    const std::string made(buffer, length);
    EXPECT_EQ(PnFindTempPathA(sizeof buffer, buffer), length);
    EXPECT_EQ(std::string(buffer, length), made);
}

// A full disk takes no new settings file either: its rewrite needs a new file of its own.
TEST(ProfileWrites, AFullDiskLeavesTheSettingsFileAsItWas)
{
    ScratchFolder scratch;
    ASSERT_TRUE(WritePrivateProfileStringA("pn3", "k", "old", "pn.ini"));
    const std::string before = scratch.ReadBytes("pn.ini");
    // With 0 there is no room from the start, while 5 lets the rewrite begin and then fail, which
    // is when a half-written file could be left behind.
    for (long budget : {0L, 5L})
    {
        SCOPED_TRACE(budget);
        pn::testing::FailFileWritesAfter(budget);
        EXPECT_FALSE(WritePrivateProfileStringA("pn3", "k", "a value longer than the room left", "pn.ini"));
        pn::testing::ResetFileFaults();
        EXPECT_EQ(scratch.ReadBytes("pn.ini"), before);
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(scratch.Host("")))
            names.push_back(entry.path().filename().string());
        EXPECT_EQ(std::count(names.begin(), names.end(), "pn.ini"), 1) << "and nothing beside it";
        // Catches a leftover whose name is pn.ini. with something after it.
        EXPECT_EQ(std::count_if(names.begin(), names.end(),
                                [](const std::string& name) { return name.rfind("pn.ini.", 0) == 0; }),
                  0);
    }
}

TEST(WindowsDirectory, FollowsTheConfigurationVariables)
{
    ScratchFolder scratch;
    char buffer[MAX_PATH];
    UINT length = GetWindowsDirectoryA(buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer, length), scratch.Program());
    EXPECT_EQ(GetWindowsDirectoryA(buffer, 3), length + 1) << "the size needed";

    // Without PENNARIL_HOME the folder is made under XDG_CONFIG_HOME, then under HOME.
    std::string savedXdg = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    // Kept as a copy, since the pointer from getenv need not survive the setenv below.
    std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    unsetenv("PENNARIL_HOME");
    setenv("XDG_CONFIG_HOME", scratch.Host("xdg").c_str(), 1);
    // The write has to make both missing folders, xdg and the one inside it.
    EXPECT_TRUE(WritePrivateProfileStringA("pn3", "k", "v", "pn.ini"));
    EXPECT_TRUE(scratch.Exists("xdg/pennaril/pn.ini"));
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", scratch.Host("home").c_str(), 1);
    // Asking for the directory is enough to make it; nothing is written here before the check that
    // it exists.
    GetWindowsDirectoryA(buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer), scratch.Program("home\\.config\\pennaril"));
    EXPECT_TRUE(scratch.Exists("home/.config/pennaril"));

    setenv("HOME", savedHome.c_str(), 1);
    if (savedXdg.empty())
        unsetenv("XDG_CONFIG_HOME");
    else
        setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
}
