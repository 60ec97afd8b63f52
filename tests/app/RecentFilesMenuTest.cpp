// The recent-file submenu of the whole program opened from the keys: a path wider than the room
// beside the File menu shows with its folders shortened and its file name whole, a file name too
// wide alone with its middle shortened, the submenu stays on the screen beside the File menu, and
// the entry still opens the whole path.
#include "tests/app/AppTestSupport.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win32/Menus.h"
#include "shell/DynamicMenu.h"

using namespace apptest;
using pn::testing::PressKey;

namespace {

std::string MenuItemText(HMENU menu, UINT id)
{
    char text[DynamicMenuLabelCapacity] = {};
    GetMenuStringA(menu, id, text, int(sizeof text), MF_BYCOMMAND);
    return text;
}

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST_F(ApplicationTest, ALongRecentPathShowsShortenedBesideTheFileMenu)
{
    const std::string name = "長い名前の文書ファイル.pn";
    std::string longPath = "Z:\\work";
    for (int n = 1; n <= 6; ++n)
        longPath += "\\とても長いフォルダの名前その" + std::to_string(n);
    longPath += "\\" + name;
    ASSERT_LE(longPath.size(), 260u);
    const std::string shortPath = "Z:\\work\\short.pn";
    // 65 characters: 195 bytes on the disk, wider alone than the room beside the File menu.
    std::string longName;
    for (int n = 0; n < 5; ++n)
        longName += "営業報告書と予算計画の資料";
    longName += ".pn";
    const std::string longNamePath = "Z:\\work\\" + longName;
    for (const SIZE screen : {SIZE{1024, 768}, SIZE{640, 480}})
    {
        SCOPED_TRACE(screen.cx);
        FreshScreen();
        shelltest::ResetSettings();
        pn::testing::ResizeScreen(int(screen.cx), int(screen.cy));
        home.WriteBytes("pn.ini", "[pn3]\r\nfile0=" + longPath + "\r\nfile1=" + shortPath + "\r\nfile2=" +
                                      longNamePath + "\r\n");
        std::vector<RECT> popups;
        std::string shownLong, shownShort, shownLongName, report;
        Then([] { ChooseMenu({'F', 'F'}); });
        Then([&] {
            for (HWND popup : pn::testing::FindWindowsOf("#32768"))
                popups.push_back(pn::testing::StateOf(popup).windowRect);
            const DynamicMenu* menu = FindDynamicMenu(DynamicMenuRecentFiles);
            HMENU recent = GetDynamicSubMenu(menu->topPosition, menu->subMenuPosition);
            shownShort = MenuItemText(recent, UINT(menu->commandBase));
            shownLong = MenuItemText(recent, UINT(menu->commandBase + 1));
            for (UINT id = UINT(menu->commandBase); id < UINT(menu->commandBase + 3); ++id)
                if (MenuItemText(recent, id).find(longName.substr(0, 10)) != std::string::npos)
                    shownLongName = MenuItemText(recent, id);
            EXPECT_TRUE(pn::testing::SaveScreen(shelltest::ScreenPath("recent-files-long-path-" + std::to_string(screen.cx)).c_str()));
            PressKey('2');
        });
        WhenBoxAsks([&](HWND, const std::string& text) {
            report = text;
            PressKey(VK_RETURN);
        });
        Then([] { pn::testing::PressKeyWith(VK_F4, {VK_MENU}); });
        EXPECT_EQ(Run(), 0);

        EXPECT_EQ(shownShort, "&1 " + shortPath);
        EXPECT_EQ(shownLong.rfind("&2 Z:\\work\\", 0), 0u) << shownLong;
        EXPECT_TRUE(EndsWith(shownLong, "...\\" + name)) << shownLong;
        // Its start and its extension, cut between whole characters.
        EXPECT_NE(shownLongName.find(" ...\\" + longName.substr(0, 10)), std::string::npos) << shownLongName;
        EXPECT_TRUE(EndsWith(shownLongName, "....pn")) << shownLongName;
        const size_t start = shownLongName.find("...\\") + 4, elided = shownLongName.rfind("....pn");
        if (start >= 4 && elided != std::string::npos && elided >= start)
        {
            const size_t kept = elided - start;
            EXPECT_EQ(kept % 2, 0u) << "double-byte characters stay whole: " << shownLongName;
            EXPECT_EQ(shownLongName.substr(start, kept), longName.substr(0, kept));
            EXPECT_LT(kept, longName.size() - 3);
        }
        ASSERT_EQ(popups.size(), 2u) << "the File menu and its submenu";
        // The File menu opens below the bar, the submenu beside its item further down.
        std::sort(popups.begin(), popups.end(), [](const RECT& a, const RECT& b) { return a.top < b.top; });
        const RECT file = popups[0], recent = popups[1];
        EXPECT_GE(recent.left, 0);
        EXPECT_LE(recent.right, screen.cx);
        // A submenu lies over its parent's frame by a few pixels, not over its items.
        constexpr int Frame = 8;
        EXPECT_TRUE(recent.left >= file.right - Frame || recent.right <= file.left + Frame)
            << "the submenu covers the File menu: " << recent.left << ".." << recent.right << " over " << file.left
            << ".." << file.right;
        EXPECT_NE(report.find("「" + longPath + "」"), std::string::npos) << "the entry opens the whole path: " << report;
    }
}

} // namespace
