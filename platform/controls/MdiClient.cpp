/*
 * Implements the MDI client window together with the default procedures for its frame and
 * children. One MdiClient per client window, found through a map by handle, keeps the children in
 * creation order, which sets their ids and menu numbers; stepping and arranging use the z-order of
 * the client's window list instead. WM_MDI messages arrive at WndProc, DefMDIChildProcA reports a
 * child's size, title, focus and end, and DefFrameProcA passes on menu choices and frame changes.
 * Activate and Forget keep the active child, the focus and the window menu in step, while
 * ChildSized does so for the maximised child, the frame's menu bar and its title.
 */
#include "platform/controls/MdiClient.h"

#include "platform/menus/Menu.h"
#include "platform/menus/SystemMenu.h"
#include "platform/user/NonClient.h"
#include "platform/user/WindowClass.h"
#include "platform/user/WindowSystem.h"
#include "platform/win32/Dialogs.h"
#include "platform/win32/Strings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>

namespace pn::controls {

namespace {

using pn::menus::Menu;
using pn::menus::MenuItem;
using pn::user::Window;
using pn::user::WindowSystem;

constexpr const char* kClassName = "mdiclient";
constexpr int kListedWindows = 9;
constexpr int kIconWidth = 160;
constexpr int kIconHeight = 27;  // a caption and two frames

std::unordered_map<HWND, MdiClient*>& Clients()
{
    // The map is never freed, so it can still be used while static objects are being destroyed at
    // exit.
    static auto& clients = *new std::unordered_map<HWND, MdiClient*>;
    return clients;
}

Window* Lookup(HWND hwnd) { return WindowSystem::Get().FromHandle(hwnd); }

int CascadeStep() { return GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME); }

// The extended style alone is not enough: the parent must also be a registered client.
bool IsMdiChild(const Window* window)
{
    return window && (window->exStyle & WS_EX_MDICHILD) && window->parent && window->parent->windowClass &&
           Clients().count(window->parent->handle);
}

constexpr int kMoreList = 1000;

// The list of every child, offered by the window menu's last entry when there are more than nine.
const PnDialogItem kMoreItems[] = {
    {"listbox", kMoreList, "", WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY, 7, 7, 150, 80, 0},
    {"button", IDOK, "○了解", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 51, 93, 50, 14, 0},
    {"button", IDCANCEL, "×取消", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 107, 93, 50, 14, 0},
};
const PnDialogTemplate kMoreTemplate = {"PnMdiMoreWindows", "ウィンドウの選択", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                                        0, 0, 0, 164, 114, "ＭＳ Ｐゴシック", 9, nullptr, nullptr, kMoreItems, 3};

// The dialog's result is the handle of the chosen child, or 0 for cancel or no selection.
INT_PTR MoreWindowsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        auto* state = reinterpret_cast<MdiClient*>(lParam);
        HWND list = GetDlgItem(dialog, kMoreList);
        for (HWND child : state->children) {
            char title[256] = "";
            GetWindowTextA(child, title, int(sizeof(title)));
            auto index = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(title));
            // The handle travels as item data, so reading the choice back does not depend on the
            // order of the list or on unique titles.
            SendMessageA(list, LB_SETITEMDATA, WPARAM(index), reinterpret_cast<LPARAM>(child));
            if (child == state->active) SendMessageA(list, LB_SETCURSEL, WPARAM(index), 0);
        }
        return TRUE;
    }
    case WM_COMMAND: {
        UINT id = LOWORD(wParam);
        if (id == IDCANCEL) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        if (id == IDOK || (id == kMoreList && HIWORD(wParam) == LBN_DBLCLK)) {
            HWND list = GetDlgItem(dialog, kMoreList);
            auto index = SendMessageA(list, LB_GETCURSEL, 0, 0);
            EndDialog(dialog, index < 0 ? 0 : SendMessageA(list, LB_GETITEMDATA, WPARAM(index), 0));
            return TRUE;
        }
        return FALSE;
    }
    default: return FALSE;
    }
}

}  // namespace

void MdiClient::ChooseFromAll()
{
    // The template is registered on the first call only, and its result is kept for later ones.
    static bool registered = PnRegisterDialogTemplate(&kMoreTemplate) != FALSE;
    if (!registered) return;
    // The dialog runs its own message loop, during which the client and this object may go. The
    // handle is therefore kept in a local and looked up again before any member is used.
    HWND client = this->client;
    INT_PTR chosen = DialogBoxParamA(nullptr, kMoreTemplate.name, frame, &MoreWindowsProc, reinterpret_cast<LPARAM>(this));
    MdiClient* state = OfClient(client);
    auto child = reinterpret_cast<HWND>(chosen);
    // The state is compared first, then the child, which may have been closed while the dialog was
    // open.
    if (chosen <= 0 || state != this || OfChild(child) != this) return;
    if (IsIconic(child)) ShowWindow(child, SW_RESTORE);
    Activate(child);
}

void MdiClient::RegisterClass()
{
    WNDCLASSA description{};
    description.style = CS_GLOBALCLASS;
    description.lpfnWndProc = &MdiClient::WndProc;
    // Room for the pointer that WM_NCCREATE stores at offset 0.
    description.cbWndExtra = int(sizeof(void*));
    description.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // A class brush may be a system colour index plus one in place of a real brush handle.
    description.hbrBackground = reinterpret_cast<HBRUSH>(uintptr_t(COLOR_APPWORKSPACE + 1));
    description.lpszClassName = kClassName;
    RegisterClassA(&description);
}

MdiClient* MdiClient::OfClient(HWND client)
{
    auto it = Clients().find(client);
    return it == Clients().end() ? nullptr : it->second;
}

// Recognises direct children of a client only; a control inside an MDI child gives null.
MdiClient* MdiClient::OfChild(HWND child)
{
    Window* window = Lookup(child);
    if (!window || !window->parent) return nullptr;
    MdiClient* state = OfClient(window->parent->handle);
    return state && (window->exStyle & WS_EX_MDICHILD) ? state : nullptr;
}

// Climbs from the pressed window to the nearest MDI child, so a press on a control activates the
// child that holds it.
void MdiClient::ActivateChildOf(HWND pressed)
{
    for (Window* window = Lookup(pressed); window && window->parent; window = window->parent) {
        if (!IsMdiChild(window)) continue;
        MdiClient* state = OfClient(window->parent->handle);
        if (state->active != window->handle) state->Activate(window->handle);
        return;
    }
}

// Makes a child the active one, or none for null: the old child is told first, then the new one is
// maximised if needed, raised, told and given the focus. Every message sent here can run code that
// destroys a window or activates another, hence the repeated checks.
void MdiClient::Activate(HWND child)
{
    Window* target = Lookup(child);
    if (child && (!target || !IsMdiChild(target) || target->parent->handle != client)) return;
    Window* clientWindow = Lookup(client);
    if (!clientWindow) return;
    WindowSystem& system = WindowSystem::Get();
    // Focus moves only when the frame is the active top-level window; otherwise the switch happens
    // without taking input from another window.
    bool frameActive = system.active && system.active == clientWindow->TopLevel();
    if (child == active) {
        // The child is already active, so it gets the focus only if that lies outside it. A
        // control inside it keeps the focus.
        if (child && frameActive && !(system.focus && (system.focus == target || target->IsAncestorOf(system.focus))))
            SetFocus(child);
        return;
    }
    HWND old = active;
    // Read before any message goes out, because the old child is restored further down.
    bool moveMaximised = old && IsZoomed(old) && child;
    // Set before the messages, so that handlers asking for the active child see the new one and a
    // nested call for the same child returns early.
    active = child;
    if (old && IsWindow(old)) {
        SendMessageA(old, WM_NCACTIVATE, FALSE, 0);
        SendMessageA(old, WM_MDIACTIVATE, WPARAM(old), LPARAM(child));
    }
    if (child && IsWindow(child) && active == child) {
        // The maximised state goes with the activation.
        if (moveMaximised && !IsZoomed(child)) ShowWindow(child, SW_SHOWMAXIMIZED);
        // Restored only after the new child is maximised. ChildSized by then has the new child as
        // maximised and ignores the old one's restore; the other way round the frame would lose
        // its menu item and title in between.
        if (moveMaximised && IsWindow(old) && IsZoomed(old)) ShowWindow(old, SW_RESTORE);
        // Raising the child also puts it first in the order that Next, Cascade and Tile work from.
        SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        // In an inactive frame the child's caption stays inactive too; DefFrameProcA passes
        // WM_NCACTIVATE on when the frame changes.
        SendMessageA(child, WM_NCACTIVATE, frameActive ? TRUE : FALSE, 0);
        SendMessageA(child, WM_MDIACTIVATE, WPARAM(old), LPARAM(child));
        if (frameActive && active == child && IsWindow(child)) {
            Window* focus = system.focus;
            if (!(focus && (focus == target || target->IsAncestorOf(focus)))) SetFocus(child);
        }
    } else if (!child && frameActive) {
        Window* focus = system.focus;
        if (!focus || focus->IsChild()) SetFocus(client);
    }
    UpdateWindowMenu();
}

// Creates a child with the styles every MDI child gets, fills in default position and size, lists
// it and activates it. Null is returned also when activation ended with the child destroyed.
HWND MdiClient::Create(const MDICREATESTRUCTA* cs)
{
    if (!cs || !cs->szClass) return nullptr;
    Window* clientWindow = Lookup(client);
    if (!clientWindow) return nullptr;
    // WS_POPUP is taken out because it cannot be combined with WS_CHILD.
    DWORD style = (cs->style & ~DWORD(WS_POPUP)) | WS_CHILD | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU |
                  WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_VISIBLE;
    // While the active child is maximised, a new one starts maximised as well.
    if (active && IsZoomed(active)) style = (style | WS_MAXIMIZE) & ~DWORD(WS_MINIMIZE);
    if ((style & WS_MAXIMIZE) && (style & WS_MINIMIZE)) style &= ~DWORD(WS_MINIMIZE);
    RECT area = clientWindow->ClientArea();
    int x = cs->x, y = cs->y, cx = cs->cx, cy = cs->cy;
    // Only x is tested: a default x sets y too, and below a default cx sets cy.
    if (x == CW_USEDEFAULT) {
        int step = CascadeStep();
        // The slots cover a quarter of the client's height. With height 400 and step 25 there are
        // 4, so new children start at 0, 25, 50, 75 and then at 0 again.
        int slots = std::max(1, (pn::user::Height(area) / 4) / std::max(step, 1));
        int slot = cascadeSlot++ % slots;
        x = y = slot * step;
    }
    if (cx == CW_USEDEFAULT) {
        cx = pn::user::Width(area) * 3 / 4;
        cy = pn::user::Height(area) * 3 / 4;
    }
    // The id is the child's future place in the list, counted from the first child id.
    UINT id = firstChildId + UINT(children.size());
    HWND child = CreateWindowExA(WS_EX_MDICHILD, cs->szClass, cs->szTitle, style, x, y, cx, cy, client,
                                 reinterpret_cast<HMENU>(uintptr_t(id)), reinterpret_cast<HINSTANCE>(cs->hOwner),
                                 const_cast<MDICREATESTRUCTA*>(cs));
    if (!child || !IsWindow(client)) return nullptr;
    children.push_back(child);
    Activate(child);
    return IsWindow(child) ? child : nullptr;
}

// Takes a child out of all records and picks a successor. It can run twice for one child, from
// DestroyChild and then from WM_DESTROY; the second time the child is no longer listed and nothing
// happens.
void MdiClient::Forget(HWND child)
{
    auto it = std::find(children.begin(), children.end(), child);
    if (it == children.end()) return;
    Window* clientWindow = Lookup(client);
    // While the client itself is being destroyed, no sibling is activated and the menu is not
    // rebuilt.
    bool clientGoing = !clientWindow || clientWindow->destroying;
    bool wasMaximised = maximised == child;
    if (wasMaximised) {
        RemoveChildItems();
        // Cleared before the title update, which takes a null here as the sign to put the frame's
        // own title back.
        maximised = nullptr;
        UpdateFrameTitle();
    }
    // DefFrameProcA turns an id back into a list position. If ids 100, 101 and 102 lose the middle
    // one, the last child must become 101.
    children.erase(it);
    // Ids stay contiguous from the first child id.
    for (size_t i = 0; i < children.size(); ++i)
        if (Window* w = Lookup(children[i])) w->menu = reinterpret_cast<HMENU>(uintptr_t(firstChildId + i));
    if (active == child) {
        // Cleared first, so that Activate sends the leaving child no more activation messages.
        active = nullptr;
        HWND next = nullptr;
        if (!clientGoing)
            for (Window* sibling : clientWindow->children)
                if (sibling->handle != child && IsMdiChild(sibling) && sibling->IsVisible() && !sibling->destroying) {
                    next = sibling->handle;
                    break;
                }
        if (next) {
            Activate(next);
            // Activate had no old child to compare with, so the maximised state has to be handed
            // on here.
            if (wasMaximised && IsWindow(next) && !IsZoomed(next)) ShowWindow(next, SW_SHOWMAXIMIZED);
        } else if (!clientGoing) {
            Activate(nullptr);
        }
    }
    if (!clientGoing) UpdateWindowMenu();
}

// Forgetting comes before destroying, so the successor is already active when the window goes.
// Handles that are not listed are ignored.
void MdiClient::DestroyChild(HWND child)
{
    if (std::find(children.begin(), children.end(), child) == children.end()) return;
    Forget(child);
    DestroyWindow(child);
}

// Gives the visible children from the top of the z-order down, not in creation order.
std::vector<HWND> MdiClient::Arrangeable(bool includeIconic) const
{
    std::vector<HWND> out;
    Window* clientWindow = Lookup(client);
    if (!clientWindow) return out;
    for (Window* child : clientWindow->children)
        if (IsMdiChild(child) && child->IsVisible() && (includeIconic || !child->IsIconic())) out.push_back(child->handle);
    return out;
}

void MdiClient::Next(HWND from, bool previous)
{
    if (!from) from = active;
    std::vector<HWND> order;
    for (HWND h : Arrangeable(true))
        if (IsWindowEnabled(h)) order.push_back(h);
    // A single window is worth a step only if it is not the one being left.
    if (order.size() < 2 && !(order.size() == 1 && order[0] != from)) return;
    HWND target;
    if (previous) {
        // Stepping back takes the bottom window, where a forward step put the one it left. From A,
        // B, C forward gives B, C, A, and back gives A, B, C again.
        target = order.back();
        if (target == from) return;
    } else {
        auto it = std::find(order.begin(), order.end(), from);
        // From the last window, or from one not in the order, the step goes to the front one.
        target = (it == order.end() || it + 1 == order.end()) ? order.front() : *(it + 1);
        if (target == from) return;
    }
    Activate(target);
    // Stepping forward sends the window left to the back, so that repeated steps visit each.
    if (!previous && IsWindow(from)) SetWindowPos(from, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Leaves one row free at the bottom as soon as any child is minimised, however many there are.
RECT MdiClient::ArrangeArea() const
{
    Window* clientWindow = Lookup(client);
    if (!clientWindow) return RECT{};
    RECT area = clientWindow->ClientArea();
    for (HWND h : Arrangeable(true))
        if (IsIconic(h)) {
            area.bottom -= kIconHeight;
            break;
        }
    return area;
}

void MdiClient::Cascade()
{
    // Restoring comes first: it takes the child's menu item and title off the frame, and its
    // window can then be placed like the others.
    if (maximised && IsWindow(maximised)) ShowWindow(maximised, SW_RESTORE);
    std::vector<HWND> windows = Arrangeable(false);
    if (windows.empty()) return;
    RECT area = ArrangeArea();
    int step = CascadeStep();
    int n = int(windows.size());
    // Each window gives up one step per other window but keeps at least half the area. In 800 by
    // 600 with step 25, four windows become 725 by 525.
    int width = std::max(pn::user::Width(area) - step * (n - 1), pn::user::Width(area) / 2);
    int height = std::max(pn::user::Height(area) - step * (n - 1), pn::user::Height(area) / 2);
    // Counts the offsets that still fit before the cascade starts over at the top-left. In the
    // same area, 30 windows are 400 by 300, and the smaller of 16 and 12 plus one gives 13.
    int slots = std::max(1, std::min((pn::user::Width(area) - width) / step, (pn::user::Height(area) - height) / step) + 1);
    // The bottom of the z-order goes to the top-left, the active window ends in front.
    for (int i = 0; i < n; ++i) {
        HWND h = windows[size_t(n - 1 - i)];
        int offset = (i % slots) * step;
        SetWindowPos(h, nullptr, area.left + offset, area.top + offset, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void MdiClient::Tile(UINT how)
{
    if (maximised && IsWindow(maximised)) ShowWindow(maximised, SW_RESTORE);
    std::vector<HWND> windows = Arrangeable(false);
    if (how & MDITILE_SKIPDISABLED)
        windows.erase(std::remove_if(windows.begin(), windows.end(), [](HWND h) { return !IsWindowEnabled(h); }),
                      windows.end());
    if (windows.empty()) return;
    RECT area = ArrangeArea();
    int n = int(windows.size());
    bool horizontal = (how & MDITILE_HORIZONTAL) != 0;
    // The number of lines is the square root of the count rounded up, and the last lines take the
    // surplus. Five windows make three lines holding 1, 2 and 2.
    int lines = std::max(1, int(std::ceil(std::sqrt(double(n)))));
    int perLine = n / lines, extra = n % lines;
    // Lines are rows when tiling horizontally and columns otherwise; across runs over the lines,
    // along runs within one.
    int across = horizontal ? pn::user::Height(area) : pn::user::Width(area);
    int along = horizontal ? pn::user::Width(area) : pn::user::Height(area);
    size_t next = 0;
    for (int line = 0; line < lines; ++line) {
        int count = perLine + (line >= lines - extra ? 1 : 0);
        // Multiplying before dividing makes neighbours share an edge and fills the area to its
        // end: 100 over 3 lines is cut at 0, 33, 66 and 100.
        int lineStart = across * line / lines, lineEnd = across * (line + 1) / lines;
        for (int k = 0; k < count && next < windows.size(); ++k, ++next) {
            int start = along * k / count, end = along * (k + 1) / count;
            RECT r = horizontal ? RECT{area.left + start, area.top + lineStart, area.left + end, area.top + lineEnd}
                                : RECT{area.left + lineStart, area.top + start, area.left + lineEnd, area.top + end};
            SetWindowPos(windows[next], nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
}

// Lines up minimised children from the bottom-left, filling a row before starting the one above.
// In a client 500 wide three fit in a row, so the fifth sits at x 160 and 54 above the bottom.
void MdiClient::ArrangeIcons()
{
    Window* clientWindow = Lookup(client);
    if (!clientWindow) return;
    RECT area = clientWindow->ClientArea();
    int slot = 0;
    for (HWND h : Arrangeable(true)) {
        if (!IsIconic(h)) continue;
        int perRow = std::max(1, pn::user::Width(area) / kIconWidth);
        int x = area.left + (slot % perRow) * kIconWidth;
        int y = area.bottom - (slot / perRow + 1) * kIconHeight;
        SetWindowPos(h, nullptr, x, y, kIconWidth, kIconHeight, SWP_NOZORDER | SWP_NOACTIVATE);
        ++slot;
    }
}

// Removes the first run of items whose ids belong to the window list. It must run before the
// window menu is exchanged, as it works on the current one.
void MdiClient::ClearWindowList()
{
    Menu* menu = Menu::FromHandle(windowMenu);
    if (!menu) return;
    auto listed = [&](const MenuItem& item) {
        // The upper bound is included, because the entry for more windows uses the id right after
        // the nine listed ones.
        return !item.popup && !item.IsSeparator() && item.id >= firstChildId && item.id <= firstChildId + kListedWindows;
    };
    for (size_t i = 0; i < menu->items.size(); ++i) {
        if (!listed(menu->items[i])) continue;
        size_t start = i;
        // A separator goes only if UpdateWindowMenu put one in, so one that belongs to the menu
        // itself stays.
        if (listSeparator && i > 0 && menu->items[i - 1].IsSeparator()) start = i - 1;
        size_t end = i;
        while (end < menu->items.size() && listed(menu->items[end])) ++end;
        menu->items.erase(menu->items.begin() + long(start), menu->items.begin() + long(end));
        break;
    }
    listSeparator = false;
}

// Rebuilds the list from nothing on each change of title, activation or children, always at the
// end of the menu.
void MdiClient::UpdateWindowMenu()
{
    ClearWindowList();
    Menu* menu = Menu::FromHandle(windowMenu);
    if (!menu || children.empty()) return;
    MenuItem separator;
    separator.flags = MF_SEPARATOR;
    menu->items.push_back(separator);
    listSeparator = true;
    for (size_t i = 0; i < children.size() && i < size_t(kListedWindows); ++i) {
        char title[80] = "";
        // The title is cut to 71 bytes, which leaves room in the label for the number before it.
        GetWindowTextA(children[i], title, int(sizeof(title)) - 8);
        char label[96];
        // The ampersand makes the digit the access key, so the first child appears as "1" and its
        // title.
        wnsprintfA(label, int(sizeof(label)), "&%d %s", int(i + 1), title);
        MenuItem item;
        item.id = firstChildId + UINT(i);
        item.text = label;
        if (children[i] == active) item.flags |= MF_CHECKED;
        menu->items.push_back(item);
    }
    if (children.size() > size_t(kListedWindows)) {
        MenuItem more;
        // DefFrameProcA answers this id with ChooseFromAll.
        more.id = firstChildId + kListedWindows;
        more.text = "その他のウィンドウ(&M)...";
        menu->items.push_back(more);
    }
}

// Puts the child's system menu in front of the frame's bar as a popup. A frame without a menu gets
// nothing.
void MdiClient::InsertChildItems(HWND child)
{
    Menu* bar = Menu::FromHandle(GetMenu(frame));
    Menu* system = pn::menus::SystemMenu::For(child, true);
    if (!bar || !system) return;
    MenuItem item;
    item.popup = system;
    item.childSystemMenu = true;
    bar->items.insert(bar->items.begin(), item);
    bar->maximisedChild = child;
    // The bar is remembered by handle, so removal finds the right one even if the frame has
    // another menu by then.
    barWithChildItems = bar->handle;
    DrawMenuBar(frame);
}

void MdiClient::RemoveChildItems()
{
    Menu* bar = Menu::FromHandle(barWithChildItems);
    barWithChildItems = nullptr;
    if (!bar) return;
    // Only an item marked as the child's is erased; anything else at the front belongs to the menu
    // itself.
    if (!bar->items.empty() && bar->items.front().childSystemMenu) bar->items.erase(bar->items.begin());
    bar->maximisedChild = nullptr;
    DrawMenuBar(frame);
}

void MdiClient::UpdateFrameTitle()
{
    Window* frameWindow = Lookup(frame);
    if (!frameWindow) return;
    if (maximised && IsWindow(maximised)) {
        // The frame's own title is saved once, before the first combined caption. Saving again
        // when another child is maximised would store "Editor - [a.txt]" as the title.
        if (!titleSaved) {
            frameTitle = frameWindow->text;
            titleSaved = true;
        }
        char childTitle[256] = "";
        GetWindowTextA(maximised, childTitle, int(sizeof(childTitle)));
        std::string caption = frameTitle + " - [" + childTitle + "]";
        // Goes straight to DefWindowProcA: sent to the frame, WM_SETTEXT would reach DefFrameProcA
        // and be taken for a new title of its own.
        DefWindowProcA(frame, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(caption.c_str()));
    } else if (titleSaved) {
        titleSaved = false;
        DefWindowProcA(frame, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(frameTitle.c_str()));
    }
}

void MdiClient::FrameRetitled(LPCSTR text)
{
    frameTitle = text ? text : "";
    UpdateFrameTitle();
}

void MdiClient::ChildRetitled(HWND child)
{
    UpdateWindowMenu();
    if (child == maximised) UpdateFrameTitle();
}

// A maximised child fills the client with its frame and caption outside of it.
void MdiClient::FitMaximised()
{
    Window* window = Lookup(maximised);
    Window* clientWindow = Lookup(client);
    if (!window || !clientWindow || !window->IsZoomed()) return;
    RECT area = clientWindow->ClientArea();
    // Lays out a trial window of 400 by 400 to learn the frame's thickness. If its client runs
    // from 4, 23 to 396, 396, the child extends 4 beyond the client at the left, right and bottom
    // and 23 at the top. Scroll bars are left out so that they stay in view.
    pn::user::NonClient::Layout layout =
        pn::user::NonClient::LayoutFor(window->style & ~DWORD(WS_VSCROLL | WS_HSCROLL), window->exStyle, false, 400, 400);
    RECT wanted{area.left - layout.client.left, area.top - layout.client.top,
                area.right + (400 - layout.client.right), area.bottom + (400 - layout.client.bottom)};
    // The move below can send WM_SIZE, which leads back here through ChildSized; stopping when the
    // position is right ends that circle.
    if (wanted.left == window->windowRect.left && wanted.top == window->windowRect.top &&
        wanted.right == window->windowRect.right && wanted.bottom == window->windowRect.bottom)
        return;
    SetWindowPos(maximised, nullptr, wanted.left, wanted.top, wanted.right - wanted.left, wanted.bottom - wanted.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void MdiClient::ChildSized(HWND child, WPARAM type)
{
    if (type == SIZE_MAXIMIZED) {
        if (maximised != child) {
            // Another child takes over, so the old one's menu item leaves the bar before the new
            // one goes in.
            if (maximised) RemoveChildItems();
            maximised = child;
            InsertChildItems(child);
            UpdateFrameTitle();
        }
        // Outside the test above, so a child that is already listed as maximised is fitted again
        // too.
        FitMaximised();
    } else if (maximised == child && (type == SIZE_RESTORED || type == SIZE_MINIMIZED)) {
        RemoveChildItems();
        maximised = nullptr;
        UpdateFrameTitle();
    }
}

// A null handle leaves that menu as it is, and the frame's previous menu is returned.
HMENU MdiClient::SetMenus(HMENU frameMenu, HMENU newWindowMenu)
{
    HMENU old = GetMenu(frame);
    if (frameMenu && frameMenu != old) {
        // The child's item is taken off before the exchange, so the old menu goes back without it,
        // and is then put on the new bar.
        if (maximised) RemoveChildItems();
        SetMenu(frame, frameMenu);
        if (maximised) InsertChildItems(maximised);
    }
    if (newWindowMenu && newWindowMenu != windowMenu) {
        ClearWindowList();
        windowMenu = newWindowMenu;
        UpdateWindowMenu();
    }
    return old;
}

LRESULT MdiClient::WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null during WM_NCCREATE, since the state is only made there.
    MdiClient* state = OfClient(hwnd);
    switch (message) {
    case WM_NCCREATE: {
        // The client's scroll bars are not shown: the children are kept inside it.
        if (Window* window = Lookup(hwnd)) window->style &= ~DWORD(WS_VSCROLL | WS_HSCROLL);
        auto* created = new MdiClient;
        created->client = hwnd;
        created->frame = GetParent(hwnd);
        auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        // Without creation data the client works with no window menu.
        if (create && create->lpCreateParams) {
            auto* params = static_cast<const CLIENTCREATESTRUCT*>(create->lpCreateParams);
            created->windowMenu = params->hWindowMenu;
            created->firstChildId = params->idFirstChild;
        }
        Clients()[hwnd] = created;
        SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(created));
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    case WM_NCDESTROY:
        if (state) {
            // The window menu can outlive the client, and Forget leaves the list alone while the
            // client is being destroyed, so the entries are removed here.
            state->ClearWindowList();
            Clients().erase(hwnd);
            delete state;
        }
        return 0;
    default: break;
    }
    if (!state) return DefWindowProcA(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_MDICREATE: return reinterpret_cast<LRESULT>(state->Create(reinterpret_cast<const MDICREATESTRUCTA*>(lParam)));
    case WM_MDIDESTROY: state->DestroyChild(reinterpret_cast<HWND>(wParam)); return 0;
    case WM_MDIACTIVATE: {
        auto child = reinterpret_cast<HWND>(wParam);
        // A handle that is not a child of this client is ignored, null included.
        if (OfChild(child) == state) state->Activate(child);
        return 0;
    }
    case WM_MDIGETACTIVE:
        if (lParam) *reinterpret_cast<BOOL*>(lParam) = state->active && IsZoomed(state->active) ? TRUE : FALSE;
        return reinterpret_cast<LRESULT>(state->active);
    case WM_MDINEXT: state->Next(reinterpret_cast<HWND>(wParam), lParam != 0); return 0;
    case WM_MDIMAXIMIZE: {
        auto child = reinterpret_cast<HWND>(wParam);
        if (OfChild(child) != state) return 0;
        ShowWindow(child, SW_SHOWMAXIMIZED);
        state->Activate(child);
        return 0;
    }
    case WM_MDIRESTORE: {
        auto child = reinterpret_cast<HWND>(wParam);
        if (OfChild(child) == state) ShowWindow(child, SW_RESTORE);
        return 0;
    }
    case WM_MDICASCADE: state->Cascade(); return TRUE;
    case WM_MDITILE: state->Tile(UINT(wParam)); return TRUE;
    case WM_MDIICONARRANGE: state->ArrangeIcons(); return 0;
    case WM_MDISETMENU:
        return reinterpret_cast<LRESULT>(state->SetMenus(reinterpret_cast<HMENU>(wParam), reinterpret_cast<HMENU>(lParam)));
    case WM_MDIREFRESHMENU: state->UpdateWindowMenu(); return reinterpret_cast<LRESULT>(GetMenu(state->frame));
    case WM_SETFOCUS:
        // The client passes the focus on to the active child but keeps it if that child is
        // minimised.
        if (state->active && IsWindow(state->active) && !IsIconic(state->active)) SetFocus(state->active);
        return 0;
    case WM_SIZE:
        if (state->maximised) state->FitMaximised();
        return 0;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

}  // namespace pn::controls

using pn::controls::MdiClient;

// Default handling for a frame; without a known client it is plain DefWindowProcA. Cases that
// break still get the default handling after their own work.
LRESULT DefFrameProcA(HWND frame, HWND client, UINT message, WPARAM wParam, LPARAM lParam)
{
    MdiClient* state = client ? MdiClient::OfClient(client) : nullptr;
    if (state) {
        switch (message) {
        case WM_COMMAND: {
            UINT id = LOWORD(wParam);
            // The tenth id opens the full list, but only with more than nine children; otherwise
            // the command goes on to the default.
            if (id == state->firstChildId + 9 && HIWORD(wParam) == 0 && state->children.size() > 9) {
                state->ChooseFromAll();
                return 0;
            }
            if (id >= state->firstChildId && id < state->firstChildId + 9 && HIWORD(wParam) == 0) {
                // With a first id of 100, command 102 brings up the third child. An id in this
                // range without a child is still used up.
                size_t index = id - state->firstChildId;
                if (index < state->children.size()) {
                    HWND child = state->children[index];
                    if (IsIconic(child)) ShowWindow(child, SW_RESTORE);
                    state->Activate(child);
                }
                return 0;
            }
            // The items of a maximised child's system menu on the frame's bar.
            if (id >= 0xF000 && state->maximised) {
                // System command ids start at 0xF000, so these choices go to the maximised child
                // as WM_SYSCOMMAND.
                SendMessageA(state->maximised, WM_SYSCOMMAND, id, lParam);
                return 0;
            }
            break;
        }
        case WM_SETFOCUS: SetFocus(client); return 0;
        // The client fills the whole frame, so a frame that keeps room for a toolbar must handle
        // WM_SIZE itself.
        case WM_SIZE: MoveWindow(client, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE); return 0;
        case WM_SETTEXT:
            // Applies only while the combined caption is shown; otherwise the default simply sets
            // the text.
            if (state->titleSaved) {
                state->FrameRetitled(reinterpret_cast<LPCSTR>(lParam));
                return TRUE;
            }
            break;
        case WM_NCACTIVATE:
            // The active child's caption follows the frame's, and the default then handles the
            // frame's own.
            if (state->active) SendMessageA(state->active, WM_NCACTIVATE, wParam, 0);
            break;
        case WM_SYSCOMMAND:
            // The low four bits of a system command are used by the system and must be masked off
            // before comparing.
            if ((wParam & 0xFFF0) == SC_NEXTWINDOW || (wParam & 0xFFF0) == SC_PREVWINDOW) {
                state->Next(nullptr, (wParam & 0xFFF0) == SC_PREVWINDOW);
                return 0;
            }
            break;
        default: break;
        }
    }
    return DefWindowProcA(frame, message, wParam, lParam);
}

// Default handling for a child, which keeps the client's records in step. A window that is not an
// MDI child gets plain DefWindowProcA.
LRESULT DefMDIChildProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    MdiClient* state = MdiClient::OfChild(hwnd);
    if (!state) return DefWindowProcA(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_SETFOCUS:
        if (state->active != hwnd) state->Activate(hwnd);
        break;
    case WM_CHILDACTIVATE: state->Activate(hwnd); return 0;
    // Closing goes through the client, so DestroyChild can forget the child before its window is
    // destroyed.
    case WM_CLOSE: SendMessageA(state->client, WM_MDIDESTROY, WPARAM(hwnd), 0); return 0;
    case WM_DESTROY: state->Forget(hwnd); break;
    case WM_SETTEXT: {
        // The default stores the new text first, because the menu and the frame title read it back
        // from the window.
        LRESULT result = DefWindowProcA(hwnd, message, wParam, lParam);
        state->ChildRetitled(hwnd);
        return result;
    }
    case WM_SIZE: state->ChildSized(hwnd, wParam); break;
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_NEXTWINDOW:
        case SC_PREVWINDOW:
            state->Next(hwnd, (wParam & 0xFFF0) == SC_PREVWINDOW);
            return 0;
        case SC_MAXIMIZE:
            ShowWindow(hwnd, SW_SHOWMAXIMIZED);
            state->Activate(hwnd);
            return 0;
        case SC_RESTORE:
            ShowWindow(hwnd, SW_RESTORE);
            state->Activate(hwnd);
            return 0;
        case SC_MOVE:
        case SC_SIZE:
            // A maximised child is held in place by the client, so moving and sizing are
            // swallowed.
            if (IsZoomed(hwnd)) return 0;
            break;
        case SC_KEYMENU:
            // Alt+"-" of a maximised child opens its system menu on the frame's bar.
            if (IsZoomed(hwnd)) return SendMessageA(state->frame, WM_SYSCOMMAND, wParam, lParam);
            break;
        default: break;
        }
        break;
    default: break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Turns MDI shortcuts into system commands for the active child. TRUE means the key is used up and
// the caller should not dispatch it.
BOOL TranslateMDISysAccel(HWND client, LPMSG msg)
{
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
    MdiClient* state = MdiClient::OfClient(client);
    // A disabled active child gets no shortcuts.
    if (!state || !state->active || !IsWindow(state->active) || !IsWindowEnabled(state->active)) return FALSE;
    bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    // Bit 29 of a key message's lParam is set while Alt is held.
    bool alt = (msg->lParam & (LPARAM(1) << 29)) != 0;
    WPARAM command = 0;
    LPARAM data = LPARAM(msg->wParam);
    if (control && !alt) {
        // Ctrl+F4 closes the child; Ctrl+F6 and Ctrl+Tab step forward, or back with Shift.
        if (msg->wParam == VK_F4) command = SC_CLOSE;
        else if (msg->wParam == VK_F6 || msg->wParam == VK_TAB) command = shift ? SC_PREVWINDOW : SC_NEXTWINDOW;
    } else if (alt && !control && (msg->wParam == VK_SUBTRACT || msg->wParam == 0xBD)) {
        command = SC_KEYMENU;
        data = '-';
    }
    if (!command) return FALSE;
    // DefMDIChildProcA receives the command and acts on it or passes it to the frame or the
    // default.
    SendMessageA(state->active, WM_SYSCOMMAND, command, data);
    return TRUE;
}
