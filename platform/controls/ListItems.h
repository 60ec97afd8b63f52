#pragma once
// The items of a list box (and of a combo box's list): texts with their item data, the current
// selection, and the order of sorted lists.

#include "platform/win32/Types.h"

#include <string>
#include <vector>

namespace pn::controls {

class ListItems {
public:
    // Sorted lists compare bytes with ASCII letters folded to lower case and a double-byte
    // character taken whole; so "print-quality" comes before "printer-banding" ('-' is below 'e').
    static int Compare(const std::string& a, const std::string& b);
    // Case-insensitive prefix test of the same kind (LB_FINDSTRING).
    static bool StartsWith(const std::string& text, const std::string& prefix);

    int Count() const { return int(items_.size()); }
    bool Valid(int index) const { return index >= 0 && index < Count(); }
    const std::string& Text(int index) const { return items_[size_t(index)].text; }
    LPARAM Data(int index) const { return items_[size_t(index)].data; }
    void SetData(int index, LPARAM data) { items_[size_t(index)].data = data; }

    // Where the text went.
    int Add(const std::string& text, bool sorted);
    // -1 = at the end; LB_ERR (-1) for an index past the end.
    int Insert(int index, const std::string& text);
    bool Remove(int index);
    void Clear();

    // From the item after `after` round to it; -1 for none found.
    int Find(const std::string& prefix, int after, bool exact) const;

    // The item a list's navigation key moves the selection to (from the selection, else the
    // caret), Page Up and Page Down a page of `pageItems` visible items; -1 for another key or
    // an empty list.
    int KeyTarget(UINT key, int pageItems) const;

    int selection = -1;
    int top = 0;
    int caret = 0;

private:
    struct Item {
        std::string text;
        LPARAM data = 0;
    };
    std::vector<Item> items_;
};

}  // namespace pn::controls
