#include "shell/DynamicMenu.h"

#include "foundation/MemoryManager.h"
#include "foundation/SjisText.h"

#include <cstring>
#include <vector>

namespace
{

struct MenuEntry
{
    char* text;
    int value;
    UINT commandId;
};

struct MenuLists
{
    std::vector<MenuEntry> sorted;
    std::vector<MenuEntry> fixed;
};

MenuLists* ListsOf(int menu)
{
    // Lives until exit, as the menus do.
    static MenuLists* lists = new MenuLists[DynamicMenuCount];
    return menu >= 0 && menu < DynamicMenuCount ? &lists[menu] : nullptr;
}

const char* FindIn(const std::vector<MenuEntry>& entries, int value)
{
    for (const MenuEntry& entry : entries)
    {
        if (entry.value == value)
            return entry.text;
    }
    return nullptr;
}

} // namespace

void DynamicMenuAddSorted(int menu, int value, const char* text)
{
    MenuLists* lists = ListsOf(menu);
    if (lists == nullptr)
        return;
    DynamicMenuRemove(menu, value);
    auto at = lists->sorted.begin();
    while (at != lists->sorted.end() && strcmp(at->text, text) <= 0)
        ++at;
    lists->sorted.insert(at, MenuEntry{DuplicateString(text), value, 0});
}

void DynamicMenuAddFixed(int menu, int value, const char* text, UINT commandId)
{
    MenuLists* lists = ListsOf(menu);
    if (lists == nullptr)
        return;
    DynamicMenuRemove(menu, value);
    lists->fixed.push_back(MenuEntry{DuplicateString(text), value, commandId});
}

void DynamicMenuRemove(int menu, int value)
{
    MenuLists* lists = ListsOf(menu);
    if (lists == nullptr)
        return;
    for (auto at = lists->sorted.begin(); at != lists->sorted.end(); ++at)
    {
        if (at->value == value)
        {
            FreeBlock(at->text);
            lists->sorted.erase(at);
            return;
        }
    }
}

bool DynamicMenuHasEntries(int menu)
{
    MenuLists* lists = ListsOf(menu);
    return lists != nullptr && !(lists->sorted.empty() && lists->fixed.empty());
}

const char* DynamicMenuFindText(int menu, int value)
{
    MenuLists* lists = ListsOf(menu);
    return lists == nullptr ? nullptr : FindIn(lists->sorted, value);
}

const char* DynamicMenuEntryText(int menu, int value)
{
    MenuLists* lists = ListsOf(menu);
    if (lists == nullptr)
        return nullptr;
    const char* text = FindIn(lists->sorted, value);
    return text != nullptr ? text : FindIn(lists->fixed, value);
}
