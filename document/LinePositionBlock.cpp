/*
 * Keeps a counted header and a line's position entries in one allocation, so the entry pointer
 * given to callers is enough to find the header again and drop a reference.
 */
#include "document/LinePositionBlock.h"

#include <new>

size_t LinePositionBlock::EntriesOffset()
{
    // Rounds the header size up to the entries' alignment: with 8-byte alignment, 8 stays 8 and 12
    // would become 16.
    const size_t align = alignof(CharPosition);
    return (sizeof(LinePositionBlock) + align - 1) / align * align;
}

LinePositionBlock* LinePositionBlock::Create(int count)
{
    if (count < 0)
        count = 0;
    void* memory = ::operator new(EntriesOffset() + sizeof(CharPosition) * size_t(count + 1), std::nothrow);
    if (!memory)
        return nullptr;
    LinePositionBlock* block = new (memory) LinePositionBlock;
    block->count_ = count;
    CharPosition* entries = block->Entries();
    for (int n = 0; n <= count; ++n)
        entries[n] = CharPosition{0, 0, 0, 0, 0, nullptr};
    return block;
}

LinePositionBlock* LinePositionBlock::OfEntries(CharPosition* entries)
{
    return reinterpret_cast<LinePositionBlock*>(reinterpret_cast<char*>(entries) - EntriesOffset());
}

CharPosition* LinePositionBlock::Entries()
{
    return reinterpret_cast<CharPosition*>(reinterpret_cast<char*>(this) + EntriesOffset());
}

void LinePositionBlock::Release()
{
    if (--refCount_ > 0)
        return;
    // Placement new built the block in raw memory, so destruction and freeing are separate steps.
    this->~LinePositionBlock();
    ::operator delete(this);
}
