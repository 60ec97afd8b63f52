#pragma once
// The layer's own clipboard: formats in the order they were set, each with the handle it took over.

#include "platform/win32/Clipboard.h"

#include <string>
#include <vector>

namespace pn::controls {

class ClipboardStore {
public:
    static ClipboardStore& Get();

    bool Open(HWND owner);
    bool Close();
    bool Empty();
    HANDLE Set(UINT format, HANDLE data);
    HANDLE Find(UINT format) const;
    bool Has(UINT format) const { return Find(format) != nullptr; }
    UINT Next(UINT format) const;
    int Count() const { return int(entries_.size()); }
    UINT Register(LPCSTR name);
    const std::string* NameOf(UINT format) const;

    bool IsOpen() const { return open_; }
    HWND Opener() const { return opener_; }
    HWND Owner() const { return owner_; }

    // Everything freed and forgotten, registered names too.
    void Reset();
    // While set, opening fails as when another program holds the clipboard.
    void FailOpen(bool fail) { failOpen_ = fail; }

private:
    struct Entry {
        UINT format;
        HANDLE data;
    };
    static void Free(const Entry& entry);

    std::vector<Entry> entries_;
    std::vector<std::string> names_;  // format 0xC000 + index
    bool open_ = false;
    bool failOpen_ = false;
    HWND opener_ = nullptr;
    HWND owner_ = nullptr;
};

}  // namespace pn::controls
