#pragma once
// A growable block of power-of-two capacity: one raw block of the size classes up to
// 32 KB, movable global memory kept locked from 64 KB on (or when forced). The global objects
// of 1 to 32 MiB are kept for the next block of their size when given back (MemoryManager.h).
#include "platform/win32/Types.h"

class MemoryBlock {
public:
    virtual ~MemoryBlock() = default;
    // Grows to 2^order bytes (nothing when the order is not larger) and answers the block
    // to use from now on: this one, or a new one that replaced it (this one is deleted).
    // Null on failure, and then this block is unchanged and still the caller's.
    virtual MemoryBlock* Grow(int order) = 0;
    virtual bool IsGlobal() const = 0;

    // Doubles the size until n bytes fit, then Grow; null when the size would reach 2^31 or
    // growing failed (the block is left as it was). Callers replace their pointer with a
    // non-null result.
    MemoryBlock* Reserve(size_t n);
    // A new movable, zero-initialised global memory object holding a copy of the block's
    // size bytes, unlocked; null on failure.
    HGLOBAL ToGlobal() const;

    BYTE* Data() const { return data; }
    size_t Size() const { return size; }
    int Order() const { return order; }
    bool ForceGlobal() const { return forceGlobal; }

protected:
    MemoryBlock(int order, bool forceGlobal);

    BYTE* data = nullptr;   // null when creation or growth failed
    size_t size = 0;        // 2^order: the capacity, not the length of what was written
    bool forceGlobal = false;
    int order = 0;
};

class LocalMemoryBlock : public MemoryBlock {
public:
    explicit LocalMemoryBlock(int order);   // order at most 15
    ~LocalMemoryBlock() override;
    MemoryBlock* Grow(int order) override;
    bool IsGlobal() const override { return false; }
};

class GlobalMemoryBlock : public MemoryBlock {
public:
    GlobalMemoryBlock(int order, bool forceGlobal);
    // A block without memory, for AttachHandle.
    GlobalMemoryBlock();
    ~GlobalMemoryBlock() override;
    MemoryBlock* Grow(int order) override;
    bool IsGlobal() const override { return true; }

    // Takes an existing object (locked here, its GlobalSize as the size); a not-owned
    // handle is never freed by this block. False when it cannot be locked.
    bool AttachHandle(HGLOBAL handle, bool notOwned);
    // The handle, unlocked; the block keeps none and the caller owns it.
    HGLOBAL DetachHandle();
    HGLOBAL Handle() const { return handle; }

private:
    void ReleaseHandle();

    HGLOBAL handle = nullptr;
    bool notOwned = false;
};

// Order of the smallest block that holds n bytes: the bit length of n, at least 1, so
// 2^order is always more than n.
int MemoryBlockOrderFor(size_t n);
// A block able to hold n bytes: local up to order 15, global above.
MemoryBlock* CreateMemoryBlock(size_t n);
// Global when the order is above 15 or forceGlobal is set, else local.
MemoryBlock* CreateMemoryBlockOfOrder(int order, bool forceGlobal);
// A new block holding a copy of the block's size bytes; null when a data pointer is missing.
MemoryBlock* CopyMemoryBlock(const MemoryBlock* block);
// A new block holding a copy of the global memory object (GlobalSize bytes); null on failure.
MemoryBlock* MemoryBlockFromGlobal(HGLOBAL handle);
