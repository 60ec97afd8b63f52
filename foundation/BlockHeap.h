#pragma once
// The size-class heap under AllocBlock: sixteen free lists of power-of-two blocks, carved
// from 32 KB chunks of global memory that are kept in a list sorted by bytes left, with
// the failure ladder and the emergency reserve. The program has one (MemoryManager);
// tests make their own to look inside.
//
// Physical blocks are at least 16 bytes, so that a free block holds its list link and every
// block stays 16-byte aligned: classes 0 to 3 share the free list of class 4.
#include <cstddef>
#include <cstdint>

#include "platform/win32/Types.h"

class BlockHeap {
public:
    typedef void (*Handler)();

    static constexpr int SmallestPhysicalClass = 4;
    static constexpr int ClassCount = 16;
    static constexpr size_t ChunkSize = 32768;
    // A chunk that keeps more than this after a carve stays in the chunk list.
    static constexpr size_t KeepChunkAbove = 2048;

    BlockHeap();
    // Gives every chunk back; only a test's own heap is ever destroyed.
    ~BlockHeap();
    BlockHeap(const BlockHeap&) = delete;
    BlockHeap& operator=(const BlockHeap&) = delete;

    static int PhysicalClass(int k) { return k < SmallestPhysicalClass ? SmallestPhysicalClass : k; }

    // A raw block of 2^k bytes (at least 16). Null only when the fatal end returned.
    void* PopFreeBlock(int k) {
        int c = PhysicalClass(k);
        FreeNode* node = freeLists[c];
        if (node == nullptr) {
            if (!RefillSizeClass(c)) return nullptr;
            node = freeLists[c];
        }
        freeLists[c] = node->next;
        return node;
    }
    void PushFreeBlock(void* block, int k) {
        int c = PhysicalClass(k);
        FreeNode* node = static_cast<FreeNode*>(block);
        node->next = freeLists[c];
        freeLists[c] = node;
    }

    // The application's out-of-memory handler (returns to retry) and the fatal end.
    void SetOutOfMemoryHandler(Handler handler) { outOfMemoryHandler = handler; }
    void SetFatalEnd(Handler handler) { fatalEnd = handler; }

    // Splits [start, start + bytes) into free blocks: as many of class k as fit, then one of
    // each smaller class while the rest holds it.
    void CutIntoBlocks(BYTE* start, size_t bytes, int k);

    // What tests look at.
    int FreeBlockCount(int k) const;
    bool IsOnFreeList(const void* block, int k) const;
    int ChunkListLength() const;
    BYTE* ChunkStart(int index) const;
    size_t ChunkBytesLeft(int index) const;
    size_t ReserveBytesLeft() const { return reserveLeft; }
    bool HandlerRunning() const { return handlerRunning; }
    int ChunksTaken() const { return handleCount; }
    size_t BytesTaken() const { return bytesTaken; }
    // Bytes on the free lists and left uncarved in the chunk list, for the memory report.
    size_t FreeListBytes() const;
    size_t ChunkListBytes() const;

private:
    struct FreeNode { FreeNode* next; };
    struct ChunkHeader { ChunkHeader* next; size_t bytesLeft; };
    enum class LadderResult { Chunk, Block, Failed };

    bool RefillSizeClass(int k);
    LadderResult NewChunkByLadder(int k, BYTE** memory);
    void InsertChunk(ChunkHeader* chunk);
    BYTE* TakeGlobalChunk(int k);

    FreeNode* freeLists[ClassCount] = {};
    ChunkHeader* chunks = nullptr;       // sorted by bytes left, smallest first
    BYTE* reserve = nullptr;             // next free byte of the emergency reserve
    size_t reserveLeft = 0;
    bool handlerRunning = false;
    Handler outOfMemoryHandler = nullptr;
    Handler fatalEnd = nullptr;

    // Every global object this heap took, so that a test's heap can give them back.
    HGLOBAL* handles = nullptr;
    int handleCount = 0;
    int handleCapacity = 0;
    size_t bytesTaken = 0;
};
