// The menu calls of the layer: building and changing menus, the bar of a window, popups.
#include "platform/menus/MenuLayer.h"
#include "platform/menus/MenuTracker.h"
#include "platform/menus/ResourceTable.h"
#include "platform/menus/SystemMenu.h"
#include "platform/user/NonClient.h"
#include "platform/user/WindowSystem.h"

#include "platform/win32/Strings.h"

#include <algorithm>
#include <cstring>

using pn::menus::Menu;
using pn::menus::MenuItem;
using pn::user::Window;
using pn::user::WindowSystem;

namespace {

// Turns a resource template into menus by recursion: each popup in the template becomes a Menu of
// its own, attached to the item that opens it.
Menu* Build(const PnMenuItem* items, int count, bool popup)
{
    Menu* menu = Menu::Create(popup);
    for (int i = 0; i < count; ++i) {
        const PnMenuItem& source = items[i];
        MenuItem item;
        // Position and popup bits are not kept as state; whether an item opens a popup is told by
        // its popup pointer alone.
        item.flags = source.flags & ~UINT(MF_BYPOSITION | MF_POPUP);
        if (!(item.flags & MF_SEPARATOR)) {
            item.text = source.text ? source.text : "";
            item.id = source.id;
        }
        // The popup flag without any items still makes a popup, an empty one.
        if (source.items || (source.flags & MF_POPUP)) {
            item.popup = Build(source.items, source.items ? source.itemCount : 0, true);
            item.id = 0;
        }
        menu->items.push_back(std::move(item));
    }
    return menu;
}

// The item that AppendMenuA, InsertMenuA and ModifyMenuA describe; false when the popup named
// is not a menu.
bool Describe(UINT flags, UINT_PTR idOrPopup, LPCSTR text, MenuItem* item)
{
    // Only these bits are stored. A highlight is not among them, so ModifyMenuA also clears
    // MF_HILITE.
    item->flags = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_MENUBARBREAK | MF_MENUBREAK |
                           MF_RIGHTJUSTIFY | MF_BITMAP | MF_OWNERDRAW | MF_DEFAULT);
    item->popup = nullptr;
    item->id = 0;
    item->text.clear();
    // A separator ends up with no id, text or popup, even if the popup flag came with it.
    if (flags & MF_SEPARATOR) return true;
    if (flags & MF_POPUP) {
        item->popup = Menu::FromHandle(reinterpret_cast<HMENU>(idOrPopup));
        if (!item->popup) return false;
    } else {
        item->id = UINT(idOrPopup);
    }
    // For bitmap and owner-drawn items the argument need not point to a string, so it must not be
    // read as one.
    if (!(flags & (MF_BITMAP | MF_OWNERDRAW)) && text) item->text = text;
    return true;
}

// Nesting deeper than 32 counts as containing. That ends the recursion, and callers then take the
// cautious way: a popup is refused, or an old one is left undestroyed.
bool Contains(const Menu* outer, const Menu* inner, int depth = 0)
{
    if (outer == inner) return true;
    if (depth > 32) return true;
    for (const MenuItem& item : outer->items)
        if (item.popup && Contains(item.popup, inner, depth + 1)) return true;
    return false;
}

// Only top-level windows are searched, as child windows have no bar.
Window* BarWindowOf(HMENU menu)
{
    for (Window* top : WindowSystem::Get().TopLevels())
        if (top->menu == menu) return top;
    return nullptr;
}

bool Erase(HMENU handle, UINT position, UINT flags, bool destroyPopup)
{
    Menu* menu = Menu::FromHandle(handle);
    if (!menu) return false;
    Menu* owner = nullptr;
    int index = menu->Locate(position, flags, &owner);
    if (index < 0) return false;
    // The popup is fetched before the erase, which invalidates the item. The item goes before the
    // popup is destroyed, so the owner never lists a destroyed menu.
    Menu* popup = owner->items[size_t(index)].popup;
    owner->items.erase(owner->items.begin() + index);
    if (destroyPopup && popup) Menu::Destroy(popup);
    return true;
}

}  // namespace

HMENU CreateMenu() { return pn::menus::Menu::Create(false)->handle; }
HMENU CreatePopupMenu() { return pn::menus::Menu::Create(true)->handle; }

BOOL DestroyMenu(HMENU handle)
{
    Menu* menu = Menu::FromHandle(handle);
    if (!menu) return FALSE;
    Menu::Destroy(menu);
    return TRUE;
}

BOOL IsMenu(HMENU handle) { return Menu::FromHandle(handle) ? TRUE : FALSE; }

HMENU LoadMenuA(HINSTANCE, LPCSTR name)
{
    // Cheap to repeat: after the first call the installer returns at once.
    pn::menus::InstallMenuLayer();
    const PnMenuTemplate* found = pn::menus::ResourceTable::FindMenu(name);
    if (!found) return nullptr;
    return Build(found->items, found->itemCount, false)->handle;
}

HMENU GetMenu(HWND hwnd)
{
    Window* window = WindowSystem::Get().FromHandle(hwnd);
    // For a child window the answer is null whatever its menu field holds.
    return window && !window->IsChild() ? window->menu : nullptr;
}

BOOL SetMenu(HWND hwnd, HMENU menu)
{
    pn::menus::InstallMenuLayer();
    WindowSystem& system = WindowSystem::Get();
    Window* window = system.FromHandle(hwnd);
    if (!window || window->IsChild() || window->IsDesktop()) return FALSE;
    if (menu && !Menu::FromHandle(menu)) return FALSE;
    // Setting the same menu again succeeds without a new frame calculation.
    if (window->menu == menu) return TRUE;
    Menu::SweepBars();
    window->menu = menu;
    // This replaces the window's old record, or drops it when the menu is null. The old menu is
    // not destroyed here, and its handle stays valid for the caller.
    Menu::NoteBar(hwnd, menu);
    system.RecalculateFrame(window);
    // The window is looked up again by handle because it may be gone after its frame was
    // recalculated; the old pointer must not be used unchecked.
    if (system.FromHandle(hwnd)) window->ncDirty = true;
    return TRUE;
}

BOOL DrawMenuBar(HWND hwnd)
{
    Window* window = WindowSystem::Get().FromHandle(hwnd);
    if (!window || window->IsChild()) return FALSE;
    // Only marks the frame for repainting; nothing is drawn during this call.
    if (window->menu) window->ncDirty = true;
    return TRUE;
}

HMENU GetSystemMenu(HWND hwnd, BOOL revert)
{
    // A revert returns null even when it succeeds.
    if (revert) {
        pn::menus::SystemMenu::Revert(hwnd);
        return nullptr;
    }
    Menu* menu = pn::menus::SystemMenu::For(hwnd, true);
    return menu ? menu->handle : nullptr;
}

HMENU GetSubMenu(HMENU handle, int position)
{
    Menu* menu = Menu::FromHandle(handle);
    if (!menu || position < 0 || size_t(position) >= menu->items.size()) return nullptr;
    Menu* popup = menu->items[size_t(position)].popup;
    return popup ? popup->handle : nullptr;
}

int GetMenuItemCount(HMENU handle)
{
    Menu* menu = Menu::FromHandle(handle);
    return menu ? int(menu->items.size()) : -1;
}

UINT GetMenuItemID(HMENU handle, int position)
{
    Menu* menu = Menu::FromHandle(handle);
    if (!menu || position < 0 || size_t(position) >= menu->items.size()) return UINT(-1);
    const MenuItem& item = menu->items[size_t(position)];
    // A popup item answers -1, just like a bad position, while a separator answers 0.
    if (item.popup) return UINT(-1);
    return item.IsSeparator() ? 0 : item.id;
}

UINT GetMenuState(HMENU handle, UINT position, UINT flags)
{
    Menu* menu = Menu::FromHandle(handle);
    if (!menu) return UINT(-1);
    Menu* owner = nullptr;
    int index = menu->Locate(position, flags, &owner);
    if (index < 0) return UINT(-1);
    const MenuItem& item = owner->items[size_t(index)];
    UINT state = item.flags & 0xFFFF;
    // For a popup the second byte carries its item count, so only the low byte of the state fits.
    // A checked item that opens three items gives 0x300 | 0x08 | 0x10 = 0x318.
    if (item.popup) return (UINT(item.popup->items.size()) << 8) | (state & 0xFF) | MF_POPUP;
    return state;
}

int GetMenuStringA(HMENU handle, UINT position, LPSTR buffer, int maxCount, UINT flags)
{
    Menu* menu = Menu::FromHandle(handle);
    if (!menu) return 0;
    Menu* owner = nullptr;
    int index = menu->Locate(position, flags, &owner);
    if (index < 0) return 0;
    const std::string& text = owner->items[size_t(index)].text;
    // Without a usable buffer the full length in bytes is returned, terminator not counted.
    if (!buffer || maxCount <= 0) return int(text.size());
    size_t length = std::min(text.size(), size_t(maxCount - 1));
    // Never leave a lead byte without its trail.
    size_t cut = 0;
    while (cut < length) cut += IsDBCSLeadByte(BYTE(text[cut])) ? 2 : 1;
    // Passing the limit means the last step was a two-byte character, which is dropped whole. With
    // two such characters and maxCount 4, length starts at 3, cut goes 2 then 4, and 2 bytes are
    // copied.
    if (cut > length) length = cut - 2;
    std::memcpy(buffer, text.data(), length);
    buffer[length] = 0;
    return int(length);
}

BOOL AppendMenuA(HMENU handle, UINT flags, UINT_PTR idOrPopup, LPCSTR text)
{
    // The largest position is past the end of any menu, and InsertMenuA clamps it to an append.
    return InsertMenuA(handle, UINT(-1), flags | MF_BYPOSITION, idOrPopup, text);
}

BOOL InsertMenuA(HMENU handle, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text)
{
    Menu* menu = Menu::FromHandle(handle);
    if (!menu) return FALSE;
    MenuItem item;
    // The item is described and checked before the menu is touched, so a refused call changes
    // nothing.
    if (!Describe(flags, idOrPopup, text, &item)) return FALSE;
    // A menu cannot open itself, nor one of the menus that hold it.
    if (item.popup && Contains(item.popup, menu)) return FALSE;
    Menu* owner = menu;
    int index;
    if (flags & MF_BYPOSITION) {
        index = position >= menu->items.size() ? int(menu->items.size()) : int(position);
    } else {
        // By command, the new item goes in front of the one found, which may sit in a nested
        // popup; owner then names that popup.
        index = menu->Locate(position, flags, &owner);
        if (index < 0) return FALSE;
    }
    owner->items.insert(owner->items.begin() + index, std::move(item));
    return TRUE;
}

BOOL ModifyMenuA(HMENU handle, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text)
{
    Menu* menu = Menu::FromHandle(handle);
    if (!menu) return FALSE;
    Menu* owner = nullptr;
    int index = menu->Locate(position, flags, &owner);
    if (index < 0) return FALSE;
    MenuItem item;
    if (!Describe(flags, idOrPopup, text, &item)) return FALSE;
    // Tested against the menu that really holds the item, which by command may be a popup below
    // the given menu.
    if (item.popup && Contains(item.popup, owner)) return FALSE;
    MenuItem& target = owner->items[size_t(index)];
    // A popup the item no longer opens is destroyed; the same popup given again stays attached.
    Menu* old = target.popup;
    // The mark for a child's system menu lasts only while the item keeps that same popup; with
    // another one it is an ordinary item.
    item.childSystemMenu = target.childSystemMenu && item.popup == old;
    target = std::move(item);
    // The new item must be in place by now, or Contains would still find the old popup through the
    // item being replaced. A popup that another item under this menu opens is kept.
    if (old && old != target.popup && Menu::FromHandle(old->handle) && !Contains(menu, old)) Menu::Destroy(old);
    return TRUE;
}

// DeleteMenu destroys the item's popup with it. RemoveMenu only detaches the popup, whose handle
// stays valid for use elsewhere.
BOOL DeleteMenu(HMENU handle, UINT position, UINT flags) { return Erase(handle, position, flags, true) ? TRUE : FALSE; }
BOOL RemoveMenu(HMENU handle, UINT position, UINT flags) { return Erase(handle, position, flags, false) ? TRUE : FALSE; }

DWORD CheckMenuItem(HMENU handle, UINT position, UINT check)
{
    Menu* menu = Menu::FromHandle(handle);
    if (!menu) return DWORD(-1);
    Menu* owner = nullptr;
    // The one argument carries both the new state and the choice between position and command.
    int index = menu->Locate(position, check, &owner);
    if (index < 0) return DWORD(-1);
    MenuItem& item = owner->items[size_t(index)];
    // The result is 0 or MF_CHECKED, so -1 can only mean that no item was found.
    DWORD previous = item.flags & MF_CHECKED;
    item.flags = (check & MF_CHECKED) ? item.flags | MF_CHECKED : item.flags & ~UINT(MF_CHECKED);
    return previous;
}

BOOL EnableMenuItem(HMENU handle, UINT position, UINT enable)
{
    Menu* menu = Menu::FromHandle(handle);
    if (!menu) return -1;
    Menu* owner = nullptr;
    int index = menu->Locate(position, enable, &owner);
    if (index < 0) return -1;
    MenuItem& item = owner->items[size_t(index)];
    // Enabling a grayed item returns MF_GRAYED (1) and clears both bits; an item that was enabled
    // returns 0, and -1 marks failure.
    BOOL previous = BOOL(item.flags & (MF_GRAYED | MF_DISABLED));
    item.flags = (item.flags & ~UINT(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    // A top-level item of a bar shows its new state at once.
    if (!owner->isPopup)
        if (Window* window = BarWindowOf(owner->handle)) window->ncDirty = true;
    return previous;
}

BOOL HiliteMenuItem(HWND, HMENU handle, UINT position, UINT hilite)
{
    Menu* menu = Menu::FromHandle(handle);
    if (!menu) return FALSE;
    Menu* owner = nullptr;
    int index = menu->Locate(position, hilite, &owner);
    if (index < 0) return FALSE;
    MenuItem& item = owner->items[size_t(index)];
    // Only the stored bit changes; no window is marked for repainting.
    item.flags = (hilite & MF_HILITE) ? item.flags | MF_HILITE : item.flags & ~UINT(MF_HILITE);
    return TRUE;
}

BOOL GetMenuItemRect(HWND hwnd, HMENU handle, UINT position, LPRECT rect)
{
    if (!rect) return FALSE;
    return pn::menus::MenuTracker::ItemRect(hwnd, Menu::FromHandle(handle), int(position), rect) ? TRUE : FALSE;
}

BOOL TrackPopupMenu(HMENU handle, UINT flags, int x, int y, int, HWND owner, const RECT*)
{
    pn::menus::InstallMenuLayer();
    Menu* menu = Menu::FromHandle(handle);
    // One menu loop runs at a time, so a call made from inside a running loop is refused.
    if (!menu || pn::menus::MenuTracker::InLoop()) return FALSE;
    UINT chosen = pn::menus::MenuTracker::TrackPopup(menu, flags, POINT{x, y}, owner);
    // With this flag the caller gets the chosen command itself, otherwise TRUE whether or not
    // anything was chosen.
    if (flags & TPM_RETURNCMD) return BOOL(chosen);
    return TRUE;
}

BOOL EndMenu()
{
    pn::menus::MenuTracker::EndLoop();
    return TRUE;
}
