/*
 * Opens, finds and counts documents through the application's own commands and paths, with real
 * files in a scratch folder. A test that expects a message box queues its answer with WhenBoxAsks
 * first, then calls OpenDocumentByPath or RunCommandId, which returns after the box has been
 * answered. The results are read from shared state: the document list, the current document, the
 * recent files and the beep count. Much therefore depends on the order of the steps within a test.
 */
#include "tests/shell/FrameTestSupport.h"

#include "editing/CommandRouter.h"
#include "foundation/PathName.h"
#include "shell/DynamicMenu.h"
#include "shell/HistoryList.h"

#include <sys/stat.h>
#include <unistd.h>

using namespace shelltest;

namespace {

class DocumentListTest : public FrameTest
{
};

TEST_F(DocumentListTest, PathsAreComparedByteForByteSoCaseMatters)
{
    Document* lower = SavedDocument("a.pn");
    EXPECT_EQ(FindDocumentByPath(scratch.Program("a.pn").c_str()), lower);
    EXPECT_EQ(FindDocumentByPath(scratch.Program("A.pn").c_str()), nullptr);
    EXPECT_EQ(FindDocumentByPath(scratch.Program("a.pn ").c_str()), nullptr);
}

TEST_F(DocumentListTest, AnOpenPathIsOfferedForActivationAndNotReadAgain)
{
    Document* first = SavedDocument("report.pn");
    // A second document takes over as the current one, so that a later activation of report.pn can
    // be seen.
    AddDocument(Document::CreateNew());
    ASSERT_NE(CurrentDocument, first);
    // Escape comes first: once Enter has activated the document it stays current, and a refusal
    // could no longer be told from an acceptance.
    const struct
    {
        UINT key;
        bool activated;
    } answers[] = {{VK_ESCAPE, false}, {VK_RETURN, true}};
    for (const auto& answer : answers)
    {
        std::string asked;
        WhenBoxAsks([&](HWND, const std::string& text) {
            asked = text;
            pn::testing::PressKey(answer.key);
        });
        OpenDocumentByPath(scratch.Program("report.pn").c_str());
        EXPECT_EQ(asked, "「report.pn」は既に開かれています。");
        EXPECT_EQ(CountDocuments(), 2);
        EXPECT_EQ(CurrentDocument == first, answer.activated);
    }
}

// A second spelling of an open file, or a link to it, finds the open document: it is offered for
// activation and not opened a second time.
TEST_F(DocumentListTest, EveryNameOfAnOpenFileFindsItsDocument)
{
    SavedDocument("a.pn");
    // The folder must exist for the spelling through "sub\.." to lead anywhere on the host.
    ASSERT_EQ(0, mkdir(scratch.Host("sub").c_str(), 0755));
    ASSERT_EQ(0, symlink(scratch.Host("a.pn").c_str(), scratch.Host("link.pn").c_str()));
    // A hard link is a second name with equal rights, with no target to follow, so it can be
    // recognised only by the file's identity and not by resolving the path.
    ASSERT_EQ(0, link(scratch.Host("a.pn").c_str(), scratch.Host("hard.pn").c_str()));
    // The link leads back to the scratch folder itself, so "folder\a.pn" is the same a.pn reached
    // by a detour.
    ASSERT_EQ(0, symlink(scratch.Host().c_str(), scratch.Host("folder").c_str()));
    const std::string folder = scratch.Program();
    const std::string spellings[] = {
        folder + "\\.\\a.pn",   folder + "\\sub\\..\\a.pn", folder + "\\\\a.pn", folder + "/a.pn",
        scratch.Program("link.pn"), scratch.Program("hard.pn"),  folder + "\\folder\\a.pn",
    };
    for (const std::string& spelling : spellings)
    {
        std::string asked;
        WhenBoxAsks([&](HWND, const std::string& text) {
            asked = text;
            pn::testing::PressKey(VK_ESCAPE);
        });
        OpenDocumentByPath(spelling.c_str());
        // The question names the file as it was asked for: opening link.pn asks about link.pn,
        // though the open document is a.pn.
        EXPECT_EQ(asked, "「" + std::string(FindFileNamePart(spelling.c_str())) + "」は既に開かれています。") << spelling;
        EXPECT_EQ(CountDocuments(), 1) << spelling;
    }
    EXPECT_EQ(std::string(RecentFiles.GetAt(0)), "") << "nothing was opened";
}

TEST_F(DocumentListTest, OpenedPathsLeadTheRecentFilesEvenWhenTheOpenFailed)
{
    SavedDocument("b.pn");
    // Deleting the document takes it off the list, so b.pn exists on disk but is not open and the
    // later call really opens it.
    delete GetFirstDocument();
    WhenBoxAsks([](HWND, const std::string&) { pn::testing::PressKey(VK_RETURN); });
    OpenDocumentByPath(scratch.Program("missing.pn").c_str());
    EXPECT_EQ(CountDocuments(), 0);
    OpenDocumentByPath(scratch.Program("b.pn").c_str());
    EXPECT_EQ(CountDocuments(), 1);
    // The newest path comes first. The missing file was tried before b.pn, so it stands second,
    // although its open failed.
    EXPECT_EQ(std::string(RecentFiles.GetAt(0)), scratch.Program("b.pn"));
    EXPECT_EQ(std::string(RecentFiles.GetAt(1)), scratch.Program("missing.pn"));
    EXPECT_EQ(std::string(DocumentDirectory), scratch.Program());
    // The menu lists the paths in the order of their texts, each with its history slot.
    EXPECT_STREQ(DynamicMenuFindText(DynamicMenuRecentFiles, 0), scratch.Program("b.pn").c_str());
    EXPECT_STREQ(DynamicMenuFindText(DynamicMenuRecentFiles, 1), scratch.Program("missing.pn").c_str());
    // Opened again, a path moves to the front.
    delete GetFirstDocument();
    OpenDocumentByPath(scratch.Program("missing.pn").c_str());
    EXPECT_EQ(std::string(RecentFiles.GetAt(0)), scratch.Program("missing.pn"));
    EXPECT_EQ(std::string(RecentFiles.GetAt(1)), scratch.Program("b.pn"));
}

TEST_F(DocumentListTest, TheSeventeenthWindowWarnsOnceAndIsMadeAllTheSame)
{
    std::vector<std::string> warnings;
    // Sixteen windows are made before an answer is queued, as no warning is expected up to here.
    for (int n = 0; n < 16; ++n)
        RunCommandId(0x2000);
    EXPECT_EQ(CountAllWindows(), 16);
    WhenBoxAsks([&](HWND, const std::string& text) {
        warnings.push_back(text);
        pn::testing::PressKey(VK_RETURN);
    });
    // The seventeenth window brings the warning and the eighteenth does not, so two commands leave
    // one text in the list and 18 windows.
    RunCommandId(0x2000);
    RunCommandId(0x2000);
    EXPECT_EQ(CountAllWindows(), 18);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "これ以上ウィンドウを開くと、正常に編集できないことがあります。");
}

TEST_F(DocumentListTest, ApplicationCommandsAnswerTheirMenuStates)
{
    // With this code a command reports its menu state and is not carried out.
    const int query = StateQueryCode;
    // (id, with a document window, answer)
    const struct
    {
        int id;
        bool window;
        int state;
    } cases[] = {
        {0x2000, false, CommandEnabled}, {0x2001, false, CommandEnabled}, {0x2007, false, CommandEnabled},
        {0x2008, false, CommandGrayed},  {0x2008, true, CommandEnabled},  {0x200A, false, CommandEnabled},
        {0x200B, false, CommandEnabled}, {0x2220, true, CommandGrayed},
    };
    for (const auto& c : cases)
    {
        // A window once opened stays for the cases after it, so 0x2008 without a window has to
        // come before 0x2008 with one.
        if (c.window && !CurrentDocumentWindow)
            AddDocument(Document::CreateNew());
        EXPECT_EQ(RunCommand(c.id, query, 0), c.state) << std::hex << c.id;
    }
    // Refused, a command beeps and does nothing else.
    while (GetFirstDocument())
        delete GetFirstDocument();
    // The beep counter is compared with its value before the command, as earlier steps may have
    // raised it.
    const int beeps = pn::testing::BeepCount();
    RunCommandId(0x2008);
    EXPECT_EQ(pn::testing::BeepCount(), beeps + 1);
}

TEST_F(DocumentListTest, FileInfoWithCtrlShowsTheSaveVersions)
{
    AddDocument(Document::CreateNew());
    std::string shown;
    WhenBoxAsks([&](HWND, const std::string& text) {
        shown = text;
        pn::testing::PressKey(VK_RETURN);
    });
    pn::testing::SetKeyState(VK_CONTROL, true);
    RunCommandId(0x2008);
    // The key is let go again at once, so that nothing after the command runs with Ctrl held.
    pn::testing::SetKeyState(VK_CONTROL, false);
    EXPECT_EQ(shown, "File Save Version\n\n00000003-00000000\n00000006-00000000");
}

} // namespace
