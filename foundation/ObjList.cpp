/*
 * Keeps an owned chain of items together with a pointer to its last one. Each operation that
 * changes the chain must leave last_ on the final item, or null for an empty list, because Append
 * links behind it without walking. Items handed in belong to the list from then on and are deleted
 * by Remove, the trimming methods or the destructor, unless Detach lets them go first.
 */
#include "foundation/ObjList.h"

ObjList::~ObjList()
{
    DeleteChain(first_);
}

void ObjList::ObjListWithItem(ObjListItem* chain)
{
    first_ = last_ = chain;
    while (last_ && last_->next_)
        last_ = last_->next_;
}

void ObjList::CopyFrom(const ObjList& other)
{
    for (ObjListItem* item = other.first_; item; item = item->next_)
        Append(CloneItem(*item));
}

void ObjList::Append(ObjListItem* item)
{
    if (!item)
        return;
    // Cuts whatever link the item still had; otherwise its old followers would come into the list
    // behind last_.
    item->next_ = nullptr;
    if (first_)
        last_->next_ = item;
    else
        first_ = item;
    last_ = item;
}

void ObjList::Prepend(ObjListItem* item)
{
    if (!item)
        return;
    item->next_ = first_;
    first_ = item;
    if (!last_)
        last_ = item;
}

void ObjList::InsertAt(int place, ObjListItem* item)
{
    if (!item)
        return;
    ObjListItem* previous = place > 0 ? At(place - 1) : nullptr;
    if (place <= 0 || !first_)
    {
        Prepend(item);
        return;
    }
    // At gave null when the place lies past the end. Both cases go through Append because the item
    // becomes the new last one and last_ must follow.
    if (!previous || previous == last_)
    {
        Append(item);
        return;
    }
    item->next_ = previous->next_;
    previous->next_ = item;
}

ObjListItem* ObjList::At(int place) const
{
    ObjListItem* item = place >= 0 ? first_ : nullptr;
    for (; item && place > 0; --place)
        item = item->next_;
    return item;
}

void ObjList::Remove(ObjListItem* item)
{
    ObjListItem* previous = nullptr;
    // link points at the pointer that leads to the current item, first_ or a next_ field, so
    // unlinking the first item needs no special case. previous trails one item behind to become
    // last_ when the final item goes.
    for (ObjListItem** link = &first_; *link; previous = *link, link = &(*link)->next_)
    {
        if (*link == item)
        {
            *link = item->next_;
            if (last_ == item)
                last_ = previous;
            delete item;
            return;
        }
    }
}

void ObjList::KeepFirst()
{
    if (!first_)
        return;
    DeleteChain(first_->next_);
    first_->next_ = nullptr;
    last_ = first_;
}

void ObjList::DropFirst()
{
    // With a second item present, last_ cannot be the dropped one and needs no change.
    if (!first_ || !first_->next_)
        return;
    ObjListItem* dropped = first_;
    first_ = dropped->next_;
    delete dropped;
}

void ObjList::Rotate(int n)
{
    if (HasAtMostOne())
        return;
    if (n > 0)
    {
        ObjListItem* moved = first_;
        first_ = moved->next_;
        moved->next_ = nullptr;
        last_->next_ = moved;
        last_ = moved;
        return;
    }
    // The links run forward only, so the last item's predecessor has to be found by walking from
    // the front.
    ObjListItem* beforeLast = first_;
    while (beforeLast->next_ != last_)
        beforeLast = beforeLast->next_;
    beforeLast->next_ = nullptr;
    last_->next_ = first_;
    first_ = last_;
    last_ = beforeLast;
}

void ObjList::Reverse()
{
    ObjListItem* reversed = nullptr;
    // The old first item ends up last, and it must be noted before the loop empties first_.
    last_ = first_;
    while (first_)
    {
        ObjListItem* item = first_;
        first_ = item->next_;
        item->next_ = reversed;
        reversed = item;
    }
    first_ = reversed;
}

bool ObjList::Equals(const ObjList& other) const
{
    ObjListItem* mine = first_;
    ObjListItem* theirs = other.first_;
    for (; mine && theirs; mine = mine->next_, theirs = theirs->next_)
    {
        if (!mine->Equals(*theirs))
            return false;
    }
    return !mine && !theirs;
}

void ObjList::ForEach(void (ObjListItem::*operation)())
{
    for (ObjListItem* item = first_; item; item = item->next_)
        (item->*operation)();
}

int ObjList::Count() const
{
    int count = 0;
    for (ObjListItem* item = first_; item; item = item->next_)
        ++count;
    return count;
}

void ObjList::DeleteChain(ObjListItem* item)
{
    while (item)
    {
        // The link is read before the item that holds it is deleted.
        ObjListItem* next = item->next_;
        delete item;
        item = next;
    }
}
