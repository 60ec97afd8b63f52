#pragma once
// A bookmark as it stood when text it marks went: the ranges of a table's cells go with their
// flows, and an end inside the text comes to its start. The change that took the text away keeps
// it, and sets the bookmark back when the text comes back.

#include "foundation/Bookmark.h"
#include "foundation/RangeList.h"

#include <memory>

struct HeldBookmark
{
    char name[Bookmark::NameCapacity] = {};
    uint32_t serial = 0;
    // Named by the flows' identities: the flows that come back are other objects.
    std::unique_ptr<RangeList> ranges;
};
