#pragma once
// Pointer lists and their iterators for one item type each. They add no behaviour to
// PointerList and PointerListIterator; they only spare their users the casts.

#include "foundation/PointerList.h"

template <class T>
class ItemList : public PointerList
{
public:
    void Append(T* item) { PointerList::Append(item); }
    void PushFront(T* item) { PointerList::PushFront(item); }
    void InsertAtIndex(int n, T* item) { PointerList::InsertAtIndex(n, item); }
    void InsertAfter(T* anchor, T* item) { PointerList::InsertAfter(anchor, item); }
    T* PopFront() { return static_cast<T*>(PointerList::PopFront()); }
    T* PopBack() { return static_cast<T*>(PointerList::PopBack()); }
    void Remove(T* item) { PointerList::Remove(item); }
    T* First() const { return static_cast<T*>(PointerList::First()); }
    int IndexOf(T* item) const { return PointerList::IndexOf(item); }
    T* ItemAt(int n) const { return static_cast<T*>(PointerList::ItemAt(n)); }
    T* ItemAtZeroBased(int n) const { return static_cast<T*>(PointerList::ItemAtZeroBased(n)); }
    void SetAt(int n, T* item) { PointerList::SetAt(n, item); }
};

template <class T>
class ListIterator
{
public:
    explicit ListIterator(const ItemList<T>& list) : iterator_(list) {}

    void Rewind() { iterator_.Rewind(); }
    T* Next() { return static_cast<T*>(iterator_.Next()); }
    bool AtEnd() const { return iterator_.AtEnd(); }

private:
    PointerListIterator iterator_;
};

// The document layer's lists; their item classes live there.
class GridLine;
class BlueprintStep;
class BlueprintItem;

typedef ItemList<GridLine> LineList;
typedef ItemList<BlueprintItem> BlueprintItemList;
typedef ListIterator<BlueprintStep> StepIterator;
typedef ListIterator<BlueprintItem> BlueprintItemIterator;
