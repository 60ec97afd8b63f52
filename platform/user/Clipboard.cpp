// The clipboard inside the layer: one process, one list of formats. It stands in until the
// window system brings its own, with the X selections behind it.
#include "platform/testing/ClipboardFaults.h"
#include "platform/win32/Clipboard.h"
#include "platform/win32/Gdi.h"
#include "platform/win32/GlobalMemory.h"
#include "platform/win32/Metafile.h"

#include <vector>

namespace {

// The list owns data from SetClipboardData until the entry is replaced or the clipboard is
// emptied.
struct Entry {
    UINT format;
    HANDLE data;
};

struct ClipboardState {
    bool open = false;
    bool failOpen = false;
    std::vector<Entry> entries;
};

ClipboardState& State()
{
    static ClipboardState state;
    return state;
}

// The format decides how the handle is released: a bitmap is a GDI object, the rest is global
// memory. A metafile picture also owns the metafile inside it, which has to go first because only
// the block holds its handle.
void FreeData(UINT format, HANDLE data)
{
    if (!data) return;
    if (format == CF_BITMAP) {
        DeleteObject(data);
        return;
    }
    HGLOBAL handle = static_cast<HGLOBAL>(data);
    if (format == CF_METAFILEPICT && GlobalSize(handle) >= sizeof(METAFILEPICT)) {
        if (auto* picture = static_cast<METAFILEPICT*>(GlobalLock(handle))) {
            if (picture->hMF) DeleteMetaFile(picture->hMF);
            GlobalUnlock(handle);
        }
    }
    GlobalFree(handle);
}

void FreeAll()
{
    for (const Entry& entry : State().entries) FreeData(entry.format, entry.data);
    State().entries.clear();
}

// The pointer goes stale as soon as an entry is added or the list is cleared.
Entry* Find(UINT format)
{
    for (Entry& entry : State().entries)
        if (entry.format == format) return &entry;
    return nullptr;
}

}  // namespace

BOOL OpenClipboard(HWND)
{
    ClipboardState& state = State();
    // failOpen refuses the open even when nobody holds the clipboard.
    if (state.open || state.failOpen) return FALSE;
    state.open = true;
    return TRUE;
}

BOOL CloseClipboard()
{
    if (!State().open) return FALSE;
    State().open = false;
    return TRUE;
}

BOOL EmptyClipboard()
{
    if (!State().open) return FALSE;
    FreeAll();
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data)
{
    if (!State().open || !data) return nullptr;
    if (Entry* entry = Find(format)) {
        // Each format has at most one entry. Setting the same handle again must not free it, or
        // the entry would keep a dead handle.
        if (entry->data != data) FreeData(format, entry->data);
        entry->data = data;
    } else {
        State().entries.push_back(Entry{format, data});
    }
    return data;
}

HANDLE GetClipboardData(UINT format)
{
    // The caller gets the list's own handle, not a copy, and must not free it.
    if (!State().open) return nullptr;
    Entry* entry = Find(format);
    return entry ? entry->data : nullptr;
}

// Works without opening the clipboard.
BOOL IsClipboardFormatAvailable(UINT format) { return Find(format) ? TRUE : FALSE; }

namespace ClipboardFaults {

void FailOpen(bool fail) { State().failOpen = fail; }

void Reset()
{
    State().open = false;
    State().failOpen = false;
    FreeAll();
}

}  // namespace ClipboardFaults
