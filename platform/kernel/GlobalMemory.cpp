// Global memory objects over malloc. A handle points to a record that owns the data, so
// the data can move on reallocation while the handle stays the same.
#include "platform/win32/GlobalMemory.h"
#include "platform/testing/GlobalMemoryFaults.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr uint32_t LiveMark = 0x4D454D47;   // "GMEM"
constexpr uint32_t DeadMark = 0x44454144;

struct GlobalObject {
    uint32_t mark;
    int lockCount;
    SIZE_T size;
    void* data;
};

struct FaultState {
    int successesLeft = -1;      // negative: never fail
    SIZE_T byteLimit = 0;        // 0: no limit
    SIZE_T bytesInUse = 0;
    int liveObjects = 0;
    int failures = 0;
    int compactCalls = 0;
};

FaultState faults;

GlobalObject* ObjectOf(HGLOBAL handle) {
    GlobalObject* object = reinterpret_cast<GlobalObject*>(handle);
    if (object == nullptr || object->mark != LiveMark) return nullptr;
    return object;
}

// Whether `extra` more bytes may be handed out now; counts a failure when not.
bool MayAllocate(SIZE_T extra) {
    bool allowed = true;
    if (faults.successesLeft == 0) allowed = false;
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
    if (!MayAllocate(bytes)) return nullptr;
    GlobalObject* object = static_cast<GlobalObject*>(std::malloc(sizeof(GlobalObject)));
    if (object == nullptr) return nullptr;
    void* data = AllocateData(bytes);
    if (data == nullptr) {
        std::free(object);
        return nullptr;
    }
    if (flags & GMEM_ZEROINIT) std::memset(data, 0, bytes);
    object->mark = LiveMark;
    object->lockCount = 0;
    object->size = bytes;
    object->data = data;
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
    if (bytes > object->size && !MayAllocate(bytes - object->size)) return nullptr;
    // realloc keeps the old data intact when it fails, and grows in place when it can.
    void* data = std::realloc(object->data, bytes == 0 ? 1 : bytes);
    if (data == nullptr) return nullptr;
    SIZE_T kept = bytes < object->size ? bytes : object->size;
    if ((flags & GMEM_ZEROINIT) && bytes > kept) std::memset(static_cast<char*>(data) + kept, 0, bytes - kept);
    faults.bytesInUse = faults.bytesInUse - object->size + bytes;
    object->data = data;
    object->size = bytes;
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
    object->mark = DeadMark;
    std::free(object->data);
    std::free(object);
    return nullptr;
}

SIZE_T GlobalCompact(DWORD) {
    ++faults.compactCalls;
    if (faults.byteLimit == 0) return SIZE_MAX;
    return faults.byteLimit > faults.bytesInUse ? faults.byteLimit - faults.bytesInUse : 0;
}

namespace GlobalMemoryFaults {

void FailAfter(int successes) { faults.successesLeft = successes; }
void SetByteLimit(SIZE_T bytes) { faults.byteLimit = bytes; }
void Reset() {
    faults.successesLeft = -1;
    faults.byteLimit = 0;
    faults.failures = 0;
    faults.compactCalls = 0;
}
SIZE_T BytesInUse() { return faults.bytesInUse; }
int LiveObjectCount() { return faults.liveObjects; }
int FailedAllocationCount() { return faults.failures; }
int CompactCallCount() { return faults.compactCalls; }

}  // namespace GlobalMemoryFaults
