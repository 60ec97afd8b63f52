/*
 * Makes a window's system menu on first request and remembers it by window handle. The table holds
 * menu handles, not pointers, and resolves them at each use, so an entry whose menu no longer
 * resolves is noticed. Before a new menu is built, entries of vanished windows are swept out. A
 * menu is unlinked from the bars of top-level windows before it is destroyed, so no item there is
 * left pointing at it.
 */
#include "platform/menus/SystemMenu.h"

#include "platform/user/Window.h"
#include "platform/user/WindowClass.h"
#include "platform/user/WindowSystem.h"

#include <unordered_map>

namespace pn::menus {

namespace {

std::unordered_map<HWND, HMENU>& Menus()
{
    // The map is allocated and never destroyed, so it stays usable while other static objects are
    // torn down at exit.
    static auto& menus = *new std::unordered_map<HWND, HMENU>;
    return menus;
}

// No bar keeps showing a system menu that goes.
void Unlink(Menu* system)
{
    for (pn::user::Window* top : pn::user::WindowSystem::Get().TopLevels()) {
        Menu* bar = Menu::FromHandle(top->menu);
        if (!bar) continue;
        for (size_t i = 0; i < bar->items.size();) {
            // Erasing moves the next item into position i, so i advances only when nothing was
            // erased.
            if (bar->items[i].popup == system) bar->items.erase(bar->items.begin() + long(i));
            else ++i;
        }
        // This reads the system menu's owner, one more reason to unlink before destroying.
        if (bar->maximisedChild == system->systemOwner) bar->maximisedChild = nullptr;
    }
}

// Menus of windows that are gone are let go.
void Sweep()
{
    auto& menus = Menus();
    for (auto it = menus.begin(); it != menus.end();) {
        Menu* menu = Menu::FromHandle(it->second);
        if (!pn::user::WindowSystem::Get().FromHandle(it->first) || !menu) {
            // An entry can also be stale because its menu is already gone; then only the entry is
            // dropped.
            if (menu) {
                Unlink(menu);
                Menu::Destroy(menu);
            }
            it = menus.erase(it);
        } else {
            ++it;
        }
    }
}

void Add(Menu* menu, UINT id, const char* text)
{
    MenuItem item;
    item.id = id;
    if (text) item.text = text;
    else item.flags = MF_SEPARATOR;
    menu->items.push_back(item);
}

Menu* Build(pn::user::Window* window)
{
    Menu* menu = Menu::Create(true);
    menu->systemOwner = window->handle;
    bool mdiChild = (window->exStyle & WS_EX_MDICHILD) != 0;
    Add(menu, SC_RESTORE, "元のサイズに戻す(&R)");
    Add(menu, SC_MOVE, "移動(&M)");
    Add(menu, SC_SIZE, "サイズ変更(&S)");
    Add(menu, SC_MINIMIZE, "最小化(&N)");
    Add(menu, SC_MAXIMIZE, "最大化(&X)");
    Add(menu, 0, nullptr);
    Add(menu, SC_CLOSE, mdiChild ? "閉じる(&C)\tCtrl+F4" : "閉じる(&C)\tAlt+F4");
    if (mdiChild) {
        Add(menu, 0, nullptr);
        Add(menu, SC_NEXTWINDOW, "次のウィンドウ(&T)\tCtrl+F6");
    }
    return menu;
}

}  // namespace

Menu* SystemMenu::For(HWND hwnd, bool create)
{
    pn::user::Window* window = pn::user::WindowSystem::Get().FromHandle(hwnd);
    if (!window) return nullptr;
    auto& menus = Menus();
    auto it = menus.find(hwnd);
    // A handle that no longer resolves falls through, and a new menu may take over the entry.
    if (it != menus.end())
        if (Menu* existing = Menu::FromHandle(it->second)) return existing;
    if (!create || !(window->style & WS_SYSMENU)) return nullptr;
    // The sweep can erase the entry that the iterator above points to, so the new handle is stored
    // by key, not through the iterator.
    Sweep();
    Menu* menu = Build(window);
    menus[hwnd] = menu->handle;
    return menu;
}

void SystemMenu::Revert(HWND hwnd)
{
    auto& menus = Menus();
    auto it = menus.find(hwnd);
    if (it == menus.end()) return;
    if (Menu* menu = Menu::FromHandle(it->second)) {
        Unlink(menu);
        Menu::Destroy(menu);
    }
    menus.erase(it);
}

void SystemMenu::UpdateStates(Menu* menu)
{
    pn::user::Window* window = pn::user::WindowSystem::Get().FromHandle(menu->systemOwner);
    if (!window) return;
    bool zoomed = window->IsZoomed(), iconic = window->IsIconic();
    for (MenuItem& item : menu->items) {
        // Separators, submenus and ids the switch does not list keep their flags. For a maximised
        // window Restore is enabled, while Move, Size and Maximize are grayed.
        if (item.IsSeparator() || item.popup) continue;
        bool enabled = true;
        switch (item.id) {
        case SC_RESTORE: enabled = zoomed || iconic; break;
        case SC_MOVE: enabled = !zoomed; break;
        case SC_SIZE: enabled = (window->style & WS_THICKFRAME) && !zoomed && !iconic; break;
        case SC_MINIMIZE: enabled = (window->style & WS_MINIMIZEBOX) && !iconic; break;
        case SC_MAXIMIZE: enabled = (window->style & WS_MAXIMIZEBOX) && !zoomed; break;
        case SC_CLOSE: enabled = !(window->windowClass && (window->windowClass->style & CS_NOCLOSE)); break;
        default: continue;
        }
        // Enabling clears both bits, since either one would keep the item from being chosen.
        item.flags = enabled ? item.flags & ~UINT(MF_GRAYED | MF_DISABLED) : item.flags | MF_GRAYED;
    }
}

}  // namespace pn::menus
