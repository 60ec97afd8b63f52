/*
 * Runs menus modally: a Session on the stack holds the state of one run, and Loop takes messages
 * off the queue and turns mouse and key input into selections, opened popups or a choice until the
 * session is done. RunForWindow, RunSystemMenu and TrackPopup each set up a session, announce it
 * to the owner, open or highlight the first menu and hand over to Run, which loops, tears down and
 * then reports the choice. Owner code runs inside nearly every step, through the messages sent to
 * it, so windows and menus are checked again after such calls. One session exists at a time,
 * reachable through `current`.
 */
#include "platform/menus/MenuTracker.h"

#include "platform/menus/SystemMenu.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/NonClient.h"
#include "platform/user/WindowSystem.h"
#include "platform/win32/Gdi.h"

#include <memory>
#include <vector>

namespace pn::menus {

namespace {

using pn::user::Window;
using pn::user::WindowSystem;

using Level = MenuTracker::Level;

// State of one menu run. `popups` goes from the outermost popup to the deepest, and each entry
// owns its Level; `bar` and `barWindow` stay null when the run has no menu bar.
struct Session {
    HWND owner = nullptr;
    HWND barWindow = nullptr;
    Menu* bar = nullptr;
    int barSelected = -1;
    std::vector<std::unique_ptr<Level>> popups;
    bool systemRoot = false;  // the first popup is a window's own system menu
    bool trackPopup = false;
    UINT tpmFlags = 0;
    bool done = false;
    bool chose = false;
    // Meaningful only when `chose` is set, since 0 is also what a run without a choice returns.
    UINT chosen = 0;
    // Alt or F10 pressed in the loop with no other key since: its release ends the loop.
    bool altInLoop = false;
    // An Alt pressed in the loop is held: the letters typed with it name the bar's menus.
    bool altHeldInLoop = false;
    // Index into MenuLook::kButtonIds of the bar button the mouse went down on, or -1.
    int pressedButton = -1;
    POINT lastPoint{0, 0};
    // Time and bar item of the last press that opened a popup, to recognise a second press on the
    // same item as a double click.
    DWORD lastPressTime = 0;
    int lastPressItem = -1;
    bool doubleClicked = false;  // on a maximised child's icon: handed to the owner as such
};

// Non-null exactly while a session runs. It points at a stack object, so Run must clear it before
// the session goes out of scope.
Session* current = nullptr;

// A menu destroyed by the owner while it is shown ends the loop.
bool MenusAlive(const Session& s)
{
    if (s.bar && !s.bar->IsAlive()) return false;
    for (const auto& level : s.popups)
        if (!level->menu->IsAlive()) return false;
    return true;
}


// Sessions keep window handles and resolve them at each use, because a message handler may destroy
// the window in between.
Window* Lookup(HWND hwnd) { return WindowSystem::Get().FromHandle(hwnd); }

// Runs the owner's handler before returning, so callers must expect items, menus or the session's
// `done` flag to have changed. An owner that no longer exists ends the loop and yields 0.
LRESULT Notify(Session& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* owner = Lookup(s.owner);
    if (!owner) {
        s.done = true;
        return 0;
    }
    return WindowSystem::Get().Send(owner, message, wParam, lParam);
}

// Only marks the frame as dirty; the bar is painted later, using BarHighlight for the selected
// item.
void RedrawBar(Session& s)
{
    if (Window* window = Lookup(s.barWindow)) window->ncDirty = true;
}

// The level index is ignored: submenus opened under a system menu count as system menus too.
bool IsSystemLevel(const Session& s, size_t) { return s.systemRoot; }

void SendSelect(Session& s, Menu* menu, int index, bool system, bool mouse)
{
    if (s.tpmFlags & TPM_NONOTIFY) return;
    if (index < 0 || size_t(index) >= menu->items.size()) {
        Notify(s, WM_MENUSELECT, MAKEWPARAM(0, 0), reinterpret_cast<LPARAM>(menu->handle));
        return;
    }
    const MenuItem& item = menu->items[size_t(index)];
    UINT flags = (item.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_MENUBARBREAK | MF_MENUBREAK)) |
                 MF_HILITE | (item.popup ? MF_POPUP : 0) | (system ? MF_SYSMENU : 0) | (mouse ? MF_MOUSESELECT : 0);
    // An item that opens a popup is reported by position, others by identifier: a submenu at index
    // 2 sends 2, a command with id 500 sends 500.
    UINT id = item.popup ? UINT(index) : item.id;
    Notify(s, WM_MENUSELECT, MAKEWPARAM(WORD(id), WORD(flags)), reinterpret_cast<LPARAM>(menu->handle));
}

void InvalidatePopup(Level& level)
{
    if (level.window) InvalidateRect(level.window, nullptr, FALSE);
}

// Returning early on an unchanged index keeps each small mouse move from repainting and sending
// WM_MENUSELECT again. Clearing with -1 repaints but sends nothing. The message goes last, after
// the state is consistent, because the owner's handler may change it.
void SelectInPopup(Session& s, size_t levelIndex, int index, bool mouse)
{
    Level& level = *s.popups[levelIndex];
    if (level.selected == index) return;
    level.selected = index;
    InvalidatePopup(level);
    if (index >= 0) SendSelect(s, level.menu, index, IsSystemLevel(s, levelIndex), mouse);
}

// Moves the highlight only; opening the popup is a separate call to OpenBarPopup, so the bar can
// have a selected item with nothing open.
void SelectOnBar(Session& s, int index, bool mouse)
{
    if (s.barSelected == index) return;
    s.barSelected = index;
    RedrawBar(s);
    if (index >= 0) SendSelect(s, s.bar, index, false, mouse);
}

// Closes popups deepest first until `keep` remain. The level leaves the list before its window is
// destroyed, so code run by the destruction doesn't find it there, yet the local pointer keeps it
// alive, as the window still refers to it. A window already gone is skipped.
void CloseFrom(Session& s, size_t keep)
{
    while (s.popups.size() > keep) {
        std::unique_ptr<Level> level = std::move(s.popups.back());
        s.popups.pop_back();
        if (level->window && Lookup(level->window)) DestroyWindow(level->window);
    }
}

// Walks from `from` in direction `step`, wrapping at both ends, and returns the first item that is
// not a separator; disabled items count. The double remainder handles negatives: with 5 items,
// from -1 and step -1 start at index 4. Returns -1 for an empty menu or one made of separators
// alone.
int FirstChoosable(const Menu* menu, int from, int step)
{
    int count = int(menu->items.size());
    for (int n = 0; n < count; ++n) {
        int i = ((from + step * n) % count + count) % count;
        if (!menu->items[size_t(i)].IsSeparator()) return i;
    }
    return -1;
}

// Item rectangles are relative to the popup, so its screen origin is added. The index must lie
// within the layout; it is not checked here.
RECT ScreenOf(const Level& level, int index)
{
    RECT r = level.layout.items[size_t(index)];
    return RECT{r.left + level.origin.x, r.top + level.origin.y, r.right + level.origin.x, r.bottom + level.origin.y};
}

// Opens `popup` as the next level. `anchor` is the screen rectangle of the item it opens from
// (below a bar item, beside a popup item), or a point for TrackPopupMenu.
bool OpenPopup(Session& s, Menu* popup, int indexInParent, bool system, RECT anchor, bool beside, bool selectFirst)
{
    if (!popup) return false;
    // System menu items get their states before the owner sees WM_INITMENUPOPUP, so the owner's
    // own changes come last.
    if (popup->systemOwner) SystemMenu::UpdateStates(popup);
    if (!(s.tpmFlags & TPM_NONOTIFY))
        Notify(s, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup->handle),
               MAKELPARAM(WORD(indexInParent < 0 ? 0 : indexInParent), system ? 1 : 0));
    // The owner may have filled, emptied or destroyed the menu, or ended the loop, while handling
    // WM_INITMENUPOPUP. The layout is therefore computed only after this test.
    if (s.done || !popup->IsAlive() || !MenusAlive(s) || popup->items.empty()) return false;
    auto level = std::make_unique<Level>();
    level->menu = popup;
    level->layout = MenuLook::LayoutPopup(popup);
    SIZE size = level->layout.size;
    RECT screen = WindowSystem::Get().Desktop()->windowRect;
    int x, y;
    if (beside) {
        // A submenu overlaps its parent by 3 pixels and flips to the left side when it would pass
        // the screen edge. With an item from 200 to 320, a width of 150 and a screen ending at
        // 400, x is first 317, then 200 - 150 + 3 = 53.
        x = anchor.right - 3;
        y = anchor.top - 3;
        if (x + size.cx > screen.right) x = anchor.left - size.cx + 3;
    } else {
        x = anchor.left;
        y = anchor.bottom;
        // The alignment flags apply to the first popup of TrackPopup alone, the one opened with a
        // negative parent index; its submenus are placed like others.
        if (s.trackPopup && indexInParent < 0) {
            if (s.tpmFlags & TPM_RIGHTALIGN) x -= size.cx;
            else if (s.tpmFlags & TPM_CENTERALIGN) x -= size.cx / 2;
            if (s.tpmFlags & TPM_BOTTOMALIGN) y -= size.cy;
            else if (s.tpmFlags & TPM_VCENTERALIGN) y -= size.cy / 2;
        }
        // Without room below, the popup goes above the anchor, or failing that against the bottom
        // edge. For an anchor from 500 to 520 on a screen 600 high, a height of 150 gives y = 350,
        // while a height of 550 gives y = 50.
        if (y + size.cy > screen.bottom) y = (anchor.top - size.cy >= 0) ? anchor.top - size.cy : screen.bottom - size.cy;
    }
    if (x + size.cx > screen.right) x = screen.right - size.cx;
    if (y + size.cy > screen.bottom) y = screen.bottom - size.cy;
    // The clamps to zero come last, so a popup larger than the screen keeps its top left corner
    // visible.
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    level->origin = POINT{x, y};
    HWND window = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "#32768", "", WS_POPUP, x, y, size.cx, size.cy,
                                  s.owner, nullptr, nullptr, nullptr);
    if (!window) return false;
    level->window = window;
    // The window keeps a plain pointer to the Level. It stays valid when the unique_ptr moves into
    // the list, because the Level itself does not move.
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(level.get()));
    s.popups.push_back(std::move(level));
    // Shown without activation, so the owner's window remains the active one.
    ShowWindow(window, SW_SHOWNA);
    // Selection works by level index, so the level has to be in the list already.
    if (selectFirst) SelectInPopup(s, s.popups.size() - 1, FirstChoosable(popup, 0, 1), false);
    return true;
}

// The bar is laid out from its screen rectangle, so the item rectangles are in screen coordinates
// too. An index out of range gives an empty rectangle.
RECT BarItemScreen(Session& s, int index)
{
    MenuLook::BarLayout layout = MenuLook::LayoutBar(s.bar, MenuTracker::BarOnScreen(s.barWindow));
    if (index < 0 || size_t(index) >= layout.items.size()) return RECT{};
    return layout.items[size_t(index)];
}

// Open popups are closed even if the selected item has no popup or is disabled, so moving onto
// such an item leaves only the bar highlight.
void OpenBarPopup(Session& s, bool selectFirst)
{
    CloseFrom(s, 0);
    if (s.barSelected < 0 || size_t(s.barSelected) >= s.bar->items.size()) return;
    MenuItem& item = s.bar->items[size_t(s.barSelected)];
    if (!item.popup || (item.flags & (MF_GRAYED | MF_DISABLED))) return;
    OpenPopup(s, item.popup, s.barSelected, false, BarItemScreen(s, s.barSelected), false, selectFirst);
}

// Only records the choice; Run posts the command once the menu has been taken down.
void Choose(Session& s, UINT id)
{
    s.done = true;
    s.chose = true;
    s.chosen = id;
}

// An item of the deepest popup was picked by Enter, a click or its mnemonic.
void Activate(Session& s, size_t levelIndex, int index, bool byKey)
{
    Level& level = *s.popups[levelIndex];
    if (index < 0 || size_t(index) >= level.menu->items.size()) return;
    MenuItem& item = level.menu->items[size_t(index)];
    if (item.popup) {
        if (item.flags & (MF_GRAYED | MF_DISABLED)) return;
        // The submenu is already showing, for instance opened by hovering before the click, so it
        // is left as it is.
        if (s.popups.size() > levelIndex + 1 && s.popups[levelIndex + 1]->menu == item.popup) return;
        CloseFrom(s, levelIndex + 1);
        OpenPopup(s, item.popup, index, IsSystemLevel(s, levelIndex), ScreenOf(level, index), true, byKey);
        return;
    }
    // An item that can't be chosen behaves differently by input: picked by key it ends the loop
    // without a choice, while a click on it leaves the menu open.
    if (item.IsChoosable()) Choose(s, item.id);
    else if (byKey && !item.IsSeparator()) s.done = true;
}

// Result of a hit test: `level` is an index into Session::popups or one of the negative values,
// and `index` or `button` stays -1 when the point is on neither.
struct Hit {
    int level = -2;  // -1 the bar, -2 nothing
    int index = -1;
    int button = -1;
};

// Popups are searched deepest first because a submenu overlaps its parent. The first popup
// containing the point settles the result, even if no item is under it. Separators are reported in
// popups but not on the bar, so callers handling popup hits must test for them.
Hit HitAt(Session& s, POINT pt)
{
    Hit hit;
    for (int k = int(s.popups.size()) - 1; k >= 0; --k) {
        Level& level = *s.popups[size_t(k)];
        RECT whole{level.origin.x, level.origin.y, level.origin.x + level.layout.size.cx,
                   level.origin.y + level.layout.size.cy};
        if (!pn::user::Contains(whole, pt)) continue;
        hit.level = k;
        for (size_t i = 0; i < level.layout.items.size() && i < level.menu->items.size(); ++i)
            if (pn::user::Contains(ScreenOf(level, int(i)), pt)) hit.index = int(i);
        return hit;
    }
    if (s.bar) {
        RECT bar = MenuTracker::BarOnScreen(s.barWindow);
        if (!pn::user::Contains(bar, pt)) return hit;
        hit.level = -1;
        MenuLook::BarLayout layout = MenuLook::LayoutBar(s.bar, bar);
        for (size_t i = 0; i < layout.items.size() && i < s.bar->items.size(); ++i)
            if (pn::user::Contains(layout.items[i], pt) && !s.bar->items[i].IsSeparator()) hit.index = int(i);
        for (int b = 0; b < 3; ++b)
            if (pn::user::Contains(layout.buttons[b], pt)) hit.button = b;
    }
    return hit;
}

void MouseMove(Session& s, POINT pt, bool buttonDown)
{
    Hit hit = HitAt(s, pt);
    if (hit.level == -1) {
        // Plain hovering does not change the bar. Once a popup is open, or with the button held,
        // moving to another item switches to its popup.
        if (hit.index >= 0 && hit.index != s.barSelected && (!s.popups.empty() || buttonDown)) {
            SelectOnBar(s, hit.index, true);
            OpenBarPopup(s, false);
        }
        return;
    }
    if (hit.level < 0) {
        // When the pointer leaves the menus, a plain item loses its highlight, but one that leads
        // to a submenu keeps it.
        if (!s.popups.empty()) {
            Level& deepest = *s.popups.back();
            if (deepest.selected >= 0 && size_t(deepest.selected) < deepest.menu->items.size() &&
                !deepest.menu->items[size_t(deepest.selected)].popup)
                SelectInPopup(s, s.popups.size() - 1, -1, true);
        }
        return;
    }
    size_t k = size_t(hit.level);
    Level& level = *s.popups[k];
    // Over a separator or between items, deeper popups close and this level's highlight is
    // cleared.
    if (hit.index < 0 || level.menu->items[size_t(hit.index)].IsSeparator()) {
        CloseFrom(s, k + 1);
        SelectInPopup(s, k, -1, true);
        return;
    }
    // Whether the submenu of the item under the pointer is the one already open. It is then kept,
    // so coming back from a submenu to its parent item doesn't close and reopen it.
    bool opensShown = s.popups.size() > k + 1 && s.popups[k + 1]->menu == level.menu->items[size_t(hit.index)].popup;
    if (!opensShown) CloseFrom(s, k + 1);
    SelectInPopup(s, k, hit.index, true);
    // Selecting sent WM_MENUSELECT, and the owner may have closed levels or removed items. The
    // level count is tested before `level` is used again, since the reference dies with its level.
    if (s.done || !MenusAlive(s) || s.popups.size() <= k || size_t(hit.index) >= level.menu->items.size()) return;
    MenuItem& item = level.menu->items[size_t(hit.index)];
    if (item.popup && !opensShown && !(item.flags & (MF_GRAYED | MF_DISABLED)))
        OpenPopup(s, item.popup, hit.index, IsSystemLevel(s, k), ScreenOf(level, hit.index), true, false);
}

void MouseDown(Session& s, POINT pt, bool rightButton)
{
    Hit hit = HitAt(s, pt);
    if (hit.level == -1) {
        if (hit.button >= 0) {
            // A press on a child window's button is only remembered; MouseUp chooses it if the
            // release lands on the same button.
            s.pressedButton = hit.button;
            return;
        }
        if (hit.index < 0) {
            s.done = true;
            return;
        }
        // Pressing the item whose popup is open closes the menu. On a maximised child's icon, a
        // second press within the double-click time also sets `doubleClicked`; the unsigned
        // subtraction stays correct when the tick count wraps.
        if (hit.index == s.barSelected && !s.popups.empty()) {
            DWORD now = GetMessageTime();
            if (s.bar->items[size_t(hit.index)].childSystemMenu && s.lastPressItem == hit.index &&
                now - s.lastPressTime <= GetDoubleClickTime())
                s.doubleClicked = true;
            s.done = true;
            return;
        }
        s.lastPressTime = GetMessageTime();
        s.lastPressItem = hit.index;
        SelectOnBar(s, hit.index, true);
        OpenBarPopup(s, false);
        return;
    }
    // A press outside the menus ends the loop. Loop does not dispatch it, so the window under the
    // pointer doesn't receive that press.
    if (hit.level < 0) {
        s.done = true;
        return;
    }
    (void)rightButton;
    // The item under the press is highlighted; it is chosen on the release.
    MouseMove(s, pt, true);
}

// Releasing over a bar item does nothing, which is why a click leaves its popup open. Releasing
// anywhere forgets the pressed button, so dragging off it cancels the press.
void MouseUp(Session& s, POINT pt)
{
    Hit hit = HitAt(s, pt);
    if (hit.level == -1) {
        if (hit.button >= 0 && hit.button == s.pressedButton) Choose(s, MenuLook::kButtonIds[hit.button]);
        s.pressedButton = -1;
        return;
    }
    s.pressedButton = -1;
    if (hit.level < 0 || hit.index < 0) return;
    Activate(s, size_t(hit.level), hit.index, false);
}

// Moves to the neighbouring bar item, wrapping: from item 0 of 4, a step of -1 selects item 3.
// Whether a popup was open must be read before CloseFrom, as it decides if the next one opens.
void MoveOnBar(Session& s, int step)
{
    if (!s.bar || s.bar->items.empty()) return;
    bool wasOpen = !s.popups.empty();
    int next = FirstChoosable(s.bar, s.barSelected + step, step);
    CloseFrom(s, 0);
    SelectOnBar(s, next, false);
    if (wasOpen) OpenBarPopup(s, true);
}

void KeyDown(Session& s, UINT key, bool repeat)
{
    size_t depth = s.popups.size();
    // Alt with another key (Alt+E, Alt+Shift) is no toggle of the menu bar.
    if (key != VK_MENU && key != VK_F10) s.altInLoop = false;
    switch (key) {
    case VK_ESCAPE:
        // Escape goes back one level at a time. It ends the loop from the bare bar, or when the
        // last popup closes and there is no bar to return to.
        if (depth == 0) {
            s.done = true;
        } else {
            CloseFrom(s, depth - 1);
            if (depth == 1 && !s.bar) s.done = true;
        }
        break;
    case VK_LEFT:
        // In a submenu, Left returns to the parent; in the first popup it moves along the bar, and
        // without a bar it does nothing.
        if (depth >= 2) CloseFrom(s, depth - 1);
        else if (s.bar) MoveOnBar(s, -1);
        break;
    case VK_RIGHT:
        if (depth > 0) {
            Level& level = *s.popups.back();
            // A submenu the mouse opened has nothing chosen yet: Right goes into it.
            if (depth >= 2 && level.selected < 0) {
                SelectInPopup(s, depth - 1, FirstChoosable(level.menu, 0, 1), false);
                break;
            }
            if (level.selected >= 0 && size_t(level.selected) < level.menu->items.size() &&
                level.menu->items[size_t(level.selected)].popup) {
                // Opens the submenu with its first item selected. If the submenu item is disabled
                // nothing opens, and the bar does not move either.
                Activate(s, depth - 1, level.selected, true);
                break;
            }
        }
        // Reached from the bar itself or from a popup item without a submenu, at whatever depth.
        if (s.bar) MoveOnBar(s, 1);
        break;
    case VK_UP:
    case VK_DOWN:
        if (depth == 0) {
            if (s.bar) OpenBarPopup(s, true);
            break;
        } else {
            Level& level = *s.popups.back();
            int step = key == VK_DOWN ? 1 : -1;
            // With nothing selected, Down starts at the first item and Up at -1, which
            // FirstChoosable wraps to the last: index 5 of 6.
            int from = level.selected < 0 ? (step > 0 ? 0 : -1) : level.selected + step;
            SelectInPopup(s, depth - 1, FirstChoosable(level.menu, from, step), false);
        }
        break;
    case VK_RETURN:
        if (depth == 0) {
            if (s.bar) OpenBarPopup(s, true);
        } else if (s.popups.back()->selected >= 0) {
            Activate(s, depth - 1, s.popups.back()->selected, true);
        }
        break;
    case VK_MENU:
        // An Alt held since before the loop (Alt+F, then S with Alt still down) repeats here:
        // that one names the open menu's items.
        if (!repeat) s.altInLoop = s.altHeldInLoop = true;
        break;
    case VK_F10:
        if (!repeat) s.altInLoop = true;
        break;
    default: break;
    }
}

// The first item after `after` (wrapping round) whose mnemonic is c; -1 when none has it.
int FindMnemonic(const Menu* menu, char c, int after = -1)
{
    // Only ASCII letters are folded to upper case before the comparison with MnemonicOf.
    char wanted = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
    const int count = int(menu->items.size());
    // The search ends with `after` itself, so getting `after` back means no other item has the
    // mnemonic. With 3 items and `after` 1, the order is 2, 0, 1; with -1 it is 0, 1, 2.
    for (int step = 1; step <= count; ++step) {
        const int i = ((after + step) % count + count) % count;
        if (!menu->items[size_t(i)].IsSeparator() && MnemonicOf(menu->items[size_t(i)].text) == wanted) return i;
    }
    return -1;
}

void Character(Session& s, WORD c)
{
    // Control characters such as those of Enter and Escape are dropped; KeyDown has handled the
    // keys.
    if (c < 0x20 || c > 0xFF) return;
    // From the bar, and with an Alt pressed in the loop, a letter names a menu of the bar, as
    // Alt+letter does outside the loop; else it names an item of the deepest popup.
    const bool onBar = s.bar && (s.popups.empty() || s.altHeldInLoop);
    Menu* menu = onBar ? s.bar : s.popups.empty() ? nullptr : s.popups.back()->menu;
    if (!menu) return;
    int index = FindMnemonic(menu, char(c));
    // Items sharing a mnemonic: the key only moves the highlight on to the next of them, and
    // Enter chooses, as the system's menus do.
    const bool shared = index >= 0 && FindMnemonic(menu, char(c), index) != index;
    // No item has this mnemonic, so the owner is asked through WM_MENUCHAR. The high word of its
    // answer is the action and the low word an item position: MNC_EXECUTE with 2 goes on below as
    // if the third item's mnemonic had been typed. Other actions or a position out of range only
    // beep.
    if (index < 0) {
        LRESULT answer = Notify(s, WM_MENUCHAR, MAKEWPARAM(c, menu->isPopup ? MF_POPUP : 0),
                                reinterpret_cast<LPARAM>(menu->handle));
        WORD action = HIWORD(answer);
        index = LOWORD(answer);
        if (action == MNC_CLOSE) {
            s.done = true;
            return;
        }
        if ((action != MNC_EXECUTE && action != MNC_SELECT) || size_t(index) >= menu->items.size()) {
            MessageBeep(0);
            return;
        }
        // MNC_SELECT highlights the item without opening or choosing it.
        if (action == MNC_SELECT) {
            if (onBar) {
                CloseFrom(s, 0);
                SelectOnBar(s, index, false);
            } else {
                SelectInPopup(s, s.popups.size() - 1, index, false);
            }
            return;
        }
    }
    if (onBar) {
        SelectOnBar(s, index, false);
        OpenBarPopup(s, true);
        return;
    }
    // The search starts after the current selection, so repeated presses cycle: with matches at 1
    // and 4, the highlight goes from 1 to 4 and back to 1.
    if (shared) {
        SelectInPopup(s, s.popups.size() - 1, FindMnemonic(menu, char(c), s.popups.back()->selected), false);
        return;
    }
    SelectInPopup(s, s.popups.size() - 1, index, false);
    Activate(s, s.popups.size() - 1, index, true);
}

// Covers client and non-client messages alike, as the pointer may be over the owner's frame, where
// the bar lies.
bool IsMouse(UINT message)
{
    return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK);
}

void Loop(Session& s)
{
    pn::user::MessageQueue& queue = pn::user::MessageQueue::Get();
    WindowSystem& system = WindowSystem::Get();
    // With the capture on the owner, mouse messages keep coming here when the pointer is over
    // other windows.
    if (Window* owner = Lookup(s.owner)) system.SetCaptureTo(owner);
    while (!s.done) {
        MSG msg;
        // Before waiting on an empty queue the owner gets WM_ENTERIDLE. Its handler may end the
        // menu, so `done` is tested again; otherwise the wait could block on a finished session.
        if (!queue.Retrieve(&msg, nullptr, 0, 0, PM_REMOVE)) {
            HWND shown = s.popups.empty() ? nullptr : s.popups.back()->window;
            Notify(s, WM_ENTERIDLE, MSGF_MENU, reinterpret_cast<LPARAM>(shown));
            if (s.done) break;
            if (!queue.WaitForMessage(nullptr, 0, 0)) break;
            continue;
        }
        if (msg.message == WM_QUIT) {
            // Posted again so that the message loop outside the menu sees the quit request too.
            PostQuitMessage(int(msg.wParam));
            break;
        }
        if (CallMsgFilterA(&msg, MSGF_MENU)) continue;
        if (IsMouse(msg.message)) {
            // The message's screen position is used instead of lParam, whose coordinates are
            // relative to the client area for some mouse messages and to the screen for others.
            POINT pt = msg.pt;
            s.lastPoint = pt;
            bool rightAsLeft = (s.tpmFlags & TPM_RIGHTBUTTON) != 0;
            switch (msg.message) {
            case WM_MOUSEMOVE:
            case WM_NCMOUSEMOVE: MouseMove(s, pt, (msg.wParam & MK_LBUTTON) != 0); break;
            case WM_LBUTTONDOWN:
            case WM_LBUTTONDBLCLK:
            case WM_NCLBUTTONDOWN:
            case WM_NCLBUTTONDBLCLK: MouseDown(s, pt, false); break;
            case WM_RBUTTONDOWN:
            case WM_RBUTTONDBLCLK:
            case WM_NCRBUTTONDOWN: MouseDown(s, pt, true); break;
            case WM_LBUTTONUP:
            case WM_NCLBUTTONUP: MouseUp(s, pt); break;
            case WM_RBUTTONUP:
            case WM_NCRBUTTONUP:
                // TPM_RIGHTBUTTON matters at the release: without it, the right button can
                // highlight and open items but not choose them.
                if (rightAsLeft) MouseUp(s, pt);
                break;
            default: break;
            }
        } else if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
            // Bit 30 of lParam tells that the key was already down, which marks an automatic
            // repeat.
            KeyDown(s, UINT(msg.wParam), (msg.lParam & (LPARAM(1) << 30)) != 0);
            // A key that ended the menu (Enter, Escape) leaves no character behind for the
            // window the menu belonged to.
            if (!s.done) TranslateMessage(&msg);
        } else if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP) {
            if (msg.wParam == VK_MENU) s.altHeldInLoop = false;
            // Alt (or F10) pressed and released alone leaves the menu bar.
            if ((msg.wParam == VK_MENU || msg.wParam == VK_F10) && s.altInLoop) s.done = true;
        } else if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
            Character(s, WORD(msg.wParam));
        } else {
            // Other messages are dispatched as usual, so painting and timers go on while the menu
            // is open.
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        // Checked after each handled message, since its handling may have destroyed the owner or a
        // menu in use.
        if (!Lookup(s.owner) || !MenusAlive(s)) s.done = true;
    }
}

void Finish(Session& s)
{
    CloseFrom(s, 0);
    if (s.bar) {
        s.barSelected = -1;
        RedrawBar(s);
    }
    WindowSystem& system = WindowSystem::Get();
    // The capture is released only if the owner still has it; another window may have taken it
    // during the loop.
    if (Window* owner = Lookup(s.owner); owner && system.capture == owner) system.SetCaptureTo(nullptr);
    if (!(s.tpmFlags & TPM_NONOTIFY)) {
        // Flags of 0xFFFF with no menu handle tell the owner that the menu has closed. This comes
        // after the popups are gone and before WM_EXITMENULOOP.
        Notify(s, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
        Notify(s, WM_EXITMENULOOP, s.trackPopup ? TRUE : FALSE, 0);
    }
}

// Teardown finishes before the command is posted: with `current` cleared, the handler of that
// command can start another menu. HoldDestroyed ends only after Finish, the last user of the
// session's menu pointers. Returns the chosen identifier, or 0 without a choice.
UINT Run(Session& s, bool postCommand)
{
    current = &s;
    Loop(s);
    Finish(s);
    current = nullptr;
    Menu::HoldDestroyed(false);
    if (s.doubleClicked && Lookup(s.owner))
        PostMessageA(s.owner, WM_NCLBUTTONDBLCLK, HTMENU,
                     MAKELPARAM(WORD(SHORT(s.lastPoint.x)), WORD(SHORT(s.lastPoint.y))));
    if (!s.chose) return 0;
    if (postCommand && Lookup(s.owner)) {
        // A window's own system menu answers with WM_SYSCOMMAND; a choice from a bar session,
        // including a child's buttons, goes out as WM_COMMAND. The cast through SHORT keeps
        // negative screen positions: -10 is packed as 0xFFF6 and reads back as -10.
        if (s.systemRoot && !s.bar)
            PostMessageA(s.owner, WM_SYSCOMMAND, s.chosen, MAKELPARAM(WORD(SHORT(s.lastPoint.x)), WORD(SHORT(s.lastPoint.y))));
        else
            PostMessageA(s.owner, WM_COMMAND, MAKEWPARAM(WORD(s.chosen), 0), 0);
    }
    return s.chosen;
}

// The popup of a window's own system menu, opened below its system box.
void RunSystemMenu(Window* window, bool byKey)
{
    Menu* menu = SystemMenu::For(window->handle, true);
    if (!menu) return;
    Session s;
    s.owner = window->handle;
    s.systemRoot = true;
    // Set before the first message, so that EndLoop called from the owner's handler reaches this
    // session.
    current = &s;
    Menu::HoldDestroyed(true);
    Notify(s, WM_ENTERMENULOOP, FALSE, 0);
    Notify(s, WM_INITMENU, reinterpret_cast<WPARAM>(menu->handle), 0);
    pn::user::NonClient::Layout layout = pn::user::NonClient::LayoutOf(window);
    RECT outer = window->ScreenWindowRect();
    RECT anchor = pn::user::Offset(layout.sysMenuBox, outer.left, outer.top);
    // A minimised window or one without a system box gets an empty anchor at its top left corner.
    if (window->IsIconic() || pn::user::Width(anchor) <= 0) anchor = RECT{outer.left, outer.top, outer.left, outer.top};
    // A failed opening still goes through Run, so the owner gets WM_EXITMENULOOP for its
    // WM_ENTERMENULOOP and the global state is reset.
    if (!s.done && !OpenPopup(s, menu, 0, true, anchor, false, byKey)) s.done = true;
    Run(s, true);
}

}  // namespace

// The layout is relative to the window, so its screen origin is added: a bar at (4, 23) in a
// window at (100, 50) starts at (104, 73). Without a window or a bar the result is empty.
RECT MenuTracker::BarOnScreen(HWND hwnd)
{
    Window* window = Lookup(hwnd);
    if (!window || !pn::user::NonClient::HasMenuBar(window)) return RECT{};
    RECT outer = window->ScreenWindowRect();
    return pn::user::Offset(pn::user::NonClient::LayoutOf(window).menuBar, outer.left, outer.top);
}

bool MenuTracker::InLoop() { return current != nullptr; }

// Only raises the flag; the popups are still open on return and close when the loop gets back to
// its test.
void MenuTracker::EndLoop()
{
    if (current) current->done = true;
}

int MenuTracker::BarHighlight(HWND hwnd) { return current && current->barWindow == hwnd ? current->barSelected : -1; }

HWND MenuTracker::PopupWindowOf(const Menu* menu)
{
    if (!current) return nullptr;
    for (auto& level : current->popups)
        if (level->menu == menu) return level->window;
    return nullptr;
}

// Gives the item's screen rectangle, from an open popup if the menu is shown as one, else from the
// window's bar. For a menu that is neither, it returns false and leaves `out` alone.
bool MenuTracker::ItemRect(HWND hwnd, Menu* menu, int position, RECT* out)
{
    if (!menu || position < 0 || size_t(position) >= menu->items.size()) return false;
    if (current)
        for (auto& level : current->popups)
            if (level->menu == menu) {
                *out = ScreenOf(*level, position);
                return true;
            }
    Window* window = Lookup(hwnd);
    if (!window || window->menu != menu->handle) return false;
    MenuLook::BarLayout layout = MenuLook::LayoutBar(menu, BarOnScreen(hwnd));
    *out = layout.items[size_t(position)];
    return true;
}

void MenuTracker::RunForWindow(HWND hwnd, WPARAM command, LPARAM lParam)
{
    if (current) return;
    Window* window = Lookup(hwnd);
    if (!window) return;
    // The low four bits of the command carry a hit-test code: 0xF093 splits into SC_MOUSEMENU
    // (0xF090) and HTSYSMENU (3).
    UINT kind = UINT(command & 0xFFF0);
    int hit = int(command & 0x000F);
    if (kind == SC_MOUSEMENU && hit == HTSYSMENU) {
        RunSystemMenu(window, false);
        return;
    }
    if (kind == SC_KEYMENU && window->IsChild()) {
        // A child's own system menu answers Alt+"-"; every other key goes to its top-level window.
        if (lParam == '-' && (window->style & WS_SYSMENU)) {
            RunSystemMenu(window, true);
            return;
        }
        window = window->TopLevel();
        if (!window || window->IsDesktop()) return;
    }
    // Alt+Space is settled before the bar is looked at, so it works with and without one.
    if (kind == SC_KEYMENU && lParam == ' ') {
        if (window->style & WS_SYSMENU) RunSystemMenu(window, true);
        return;
    }
    Menu* bar = pn::user::NonClient::HasMenuBar(window) ? Menu::FromHandle(window->menu) : nullptr;
    if (!bar) {
        // Without a bar, Alt alone opens the system menu, and a letter has nothing to name, so it
        // beeps.
        if (kind == SC_KEYMENU && lParam == 0 && (window->style & WS_SYSMENU)) RunSystemMenu(window, true);
        else if (kind == SC_KEYMENU && lParam != 0) MessageBeep(0);
        return;
    }
    int mnemonicIndex = -1;
    // The mnemonic is looked up before the session starts, so an unknown letter beeps without the
    // owner seeing WM_ENTERMENULOOP. Alt+"-" names the first item when that is a maximised child's
    // system menu.
    if (kind == SC_KEYMENU && lParam != 0) {
        bool childMenu = lParam == '-' && !bar->items.empty() && bar->items[0].childSystemMenu;
        mnemonicIndex = childMenu ? 0 : (lParam >= 0x20 && lParam <= 0xFF) ? FindMnemonic(bar, char(lParam)) : -1;
        if (mnemonicIndex < 0) {
            MessageBeep(0);
            return;
        }
    }
    Session s;
    s.owner = window->handle;
    s.barWindow = window->handle;
    s.bar = bar;
    current = &s;
    Menu::HoldDestroyed(true);
    Notify(s, WM_ENTERMENULOOP, FALSE, 0);
    Notify(s, WM_INITMENU, reinterpret_cast<WPARAM>(bar->handle), 0);
    // The owner may have destroyed or replaced its bar while handling the two messages above; the
    // session then ends through Run.
    if (!s.done && Menu::FromHandle(bar->handle) && window->menu == bar->handle) {
        if (kind == SC_MOUSEMENU) {
            // The press that led to the command is replayed as the session's first one, with
            // lParam holding its screen position.
            MouseDown(s, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, false);
        } else if (lParam == 0) {
            // Alt alone highlights the first item and opens nothing.
            SelectOnBar(s, FirstChoosable(bar, 0, 1), false);
        } else {
            int index = mnemonicIndex;
            // The index was found before the owner could edit the bar, so it is checked against
            // the present item count.
            if (size_t(index) >= bar->items.size()) {
                s.done = true;
            } else {
                SelectOnBar(s, index, false);
                OpenBarPopup(s, true);
                // A bar item that is a plain command has no popup to open, so its mnemonic chooses
                // it at once.
                if (s.popups.empty() && bar->items[size_t(index)].IsChoosable() && !bar->items[size_t(index)].popup)
                    Choose(s, bar->items[size_t(index)].id);
            }
        }
    } else {
        s.done = true;
    }
    Run(s, true);
}

UINT MenuTracker::TrackPopup(Menu* menu, UINT flags, POINT at, HWND owner)
{
    if (current || !menu || !Lookup(owner)) return 0;
    Session s;
    s.owner = owner;
    s.trackPopup = true;
    s.tpmFlags = flags;
    // A system menu shown this way is still answered with WM_SYSCOMMAND.
    s.systemRoot = menu->systemOwner != nullptr;
    current = &s;
    Menu::HoldDestroyed(true);
    if (!(flags & TPM_NONOTIFY)) {
        Notify(s, WM_ENTERMENULOOP, TRUE, 0);
        Notify(s, WM_INITMENU, reinterpret_cast<WPARAM>(menu->handle), 0);
    }
    // The anchor is an empty rectangle at the point, so the popup hangs from it or, lacking room,
    // ends at it. The index -1 marks it as the popup the alignment flags apply to.
    if (s.done || !OpenPopup(s, menu, -1, s.systemRoot, RECT{at.x, at.y, at.x, at.y}, false, false)) s.done = true;
    // With TPM_RETURNCMD the choice is only returned; otherwise it is posted to the owner as well.
    return Run(s, !(flags & TPM_RETURNCMD));
}

}  // namespace pn::menus
