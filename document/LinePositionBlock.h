#pragma once
// The character positions of one line with a reference count: the cache holds one reference,
// each caller that acquired the positions another.

#include "document/CharPosition.h"

class LinePositionBlock
{
public:
    // count + 1 entries, reference count 1; null when memory is short.
    static LinePositionBlock* Create(int count);
    static LinePositionBlock* OfEntries(CharPosition* entries);

    CharPosition* Entries();
    int Count() const { return count_; }
    int References() const { return refCount_; }
    void AddRef() { ++refCount_; }
    // Frees the block with its last reference.
    void Release();

private:
    LinePositionBlock() = default;
    static size_t EntriesOffset();

    int refCount_ = 1;
    int count_ = 0;
};
