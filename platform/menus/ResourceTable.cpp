/*
 * Keeps two tables that map a normalised name to a menu or an accelerator template, behind static
 * methods and thin BOOL wrappers. Registration checks counts and pointers, then stores the
 * caller's pointer without copying the template, so the template must outlive its entry.
 * Registering, finding and unregistering share one key function, so they agree on what counts as
 * the same name.
 */
#include "platform/menus/ResourceTable.h"

#include <unordered_map>

namespace pn::menus {

namespace {

std::unordered_map<std::string, const PnMenuTemplate*>& Menus()
{
    static std::unordered_map<std::string, const PnMenuTemplate*> table;
    return table;
}

std::unordered_map<std::string, const PnAcceleratorTemplate*>& Accelerators()
{
    static std::unordered_map<std::string, const PnAcceleratorTemplate*> table;
    return table;
}

// The top list is depth 0 and lists may nest to depth 16, a bound that also ends the recursion
// when a submenu leads back to itself. An empty list may have a null pointer.
bool ItemsValid(const PnMenuItem* items, int count, int depth)
{
    if (count < 0 || (count > 0 && !items) || depth > 16) return false;
    for (int i = 0; i < count; ++i)
        if (items[i].items && !ItemsValid(items[i].items, items[i].itemCount, depth + 1)) return false;
    return true;
}

}  // namespace

std::string ResourceTable::Key(LPCSTR name)
{
    // A numbered name is an integer in a pointer's place, so this test must come before the string
    // is read. Number 101 gives "#101", the same key as the text "#101".
    if (IS_INTRESOURCE(name)) return "#" + std::to_string(LOWORD(reinterpret_cast<ULONG_PTR>(name)));
    std::string key(name);
    // ASCII letters only: a trail byte of a double-byte character must not change.
    for (char& c : key)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return key;
}

bool ResourceTable::RegisterMenu(const PnMenuTemplate* menuTemplate)
{
    if (!menuTemplate || !menuTemplate->name || !ItemsValid(menuTemplate->items, menuTemplate->itemCount, 0))
        return false;
    // Registering a name again replaces the earlier pointer and frees nothing.
    Menus()[Key(menuTemplate->name)] = menuTemplate;
    return true;
}

bool ResourceTable::UnregisterMenu(LPCSTR name) { return name && Menus().erase(Key(name)) > 0; }

const PnMenuTemplate* ResourceTable::FindMenu(LPCSTR name)
{
    if (!name) return nullptr;
    auto it = Menus().find(Key(name));
    return it == Menus().end() ? nullptr : it->second;
}

bool ResourceTable::RegisterAccelerators(const PnAcceleratorTemplate* table)
{
    if (!table || !table->name || table->count < 0 || (table->count > 0 && !table->entries)) return false;
    Accelerators()[Key(table->name)] = table;
    return true;
}

bool ResourceTable::UnregisterAccelerators(LPCSTR name) { return name && Accelerators().erase(Key(name)) > 0; }

const PnAcceleratorTemplate* ResourceTable::FindAccelerators(LPCSTR name)
{
    if (!name) return nullptr;
    auto it = Accelerators().find(Key(name));
    return it == Accelerators().end() ? nullptr : it->second;
}

}  // namespace pn::menus

using pn::menus::ResourceTable;

BOOL PnRegisterMenuTemplate(const PnMenuTemplate* menuTemplate)
{
    return ResourceTable::RegisterMenu(menuTemplate) ? TRUE : FALSE;
}
BOOL PnUnregisterMenuTemplate(LPCSTR name) { return ResourceTable::UnregisterMenu(name) ? TRUE : FALSE; }
BOOL PnRegisterAcceleratorTemplate(const PnAcceleratorTemplate* table)
{
    return ResourceTable::RegisterAccelerators(table) ? TRUE : FALSE;
}
BOOL PnUnregisterAcceleratorTemplate(LPCSTR name) { return ResourceTable::UnregisterAccelerators(name) ? TRUE : FALSE; }
