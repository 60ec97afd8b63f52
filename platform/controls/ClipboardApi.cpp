// The clipboard calls over the layer's own store.
#include "platform/controls/ClipboardStore.h"
#include "platform/testing/ClipboardFaults.h"
#include "platform/win32/Strings.h"

using pn::controls::ClipboardStore;

BOOL OpenClipboard(HWND owner) { return ClipboardStore::Get().Open(owner) ? TRUE : FALSE; }

BOOL CloseClipboard() { return ClipboardStore::Get().Close() ? TRUE : FALSE; }

BOOL EmptyClipboard() { return ClipboardStore::Get().Empty() ? TRUE : FALSE; }

HANDLE SetClipboardData(UINT format, HANDLE data) { return ClipboardStore::Get().Set(format, data); }

// Answers null while the clipboard is closed, even when the store holds the format.
HANDLE GetClipboardData(UINT format)
{
    ClipboardStore& store = ClipboardStore::Get();
    return store.IsOpen() ? store.Find(format) : nullptr;
}

// Needs no open clipboard, so a program can test for a format, to enable a menu item for instance,
// without taking it.
BOOL IsClipboardFormatAvailable(UINT format) { return ClipboardStore::Get().Has(format) ? TRUE : FALSE; }

// Start with 0 and pass each answer back in to walk the formats. A closed clipboard also answers
// 0, the same as the end of the list.
UINT EnumClipboardFormats(UINT format)
{
    ClipboardStore& store = ClipboardStore::Get();
    return store.IsOpen() ? store.Next(format) : 0;
}

int CountClipboardFormats() { return ClipboardStore::Get().Count(); }

UINT RegisterClipboardFormatA(LPCSTR name) { return ClipboardStore::Get().Register(name); }

int GetClipboardFormatNameA(UINT format, LPSTR buffer, int size)
{
    const std::string* name = ClipboardStore::Get().NameOf(format);
    // An unknown format and an unusable buffer both give 0 and leave the buffer untouched.
    if (!name || !buffer || size <= 0) return 0;
    lstrcpynA(buffer, name->c_str(), size);
    // The length is counted after the cut: a nine-letter name in a buffer of 5 gives four letters
    // and returns 4.
    return lstrlenA(buffer);
}

HWND GetClipboardOwner() { return ClipboardStore::Get().Owner(); }

UINT PnGetClipboardTextReplacements()
{
    ClipboardStore& store = ClipboardStore::Get();
    return store.IsOpen() ? UINT(store.TextReplacements()) : 0;
}

HWND GetOpenClipboardWindow()
{
    ClipboardStore& store = ClipboardStore::Get();
    return store.IsOpen() ? store.Opener() : nullptr;
}

namespace ClipboardFaults {

void FailOpen(bool fail) { ClipboardStore::Get().FailOpen(fail); }

// Registered names stay: a program registers its formats once.
void Reset()
{
    ClipboardStore& store = ClipboardStore::Get();
    // A clipboard left open is closed first and the forced failure is lifted before Open, which
    // could otherwise be refused and leave the old data behind.
    if (store.IsOpen()) store.Close();
    store.FailOpen(false);
    if (store.Open(nullptr)) {
        store.Empty();
        store.Close();
    }
}

}  // namespace ClipboardFaults
