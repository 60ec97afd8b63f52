/*
 * Keeps the registry of live menus and decides when their memory is released. Destroying a menu
 * first takes its handle out of the registry, then goes through its popups, and finally frees it
 * or, during a hold, parks it. Bars are also recorded by window, and creating a menu first sweeps
 * up those whose windows have gone. Searches by command run depth first through the popups.
 */
#include "platform/menus/Menu.h"

#include "platform/user/WindowSystem.h"
#include "platform/win32/Gdi.h"
#include "platform/win32/Strings.h"

#include <unordered_map>

namespace pn::menus {

namespace {

struct MenuTable {
    std::unordered_map<HMENU, Menu*> menus;
    // The bar last noted for a window. The record outlives the window, which is how a sweep learns
    // what to destroy.
    std::unordered_map<HWND, HMENU> bars;
    bool hold = false;
    std::vector<Menu*> held;
    uintptr_t nextHandle = 0x30000;
};

// The table lives as long as the process, as the menus it names may.
MenuTable& Table()
{
    static MenuTable& table = *new MenuTable;
    return table;
}

}  // namespace

Menu* Menu::Create(bool popup)
{
    SweepBars();
    MenuTable& table = Table();
    table.nextHandle += 0x10;
    auto handle = reinterpret_cast<HMENU>(table.nextHandle);
    Menu* menu = new Menu(handle, popup);
    table.menus[handle] = menu;
    return menu;
}

Menu* Menu::FromHandle(HMENU handle)
{
    if (!handle) return nullptr;
    auto& menus = Table().menus;
    auto it = menus.find(handle);
    return it == menus.end() ? nullptr : it->second;
}

void Menu::Destroy(Menu* menu)
{
    // A held menu has already lost its handle, so a second Destroy stops here. The test reads the
    // menu itself, so its memory must still exist.
    if (!menu || !FromHandle(menu->handle)) return;
    Table().menus.erase(menu->handle);
    for (MenuItem& item : menu->items) {
        // A popup shared by two items is destroyed once.
        // A maximised MDI child's system menu on a bar stays the child's.
        if (item.popup && !item.childSystemMenu && item.popup->IsAlive()) Destroy(item.popup);
    }
    if (menu->painted) {
        DeleteObject(menu->painted);
        menu->painted = nullptr;
    }
    if (Table().hold) Table().held.push_back(menu);
    else delete menu;
}

void Menu::HoldDestroyed(bool hold)
{
    MenuTable& table = Table();
    table.hold = hold;
    // Ending the hold frees what was parked; starting one only sets the flag.
    if (hold) return;
    for (Menu* menu : table.held) delete menu;
    table.held.clear();
}

void Menu::NoteBar(HWND hwnd, HMENU menu)
{
    if (menu) Table().bars[hwnd] = menu;
    else Table().bars.erase(hwnd);
}

void Menu::SweepBars()
{
    pn::user::WindowSystem& system = pn::user::WindowSystem::Get();
    auto& bars = Table().bars;
    // Picks up menus that reached a top-level window without a NoteBar call.
    for (pn::user::Window* top : system.TopLevels())
        if (top->menu && FromHandle(top->menu)) bars[top->handle] = top->menu;
    std::vector<HMENU> gone;
    for (auto it = bars.begin(); it != bars.end();) {
        if (system.FromHandle(it->first)) {
            ++it;
            continue;
        }
        gone.push_back(it->second);
        it = bars.erase(it);
    }
    // Dead windows are all dropped before this loop, so a bar survives only if an existing window
    // shows it. If two dead windows shared one, its second turn finds no handle and Destroy
    // ignores the null.
    for (HMENU handle : gone) {
        bool stillShown = false;
        for (auto& [hwnd, menu] : bars) stillShown = stillShown || menu == handle;
        if (!stillShown) Destroy(FromHandle(handle));
    }
}

int Menu::IndexOf(const Menu* popup) const
{
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].popup == popup) return int(i);
    return -1;
}

int Menu::Locate(UINT item, UINT flags, Menu** owner)
{
    if (flags & MF_BYPOSITION) {
        *owner = this;
        return item < items.size() ? int(item) : -1;
    }
    for (size_t i = 0; i < items.size(); ++i) {
        const MenuItem& candidate = items[i];
        // An item that opens a popup is not matched by id; only its contents are searched.
        if (!candidate.popup && !candidate.IsSeparator() && candidate.id == item) {
            *owner = this;
            return int(i);
        }
        if (candidate.popup && candidate.popup != this) {
            int found = candidate.popup->Locate(item, flags, owner);
            if (found >= 0) return found;
        }
    }
    return -1;
}

// "&File" gives 'F', and "A && &b" gives 'B', as the doubled mark is skipped as a literal.
char MnemonicOf(const std::string& text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        BYTE c = BYTE(text[i]);
        if (IsDBCSLeadByte(c)) {
            ++i;
            continue;
        }
        // What follows the tab is the shortcut label, where "&" marks nothing.
        if (c == '\t') return 0;
        if (c != '&') continue;
        if (i + 1 >= text.size()) return 0;
        BYTE next = BYTE(text[i + 1]);
        if (next == '&') {
            ++i;
            continue;
        }
        if (IsDBCSLeadByte(next)) return 0;
        return char(next >= 'a' && next <= 'z' ? next - 'a' + 'A' : next);
    }
    return 0;
}

}  // namespace pn::menus
