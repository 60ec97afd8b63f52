/*
 * Holds the clipboard's contents as format and handle pairs and, through an optional host, trades
 * them with the desktop's clipboard. A change runs as Open, Empty, Set, Close: the host hears of
 * new data only in Close. Lookups use the program's own entries once it has changed something or
 * while the host reports nothing foreign; otherwise they ask the host and keep the answer in a
 * second list that lives until Close.
 */
#include "platform/controls/ClipboardStore.h"

#include "platform/win32/Gdi.h"
#include "platform/win32/GlobalMemory.h"
#include "platform/win32/Metafile.h"

#include <strings.h>

namespace pn::controls {

namespace {

// Registered formats run from 0xC000 to 0xFFFF: 0xC000 + 0x4000 - 1.
constexpr UINT kFirstRegistered = 0xC000;
constexpr size_t kMaxRegistered = 0x4000;

}  // namespace

ClipboardStore& ClipboardStore::Get()
{
    static ClipboardStore store;
    return store;
}

bool ClipboardStore::Open(HWND owner)
{
    if (open_ || failOpen_) return false;
    open_ = true;
    opener_ = owner;
    return true;
}

bool ClipboardStore::Close()
{
    if (!open_) return false;
    open_ = false;
    opener_ = nullptr;
    // Handles fetched from another program end here, so a caller may use them only while the
    // clipboard is open.
    for (const Entry& entry : fetched_) Free(entry);
    fetched_.clear();
    textReplaced_ = 0;
    if (lost_) {
        lost_ = false;
        FreeAll();
    } else if (changed_ && host_) {
        host_->Claim();
    }
    changed_ = false;
    return true;
}

void ClipboardStore::FreeAll()
{
    for (const Entry& entry : entries_) Free(entry);
    entries_.clear();
    owner_ = nullptr;
}

void ClipboardStore::LostToAnotherProgram()
{
    // While the program reads, dropping the data waits for Close, so handles it already got stay
    // valid. After a change nothing is dropped, since Close claims the clipboard again.
    if (open_ && !changed_)
        lost_ = true;
    else if (!open_)
        FreeAll();
}

void ClipboardStore::Free(const Entry& entry)
{
    if (!entry.data) return;
    if (entry.format == CF_BITMAP || entry.format == CF_PALETTE) {
        DeleteObject(entry.data);
        return;
    }
    HGLOBAL handle = static_cast<HGLOBAL>(entry.data);
    if (entry.format == CF_METAFILEPICT && GlobalSize(handle) >= sizeof(METAFILEPICT)) {
        if (auto* picture = static_cast<METAFILEPICT*>(GlobalLock(handle))) {
            // The metafile hangs on the block, so it goes first, while its handle can still be
            // read.
            if (picture->hMF) DeleteMetaFile(picture->hMF);
            GlobalUnlock(handle);
        }
    }
    GlobalFree(handle);
}

bool ClipboardStore::Empty()
{
    if (!open_) return false;
    FreeAll();
    // Must follow FreeAll, which clears the owner.
    owner_ = opener_;
    changed_ = true;
    lost_ = false;
    return true;
}

HANDLE ClipboardStore::Set(UINT format, HANDLE data)
{
    if (!open_ || format == 0 || !data) return nullptr;
    changed_ = true;
    for (Entry& entry : entries_) {
        if (entry.format != format) continue;
        // Setting the same handle again must not free it. A replaced entry keeps its place in the
        // order Next walks.
        if (entry.data != data) Free(entry);
        entry.data = data;
        return data;
    }
    entries_.push_back(Entry{format, data});
    return data;
}

HANDLE ClipboardStore::FindOwn(UINT format) const
{
    for (const Entry& entry : entries_)
        if (entry.format == format) return entry.data;
    return nullptr;
}

HANDLE ClipboardStore::Find(UINT format)
{
    // Until Close claims the clipboard the host may still call it foreign, so a change is tested
    // first.
    if (changed_ || !IsForeign()) return FindOwn(format);
    for (const Entry& entry : fetched_)
        if (entry.format == format) return entry.data;
    HANDLE data = host_->Fetch(format);
    if (data) fetched_.push_back(Entry{format, data});
    if (data && format == CF_TEXT) textReplaced_ = host_->LastReplacedCount();
    return data;
}

bool ClipboardStore::Has(UINT format)
{
    if (changed_ || !IsForeign()) return FindOwn(format) != nullptr;
    return host_->Offers(format);
}

UINT ClipboardStore::Next(UINT format) const
{
    if (format == 0) return entries_.empty() ? 0 : entries_.front().format;
    for (size_t i = 0; i + 1 < entries_.size(); ++i)
        if (entries_[i].format == format) return entries_[i + 1].format;
    return 0;
}

UINT ClipboardStore::Register(LPCSTR name)
{
    // An integer posing as a pointer must be caught before the name is read.
    if (!name || IS_INTRESOURCE(name) || !*name) return 0;
    for (size_t i = 0; i < names_.size(); ++i)
        if (strcasecmp(names_[i].c_str(), name) == 0) return kFirstRegistered + UINT(i);
    if (names_.size() >= kMaxRegistered) return 0;
    names_.emplace_back(name);
    return kFirstRegistered + UINT(names_.size() - 1);
}

const std::string* ClipboardStore::NameOf(UINT format) const
{
    // The first test keeps the unsigned subtraction from wrapping.
    if (format < kFirstRegistered || format - kFirstRegistered >= names_.size()) return nullptr;
    return &names_[format - kFirstRegistered];
}

void ClipboardStore::Reset()
{
    FreeAll();
    for (const Entry& entry : fetched_) Free(entry);
    fetched_.clear();
    textReplaced_ = 0;
    names_.clear();
    changed_ = lost_ = false;
    open_ = false;
    failOpen_ = false;
    opener_ = owner_ = nullptr;
}

}  // namespace pn::controls
