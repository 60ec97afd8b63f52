// The program's open and save dialogs over a scratch folder, answered with clicks and keys: the
// memo preview, the insert dialog, the save-as-text check kept in step with the type, and the
// memo button of the document being saved.
#include "tests/editing/EditorTestSupport.h"
#include "tests/platform/DialogTestSupport.h"
#include "tests/shell/DialogTestSupport.h"

#include <cstring>
#include <sys/stat.h>

#include "platform/dialogs/FileDialog.h"
#include "platform/dialogs/FileList.h"
#include "shell/MemoDialog.h"
#include "shell/OpenFileDialog.h"
#include "shell/SaveAsDialog.h"

using dialogtest::ClickItem;
using dialogtest::ItemChecked;
using dialogtest::ItemText;
using dialogtest::WhenBoxAppears;
using dialogtest::Script;
using pn::dialogs::FileList;

namespace {

// The dialogs are modal: the call that opens one returns after it has closed. A test therefore
// queues its clicks and keys in a Script before making that call, and the steps run while the
// dialog is up. Results needed later are copied into locals inside the steps, because the dialog's
// windows are gone afterwards.
class FileDialogsTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        RegisterResources();
        directory_ = folder.Program();
        DocumentDirectory = directory_.c_str();
    }
    void TearDown() override
    {
        // Put back before the base teardown, so that no later test starts out in this test's
        // folder.
        DocumentDirectory = "";
        EditorTest::TearDown();
    }

    // A document file holding the memo, closed again.
    void WriteDocument(const std::string& name, const char* memo)
    {
        Document* document = NewDocumentWith("本文");
        ASSERT_TRUE(document->SetPath(folder.Program(name).c_str()));
        document->GetBody()->SetMemo(memo);
        document->SaveBusy();
        ASSERT_FALSE(document->GetError()) << LastMessage();
        delete document;
    }

    // Relies on the file dialog being the active window. While a message box or the memo dialog is
    // in front, this returns that window instead, so steps that need the file dialog must run when
    // it is on top.
    static HWND FileDialogWindow() { return GetActiveWindow(); }
    static HWND List() { return GetDlgItem(FileDialogWindow(), pn::dialogs::FileDialog::kListId); }
    // The program's extension: the child dialog of the file dialog.
    static HWND Extension()
    {
        for (HWND child = GetWindow(FileDialogWindow(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        {
            char name[32];
            GetClassNameA(child, name, sizeof name);
            if (lstrcmpiA(name, WC_DIALOG) == 0)
                return child;
        }
        return nullptr;
    }
    // The row is looked up by its exact name, and a name that isn't listed fails without clicking
    // anything. The click lands 30 pixels into the row at half its height: a row from 40 to 56 is
    // hit at 48. With ctrl the key is held around the click and let go afterwards, so later clicks
    // are plain ones.
    static void ClickRow(const std::string& name, bool ctrl = false)
    {
        const auto& entries = FileList::Entries(List());
        int index = -1;
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].name == name)
                index = int(i);
        ASSERT_GE(index, 0) << "not listed: " << name;
        RECT row = FileList::RowRect(List(), index);
        POINT screen = {row.left + 30, (row.top + row.bottom) / 2};
        if (ctrl)
            pn::testing::KeyDown(VK_CONTROL);
        pn::testing::MouseMove(screen);
        pn::testing::Click(screen);
        if (ctrl)
            pn::testing::KeyUp(VK_CONTROL);
    }
    // Alt+T moves to the type box, then the arrow keys step through it. The sign gives the
    // direction and the size the number of steps, so -1 is one press of Up.
    static void ChooseType(int downs)
    {
        pn::testing::PressKeyWith('T', {VK_MENU});
        for (int n = 0; n < (downs > 0 ? downs : -downs); ++n)
            pn::testing::PressKey(downs > 0 ? VK_DOWN : VK_UP);
    }
    static void ClickOk() { ClickItem(FileDialogWindow(), IDOK); }

    std::string directory_;
};

TEST_F(FileDialogsTest, TheOpenDialogPreviewsTheMemoWithoutOpeningTheDocument)
{
    WriteDocument("a.pn", "会議の覚え書き");
    WriteDocument("b.pn", "");
    folder.WriteBytes("plain.pn", "not a document");
    // WriteDocument deleted its documents, so this is whatever was open before. The same pointer
    // afterwards shows that the preview added no document at the front.
    Document* open = GetFirstDocument();
    std::vector<std::string> memos;
    const std::string shot = shelltest::ScreenPath("file-open-memo");
    // Each memo is read in the step after the click, once the dialog has had its turn to react.
    // Clicking a.pn a second time makes it the single selection again, so that the Ctrl click on
    // b.pn gives exactly two files.
    Script()
        .Then([] { ClickRow("a.pn"); })
        .Then([&] {
            memos.push_back(ItemText(Extension(), MemoPreviewItem));
            pn::testing::SaveScreen(shot.c_str());
            ClickRow("plain.pn");
        })
        .Then([&] {
            memos.push_back(ItemText(Extension(), MemoPreviewItem));
            ClickRow("a.pn");
        })
        .Then([] { ClickRow("b.pn", true); })
        .Then([&] {
            memos.push_back(ItemText(Extension(), MemoPreviewItem));
            ClickOk();
        });
    // The buffer works both ways: it carries the initial name in and the answer out.
    char buffer[OpenFileNameCapacity] = "*.pn";
    const bool chosen = ChooseFileToOpen(buffer, DocumentFilterList, false);
    ASSERT_TRUE(chosen);
    EXPECT_EQ((std::vector<std::string>{"会議の覚え書き", "", SeveralFilesMemoText}), memos);
    // Several files: the folder, then each name, the list ended by an empty name.
    EXPECT_EQ(directory_, std::string(buffer));
    const char* second = buffer + strlen(buffer) + 1;
    EXPECT_STREQ("a.pn", second);
    EXPECT_STREQ("b.pn", second + strlen(second) + 1);
    // The preview left no document, no recent file and the document folder as it was.
    EXPECT_EQ(open, GetFirstDocument());
    EXPECT_STREQ("", RecentFiles.GetAt(0));
    EXPECT_EQ(directory_, DocumentDirectory);
}

TEST_F(FileDialogsTest, OneChosenFileComesBackAsItsPathAloneWhateverTheBufferHeld)
{
    WriteDocument("a.pn", "");
    Script().Then([] {
        HWND name = GetDlgItem(FileDialogWindow(), pn::dialogs::FileDialog::kNameId);
        SetFocus(name);
        // Selecting the whole text makes the typed name replace the pattern the box was opened
        // with.
        SendMessageA(name, EM_SETSEL, 0, -1);
        pn::testing::TypeText("a.pn");
        pn::testing::PressKey(VK_RETURN);
    });
    char buffer[OpenFileNameCapacity];
    // The filler shows up any byte the dialog forgets to end. With a single zero after the path,
    // the x bytes behind it would read as a file name and the path as its folder.
    std::memset(buffer, 'x', sizeof buffer);
    std::strcpy(buffer, "*.pn");
    ASSERT_TRUE(ChooseFileToOpen(buffer, DocumentFilterList, false));
    const std::string path = folder.Program("a.pn");
    // Two zeros have to follow the path: one ends it, the other ends the list.
    EXPECT_EQ(path + std::string(2, '\0'), std::string(buffer, path.size() + 2));
    EXPECT_EQ(std::vector<std::string>{path}, ChosenPaths(buffer, sizeof buffer));
}

// Every byte of a literal, its zeros too, but not the one the compiler adds.
template <size_t N>
std::string Bytes(const char (&text)[N])
{
    return std::string(text, N - 1);
}

// The answers as the dialog gives them, and what is left of them when the buffer ends before an
// answer does: nothing past the end is read, and no name is made from a cut one.
TEST(ChosenPaths, TheAnswerIsReadUpToItsEndAndNeverPastTheBuffer)
{
    struct Case {
        std::string answer;
        std::vector<std::string> paths;
    } cases[] = {
        {Bytes("Z:\\d\\a.pn\0\0"), {"Z:\\d\\a.pn"}},
        {Bytes("Z:\\d\0a.pn\0b.pn\0\0"), {"Z:\\d\\a.pn", "Z:\\d\\b.pn"}},
        {Bytes("Z:\\\0a.pn\0\0"), {"Z:\\a.pn"}},
        {Bytes("Z:\\d\0a.pn\0bbbb"), {"Z:\\d\\a.pn"}},
        {Bytes("Z:\\d\\a.pn\0"), {"Z:\\d\\a.pn"}},
        {Bytes("Z:\\d\\a.pn"), {}},
        {Bytes("\0\0"), {}},
    };
    for (const Case& c : cases)
    {
        // A buffer of exactly the answer's bytes, so that a read past it is caught.
        std::vector<char> buffer(c.answer.begin(), c.answer.end());
        EXPECT_EQ(c.paths, ChosenPaths(buffer.data(), buffer.size())) << c.answer;
    }
}

TEST_F(FileDialogsTest, APipeIsNeverOpenedForThePreview)
{
    WriteDocument("a.pn", "覚え書き");
    // Opening a pipe for reading waits until someone writes to it, so a preview that tried would
    // hang the dialog and the test with it.
    ASSERT_EQ(0, mkfifo(folder.Host("pipe.pn").c_str(), 0600));
    std::string memo;
    Script()
        .Then([] { ClickRow("a.pn"); })
        .Then([] { ClickRow("pipe.pn"); })
        .Then([&] {
            memo = ItemText(Extension(), MemoPreviewItem);
            pn::testing::PressKey(VK_ESCAPE);
        });
    char buffer[OpenFileNameCapacity] = "*.pn";
    EXPECT_FALSE(ChooseFileToOpen(buffer, DocumentFilterList, false));
    // The pipe leaves the previous memo standing. An ordinary file that is no document, like
    // plain.pn in the first test, blanks it instead.
    EXPECT_EQ("覚え書き", memo);
    EXPECT_STREQ("*.pn", buffer) << "Cancel leaves the caller's buffer";
}

TEST_F(FileDialogsTest, InsertingChoosesOneFileWithoutThePreview)
{
    folder.WriteBytes("x.txt", "x");
    folder.WriteBytes("y.txt", "y");
    // Starts as a handle that is not null, so the null expected below must come from the step that
    // looked for the extension and not from a step that didn't run.
    HWND extension = reinterpret_cast<HWND>(1);
    std::string title;
    Script()
        .Then([&] {
            extension = Extension();
            char caption[64];
            GetWindowTextA(FileDialogWindow(), caption, sizeof caption);
            title = caption;
            ClickRow("x.txt");
        })
        .Then([] { ClickRow("y.txt", true); })
        .Then([] { ClickOk(); });
    char buffer[OpenFileNameCapacity] = "*.*";
    ASSERT_TRUE(ChooseFileToOpen(buffer, InsertFileFilterList, true));
    EXPECT_EQ(nullptr, extension);
    EXPECT_EQ("ファイル挿入", title);
    // The Ctrl click replaced x.txt instead of adding to it. With two files chosen the buffer
    // would begin with the folder.
    EXPECT_EQ(folder.Program("y.txt"), std::string(buffer));
}

TEST_F(FileDialogsTest, ALongInitialNameIsCutOnACharacterBoundary)
{
    // 259 single bytes and a double-byte character would need 262 bytes with the zero.
    std::string name(259, 'a');
    name += "あ";
    FileDialog dialog(name.c_str(), DocumentFilterList);
    EXPECT_EQ(std::string(259, 'a'), dialog.GetName());
    // 260 bytes and the zero make 261, which still fits whole. The name above needs one more, and
    // it loses both bytes of its last character, since keeping 260 would leave half of it.
    std::string exact(260, 'b');
    FileDialog fits(exact.c_str(), DocumentFilterList);
    EXPECT_EQ(exact, fits.GetName());
}

TEST_F(FileDialogsTest, TheTextCheckFollowsTheTypeAndIsTakenWhenTheDialogCloses)
{
    Document* document = NewDocumentWith("本文");
    std::vector<bool> checks;
    const std::string shot = shelltest::ScreenPath("file-save-as");
    auto look = [&] { checks.push_back(ItemChecked(Extension(), SaveAsTextItem)); };
    // The type goes through positions 0, 1, 2 and 1. The text type is at 1, so the check reads
    // false, true, false, true.
    Script()
        .Then([&] {
            look();
            pn::testing::SaveScreen(shot.c_str());
            ChooseType(1);
        })
        .Then([&] {
            look();
            ChooseType(1);
        })
        .Then([&] {
            look();
            ChooseType(-1);
        })
        .Then([&] {
            look();
            pn::testing::PressKey(VK_ESCAPE);
        });
    // The command returns 0 when the dialog is cancelled and 1 when the document was saved.
    EXPECT_EQ(0, document->HandleCommand(0, 0x2004));
    EXPECT_EQ((std::vector<bool>{false, true, false, true}), checks);
    EXPECT_TRUE(document->IsSaveAsText()) << "the check's last state counts after Cancel too";

    // Next time the dialog opens on the text type; unchecking the box is what the save keeps.
    DWORD type = 0;
    Script()
        .Then([&] {
            type = DWORD(SendDlgItemMessageA(FileDialogWindow(), pn::dialogs::FileDialog::kTypeId, CB_GETCURSEL, 0, 0));
            // The type stays on text while the check is taken off, so the two disagree when the
            // dialog closes, and the check is what the document keeps.
            ClickItem(Extension(), SaveAsTextItem);
        })
        .Then([] {
            // The click on the check took place in the extension, so the focus has to go to the
            // name box before typing.
            SetFocus(GetDlgItem(FileDialogWindow(), pn::dialogs::FileDialog::kNameId));
            pn::testing::TypeText("saved.pn");
            pn::testing::PressKey(VK_RETURN);
        });
    EXPECT_EQ(1, document->HandleCommand(0, 0x2004));
    EXPECT_EQ(1u, type) << "the text files, second in the list";
    EXPECT_FALSE(document->IsSaveAsText());
    EXPECT_EQ(folder.Program("saved.pn"), document->GetPath());
    EXPECT_TRUE(folder.Exists("saved.pn"));
}

TEST_F(FileDialogsTest, TheMemoButtonEditsTheMemoOfTheDocumentBeingSaved)
{
    Document* saved = NewDocumentWith("保存する文書");
    saved->GetBody()->SetMemo("古いメモ");
    // Cleared so that the modified mark seen at the end can come from the memo edit alone.
    saved->GetBody()->SetModified(false);
    Document* current = NewDocumentWith("手前の文書");
    current->GetBody()->SetMemo("手前のメモ");
    // The document being saved is deliberately not the current one. Code that took the memo from
    // the global would show and change the wrong text.
    CurrentDocument = current;
    std::string shown;
    Script()
        .Then([] { ClickItem(Extension(), SaveAsMemoItem); })
        .Then([&] {
            // By this step the memo dialog is in front, so the active window is that one and not
            // the file dialog.
            HWND memo = GetActiveWindow();
            shown = ItemText(memo, MemoEditItem);
            SetFocus(GetDlgItem(memo, MemoEditItem));
            SendDlgItemMessageA(memo, MemoEditItem, EM_SETSEL, 0, -1);
            pn::testing::TypeText("新しいメモ");
            ClickItem(memo, IDOK);
        })
        .Then([] { pn::testing::PressKey(VK_ESCAPE); });
    EXPECT_EQ(0, saved->HandleCommand(0, 0x2004));
    EXPECT_EQ("古いメモ", shown);
    EXPECT_STREQ("新しいメモ", saved->GetBody()->GetMemo()) << "kept although the save was cancelled";
    EXPECT_TRUE(saved->GetBody()->IsModified()) << "closing must ask about the edited memo";
    EXPECT_STREQ("手前のメモ", current->GetBody()->GetMemo());
}

// A save under a new name that fails leaves the document as it was: its path, its title, its
// modified mark and the recent files; a later save goes to the old name.
TEST_F(FileDialogsTest, AFailedSaveAsKeepsTheOldNameTitleAndModifiedMark)
{
    folder.WriteBytes("ro.pn", "read-only");
    // Without write permission the save fails after the user has agreed to overwrite.
    ASSERT_EQ(chmod(folder.Host("ro.pn").c_str(), 0444), 0);
    struct Case {
        bool titled;
        const char* name;
    };
    // A file the user confirmed to overwrite that is read-only, and a disk that is full.
    const Case cases[] = {{true, "ro.pn"}, {true, "b.pn"}, {false, "ro.pn"}, {false, "b.pn"}};
    for (const Case& each : cases)
    {
        SCOPED_TRACE(testing::Message() << (each.titled ? "titled, " : "untitled, ") << each.name);
        const bool readOnly = std::strcmp(each.name, "ro.pn") == 0;
        Document* document = NewDocumentWith("本文");
        // A titled document is first saved for real as a.pn, which gives it a path and a title to
        // lose. It is then marked modified, because the test expects that mark to outlive the
        // failed save.
        if (each.titled)
        {
            ASSERT_TRUE(document->SetPath(folder.Program("a.pn").c_str()));
            document->SaveBusy();
            ASSERT_FALSE(document->GetError()) << LastMessage();
            document->GetBody()->SetModified(true);
        }
        const std::string path = document->GetPath();
        const std::string title = document->GetTitle();
        const std::string recent = RecentFiles.GetAt(0);

        // Set only now, since the preparing save of a.pn has to succeed. With 0 the very first
        // write fails.
        if (!readOnly)
            pn::testing::FailFileWritesAfter(0);
        // A named script, because its second step is added in some cases alone. Just ro.pn exists
        // beforehand, so b.pn brings up no overwrite question and an extra Enter would have
        // nothing to answer.
        Script script;
        script.Then([&] {
            SetFocus(GetDlgItem(FileDialogWindow(), pn::dialogs::FileDialog::kNameId));
            SendDlgItemMessageA(FileDialogWindow(), pn::dialogs::FileDialog::kNameId, EM_SETSEL, 0, -1);
            pn::testing::TypeText(each.name);
            pn::testing::PressKey(VK_RETURN);
        });
        if (readOnly)
            script.Then([] { pn::testing::PressKey(VK_RETURN); });  // yes, overwrite it
        EXPECT_EQ(0, document->HandleCommand(0, Document::CommandSaveAs));
        // Writes work again from here, which the later save to the old name needs.
        pn::testing::ResetFileFaults();
        EXPECT_NE(LastMessage().find(each.name), std::string::npos) << "the failure was told: " << LastMessage();

        EXPECT_EQ(path, document->GetPath());
        EXPECT_EQ(title, document->GetTitle());
        EXPECT_TRUE(document->GetBody()->IsModified());
        EXPECT_EQ(recent, RecentFiles.GetAt(0)) << "a name the document never got is not remembered";
        // No partial file may be left. One would also bring an overwrite question into the next
        // b.pn case, which has no step to answer it.
        EXPECT_FALSE(folder.Exists("b.pn"));
        EXPECT_EQ("read-only", folder.ReadBytes("ro.pn"));
        if (each.titled)
        {
            EXPECT_EQ(1, document->HandleCommand(0, Document::CommandSave)) << LastMessage();
            EXPECT_EQ(folder.Program("a.pn"), document->GetPath());
        }
        RemoveDocument(document);
        // Clears the way for the next case, which uses the same names. Removing a file that isn't
        // there is no error, so the untitled cases can run these lines too.
        std::filesystem::remove(folder.Host("a.pn"));
        std::filesystem::remove(folder.Host("a.pn$"));
    }
}

// A name the host cannot hold, or a path longer than the program keeps, is told in the dialog,
// which stays with the name to be corrected; the document is neither saved nor renamed.
TEST_F(FileDialogsTest, ASaveAsUnderANameTooLongIsToldAndTheDialogStays)
{
    const std::string nameTooLong = "ファイル名が長すぎます。\nファイル名を確認してください。";
    const std::string pathTooLong = "パスが長すぎます。\nパスを確認してください。";
    // The last two cases sit on either side of the path limit. For a folder of 20 bytes, 239 b's
    // and a c make 240 bytes and are refused, while 239 b's alone are saved.
    const size_t folderBytes = directory_.size();
    // 100 kanji are 200 bytes here and 300 on the host.
    std::string kanji;
    for (int n = 0; n < 100; ++n)
        kanji += "文";
    // A name of 256 bytes breaks both limits and yet gets the name message, so the name is judged
    // before the path.
    struct Case {
        std::string name;
        std::string message;  // empty when the document is saved under the name
    } cases[] = {
        // The host's 255 bytes, but no folder leaves room for them within the program's 260.
        {std::string(255, 'a'), pathTooLong},
        {std::string(256, 'a'), nameTooLong},
        {kanji, nameTooLong},
        {std::string(260 - folderBytes - 1, 'b') + "c", pathTooLong},
        {std::string(259 - folderBytes, 'b'), ""},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(testing::Message() << each.name.size() << " bytes");
        Document* document = NewDocumentWith("本文");
        document->GetBody()->SetModified(true);
        const std::string title = document->GetTitle();
        const std::vector<std::string> files = FolderNames();
        // The recorded boxes pile up over the cases. Remembering the count lets the older ones be
        // cut off below: 3 before and 4 after leave the one this case caused.
        const size_t before = pn::testing::MessageBoxCalls().size();
        HWND dialog = nullptr;
        bool stayed = false;
        std::string shown;
        Script script;
        script.Then([&] {
            dialog = FileDialogWindow();
            SetFocus(GetDlgItem(dialog, pn::dialogs::FileDialog::kNameId));
            pn::testing::TypeText(each.name.c_str());
            pn::testing::PressKey(VK_RETURN);
        });
        // Refused names need two more steps: Enter closes the message box, then the file dialog is
        // examined and left with Escape. A name that is accepted closes the dialog by itself, so
        // these steps would find nothing to act on.
        if (!each.message.empty())
            script.Then([] { pn::testing::PressKey(VK_RETURN); }).Then([&] {
                // Compares with the handle taken in the first step, so a dialog closed and opened
                // afresh would not pass as one that stayed.
                stayed = IsWindow(dialog) && FileDialogWindow() == dialog;
                shown = ItemText(dialog, pn::dialogs::FileDialog::kNameId);
                pn::testing::PressKey(VK_ESCAPE);
            });
        const int saved = document->HandleCommand(0, Document::CommandSaveAs);
        std::vector<pn::testing::MessageBoxCall> boxes = pn::testing::MessageBoxCalls();
        boxes.erase(boxes.begin(), boxes.begin() + long(before));
        if (each.message.empty())
        {
            EXPECT_EQ(1, saved) << LastMessage();
            EXPECT_EQ(folder.Program(each.name), document->GetPath());
            EXPECT_TRUE(folder.Exists(each.name));
            EXPECT_TRUE(boxes.empty());
        }
        else
        {
            EXPECT_EQ(0, saved);
            ASSERT_EQ(1u, boxes.size()) << "the person is told";
            EXPECT_EQ("「" + each.name + "」\n" + each.message, boxes[0].text);
            EXPECT_TRUE(stayed);
            EXPECT_EQ(each.name, shown);
            EXPECT_STREQ("", document->GetPath());
            EXPECT_EQ(title, document->GetTitle());
            EXPECT_TRUE(document->GetBody()->IsModified());
            EXPECT_EQ(files, FolderNames()) << "nothing written under any name";
        }
        RemoveDocument(document);
    }
}

// A document saved under a new name compares its later saves with the file it wrote there: the
// file it came from is no longer its concern, and another program's version of the new one is
// asked about.
TEST_F(FileDialogsTest, AfterASaveAsTheDocumentComparesWithTheFileUnderItsNewName)
{
    WriteDocument("a.pn", "");
    Document* document = AddDocument(Document::Open(folder.Program("a.pn").c_str()));
    ASSERT_NE(document, nullptr) << LastMessage();
    // Changed behind the open document's back. Saving to a.pn would now have to ask, so silence
    // shows that the save to b.pn doesn't compare with the old file.
    folder.WriteBytes("a.pn", "another program's version");
    document->GetBody()->SetModified(true);
    Script script;
    script.Then([&] {
        SetFocus(GetDlgItem(FileDialogWindow(), pn::dialogs::FileDialog::kNameId));
        SendDlgItemMessageA(FileDialogWindow(), pn::dialogs::FileDialog::kNameId, EM_SETSEL, 0, -1);
        pn::testing::TypeText("b.pn");
        pn::testing::PressKey(VK_RETURN);
    });
    // Drops what the opening may have shown, so that the check below counts this save's messages
    // alone.
    ClearMessages();
    EXPECT_EQ(1, document->HandleCommand(0, Document::CommandSaveAs));
    EXPECT_TRUE(ShownMessages().empty()) << LastMessage();
    EXPECT_EQ(folder.Program("b.pn"), document->GetPath());

    // Changing the old file again must not disturb a plain save, which now goes to b.pn.
    folder.WriteBytes("a.pn", "another program's second version");
    document->GetBody()->SetModified(true);
    EXPECT_EQ(1, document->HandleCommand(0, Document::CommandSave));
    EXPECT_TRUE(ShownMessages().empty()) << LastMessage();

    folder.WriteBytes("b.pn", "another program's version of b");
    document->GetBody()->SetModified(true);
    // The answer is set before the save, because the question comes up inside the command. No
    // makes it return 0, and both the other program's bytes and the document's modified mark stay.
    AnswerMessages(IDNO);
    EXPECT_EQ(0, document->HandleCommand(0, Document::CommandSave));
    EXPECT_EQ("「b.pn」は、開いた後に他のプログラムによって変更されています。上書きしますか?", LastMessage());
    EXPECT_EQ("another program's version of b", folder.ReadBytes("b.pn"));
    EXPECT_TRUE(document->GetBody()->IsModified());
}

} // namespace
