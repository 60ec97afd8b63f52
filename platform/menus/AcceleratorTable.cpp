/*
 * Turns key and character messages into WM_COMMAND messages by way of tables of key entries. The
 * load and create calls copy their entries into a heap table and register it under a new handle in
 * a map shared by the whole process. Later calls go through that map, so a destroyed or unknown
 * handle simply finds nothing. Translation takes the first entry that matches the message and
 * sends its command before it returns.
 */
#include "platform/menus/AcceleratorTable.h"

#include "platform/menus/ResourceTable.h"

#include <unordered_map>

namespace pn::menus {

namespace {

struct Tables {
    std::unordered_map<HACCEL, AcceleratorTable*> tables;
    // Create adds 0x10 before use, so the first handle is 0x38010 and a destroyed table's number
    // is not handed out again.
    uintptr_t nextHandle = 0x38000;
};

Tables& All()
{
    // Allocated and left undeleted, so handles can still be looked up while other statics are
    // being torn down.
    static Tables& all = *new Tables;
    return all;
}

// The high bit says the key is down; the low bit, a toggle state, is masked away.
bool Down(int key) { return (GetKeyState(key) & 0x8000) != 0; }

}  // namespace

AcceleratorTable* AcceleratorTable::Create(const ACCEL* entries, int count)
{
    if (count <= 0 || !entries) return nullptr;
    Tables& all = All();
    all.nextHandle += 0x10;
    auto handle = reinterpret_cast<HACCEL>(all.nextHandle);
    auto* table = new AcceleratorTable(handle);
    table->entries.assign(entries, entries + count);
    all.tables[handle] = table;
    return table;
}

AcceleratorTable* AcceleratorTable::FromHandle(HACCEL handle)
{
    auto& tables = All().tables;
    auto it = tables.find(handle);
    return it == tables.end() ? nullptr : it->second;
}

void AcceleratorTable::Destroy(AcceleratorTable* table)
{
    if (!table) return;
    // Unregistered before the delete, so that FromHandle cannot return a freed table.
    All().tables.erase(table->handle);
    delete table;
}

const ACCEL* AcceleratorTable::Match(const MSG& msg) const
{
    bool keyMessage = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
    bool charMessage = msg.message == WM_CHAR || msg.message == WM_SYSCHAR;
    if (!keyMessage && !charMessage) return nullptr;
    bool shift = Down(VK_SHIFT), control = Down(VK_CONTROL);
    // Alt is read from the message itself: its context bit says whether Alt was held.
    bool alt = (msg.lParam & (LPARAM(1) << 29)) != 0;
    // Table order decides between entries that both match. An entry for 'S' with FVIRTKEY and
    // FCONTROL needs Ctrl down and both Shift and Alt up.
    for (const ACCEL& entry : entries) {
        if (entry.fVirt & FVIRTKEY) {
            if (!keyMessage || entry.key != LOWORD(msg.wParam)) continue;
            if (((entry.fVirt & FSHIFT) != 0) != shift) continue;
            if (((entry.fVirt & FCONTROL) != 0) != control) continue;
            if (((entry.fVirt & FALT) != 0) != alt) continue;
            return &entry;
        }
        // A character code already reflects Shift and Ctrl ('a' and 'A' differ), so only Alt is
        // compared for these entries.
        if (!charMessage || entry.key != (msg.wParam & 0xFFFF)) continue;
        if (((entry.fVirt & FALT) != 0) != alt) continue;
        return &entry;
    }
    return nullptr;
}

}  // namespace pn::menus

using pn::menus::AcceleratorTable;

HACCEL LoadAcceleratorsA(HINSTANCE, LPCSTR name)
{
    const PnAcceleratorTemplate* found = pn::menus::ResourceTable::FindAccelerators(name);
    if (!found) return nullptr;
    AcceleratorTable* table = AcceleratorTable::Create(found->entries, found->count);
    return table ? table->handle : nullptr;
}

HACCEL CreateAcceleratorTableA(const ACCEL* entries, int count)
{
    AcceleratorTable* table = AcceleratorTable::Create(entries, count);
    return table ? table->handle : nullptr;
}

BOOL DestroyAcceleratorTable(HACCEL handle)
{
    AcceleratorTable* table = AcceleratorTable::FromHandle(handle);
    if (!table) return FALSE;
    AcceleratorTable::Destroy(table);
    return TRUE;
}

int CopyAcceleratorTableA(HACCEL handle, LPACCEL entries, int count)
{
    AcceleratorTable* table = AcceleratorTable::FromHandle(handle);
    if (!table) return 0;
    int total = int(table->entries.size());
    // A null buffer asks for the number of entries.
    if (!entries) return total;
    int copied = count < total ? count : total;
    for (int i = 0; i < copied; ++i) entries[i] = table->entries[size_t(i)];
    return copied;
}

int TranslateAcceleratorA(HWND hwnd, HACCEL handle, LPMSG msg)
{
    AcceleratorTable* table = AcceleratorTable::FromHandle(handle);
    if (!table || !msg || !IsWindow(hwnd)) return 0;
    // The entry points into the table's own vector. Its command is read before the send begins, so
    // the handler may destroy this table.
    const ACCEL* entry = table->Match(*msg);
    if (!entry) return 0;
    // The command goes at once to the given window whatever its menu says of the item: a
    // refused command is the command handler's to answer.
    SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(entry->cmd, 1), 0);
    return 1;
}
