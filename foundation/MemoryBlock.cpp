/*
 * Provides memory blocks whose capacity is two to the power of their order: small ones come from
 * the free lists, large ones are locked global memory. Growing keeps the contents and may end in
 * another object, since a local block that passes order 15 copies itself into a global one and
 * deletes itself. The create functions can return a block whose data is null, so the code tests
 * Data before copying into it. Owned global objects are offered to the memory manager's pool when
 * given up, and new ones are looked for there first.
 */
#include "foundation/MemoryBlock.h"

#include <bit>
#include <cstring>

#include "foundation/MemoryManager.h"
#include "platform/win32/GlobalMemory.h"

namespace {
constexpr int LargestLocalOrder = 15;
constexpr int OrderLimit = 31;   // a block never reaches 2^31 bytes
}  // namespace

MemoryBlock::MemoryBlock(int order, bool forceGlobal)
    : size(size_t(1) << order), forceGlobal(forceGlobal), order(order) {}

// The search starts one above the present order: a block of 1024 bytes (order 10) asked for 5000
// tries 2048 and 4096 and settles on 8192, order 13.
MemoryBlock* MemoryBlock::Reserve(size_t n) {
    if (n <= size) return this;
    int wanted = order;
    do {
        ++wanted;
        if (wanted >= OrderLimit) return nullptr;
    } while ((size_t(1) << wanted) < n);
    return Grow(wanted);
}

HGLOBAL MemoryBlock::ToGlobal() const {
    if (data == nullptr) return nullptr;
    HGLOBAL handle = GlobalAlloc(GMEM_ZEROINIT | GMEM_MOVEABLE, size);
    if (handle == nullptr) return nullptr;
    void* copy = GlobalLock(handle);
    if (copy == nullptr) {
        GlobalFree(handle);
        return nullptr;
    }
    std::memcpy(copy, data, size);
    GlobalUnlock(handle);
    return handle;
}

LocalMemoryBlock::LocalMemoryBlock(int order) : MemoryBlock(order, false) {
    data = static_cast<BYTE*>(PopFreeBlock(order));
}

LocalMemoryBlock::~LocalMemoryBlock() {
    if (data != nullptr) PushFreeBlock(data, order);
}

// A failed growth answers null and leaves this block as it was, still the caller's.
MemoryBlock* LocalMemoryBlock::Grow(int newOrder) {
    if (newOrder <= order) return this;
    if (data == nullptr || newOrder >= OrderLimit) return nullptr;
    if (newOrder <= LargestLocalOrder) {
        BYTE* grown = static_cast<BYTE*>(PopFreeBlock(newOrder));
        if (grown == nullptr) return nullptr;
        std::memcpy(grown, data, size);
        // The free list needs the order the old data was taken with, so this comes before the
        // members change.
        PushFreeBlock(data, order);
        data = grown;
        order = newOrder;
        size = size_t(1) << newOrder;
        return this;
    }
    GlobalMemoryBlock* global = new GlobalMemoryBlock(newOrder, forceGlobal);
    if (global->Data() == nullptr) {
        delete global;
        return nullptr;
    }
    std::memcpy(global->Data(), data, size);
    // The destructor returns the old data to its free list, so this must follow the copy, and no
    // member may be touched after it.
    delete this;
    return global;
}

GlobalMemoryBlock::GlobalMemoryBlock(int order, bool forceGlobal) : MemoryBlock(order, forceGlobal) {
    handle = TakeKeptGlobalBlock(order);
    const bool kept = handle != nullptr;
    if (!kept) handle = GlobalAlloc(GMEM_ZEROINIT | GMEM_MOVEABLE, size);
    // Freeing the kept objects may make room, so a second try is made only if there were some to
    // free.
    if (handle == nullptr && ReleaseKeptGlobalBlocks()) handle = GlobalAlloc(GMEM_ZEROINIT | GMEM_MOVEABLE, size);
    if (handle == nullptr) return;
    data = static_cast<BYTE*>(GlobalLock(handle));
    if (data == nullptr) {
        GlobalFree(handle);
        handle = nullptr;
        return;
    }
    // A reused object still holds its last contents, while a fresh one was zeroed by
    // GMEM_ZEROINIT.
    if (kept) std::memset(data, 0, size);
}

GlobalMemoryBlock::GlobalMemoryBlock() : MemoryBlock(0, true) {
    size = 0;
}

GlobalMemoryBlock::~GlobalMemoryBlock() { ReleaseHandle(); }

void GlobalMemoryBlock::ReleaseHandle() {
    if (handle == nullptr) return;
    GlobalUnlock(handle);
    // The pool takes an object unlocked and may refuse it, in which case it is freed here.
    if (!notOwned && !KeepGlobalBlock(handle)) GlobalFree(handle);
    handle = nullptr;
    data = nullptr;
}

// A failed reallocation keeps the old object, locked again, so the data stays reachable.
MemoryBlock* GlobalMemoryBlock::Grow(int newOrder) {
    if (newOrder <= order) return this;
    if (handle == nullptr || newOrder >= OrderLimit) return nullptr;
    size_t newSize = size_t(1) << newOrder;
    // A kept object of the new size can take the place of the old one, which is then given up.
    // That is open only to a block that owns its handle.
    if (!notOwned) {
        if (HGLOBAL kept = TakeKeptGlobalBlock(newOrder)) {
            BYTE* grownData = static_cast<BYTE*>(GlobalLock(kept));
            if (grownData == nullptr) {
                GlobalFree(kept);
                return nullptr;
            }
            std::memcpy(grownData, data, size);
            GlobalUnlock(handle);
            if (!KeepGlobalBlock(handle)) GlobalFree(handle);
            handle = kept;
            data = grownData;
            order = newOrder;
            size = newSize;
            return this;
        }
    }
    // GlobalReAlloc with GMEM_MOVEABLE may answer a different handle and address, so the lock and
    // the pointer are both renewed afterwards.
    GlobalUnlock(handle);
    HGLOBAL grown = GlobalReAlloc(handle, newSize, GMEM_MOVEABLE);
    if (grown == nullptr && ReleaseKeptGlobalBlocks()) grown = GlobalReAlloc(handle, newSize, GMEM_MOVEABLE);
    if (grown == nullptr) {
        data = static_cast<BYTE*>(GlobalLock(handle));
        return nullptr;
    }
    handle = grown;
    data = static_cast<BYTE*>(GlobalLock(handle));
    order = newOrder;
    size = newSize;
    return data == nullptr ? nullptr : this;
}

bool GlobalMemoryBlock::AttachHandle(HGLOBAL newHandle, bool newNotOwned) {
    // Released first, while notOwned still describes the old handle.
    ReleaseHandle();
    BYTE* locked = static_cast<BYTE*>(GlobalLock(newHandle));
    if (locked == nullptr) return false;
    handle = newHandle;
    notOwned = newNotOwned;
    data = locked;
    size = GlobalSize(newHandle);
    // One is taken off so that an exact power of two keeps its own order: 65536 bytes give
    // bit_width(65535) = 16, where 65536 itself would give 17.
    order = MemoryBlockOrderFor(size == 0 ? 0 : size - 1);
    return true;
}

HGLOBAL GlobalMemoryBlock::DetachHandle() {
    HGLOBAL detached = handle;
    if (detached != nullptr) GlobalUnlock(detached);
    handle = nullptr;
    data = nullptr;
    return detached;
}

int MemoryBlockOrderFor(size_t n) {
    int order = std::bit_width(n);
    return order < 1 ? 1 : order;
}

MemoryBlock* CreateMemoryBlockOfOrder(int order, bool forceGlobal) {
    if (order < 0 || order >= OrderLimit) return nullptr;
    if (order > LargestLocalOrder || forceGlobal) return new GlobalMemoryBlock(order, forceGlobal);
    return new LocalMemoryBlock(order);
}

MemoryBlock* CreateMemoryBlock(size_t n) { return CreateMemoryBlockOfOrder(MemoryBlockOrderFor(n), false); }

MemoryBlock* CopyMemoryBlock(const MemoryBlock* block) {
    if (block == nullptr || block->Data() == nullptr) return nullptr;
    // The order chosen for n holds more than n, so the copy of a 1024-byte block has a capacity of
    // 2048 bytes.
    MemoryBlock* copy = CreateMemoryBlock(block->Size());
    if (copy == nullptr) return nullptr;
    if (copy->Data() == nullptr) {
        delete copy;
        return nullptr;
    }
    std::memcpy(copy->Data(), block->Data(), block->Size());
    return copy;
}

MemoryBlock* MemoryBlockFromGlobal(HGLOBAL handle) {
    size_t bytes = GlobalSize(handle);
    const void* source = GlobalLock(handle);
    if (source == nullptr) return nullptr;
    MemoryBlock* block = CreateMemoryBlock(bytes);
    if (block == nullptr || block->Data() == nullptr) {
        delete block;
        GlobalUnlock(handle);
        return nullptr;
    }
    std::memcpy(block->Data(), source, bytes);
    GlobalUnlock(handle);
    return block;
}
