/*
 * Drives complete runs of the program with keys and checks starting, exiting, opening, saving,
 * menus and window switching. A test queues its steps first and then calls Run, inside which they
 * are taken; the steps write what they see into the test's locals, which are judged after Run
 * returns. The last step has to end the program, here with Alt+F4, or Run would not come back. A
 * test that runs the program again calls FreshScreen in between.
 */
#include "tests/app/AppTestSupport.h"

#include "editing/Again.h"
#include "foundation/Paragraph.h"
#include "foundation/PathName.h"
#include "foundation/TextFlow.h"
#include "shell/PopupMessage.h"
#include "platform/win32/Menus.h"

#include <sys/stat.h>

using namespace apptest;
using pn::testing::PressKeyWith;

namespace {

TEST_F(ApplicationTest, StartsWithItsMenuAndANewDocumentAndEndsWithAltF4)
{
    // Set at the end of the step: a failed ASSERT leaves only the lambda, and a step that is never
    // taken would otherwise go unnoticed.
    bool checked = false;
    Then([&] {
        HWND frame = MainWindow();
        ASSERT_NE(frame, nullptr);
        // The new document's window is maximised: its title joins the frame's, its system menu
        // comes first on the menu bar.
        EXPECT_EQ(WindowText(frame), "Pennaril 3.0 Beta 6 - [無名]");
        EXPECT_TRUE(IsWindowVisible(frame));
        // One entry for the window's system menu, eight for the program's own menus.
        EXPECT_EQ(GetMenuItemCount(GetMenu(frame)), 1 + 8);
        ASSERT_EQ(DocumentWindows().size(), 1u);
        EXPECT_EQ(WindowText(DocumentWindows()[0]), "無名");
        ASSERT_NE(CurrentDocumentWindow, nullptr);
        EXPECT_EQ(CurrentDocumentWindow->GetHwnd(), DocumentWindows()[0]);
        EXPECT_TRUE(pn::testing::SaveScreen(shelltest::ScreenPath("main-frame").c_str()));
        checked = true;
        PressKeyWith(VK_F4, {VK_MENU});
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(checked);
    // The exit must have deleted the documents and the frame, not just closed their windows.
    EXPECT_EQ(GetFirstDocument(), nullptr);
    EXPECT_EQ(MainFrameObject, nullptr);
}

} // namespace

namespace {

void PressAltF4()
{
    PressKeyWith(VK_F4, {VK_MENU});
}

// Sets only the flag and leaves the text alone; that is enough to make the exit ask its save
// question.
void MarkAllModified()
{
    for (Document* document = GetFirstDocument(); document; document = document->NextLink())
        document->GetBody()->SetModified(true);
}

int CountDocuments()
{
    int count = 0;
    for (Document* document = GetFirstDocument(); document; document = document->NextLink())
        ++count;
    return count;
}

// The start makes one document and the keys two more. The first exit is answered No for the third
// and Cancel for the second; the next exit must ask about all three again, which shows that the
// earlier No neither closed the third document nor cleared its modified flag. That makes 2 + 3 = 5
// questions.
TEST_F(ApplicationTest, ExitAsksAboutEachModifiedDocumentNewestFirstAndCancelKeepsThemAll)
{
    std::vector<std::string> asked;
    // Alt+N answers No; Escape answers Cancel.
    auto answer = [&](bool no) {
        // The flag is captured by value because the parameter is gone when the box comes up; the
        // list outlives Run, so a reference will do.
        WhenBoxAsks([&asked, no](HWND, const std::string& text) {
            asked.push_back(text);
            if (no)
                PressKeyWith('N', {VK_MENU});
            else
                pn::testing::PressKey(VK_ESCAPE);
        });
    };
    Then([] { PressKeyWith('N', {VK_CONTROL, VK_SHIFT}); });
    Then([] { PressKeyWith('N', {VK_CONTROL, VK_SHIFT}); });
    Then([] {
        ASSERT_EQ(CountDocuments(), 3);
        MarkAllModified();
        PressAltF4();
    });
    answer(true);
    answer(false);
    // Then waits until no dialog is up, so this runs after Cancel has closed the box.
    Then([&] {
        // Cancel at the second question: every document stays, the program goes on.
        EXPECT_EQ(CountDocuments(), 3);
        EXPECT_EQ(DocumentWindows().size(), 3u);
        PressAltF4();
    });
    answer(true);
    answer(true);
    answer(true);
    EXPECT_EQ(Run(), 0);
    const std::vector<std::string> expected = {
        "「無名<3>」の変更内容を保存しますか?", "「無名<2>」の変更内容を保存しますか?",
        "「無名<3>」の変更内容を保存しますか?", "「無名<2>」の変更内容を保存しますか?",
        "「無名」の変更内容を保存しますか?",
    };
    EXPECT_EQ(asked, expected);
    EXPECT_EQ(GetFirstDocument(), nullptr);
}

TEST_F(ApplicationTest, ATextFileFromTheCommandLineIsTypedIntoSavedWithTheKeysClosedAndRemembered)
{
    home.WriteBytes("memo.txt", "日本語の文章\r\n二行目\r\n");
    std::string question;
    // Queued ahead of the other steps, as the question comes up while the file from the command
    // line is being opened.
    WhenTextFileQuestion(&question);
    Then([&] {
        ASSERT_EQ(CountDocuments(), 1);
        Document* document = GetFirstDocument();
        EXPECT_EQ(std::string(document->GetPath()), home.Program("memo.txt"));
        ASSERT_EQ(DocumentWindows().size(), 1u);
        EXPECT_EQ(CurrentDocument, document);
        EXPECT_TRUE(pn::testing::SaveScreen(shelltest::ScreenPath("main-frame-text-file").c_str()));
        pn::testing::TypeText("追加、");
    });
    // A step of its own, so that the program has handled the typed text before the flag is looked
    // at. Ctrl+Shift+Q then saves.
    Then([] {
        EXPECT_TRUE(GetFirstDocument()->GetBody()->IsModified());
        PressKeyWith('Q', {VK_CONTROL, VK_SHIFT});
    });
    Then([&] {
        // The typed text stands in front, as the caret starts at the beginning. The rest is
        // unchanged, line ends included: the file was written back as plain text.
        EXPECT_EQ(home.ReadBytes("memo.txt"), "追加、日本語の文章\r\n二行目\r\n");
        // Ctrl+F4 closes the document's only window, and with it the document.
        PressKeyWith(VK_F4, {VK_CONTROL});
    });
    // The save has cleared the modified flag, so closing asks nothing; a question box would keep
    // this step waiting.
    Then([] {
        EXPECT_EQ(CountDocuments(), 0);
        EXPECT_TRUE(DocumentWindows().empty());
        PressAltF4();
    });
    EXPECT_EQ(Run("/p " + home.Program("memo.txt")), 0);
    EXPECT_EQ(question, "「memo.txt」はPennaril形式のファイルではありません。");
    // The file heads the recent files, and its folder is where the next file dialog starts.
    const std::string settings = home.ReadBytes("pn.ini");
    EXPECT_NE(settings.find("file0=" + home.Program("memo.txt")), std::string::npos) << settings;
    EXPECT_NE(settings.find("document-directory=" + home.Program()), std::string::npos) << settings;
}

} // namespace

namespace {

TEST_F(ApplicationTest, TheFileMenuOpensWithItsStatesAndF1InABoxAsksForTheHelpIndex)
{
    UINT closeState = 0;
    UINT removeMarkState = 0;
    Then([] { PressKeyWith('F', {VK_MENU}); });
    // Inside the menu's own loop.
    Then([&] {
        // Position 0 is the system menu of the maximised document window, so the File menu is at
        // 1.
        HMENU file = GetSubMenu(GetMenu(MainWindow()), 1);
        closeState = GetMenuState(file, 2, MF_BYPOSITION);
        EXPECT_TRUE(pn::testing::SaveScreen(shelltest::ScreenPath("main-frame-file-menu").c_str()));
        // The first Escape closes the popup, the second leaves the menu bar.
        pn::testing::PressKey(VK_ESCAPE);
        pn::testing::PressKey(VK_ESCAPE);
    });
    Then([&] {
        // The bookmark removal is grayed while there is no bookmark.
        HMENU move = GetSubMenu(GetMenu(MainWindow()), 6);
        HMENU marks = GetSubMenu(move, 13);
        // The submenu is never opened here, so the message that makes the program set its item
        // states is sent by hand, with the submenu's position as its parameter.
        SendMessageA(MainWindow(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(marks), 13);
        removeMarkState = GetMenuState(marks, 1, MF_BYPOSITION);
        // Gives the exit a question to ask, so that there is a box to press F1 in.
        MarkAllModified();
        PressAltF4();
    });
    // Both answers go to the same box: F1 asks for help and leaves it up, then Escape cancels the
    // exit.
    WhenBoxAsks([](HWND, const std::string&) { pn::testing::PressKey(VK_F1); });
    WhenBoxAsks([](HWND, const std::string&) { pn::testing::PressKey(VK_ESCAPE); });
    // With the flags cleared, the second exit asks nothing and ends the program.
    Then([] {
        for (Document* document = GetFirstDocument(); document; document = document->NextLink())
            document->GetBody()->SetModified(false);
        PressAltF4();
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(closeState & (MF_GRAYED | MF_DISABLED), 0u);
    EXPECT_EQ(removeMarkState & MF_GRAYED, UINT(MF_GRAYED));
    std::vector<pn::testing::HelpCall> help = pn::testing::HelpCalls();
    ASSERT_GE(help.size(), 1u);
    EXPECT_EQ(help[0].command, UINT(HELP_INDEX));
}

} // namespace

namespace {

TEST_F(ApplicationTest, AFileThatCannotBeOpenedIsReportedAndNoUntitledDocumentIsMade)
{
    std::vector<std::string> reports;
    WhenBoxAsks([&](HWND, const std::string& text) {
        reports.push_back(text);
        pn::testing::PressKey(VK_RETURN);
    });
    // A file was named at the start, so no untitled document takes its place when opening fails.
    Then([] {
        EXPECT_EQ(CountDocuments(), 0);
        EXPECT_TRUE(DocumentWindows().empty());
        PressAltF4();
    });
    EXPECT_EQ(Run(home.Program("missing.pn")), 0);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("missing.pn"), std::string::npos) << reports[0];
    // The path enters the recent files even though the file could not be opened.
    EXPECT_NE(home.ReadBytes("pn.ini").find("file0=" + home.Program("missing.pn")), std::string::npos);
}

} // namespace

namespace {

// In list order, newest first; an untitled document gives an empty string.
std::vector<std::string> OpenPaths()
{
    std::vector<std::string> paths;
    for (Document* document = GetFirstDocument(); document; document = document->NextLink())
        paths.push_back(document->GetPath());
    return paths;
}

// A file named on the command line with "." in its path and chosen again in the open dialog is
// one document under one path: the second choice is only offered for activation.
TEST_F(ApplicationTest, AFileGivenWithADotAndChosenAgainIsOneDocument)
{
    // The first run only makes the file, since a document can be made and saved only inside the
    // running program.
    Then([&] {
        SaveEmptyDocument(home.Program("a.pn"));
        PressAltF4();
    });
    ASSERT_EQ(Run(), 0);
    // Frees the window classes of the first run and queues the closing of the About box, which has
    // to come before the steps of the second run.
    FreshScreen();
    std::string asked;
    std::vector<std::string> opened;
    Then([] { PressKeyWith('O', {VK_CONTROL, VK_SHIFT}); });
    TypeIntoTheFileDialog("a.pn");
    WhenBoxAsks([&](HWND, const std::string& text) {
        asked = text;
        pn::testing::PressKey(VK_RETURN);
    });
    Then([&] {
        opened = OpenPaths();
        PressAltF4();
    });
    EXPECT_EQ(Run(home.Program() + "\\.\\a.pn"), 0);
    EXPECT_EQ(asked, "「a.pn」は既に開かれています。");
    // The path from the command line has lost its dot part, which is how the second choice is
    // recognised as the same file.
    EXPECT_EQ(opened, std::vector<std::string>{home.Program("a.pn")});
    const std::string settings = home.ReadBytes("pn.ini");
    EXPECT_NE(settings.find("file0=" + home.Program("a.pn") + "\r\n"), std::string::npos) << settings;
    // A blank second entry shows that the two spellings did not become two recent files.
    EXPECT_NE(settings.find("file1= \r\n"), std::string::npos) << settings;
}

// A named pipe or a device chosen as a document is refused at once with the message of any file
// that cannot be opened, however it was chosen; the program goes on and makes no document of it.
TEST_F(ApplicationTest, APipeOrADeviceIsRefusedAtOnceHoweverItIsChosen)
{
    // Nobody writes to this pipe, so an ordinary open for reading would block and the run would
    // hang.
    ASSERT_EQ(mkfifo(home.Host("pipe.pn").c_str(), 0644), 0);
    enum Way { CommandLine, OpenDialog, RecentFiles };
    const struct {
        Way way;
        std::string path;
    } cases[] = {
        {CommandLine, home.Program("pipe.pn")}, {CommandLine, "Z:\\dev\\zero"},
        {OpenDialog, home.Program("pipe.pn")},  {OpenDialog, "Z:\\dev\\zero"},
        {RecentFiles, home.Program("pipe.pn")}, {RecentFiles, "Z:\\dev\\zero"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.way);
        SCOPED_TRACE(c.path);
        FreshScreen();
        // Each case is a full run; settings left by the one before must not carry over.
        shelltest::ResetSettings();
        home.WriteBytes("pn.ini", c.way == RecentFiles ? "[pn3]\r\nfile0=" + c.path + "\r\n" : "");
        std::vector<std::string> reports;
        std::vector<std::string> opened;
        if (c.way == OpenDialog)
        {
            Then([] { PressKeyWith('O', {VK_CONTROL, VK_SHIFT}); });
            TypeIntoTheFileDialog(c.path);
        }
        if (c.way == RecentFiles)
        {
            // Alt+F and F open the list of recent files; the digit 1 in the next step takes its
            // first entry, the file0 written above.
            Then([] { ChooseMenu({'F', 'F'}); });
            Then([] { pn::testing::PressKey('1'); });
        }
        WhenBoxAsks([&](HWND, const std::string& text) {
            reports.push_back(text);
            pn::testing::PressKey(VK_RETURN);
        });
        Then([&] {
            opened = OpenPaths();
            PressAltF4();
        });
        EXPECT_EQ(Run(c.way == CommandLine ? c.path : std::string()), 0);
        EXPECT_EQ(reports, std::vector<std::string>{"「" + c.path + "」のオープンに失敗しました。"});
        // The untitled document of a start without a file is the only one.
        EXPECT_EQ(opened, c.way == CommandLine ? std::vector<std::string>{} : std::vector<std::string>{""});
    }
}

TEST_F(ApplicationTest, SeveralFilesChosenInTheOpenDialogOpenInTheirOrder)
{
    std::vector<std::string> opened;
    Then([&] {
        for (const char* name : {"a.pn", "b.pn", "c.pn"})
            SaveEmptyDocument(home.Program(name));
        // The bare names typed below are looked up in the current folder, so it has to be set
        // before the dialog opens.
        ChangeDriveAndDirectory(home.Program().c_str());
        PressKeyWith('O', {VK_CONTROL, VK_SHIFT});
    });
    // Not in alphabetical order, so that the answer's order can be told from a sorted one.
    TypeIntoTheFileDialog("\"c.pn\" \"a.pn\" \"b.pn\"");
    Then([&] {
        opened = OpenPaths();
        PressAltF4();
    });
    EXPECT_EQ(Run(), 0);
    // Newest first: the last name of the answer heads the list.
    ASSERT_EQ(opened.size(), 4u);
    EXPECT_EQ(opened[0], home.Program("b.pn"));
    EXPECT_EQ(opened[1], home.Program("a.pn"));
    EXPECT_EQ(opened[2], home.Program("c.pn"));
    // The untitled document of the start is the oldest and so comes last.
    EXPECT_EQ(opened[3], "");
}

} // namespace

namespace {

TEST_F(ApplicationTest, CtrlF6GoesToTheNextWindowAsAWindowKeyAndLeavesNothingToRepeat)
{
    HWND before = nullptr;
    HWND after = nullptr;
    // Starts at a value other than the expected 0, so the check fails if the step is never taken.
    int repeated = -1;
    // With the document of the start this makes two windows, so that Ctrl+F6 has another one to go
    // to.
    Then([] { PressKeyWith('N', {VK_CONTROL, VK_SHIFT}); });
    Then([&] {
        before = CurrentDocumentWindow->GetHwnd();
        // Forgets what the earlier keys left to repeat; anything found afterwards would come from
        // Ctrl+F6.
        ResetAgainState();
        PressKeyWith(VK_F6, {VK_CONTROL});
    });
    Then([&] {
        after = CurrentDocumentWindow->GetHwnd();
        repeated = GetAgainCommand();
        PressAltF4();
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_NE(before, after);
    EXPECT_EQ(repeated, 0);
}

} // namespace

namespace {

TEST_F(ApplicationTest, ExitWithATypedDocumentSavesItWhenAskedAndItOpensAgainWithTheText)
{
    std::string asked;
    Then([&] {
        SaveEmptyDocument(home.Program("letter.pn"));
        OpenDocumentByPath(home.Program("letter.pn").c_str());
    });
    Then([] { pn::testing::TypeText("拝啓"); });
    Then([] { PressAltF4(); });
    WhenBoxAsks([&](HWND, const std::string& text) {
        asked = text;
        // Enter takes the box's default button, which saves; the second run proves it by reading
        // the text from the file.
        pn::testing::PressKey(VK_RETURN);
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(asked, "「letter.pn」の変更内容を保存しますか?");

    // The second run opens it from the command line: the text is there.
    FreshScreen();
    std::string text;
    Then([&] {
        // Only the first paragraph is read, and no line end is added.
        Paragraph* first = GetFirstDocument()->GetBody()->FirstMainFlow()->FirstParagraph();
        for (int n = 0; n < first->Length(); ++n)
        {
            const CharCode code = first->CodeAt(n);
            // Codes from 0x8000 up are two bytes, high byte first: 0x889F gives 0x88 and 0x9F,
            // while 0x41 gives the single byte 0x41.
            if (code >= 0x8000)
                text += char(code >> 8);
            text += char(code & 0xFF);
        }
        PressAltF4();
    });
    EXPECT_EQ(Run(home.Program("letter.pn")), 0);
    EXPECT_EQ(text, "拝啓");
}

} // namespace
