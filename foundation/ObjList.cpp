#include "foundation/ObjList.h"

ObjList::~ObjList()
{
    DeleteChain(first_);
}

void ObjList::ObjListWithItem(ObjListItem* chain)
{
    first_ = chain;
}

void ObjList::CopyFrom(const ObjList& other)
{
    ObjListItem* last = first_;
    while (last && last->next_)
        last = last->next_;
    for (ObjListItem* item = other.first_; item; item = item->next_)
    {
        ObjListItem* clone = CloneItem(*item);
        if (!clone)
            continue;
        clone->next_ = nullptr;
        if (last)
            last->next_ = clone;
        else
            first_ = clone;
        last = clone;
    }
}

void ObjList::Append(ObjListItem* item)
{
    if (!item)
        return;
    item->next_ = nullptr;
    if (!first_)
    {
        first_ = item;
        return;
    }
    ObjListItem* last = first_;
    while (last->next_)
        last = last->next_;
    last->next_ = item;
}

void ObjList::Prepend(ObjListItem* item)
{
    if (!item)
        return;
    item->next_ = first_;
    first_ = item;
}

void ObjList::Remove(ObjListItem* item)
{
    for (ObjListItem** link = &first_; *link; link = &(*link)->next_)
    {
        if (*link == item)
        {
            *link = item->next_;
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
}

void ObjList::DropFirst()
{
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
    ObjListItem* beforeLast = first_;
    while (beforeLast->next_->next_)
        beforeLast = beforeLast->next_;
    ObjListItem* last = beforeLast->next_;
    if (n > 0)
    {
        ObjListItem* moved = first_;
        first_ = moved->next_;
        moved->next_ = nullptr;
        last->next_ = moved;
    }
    else
    {
        beforeLast->next_ = nullptr;
        last->next_ = first_;
        first_ = last;
    }
}

void ObjList::Reverse()
{
    ObjListItem* reversed = nullptr;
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
        ObjListItem* next = item->next_;
        delete item;
        item = next;
    }
}
