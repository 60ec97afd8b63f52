#pragma once
// A byte stream over a growable memory block owned by someone else. The stream keeps the address
// of the owner's block pointer: growing may replace the block, and the owner must see the new one.

#include "foundation/ByteStream.h"

class MemoryBlock;

class MemoryStream : public ByteStream
{
public:
    explicit MemoryStream(MemoryBlock** block);

    uint32_t Read(void* buffer, uint32_t n) override;
    // Grows the block by doubling; when it cannot grow, the old block stays as it was, nothing is
    // written and the error is 21.
    void Write(const void* buffer, uint32_t n) override;
    // Never past the block: a skip beyond it stops at its end with error 9.
    void Skip(uint32_t n) override;

private:
    uint32_t BlockSize() const;

    MemoryBlock** block_;
};
