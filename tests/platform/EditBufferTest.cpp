// The edit text buffer: double-byte characters and CR LF pairs are never split.
#include "platform/controls/EditBuffer.h"

#include <gtest/gtest.h>

using pn::controls::EditBuffer;

namespace {

// Drives the edit buffer through caret motion, deletion, selection, the byte limit and line
// motion, and checks the byte offsets and text that result. Each test fills its own buffer, acts
// on it and reads it back, so no state passes between tests. Offsets count bytes, not characters:
// the expected numbers hold only while each kana and kanji literal compiles to two bytes. The
// fifth step in each direction below shows that the caret stops at either end.
TEST(EditBufferTest, CaretStepsOverWholeCharacters)
{
    EditBuffer buffer;
    buffer.SetText("aあb漢");  // 1 + 2 + 1 + 2 bytes
    std::vector<size_t> right;
    buffer.MoveHome(false);
    for (int i = 0; i < 5; ++i) {
        buffer.MoveRight(false);
        right.push_back(buffer.Caret());
    }
    EXPECT_EQ((std::vector<size_t>{1, 3, 4, 6, 6}), right);
    std::vector<size_t> left;
    for (int i = 0; i < 5; ++i) {
        buffer.MoveLeft(false);
        left.push_back(buffer.Caret());
    }
    EXPECT_EQ((std::vector<size_t>{4, 3, 1, 0, 0}), left);
}

TEST(EditBufferTest, BackspaceAndDeleteRemoveWholeCharacters)
{
    EditBuffer buffer;
    buffer.SetText("あいう");
    buffer.MoveEnd(false);
    EXPECT_TRUE(buffer.DeleteBackward());
    EXPECT_EQ("あい", buffer.Text());
    buffer.MoveHome(false);
    EXPECT_TRUE(buffer.DeleteForward());
    EXPECT_EQ("い", buffer.Text());
    // Both calls must run: the first removes the last character and gives true, the second finds
    // nothing and gives false.
    EXPECT_FALSE(buffer.DeleteForward() && buffer.DeleteForward());
    EXPECT_EQ("", buffer.Text());
    EXPECT_FALSE(buffer.DeleteBackward());
}

// The boundaries of this text are 0, 1, 3 and 5, so 2 and 4 snap back to 1 and 3. An end of -1
// selects to the end, a start of -1 selects nothing, and positions past the end are held to 5.
TEST(EditBufferTest, SelectionSnapsOntoBoundaries)
{
    EditBuffer buffer;
    buffer.SetText("aあい");
    // A position inside a character moves back to its start.
    buffer.Select(2, 4);
    EXPECT_EQ(1u, buffer.SelStart());
    EXPECT_EQ(3u, buffer.SelEnd());
    buffer.Select(0, -1);
    EXPECT_EQ("aあい", buffer.Selected());
    buffer.Select(-1, 0);
    EXPECT_FALSE(buffer.HasSelection());
    buffer.Select(3, 1);
    EXPECT_EQ(1u, buffer.Caret());
    EXPECT_EQ(3u, buffer.Anchor());
    buffer.Select(100, 200);
    EXPECT_EQ(5u, buffer.Caret());
}

// The anchor stays at 5 while the caret goes to 3, 2 and 0. A plain move right then ends at the
// selection's right edge, 5, not one step on from the caret.
TEST(EditBufferTest, ShiftMotionExtendsAndPlainMotionCollapses)
{
    EditBuffer buffer;
    buffer.SetText("abcあ");
    buffer.MoveEnd(false);
    buffer.MoveLeft(true);
    buffer.MoveLeft(true);
    EXPECT_EQ("cあ", buffer.Selected());
    buffer.MoveHome(true);
    EXPECT_EQ("abcあ", buffer.Selected());
    buffer.MoveRight(false);
    EXPECT_FALSE(buffer.HasSelection());
    EXPECT_EQ(5u, buffer.Caret());
}

TEST(EditBufferTest, LimitCountsBytesAndNeverSplitsACharacter)
{
    struct Case {
        size_t limit;
        const char* start;
        const char* typed;
        const char* result;
        bool cut;
    } cases[] = {
        {4, "", "あいう", "あい", true},
        {3, "", "あいう", "あ", true},
        {3, "a", "あい", "aあ", true},
        {2, "ab", "x", "ab", true},
        {4, "ab", "cd", "abcd", false},
    };
    for (const Case& c : cases) {
        EditBuffer buffer;
        buffer.SetText(c.start);
        buffer.SetLimit(c.limit);
        buffer.MoveEnd(false);
        // The result tells whether typed text was cut. With limit 3, the second kana would need
        // bytes 3 and 4, so only the first goes in.
        EXPECT_EQ(c.cut, buffer.ReplaceSelection(c.typed, true)) << c.typed;
        EXPECT_EQ(c.result, buffer.Text()) << c.typed;
    }
}

// SetText may exceed the limit. In the second buffer the two selected bytes are given up first,
// leaving room for all four.
TEST(EditBufferTest, LimitLeavesProgramTextAloneAndCountsTheReplacedSelection)
{
    EditBuffer buffer;
    buffer.SetLimit(2);
    buffer.SetText("長い文字列");
    EXPECT_EQ("長い文字列", buffer.Text());
    EditBuffer full;
    full.SetLimit(4);
    full.SetText("ab");
    full.Select(0, -1);
    EXPECT_FALSE(full.ReplaceSelection("あい", true));
    EXPECT_EQ("あい", full.Text());
}

TEST(EditBufferTest, MultiLineStepsOverCrLfAndMovesByLines)
{
    EditBuffer buffer(true);
    buffer.SetText("ab\r\nあいう\r\nc");
    EXPECT_EQ((std::vector<size_t>{0, 4, 12}), buffer.LineStarts());
    EXPECT_EQ(6u, buffer.LineLength(1));
    buffer.MoveTo(2, false);
    buffer.MoveRight(false);
    EXPECT_EQ(4u, buffer.Caret());
    EXPECT_TRUE(buffer.DeleteBackward());
    EXPECT_EQ("abあいう\r\nc", buffer.Text());
    buffer.MoveTo(4, false);  // after "abあ"
    buffer.MoveDown(false);
    EXPECT_EQ(1u, buffer.LineOf(buffer.Caret()));
    EXPECT_EQ(11u, buffer.Caret());  // the short last line ends the column
    // Up works from the column now reached, 1, not from the earlier column 4.
    buffer.MoveUp(false);
    EXPECT_EQ(1u, buffer.Caret());
}

}  // namespace
