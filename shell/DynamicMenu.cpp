#include "shell/DynamicMenu.h"

#include "foundation/MemoryManager.h"
#include "foundation/SjisText.h"

#include <cstring>
#include <vector>

namespace
{

struct SortedEntry
{
    char* text;
    int value;
};

struct FixedEntry
{
    char* text;
    int value;
    unsigned commandId;
};

std::vector<FixedEntry>* FixedEntries(int menu)
{
    static std::vector<FixedEntry>* lists = new std::vector<FixedEntry>[DynamicMenuCount];
    return menu >= 0 && menu < DynamicMenuCount ? &lists[menu] : nullptr;
}

std::vector<SortedEntry>* SortedEntries(int menu)
{
    // Lives until exit, as the menus do.
    static std::vector<SortedEntry>* lists = new std::vector<SortedEntry>[DynamicMenuCount];
    return menu >= 0 && menu < DynamicMenuCount ? &lists[menu] : nullptr;
}

} // namespace

void DynamicMenuAddSorted(int menu, int value, const char* text)
{
    std::vector<SortedEntry>* entries = SortedEntries(menu);
    if (entries == nullptr)
        return;
    DynamicMenuRemove(menu, value);
    for (const FixedEntry& fixed : *FixedEntries(menu))
    {
        if (fixed.value == value)
            return;
    }
    auto at = entries->begin();
    while (at != entries->end() && strcmp(at->text, text) <= 0)
        ++at;
    entries->insert(at, SortedEntry{DuplicateString(text), value});
}

void DynamicMenuAddFixed(int menu, int value, const char* text, unsigned commandId)
{
    std::vector<FixedEntry>* fixed = FixedEntries(menu);
    if (fixed == nullptr)
        return;
    DynamicMenuRemove(menu, value);
    fixed->push_back(FixedEntry{DuplicateString(text), value, commandId});
}

void DynamicMenuRemove(int menu, int value)
{
    std::vector<SortedEntry>* entries = SortedEntries(menu);
    if (entries == nullptr)
        return;
    for (auto at = entries->begin(); at != entries->end(); ++at)
    {
        if (at->value == value)
        {
            FreeBlock(at->text);
            entries->erase(at);
            return;
        }
    }
}

bool DynamicMenuHasEntries(int menu)
{
    std::vector<SortedEntry>* entries = SortedEntries(menu);
    return entries != nullptr && !entries->empty();
}

const char* DynamicMenuFindText(int menu, int value)
{
    std::vector<SortedEntry>* entries = SortedEntries(menu);
    if (entries == nullptr)
        return nullptr;
    for (const SortedEntry& entry : *entries)
    {
        if (entry.value == value)
            return entry.text;
    }
    return nullptr;
}
