/*
 * Serves power-of-two blocks from free lists and tops up an empty list from 32 KB chunks of locked
 * global memory. A pop that finds its list empty goes to RefillSizeClass, which carves a listed
 * chunk or asks NewChunkByLadder for new memory. What remains of a chunk goes back to the sorted
 * list through InsertChunk, or is split up by CutIntoBlocks when it is small. The reserve is
 * filled ahead of need and is drawn on only by allocations made while the out-of-memory handler
 * runs.
 */
#include "foundation/BlockHeap.h"

#include <cstdlib>
#include <cstring>

#include "platform/win32/GlobalMemory.h"

BlockHeap::BlockHeap() = default;

BlockHeap::~BlockHeap() {
    // Each recorded object was locked when taken and stayed locked, so it is unlocked before it is
    // freed. The free lists and the chunk list lie inside this memory, so blocks still in use end
    // with the heap.
    for (int i = 0; i < handleCount; ++i) {
        GlobalUnlock(handles[i]);
        GlobalFree(handles[i]);
    }
    std::free(handles);
}

BYTE* BlockHeap::TakeGlobalChunk(int k) {
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, size_t(1) << k);
    if (handle == nullptr) return nullptr;
    BYTE* memory = static_cast<BYTE*>(GlobalLock(handle));
    if (memory == nullptr) {
        GlobalFree(handle);
        return nullptr;
    }
    bytesTaken += size_t(1) << k;
    if (handleCount == handleCapacity) {
        int capacity = handleCapacity == 0 ? 64 : handleCapacity * 2;
        // A failed realloc leaves the old array valid, so the member is replaced only after
        // success.
        void* grown = std::realloc(handles, sizeof(HGLOBAL) * capacity);
        // Without room to record it the chunk is still good; only a test heap would miss it.
        if (grown == nullptr) return memory;
        handles = static_cast<HGLOBAL*>(grown);
        handleCapacity = capacity;
    }
    handles[handleCount++] = handle;
    return memory;
}

void BlockHeap::InsertChunk(ChunkHeader* chunk) {
    ChunkHeader** link = &chunks;
    while (*link != nullptr && (*link)->bytesLeft < chunk->bytesLeft) link = &(*link)->next;
    chunk->next = *link;
    *link = chunk;
}

void BlockHeap::CutIntoBlocks(BYTE* start, size_t bytes, int k) {
    size_t blockSize = size_t(1) << k;
    while (bytes >= blockSize) {
        PushFreeBlock(start, k);
        start += blockSize;
        bytes -= blockSize;
    }
    // Less than one block of class k remains, so each smaller class fits at most once: with k = 11
    // and 2016 bytes the loop yields 1024, 512, 256, 128, 64 and 32.
    for (int smaller = k - 1; smaller >= SmallestPhysicalClass; --smaller) {
        size_t smallerSize = size_t(1) << smaller;
        if (bytes >= smallerSize) {
            PushFreeBlock(start, smaller);
            start += smallerSize;
            bytes -= smallerSize;
        }
    }
}

// On true the free list of class k holds at least one block, which PopFreeBlock relies on. k must
// already be a physical class.
bool BlockHeap::RefillSizeClass(int k) {
    size_t blockSize = size_t(1) << k;
    // The reserve is renewed only once it is used to the last byte; if that fails, the request
    // goes on without one.
    if (reserveLeft == 0) {
        reserve = TakeGlobalChunk(15);
        if (reserve != nullptr) {
            std::memset(reserve, 0, ChunkSize);
            reserveLeft = ChunkSize;
        }
    }

    // The list is sorted, so the first chunk that is large enough is also the tightest fit.
    ChunkHeader** link = &chunks;
    while (*link != nullptr && (*link)->bytesLeft < blockSize) link = &(*link)->next;
    ChunkHeader* chunk = *link;
    size_t left;
    if (chunk != nullptr) {
        *link = chunk->next;
        // Read before the carve: when the block takes the whole chunk, rest is 0 and pushing the
        // block writes its link over this header.
        left = chunk->bytesLeft;
    } else {
        BYTE* memory = nullptr;
        switch (NewChunkByLadder(k, &memory)) {
        case LadderResult::Failed:
            return false;
        case LadderResult::Block:
            PushFreeBlock(memory, k);
            return true;
        case LadderResult::Chunk:
            break;
        }
        chunk = reinterpret_cast<ChunkHeader*>(memory);
        left = ChunkSize;
    }

    BYTE* start = reinterpret_cast<BYTE*>(chunk);
    size_t rest = left - blockSize;
    // Carving from the end keeps the chunk's header where it is.
    PushFreeBlock(start + rest, k);
    // Carving 1024 from 3072 leaves 2048, which is not above the limit, so the rest becomes two
    // more free blocks of 1024.
    if (rest > KeepChunkAbove) {
        chunk->bytesLeft = rest;
        InsertChunk(chunk);
    } else {
        CutIntoBlocks(start, rest, k);
    }
    return true;
}

// An outermost call runs the handler and starts over until memory turns up. Only a call nested
// inside the handler finds handlerRunning set and goes on to the reserve and the fatal end.
BlockHeap::LadderResult BlockHeap::NewChunkByLadder(int k, BYTE** memory) {
    size_t blockSize = size_t(1) << k;
    bool handlerRan = false;
    for (;;) {
        if ((*memory = TakeGlobalChunk(15)) != nullptr) return LadderResult::Chunk;
        GlobalCompact(0x8000);
        if ((*memory = TakeGlobalChunk(15)) != nullptr) return LadderResult::Chunk;
        // After a handler run an exact block will do when no full chunk can be had: for k = 10,
        // 1024 bytes in place of 32768.
        if (handlerRan && (*memory = TakeGlobalChunk(k)) != nullptr) return LadderResult::Block;
        if (!handlerRunning) {
            handlerRunning = true;
            if (outOfMemoryHandler != nullptr) outOfMemoryHandler();
            handlerRunning = false;
            handlerRan = true;
            GlobalCompact(0x8000);
            continue;
        }
        // The handler's own allocations: the reserve, then one last exact block.
        if (reserveLeft >= blockSize) {
            *memory = reserve;
            reserve += blockSize;
            reserveLeft -= blockSize;
            return LadderResult::Block;
        }
        GlobalCompact(0x8000);
        if ((*memory = TakeGlobalChunk(k)) != nullptr) return LadderResult::Block;
        if (fatalEnd != nullptr) fatalEnd();
        return LadderResult::Failed;
    }
}

int BlockHeap::FreeBlockCount(int k) const {
    int count = 0;
    for (FreeNode* node = freeLists[PhysicalClass(k)]; node != nullptr; node = node->next) ++count;
    return count;
}

bool BlockHeap::IsOnFreeList(const void* block, int k) const {
    for (FreeNode* node = freeLists[PhysicalClass(k)]; node != nullptr; node = node->next) {
        if (node == block) return true;
    }
    return false;
}

size_t BlockHeap::FreeListBytes() const {
    size_t bytes = 0;
    // Starts at class 4, because classes 0 to 3 share its list and would count it again.
    for (int k = SmallestPhysicalClass; k < ClassCount; ++k)
        bytes += size_t(FreeBlockCount(k)) << k;
    return bytes;
}

size_t BlockHeap::ChunkListBytes() const {
    size_t bytes = 0;
    for (ChunkHeader* chunk = chunks; chunk != nullptr; chunk = chunk->next) bytes += chunk->bytesLeft;
    return bytes;
}

int BlockHeap::ChunkListLength() const {
    int count = 0;
    for (ChunkHeader* chunk = chunks; chunk != nullptr; chunk = chunk->next) ++count;
    return count;
}

// Index 0 is the chunk with the fewest bytes left; an index past the end gives null.
BYTE* BlockHeap::ChunkStart(int index) const {
    ChunkHeader* chunk = chunks;
    while (chunk != nullptr && index-- > 0) chunk = chunk->next;
    return reinterpret_cast<BYTE*>(chunk);
}

size_t BlockHeap::ChunkBytesLeft(int index) const {
    ChunkHeader* chunk = chunks;
    while (chunk != nullptr && index-- > 0) chunk = chunk->next;
    return chunk == nullptr ? 0 : chunk->bytesLeft;
}
