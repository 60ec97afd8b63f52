/*
 * Keeps justified character positions for recently used lines, linking slots by index into a
 * circular list. A line stores its slot number, 0 meaning uncached, so a hit needs no search; a
 * miss empties the slot before the head and justifies the line into a new block. Each acquired
 * pointer carries its own reference and must go back through Release.
 */
#include "document/LinePositionCache.h"

#include "document/JustifyLine.h"
#include "document/LinePositionBlock.h"
#include "document/TextLine.h"

LinePositionCache ThePositionCache;

void LinePositionCache::BuildList()
{
    slots_[0].prev = slots_[0].next = 0;
    // Each slot goes in right after the head, so slot 1 ends up least recently used.
    for (int slot = 1; slot < SlotCount; ++slot)
        InsertAfter(slot, 0);
    built_ = true;
}

void LinePositionCache::Unlink(int slot)
{
    slots_[slots_[slot].prev].next = slots_[slot].next;
    slots_[slots_[slot].next].prev = slots_[slot].prev;
}

void LinePositionCache::InsertAfter(int slot, int at)
{
    const int following = slots_[at].next;
    slots_[slot].prev = uint8_t(at);
    slots_[slot].next = uint8_t(following);
    slots_[following].prev = uint8_t(slot);
    slots_[at].next = uint8_t(slot);
}

CharPosition* LinePositionCache::Acquire(TextLine* line)
{
    if (!built_)
        BuildList();
    int slot = line->cacheSlot;
    if (slot == 0)
    {
        slot = slots_[0].prev;
        Slot& victim = slots_[slot];
        if (victim.block)
        {
            // Gives up just the cache's reference; a caller still holding the old positions keeps
            // the block alive.
            victim.block->Release();
            victim.block = nullptr;
            if (victim.line)
                victim.line->cacheSlot = 0;
            victim.line = nullptr;
        }
        LinePositionBlock* block = LinePositionBlock::Create(line->charCount);
        // On failure the emptied slot stays next to be taken and the line stays uncached.
        if (!block)
            return nullptr;
        JustifyLine(line, block->Entries());
        victim.block = block;
        victim.line = line;
        line->cacheSlot = uint8_t(slot);
    }
    Unlink(slot);
    InsertAfter(slot, 0);
    slots_[slot].block->AddRef();
    return slots_[slot].block->Entries();
}

void LinePositionCache::Release(CharPosition* entries)
{
    if (entries)
        LinePositionBlock::OfEntries(entries)->Release();
}

void LinePositionCache::Drop(TextLine* line)
{
    const int slot = line->cacheSlot;
    if (slot == 0 || !built_)
        return;
    Slot& entry = slots_[slot];
    if (entry.block)
        entry.block->Release();
    entry.block = nullptr;
    entry.line = nullptr;
    line->cacheSlot = 0;
    // Unlink first: if this slot is already the last, slots_[0].prev must move off it before it
    // serves as the insertion point.
    Unlink(slot);
    InsertAfter(slot, slots_[0].prev);
}
