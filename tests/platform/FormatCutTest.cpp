#include "platform/win32/Strings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Output cut at the buffer's end keeps whole characters: a double-byte one that does not fit
// is left out, never its lead byte alone.
TEST(FormattingCut, NeverEndsWithHalfACharacter)
{
    struct Case {
        int size;
        const char* format;
        const char* argument;
        std::string expected;
    };
    const Case cases[] = {
        {4, "%s", "あい", "あ"},        // room for 3 bytes: the second character's lead is dropped
        {5, "%s", "あい", "あい"},      // exactly fits
        {4, "a%s", "あい", "aあ"},
        {3, "a%s", "あい", "a"},
        {2, "%s", "あ", ""},
        {4, "ab%s", "x", "abx"},        // single-byte cut as before
        {4, "あい", "", "あ"},          // the format's own text is cut the same way
        {4, "%5s", "あ", "   "},       // padding then half a character
    };
    for (const Case& c : cases) {
        char buffer[16];
        std::memset(buffer, 'Z', sizeof buffer);
        int length = wnsprintfA(buffer, c.size, c.format, c.argument);
        EXPECT_EQ(std::string(buffer), c.expected) << c.size << " " << c.format;
        EXPECT_EQ(length, int(c.expected.size()));
        char small[4];
        wsprintfA(small, c.format, c.argument);
        if (c.size == 4) {
            EXPECT_EQ(std::string(small), c.expected) << c.format;
        }
    }
}

}  // namespace
