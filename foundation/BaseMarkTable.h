#pragma once
// The table instance that keeps the bookmarks.

#include "foundation/BaseTable.h"
#include "foundation/Bookmark.h"

class BaseMarkTable : public BaseTable<Bookmark>
{
public:
    BaseMarkTable() : BaseTable<Bookmark>("BaseMarkTable") {}
};
