#include "foundation/RecordPool.h"

#include <cstdlib>

#include "foundation/MemoryManager.h"

#ifndef PN_SYSTEM_MALLOC

void* RecordPool::Take() {
    if (free_ == nullptr) return AllocPermanent(int(recordSize_));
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
