#include "shell/DynamicMenu.h"

#include <string>
#include <vector>

namespace {

struct MenuEntry
{
    std::string text;
    int value;
    UINT commandId;
};

struct MenuLists
{
    std::vector<MenuEntry> fixed;
    std::vector<MenuEntry> sorted;
};

MenuLists& Lists(int menu)
{
    static MenuLists lists[DynamicMenuCount];
    return lists[menu];
}

bool ValidMenu(int menu)
{
    return menu >= 0 && menu < DynamicMenuCount;
}

void RemoveSorted(MenuLists& lists, int value)
{
    for (auto it = lists.sorted.begin(); it != lists.sorted.end(); ++it)
    {
        if (it->value == value)
        {
            lists.sorted.erase(it);
            return;
        }
    }
}

} // namespace

void DynamicMenuAddSorted(int menu, int value, const char* text)
{
    if (!ValidMenu(menu))
        return;
    MenuLists& lists = Lists(menu);
    RemoveSorted(lists, value);
    for (const MenuEntry& entry : lists.fixed)
    {
        if (entry.value == value)
            return;
    }
    auto at = lists.sorted.begin();
    while (at != lists.sorted.end() && at->text <= text)
        ++at;
    lists.sorted.insert(at, MenuEntry{text, value, 0});
}

void DynamicMenuAddFixed(int menu, int value, const char* text, UINT commandId)
{
    if (!ValidMenu(menu))
        return;
    MenuLists& lists = Lists(menu);
    RemoveSorted(lists, value);
    lists.fixed.push_back(MenuEntry{text, value, commandId});
}

void DynamicMenuRemove(int menu, int value)
{
    if (ValidMenu(menu))
        RemoveSorted(Lists(menu), value);
}

const char* DynamicMenuEntryText(int menu, int value)
{
    if (!ValidMenu(menu))
        return nullptr;
    for (const MenuEntry& entry : Lists(menu).sorted)
    {
        if (entry.value == value)
            return entry.text.c_str();
    }
    for (const MenuEntry& entry : Lists(menu).fixed)
    {
        if (entry.value == value)
            return entry.text.c_str();
    }
    return nullptr;
}
