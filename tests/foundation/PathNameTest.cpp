/*
 * Tests the path functions, which work on Shift-JIS names, where the second byte of a character
 * can equal a backslash. The first group of tests handles strings alone: splitting, joining,
 * changing extensions, folding dots, and buffers one byte too small. The PathFiles tests use real
 * files in a scratch folder known by two names: hostDir_ for the direct system calls and dir_ for
 * the functions under test.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/CheckedFile.h"
#include "foundation/PathName.h"
#include "platform/kernel/HostPath.h"
#include "platform/win32/CRuntime.h"

namespace {

// "表" is 0x95 0x5C in Shift-JIS: its trail byte is a backslash.
const char* const Hyou = "表";

// A colon, a slash and a backslash each end the folder part. The path built from Hyou holds the
// byte 0x5C inside characters, and a search byte by byte would cut the name in the middle of one.
TEST(FindFileNamePart, StepsOverTrailBackslashes)
{
    EXPECT_STREQ(FindFileNamePart("a\\b.pn"), "b.pn");
    EXPECT_STREQ(FindFileNamePart("D:x.pn"), "x.pn");
    EXPECT_STREQ(FindFileNamePart("a/b/c"), "c");
    EXPECT_STREQ(FindFileNamePart("name"), "name");
    EXPECT_STREQ(FindFileNamePart("dir\\"), "");
    std::string path = std::string("D:\\") + Hyou + "\\" + Hyou + "示.pn";
    EXPECT_EQ(std::string(FindFileNamePart(path.c_str())), std::string(Hyou) + "示.pn");
    EXPECT_STREQ(FindFileNamePart(Hyou), Hyou);
}

// The separator in front of the name is dropped unless it belongs to the root: "D:\docs\a.pn"
// gives "D:\docs", but "D:\a.pn" gives "D:\". A bare "D:" is all directory.
TEST(CopyDirectoryPart, KeepsTheRoot)
{
    struct Case
    {
        const char* path;
        const char* directory;
    } cases[] = {
        {"D:\\docs\\a.pn", "D:\\docs"},
        {"D:\\a.pn", "D:\\"},
        {"a.pn", ""},
        {"D:a.pn", "D:"},
        {"D:", "D:"},
        {"\\a.pn", "\\"},
        {"/x/y", "/x"},
        {"\\\\srv\\share\\f", "\\\\srv\\share"},
    };
    for (const Case& c : cases)
    {
        char out[MAX_PATH];
        EXPECT_TRUE(CopyDirectoryPart(out, sizeof out, c.path)) << c.path;
        EXPECT_STREQ(out, c.directory) << c.path;
    }
    std::string path = std::string("D:\\") + Hyou + "\\a.pn";
    char out[MAX_PATH];
    // The last byte of this path is a backslash in value but is part of the name, so the name is
    // split off at the separator behind "D:".
    CopyDirectoryPart(out, sizeof out, (std::string("D:\\") + Hyou).c_str());
    EXPECT_STREQ(out, "D:\\");
    CopyDirectoryPart(out, sizeof out, path.c_str());
    EXPECT_EQ(std::string(out), std::string("D:\\") + Hyou);
}

// "D:\12345" has 8 characters and needs 9 bytes with its terminator, so it fails and empties the
// output. "D:\1234" fits the 8 bytes exactly.
TEST(CopyDirectoryPart, FailsInsteadOfCutting)
{
    char out[8] = "xxxxxxx";
    EXPECT_FALSE(CopyDirectoryPart(out, sizeof out, "D:\\12345\\a"));
    EXPECT_STREQ(out, "");
    EXPECT_TRUE(CopyDirectoryPart(out, sizeof out, "D:\\1234\\a"));
    EXPECT_STREQ(out, "D:\\1234");
}

// A dot in a folder name is no extension, and of several dots in the file name the last one
// counts. The new extension may come with or without its dot.
TEST(ReplaceExtension, LooksOnlyInTheFileName)
{
    struct Case
    {
        const char* path;
        const char* extension;
        const char* result;
    } cases[] = {
        {"D:\\x.y\\name", ".pn$", "D:\\x.y\\name.pn$"},
        {"name.txt", "pn", "name.pn"},
        {"a.b.c", ".d", "a.b.d"},
        {"dir.x/file", "pn", "dir.x/file.pn"},
    };
    for (const Case& c : cases)
    {
        char path[MAX_PATH];
        strcpy(path, c.path);
        EXPECT_TRUE(ReplaceExtension(path, sizeof path, c.extension)) << c.path;
        EXPECT_STREQ(path, c.result) << c.path;
    }
}

// "abc.pn$$$$" needs 11 bytes and "abc.pn$$$" exactly the 10 available. On failure the path stays
// as it was, unlike CopyDirectoryPart, which clears its output.
TEST(ReplaceExtension, FailsInsteadOfCutting)
{
    char path[10] = "abc.txt";
    EXPECT_FALSE(ReplaceExtension(path, sizeof path, "pn$$$$"));
    EXPECT_STREQ(path, "abc.txt");
    EXPECT_TRUE(ReplaceExtension(path, sizeof path, "pn$$$"));
    EXPECT_STREQ(path, "abc.pn$$$");
}

// The result replaces the directory in its own buffer. A second path that is absolute takes over
// completely, and an empty directory adds no backslash in front.
TEST(JoinPath, OneBackslashBetween)
{
    struct Case
    {
        const char* directory;
        const char* path;
        const char* result;
    } cases[] = {
        {"D:\\docs", "a.pn", "D:\\docs\\a.pn"},
        {"D:\\docs\\", "\\x.pn", "\\x.pn"},
        {"D:\\docs\\", "a.pn", "D:\\docs\\a.pn"},
        {"", "a.pn", "a.pn"},
        {"D:\\docs", "C:/x", "C:/x"},
        {"D:", "a", "D:\\a"},
    };
    for (const Case& c : cases)
    {
        char directory[MAX_PATH];
        strcpy(directory, c.directory);
        EXPECT_TRUE(JoinPath(directory, sizeof directory, c.path)) << c.directory << " + " << c.path;
        EXPECT_STREQ(directory, c.result);
    }
    // A directory that ends with a double-byte character whose trail byte is a backslash.
    char directory[MAX_PATH];
    // The directory's last byte looks like a separator but is half of a character, so a real one
    // must still be added.
    strcpy(directory, Hyou);
    EXPECT_TRUE(JoinPath(directory, sizeof directory, "a"));
    EXPECT_EQ(std::string(directory), std::string(Hyou) + "\\a");
}

// "D:\ab\cd" needs 9 bytes and "D:\ab\c" fits in 8. An absolute path that is too long must leave
// the old directory alone as well.
TEST(JoinPath, FailsInsteadOfCutting)
{
    char directory[8] = "D:\\ab";
    EXPECT_FALSE(JoinPath(directory, sizeof directory, "cd"));
    EXPECT_STREQ(directory, "D:\\ab");
    EXPECT_TRUE(JoinPath(directory, sizeof directory, "c"));
    EXPECT_STREQ(directory, "D:\\ab\\c");
    EXPECT_FALSE(JoinPath(directory, sizeof directory, "\\12345678"));
    EXPECT_STREQ(directory, "D:\\ab\\c");
}

// ".." removes the folder before it but cannot climb above a drive's root or a network share. In a
// relative path, where nothing is left to remove, it stays: "a\..\..\b" becomes "..\b". A closing
// backslash is kept.
TEST(CanonicalizePath, ResolvesDotsAndFoldsSeparatorsAboveTheRoot)
{
    const std::string hyou = Hyou; // its trail byte is a backslash
    const struct
    {
        std::string given;
        std::string canonical;
    } cases[] = {
        {"Z:\\a\\.\\b.pn", "Z:\\a\\b.pn"},
        {"Z:\\a\\x\\..\\b.pn", "Z:\\a\\b.pn"},
        {"Z:\\a\\\\b.pn", "Z:\\a\\b.pn"},
        {"Z:/a//b.pn", "Z:\\a\\b.pn"},
        {"Z:\\a\\b\\..\\..", "Z:\\"},
        {"Z:\\..\\..\\a.pn", "Z:\\a.pn"},
        {"Z:\\a\\.", "Z:\\a"},
        {"Z:\\a\\b\\", "Z:\\a\\b\\"},
        {"Z:\\", "Z:\\"},
        {"\\\\server\\share\\..\\a.pn", "\\\\server\\share\\a.pn"},
        {"\\a\\.\\b", "\\a\\b"},
        {"a\\..\\..\\b", "..\\b"},
        {"..\\..\\a\\..", "..\\.."},
        {"Z:a\\..\\b", "Z:b"},
        {"Z:\\" + hyou + "\\..\\a", "Z:\\a"},
        {"Z:\\" + hyou + "\\.\\" + hyou, "Z:\\" + hyou + "\\" + hyou},
        {"", ""},
    };
    for (const auto& c : cases)
    {
        // The path is rewritten in place, so each case gets a writable copy. The added terminator
        // gives even the empty path one byte.
        std::vector<char> path(c.given.begin(), c.given.end());
        path.push_back(0);
        CanonicalizePath(path.data());
        EXPECT_EQ(std::string(path.data()), c.canonical) << c.given;
    }
}

// "D:x" is relative to the current directory of its drive and so not absolute.
TEST(PathTests, AbsoluteWildcardsAndCharacters)
{
    EXPECT_TRUE(IsAbsolutePath("\\x"));
    EXPECT_TRUE(IsAbsolutePath("/x"));
    EXPECT_TRUE(IsAbsolutePath("D:\\x"));
    EXPECT_TRUE(IsAbsolutePath("\\\\srv\\share"));
    EXPECT_FALSE(IsAbsolutePath("D:x"));
    EXPECT_FALSE(IsAbsolutePath("x\\y"));
    EXPECT_FALSE(IsAbsolutePath(""));
    EXPECT_TRUE(HasWildcards("*.pn"));
    EXPECT_TRUE(HasWildcards("a?"));
    EXPECT_FALSE(HasWildcards("a.pn"));

    // The bytes are a, 0x95, 0x5C, b, backslash, c, backslash. The first real backslash is at 4
    // and the last at 6; the 0x5C at 2 is half of a character.
    std::string text = std::string("a") + Hyou + "b\\c\\";
    const char* s = text.c_str();
    EXPECT_EQ(FindCharSjis(s, '\\'), s + 4);
    EXPECT_EQ(FindLastCharSjis(s, '\\'), s + 6);
    EXPECT_EQ(FindCharSjis(Hyou, '\\'), nullptr);
    EXPECT_EQ(FindLastCharSjis(s, 'z'), nullptr);
    // A lead byte with no trail byte. A search that skipped two bytes here would run past the
    // terminator.
    const char leadAtEnd[] = "a\x95";
    EXPECT_EQ(FindCharSjis(leadAtEnd, 0x5C), nullptr);
}

// A scratch folder of this test process, named in program form.
class PathFiles : public testing::Test
{
protected:
    // The process id and the test name keep the folders of separate runs and tests apart. mkdir
    // results are ignored because the base may already exist. The working directory is saved
    // because one of the tests changes it for the whole process.
    void SetUp() override
    {
        const char* root = getenv("PENNARIL_TEST_ROOT");
        std::string base = root != nullptr ? root : "/tmp";
        mkdir(base.c_str(), 0755);
        hostDir_ = base + "/paths-" + std::to_string(getpid()) + "-" +
                   testing::UnitTest::GetInstance()->current_test_info()->name();
        mkdir(hostDir_.c_str(), 0755);
        ASSERT_TRUE(pn::kernel::ToProgramPath(hostDir_, dir_));
        ASSERT_NE(getcwd(savedCwd_, sizeof savedCwd_), nullptr);
    }
    // Goes back to the saved directory first, as a test may have left the process inside the
    // folder about to be removed.
    void TearDown() override
    {
        ASSERT_EQ(chdir(savedCwd_), 0);
        std::string command = "rm -rf '" + hostDir_ + "'";
        ASSERT_EQ(system(command.c_str()), 0);
    }

    // The name is in host form. The temporary stream is closed at the end of the statement, so the
    // text is on disk before the caller goes on.
    void MakeFile(const std::string& hostName, const char* text = "x")
    {
        std::ofstream(hostDir_ + "/" + hostName) << text;
    }

    std::string hostDir_;
    std::string dir_;
    char savedCwd_[4096];
};

TEST_F(PathFiles, FileExists)
{
    MakeFile("a.pn");
    EXPECT_TRUE(FileExists((dir_ + "\\a.pn").c_str()));
    EXPECT_FALSE(FileExists((dir_ + "\\b.pn").c_str()));
}

// A drive letter alone is accepted, in lower case too. A missing folder is reported as false.
TEST_F(PathFiles, ChangeDriveAndDirectoryAndCurrentName)
{
    mkdir((hostDir_ + "/sub").c_str(), 0755);
    EXPECT_TRUE(ChangeDriveAndDirectory((dir_ + "\\sub").c_str()));
    char current[MAX_PATH];
    EXPECT_TRUE(GetCurrentDirectoryName(current));
    EXPECT_EQ(std::string(current), dir_ + "\\sub");
    EXPECT_TRUE(ChangeDriveAndDirectory("z:"));
    EXPECT_FALSE(ChangeDriveAndDirectory((dir_ + "\\missing").c_str()));
}

// The folder is created under its UTF-8 name and looked up under its Shift-JIS name, so this also
// covers the conversion between the two.
TEST_F(PathFiles, ExpandLongPath)
{
    // Host names are UTF-8; program names are Shift-JIS.
    std::string hostName = reinterpret_cast<const char*>(u8"表示");
    mkdir((hostDir_ + "/" + hostName).c_str(), 0755);
    MakeFile(hostName + "/Letter.pn");
    std::string path = dir_ + "\\表示\\Letter.pn";
    char out[MAX_PATH];
    ASSERT_TRUE(ExpandLongPath(path.c_str(), out, sizeof out));
    EXPECT_EQ(std::string(out), path);
    // A closing backslash is dropped here, though CanonicalizePath keeps it.
    ASSERT_TRUE(ExpandLongPath((dir_ + "\\表示\\").c_str(), out, sizeof out));
    EXPECT_EQ(std::string(out), dir_ + "\\表示");
    // The folder x does not exist, so "x\.." must be folded away before the disk is asked.
    ASSERT_TRUE(ExpandLongPath((dir_ + "\\.\\表示\\x\\..\\\\Letter.pn").c_str(), out, sizeof out));
    EXPECT_EQ(std::string(out), path) << "one spelling of one file";
    ASSERT_TRUE(ExpandLongPath("Z:\\", out, sizeof out));
    EXPECT_STREQ(out, "Z:\\");
    EXPECT_FALSE(ExpandLongPath((dir_ + "\\nothing\\Letter.pn").c_str(), out, sizeof out));
    // The size includes the terminator: a buffer of exactly the path's length is too small, and
    // one byte more is enough.
    EXPECT_FALSE(ExpandLongPath(path.c_str(), out, static_cast<int>(path.size())));
    EXPECT_TRUE(ExpandLongPath(path.c_str(), out, static_cast<int>(path.size()) + 1));
}

// The second argument chooses between reading (true) and writing (false). Neither creates a file,
// and opening for writing starts at the first byte, so 'Q' replaces the 'B'.
TEST_F(PathFiles, CheckedFileOpensExistingFilesOnly)
{
    MakeFile("pic.bmp", "BM");
    {
        CheckedFile file((dir_ + "\\pic.bmp").c_str(), true);
        ASSERT_FALSE(file.Failed());
        EXPECT_EQ(fgetc(file.Handle()), 'B');
        file.Close();
        EXPECT_EQ(file.Handle(), nullptr);
    }
    {
        CheckedFile file((dir_ + "\\pic.bmp").c_str(), false);
        ASSERT_FALSE(file.Failed());
        EXPECT_EQ(fputc('Q', file.Handle()), 'Q');
    }
    // Read after the block above has ended, because a byte still held in the writer's buffer would
    // not show up here.
    std::ifstream written(hostDir_ + "/pic.bmp");
    EXPECT_EQ(written.get(), 'Q');

    // The capture surrounds just the constructor, which must itself report the missing file on
    // stderr.
    testing::internal::CaptureStderr();
    CheckedFile missing((dir_ + "\\none.bmp").c_str(), true);
    std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(missing.Failed());
    EXPECT_EQ(missing.Handle(), nullptr);
    EXPECT_NE(shown.find("ファイルがありません"), std::string::npos);
    CheckedFile notCreated((dir_ + "\\new.bmp").c_str(), false);
    EXPECT_TRUE(notCreated.Failed());
    EXPECT_FALSE(FileExists((dir_ + "\\new.bmp").c_str()));
}

} // namespace
