// The open and save dialogs over a scratch folder, answered with clicks and keys as a person
// would: listing, choosing, typing, the types, the checks before the answer, the buffer, and the
// caller's template and hook.
#include "tests/platform/DialogTestSupport.h"
#include "tests/platform/ScratchFolder.h"

#include "platform/dialogs/FileDialog.h"
#include "platform/dialogs/FileList.h"
#include "platform/kernel/HostPath.h"
#include "platform/win32/CRuntime.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

using namespace dialogtest;
using pn::dialogs::FileDialog;
using pn::dialogs::FileList;

namespace {

// Host names are UTF-8; the program sees them in CP932.
std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// Pairs of a shown text and a pattern, each ended by a zero. The literal's own closing zero
// follows the last one written and makes the empty string that ends the list. nFilterIndex counts
// the pairs from 1, so 1 is *.pn, 2 is *.txt, 3 is *.* and 4 is *.pn$.
const char kDocumentFilter[] = "Pennarilのファイル(*.pn)\0*.pn\0テキストファイル(*.txt)\0*.txt\0"
                               "全てのファイル(*.*)\0*.*\0Pennarilのバックアップファイル(*.pn$)\0*.pn$\0";

// Gives each test a folder of known entries and an OPENFILENAMEA that points at it. The dialogs
// are modal and return only when closed, so a test queues its steps with Script().Then before the
// call, and they run while the dialog is open. Steps may capture the test's locals by reference
// because the call returns before those go away.
class FileDialogTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // The names mix upper and lower case, a hidden file, an extension that only begins like
        // pn, and one in capitals, so that sorting and filtering each have something to get wrong.
        for (const char* name : {"a.pn", "B.pn", "c.txt", ".hidden.pn", "a.pn$", "notes.TXT"}) scratch.WriteBytes(name, "x");
        scratch.WriteBytes(Utf8(u8"文書.pn"), "x");
        scratch.WriteBytes(Utf8(u8"café.pn"), "x");  // CP932 cannot spell it
        std::filesystem::create_directory(scratch.Host("sub"));
        std::filesystem::create_directory(scratch.Host("Zeta"));
        std::filesystem::create_directory(scratch.Host(".git"));
        scratch.WriteBytes("sub/inner.pn", "x");
        // What lies after the initial name is not the dialog's to read, nor the caller's after it.
        std::memset(file, 0xBE, sizeof file);
        // An empty starting name: only this first byte is text, and the filler after it shows
        // later which bytes an answer wrote.
        file[0] = 0;
        folder = scratch.Program();
        ofn = OPENFILENAMEA{};
        ofn.lStructSize = sizeof ofn;
        ofn.lpstrFilter = kDocumentFilter;
        ofn.nFilterIndex = 1;
        ofn.lpstrFile = file;
        ofn.nMaxFile = sizeof file;
        // The structure keeps a pointer into folder, so folder must not be changed while ofn is in
        // use.
        ofn.lpstrInitialDir = folder.c_str();
        ofn.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_ENABLESIZING;
    }

    // This is whichever window is active, so while a message box or another dialog is up it gives
    // that one, and the helpers built on it look there too.
    static HWND Dialog() { return GetActiveWindow(); }
    static HWND Control(int id) { return GetDlgItem(Dialog(), id); }
    static HWND List() { return Control(FileDialog::kListId); }

    // The names in row order, folders and the ".." entry included.
    static std::vector<std::string> Listed()
    {
        std::vector<std::string> names;
        for (const auto& entry : FileList::Entries(List())) names.push_back(entry.name);
        return names;
    }
    static std::string TextOf(HWND hwnd)
    {
        // Longer texts come back cut to 599 bytes.
        char buffer[600];
        GetWindowTextA(hwnd, buffer, sizeof buffer);
        return buffer;
    }
    // A missing name marks the test failed but does not stop it; callers then go on with row -1.
    static int IndexOf(const std::string& name)
    {
        const auto& entries = FileList::Entries(List());
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].name == name) return int(i);
        ADD_FAILURE() << "not listed: " << name;
        return -1;
    }
    // A point inside the row, in screen coordinates as Click takes them: 30 pixels from the left
    // edge and halfway down.
    static POINT RowPoint(const std::string& name)
    {
        RECT row = FileList::RowRect(List(), IndexOf(name));
        return POINT{row.left + 30, (row.top + row.bottom) / 2};
    }
    // The held keys are down only around the click, so Control or Shift does not leak into the
    // next step.
    static void ClickRow(const std::string& name, std::initializer_list<UINT> held = {})
    {
        for (UINT key : held) pn::testing::KeyDown(key);
        Click(RowPoint(name));
        for (UINT key : held) pn::testing::KeyUp(key);
    }
    // Two clicks in one step on the same row. The row is looked up again for the second.
    static void DoubleClickRow(const std::string& name)
    {
        Click(RowPoint(name));
        Click(RowPoint(name));
    }
    static void TypeName(const std::string& name)
    {
        SetFocus(Control(FileDialog::kNameId));
        // Selecting the whole text first makes the typing replace the name already there.
        SendMessageA(Control(FileDialog::kNameId), EM_SETSEL, 0, -1);
        Type(name);
    }
    // Where a look test saves the screen: PN_SCREEN_DIR keeps the pictures for a person to open.
    std::string ScreenPath(const std::string& name) const
    {
        const char* keep = std::getenv("PN_SCREEN_DIR");
        // Without the variable the picture goes into the scratch folder.
        return keep ? std::string(keep) + "/" + name : scratch.Host(name);
    }
    // The multiple-selection answer as its parts.
    std::vector<std::string> Parts() const
    {
        std::vector<std::string> parts;
        // Strings lie one after another, each with its zero, and an empty one ends the list. For
        // folder, a.pn and B.pn the walk stops at the second zero after B.pn.
        for (const char* at = file; *at; at += std::strlen(at) + 1) parts.push_back(at);
        return parts;
    }

    // Holds the files; Host gives a path for the host's calls and Program the same place as the
    // program writes it, with backslashes.
    ScratchFolder scratch;
    std::string folder;
    // Room for a path of 260 bytes and its zero.
    char file[261];
    OPENFILENAMEA ofn;
};

TEST_F(FileDialogTest, ListsFoldersThenFilesOfTheTypeSortedWithoutCase)
{
    std::vector<std::string> shown;
    std::string title, path, name;
    // The controls exist only while the dialog is open, so their texts are copied here and
    // compared after the call.
    Script().Then([&] {
        shown = Listed();
        title = TextOf(Dialog());
        path = TextOf(Control(FileDialog::kPathId));
        name = TextOf(Control(FileDialog::kNameId));
        Press(VK_ESCAPE);
    });
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    // Hidden entries and a name CP932 cannot spell are not shown; "a.pn$" is not of the type.
    EXPECT_EQ((std::vector<std::string>{"..", "sub", "Zeta", "a.pn", "B.pn", "文書.pn"}), shown);
    EXPECT_EQ("ファイルを開く", title);
    // The folder shows in the form the program uses, not the host's.
    EXPECT_EQ(folder, path);
    EXPECT_EQ("", name);
    // A cancelled dialog leaves the empty starting name as it was.
    EXPECT_EQ('\0', file[0]);
}

TEST_F(FileDialogTest, LooksLikeTheDialogsOfItsTime)
{
    std::string path = ScreenPath("file-open.png");
    COLORREF face = 0;
    RECT list{}, ok{}, cancel{}, name{}, dialog{};
    // A long folder shows its end beside the label.
    std::string deep = "sub/" + Utf8(u8"とても長い名前のフォルダ") + "/" + Utf8(u8"さらに奥のフォルダ");
    std::filesystem::create_directories(scratch.Host(deep));
    scratch.WriteBytes(deep + "/b.pn", "x");
    scratch.WriteBytes(deep + "/a.pn", "x");
    std::string start = scratch.Program("sub\\とても長い名前のフォルダ\\さらに奥のフォルダ");
    // start is a local that outlives the call below, as the pointer requires.
    ofn.lpstrInitialDir = start.c_str();
    // The click has a step of its own, so the picture is taken after the dialog has dealt with it.
    Script().Then([] { ClickRow("b.pn"); }).Then([&] {
        GetWindowRect(Dialog(), &dialog);
        GetWindowRect(List(), &list);
        GetWindowRect(Control(IDOK), &ok);
        GetWindowRect(Control(IDCANCEL), &cancel);
        GetWindowRect(Control(FileDialog::kNameId), &name);
        RECT client;
        GetClientRect(Dialog(), &client);
        // Two pixels in from the client corner lies bare dialog background, where only the face
        // colour should show.
        POINT corner{2, 2};
        ClientToScreen(Dialog(), &corner);
        face = pn::testing::ScreenPixel(corner.x, corner.y);
        EXPECT_TRUE(pn::testing::SaveScreen(path.c_str()));
        Press(VK_ESCAPE);
    });
    GetOpenFileNameA(&ofn);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), face);
    // OK above Cancel at the right, level with the name; the list above them.
    EXPECT_EQ(ok.left, cancel.left);
    EXPECT_LT(ok.top, cancel.top);
    EXPECT_GT(ok.left, name.right);
    EXPECT_LT(list.bottom, ok.top);
    // One pixel of difference between the two right edges is allowed.
    EXPECT_NEAR(list.right, ok.right, 1);
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(FileDialogTest, ATypedNameOrAClickedFileGivesItsFullPath)
{
    Script().Then([] {
        TypeName("a.pn");
        Press(VK_RETURN);
    });
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(scratch.Program("a.pn"), std::string(file));
    // Both are offsets into file. With a folder of 10 bytes the backslash is at 10, the name
    // starts at 11, the dot is at 12 and the extension starts at 13: the size plus 1 and plus 3.
    EXPECT_EQ(folder.size() + 1, ofn.nFileOffset);
    EXPECT_EQ(folder.size() + 3, ofn.nFileExtension);

    // file still holds the first answer, so this dialog starts from that path, which lies in the
    // same folder.
    std::string name;
    Script().Then([] { ClickRow("文書.pn"); }).Then([&] {
        // The clicked name has to appear in the name box before OK is pressed, since the answer is
        // expected to match it.
        name = TextOf(Control(FileDialog::kNameId));
        Click(Control(IDOK));
    });
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_EQ("文書.pn", name);
    EXPECT_EQ(scratch.Program("文書.pn"), std::string(file));
}

TEST_F(FileDialogTest, TheListAnswersTheKeyboardAndADoubleClickOpens)
{
    std::string name;
    std::vector<std::string> inSub;
    Script()
        .Then([] { ClickRow(".."); })
        .Then([] {
            // From ".." three steps down pass sub and Zeta and reach a.pn.
            Press(VK_DOWN);
            Press(VK_DOWN);
            Press(VK_DOWN);
        })
        .Then([&] {
            name = TextOf(Control(FileDialog::kNameId));
            // A letter typed in the list goes to the row that starts with it, here sub. Enter in
            // the next step must then open that folder instead of answering with a.pn.
            Type("s");
        })
        .Then([] { Press(VK_RETURN); })
        .Then([&] {
            inSub = Listed();
            // On a file a double click ends the dialog, where on a folder it would open it.
            DoubleClickRow("inner.pn");
        });
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_EQ("a.pn", name);
    EXPECT_EQ((std::vector<std::string>{"..", "inner.pn"}), inSub);
    EXPECT_EQ(scratch.Program("sub\\inner.pn"), std::string(file));
}

TEST_F(FileDialogTest, FoldersOpenByDoubleClickByEnterAndByTheirButtons)
{
    // A home folder of the test's own keeps the expected listing independent of the machine.
    std::string home = scratch.Host("home");
    std::filesystem::create_directory(home);
    const char* oldHome = std::getenv("HOME");
    // A copy is needed, because setenv may invalidate the text getenv pointed at.
    std::string savedHome = oldHome ? oldHome : "";
    setenv("HOME", home.c_str(), 1);
    std::vector<std::string> inSub, afterUp, atHome, back;
    std::string path;
    Script()
        .Then([] { DoubleClickRow("sub"); })
        .Then([&] {
            inSub = Listed();
            path = TextOf(Control(FileDialog::kPathId));
            // Only selects the row; Enter in the next step opens the parent folder.
            ClickRow("..");
        })
        .Then([] { Press(VK_RETURN); })
        .Then([&] {
            afterUp = Listed();
            Click(Control(FileDialog::kHomeId));
        })
        .Then([&] {
            atHome = Listed();
            // Alt+D has to lead from the home folder back to the scratch folder, as the comparison
            // with afterUp shows.
            PressWith(VK_MENU, 'D');
        })
        .Then([&] {
            back = Listed();
            // A typed name that is a folder opens it and keeps the dialog up.
            TypeName("sub");
            Press(VK_RETURN);
        })
        .Then([] {
            // The name is taken relative to the folder now shown, sub, not to the one the dialog
            // started in.
            TypeName("inner.pn");
            Press(VK_RETURN);
        });
    // The result is only kept here: an ASSERT at this point could leave the test before HOME is
    // restored.
    BOOL chosen = GetOpenFileNameA(&ofn);
    if (oldHome)
        setenv("HOME", savedHome.c_str(), 1);
    else
        unsetenv("HOME");
    EXPECT_EQ((std::vector<std::string>{"..", "inner.pn"}), inSub);
    EXPECT_EQ(scratch.Program("sub"), path);
    // The six entries of the first listing and the folder home made above.
    EXPECT_EQ(7u, afterUp.size()) << "with the new home folder";
    EXPECT_EQ((std::vector<std::string>{".."}), atHome);
    EXPECT_EQ(afterUp, back);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(scratch.Program("sub\\inner.pn"), std::string(file));
}

TEST_F(FileDialogTest, TheTypeFiltersTheListAndTheIndexFollowsAtOnce)
{
    std::vector<std::string> texts, patterns;
    DWORD indexWhileOpen = 0;
    Script()
        .Then([] {
            // Alt+T moves to the type box, and Down goes from *.pn to *.txt.
            PressWith(VK_MENU, 'T');
            Press(VK_DOWN);
        })
        .Then([&] {
            // Read while the dialog is still open: the caller's own structure must already hold
            // the new index.
            indexWhileOpen = ofn.nFilterIndex;
            texts = Listed();
            // A typed pattern filters too, and keeps the chosen type.
            TypeName("*.pn$");
            Press(VK_RETURN);
        })
        .Then([&] {
            patterns = Listed();
            Press(VK_ESCAPE);
        });
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(2u, indexWhileOpen);
    // notes.TXT shows that patterns match without regard to case. Folders are listed whatever the
    // pattern.
    EXPECT_EQ((std::vector<std::string>{"..", "sub", "Zeta", "c.txt", "notes.TXT"}), texts);
    EXPECT_EQ((std::vector<std::string>{"..", "sub", "Zeta", "a.pn$"}), patterns);
    // The typed *.pn$ equals the pattern of type 4, yet the index stays at the type chosen in the
    // box. It also stays after a cancel.
    EXPECT_EQ(2u, ofn.nFilterIndex);
}

// What a killed save left beside the person's files is none of theirs, under any pattern: a
// temporary the program made, which carries its mark. Whatever else has a name like one is the
// person's and listed: a file or a folder they named so, a link, a file of more names.
TEST_F(FileDialogTest, TheTemporariesOfSavesAreNeverListedAndThePersonsFilesNamedAlikeAlways)
{
    // Temporaries of "a.pn" and "c.txt" as a save makes them, then under names the test knows.
    const auto temporary = [&](const char* fileName, const char* asName) {
        char made[MAX_PATH];
        // The program's own function makes the file, so it carries the real mark. The random part
        // of its name is unknown, hence the rename to a name the test can expect.
        FILE* file = PnCreateTemporaryFor(folder.c_str(), fileName, made, int(sizeof made));
        // A failed ASSERT inside this lambda returns only from the lambda, not from the test.
        ASSERT_NE(file, nullptr);
        fclose(file);
        std::string host;
        ASSERT_TRUE(pn::kernel::ToHostPath(made, host));
        std::filesystem::rename(host, scratch.Host(asName));
    };
    // These two, marked and alone under their names, are the ones that must stay out of both
    // lists.
    temporary("a.pn", "~a.pn.Xy12Ab");
    temporary("c.txt", "~c.txt.000000");
    // This one is marked as well, but the hard link below gives the file a second name, and a file
    // of more than one name is listed under both.
    temporary("a.pn", "~a.pn.Links2");
    std::filesystem::create_hard_link(scratch.Host("~a.pn.Links2"), scratch.Host("~a.pn.Linked"));
    // None of these carries the mark. "backup" and "before" are six letters long like a
    // temporary's ending, so the name alone must not decide.
    for (const char* name : {"~a.pn.short", "~a.pn.Xy-2Ab", "a.pn.Xy12Ab", "~.Xy12Ab", "~a.pn.backup", "~a.pn.before"})
        scratch.WriteBytes(name, "x");
    // A folder named like a temporary stays listed, among the folders.
    std::filesystem::create_directory(scratch.Host("~work.backup"));
    // The link leads to a temporary that is hidden, but the link itself has to be shown.
    std::filesystem::create_symlink(scratch.Host("~a.pn.Xy12Ab"), scratch.Host("~a.pn.symlnk"));
    std::vector<std::string> all, typed;
    Script()
        .Then([&] {
            TypeName("*.*");
            Press(VK_RETURN);
        })
        .Then([&] {
            all = Listed();
            // A pattern aimed straight at such names must not bring the temporaries out either.
            TypeName("~*");
            Press(VK_RETURN);
        })
        .Then([&] {
            typed = Listed();
            Press(VK_ESCAPE);
        });
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    const std::vector<std::string> alike = {"~.Xy12Ab",     "~a.pn.backup", "~a.pn.before", "~a.pn.Linked",
                                            "~a.pn.Links2", "~a.pn.short",  "~a.pn.symlnk", "~a.pn.Xy-2Ab"};
    // Sorted without case by bytes: "$" comes before ".", so a.pn$ precedes a.pn.Xy12Ab, and "~"
    // comes after the letters but before the first byte of a kanji. The hidden file and the name
    // CP932 cannot spell are missing even under *.*.
    std::vector<std::string> expected = {"..", "sub", "Zeta", "~work.backup", "a.pn", "a.pn$", "a.pn.Xy12Ab",
                                         "B.pn", "c.txt", "notes.TXT"};
    expected.insert(expected.end(), alike.begin(), alike.end());
    expected.push_back("文書.pn");
    EXPECT_EQ(expected, all);
    expected = {"..", "sub", "Zeta", "~work.backup"};
    expected.insert(expected.end(), alike.begin(), alike.end());
    EXPECT_EQ(expected, typed);
}

TEST_F(FileDialogTest, TheStartingNameIsAPatternAPathOrAName)
{
    // given is what the buffer holds at the start; the other three are what the dialog should then
    // show. A pattern filters the list and leaves the name empty, a path to a file is split into
    // folder and name, and a path to a folder opens it.
    struct Case {
        std::string given;
        std::string path;
        std::string name;
        std::vector<std::string> listed;
    } cases[] = {
        {"*.txt", folder, "", {"..", "sub", "Zeta", "c.txt", "notes.TXT"}},
        {scratch.Program("sub\\new.pn"), scratch.Program("sub"), "new.pn", {"..", "inner.pn"}},
        {"letter.pn", folder, "letter.pn", {"..", "sub", "Zeta", "a.pn", "B.pn", "文書.pn"}},
        {scratch.Program("sub"), scratch.Program("sub"), "", {"..", "inner.pn"}},
    };
    // lpstrInitialDir stays at the scratch folder in each round, so the two rounds that show sub
    // prove that a path in the buffer goes before it.
    for (const Case& c : cases) {
        std::strcpy(file, c.given.c_str());
        std::string path, name;
        std::vector<std::string> listed;
        Script().Then([&] {
            path = TextOf(Control(FileDialog::kPathId));
            name = TextOf(Control(FileDialog::kNameId));
            listed = Listed();
            Press(VK_ESCAPE);
        });
        EXPECT_FALSE(GetSaveFileNameA(&ofn)) << c.given;
        EXPECT_EQ(c.path, path) << c.given;
        EXPECT_EQ(c.name, name) << c.given;
        EXPECT_EQ(c.listed, listed) << c.given;
        EXPECT_EQ(c.given, std::string(file)) << "a cancelled dialog leaves the buffer";
    }
}

TEST_F(FileDialogTest, OpeningAMissingFileOrPathIsRefusedWithAMessage)
{
    // Each refused name takes two steps: one types it, the next dismisses the message with Enter.
    // The dialog stays open between them, so Escape is needed at the end.
    Script()
        .Then([] {
            TypeName("nope.pn");
            Press(VK_RETURN);
        })
        .Then([] { Press(VK_RETURN); })
        .Then([] {
            TypeName("missing\\x.pn");
            Press(VK_RETURN);
        })
        .Then([] { Press(VK_RETURN); })
        .Then([] {
            TypeName("a<b.pn");
            Press(VK_RETURN);
        })
        .Then([] { Press(VK_RETURN); })
        .Then([] { Press(VK_ESCAPE); });
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    std::vector<pn::testing::MessageBoxCall> boxes = pn::testing::MessageBoxCalls();
    // One message for each name: the wrong character in the third is told as a bad name, not as a
    // missing file.
    ASSERT_EQ(3u, boxes.size());
    EXPECT_EQ("「nope.pn」\nファイルが見つかりません。\nファイル名を確認してください。", boxes[0].text);
    EXPECT_EQ("「missing\\x.pn」\nパスが見つかりません。\nパスを確認してください。", boxes[1].text);
    EXPECT_EQ("「a<b.pn」\nファイル名が正しくありません。", boxes[2].text);
    // The message box carries the dialog's own title.
    EXPECT_EQ("ファイルを開く", boxes[0].caption);
}

TEST_F(FileDialogTest, SavingIgnoresFileMustExistAndAsksBeforeOverwriting)
{
    ofn.Flags |= OFN_OVERWRITEPROMPT;
    // new.pn does not exist and SetUp asked for OFN_FILEMUSTEXIST, so an answer here shows that
    // saving does not apply that flag.
    Script().Then([] {
        TypeName("new.pn");
        Press(VK_RETURN);
    });
    ASSERT_TRUE(GetSaveFileNameA(&ofn));
    EXPECT_EQ(scratch.Program("new.pn"), std::string(file));
    EXPECT_TRUE(pn::testing::MessageBoxCalls().empty());

    std::string title;
    // The steps after the name are No to the question, Enter in the dialog to give the same name
    // again, and Enter on the second question, where Yes is the default.
    Script()
        .Then([&] {
            title = TextOf(Dialog());
            TypeName("a.pn");
            Press(VK_RETURN);
        })
        .Then([] { Press('N'); })
        .Then([] { Press(VK_RETURN); })
        .Then([] { Press(VK_RETURN); });
    ASSERT_TRUE(GetSaveFileNameA(&ofn));
    EXPECT_EQ("名前を付けて保存", title);
    EXPECT_EQ(scratch.Program("a.pn"), std::string(file));
    std::vector<pn::testing::MessageBoxCall> boxes = pn::testing::MessageBoxCalls();
    ASSERT_EQ(2u, boxes.size()) << "No kept the dialog open, Yes ended it";
    // The question names the full path, although only a.pn was typed.
    EXPECT_EQ("「" + scratch.Program("a.pn") + "」は既に存在します。上書きしますか?", boxes[0].text);
    // The mask leaves out the icon and default button bits, so only the set of buttons is
    // compared.
    EXPECT_EQ(UINT(MB_YESNO), boxes[0].type & MB_TYPEMASK);
}

TEST_F(FileDialogTest, SeveralFilesComeBackAsTheFolderAndTheirNames)
{
    ofn.Flags |= OFN_ALLOWMULTISELECT | OFN_EXPLORER;
    std::string name;
    Script()
        .Then([] { ClickRow("a.pn"); })
        .Then([] { ClickRow("文書.pn", {VK_CONTROL}); })
        .Then([&] {
            name = TextOf(Control(FileDialog::kNameId));
            Click(Control(IDOK));
        });
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    // Several names stand in the name box quoted and parted by spaces, the form a person may also
    // type.
    EXPECT_EQ("\"a.pn\" \"文書.pn\"", name);
    EXPECT_EQ((std::vector<std::string>{folder, "a.pn", "文書.pn"}), Parts());
    // The byte after the folder is a zero here, not a backslash, and the first name begins after
    // it.
    EXPECT_EQ(folder.size() + 1, ofn.nFileOffset);

    // Shift extends from the anchor; typed quoted names work the same way.
    Script()
        .Then([] { ClickRow("a.pn"); })
        .Then([] { ClickRow("文書.pn", {VK_SHIFT}); })
        .Then([&] {
            name = TextOf(Control(FileDialog::kNameId));
            Press(VK_ESCAPE);
        });
    // file still held the first answer, which read as one string is just the folder, so this
    // dialog opened there again.
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_EQ("\"a.pn\" \"B.pn\" \"文書.pn\"", name);
}

TEST_F(FileDialogTest, OneFileWhereSeveralMayBeChosenEndsInTwoZeros)
{
    // With several allowed, even a single answer must end like a list, in two zeros. Without the
    // flags the byte after the one zero must still be the filler 0xBE, which shows that nothing
    // was written past the end.
    struct Case {
        DWORD flags;
        std::string answer;
    } cases[] = {
        {OFN_ALLOWMULTISELECT | OFN_EXPLORER, scratch.Program("a.pn") + std::string(2, '\0')},
        {0, scratch.Program("a.pn") + std::string(1, '\0') + "\xBE"},
    };
    const DWORD flags = ofn.Flags;
    for (const Case& c : cases) {
        ofn.Flags = flags | c.flags;
        // Filled again for each case, so that a zero left by the round before is not taken for one
        // this round wrote.
        std::memset(file, 0xBE, sizeof file);
        file[0] = 0;
        Script().Then([] {
            TypeName("a.pn");
            Press(VK_RETURN);
        });
        ASSERT_TRUE(GetOpenFileNameA(&ofn));
        // The length is given, so the zeros and the byte after them are compared too, not just the
        // text up to the first zero.
        EXPECT_EQ(c.answer, std::string(file, c.answer.size())) << c.flags;
        // A single answer is one full path in both cases, so the offset steps over the folder and
        // a backslash.
        EXPECT_EQ(folder.size() + 1, ofn.nFileOffset);
    }
}

// A name the host cannot hold, or an answer longer than the caller's buffer, is told and the
// dialog stays with the name as typed; nothing comes back cut to another name.
TEST_F(FileDialogTest, ANameOrPathTooLongIsToldAndTheDialogStays)
{
    const std::string nameTooLong = "「%s」\nファイル名が長すぎます。\nファイル名を確認してください。";
    const std::string pathTooLong = "「%s」\nパスが長すぎます。\nパスを確認してください。";
    const std::string tooMany = "選択したファイルが多すぎます。\n選択するファイルを減らしてください。";
    // Puts the name in place of the format's %s, the only one it has.
    auto told = [](const std::string& format, const std::string& name) {
        return format.substr(0, format.find("%s")) + name + format.substr(format.find("%s") + 2);
    };
    // 85 kanji are 170 bytes here and 255 on the host; 100 are 200 here and 300 there.
    std::string kanji85, kanji100;
    for (int n = 0; n < 85; ++n) kanji85 += "文";
    kanji100 = kanji85 + "文文文文文文文文文文文文文文文";
    // Large enough that in the first cases only the host's limit on a name can refuse it, not the
    // buffer.
    std::vector<char> big(1024);
    // size becomes nMaxFile, and the refused sizes near the end are one byte short. "a.pn" needs
    // the folder plus 6: backslash, four letters, zero. Where a list is allowed it needs 7, for
    // the second zero. Two names need the folder plus 12: its zero, two names of five bytes with
    // theirs, and the closing zero.
    struct Case {
        std::string typed;
        DWORD flags;
        DWORD size;
        std::string message;  // empty when the name is taken
    } cases[] = {
        // The host's names hold 255 bytes.
        {std::string(255, 'a'), 0, DWORD(big.size()), ""},
        {std::string(256, 'a'), 0, DWORD(big.size()), told(nameTooLong, std::string(256, 'a'))},
        {kanji85, 0, DWORD(big.size()), ""},
        {kanji100, 0, DWORD(big.size()), told(nameTooLong, kanji100)},
        {"sub\\" + std::string(256, 'b'), 0, DWORD(big.size()), told(nameTooLong, "sub\\" + std::string(256, 'b'))},
        // The program's buffer of 261 bytes holds a path of 260.
        {std::string(259 - folder.size(), 'c'), 0, 261, ""},
        {std::string(260 - folder.size(), 'c'), 0, 261, told(pathTooLong, std::string(260 - folder.size(), 'c'))},
        // The path and its zero need one byte more.
        {"a.pn", 0, DWORD(folder.size() + 5), told(pathTooLong, "a.pn")},
        // Where several files may come back, the path and its two zeros.
        {"a.pn", OFN_ALLOWMULTISELECT | OFN_EXPLORER, DWORD(folder.size() + 6), told(pathTooLong, "a.pn")},
        // The list and its closing zero.
        {"\"a.pn\" \"B.pn\"", OFN_ALLOWMULTISELECT | OFN_EXPLORER, DWORD(folder.size() + 11), tooMany},
    };
    const DWORD flags = ofn.Flags;
    // The cases share big and the running record of message boxes, so each round resets the one
    // and counts from where the other stood.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.typed.size() << " bytes typed, buffer " << c.size);
        for (bool save : {true, false}) {
            if (save && (c.flags & OFN_ALLOWMULTISELECT)) continue;  // a save gives one file
            ofn.Flags = flags | c.flags | (save ? OFN_OVERWRITEPROMPT : 0);
            // The accepted names do not exist on disk, so opening them needs the flag off. For
            // refused names it stays on, which shows that the length is checked before the file is
            // looked for.
            if (!save && c.message.empty()) ofn.Flags &= ~DWORD(OFN_FILEMUSTEXIST);
            ofn.lpstrFile = big.data();
            ofn.nMaxFile = c.size;
            // This is also the starting name, and a refused answer must leave it standing.
            std::strcpy(big.data(), "keep");
            std::string shown;
            HWND dialog = nullptr;
            bool stayed = false;
            // The record grows over the whole test, so only boxes added after this count belong to
            // this round.
            const size_t before = pn::testing::MessageBoxCalls().size();
            // Named rather than temporary, because the further steps are added only when a message
            // is expected.
            Script script;
            script.Then([&] {
                dialog = Dialog();
                TypeName(c.typed);
                Press(VK_RETURN);
            });
            if (!c.message.empty())
                script.Then([] { Press(VK_RETURN); }).Then([&] {
                    // The same window must be active again: a dialog closed and opened anew would
                    // have lost the typed name.
                    stayed = IsWindow(dialog) && Dialog() == dialog;
                    shown = TextOf(Control(FileDialog::kNameId));
                    Press(VK_ESCAPE);
                });
            BOOL answer = save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn);
            std::vector<pn::testing::MessageBoxCall> boxes = pn::testing::MessageBoxCalls();
            boxes.erase(boxes.begin(), boxes.begin() + long(before));
            if (c.message.empty()) {
                EXPECT_TRUE(answer) << save;
                EXPECT_EQ(scratch.Program(c.typed), std::string(big.data())) << save;
                EXPECT_TRUE(boxes.empty()) << save;
            } else {
                EXPECT_FALSE(answer) << save;
                EXPECT_STREQ("keep", big.data()) << save;
                // Exactly one box: when a.pn is saved into the short buffer, the length is told
                // and the question about overwriting does not come.
                ASSERT_EQ(1u, boxes.size()) << save;
                EXPECT_EQ(c.message, boxes[0].text) << save;
                EXPECT_EQ(save ? "名前を付けて保存" : "ファイルを開く", boxes[0].caption) << save;
                EXPECT_TRUE(stayed) << save;
                EXPECT_EQ(c.typed, shown) << "the name stays to be corrected";
            }
        }
    }
    // big ends with this test while ofn belongs to the fixture, so the pointer goes back to the
    // fixture's buffer.
    ofn.lpstrFile = file;
}

TEST_F(FileDialogTest, AFolderThatCannotBeReadShowsEmptyWithABeep)
{
    std::filesystem::create_directory(scratch.Host("gone"));
    std::vector<std::string> listed;
    int beeps = 0;
    Script()
        .Then([&] {
            // Removed only now, after the dialog has listed it, so the row is still there to be
            // opened.
            std::filesystem::remove(scratch.Host("gone"));
            beeps = pn::testing::BeepCount();
            DoubleClickRow("gone");
        })
        .Then([&] {
            listed = Listed();
            beeps = pn::testing::BeepCount() - beeps;
            Press(VK_ESCAPE);
        });
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    // The dialog does move into the folder, and the way up remains so that the person can leave
    // it.
    EXPECT_EQ((std::vector<std::string>{".."}), listed);
    EXPECT_EQ(1, beeps);
}

TEST_F(FileDialogTest, CancelAndAnUnansweredDialogGiveFalse)
{
    Script().Then([] { Click(Control(IDCANCEL)); });
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    // With no steps queued the dialog still has to end, and ends as if cancelled.
    EXPECT_FALSE(GetOpenFileNameA(&ofn)) << "nobody answers";
    OPENFILENAMEA wrong = ofn;
    // A size that does not match the structure is refused.
    wrong.lStructSize = 12;
    EXPECT_FALSE(GetOpenFileNameA(&wrong));
}

// The caller's part of the dialog: a memo preview below the standard part, and a check box
// with a button, as the program's templates give them.
const PnDialogItem kPreviewItems[] = {
    {"static", stc32, "", SS_LEFT, 0, 0, 286, 38, 0},
    {"static", -1, "ﾒﾓ:", SS_LEFT, 6, 39, 40, 8, 0},
    {"edit", 9, "", ES_MULTILINE | ES_READONLY | WS_BORDER | WS_VSCROLL, 6, 49, 272, 98, 0},
};
// WS_CHILD and DS_CONTROL let this sit inside the file dialog instead of standing as a window of
// its own. The last number counts the items and must follow the array.
const PnDialogTemplate kPreview = {"TestFileOpen", nullptr, WS_CHILD | WS_CLIPSIBLINGS | DS_3DLOOK | DS_CONTROL, 0,
                                   0, 0, 286, 154, "ＭＳ Ｐゴシック", 9, nullptr, nullptr, kPreviewItems, 3};
// The stc32 item marks the area the standard controls take. The hook relies on the other two
// numbers: 1040 is the check box it reads at the end, 9 the button that opens the memo dialog.
const PnDialogItem kSaveItems[] = {
    {"static", stc32, "", SS_LEFT, 0, 0, 286, 38, 0},
    {"button", 1040, "ﾃｷｽﾄﾌｧｲﾙとして保存", BS_AUTOCHECKBOX | WS_TABSTOP, 8, 39, 120, 10, 0},
    {"button", 9, "ﾒﾓ >>", BS_PUSHBUTTON | WS_TABSTOP, 227, 38, 50, 14, 0},
};
const PnDialogTemplate kSave = {"TestSaveAs", nullptr, WS_CHILD | WS_CLIPSIBLINGS | DS_3DLOOK | DS_CONTROL, 0,
                                0, 0, 286, 58, "ＭＳ Ｐゴシック", 9, nullptr, nullptr, kSaveItems, 3};
const PnDialogItem kMemoItems[] = {
    {"button", IDOK, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 7, 7, 50, 14, 0},
};
// The dialog the hook opens over the file dialog. OK is its default button, so Enter closes it.
const PnDialogTemplate kMemo = {"TestMemo", "メモ", WS_POPUP | WS_CAPTION | DS_MODALFRAME, 0,
                                0, 0, 64, 28, "ＭＳ Ｐゴシック", 9, nullptr, nullptr, kMemoItems, 1};

// One message the hook heard. Values that may change later, such as the path and the filter index,
// are copied at that moment.
struct HookRecord {
    UINT message;
    UINT code;  // of WM_NOTIFY; the control id of WM_COMMAND
    LPARAM lParam;
    std::string path;  // what CDM_GETFILEPATH gave on CDN_SELCHANGE
    // What CDM_GETFILEPATH returned: the size with the closing zero, so 1 more than the path's
    // length.
    LRESULT length;
    DWORD filterIndex;
};

// Adds a hook and the caller's templates to the file dialog. A hook is a plain function pointer
// without an object behind it, so what it hears goes into static members, which the tests read
// after the call.
class FileDialogHookTest : public FileDialogTest {
protected:
    void SetUp() override
    {
        FileDialogTest::SetUp();
        // The dialogs find their templates by name, so these are registered before a test puts a
        // name in lpTemplateName.
        Register(&kPreview);
        Register(&kSave);
        Register(&kMemo);
        // Static members keep their values from one test to the next.
        heard.clear();
        hookWindow = nullptr;
        ofn.Flags |= OFN_EXPLORER | OFN_ENABLETEMPLATE | OFN_ENABLEHOOK;
        ofn.lpfnHook = &Hook;
        ofn.lCustData = 1234;
    }

    // Records what the file dialog tells its hook and returns TRUE for what it handled. hwnd is
    // the template's own window, a child of the file dialog.
    static UINT_PTR Hook(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        switch (message) {
        case WM_INITDIALOG:
            hookWindow = hwnd;
            SetWindowLongPtrA(hwnd, DWL_USER, lParam);
            heard.push_back({message, 0, lParam, "", 0, 0});
            return TRUE;
        case WM_NOTIFY: {
            auto* notice = reinterpret_cast<OFNOTIFYA*>(lParam);
            HookRecord record{message, notice->hdr.code, 0, "", 0, notice->lpOFN->nFilterIndex};
            if (notice->hdr.code == CDN_SELCHANGE) {
                char path[261];
                // The file dialog answers this message, not the template window, so it goes to the
                // parent. At this moment the answer must already cover the new selection.
                record.length = SendMessageA(GetParent(hwnd), CDM_GETFILEPATH, sizeof path, reinterpret_cast<LPARAM>(path));
                // A length beyond the buffer tells the size needed and a negative one a failure;
                // path is read only when the whole text fitted.
                if (record.length > 0 && record.length <= LRESULT(sizeof path)) record.path = path;
            }
            heard.push_back(record);
            return TRUE;
        }
        case WM_COMMAND:
            heard.push_back({message, LOWORD(wParam), 0, "", 0, 0});
            if (LOWORD(wParam) == 9 && HIWORD(wParam) == BN_CLICKED) {
                // Runs modally inside the hook: the call returns only when the memo dialog closes,
                // and queued steps go on running meanwhile.
                DialogBoxParamA(nullptr, "TestMemo", hwnd, &TestProc, 0);
                return TRUE;
            }
            return FALSE;
        case WM_DESTROY:
            // The check box is read while the controls still exist, and its state is stored as the
            // code.
            heard.push_back({message, IsDlgButtonChecked(hwnd, 1040), 0, "", 0, 0});
            return TRUE;
        default: return FALSE;
        }
    }
    // The notifications with this code, in the order they came.
    static std::vector<HookRecord> Notices(UINT code)
    {
        std::vector<HookRecord> out;
        for (const HookRecord& record : heard)
            if (record.message == WM_NOTIFY && record.code == code) out.push_back(record);
        return out;
    }
    static RECT ScreenRect(HWND hwnd)
    {
        RECT rect;
        GetWindowRect(hwnd, &rect);
        return rect;
    }

    static inline std::vector<HookRecord> heard;
    static inline HWND hookWindow = nullptr;
};

TEST_F(FileDialogHookTest, ThePreviewTemplateSitsBelowTheStandardPartAndHearsTheSelection)
{
    ofn.lpTemplateName = "TestFileOpen";
    ofn.Flags |= OFN_ALLOWMULTISELECT;
    std::string png = ScreenPath("file-open-memo.png");
    HWND parent = nullptr, dialog = nullptr;
    RECT memo{}, cancel{}, list{}, client{};
    Script()
        .Then([&] {
            dialog = Dialog();
            parent = GetParent(hookWindow);
            memo = ScreenRect(GetDlgItem(hookWindow, 9));
            cancel = ScreenRect(Control(IDCANCEL));
            list = ScreenRect(List());
            GetClientRect(dialog, &client);
            // A rectangle is two points, so this turns both client corners into screen
            // coordinates, to match the other rectangles.
            MapWindowPoints(dialog, nullptr, reinterpret_cast<POINT*>(&client), 2);
            ClickRow("a.pn");
        })
        .Then([] { ClickRow("B.pn", {VK_CONTROL}); })
        .Then([] {
            // One step down the types and, in the next step, one back up: two changes that end at
            // the first type again.
            PressWith(VK_MENU, 'T');
            Press(VK_DOWN);
        })
        .Then([] {
            PressWith(VK_MENU, 'T');
            Press(VK_UP);
        })
        .Then([] { SetDlgItemTextA(hookWindow, 9, "メモの下見がここに出ます。"); })
        .Then([&] {
            EXPECT_TRUE(pn::testing::SaveScreen(png.c_str()));
            Click(Control(IDOK));
        });
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(dialog, parent) << "the template is a child of the file dialog";
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(UINT(WM_INITDIALOG), heard.front().message);
    // The hook gets the caller's own structure, not a copy of it.
    EXPECT_EQ(reinterpret_cast<LPARAM>(&ofn), heard.front().lParam);
    EXPECT_EQ(UINT(WM_DESTROY), heard.back().message);
    // The standard part takes the marked place; the memo moved below it.
    EXPECT_GT(memo.top, cancel.bottom);
    // The list has to start inside the dialog with a margin of at least 7 pixels.
    EXPECT_GE(list.left, client.left + 7);
    EXPECT_LE(memo.bottom, client.bottom);

    std::vector<HookRecord> selections = Notices(CDN_SELCHANGE);
    // One notice for each click: listing the files again for the two type changes must not add
    // more.
    ASSERT_EQ(2u, selections.size());
    EXPECT_EQ(scratch.Program("a.pn"), selections[0].path);
    EXPECT_EQ(LRESULT(selections[0].path.size() + 1), selections[0].length);
    // With two files chosen the text holds quoted names, so only the quote mark is looked for.
    EXPECT_NE(std::string::npos, selections[1].path.find('"')) << selections[1].path;
    std::vector<HookRecord> types = Notices(CDN_TYPECHANGE);
    ASSERT_EQ(2u, types.size());
    EXPECT_EQ(2u, types[0].filterIndex) << "the index is the new one when the hook hears of it";
    EXPECT_EQ(1u, types[1].filterIndex);
    // The two files stay chosen through both type changes.
    EXPECT_EQ((std::vector<std::string>{folder, "a.pn", "B.pn"}), Parts());
}

TEST_F(FileDialogHookTest, TheSaveTemplateHearsItsControlsAndItsDialogIsOwnedByTheFileDialog)
{
    ofn.lpTemplateName = "TestSaveAs";
    ofn.Flags |= OFN_OVERWRITEPROMPT;
    std::string png = ScreenPath("save-as.png");
    HWND fileDialog = nullptr, owner = nullptr;
    BOOL enabledMeanwhile = TRUE;
    Script()
        .Then([&] {
            fileDialog = Dialog();
            Click(GetDlgItem(hookWindow, 1040));
        })
        .Then([&] {
            EXPECT_TRUE(pn::testing::SaveScreen(png.c_str()));
            // This opens the memo dialog from within the hook, so the next step finds that dialog
            // active.
            Click(GetDlgItem(hookWindow, 9));
        })
        .Then([&] {
            // The hook passed its child window as the parent, yet the owner has to be the whole
            // file dialog, since only a top-level window can own another.
            owner = GetWindow(GetActiveWindow(), GW_OWNER);
            enabledMeanwhile = IsWindowEnabled(fileDialog);
            // Closes the memo dialog, which makes the file dialog active again for TypeName in the
            // next step.
            Press(VK_RETURN);
        })
        .Then([] {
            TypeName("new.txt");
            Press(VK_RETURN);
        });
    ASSERT_TRUE(GetSaveFileNameA(&ofn));
    EXPECT_EQ(scratch.Program("new.txt"), std::string(file));
    EXPECT_EQ(fileDialog, owner);
    // A modal dialog disables its owner while it is open.
    EXPECT_FALSE(enabledMeanwhile);
    std::vector<UINT> commands;
    for (const HookRecord& record : heard)
        if (record.message == WM_COMMAND) commands.push_back(record.code);
    // Just the template's two controls: the file dialog's own OK is not passed on to the hook.
    EXPECT_EQ((std::vector<UINT>{1040, 9}), commands);
    EXPECT_EQ(UINT(WM_DESTROY), heard.back().message);
    EXPECT_EQ(UINT(BST_CHECKED), heard.back().code) << "the check box still stands when the hook is told";
}

// The call fails before any window of the template exists, so the hook hears nothing at all.
TEST_F(FileDialogHookTest, AMissingTemplateFails)
{
    ofn.lpTemplateName = "NoSuchTemplate";
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_TRUE(heard.empty());
}

TEST_F(FileDialogHookTest, TheTemplateControlsTakeTheirTurnInTheTabOrder)
{
    ofn.lpTemplateName = "TestSaveAs";
    std::vector<int> focused;
    // Records the focused control. Each step notes first and presses afterwards, so a key's effect
    // is seen in the step that follows.
    auto note = [&] { focused.push_back(GetDlgCtrlID(GetFocus())); };
    Script()
        .Then([&] {
            note();
            Press(VK_TAB);
        })
        .Then([&] {
            note();
            // Three stops on from the type box: one more control, then Cancel, then the check box,
            // the template's first stop.
            Press(VK_TAB);
            Press(VK_TAB);
            Press(VK_TAB);
        })
        .Then([&] {
            note();
            Press(VK_SPACE);
        })
        .Then([&] {
            note();
            // Back from the check box must lead to Cancel, the last of the standard controls.
            PressWith(VK_SHIFT, VK_TAB);
        })
        .Then([&] {
            note();
            Press(VK_ESCAPE);
        });
    EXPECT_FALSE(GetSaveFileNameA(&ofn));
    EXPECT_EQ((std::vector<int>{FileDialog::kNameId, FileDialog::kTypeId, 1040, 1040, IDCANCEL}), focused);
    // The last record is the WM_DESTROY one, which carries the state of the check box.
    EXPECT_EQ(UINT(BST_CHECKED), heard.back().code) << "Space checked the box";
}

TEST_F(FileDialogHookTest, DraggingTheCornerGrowsTheListAndMovesWhatIsBelowAndRight)
{
    ofn.lpTemplateName = "TestFileOpen";
    RECT list0{}, ok0{}, memo0{}, frame0{}, list1{}, ok1{}, memo1{}, frame2{};
    // A press and release with a move between them, as a person drags; the first move brings the
    // pointer to the corner before the button goes down.
    auto drag = [](POINT from, POINT to) {
        pn::testing::MouseMove(from);
        pn::testing::MouseDown(from);
        pn::testing::MouseMove(to);
        pn::testing::MouseUp(to);
    };
    Script()
        .Then([&] {
            frame0 = ScreenRect(Dialog());
            list0 = ScreenRect(List());
            ok0 = ScreenRect(Control(IDOK));
            memo0 = ScreenRect(GetDlgItem(hookWindow, 9));
            // From 2 pixels inside the corner to 98 and 58 outside it, the pointer travels 100 to
            // the right and 60 down, the numbers expected below.
            drag(POINT{frame0.right - 2, frame0.bottom - 2}, POINT{frame0.right + 98, frame0.bottom + 58});
        })
        .Then([&] {
            list1 = ScreenRect(List());
            ok1 = ScreenRect(Control(IDOK));
            memo1 = ScreenRect(GetDlgItem(hookWindow, 9));
            RECT frame = ScreenRect(Dialog());
            // Aims far inside the opening size. The top left corner has not moved, so frame0 still
            // gives its place.
            drag(POINT{frame.right - 2, frame.bottom - 2}, POINT{frame0.left + 20, frame0.top + 20});
        })
        .Then([&] {
            frame2 = ScreenRect(Dialog());
            Press(VK_ESCAPE);
        });
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    // The list takes the whole growth in both directions. OK keeps its size and moves by both
    // amounts, and the memo below moves only down.
    EXPECT_EQ(list0.right - list0.left + 100, list1.right - list1.left);
    EXPECT_EQ(list0.bottom - list0.top + 60, list1.bottom - list1.top);
    EXPECT_EQ(ok0.left + 100, ok1.left);
    EXPECT_EQ(ok0.top + 60, ok1.top);
    EXPECT_EQ(memo0.top + 60, memo1.top);
    EXPECT_EQ(memo0.left, memo1.left);
    // No smaller than it opened.
    EXPECT_EQ(frame0.right - frame0.left, frame2.right - frame2.left);
    EXPECT_EQ(frame0.bottom - frame0.top, frame2.bottom - frame2.top);
}

TEST_F(FileDialogHookTest, TheHookMayRefuseTheAnswerAndRunsWithoutATemplate)
{
    // Only the template goes; the hook stays, and must still be given a window of its own.
    ofn.Flags &= ~DWORD(OFN_ENABLETEMPLATE);
    // Without a capture this converts to the plain function pointer the structure needs, and it
    // can still use the fixture's static members.
    ofn.lpfnHook = [](HWND hwnd, UINT message, WPARAM, LPARAM lParam) -> UINT_PTR {
        if (message == WM_INITDIALOG) hookWindow = hwnd;
        if (message != WM_NOTIFY || reinterpret_cast<OFNOTIFYA*>(lParam)->hdr.code != CDN_FILEOK) return FALSE;
        // The first answer is refused, and the caller's buffer already holds it meanwhile.
        auto* chosen = reinterpret_cast<OFNOTIFYA*>(lParam)->lpOFN;
        heard.push_back({message, CDN_FILEOK, 0, chosen->lpstrFile, 0, 0});
        // A nonzero result refuses the answer. heard counts the record just added, so only the
        // first answer is refused. The result goes through DWL_MSGRESULT because returning TRUE
        // only says that the message was handled.
        SetWindowLongPtrA(hwnd, DWL_MSGRESULT, heard.size() == 1 ? 1 : 0);
        return TRUE;
    };
    Script()
        .Then([] {
            TypeName("a.pn");
            Press(VK_RETURN);
        })
        .Then([] {
            // This step needs the dialog still open after the refusal; otherwise B.pn could not
            // become the answer.
            TypeName("B.pn");
            Press(VK_RETURN);
        });
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    ASSERT_EQ(2u, heard.size());
    EXPECT_EQ(scratch.Program("a.pn"), heard[0].path);
    EXPECT_EQ(scratch.Program("B.pn"), std::string(file));
    EXPECT_NE(nullptr, hookWindow);
}

}  // namespace
