/*
 * Holds the main menu and the accelerator lines against the command table, so that an item or key
 * that leads to no command shows up as a failure. The fixture builds the command indexes,
 * registers the menu resources and then loads the menu, in that order, before a test looks
 * anything up by id or name. One test walks the whole menu tree, one compares titles and submenu
 * places, and one reads the accelerator lines and the table loaded under its resource name.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "editing/CommandTable.h"
#include "platform/testing/Headless.h"
#include "resources/MainMenu.h"

namespace {

class MainMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pn::testing::ResetWindowSystem();
        BuildCommandIndexes();
        ASSERT_TRUE(RegisterMenuResources());
        menu_ = LoadMenuA(nullptr, MainMenuName);
        ASSERT_NE(menu_, nullptr);
    }
    void TearDown() override { DestroyMenu(menu_); }

    static std::string Text(HMENU menu, int position)
    {
        char text[128] = {};
        GetMenuStringA(menu, UINT(position), text, int(sizeof text), MF_BYPOSITION);
        return text;
    }

    // Every command item below the menu, depth first.
    static void Collect(HMENU menu, std::vector<UINT>* ids)
    {
        for (int position = 0; position < GetMenuItemCount(menu); ++position)
        {
            // GetMenuItemID gives -1 for an item that opens a submenu and 0 for a separator, so
            // the first is descended into and the second is left out.
            const UINT id = GetMenuItemID(menu, position);
            if (id == UINT(-1))
                Collect(GetSubMenu(menu, position), ids);
            else if (id != 0)
                ids->push_back(id);
        }
    }

    HMENU menu_ = nullptr;
};

TEST_F(MainMenuTest, EveryItemSendsACommandOfTheTable)
{
    std::vector<UINT> ids;
    Collect(menu_, &ids);
    const std::set<UINT> withoutRecord = {0x120B, 0x1F19, 0x1F1A, 0x1F1B, 0x1F1C, 0x2309};
    int named = 0;
    for (UINT id : ids)
    {
        if (withoutRecord.count(id))
            continue;
        EXPECT_NE(FindCommandById(int32_t(id)), nullptr) << std::hex << id;
        // Counts looked-up items, repeats included. With 168 of them and 174 entries in the list,
        // the skipped ids must come to six occurrences.
        ++named;
    }
    EXPECT_EQ(named, 168);
    EXPECT_EQ(ids.size(), 168u + withoutRecord.size());
}

TEST_F(MainMenuTest, TopLevelPopupsAndTheSubmenusOthersFill)
{
    const char* const titles[] = {"ファイル(&F)", "編集(&E)", "文字(&C)", "段落(&P)",
                                  "整形(&L)",     "移動(&M)", "画面(&S)", "ヘルプ(&H)"};
    ASSERT_EQ(GetMenuItemCount(menu_), 8);
    for (int position = 0; position < 8; ++position)
        EXPECT_EQ(Text(menu_, position), titles[position]);

    // (top-level popup, position in it, submenu title)
    const struct
    {
        int popup;
        int position;
        const char* title;
    } submenus[] = {
        {0, 3, "最近使ったファイル(&F)"}, {1, 12, "短文(&S)"},       {2, 6, "和文フォント(&J)"},
        {2, 7, "英文フォント(&E)"},       {2, 15, "スタイル(&Y)"},   {3, 10, "スタイル(&Y)"},
        {5, 13, "しおり(&M)..."},         {6, 1, "文書ウィンドウ(&W)"},
    };
    for (const auto& submenu : submenus)
    {
        HMENU popup = GetSubMenu(menu_, submenu.popup);
        EXPECT_EQ(Text(popup, submenu.position), submenu.title);
        EXPECT_NE(GetSubMenu(popup, submenu.position), nullptr) << submenu.title;
    }
    // The shortcut labels are text only, and say what the designers chose.
    HMENU edit = GetSubMenu(menu_, 1);
    EXPECT_EQ(Text(edit, 2), "もう一度(&A)\tCtrl+V");
    EXPECT_EQ(GetMenuItemID(edit, 2), UINT(FindCommandByName("again")->id));
}

TEST_F(MainMenuTest, KeysAreUniqueAndNameCommandsOfTheTable)
{
    int count = 0;
    const AccelLine* lines = AcceleratorLines(&count);
    ASSERT_EQ(count, 110);
    std::set<std::pair<int, int>> keys;
    std::set<WORD> commands;
    for (int i = 0; i < count; ++i)
    {
        // Flags and key are compared together, so one key may appear again with another modifier
        // but not with the same one.
        EXPECT_TRUE(keys.insert({lines[i].flags, lines[i].key}).second) << "key twice: " << i;
        const WORD id = AccelLineId(lines[i]);
        ASSERT_NE(id, 0) << (lines[i].command ? lines[i].command : "?");
        commands.insert(id);
        EXPECT_TRUE(lines[i].flags & FVIRTKEY);
    }
    // 110 lines lead to 85 commands, so 25 lines are further keys for a command that already has
    // one.
    EXPECT_EQ(commands.size(), 85u);

    HACCEL table = LoadAcceleratorsA(nullptr, AcceleratorTableName);
    ASSERT_NE(table, nullptr);
    // With a null destination the call copies nothing and returns the number of entries.
    EXPECT_EQ(CopyAcceleratorTableA(table, nullptr, 0), 110);
    DestroyAcceleratorTable(table);
}

} // namespace
