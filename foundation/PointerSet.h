#pragma once
// A pointer list in which an item occurs at most once.

#include "foundation/PointerList.h"

class PointerSet : public PointerList
{
public:
    // Appends the item unless it is present already.
    void Add(void* item);
};
