/*
 * Keeps a list's items and its selection, caret and top indexes, without touching a window.
 * Compare is the one ordering behind sorted insertion and both kinds of search, so changing it
 * changes all three. Inserting and removing shift the selection to stay on its item, while the
 * caret and top are only kept in range on removal.
 */
#include "platform/controls/ListItems.h"

#include "platform/win32/Strings.h"
#include "platform/win32/User.h"

#include <algorithm>

namespace pn::controls {

namespace {

int Fold(BYTE c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

}  // namespace

int ListItems::Compare(const std::string& a, const std::string& b)
{
    size_t i = 0;
    while (i < a.size() && i < b.size()) {
        BYTE x = BYTE(a[i]), y = BYTE(b[i]);
        bool lead = IsDBCSLeadByte(x);
        int fx = lead ? x : Fold(x), fy = IsDBCSLeadByte(y) ? y : Fold(y);
        if (fx != fy) return fx < fy ? -1 : 1;
        // A lead byte with no trail byte left in either text is compared as a single byte.
        if (lead && i + 1 < a.size() && i + 1 < b.size()) {
            // Both lead bytes are equal: the trail bytes decide, unfolded.
            BYTE tx = BYTE(a[i + 1]), ty = BYTE(b[i + 1]);
            if (tx != ty) return tx < ty ? -1 : 1;
            i += 2;
            continue;
        }
        ++i;
    }
    // When one text begins the other, the shorter comes first: "print" before "printer".
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool ListItems::StartsWith(const std::string& text, const std::string& prefix)
{
    if (prefix.size() > text.size()) return false;
    return Compare(text.substr(0, prefix.size()), prefix) == 0;
}

int ListItems::Add(const std::string& text, bool sorted)
{
    size_t at = items_.size();
    if (sorted) {
        // After the equal ones: items added in order keep it.
        size_t low = 0, high = items_.size();
        // Needs items already in order. Adding b to a, b, b moves low from 0 to 2 to 3, behind the
        // equal ones.
        while (low < high) {
            size_t mid = (low + high) / 2;
            if (Compare(items_[mid].text, text) <= 0)
                low = mid + 1;
            else
                high = mid;
        }
        at = low;
    }
    items_.insert(items_.begin() + long(at), Item{text, 0});
    // With nothing selected, -1 is below any position and stays.
    if (selection >= int(at)) ++selection;
    return int(at);
}

int ListItems::Insert(int index, const std::string& text)
{
    if (index < 0) index = Count();
    if (index > Count()) return -1;
    items_.insert(items_.begin() + index, Item{text, 0});
    if (selection >= index) ++selection;
    return index;
}

bool ListItems::Remove(int index)
{
    if (!Valid(index)) return false;
    items_.erase(items_.begin() + index);
    if (selection == index)
        selection = -1;
    else if (selection > index)
        --selection;
    if (caret >= Count()) caret = Count() > 0 ? Count() - 1 : 0;
    if (top >= Count()) top = Count() > 0 ? Count() - 1 : 0;
    return true;
}

void ListItems::Clear()
{
    items_.clear();
    selection = -1;
    top = caret = 0;
}

int ListItems::Find(const std::string& prefix, int after, bool exact) const
{
    int count = Count();
    if (count == 0) return -1;
    // With 5 items and after 3 the order is 4, 0, 1, 2, 3, so the starting item is tried last.
    int start = after < 0 || after >= count ? 0 : after + 1;
    for (int n = 0; n < count; ++n) {
        int i = (start + n) % count;
        const std::string& text = items_[size_t(i)].text;
        if (exact ? Compare(text, prefix) == 0 : StartsWith(text, prefix)) return i;
    }
    return -1;
}

int ListItems::KeyTarget(UINT key, int pageItems) const
{
    int count = Count();
    if (count == 0) return -1;
    int at = selection >= 0 ? selection : caret;
    // A page keeps one item of the last view in sight.
    int page = std::max(1, pageItems - 1);
    int target;
    switch (key) {
    case VK_UP: target = at - 1; break;
    // With no selection, Down picks the first item, wherever the caret is.
    case VK_DOWN: target = selection < 0 ? 0 : at + 1; break;
    case VK_PRIOR: target = at - page; break;
    case VK_NEXT: target = at + page; break;
    case VK_HOME: target = 0; break;
    case VK_END: target = count - 1; break;
    default: return -1;
    }
    // At either end the target is the end item itself, not -1.
    return std::clamp(target, 0, count - 1);
}

}  // namespace pn::controls
