#include "tests/app/AppTestSupport.h"

#include "platform/win32/Menus.h"

using namespace apptest;
using pn::testing::PressKeyWith;

namespace {

TEST_F(ApplicationTest, StartsWithItsMenuAndANewDocumentAndEndsWithAltF4)
{
    bool checked = false;
    Then([&] {
        HWND frame = MainWindow();
        ASSERT_NE(frame, nullptr);
        // The new document's window is maximised: its title joins the frame's, its system menu
        // comes first on the menu bar.
        EXPECT_EQ(WindowText(frame), "Pennaril 3.0 Beta 6 - [無名]");
        EXPECT_TRUE(IsWindowVisible(frame));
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
    EXPECT_EQ(GetFirstDocument(), nullptr);
    EXPECT_EQ(MainFrameObject, nullptr);
}

} // namespace
