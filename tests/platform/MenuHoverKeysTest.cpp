#include "MenuFixture.h"

namespace {

using namespace pn::testing;

// Keys after the mouse: a submenu opened by resting on its item is entered with Right, and its
// item is chosen with Enter, as when the keyboard alone opened it.
TEST_F(MenuTest, RightEntersASubmenuTheMouseOpened)
{
    HWND frame = Frame();
    HMENU file = GetSubMenu(GetMenu(frame), 0);
    HMENU recent = GetSubMenu(file, 3);
    Click(BarItem(frame, 0));
    WhenIdle([&] {
        MouseMove(PopupItem(frame, file, 3));
        return true;
    });
    WhenIdle([&] {
        RECT r{};
        if (!GetMenuItemRect(frame, recent, 0, &r)) return false;
        PressKey(VK_RIGHT);
        PressKey(VK_RETURN);
        return true;
    });
    RunUntilIdle();
    EXPECT_EQ(Commands(frame), std::vector<WPARAM>{MAKEWPARAM(110, 0)});
}

}  // namespace
