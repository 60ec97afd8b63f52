// The open and save dialogs over a scratch folder, answered with clicks and keys as a person
// would: listing, choosing, typing, the types, the checks before the answer, the buffer, and the
// caller's template and hook.
#include "tests/platform/DialogTestSupport.h"
#include "tests/platform/ScratchFolder.h"

#include "platform/dialogs/FileDialog.h"
#include "platform/dialogs/FileList.h"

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

const char kDocumentFilter[] = "Pennarilのファイル(*.pn)\0*.pn\0テキストファイル(*.txt)\0*.txt\0"
                               "全てのファイル(*.*)\0*.*\0Pennarilのバックアップファイル(*.pn$)\0*.pn$\0";

class FileDialogTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        for (const char* name : {"a.pn", "B.pn", "c.txt", ".hidden.pn", "a.pn$", "notes.TXT"}) scratch.WriteBytes(name, "x");
        scratch.WriteBytes(Utf8(u8"文書.pn"), "x");
        scratch.WriteBytes(Utf8(u8"café.pn"), "x");  // CP932 cannot spell it
        std::filesystem::create_directory(scratch.Host("sub"));
        std::filesystem::create_directory(scratch.Host("Zeta"));
        std::filesystem::create_directory(scratch.Host(".git"));
        scratch.WriteBytes("sub/inner.pn", "x");
        std::memset(file, 0, sizeof file);
        folder = scratch.Program();
        ofn = OPENFILENAMEA{};
        ofn.lStructSize = sizeof ofn;
        ofn.lpstrFilter = kDocumentFilter;
        ofn.nFilterIndex = 1;
        ofn.lpstrFile = file;
        ofn.nMaxFile = sizeof file;
        ofn.lpstrInitialDir = folder.c_str();
        ofn.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_ENABLESIZING;
    }

    static HWND Dialog() { return GetActiveWindow(); }
    static HWND Control(int id) { return GetDlgItem(Dialog(), id); }
    static HWND List() { return Control(FileDialog::kListId); }

    static std::vector<std::string> Listed()
    {
        std::vector<std::string> names;
        for (const auto& entry : FileList::Entries(List())) names.push_back(entry.name);
        return names;
    }
    static std::string TextOf(HWND hwnd)
    {
        char buffer[600];
        GetWindowTextA(hwnd, buffer, sizeof buffer);
        return buffer;
    }
    static int IndexOf(const std::string& name)
    {
        const auto& entries = FileList::Entries(List());
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].name == name) return int(i);
        ADD_FAILURE() << "not listed: " << name;
        return -1;
    }
    static POINT RowPoint(const std::string& name)
    {
        RECT row = FileList::RowRect(List(), IndexOf(name));
        return POINT{row.left + 30, (row.top + row.bottom) / 2};
    }
    static void ClickRow(const std::string& name, std::initializer_list<UINT> held = {})
    {
        for (UINT key : held) pn::testing::KeyDown(key);
        Click(RowPoint(name));
        for (UINT key : held) pn::testing::KeyUp(key);
    }
    static void DoubleClickRow(const std::string& name)
    {
        Click(RowPoint(name));
        Click(RowPoint(name));
    }
    static void TypeName(const std::string& name)
    {
        SetFocus(Control(FileDialog::kNameId));
        SendMessageA(Control(FileDialog::kNameId), EM_SETSEL, 0, -1);
        Type(name);
    }
    // The multiple-selection answer as its parts.
    std::vector<std::string> Parts() const
    {
        std::vector<std::string> parts;
        for (const char* at = file; *at; at += std::strlen(at) + 1) parts.push_back(at);
        return parts;
    }

    ScratchFolder scratch;
    std::string folder;
    char file[261];
    OPENFILENAMEA ofn;
};

TEST_F(FileDialogTest, ListsFoldersThenFilesOfTheTypeSortedWithoutCase)
{
    std::vector<std::string> shown;
    std::string title, path, name;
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
    EXPECT_EQ(folder, path);
    EXPECT_EQ("", name);
    EXPECT_EQ('\0', file[0]);
}

TEST_F(FileDialogTest, LooksLikeTheDialogsOfItsTime)
{
    const char* keep = std::getenv("PN_SCREEN_DIR");
    std::string path = keep ? std::string(keep) + "/file-open.png" : scratch.Host("file-open.png");
    COLORREF face = 0;
    RECT list{}, ok{}, cancel{}, name{}, dialog{};
    Script().Then([] { ClickRow("B.pn"); }).Then([&] {
        GetWindowRect(Dialog(), &dialog);
        GetWindowRect(List(), &list);
        GetWindowRect(Control(IDOK), &ok);
        GetWindowRect(Control(IDCANCEL), &cancel);
        GetWindowRect(Control(FileDialog::kNameId), &name);
        RECT client;
        GetClientRect(Dialog(), &client);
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
    EXPECT_EQ(folder.size() + 1, ofn.nFileOffset);
    EXPECT_EQ(folder.size() + 3, ofn.nFileExtension);

    std::string name;
    Script().Then([] { ClickRow("文書.pn"); }).Then([&] {
        name = TextOf(Control(FileDialog::kNameId));
        Click(Control(IDOK));
    });
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_EQ("文書.pn", name);
    EXPECT_EQ(scratch.Program("文書.pn"), std::string(file));
}

TEST_F(FileDialogTest, FoldersOpenByDoubleClickByEnterAndByTheirButtons)
{
    std::string home = scratch.Host("home");
    std::filesystem::create_directory(home);
    const char* oldHome = std::getenv("HOME");
    std::string savedHome = oldHome ? oldHome : "";
    setenv("HOME", home.c_str(), 1);
    std::vector<std::string> inSub, afterUp, atHome, back;
    std::string path;
    Script()
        .Then([] { DoubleClickRow("sub"); })
        .Then([&] {
            inSub = Listed();
            path = TextOf(Control(FileDialog::kPathId));
            ClickRow("..");
        })
        .Then([] { Press(VK_RETURN); })
        .Then([&] {
            afterUp = Listed();
            Click(Control(FileDialog::kHomeId));
        })
        .Then([&] {
            atHome = Listed();
            PressWith(VK_MENU, 'D');
        })
        .Then([&] {
            back = Listed();
            TypeName("sub");
            Press(VK_RETURN);
        })
        .Then([] {
            TypeName("inner.pn");
            Press(VK_RETURN);
        });
    BOOL chosen = GetOpenFileNameA(&ofn);
    if (oldHome)
        setenv("HOME", savedHome.c_str(), 1);
    else
        unsetenv("HOME");
    EXPECT_EQ((std::vector<std::string>{"..", "inner.pn"}), inSub);
    EXPECT_EQ(scratch.Program("sub"), path);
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
            PressWith(VK_MENU, 'T');
            Press(VK_DOWN);
        })
        .Then([&] {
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
    EXPECT_EQ((std::vector<std::string>{"..", "sub", "Zeta", "c.txt", "notes.TXT"}), texts);
    EXPECT_EQ((std::vector<std::string>{"..", "sub", "Zeta", "a.pn$"}), patterns);
    EXPECT_EQ(2u, ofn.nFilterIndex);
}

TEST_F(FileDialogTest, TheStartingNameIsAPatternAPathOrAName)
{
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
    ASSERT_EQ(3u, boxes.size());
    EXPECT_EQ("「nope.pn」\nファイルが見つかりません。\nファイル名を確認してください。", boxes[0].text);
    EXPECT_EQ("「missing\\x.pn」\nパスが見つかりません。\nパスを確認してください。", boxes[1].text);
    EXPECT_EQ("「a<b.pn」\nファイル名が正しくありません。", boxes[2].text);
    EXPECT_EQ("ファイルを開く", boxes[0].caption);
}

TEST_F(FileDialogTest, SavingIgnoresFileMustExistAndAsksBeforeOverwriting)
{
    ofn.Flags |= OFN_OVERWRITEPROMPT;
    Script().Then([] {
        TypeName("new.pn");
        Press(VK_RETURN);
    });
    ASSERT_TRUE(GetSaveFileNameA(&ofn));
    EXPECT_EQ(scratch.Program("new.pn"), std::string(file));
    EXPECT_TRUE(pn::testing::MessageBoxCalls().empty());

    std::string title;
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
    EXPECT_EQ("「" + scratch.Program("a.pn") + "」は既に存在します。上書きしますか?", boxes[0].text);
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
    EXPECT_EQ("\"a.pn\" \"文書.pn\"", name);
    EXPECT_EQ((std::vector<std::string>{folder, "a.pn", "文書.pn"}), Parts());
    EXPECT_EQ(folder.size() + 1, ofn.nFileOffset);

    // Shift extends from the anchor; typed quoted names work the same way.
    Script()
        .Then([] { ClickRow("a.pn"); })
        .Then([] { ClickRow("文書.pn", {VK_SHIFT}); })
        .Then([&] {
            name = TextOf(Control(FileDialog::kNameId));
            Press(VK_ESCAPE);
        });
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_EQ("\"a.pn\" \"B.pn\" \"文書.pn\"", name);
}

TEST_F(FileDialogTest, AnAnswerLongerThanTheBufferFailsAndLeavesIt)
{
    ofn.Flags |= OFN_ALLOWMULTISELECT | OFN_EXPLORER;
    struct Case {
        std::string typed;
        DWORD size;
    } cases[] = {
        {"a.pn", DWORD(folder.size() + 5)},  // the path and its zero need one byte more
        {"\"a.pn\" \"B.pn\"", DWORD(folder.size() + 11)},  // the list and its closing zero need one more
    };
    for (const Case& c : cases) {
        std::strcpy(file, "keep");
        ofn.nMaxFile = c.size;
        Script().Then([&] {
            TypeName(c.typed);
            Press(VK_RETURN);
        });
        EXPECT_FALSE(GetOpenFileNameA(&ofn)) << c.typed;
        EXPECT_STREQ("keep", file) << c.typed;
        EXPECT_EQ(nullptr, pn::testing::FindWindowOf(WC_DIALOG)) << "the dialog closed";
        ofn.nMaxFile = c.size + 1;
        Script().Then([&] {
            TypeName(c.typed);
            Press(VK_RETURN);
        });
        EXPECT_TRUE(GetOpenFileNameA(&ofn)) << c.typed;
    }
}

TEST_F(FileDialogTest, AFolderThatCannotBeReadShowsEmptyWithABeep)
{
    std::filesystem::create_directory(scratch.Host("gone"));
    std::vector<std::string> listed;
    int beeps = 0;
    Script()
        .Then([&] {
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
    EXPECT_EQ((std::vector<std::string>{".."}), listed);
    EXPECT_EQ(1, beeps);
}

TEST_F(FileDialogTest, CancelAndAnUnansweredDialogGiveFalse)
{
    Script().Then([] { Click(Control(IDCANCEL)); });
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_FALSE(GetOpenFileNameA(&ofn)) << "nobody answers";
    OPENFILENAMEA wrong = ofn;
    wrong.lStructSize = 12;
    EXPECT_FALSE(GetOpenFileNameA(&wrong));
}

}  // namespace
