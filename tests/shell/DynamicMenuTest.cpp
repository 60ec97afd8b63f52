// The dynamic submenus on a main window's menu bar: labels, columns, the entry limit, routing
// without a document window, the list dialog answered with the mouse, shortcuts stripped.

#include "tests/shell/ShellTestSupport.h"

#include <functional>
#include <string>
#include <vector>

#include "editing/CommandRouter.h"
#include "platform/win32/Controls.h"
#include "platform/win32/Menus.h"
#include "shell/DocumentWindow.h"
#include "shell/DynamicMenu.h"
#include "shell/MainFrame.h"
#include "shell/Menu.h"
#include "shell/RecentFileMenu.h"

namespace shelltest {
namespace {

// BuildMenuBar gives each dynamic submenu this many items, at positions 0 to 2. Once a menu has
// entries its separator stands at position 3 and its first entry at 4.
constexpr int StaticItems = 3;

// Read by position, since separators and popup items have no command of their own and the static
// items repeat the same ids in each submenu. Text beyond 699 bytes would be cut.
std::string ItemText(HMENU menu, int position)
{
    char text[700] = {};
    GetMenuStringA(menu, UINT(position), text, int(sizeof text), MF_BYPOSITION);
    return text;
}

class DynamicMenuTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The entry lists are looked up by number alone and belong to no window, so they are
        // emptied before and after each test. StartDynamicMenus is left to the tests, as some need
        // entries in place before it and some after; the bar has to be attached by then.
        ResetDynamicMenus();
        MakeMainFrame();
        SetMenu(MainFrameHandle, BuildMenuBar());
    }
    void TearDown() override
    {
        ResetDynamicMenus();
        ShellTest::TearDown();
    }

    // Eight popups of 16 items each; where a dynamic menu lives, the item opens a popup of
    // three items. Every text has a shortcut after a tab.
    static HMENU BuildMenuBar()
    {
        HMENU bar = CreateMenu();
        for (int top = 0; top < 8; ++top)
        {
            HMENU popup = CreatePopupMenu();
            for (int item = 0; item < 16; ++item)
            {
                // Item 3 reads "Item 3", a tab, "Ctrl+D"; the letters run from A to P.
                std::string text = "Item " + std::to_string(item) + "\tCtrl+" + char('A' + item);
                // Asked first, so a dynamic place wins over the undo pair and the separator at
                // position 8.
                if (IsDynamicPlace(top, item))
                {
                    HMENU sub = CreatePopupMenu();
                    for (int n = 0; n < StaticItems; ++n)
                        AppendMenuA(sub, MF_STRING, 0x3000 + n, ("Static " + std::to_string(n) + "\tF9").c_str());
                    AppendMenuA(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), text.c_str());
                }
                else if (top == 1 && item < 2)
                    AppendMenuA(popup, MF_STRING, item == 0 ? 0x2101 : 0x2103, item == 0 ? "アンドゥ(&U)\tAlt+BkSp" : "リドゥ(&R)\tAlt+Shift+BkSp");
                else if (item == 8)
                    AppendMenuA(popup, MF_SEPARATOR, 0, nullptr);
                else
                    AppendMenuA(popup, MF_STRING, UINT_PTR(0x3100 + top * 16 + item), text.c_str());
            }
            // An appended popup belongs to its parent menu and goes with it, so no handle has to
            // be kept here.
            AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), ("Top " + std::to_string(top)).c_str());
        }
        return bar;
    }

    // The places come from the menus' own table, so the bar built here has its submenus where the
    // code under test looks for them.
    static bool IsDynamicPlace(int top, int item)
    {
        for (int number = 0; number < DynamicMenuCount; ++number)
        {
            DynamicMenu* menu = FindDynamicMenu(number);
            if (menu->topPosition == top && menu->subMenuPosition == item)
                return true;
        }
        return false;
    }

    // Runs the action on the list dialog once it is up with that caption.
    static void WhenListShows(const char* caption, std::function<void(HWND)> action)
    {
        // To be called before RunMenuListDialog, which does not return until the dialog closes;
        // the action therefore has to close it. Caption and action are captured by value because
        // this function returns before they are used. What the action itself captures by reference
        // must outlive the dialog.
        pn::testing::WhenIdle([caption, action] {
            DialogBase* top = GetTopModalDialog();
            char text[64] = {};
            // No dialog yet, or one not yet on screen: false leaves the step waiting for a later
            // idle moment.
            if (top == nullptr || !IsWindowVisible(top->GetHwnd()))
                return false;
            GetWindowTextA(top->GetHwnd(), text, int(sizeof text));
            // A wrong caption is reported but the action still runs, so the dialog is closed and
            // the test ends.
            EXPECT_STREQ(text, caption);
            action(top->GetHwnd());
            return true;
        });
    }

    static HMENU SubMenuOf(int number)
    {
        DynamicMenu* menu = FindDynamicMenu(number);
        return GetDynamicSubMenu(menu->topPosition, menu->subMenuPosition);
    }

    // The three digits make the sorted order the numeric one: unpadded, "Entry 10" would come
    // before "Entry 2". Prefix and number must fit in 31 bytes.
    static void AddNumbered(int number, int count, const char* prefix = "Entry ")
    {
        for (int n = 0; n < count; ++n)
        {
            char text[32];
            wnsprintfA(text, int(sizeof text), "%s%03d", prefix, n);
            DynamicMenuAddSorted(number, 1000 + n, text); // clear of the fonts' fixed values
        }
    }
};

// Widths in bytes here: the folder part gives way from its end, whole characters only (表 ends in
// the byte of a backslash), and the file name stays whole while it fits alone. A name too wide
// alone keeps its start and its extension, its middle given way; a cut that would gain nothing
// is not made.
TEST(RecentFileLabelTest, TheFoldersGiveWayThenTheMiddleOfAFileNameTooWideAlone)
{
    // Width 16 for the second path: "Z:\aa" is 5 bytes, the dots 3 and "\name.pn" 8, exactly 16.
    // Width 14 with 表示: one character gives 13 and two give 15, so one stays. At least one
    // character of a name is kept even when the result is too wide, as with width 3. The extension
    // starts at the last dot.
    struct Case
    {
        const char* path;
        size_t width;
        const char* shown;
    } cases[] = {
        {"Z:\\a\\b\\name.pn", 100, "Z:\\a\\b\\name.pn"},
        {"Z:\\aaaa\\bbbb\\name.pn", 16, "Z:\\aa...\\name.pn"},
        {"Z:\\aaaa\\bbbb\\name.pn", 5, "...\\name.pn"},
        {"Z:\\表示表示\\n.pn", 15, "Z:\\表示...\\n.pn"},
        {"Z:\\表示表示\\n.pn", 14, "Z:\\表...\\n.pn"},
        {"Z:\\表示表示\\n.pn", 12, "Z:\\...\\n.pn"},
        {"name.pn", 3, "name.pn"},
        {"Z:\\a\\abcdefghij.pn", 14, "...\\abcd....pn"},
        {"abcdefghij.pn", 9, "abc....pn"},
        {"Z:\\a\\abcdefghij", 10, "...\\abc..."},
        {"Z:\\a\\abcdefghij.pn", 3, "...\\a....pn"},
        {"Z:\\a\\表示表示表示.pn", 14, "...\\表示....pn"},
        {"Z:\\a\\表示表示表示.pn", 13, "...\\表....pn"},
        {"Z:\\a\\表示表示表示.pn", 11, "...\\表....pn"},
        {"Z:\\a\\a.b.c.d.e.f.pn", 13, "...\\a.b....pn"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        // The caller decides what fits, so bytes can stand in for measured text and no window or
        // font is needed.
        EXPECT_EQ(ElidePath(c.path, [&](const std::string& text) { return text.size() <= c.width; }), c.shown);
    }
}

TEST(DynamicMenuLabelTest, LastDigitIsTheMnemonicAndNumbersLineUp)
{
    // The number is padded to the digits of n, not of k: 42 of 150 takes three places. The & is
    // not counted, as the menu does not show it. An & in the text is doubled, or the menu would
    // take it for a second mnemonic.
    struct Case
    {
        int k, n;
        const char* text;
        const char* label;
    } cases[] = {
        {1, 5, "明朝", "&1 明朝"},
        {9, 12, "x", " &9 x"},
        {10, 12, "x", "1&0 x"},
        {12, 12, "x", "1&2 x"},
        {7, 150, "x", "  &7 x"},
        {42, 150, "x", " 4&2 x"},
        {123, 150, "x", "12&3 x"},
        {1, 1, "R&D.pn", "&1 R&&D.pn"},
    };
    for (const Case& c : cases)
    {
        char label[64];
        FormatDynamicMenuLabel(label, int(sizeof label), c.k, c.n, c.text);
        EXPECT_STREQ(label, c.label) << c.k << " of " << c.n;
    }
}

TEST(DynamicMenuLabelTest, LongTextIsCutOnAWholeCharacter)
{
    // Room for 9 bytes and the terminator. "&1 " takes 3 and three two-byte characters take 6,
    // filling it exactly. In the second text "&1 abcde" takes 8; one byte is left, too little for
    // a doubled &, so both halves are dropped.
    char label[10];
    FormatDynamicMenuLabel(label, int(sizeof label), 1, 1, "ああああ");
    EXPECT_STREQ(label, "&1 あああ");
    FormatDynamicMenuLabel(label, int(sizeof label), 1, 1, "abcde&f");
    EXPECT_STREQ(label, "&1 abcde") << "a doubled & never loses its half";
}

TEST_F(DynamicMenuTest, TwelveEntriesGetNumberedLabelsAfterASeparator)
{
    AddNumbered(DynamicMenuCharStyles, 12);
    StartDynamicMenus();
    HMENU sub = SubMenuOf(DynamicMenuCharStyles);
    ASSERT_NE(sub, nullptr);
    ASSERT_EQ(GetMenuItemCount(sub), StaticItems + 1 + 12);
    EXPECT_NE(GetMenuState(sub, StaticItems, MF_BYPOSITION) & MF_SEPARATOR, 0u);
    EXPECT_EQ(ItemText(sub, StaticItems + 1), " &1 Entry 000");
    EXPECT_EQ(ItemText(sub, StaticItems + 12), "1&2 Entry 011");
    // The id is the menu's base plus the entry's index from 0, not the value 1011 it was added
    // with.
    EXPECT_EQ(GetMenuItemID(sub, StaticItems + 12), 0x1C00u + 11);
    EXPECT_NE(GetMenuState(sub, StaticItems + 1, MF_BYPOSITION) & MF_GRAYED, 0u)
        << "enabled by the state query when the menu opens";
}

TEST_F(DynamicMenuTest, RowsAndColumnsLimitTheShownEntries)
{
    MenuLines = 16;
    MenuColumns = 1;
    AddNumbered(DynamicMenuBookmarks, 20);
    StartDynamicMenus();
    HMENU sub = SubMenuOf(DynamicMenuBookmarks);
    EXPECT_EQ(GetMenuItemCount(sub), 16) << "16 rows less the 3 items and the separator: 12 entries";

    // Two columns of 16 rows give 32 places; less the three items and the separator, 28 remain,
    // enough for all 20 entries. The new setting takes effect with the rebuild.
    MenuColumns = 2;
    RebuildDynamicMenusIfStarted();
    ASSERT_EQ(GetMenuItemCount(sub), StaticItems + 1 + 20);
    for (int position = 0; position < GetMenuItemCount(sub); ++position)
    {
        bool breaks = (GetMenuState(sub, UINT(position), MF_BYPOSITION) & MF_MENUBARBREAK) != 0;
        EXPECT_EQ(breaks, position == 16) << "the 13th entry starts the second column";
    }
}

TEST_F(DynamicMenuTest, AtMost250EntriesAreListed)
{
    // 300 rows would hold 296 entries, so the row limit cannot be what drops the 251st.
    MenuLines = 300;
    AddNumbered(DynamicMenuJapaneseFonts, 251);
    StartDynamicMenus();
    HMENU sub = SubMenuOf(DynamicMenuJapaneseFonts);
    EXPECT_EQ(GetMenuItemCount(sub), StaticItems + 1 + 250);
    // The last id is 0x1BF9, still below 0x1C00, where the character styles' ids begin.
    EXPECT_EQ(GetMenuItemID(sub, GetMenuItemCount(sub) - 1), 0x1B00u + 249);
}

TEST_F(DynamicMenuTest, StaticCountIsTakenBeforeTheStartOnly)
{
    StartDynamicMenus();
    HMENU sub = SubMenuOf(DynamicMenuShortSentences);
    EXPECT_EQ(GetMenuItemCount(sub), StaticItems);
    // After the start an added entry appears at once, with no rebuild asked for. The submenu
    // handle fetched above stays good because the menu is changed in place.
    DynamicMenuAddSorted(DynamicMenuShortSentences, 7, "b");
    DynamicMenuAddSorted(DynamicMenuShortSentences, 8, "a");
    ASSERT_EQ(GetMenuItemCount(sub), StaticItems + 3);
    EXPECT_EQ(ItemText(sub, StaticItems + 1), "&1 a");
    RebuildDynamicMenusIfStarted();
    EXPECT_EQ(GetMenuItemCount(sub), StaticItems + 3) << "the entries are not taken for resource items";
    // Entries are removed by value, not by position: 8 is "a", the first one shown.
    DynamicMenuRemove(DynamicMenuShortSentences, 8);
    DynamicMenuRemove(DynamicMenuShortSentences, 7);
    EXPECT_EQ(GetMenuItemCount(sub), StaticItems) << "no separator is left";
}

TEST_F(DynamicMenuTest, WithoutADocumentWindowOnlyTheRecentFilesStayAvailable)
{
    ASSERT_EQ(CurrentDocumentWindow, nullptr);
    DynamicMenuAddSorted(DynamicMenuShortSentences, 1, "挨拶");
    DynamicMenuAddSorted(DynamicMenuRecentFiles, 0, "C:\\a.pn");
    // A state query asks whether a command is available without carrying it out. The menus are not
    // started in this test, so the answers come from the lists and the absent document window, not
    // from menu items.
    for (int id : {0x1900, 0x1A00, 0x1B00, 0x1C00, 0x1D00, 0x1E00, 0x1200, 0x1205})
        EXPECT_EQ(TheMainFrame()->RouteCommand(id, StateQueryCode, 0), CommandGrayed) << std::hex << id;
    EXPECT_EQ(TheMainFrame()->RouteCommand(0x2500, StateQueryCode, 0), 0);
    EXPECT_EQ(TheMainFrame()->RouteCommand(0x120B, StateQueryCode, 0), 0);
    DynamicMenuRemove(DynamicMenuRecentFiles, 0);
    EXPECT_EQ(TheMainFrame()->RouteCommand(0x120B, StateQueryCode, 0), CommandGrayed) << "an empty list refuses";
}

TEST_F(DynamicMenuTest, ListDialogListsFixedEntriesFirstAndGivesTheDoubleClickedValue)
{
    DynamicMenuAddFixed(DynamicMenuJapaneseFonts, 100, "[明朝]", 0x1206);
    DynamicMenuAddSorted(DynamicMenuJapaneseFonts, 5, "Beta");
    DynamicMenuAddSorted(DynamicMenuJapaneseFonts, 6, "Alpha");
    std::vector<std::string> lines;
    // The lines are gathered while the dialog is up and compared after it has closed.
    WhenListShows("和文フォント設定", [&](HWND dialog) {
        HWND list = GetDlgItem(dialog, MenuListItem);
        for (int n = 0; n < int(SendMessageA(list, LB_GETCOUNT, 0, 0)); ++n)
        {
            char text[64] = {};
            SendMessageA(list, LB_GETTEXT, WPARAM(n), reinterpret_cast<LPARAM>(text));
            lines.push_back(text);
        }
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDOK))) << "nothing is current";
        RECT line;
        SendMessageA(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&line));
        POINT at = pn::testing::ScreenPoint(list, line.left + 4, (line.top + line.bottom) / 2);
        pn::testing::Click(at);
        // A second press at the same point soon after the click makes it a double click, which
        // closes the dialog with that line's value, 6.
        pn::testing::MouseDown(at);
        pn::testing::MouseUp(at);
    });
    EXPECT_EQ(RunMenuListDialog(DynamicMenuJapaneseFonts, nullptr), 6);
    EXPECT_EQ(lines, (std::vector<std::string>{"[明朝]", "Alpha", "Beta"}));
}

TEST_F(DynamicMenuTest, RecentFilesUseTheWideListAndCancelGivesNothing)
{
    DynamicMenuAddSorted(DynamicMenuRecentFiles, 0, "C:\\docs\\R&D.pn");
    bool wide = false;
    WhenListShows("最近開いたファイル", [&](HWND dialog) {
        RECT client;
        GetClientRect(dialog, &client);
        wide = client.right > 250;
        pn::testing::SaveScreen(ScreenPath("menu-list-wide").c_str());
        pn::testing::PressKey(VK_ESCAPE);
    });
    // Cancel has to differ from any entry's value: the file listed here has the value 0.
    EXPECT_EQ(RunMenuListDialog(DynamicMenuRecentFiles, nullptr), -1);
    EXPECT_TRUE(wide);
}

TEST_F(DynamicMenuTest, HiddenShortcutsLeaveNoTabAndKeepThePopups)
{
    HMENU bar = GetMenu(MainFrameHandle);
    StripMenuShortcuts(bar);
    HMENU file = GetSubMenu(bar, 0);
    EXPECT_EQ(ItemText(file, 0), "Item 0");
    ASSERT_NE(GetSubMenu(file, 3), nullptr) << "a popup item keeps its submenu";
    EXPECT_EQ(ItemText(file, 3), "Item 3");
    // The stripping goes down into submenus: this text was "Static 0", a tab and "F9".
    EXPECT_EQ(ItemText(GetSubMenu(file, 3), 0), "Static 0");
    EXPECT_NE(GetMenuState(file, 8, MF_BYPOSITION) & MF_SEPARATOR, 0u);

    // The undo items' texts are written anew at each update, so the update must itself leave the
    // shortcut out or it would come back after the stripping. The second argument picks the item,
    // false for undo and true for redo; an empty name adds no brackets.
    ShowShortcuts = 0;
    UpdateUndoMenuItems("文字入力", false);
    UpdateUndoMenuItems("", true);
    HMENU edit = GetSubMenu(bar, 1);
    EXPECT_EQ(ItemText(edit, 0), "アンドゥ(&U) (文字入力)");
    EXPECT_EQ(ItemText(edit, 1), "リドゥ(&R)");
    // The shortcut returns although it was stripped from the menu above, so it is not taken from
    // the item's present text.
    ShowShortcuts = 1;
    UpdateUndoMenuItems("文字入力", true);
    EXPECT_EQ(ItemText(edit, 1), "リドゥ(&R) (文字入力)\tAlt+Shift+BkSp");
    // Changing the text must keep the command id, or choosing the item would no longer send redo.
    EXPECT_EQ(GetMenuItemID(edit, 1), 0x2103u);
}

} // namespace
} // namespace shelltest
