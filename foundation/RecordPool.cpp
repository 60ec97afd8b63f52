#include "foundation/RecordPool.h"

#include <cstdlib>

#include "foundation/MemoryManager.h"

#ifndef PN_SYSTEM_MALLOC

void* RecordPool::Take() {
    if (free_ == nullptr) {
        // Permanent memory comes in steps of 16 bytes: a record of an odd number of eight
        // bytes comes with a second one, so that no step is left half used.
        const bool pair = recordSize_ % 16 != 0;
        char* block = static_cast<char*>(AllocPermanent(int(recordSize_) * (pair ? 2 : 1)));
        if (block == nullptr || !pair) return block;
        Return(block + recordSize_);
        return block;
    }
    FreeRecord* record = free_;
    free_ = record->next;
    return record;
}

void RecordPool::Return(void* record) {
    if (record == nullptr) return;
    FreeRecord* freed = static_cast<FreeRecord*>(record);
    freed->next = free_;
    free_ = freed;
}

#else

void* RecordPool::Take() { return std::malloc(recordSize_); }

void RecordPool::Return(void* record) { std::free(record); }

#endif
