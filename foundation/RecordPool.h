#pragma once
// Fixed-size records recycled through a free list of their own; a new one comes from permanent
// memory and none is ever given back: a record costs its size alone, with no block header and
// no rounding up to a size class. With PN_SYSTEM_MALLOC each record is a malloc block of its own, so that
// the sanitizers see every one of them.
#include <cstddef>

class RecordPool {
public:
    // Records of recordSize bytes, rounded up to a multiple of 8.
    explicit constexpr RecordPool(size_t recordSize) : recordSize_((recordSize + 7) & ~size_t(7)) {}
    RecordPool(const RecordPool&) = delete;
    RecordPool& operator=(const RecordPool&) = delete;

    size_t RecordSize() const { return recordSize_; }
    // Null only when no memory is left.
    void* Take();
    void Return(void* record);

private:
    struct FreeRecord { FreeRecord* next; };

    size_t recordSize_;
    FreeRecord* free_ = nullptr;
};
