#include "platform/win32/Types.h"

#include <gtest/gtest.h>

// Structures and packed words keep their Win32 widths: the program computes with them.
TEST(Win32Types, WordMacrosSplitAndJoinLikeWin32)
{
    EXPECT_EQ(sizeof(WORD), 2u);
    EXPECT_EQ(sizeof(DWORD), 4u);
    EXPECT_EQ(sizeof(LONG), 4u);
    EXPECT_EQ(sizeof(LPARAM), sizeof(void*));
    EXPECT_EQ(sizeof(RECT), 16u);
    LPARAM packed = MAKELPARAM(0x1234, 0xFEDC);
    EXPECT_EQ(LOWORD(packed), 0x1234);
    EXPECT_EQ(HIWORD(packed), 0xFEDC);
    EXPECT_EQ(LOBYTE(0xA1B2), 0xB2);
    EXPECT_EQ(HIBYTE(0xA1B2), 0xA1);
}

// Narrow literals reach the program as Shift-JIS bytes.
TEST(Win32Types, NarrowLiteralsAreShiftJis)
{
    const char* text = "「あ」";
    ASSERT_EQ(std::char_traits<char>::length(text), 6u);
    EXPECT_EQ((unsigned char)text[0], 0x81);
    EXPECT_EQ((unsigned char)text[1], 0x75);
    EXPECT_EQ((unsigned char)text[2], 0x82);
    EXPECT_EQ((unsigned char)text[3], 0xA0);
}
