#pragma once
// The layer's own clipboard: formats in the order they were set, each with the handle it took over.

#include "platform/win32/Clipboard.h"

#include <string>
#include <vector>

namespace pn::controls {

// The desktop's clipboard, where there is one (the X selections): the store's data goes out
// through it, and another program's data comes in through it.
class ClipboardHost {
public:
    virtual ~ClipboardHost() = default;
    // The program put new data on the clipboard: the desktop's clipboard is now the program's.
    virtual void Claim() = 0;
    // Another program's data is the clipboard's now.
    virtual bool IsForeign() = 0;
    virtual bool Offers(UINT format) = 0;
    // That program's data in a format, converted and checked; null when it cannot be had.
    virtual HANDLE Fetch(UINT format) = 0;
    // Characters of the last text fetched that CP932 could not hold: each came as "?".
    virtual size_t LastReplacedCount() const = 0;
};

class ClipboardStore {
public:
    static ClipboardStore& Get();

    bool Open(HWND owner);
    bool Close();
    bool Empty();
    HANDLE Set(UINT format, HANDLE data);
    // The program's own data, or (from another program) what the host fetches.
    HANDLE Find(UINT format);
    HANDLE FindOwn(UINT format) const;
    bool Has(UINT format);
    UINT Next(UINT format) const;
    int Count() const { return int(entries_.size()); }
    UINT Register(LPCSTR name);
    const std::string* NameOf(UINT format) const;

    bool IsOpen() const { return open_; }
    HWND Opener() const { return opener_; }
    HWND Owner() const { return owner_; }
    // Characters of another program's CF_TEXT, taken while the clipboard is open, that came as "?".
    size_t TextReplacements() const { return textReplaced_; }

    // Everything freed and forgotten, registered names too.
    void Reset();
    // While set, opening fails as when another program holds the clipboard.
    void FailOpen(bool fail) { failOpen_ = fail; }

    void SetHost(ClipboardHost* host) { host_ = host; }
    // Another program took the clipboard: the program's data is dropped (when the clipboard is
    // next closed, if it is open now).
    void LostToAnotherProgram();

private:
    struct Entry {
        UINT format;
        HANDLE data;
    };
    static void Free(const Entry& entry);
    void FreeAll();
    bool IsForeign() const { return host_ && host_->IsForeign(); }

    std::vector<Entry> entries_;
    std::vector<std::string> names_;  // format 0xC000 + index
    bool open_ = false;
    bool failOpen_ = false;
    HWND opener_ = nullptr;
    HWND owner_ = nullptr;
    ClipboardHost* host_ = nullptr;
    bool changed_ = false;  // the program set data since it opened the clipboard
    bool lost_ = false;     // another program took the clipboard while it was open
    // Another program's data fetched while the clipboard is open; freed when it closes.
    std::vector<Entry> fetched_;
    size_t textReplaced_ = 0;
};

}  // namespace pn::controls
