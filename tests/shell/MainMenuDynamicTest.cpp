// The dynamic submenus in the program's own main menu on its main frame: the positions of the
// seven lists, shortcuts hidden everywhere, and the undo item found while a child is maximised.

#include "tests/shell/FrameTestSupport.h"

#include <string>

#include "platform/win32/Menus.h"
#include "resources/MainMenu.h"
#include "shell/DocumentList.h"
#include "shell/DynamicMenu.h"
#include "shell/MdiClientWindow.h"
#include "shell/Settings.h"

namespace shelltest {
namespace {

std::string ItemText(HMENU menu, int position)
{
    char text[128] = {};
    GetMenuStringA(menu, UINT(position), text, int(sizeof text), MF_BYPOSITION);
    return text;
}

bool AnyTab(HMENU menu)
{
    for (int position = 0; position < GetMenuItemCount(menu); ++position)
    {
        if (ItemText(menu, position).find('\t') != std::string::npos)
            return true;
        HMENU sub = GetSubMenu(menu, position);
        if (sub != nullptr && AnyTab(sub))
            return true;
    }
    return false;
}

class MainMenuDynamicTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        ResetDynamicMenus();
        ASSERT_TRUE(RegisterMenuResources());
    }
    void TearDown() override
    {
        ResetDynamicMenus();
        FrameTest::TearDown();
    }
};

TEST_F(MainMenuDynamicTest, TheSevenListsSitWhereTheMenuHasThem)
{
    ReloadMainMenu();
    const char* const items[DynamicMenuCount] = {"和文フォント(&J)", "英文フォント(&E)", "スタイル(&Y)", "スタイル(&Y)",
                                                 "しおり(&M)...", "短文(&S)", "最近使ったファイル(&F)"};
    for (int number = 0; number < DynamicMenuCount; ++number)
    {
        DynamicMenu* menu = FindDynamicMenu(number);
        HMENU top = GetTopSubMenu(menu->topPosition);
        ASSERT_NE(top, nullptr) << number;
        EXPECT_NE(GetSubMenu(top, menu->subMenuPosition), nullptr) << number;
        EXPECT_EQ(ItemText(top, menu->subMenuPosition).substr(0, std::string(items[number]).size()), items[number])
            << number;
    }
}

TEST_F(MainMenuDynamicTest, HiddenShortcutsLeaveNoTabAnywhere)
{
    ShowShortcuts = 0;
    ReloadMainMenu();
    UpdateUndoMenuItems("文字入力", false);
    HMENU bar = GetMenu(MainFrameHandle);
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(AnyTab(bar));
    EXPECT_EQ(ItemText(GetTopSubMenu(1), 0), "アンドゥ(&U) (文字入力)");
    ShowShortcuts = 1;
    ReloadMainMenu();
    EXPECT_TRUE(AnyTab(GetMenu(MainFrameHandle)));
}

TEST_F(MainMenuDynamicTest, AMaximisedChildShiftsTheTopPositions)
{
    ReloadMainMenu();
    StartDynamicMenus();
    NewMaxed = 1;
    AddDocument(Document::CreateNew());
    ASSERT_TRUE(MainFrameObject->IsChildMaximized());
    UpdateUndoMenuItems("削除", false);
    HMENU edit = GetTopSubMenu(1);
    EXPECT_EQ(ItemText(edit, 0).rfind("アンドゥ(&U) (削除)", 0), 0u);
    EXPECT_EQ(ItemText(GetSubMenu(GetMenu(MainFrameHandle), 1), 0).rfind("アンドゥ", 0), std::string::npos)
        << "the File menu is left alone";
    DynamicMenuAddSorted(DynamicMenuShortSentences, 1, "挨拶");
    HMENU sentences = GetDynamicSubMenu(1, 12);
    ASSERT_NE(sentences, nullptr);
    EXPECT_EQ(ItemText(sentences, GetMenuItemCount(sentences) - 1), "&1 挨拶");
}

// The submenu found by the texts a person reads: the top item, then the item in its popup.
HMENU SubMenuNamed(const std::string& top, const std::string& item)
{
    HMENU bar = GetMenu(MainFrameHandle);
    for (int position = 0; position < GetMenuItemCount(bar); ++position)
    {
        if (ItemText(bar, position) != top)
            continue;
        HMENU popup = GetSubMenu(bar, position);
        for (int at = 0; at < GetMenuItemCount(popup); ++at)
            if (ItemText(popup, at).rfind(item, 0) == 0 && GetSubMenu(popup, at) != nullptr)
                return GetSubMenu(popup, at);
    }
    return nullptr;
}

// Every item of the menu bar's popups, nested ones indented, but for the first popup of the bar
// while it is a maximised window's system menu.
std::string Dump(HMENU menu, int depth = 0)
{
    std::string out;
    for (int position = 0; position < GetMenuItemCount(menu); ++position)
    {
        out += std::string(size_t(depth) * 2, ' ') + ItemText(menu, position) + "\n";
        if (HMENU sub = GetSubMenu(menu, position))
            out += Dump(sub, depth + 1);
    }
    return out;
}

std::string LastItem(HMENU menu)
{
    return menu != nullptr ? ItemText(menu, GetMenuItemCount(menu) - 1) : std::string("(no menu)");
}

// A paragraph style, a bookmark and a short sentence added while a document window is maximised
// (a second one opened maximised, the active one changed) land in their own submenus, and the
// menus are still right once the window is restored.
TEST_F(MainMenuDynamicTest, EntriesAddedWhileMaximisedLandInTheirMenus)
{
    struct Place
    {
        int menu;
        const char* top;
        const char* item;
    } places[] = {
        {DynamicMenuParaStyles, "段落(&P)", "スタイル(&Y)"},
        {DynamicMenuBookmarks, "移動(&M)", "しおり(&M)..."},
        {DynamicMenuShortSentences, "編集(&E)", "短文(&S)"},
    };
    ReloadMainMenu();
    StartDynamicMenus();
    NewMaxed = 1;
    Document* first = AddDocument(Document::CreateNew());
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(MainFrameObject->IsChildMaximized());
    auto expectAll = [&](const char* text, const char* when) {
        for (const Place& place : places)
            EXPECT_EQ(std::string("&1 ") + text, LastItem(SubMenuNamed(place.top, place.item))) << place.top << " " << when;
    };
    auto addAll = [&](int value, const char* text) {
        for (const Place& place : places)
        {
            DynamicMenuRemove(place.menu, value - 1);
            DynamicMenuAddSorted(place.menu, value, text);
        }
    };
    addAll(1, "あ");
    expectAll("あ", "maximised");

    // A second window opened maximised, and the first made active again.
    Document* second = AddDocument(Document::CreateNew());
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(MainFrameObject->IsChildMaximized());
    addAll(2, "い");
    expectAll("い", "second maximised");
    SendMessageA(MdiClientObject->GetHwnd(), WM_MDIACTIVATE, WPARAM(first->GetFirstWindow()->GetHwnd()), 0);
    ASSERT_TRUE(MainFrameObject->IsChildMaximized());
    addAll(3, "う");
    expectAll("う", "first active again");
    // The menu loaded again, as a change of the shortcut setting does.
    ReloadMainMenu();
    expectAll("う", "menu reloaded");

    // A saved document opened maximised puts its path in the recent files; closing a window
    // hands the maximised state to the next.
    Document* saved = SavedDocument("letter.pn");
    ASSERT_NE(saved, nullptr);
    const std::string path = saved->GetPath();
    SendMessageA(first->GetFirstWindow()->GetHwnd(), WM_CLOSE, 0, 0);
    pn::testing::RunUntilIdle();
    ASSERT_TRUE(MainFrameObject->IsChildMaximized());
    SendMessageA(saved->GetFirstWindow()->GetHwnd(), WM_CLOSE, 0, 0);
    pn::testing::RunUntilIdle();
    OpenDocumentByPath(path.c_str());
    pn::testing::RunUntilIdle();
    ASSERT_TRUE(MainFrameObject->IsChildMaximized());
    addAll(4, "え");
    expectAll("え", "after opening a file");
    EXPECT_EQ("&1 " + path, LastItem(SubMenuNamed("ファイル(&F)", "最近使ったファイル(&F)")));

    HWND active = reinterpret_cast<HWND>(SendMessageA(MdiClientObject->GetHwnd(), WM_MDIGETACTIVE, 0, 0));
    SendMessageA(MdiClientObject->GetHwnd(), WM_MDIRESTORE, WPARAM(active), 0);
    ASSERT_FALSE(MainFrameObject->IsChildMaximized());
    expectAll("え", "restored");
    addAll(5, "お");
    expectAll("お", "added after restoring");
    // No rebuild went to another submenu: the bar is what a fresh build makes of it.
    const std::string shown = Dump(GetMenu(MainFrameHandle));
    ReloadMainMenu();
    EXPECT_EQ(Dump(GetMenu(MainFrameHandle)), shown);
    NewMaxed = 0;
}

} // namespace
} // namespace shelltest
