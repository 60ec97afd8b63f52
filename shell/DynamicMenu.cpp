#include "shell/DynamicMenu.h"

#include "editing/CommandRouter.h"

#include <cstring>

#include "foundation/MemoryManager.h"
#include "foundation/SjisText.h"

namespace {

DynamicMenu* Menus()
{
    // Lives until exit, as the menus do.
    static DynamicMenu* menus = new DynamicMenu[DynamicMenuCount];
    return menus;
}

std::vector<DynamicMenuEntry>::iterator FindValue(std::vector<DynamicMenuEntry>& list, int value)
{
    auto at = list.begin();
    while (at != list.end() && at->value != value)
        ++at;
    return at;
}

void RemoveSorted(DynamicMenu* menu, int value)
{
    auto at = FindValue(menu->sortedEntries, value);
    if (at == menu->sortedEntries.end())
        return;
    FreeBlock(at->text);
    menu->sortedEntries.erase(at);
}

} // namespace

DynamicMenu* FindDynamicMenu(int menu)
{
    return menu >= 0 && menu < DynamicMenuCount ? &Menus()[menu] : nullptr;
}

void DynamicMenuAddSorted(int menuNumber, int value, const char* text)
{
    DynamicMenu* menu = FindDynamicMenu(menuNumber);
    if (menu == nullptr)
        return;
    RemoveSorted(menu, value);
    if (FindValue(menu->fixedEntries, value) != menu->fixedEntries.end())
        return;
    auto at = menu->sortedEntries.begin();
    while (at != menu->sortedEntries.end() && std::strcmp(at->text, text) <= 0)
        ++at;
    menu->sortedEntries.insert(at, DynamicMenuEntry{DuplicateString(text), value, 0});
}

void DynamicMenuAddFixed(int menuNumber, int value, const char* text, UINT commandId)
{
    DynamicMenu* menu = FindDynamicMenu(menuNumber);
    if (menu == nullptr)
        return;
    RemoveSorted(menu, value);
    menu->fixedEntries.push_back(DynamicMenuEntry{DuplicateString(text), value, commandId});
}

void DynamicMenuRemove(int menuNumber, int value)
{
    DynamicMenu* menu = FindDynamicMenu(menuNumber);
    if (menu != nullptr)
        RemoveSorted(menu, value);
}

bool DynamicMenuHasEntries(int menuNumber)
{
    DynamicMenu* menu = FindDynamicMenu(menuNumber);
    return menu != nullptr && (!menu->fixedEntries.empty() || !menu->sortedEntries.empty());
}

const char* DynamicMenuFindText(int menuNumber, int value)
{
    DynamicMenu* menu = FindDynamicMenu(menuNumber);
    if (menu == nullptr)
        return nullptr;
    auto at = FindValue(menu->sortedEntries, value);
    return at == menu->sortedEntries.end() ? nullptr : at->text;
}

const char* DynamicMenuEntryText(int menuNumber, int value)
{
    const char* text = DynamicMenuFindText(menuNumber, value);
    if (text != nullptr)
        return text;
    DynamicMenu* menu = FindDynamicMenu(menuNumber);
    if (menu == nullptr)
        return nullptr;
    auto at = FindValue(menu->fixedEntries, value);
    return at == menu->fixedEntries.end() ? nullptr : at->text;
}

int RouteDynamicMenuCommand(bool isQuery, int id)
{
    (void)id;
    return RefuseCommand(isQuery);
}

int DispatchDynamicMenuCommand(bool isQuery, int id)
{
    (void)id;
    return RefuseCommand(isQuery);
}

int RunMenuListDialog(int menu, const char* title)
{
    (void)menu;
    (void)title;
    return 0;
}

namespace {

char undoMenuNames[2][64];

} // namespace

void UpdateUndoMenuItems(const char* name, bool redo)
{
    CopyBoundedSjis(undoMenuNames[redo ? 1 : 0], name ? name : "", sizeof undoMenuNames[0]);
}

const char* UndoMenuName(bool redo)
{
    return undoMenuNames[redo ? 1 : 0];
}

void RebuildDynamicMenusIfStarted() {}

void ReloadMainMenu() {}

void StartDynamicMenus() {}
