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
