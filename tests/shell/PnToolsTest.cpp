// The test tools take file names as the program takes its command line: a host name in UTF-8,
// Japanese or not, reaches the file, also where a character's trail byte is a backslash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

#include "document/AnchoredLayout.h"
#include "document/Document.h"
#include "document/DocumentBody.h"
#include "document/InlineSection.h"
#include "document/PageDefaults.h"
#include "document/PageSetupSection.h"
#include "foundation/TextFlow.h"
#include "foundation/TextPos.h"
#include "shell/DocumentList.h"
#include "tests/platform/ScratchFolder.h"
#include "tests/platform/SpecialNodes.h"

namespace {

std::string Utf8(const char8_t* text)
{
    return reinterpret_cast<const char*>(text);
}

// The exit status of the command and what it wrote on standard output.
int RunTool(const std::string& command, std::string* output)
{
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return -1;
    char buffer[4096];
    size_t count;
    while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output->append(buffer, count);
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> SortedNames(const ScratchFolder& scratch)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(scratch.Host()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(PnTools, JapaneseFileNamesAreOpenedAndWritten)
{
    const struct
    {
        std::string input;
        std::string pdf;
        std::string saved;
    } cases[] = {
        {Utf8(u8"日本語の文書.txt"), Utf8(u8"出力.pdf"), Utf8(u8"保存.pn")},
        // The second byte of 表 in Shift-JIS is a backslash.
        {Utf8(u8"表.txt"), Utf8(u8"印刷.pdf"), Utf8(u8"表.pn")},
        {"plain.txt", "plain.pdf", "plain.pn"},
    };
    for (const auto& c : cases)
    {
        ScratchFolder scratch;
        // "日本語" in Shift-JIS.
        scratch.WriteBytes(c.input, "\x93\xfa\x96\x7b\x8c\xea\r\n");
        const std::string run = "cd '" + scratch.Host() + "' && PENNARIL_HOME='" + scratch.Host() + "' ";
        std::string dumped;
        EXPECT_EQ(RunTool(run + "'" + PN_DUMP_PATH + "' --save '" + c.saved + "' '" + c.input + "'", &dumped), 0)
            << c.input;
        EXPECT_NE(dumped.find("\t" + Utf8(u8"日本語") + "\n"), std::string::npos) << dumped;
        EXPECT_NE(dumped.find("pages 1\n"), std::string::npos) << dumped;
        EXPECT_TRUE(scratch.Exists(c.saved)) << c.saved;
        std::string printed;
        EXPECT_EQ(RunTool(run + "'" + PN_PRINT_PATH + "' '" + c.input + "' '" + c.pdf + "'", &printed), 0) << c.input;
        EXPECT_TRUE(scratch.Exists(c.pdf)) << c.pdf;
    }
}

// With --save-each every input is read and saved beside it by a process of its own, as one
// pn-dump given that input alone saves it; an input that cannot be read fails the run and leaves
// the others saved.
TEST(PnTools, TheDumpSavesEachInputAsARunOfItsOwnDoes)
{
    ScratchFolder scratch;
    // "日本語" and "文書" in Shift-JIS.
    scratch.WriteBytes("a.txt", "\x93\xfa\x96\x7b\x8c\xea\r\n");
    scratch.WriteBytes("b.txt", "\x95\xb6\x8f\x91\r\n");
    const std::string run = "cd '" + scratch.Host() + "' && PENNARIL_HOME='" + scratch.Host() + "' '" + PN_DUMP_PATH + "' ";
    std::string dumped;
    ASSERT_EQ(RunTool(run + "--save a.pn a.txt", &dumped), 0);
    ASSERT_EQ(RunTool(run + "--save b.pn b.txt", &dumped), 0);
    ASSERT_EQ(RunTool(run + "--save-each a.pn b.pn", &dumped), 0);
    ASSERT_EQ(RunTool(run + "--save a.alone.pn a.pn", &dumped), 0);
    EXPECT_EQ(scratch.ReadBytes("a.alone.pn"), scratch.ReadBytes("a.pn.fresh.pn"));
    EXPECT_TRUE(scratch.Exists("b.pn.fresh.pn"));
    EXPECT_EQ(RunTool(run + "--save-each missing.pn b.pn 2> /dev/null", &dumped), 1);
    EXPECT_FALSE(scratch.Exists("missing.pn.fresh.pn"));
    EXPECT_TRUE(scratch.Exists("b.pn.fresh.pn"));
    EXPECT_EQ(RunTool(run + "--save-each --save c.pn a.pn 2> /dev/null", &dumped), 2) << "one way of saving at a time";
}

// pn-dump lists the lines of every flow: the pages', then the header's and the table's cells', each
// of those under its flow's place in the document.
TEST(PnTools, TheDumpListsTheLinesOfTheHeaderAndOfEveryCell)
{
    ScratchFolder scratch;
    // The paper's margins make room for the header and the footer.
    ComputePageDefaults();
    Document* document = AddDocument(Document::CreateNew());
    ASSERT_NE(document, nullptr);
    DocumentBody* body = document->GetBody();
    auto put = [](TextFlow* flow, const char* text) {
        TextPos* end = flow->CreateEndPos();
        for (const char* c = text; *c; ++c)
        {
            const CharCode code = CharCode(*c);
            end->Insert(&code, 1, end->AttrForTyping(true));
        }
        delete end;
    };
    put(body->FirstMainFlow(), "main");
    put(body->GetPageSetupSection()->FlowAt(1), "head");
    TextPos* anchor = body->FirstMainFlow()->CreateEndPos();
    AnchoredLayout* table = AnchoredLayout::CreateTable(body, anchor, 720, 360, 2, 1);
    delete anchor;
    ASSERT_NE(table, nullptr);
    put(table->GetInlineSection()->FlowAt(2), "cell");
    ASSERT_TRUE(document->SetPath(scratch.Program("table.pn").c_str()));
    body->SetModified(true);
    document->SaveBusy();
    ASSERT_FALSE(document->GetError());
    delete document;

    const std::string run = "cd '" + scratch.Host() + "' && PENNARIL_HOME='" + scratch.Host() + "' ";
    std::string dumped;
    ASSERT_EQ(RunTool(run + "'" + PN_DUMP_PATH + "' table.pn", &dumped), 0);
    EXPECT_NE(dumped.find("1\t1\t1\t1\t0\t5\tmain\xEF\xBF\xBC\n"), std::string::npos) << dumped;
    for (const char* text : {"head", "cell"})
    {
        const size_t line = dumped.find("\t1\t1\t1\t0\t4\t" + std::string(text) + "\n");
        ASSERT_NE(line, std::string::npos) << text << " in:\n" << dumped;
        EXPECT_EQ(dumped.rfind("\nflow ", line), dumped.rfind('\n', line - 1)) << text << " in:\n" << dumped;
    }
    EXPECT_TRUE(dumped.ends_with("pages 1\n")) << dumped;
}

// A pipe would keep the tool waiting for a writer and a device would never end: both tools
// refuse such an input at once, as a document (after the program's own message) or as a text.
TEST(PnTools, APipeOrADeviceIsRefusedAsInput)
{
    ScratchFolder scratch;
    ASSERT_EQ(mkfifo(scratch.Host("pipe.pn").c_str(), 0644), 0);
    ASSERT_EQ(mkfifo(scratch.Host("pipe.txt").c_str(), 0644), 0);
    const std::string run = "cd '" + scratch.Host() + "' && PENNARIL_HOME='" + scratch.Host() + "' ";
    for (const char* input : {"pipe.pn", "pipe.txt", "/dev/zero"})
    {
        SCOPED_TRACE(input);
        std::string dumped;
        EXPECT_EQ(RunTool(run + "'" + PN_DUMP_PATH + "' '" + input + "' 2>&1", &dumped), 1);
        EXPECT_TRUE(dumped.ends_with("pn-dump: " + std::string(input) + " cannot be read\n")) << dumped;
        std::string printed;
        EXPECT_EQ(RunTool(run + "'" + PN_PRINT_PATH + "' '" + input + "' out.pdf 2>&1", &printed), 1);
        EXPECT_TRUE(printed.ends_with("pn-print: " + std::string(input) + " cannot be read\n")) << printed;
        EXPECT_FALSE(scratch.Exists("out.pdf"));
    }
}

// A tool's output goes only over a file: onto a pipe, a socket, a device or a link to one, each
// tool says on standard error that it could not write there, exits with 1, and leaves the node and
// the folder as they were.
TEST(PnTools, AnOutputThatIsNoFileIsRefusedAndLeftAsItWas)
{
    ScratchFolder scratch;
    scratch.WriteBytes("input.txt", "abc\r\n");
    // The tools' settings apart, so that their first run's files do not count as left beside.
    std::filesystem::create_directory(scratch.Host("settings"));
    const std::string run = "cd '" + scratch.Host() + "' && PENNARIL_HOME='" + scratch.Host("settings") + "' ";
    struct Tool {
        std::string output;
        std::string command;
        std::string complaint;
    };
    const Tool tools[] = {
        {"node.pn", std::string("'") + PN_DUMP_PATH + "' --save node.pn input.txt", "pn-dump: node.pn cannot be written\n"},
        {"node.pdf", std::string("'") + PN_PRINT_PATH + "' input.txt node.pdf", "pn-print: printing node.pdf failed\n"},
    };
    for (const Tool& tool : tools)
        for (const specialnodes::Row& row : specialnodes::Rows())
        {
            SCOPED_TRACE(tool.command + " onto " + row.what);
            const std::string host = scratch.Host(tool.output);
            if (!specialnodes::MakeOrSkip(row, host))
                continue;
            const std::vector<std::string> names = SortedNames(scratch);
            const specialnodes::Node before = specialnodes::Look(host);
            std::string complaints;
            // Standard error only; what the tool prints on standard output is not wanted here.
            EXPECT_EQ(RunTool(run + tool.command + " 2>&1 >/dev/null", &complaints), 1);
            EXPECT_TRUE(complaints.ends_with(tool.complaint)) << complaints;
            EXPECT_TRUE(specialnodes::Look(host) == before) << "the node was replaced";
            EXPECT_EQ(SortedNames(scratch), names) << "nothing left beside it";
            specialnodes::Remove(host);
        }
}

} // namespace
