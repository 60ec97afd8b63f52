/*
 * Keeps the chain from first_ to the sentinel tail_ and the count in step through every insertion
 * and removal; the list is empty when the two pointers meet. Searches write to the sentinel even
 * in const methods, so two threads must not search one list at the same time. The iterator reads
 * the same nodes and relies on the sentinel holding null.
 */
#include "foundation/PointerList.h"

PointerList::PointerList()
{
    first_ = tail_ = new PointerListNode;
}

PointerList::~PointerList()
{
    Clear();
    delete tail_;
}

void PointerList::Append(void* item)
{
    // The new sentinel is allocated before anything changes; the old one then becomes the node of
    // the item.
    PointerListNode* sentinel = new PointerListNode;
    tail_->item = item;
    tail_->next = sentinel;
    tail_ = sentinel;
    ++count_;
}

void PointerList::PushFront(void* item)
{
    PointerListNode* node = new PointerListNode;
    node->item = item;
    // In an empty list this links to the sentinel, so tail_ stays right.
    node->next = first_;
    first_ = node;
    ++count_;
}

void PointerList::InsertAtIndex(int n, void* item)
{
    if (n == 0)
    {
        PushFront(item);
        return;
    }
    PointerListNode* anchor = NodeAt(n);
    if (anchor)
        LinkAfter(anchor, item);
}

void PointerList::InsertAfter(void* anchor, void* item)
{
    if (!anchor)
    {
        PushFront(item);
        return;
    }
    PointerListNode* found = FindNode(anchor);
    if (found)
        LinkAfter(found, item);
}

void* PointerList::PopFront()
{
    if (first_ == tail_)
        return nullptr;
    PointerListNode* node = first_;
    void* item = node->item;
    first_ = node->next;
    delete node;
    --count_;
    return item;
}

void* PointerList::PopBack()
{
    if (first_ == tail_)
        return nullptr;
    PointerListNode* last = first_;
    while (last->next != tail_)
        last = last->next;
    // The item is read first because RemoveNode overwrites it.
    void* item = last->item;
    RemoveNode(last);
    return item;
}

void PointerList::Remove(void* item)
{
    if (PointerListNode* node = FindNode(item))
        RemoveNode(node);
}

void PointerList::RemoveAt(int n)
{
    if (PointerListNode* node = NodeAt(n))
        RemoveNode(node);
}

void PointerList::Clear()
{
    while (first_ != tail_)
    {
        PointerListNode* next = first_->next;
        delete first_;
        first_ = next;
    }
    count_ = 0;
}

int PointerList::IndexOf(void* item) const
{
    // The parked item ends the walk at the latest at the sentinel. In a list of two an absent item
    // stops there with index 3, which is returned as 0.
    tail_->item = item;
    int index = 1;
    PointerListNode* node = first_;
    while (node->item != item)
    {
        node = node->next;
        ++index;
    }
    tail_->item = nullptr;
    return node == tail_ ? 0 : index;
}

void* PointerList::ItemAt(int n) const
{
    PointerListNode* node = NodeAt(n);
    return node ? node->item : nullptr;
}

void PointerList::SetAt(int n, void* item)
{
    if (PointerListNode* node = NodeAt(n))
        node->item = item;
}

// The node at 1-based position n, or null when there is none (the sentinel is no position).
PointerListNode* PointerList::NodeAt(int n) const
{
    if (n < 1)
        return nullptr;
    PointerListNode* node = first_;
    for (int position = 1; node != tail_ && position < n; ++position)
        node = node->next;
    return node == tail_ ? nullptr : node;
}

PointerListNode* PointerList::FindNode(void* item) const
{
    tail_->item = item;
    PointerListNode* node = first_;
    while (node->item != item)
        node = node->next;
    // The sentinel must hold no item again: First and the iterator read it.
    tail_->item = nullptr;
    return node == tail_ ? nullptr : node;
}

void PointerList::LinkAfter(PointerListNode* anchor, void* item)
{
    PointerListNode* node = new PointerListNode;
    node->item = item;
    // The anchor is never the sentinel, since NodeAt and FindNode give null for it, so tail_
    // remains last.
    node->next = anchor->next;
    anchor->next = node;
    ++count_;
}

void PointerList::RemoveNode(PointerListNode* node)
{
    // The node must not be the sentinel, which has no successor. Copying the successor avoids a
    // walk to find the predecessor. Removing the last item turns its node into the new sentinel,
    // with null item and null next.
    PointerListNode* successor = node->next;
    node->item = successor->item;
    node->next = successor->next;
    if (successor == tail_)
        tail_ = node;
    delete successor;
    --count_;
}

void* PointerListIterator::Next()
{
    if (!current_)
        current_ = list_.first_;
    else if (current_ != list_.tail_)
        current_ = current_->next;
    // On the sentinel this gives null; a stored null item looks the same, and only AtEnd tells
    // them apart.
    return current_->item;
}

bool PointerListIterator::AtEnd() const
{
    if (!current_)
        return list_.first_ == list_.tail_;
    // Standing on the last item already counts as the end, because Next would step onto the
    // sentinel.
    return current_ == list_.tail_ || current_->next == list_.tail_;
}
