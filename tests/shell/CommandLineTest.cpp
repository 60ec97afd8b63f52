#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/CommandLine.h"

namespace {

std::vector<std::string> Split(const char* text)
{
    std::vector<std::string> files;
    SplitCommandLine(text, [&](const std::string& file) { files.push_back(file); });
    return files;
}

TEST(CommandLineTest, OptionsAndFileNamesAreSplitAsTheShellWrites)
{
    const struct
    {
        const char* text;
        std::vector<std::string> files;
    } cases[] = {
        {"", {}},
        {"   ", {}},
        {"/d /print /p", {}},
        {"/p C:\\my docs\\a.pn D:\\b.pn", {"C:\\my docs\\a.pn", "D:\\b.pn"}},
        // "/print" is tried before "/p", so nothing of it is left behind as a name.
        {"/print C:\\a.pn", {"C:\\a.pn"}},
        // By prefix: what follows the option is the next argument.
        {"/dx.pn", {"x.pn"}},
        {"a b.pn", {"a b.pn"}},
        {"C:\\a.pn \\\\server\\share\\b.pn", {"C:\\a.pn", "\\\\server\\share\\b.pn"}},
        {"relative\\name.pn /p", {"relative\\name.pn /p"}},
        {"C:\\a.pn   D:\\b.pn  ", {"C:\\a.pn", "D:\\b.pn"}},
        {"  Z:\\tmp\\文書 1.pn", {"Z:\\tmp\\文書 1.pn"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Split(c.text), c.files) << c.text;
}

} // namespace

#include "tests/shell/FrameTestSupport.h"

#include "foundation/PathName.h"
#include "shell/HistoryList.h"

namespace {

class CommandLineOpenTest : public shelltest::FrameTest
{
protected:
    void SaveEmpty(const std::string& name)
    {
        Document* document = Document::CreateNew();
        document->SetPath(scratch.Program(name).c_str());
        document->GetBody()->SetModified(true);
        document->HandleCommand(0, Document::CommandSave);
        delete document;
    }
    static std::vector<std::string> OpenPaths()
    {
        std::vector<std::string> paths;
        for (Document* document = GetFirstDocument(); document; document = document->NextLink())
            paths.insert(paths.begin(), document->GetPath());
        return paths;
    }
};

TEST_F(CommandLineOpenTest, NamesWithBlanksRelativeNamesAndTooLongNames)
{
    SaveEmpty("my doc.pn");
    SaveEmpty("second.pn");
    EXPECT_TRUE(ParseCommandLine(("/p " + scratch.Program("my doc.pn") + " " + scratch.Program("second.pn")).c_str()));
    EXPECT_EQ(OpenPaths(), (std::vector<std::string>{scratch.Program("my doc.pn"), scratch.Program("second.pn")}));
    while (GetFirstDocument())
        delete GetFirstDocument();

    // A relative name is taken from the current folder and opened by its full path.
    ASSERT_TRUE(ChangeDriveAndDirectory(scratch.Program().c_str()));
    EXPECT_TRUE(ParseCommandLine("second.pn"));
    EXPECT_EQ(OpenPaths(), (std::vector<std::string>{scratch.Program("second.pn")}));
    delete GetFirstDocument();

    // A name too long for a path is reported as a file that cannot be opened, never cut.
    std::string asked;
    WhenBoxAsks([&](HWND, const std::string& text) {
        asked = text;
        pn::testing::PressKey(VK_RETURN);
    });
    EXPECT_TRUE(ParseCommandLine(std::string(300, 'x').c_str()));
    EXPECT_EQ(GetFirstDocument(), nullptr);
    // The message names it whole.
    EXPECT_EQ(asked, "「" + std::string(300, 'x') + "」のオープンに失敗しました。");
    EXPECT_FALSE(ParseCommandLine("  /d  "));
}

// However a name is spelled on the command line, the document takes the one full spelling of its
// path, and so does the recent-file list; a missing file too.
TEST_F(CommandLineOpenTest, EverySpellingOfANameOpensTheFileByItsCanonicalPath)
{
    SaveEmpty("a.pn");
    char before[MAX_PATH];
    ASSERT_TRUE(GetCurrentDirectoryName(before));
    ASSERT_TRUE(ChangeDriveAndDirectory(scratch.Program().c_str()));
    const std::string folder = scratch.Program();
    struct Case
    {
        std::string given;
        std::string path;
        bool exists;
    } cases[] = {
        {folder + "\\.\\a.pn", scratch.Program("a.pn"), true},
        {folder + "\\x\\..\\a.pn", scratch.Program("a.pn"), true},
        {folder + "\\\\a.pn", scratch.Program("a.pn"), true},
        {folder + "/a.pn", scratch.Program("a.pn"), true},
        {".\\a.pn", scratch.Program("a.pn"), true},
        {"sub/../a.pn", scratch.Program("a.pn"), true},
        {folder + "\\.\\missing.pn", scratch.Program("missing.pn"), false},
    };
    for (const Case& c : cases)
    {
        if (!c.exists)
            WhenBoxAsks([](HWND, const std::string&) { pn::testing::PressKey(VK_RETURN); });
        EXPECT_TRUE(ParseCommandLine(c.given.c_str()));
        EXPECT_EQ(OpenPaths(), c.exists ? std::vector<std::string>{c.path} : std::vector<std::string>{}) << c.given;
        EXPECT_EQ(std::string(RecentFiles.GetAt(0)), c.path) << c.given;
        while (GetFirstDocument())
            delete GetFirstDocument();
    }
    EXPECT_TRUE(ChangeDriveAndDirectory(before));
}

} // namespace
