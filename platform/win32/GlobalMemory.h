#pragma once
// Kernel global memory: handles to movable blocks that are locked to get an address.
// Every call answers null (or 0) on failure instead of ending the program, because the
// program's allocator has its own failure ladder on top of it.
#include "platform/win32/Types.h"

#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)

// A new object of exactly `bytes` bytes (zero-filled with GMEM_ZEROINIT), unlocked.
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
// The object's address, stable until the matching GlobalUnlock; null for a bad handle.
LPVOID GlobalLock(HGLOBAL handle);
// TRUE while the object stays locked; FALSE when this was the last lock (or a bad handle).
BOOL GlobalUnlock(HGLOBAL handle);
// Resizes the object (it may move; with GMEM_ZEROINIT new bytes are zero); the same handle
// on success; null on failure, and the old object keeps its size and contents.
HGLOBAL GlobalReAlloc(HGLOBAL handle, SIZE_T bytes, UINT flags);
// The size asked for, exactly (no rounding); 0 for a bad handle.
SIZE_T GlobalSize(HGLOBAL handle);
// Null on success, the handle itself on failure.
HGLOBAL GlobalFree(HGLOBAL handle);
// Nothing to compact here; answers the largest block the layer could hand out.
SIZE_T GlobalCompact(DWORD minFree);
