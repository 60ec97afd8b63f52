#pragma once
// The program's allocator: power-of-two size classes carved from 32 KB chunks of global
// memory that are never given back, a bump allocator for memory that lives until exit,
// and a failure ladder (compact, the application's out-of-memory handler, a 32 KB reserve)
// that ends the program only when nothing is left. The global operator new and delete
// are built on it.
//
// Alignment: raw blocks (PopFreeBlock), permanent memory and operator new are 16-byte
// aligned. AllocBlock keeps a 2-byte class word in front of the caller's bytes, so its
// memory is only 2-byte aligned: it is for bytes and 16-bit data; objects come from new.
//
// With PN_SYSTEM_MALLOC the blocks come from malloc one by one (so sanitizers see each of
// them); classes, usable sizes and the in-place rules of ReallocBlock stay the same.
#include <cstddef>

#include "platform/win32/Types.h"

constexpr int MemorySizeClassCount = 16;     // classes 0 to 15: blocks of 2^k bytes
constexpr int LargestClassRequest = 32766;   // the largest AllocBlock served by a class
constexpr int MemoryChunkSize = 32768;       // chunks, the reserve, permanent blocks

// Class of an AllocBlock request: the bit length of n + 1, at least 2 (so 2^k >= n + 2).
// Requests above LargestClassRequest have no class (answer -1).
int BlockClassForRequest(int n);

// n usable bytes (BlockUsableSize tells how many more there are). Requests above 32766
// bytes are served by a separate large-block path that FreeBlock, ReallocBlock and
// BlockUsableSize recognise. A negative n is an internal error of the caller.
void* AllocBlock(int n);
// Null is ignored.
void FreeBlock(void* p);
// Null p is AllocBlock(n). Stays in place while n + 2 fits the block and more than half of
// it is needed; otherwise moves, copying min(n, old usable size) bytes.
void* ReallocBlock(void* p, int n);
// 2^k - 2 for a block of class k; the usable size of a large block; 0 for null.
size_t BlockUsableSize(const void* p);

// Raw blocks of 2^k bytes without a header, for code that knows the class (k below 2
// counts as 2). Never null: the failure ladder ends the program instead.
void* PopFreeBlock(int k);
void PushFreeBlock(void* block, int k);

// Memory that is never freed, bump-allocated from 32 KB blocks.
void* AllocPermanent(int n);

// Where the heap's memory is, for the memory report: taken from global memory in chunks, of
// that free (on the free lists, uncarved in chunks, the permanent block's rest), and held in
// large blocks. All zero with PN_SYSTEM_MALLOC.
struct HeapUsage {
    size_t chunkBytes = 0;
    size_t freeBytes = 0;
    size_t largeBytes = 0;
};
HeapUsage GetHeapUsage();
// The heap bytes a block from AllocBlock or operator new takes, its header and its class's
// rounding included.
size_t BlockFootprint(const void* p);
// The same for an object of n bytes made by operator new.
size_t NewFootprint(size_t n);

// Frees the kept global objects (below), then GlobalCompact(0x8000).
void CompactGlobalMemory();
// A new chunk of 2^k bytes of movable global memory, locked; null on failure.
void* AllocGlobalChunk(int k);

// The large global memory objects of the growable memory blocks (exactly 2^k bytes, k from
// KeptGlobalOrderFrom to KeptGlobalOrderTo) are kept when given back, one of each size, for the
// next block of that size: an undo snapshot of a long text then writes into pages the program
// already has instead of fresh ones the host must fault in and clear, every time. At most
// 63 MiB is kept, larger objects are freed at once, so that no more stays with the program once
// its documents are closed; all of it is freed before the program's out-of-memory handler is asked.
constexpr int KeptGlobalOrderFrom = 20;
constexpr int KeptGlobalOrderTo = 25;
// Keeps an owned, unlocked object of such a size when none of its size is kept; false when
// it was not kept and the caller still has to free it.
bool KeepGlobalBlock(HGLOBAL handle);
// A kept object of 2^k bytes, unlocked, now the caller's; null when there is none.
HGLOBAL TakeKeptGlobalBlock(int k);
// Frees every kept object; true when there was one.
bool ReleaseKeptGlobalBlocks();
// The bytes kept.
size_t KeptGlobalBytes();
