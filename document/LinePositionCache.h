#pragma once
// The character positions of the most recently used lines. Entry 0 heads a circular list of the
// 255 usable slots: the slot after the head is the most recently used, the one before it the
// least recently used and the next to be taken.

#include <cstdint>

#include "document/CharPosition.h"

class LinePositionBlock;
class TextLine;

class LinePositionCache
{
public:
    static constexpr int SlotCount = 256;

    // The positions of the line with a reference taken; null when memory is short.
    CharPosition* Acquire(TextLine* line);
    void Release(CharPosition* entries);
    // The line's slot is emptied and becomes the next one taken.
    void Drop(TextLine* line);

    // The line that holds a slot, for tests of the order of eviction.
    TextLine* LineInSlot(int slot) const { return slots_[slot].line; }
    int LeastRecentlyUsed() const { return slots_[0].prev; }

private:
    struct Slot
    {
        uint8_t prev;
        uint8_t next;
        LinePositionBlock* block;
        TextLine* line;
    };

    void BuildList();
    void Unlink(int slot);
    void InsertAfter(int slot, int at);

    Slot slots_[SlotCount] = {};
    bool built_ = false;
};

extern LinePositionCache ThePositionCache;
