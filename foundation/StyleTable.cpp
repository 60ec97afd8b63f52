/*
 * Finds styles by name and takes them out of the menus or puts them back. A hidden entry keeps its
 * place in the table, so indices held elsewhere stay valid.
 */
#include "foundation/StyleTable.h"

#include <cstring>

StyleTable TheStyleTable;

int StyleTable::FindByName(const char* name, int kind, bool includeHidden)
{
    // Starts at 1 because style 0 is "no style", which frees 0 to mean not found.
    for (int index = 1; index < NextFree(); ++index)
    {
        const StyleEntry* style = At(index);
        if (style->kind == kind && (includeHidden || style->hidden == 0) && std::strcmp(style->name, name) == 0)
            return index;
    }
    return 0;
}

void StyleTable::HideStyle(int style)
{
    StyleEntry* entry = At(style);
    if (entry->hidden != 0)
        return;
    entry->hidden = 1;
    StyleEntry::RemoveFromMenu(style);
}

void StyleTable::UnhideStyle(int style)
{
    StyleEntry* entry = At(style);
    if (entry->hidden == 0)
        return;
    entry->hidden = 0;
    StyleEntry::AddToMenu(style);
}
