/*
 * Gives a test a menu to drive with synthetic clicks and keys. SetUp registers the template,
 * Frame() loads it into an active window, the point helpers turn item positions into screen
 * points, and Commands and IndexOf read the message log afterwards. A test therefore calls Frame()
 * first, sets up its input, lets the system run until idle and then reads the log.
 */
#pragma once
// A frame window with a menu bar made from a registered menu resource, and helpers that point
// at bar and popup items on the headless screen.

#include "WindowFixture.h"

#include <string>

inline const PnMenuItem kRecentItems[] = {
    {"一覧(&L)...", 110, 0, nullptr, 0},
};
// Tests address these items by position and the separator counts, so the submenu is at 3, not 2.
inline const PnMenuItem kFileItems[] = {
    {"新規作成(&N)\tCtrl+Shift+N", 101, 0, nullptr, 0},
    {"開く(&O)...", 102, MF_GRAYED, nullptr, 0},
    {nullptr, 0, MF_SEPARATOR, nullptr, 0},
    {"最近使ったファイル(&F)", 0, 0, kRecentItems, 1},
    {"終了(&X)\tAlt+F4", 103, 0, nullptr, 0},
};
inline const PnMenuItem kEditItems[] = {
    {"アンドゥ(&U)\tAlt+BkSp", 201, 0, nullptr, 0},
    {"太字(&B)", 202, MF_CHECKED, nullptr, 0},
};
inline const PnMenuItem kWindowItems[] = {
    {"カスケード(&C)", 301, 0, nullptr, 0},
};
// The last number of a row is the length of the array beside it and must change together with that
// array.
inline const PnMenuItem kBarItems[] = {
    {"ファイル(&F)", 0, 0, kFileItems, 5},
    {"編集(&E)", 0, 0, kEditItems, 2},
    {"画面(&S)", 0, 0, kWindowItems, 1},
};
inline const PnMenuTemplate kTestMenu = {"TestMainMenu", kBarItems, 3};

class MenuTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(PnRegisterMenuTemplate(&kTestMenu));
    }

    HWND Frame(DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE)
    {
        HWND frame = TopLevel(style, RECT{40, 40, 640, 440});
        HMENU menu = LoadMenuA(nullptr, "TestMainMenu");
        EXPECT_TRUE(SetMenu(frame, menu));
        SetActiveWindow(frame);
        pn::testing::RunUntilIdle();
        // Drops the messages of the set-up, so that a test finds in the log what its own input
        // caused.
        log.clear();
        return frame;
    }

    static POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

    static POINT BarItem(HWND frame, int position)
    {
        RECT r{};
        EXPECT_TRUE(GetMenuItemRect(frame, GetMenu(frame), UINT(position), &r));
        return Centre(r);
    }
    // An item of a popup that is open now.
    static POINT PopupItem(HWND frame, HMENU popup, int position)
    {
        RECT r{};
        EXPECT_TRUE(GetMenuItemRect(frame, popup, UINT(position), &r));
        return Centre(r);
    }
    // Clicks a popup item as soon as the menu loop waits with that popup open.
    static void ClickWhenOpen(HWND frame, HMENU popup, int position)
    {
        // Captures by value, because the callback can run after this function has returned; false
        // means that the popup has no rectangle yet.
        pn::testing::WhenIdle([=] {
            RECT r{};
            if (!GetMenuItemRect(frame, popup, UINT(position), &r)) return false;
            pn::testing::Click(Centre(r));
            return true;
        });
    }
    static std::vector<WPARAM> Commands(HWND hwnd, UINT message = WM_COMMAND)
    {
        std::vector<WPARAM> out;
        for (const Delivered& d : log)
            if (d.hwnd == hwnd && d.message == message) out.push_back(d.wParam);
        return out;
    }
    static int IndexOf(UINT message, size_t from = 0)
    {
        for (size_t i = from; i < log.size(); ++i)
            if (log[i].message == message) return int(i);
        return -1;
    }
};
