#pragma once
// Test control of kernel global memory: makes allocations fail so that out-of-memory paths
// can be driven. Only tests call these; the program never does.
#include "platform/win32/Types.h"

namespace GlobalMemoryFaults {

// The next `successes` allocations (GlobalAlloc, and GlobalReAlloc that grows) succeed and
// every later one fails; a negative count never fails.
void FailAfter(int successes);
// Allocations fail while the bytes held by live objects would pass `bytes`; 0 lifts the limit.
void SetByteLimit(SIZE_T bytes);
// Objects of `bytes` or more fail to be made or grown to, whatever else is held; 0 lifts it.
void SetSizeLimit(SIZE_T bytes);
// Every switch off.
void Reset();

SIZE_T BytesInUse();          // total size of live objects
int LiveObjectCount();        // objects allocated and not freed
int FailedAllocationCount();  // failures since the last Reset
int CompactCallCount();       // GlobalCompact calls since the last Reset

}  // namespace GlobalMemoryFaults
