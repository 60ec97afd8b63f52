#pragma once
// What the removal of some text takes from a bookmark: its ranges in the flows that go with the
// text (a table's cells), and those with an end inside the text, which come to its start. The
// change that took the text away keeps them, and sets them back when the text comes back.

#include "foundation/Bookmark.h"
#include "foundation/StoredRange.h"

#include <vector>

struct HeldBookmark
{
    struct Range
    {
        // Its place among the bookmark's ranges.
        int place = 0;
        // In a flow that went with the text: the bookmark no longer has it.
        bool gone = false;
        // Named by the flow's identity: a flow that comes back is another object.
        StoredRange range;
    };

    char name[Bookmark::NameCapacity] = {};
    uint32_t serial = 0;
    std::vector<Range> ranges;
};
