// The memory of again: records and their values, the previous record, the typed text.
#include <gtest/gtest.h>

#include <vector>

#include "editing/Again.h"

namespace {

class AgainTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetAgainState(); }
    void TearDown() override { ResetAgainState(); }

    static std::vector<CharCode> Typed()
    {
        int count = 0;
        const CharCode* text = GetAgainText(&count);
        return std::vector<CharCode>(text, text + count);
    }
    static void Type(const char* text)
    {
        for (const char* p = text; *p; ++p)
        {
            CharCode code = CharCode(*p);
            AppendAgainText(&code, 1);
        }
    }
};

TEST_F(AgainTest, RecordingKeepsTheValuesAndTheRecordBefore)
{
    BeginAgainRecord(0x1317);
    SetAgainValue(42, 0);
    SetAgainValue(7, 7);
    RecordAgainCommand(0x1301);
    EXPECT_EQ(0x1301, GetAgainCommand());
    EXPECT_EQ(0x1301, GetAgainReverseCommand());
    EXPECT_EQ(42, GetAgainValue(0));
    EXPECT_EQ(7, GetAgainValue(7));
    EXPECT_EQ(0, GetAgainValue(8));  // no such slot

    // A fresh record starts with zeros; cancelling brings the one before back, values and all.
    BeginAgainRecord(0x1407);
    EXPECT_EQ(0, GetAgainValue(0));
    CancelAgainRecord();
    EXPECT_EQ(0x1301, GetAgainCommand());
    EXPECT_EQ(42, GetAgainValue(0));
}

TEST_F(AgainTest, TheReverseIsKeptWhileARepeatRuns)
{
    RecordAgainCommand(0x2101);
    SetAgainReverseCommand(0x2103);
    EXPECT_EQ(0x2103, GetAgainReverseCommand());
    SetAgainReplaying(true);
    SetAgainReverseCommand(0x2101);
    EXPECT_EQ(0x2103, GetAgainReverseCommand());
    EXPECT_TRUE(IsAgainReplaying());
    ClearAgainReplay();
    EXPECT_FALSE(IsAgainReplaying());
    // Recording a command ends a replay.
    SetAgainReplaying(true);
    RecordAgainCommand(0x1301);
    EXPECT_FALSE(IsAgainReplaying());
}

TEST_F(AgainTest, TheLast200TypedCharactersAreKept)
{
    std::vector<CharCode> all;
    for (int n = 0; n < 250; ++n)
        all.push_back(CharCode(0x8240 + n));
    // One piece of 120, then single characters.
    AppendAgainText(all.data(), 120);
    for (int n = 120; n < 250; ++n)
        AppendAgainText(&all[n], 1);
    EXPECT_EQ(CommandRepeatTypedText, GetAgainCommand());
    EXPECT_EQ(std::vector<CharCode>(all.begin() + 50, all.end()), Typed());

    // A piece longer than the memory keeps its own last 200.
    ResetAgainText();
    AppendAgainText(all.data(), 250);
    EXPECT_EQ(std::vector<CharCode>(all.begin() + 50, all.end()), Typed());
}

TEST_F(AgainTest, TypingSwitchesTheCurrentRecordButNotThePreviousOne)
{
    RecordAgainCommand(0x1301);
    RecordAgainCommand(0x2110);
    Type("ab");
    EXPECT_EQ(CommandRepeatTypedText, GetAgainCommand());
    // The previous record is still bold, not the command typing replaced.
    CancelAgainRecord();
    EXPECT_EQ(0x1301, GetAgainCommand());
    Type("c");
    EXPECT_EQ((std::vector<CharCode>{'c'}), Typed());
    ResetAgainText();
    Type("ab");

    // Nothing is remembered during a repeat, or of nothing.
    SetAgainReplaying(true);
    Type("x");
    ClearAgainReplay();
    AppendAgainText(nullptr, 0);
    EXPECT_EQ((std::vector<CharCode>{'a', 'b'}), Typed());
}

TEST_F(AgainTest, BackspaceAfterTypingTakesTheLastCharacterBack)
{
    Type("abc");
    RecordAgainCommand(0x2113);
    DropLastAgainChar();
    EXPECT_EQ(CommandRepeatTypedText, GetAgainCommand());
    EXPECT_EQ((std::vector<CharCode>{'a', 'b'}), Typed());

    // Only when the record before was the typing.
    RecordAgainCommand(0x1301);
    RecordAgainCommand(0x2113);
    DropLastAgainChar();
    EXPECT_EQ(0x2113, GetAgainCommand());
    EXPECT_EQ(2u, Typed().size());

    // After a caret move the memory is empty and a backspace takes nothing.
    RecordAgainCommand(CommandRepeatTypedText);
    ResetAgainText();
    RecordAgainCommand(0x2113);
    DropLastAgainChar();
    EXPECT_EQ(0x2113, GetAgainCommand());
    EXPECT_TRUE(Typed().empty());
}

TEST_F(AgainTest, TypingAfterAMoveStartsAFreshText)
{
    Type("ab");
    ResetAgainText();
    EXPECT_EQ(CommandRepeatTypedText, GetAgainCommand());
    EXPECT_TRUE(Typed().empty());
    Type("c");
    EXPECT_EQ((std::vector<CharCode>{'c'}), Typed());
}

} // namespace
