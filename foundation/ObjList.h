#pragma once
// An owning singly linked list of polymorphic items. Each list kind supplies how an item of
// another list is cloned into one of its own, so a list of one kind can be filled from another.

class ObjListItem
{
public:
    ObjListItem() = default;
    // A copy starts unlinked: the link belongs to the list that holds the item.
    ObjListItem(const ObjListItem&) : next_(nullptr) {}
    ObjListItem& operator=(const ObjListItem&) { return *this; }
    virtual ~ObjListItem() = default;

    virtual bool Equals(const ObjListItem& other) const = 0;

    ObjListItem* Next() const { return next_; }

private:
    friend class ObjList;

    ObjListItem* next_ = nullptr;
};

class ObjList
{
public:
    ObjList() = default;
    ObjList(const ObjList&) = delete;
    ObjList& operator=(const ObjList&) = delete;
    virtual ~ObjList();

    virtual ObjListItem* CloneItem(const ObjListItem& item) const = 0;

    // Takes a chain of items linked through their next fields as the contents of an empty list.
    void ObjListWithItem(ObjListItem* chain);
    // Appends clones of the other list's items, in order, made by this list's CloneItem.
    void CopyFrom(const ObjList& other);
    // Forgets the items without deleting them.
    void Detach() { first_ = last_ = nullptr; }

    void Append(ObjListItem* item);
    void Prepend(ObjListItem* item);
    // The item becomes the one at the place, counted from 0; a place past the end appends it.
    void InsertAt(int place, ObjListItem* item);
    // The item at the place, counted from 0; null past the end.
    ObjListItem* At(int place) const;
    // Unlinks and deletes the item; an item of no list here is left alone.
    void Remove(ObjListItem* item);
    void KeepFirst();
    // Deletes the first item when a second one exists to take its place.
    void DropFirst();
    // With at least two items: n > 0 moves the first item to the end, n <= 0 the last to the front.
    void Rotate(int n);
    void Reverse();

    bool Equals(const ObjList& other) const;
    void ForEach(void (ObjListItem::*operation)());
    int Count() const;
    bool HasAtMostOne() const { return !first_ || !first_->next_; }

    ObjListItem* First() const { return first_; }

private:
    void DeleteChain(ObjListItem* item);

    ObjListItem* first_ = nullptr;
    // The last item, so that appending takes constant time.
    ObjListItem* last_ = nullptr;
};

class ObjListIterator
{
public:
    explicit ObjListIterator(const ObjList* list) : next_(list ? list->First() : nullptr) {}

    // The current item, advancing; null at the end.
    ObjListItem* Next()
    {
        ObjListItem* item = next_;
        if (item)
            next_ = item->Next();
        return item;
    }

private:
    ObjListItem* next_;
};
