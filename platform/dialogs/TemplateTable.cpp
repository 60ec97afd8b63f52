/*
 * Keeps one process-wide map from folded template names to the callers' templates, with the Pn
 * functions at the end as its plain C-style entry points. Registering, finding and removing all
 * build the same key, so they agree on case and on numbered names. The map stores bare pointers
 * and takes no lock, so a template must outlive its registration.
 */
#include "platform/dialogs/TemplateTable.h"

#include <cctype>
#include <unordered_map>

namespace pn::dialogs {

namespace {

std::unordered_map<std::string, const PnDialogTemplate*>& Table()
{
    // Built on first use, so static initialisers elsewhere may register templates in whatever
    // order they run.
    static std::unordered_map<std::string, const PnDialogTemplate*> table;
    return table;
}

}  // namespace

std::string TemplateTable::Key(LPCSTR name)
{
    // Number 101 becomes "#101", the same key as the string "#101".
    if (IS_INTRESOURCE(name)) return "#" + std::to_string(LOWORD(reinterpret_cast<ULONG_PTR>(name)));
    std::string key(name);
    // ASCII letters only: a trail byte of a double-byte character must not change.
    for (char& c : key)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return key;
}

bool TemplateTable::Register(const PnDialogTemplate* dialogTemplate)
{
    if (!dialogTemplate || !dialogTemplate->name || (dialogTemplate->itemCount > 0 && !dialogTemplate->items) ||
        dialogTemplate->itemCount < 0)
        return false;
    // A second template under the same key replaces the first.
    Table()[Key(dialogTemplate->name)] = dialogTemplate;
    return true;
}

bool TemplateTable::Unregister(LPCSTR name)
{
    if (!name) return false;
    return Table().erase(Key(name)) > 0;
}

const PnDialogTemplate* TemplateTable::Find(LPCSTR name)
{
    if (!name) return nullptr;
    auto it = Table().find(Key(name));
    return it == Table().end() ? nullptr : it->second;
}

}  // namespace pn::dialogs

using pn::dialogs::TemplateTable;

BOOL PnRegisterDialogTemplate(const PnDialogTemplate* dialogTemplate)
{
    return TemplateTable::Register(dialogTemplate) ? TRUE : FALSE;
}

BOOL PnUnregisterDialogTemplate(LPCSTR name) { return TemplateTable::Unregister(name) ? TRUE : FALSE; }

const PnDialogTemplate* PnFindDialogTemplate(LPCSTR name) { return TemplateTable::Find(name); }
