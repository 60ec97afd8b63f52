/*
 * Reads, writes and skips at one position in a growable block. The block is reached through the
 * owner's pointer in each call, so a block replaced by growth is seen at once by the stream and
 * its owner. Reads and skips are bounded by the block's present size; a write beyond it reserves
 * more room first and records an error when that fails.
 */
#include "foundation/MemoryStream.h"

#include "foundation/MemoryBlock.h"

#include <cstring>

namespace {

// Blocks past 64 KB live in global memory and are addressed with 32-bit offsets.
uint8_t* OffsetPointer(void* base, uint32_t offset)
{
    return static_cast<uint8_t*>(base) + offset;
}

void CopyBytesAt(void* destination, uint32_t offset, const void* source, uint32_t n)
{
    memcpy(OffsetPointer(destination, offset), source, n);
}

}  // namespace

MemoryStream::MemoryStream(MemoryBlock** block) : block_(block) {}

uint32_t MemoryStream::BlockSize() const
{
    MemoryBlock* block = *block_;
    return block != nullptr && block->Data() != nullptr ? (uint32_t)block->Size() : 0;
}

uint32_t MemoryStream::Read(void* buffer, uint32_t n)
{
    uint32_t size = BlockSize();
    if (position_ >= size)
        return 0;
    // Compared by subtraction because position_ + n could wrap: at position 90 of 100 bytes, a
    // read of 20 is cut to 10.
    if (n > size - position_)
        n = size - position_;
    memcpy(buffer, OffsetPointer((*block_)->Data(), position_), n);
    position_ += n;
    return n;
}

void MemoryStream::Write(const void* buffer, uint32_t n)
{
    // Added in 64 bits: position 0xFFFFFFF0 plus 32 would wrap to 16 and seem to fit.
    uint64_t end = (uint64_t)position_ + n;
    if (!CheckLimit(end) || n == 0)
        return;
    if (end > BlockSize())
    {
        MemoryBlock* grown = nullptr;
        if (end <= UINT32_MAX)
            grown = *block_ != nullptr ? (*block_)->Reserve(end) : CreateMemoryBlock(end);
        if (grown == nullptr || grown->Data() == nullptr || grown->Size() < end)
        {
            if (grown != nullptr)
                *block_ = grown;
            Fail(StreamLimitReached);
            return;
        }
        *block_ = grown;
    }
    CopyBytesAt((*block_)->Data(), position_, buffer, n);
    position_ = (uint32_t)end;
}

void MemoryStream::Skip(uint32_t n)
{
    if (error_ != StreamOk)
        return;
    uint32_t size = BlockSize();
    if (position_ > size || n > size - position_)
    {
        position_ = size;
        Fail(StreamEndsEarly);
        return;
    }
    position_ += n;
}
