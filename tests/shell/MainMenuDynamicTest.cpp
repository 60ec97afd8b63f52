// The dynamic submenus in the program's own main menu on its main frame: the positions of the
// seven lists, shortcuts hidden everywhere, and the undo item found while a child is maximised.

#include "tests/shell/FrameTestSupport.h"

#include <string>

#include "platform/win32/Menus.h"
#include "resources/MainMenu.h"
#include "shell/DynamicMenu.h"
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

} // namespace
} // namespace shelltest
