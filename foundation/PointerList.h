#pragma once
// A singly linked list of untyped pointers. The list owns its nodes, never its items.
// The last node is always an empty sentinel, so appending takes constant time and every search
// can park the wanted item in the sentinel and walk without a separate end test.
// Positions are 1-based.

struct PointerListNode
{
    void* item = nullptr;
    PointerListNode* next = nullptr;
};

class PointerList
{
public:
    PointerList();
    PointerList(const PointerList&) = delete;
    PointerList& operator=(const PointerList&) = delete;
    ~PointerList();

    void Append(void* item);
    void PushFront(void* item);
    // After the node at position n; 0 inserts at the front, a position past the end inserts nothing.
    void InsertAtIndex(int n, void* item);
    // After the first node holding the anchor; a null anchor inserts at the front, an absent one
    // inserts nothing.
    void InsertAfter(void* anchor, void* item);

    void* PopFront();
    void* PopBack();
    // The node's successor is copied into it and the successor freed, so the tail moves back when
    // the successor was the sentinel. An iterator standing on either node must not be used after.
    // An absent item is ignored.
    void Remove(void* item);
    void RemoveAt(int n);
    void Clear();

    int Count() const { return count_; }
    void* First() const { return first_->item; }
    int IndexOf(void* item) const;
    // Null for a position outside 1..Count().
    void* ItemAt(int n) const;
    void* ItemAtZeroBased(int n) const { return ItemAt(n + 1); }
    void SetAt(int n, void* item);

private:
    friend class PointerListIterator;

    PointerListNode* NodeAt(int n) const;
    PointerListNode* FindNode(void* item) const;
    void LinkAfter(PointerListNode* anchor, void* item);
    void RemoveNode(PointerListNode* node);

    PointerListNode* first_;
    PointerListNode* tail_;
    // Kept as nodes come and go: lists of a table's cells are counted at every step of a walk.
    int count_ = 0;
};

class PointerListIterator
{
public:
    explicit PointerListIterator(const PointerList& list) : list_(list) {}

    void Rewind() { current_ = nullptr; }
    // Null at the end, and it stays there.
    void* Next();
    // True when Next has no item left to give.
    bool AtEnd() const;

private:
    const PointerList& list_;
    PointerListNode* current_ = nullptr;
};
