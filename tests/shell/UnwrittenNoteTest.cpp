// The note of lost documents, as the instances that lose them write it and the next start reads
// it: instances noting at one moment keep every title, and what the note has no room to name is
// counted.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/testing/FileFaults.h"
#include "shell/UnwrittenNote.h"
#include "tests/platform/ScratchFolder.h"

namespace {

class UnwrittenNoteTest : public ::testing::Test
{
protected:
    void TearDown() override { pn::testing::ResetFileFaults(); }

    std::vector<std::string> Places() const { return {folder.Program("settings"), folder.Program("temporary")}; }
    std::set<std::string> NotedTitles() const
    {
        std::set<std::string> titles;
        for (const UnwrittenNote::Entry& entry : UnwrittenNote::Read(Places()).entries)
            titles.insert(entry.title);
        return titles;
    }

    ScratchFolder folder;
};

// A lost display or a log-out ends every instance at once: each notes its document while the
// others do, and none writes over what another noted.
TEST_F(UnwrittenNoteTest, InstancesNotingAtOnceKeepEveryTitle)
{
    constexpr int Rounds = 5;
    constexpr int Instances = 12;
    for (int round = 0; round < Rounds; ++round)
    {
        SCOPED_TRACE(round);
        std::filesystem::remove_all(folder.Host("settings"));
        ASSERT_TRUE(UnwrittenNote::Prepare(Places()));
        // The children start noting together, once the pipe is closed.
        int start[2];
        ASSERT_EQ(pipe(start), 0);
        std::set<std::string> titles;
        std::vector<pid_t> children;
        for (int n = 0; n < Instances; ++n)
        {
            const std::string title = "文書 " + std::to_string(round) + "-" + std::to_string(n) + ".pn";
            titles.insert(title);
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0)
            {
                close(start[1]);
                char byte;
                const bool started = read(start[0], &byte, 1) == 0;
                _exit(started && UnwrittenNote::Add(Places(), "2026/12/25 09:47", {title}) ? 0 : 1);
            }
            children.push_back(child);
        }
        close(start[0]);
        close(start[1]);
        for (pid_t child : children)
        {
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        EXPECT_EQ(NotedTitles(), titles);
        EXPECT_EQ(folder.ReadBytes("settings/unwritten.note").size(), 4096u);
        EXPECT_FALSE(folder.Exists("temporary/unwritten.note"));
    }
}

// Where the file system gives no locks, the note is written without one.
TEST_F(UnwrittenNoteTest, AFileSystemWithoutLocksStillTakesTheNote)
{
    pn::testing::RefuseFileLocks(ENOLCK);
    ASSERT_TRUE(UnwrittenNote::Prepare(Places()));
    EXPECT_TRUE(UnwrittenNote::Add(Places(), "2026/12/25 09:47", {"prepared.pn"}));
    std::filesystem::remove_all(folder.Host("settings"));
    EXPECT_TRUE(UnwrittenNote::Add(Places(), "2026/12/25 09:48", {"made at the loss.pn"}));
    EXPECT_EQ(NotedTitles(), std::set<std::string>{"made at the loss.pn"});
    UnwrittenNote::Forget(Places(), UnwrittenNote::Read(Places()));
    EXPECT_TRUE(NotedTitles().empty());
}

// Fifty long titles do not fit the note: the newest stay, the rest are counted with the time of
// the oldest of them, and a later loss pushes more into the count. Told, all of it goes.
TEST_F(UnwrittenNoteTest, WhatTheNoteHasNoRoomForIsCounted)
{
    ASSERT_TRUE(UnwrittenNote::Prepare(Places()));
    std::vector<std::string> titles;
    for (int n = 1; n <= 50; ++n)
        titles.push_back("報告書 第" + std::to_string(n) + "版 (部署の皆さんへお送りする長い名前のついた文書) 下書きの二.pn");
    ASSERT_TRUE(UnwrittenNote::Add(Places(), "2026/12/25 09:47", titles));
    UnwrittenNote::Contents noted = UnwrittenNote::Read(Places());
    ASSERT_GT(noted.entries.size(), 10u);
    ASSERT_LT(noted.entries.size(), 50u) << "the titles were meant not to fit";
    EXPECT_EQ(int(noted.entries.size()) + noted.unlisted, 50);
    EXPECT_EQ(noted.unlistedSince, "2026/12/25 09:47");
    for (size_t n = 0; n < noted.entries.size(); ++n)
        EXPECT_EQ(noted.entries[n].title, titles[n]) << "the first of one loss come first";
    const size_t firstKept = noted.entries.size();

    ASSERT_TRUE(UnwrittenNote::Add(Places(), "2026/12/25 10:02", {"later.pn", "later too.pn"}));
    noted = UnwrittenNote::Read(Places());
    ASSERT_GE(noted.entries.size(), 2u);
    EXPECT_EQ(noted.entries[0].title, "later.pn");
    EXPECT_EQ(noted.entries[1].title, "later too.pn");
    EXPECT_LT(noted.entries.size(), firstKept + 2);
    EXPECT_EQ(int(noted.entries.size()) + noted.unlisted, 52);
    EXPECT_EQ(noted.unlistedSince, "2026/12/25 09:47");
    EXPECT_EQ(folder.ReadBytes("settings/unwritten.note").size(), 4096u);

    UnwrittenNote::Forget(Places(), noted);
    noted = UnwrittenNote::Read(Places());
    EXPECT_TRUE(noted.entries.empty());
    EXPECT_EQ(noted.unlisted, 0);
}

} // namespace
