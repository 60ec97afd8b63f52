// Global memory objects over malloc. A handle points to a record that owns the data, so
// the data can move on reallocation while the handle stays the same. Handles are looked up in
// the table of live objects before anything is read through them: a handle another part of the
// program freed, or one that was never given out, fails and touches nothing.
#include "platform/kernel/GlobalBlocks.h"
#include "platform/win32/GlobalMemory.h"
#include "platform/testing/GlobalMemoryFaults.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <new>
#include <unordered_set>

namespace {

struct GlobalObject {
    int lockCount;
    SIZE_T size;
    void* data;
};

// The tables take their nodes from the host's malloc: the program may route operator new to a
// heap that takes its chunks from global memory, which would come back here while a node is
// being made.
template <class T>
struct HostAllocator {
    using value_type = T;
    HostAllocator() = default;
    template <class U>
    HostAllocator(const HostAllocator<U>&) {}
    T* allocate(size_t n)
    {
        void* memory = std::malloc(n * sizeof(T));
        // The table cannot go on without its node; the host is out of memory.
        if (memory == nullptr) std::abort();
        return static_cast<T*>(memory);
    }
    void deallocate(T* p, size_t) { std::free(p); }
    template <class U>
    bool operator==(const HostAllocator<U>&) const { return true; }
};

using LiveTable = std::unordered_set<const GlobalObject*, std::hash<const GlobalObject*>,
                                     std::equal_to<const GlobalObject*>, HostAllocator<const GlobalObject*>>;
using BlockTable = std::map<const uint8_t*, const GlobalObject*, std::less<const uint8_t*>,
                            HostAllocator<std::pair<const uint8_t* const, const GlobalObject*>>>;

// The tables outlive every static object, so that one freeing its blocks at exit still finds
// them. They are built in place, without an allocating new.
template <class Table>
Table& ImmortalTable()
{
    alignas(Table) static unsigned char storage[sizeof(Table)];
    static Table* table = new (storage) Table();
    return *table;
}

LiveTable& LiveObjects() { return ImmortalTable<LiveTable>(); }

// Live data blocks by their first byte, to answer how far a pointer may be read.
BlockTable& BlocksByAddress() { return ImmortalTable<BlockTable>(); }

void AddBlock(const GlobalObject* object) { BlocksByAddress()[static_cast<const uint8_t*>(object->data)] = object; }
void RemoveBlock(const GlobalObject* object) { BlocksByAddress().erase(static_cast<const uint8_t*>(object->data)); }

struct FaultState {
    int successesLeft = -1;      // negative: never fail
    SIZE_T byteLimit = 0;        // 0: no limit
    SIZE_T sizeLimit = 0;        // 0: no limit
    SIZE_T bytesInUse = 0;
    int liveObjects = 0;
    int failures = 0;
    int compactCalls = 0;
};

FaultState faults;

GlobalObject* ObjectOf(HGLOBAL handle) {
    GlobalObject* object = reinterpret_cast<GlobalObject*>(handle);
    if (object == nullptr || LiveObjects().count(object) == 0) return nullptr;
    return object;
}

// Whether `extra` more bytes, for an object of `size`, may be handed out now; counts a failure
// when not.
bool MayAllocate(SIZE_T extra, SIZE_T size) {
    bool allowed = true;
    if (faults.successesLeft == 0) allowed = false;
    if (faults.sizeLimit != 0 && size >= faults.sizeLimit) allowed = false;
    if (faults.byteLimit != 0 && faults.bytesInUse + extra > faults.byteLimit) allowed = false;
    if (!allowed) {
        ++faults.failures;
        return false;
    }
    if (faults.successesLeft > 0) --faults.successesLeft;
    return true;
}

// malloc(0) may answer null; an object of size 0 still needs an address.
void* AllocateData(SIZE_T bytes) { return std::malloc(bytes == 0 ? 1 : bytes); }

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
    if (!MayAllocate(bytes, bytes)) return nullptr;
    GlobalObject* object = static_cast<GlobalObject*>(std::malloc(sizeof(GlobalObject)));
    if (object == nullptr) return nullptr;
    void* data = AllocateData(bytes);
    if (data == nullptr) {
        std::free(object);
        return nullptr;
    }
    if (flags & GMEM_ZEROINIT) std::memset(data, 0, bytes);
    object->lockCount = 0;
    object->size = bytes;
    object->data = data;
    LiveObjects().insert(object);
    AddBlock(object);
    faults.bytesInUse += bytes;
    ++faults.liveObjects;
    return reinterpret_cast<HGLOBAL>(object);
}

LPVOID GlobalLock(HGLOBAL handle) {
    GlobalObject* object = ObjectOf(handle);
    if (object == nullptr) return nullptr;
    ++object->lockCount;
    return object->data;
}

BOOL GlobalUnlock(HGLOBAL handle) {
    GlobalObject* object = ObjectOf(handle);
    if (object == nullptr || object->lockCount == 0) return FALSE;
    --object->lockCount;
    return object->lockCount > 0 ? TRUE : FALSE;
}

HGLOBAL GlobalReAlloc(HGLOBAL handle, SIZE_T bytes, UINT flags) {
    GlobalObject* object = ObjectOf(handle);
    if (object == nullptr) return nullptr;
    // Without GMEM_MOVEABLE a locked object must not move under its holder.
    if (object->lockCount > 0 && bytes > object->size && !(flags & GMEM_MOVEABLE)) return nullptr;
    if (bytes > object->size && !MayAllocate(bytes - object->size, bytes)) return nullptr;
    // realloc keeps the old data intact when it fails, and grows in place when it can.
    void* data = std::realloc(object->data, bytes == 0 ? 1 : bytes);
    if (data == nullptr) return nullptr;
    RemoveBlock(object);
    SIZE_T kept = bytes < object->size ? bytes : object->size;
    if ((flags & GMEM_ZEROINIT) && bytes > kept) std::memset(static_cast<char*>(data) + kept, 0, bytes - kept);
    faults.bytesInUse = faults.bytesInUse - object->size + bytes;
    object->data = data;
    object->size = bytes;
    AddBlock(object);
    return handle;
}

SIZE_T GlobalSize(HGLOBAL handle) {
    GlobalObject* object = ObjectOf(handle);
    return object == nullptr ? 0 : object->size;
}

HGLOBAL GlobalFree(HGLOBAL handle) {
    GlobalObject* object = ObjectOf(handle);
    if (object == nullptr) return handle;
    faults.bytesInUse -= object->size;
    --faults.liveObjects;
    RemoveBlock(object);
    LiveObjects().erase(object);
    std::free(object->data);
    std::free(object);
    return nullptr;
}

SIZE_T GlobalCompact(DWORD) {
    ++faults.compactCalls;
    if (faults.byteLimit == 0) return SIZE_MAX;
    return faults.byteLimit > faults.bytesInUse ? faults.byteLimit - faults.bytesInUse : 0;
}

namespace pn::kernel {

size_t GlobalBlockExtent(const void* pointer)
{
    const auto* p = static_cast<const uint8_t*>(pointer);
    const auto& blocks = BlocksByAddress();
    auto after = blocks.upper_bound(p);
    if (after == blocks.begin()) return SIZE_MAX;
    const GlobalObject* object = std::prev(after)->second;
    const auto* begin = static_cast<const uint8_t*>(object->data);
    if (p > begin + object->size) return SIZE_MAX;
    return size_t(begin + object->size - p);
}

}  // namespace pn::kernel

namespace GlobalMemoryFaults {

void FailAfter(int successes) { faults.successesLeft = successes; }
void SetByteLimit(SIZE_T bytes) { faults.byteLimit = bytes; }
void SetSizeLimit(SIZE_T bytes) { faults.sizeLimit = bytes; }
void Reset() {
    faults.successesLeft = -1;
    faults.byteLimit = 0;
    faults.sizeLimit = 0;
    faults.failures = 0;
    faults.compactCalls = 0;
}
SIZE_T BytesInUse() { return faults.bytesInUse; }
int LiveObjectCount() { return faults.liveObjects; }
int FailedAllocationCount() { return faults.failures; }
int CompactCallCount() { return faults.compactCalls; }

}  // namespace GlobalMemoryFaults
