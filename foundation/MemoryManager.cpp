/*
 * Hands out the program's memory as raw power-of-two blocks with a header in front, and as global
 * memory objects above the class sizes. AllocBlock and operator new differ in header and
 * alignment, but both leave a form word in the two bytes before the address they return.
 * FreeBlock, ReallocBlock and the size functions go by that word, so a pointer without one, such
 * as a piece cut from a permanent block, must not be passed to them. A small pool keeps big global
 * objects for reuse and is emptied when memory runs short. With PN_SYSTEM_MALLOC the raw blocks
 * come from malloc instead.
 */
#include "foundation/MemoryManager.h"

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sanitizer/asan_interface.h>

#include "foundation/BlockHeap.h"
#include "foundation/InternalError.h"
#include "platform/win32/GlobalMemory.h"
#include "shell/Application.h"

namespace {

// The 16-bit word in front of every block tells its form:
//   2..15            AllocBlock: class k, the block starts 2 bytes before the caller's address
//   AlignedForm | j  operator new: a raw block of class j starting 16 bytes before it
//   LargeForm        above the classes: a global memory object, header 32 bytes before it
//   OverAlignedForm  operator new with an alignment above 16: the inner block's address
//                    is kept 16 bytes before it
constexpr uint16_t AlignedForm = 0x0100;
// This value and OverAlignedForm contain the AlignedForm bit as well, so code must test for them
// before it tests that bit.
constexpr uint16_t LargeForm = 0xFFFF;
constexpr uint16_t OverAlignedForm = 0xFFFE;
constexpr size_t ClassHeaderSize = 2;
constexpr size_t AlignedHeaderSize = 16;
constexpr size_t LargeHeaderSize = 32;
constexpr size_t PermanentAlignment = 16;

// Sits at the start of the 32 header bytes, clear of the form word in their last two.
struct LargeHeader {
    HGLOBAL handle;
    size_t usable;
};

uint16_t& FormWord(const void* p) {
    return *reinterpret_cast<uint16_t*>(static_cast<BYTE*>(const_cast<void*>(p)) - 2);
}

void FatalEnd() { ReleaseApplication(TRUE); }

// One kept object of each size, unlocked; its bytes are poisoned for the address sanitizer
// while kept, so that a pointer into a block given back is still caught.
HGLOBAL keptGlobals[KeptGlobalOrderTo + 1] = {};
size_t keptGlobalBytes = 0;

void PoisonKept(HGLOBAL handle, bool poisoned) {
    void* data = GlobalLock(handle);
    if (data == nullptr) return;
    if (poisoned) ASAN_POISON_MEMORY_REGION(data, GlobalSize(handle));
    else ASAN_UNPOISON_MEMORY_REGION(data, GlobalSize(handle));
    GlobalUnlock(handle);
}

// The heap's ladder frees the kept objects before it asks the application.
void OnHeapOutOfMemory() {
    ReleaseKeptGlobalBlocks();
    OnOutOfMemory();
}

#ifndef PN_SYSTEM_MALLOC
// Raw static storage, because making the heap with plain new would call AllocAligned, which itself
// needs the heap.
alignas(BlockHeap) unsigned char programHeapStorage[sizeof(BlockHeap)];
BlockHeap* programHeap = nullptr;

// Made on first use, which can come before any static initialiser runs, and never
// destroyed, because blocks are freed until the very end.
BlockHeap& ProgramHeap() {
    if (programHeap == nullptr) {
        programHeap = new (programHeapStorage) BlockHeap();
        programHeap->SetOutOfMemoryHandler(OnHeapOutOfMemory);
        programHeap->SetFatalEnd(FatalEnd);
    }
    return *programHeap;
}

BYTE* permanentNext = nullptr;
size_t permanentLeft = 0;
#else
// Permanent pieces stay linked so that the leak checker sees them as reachable.
struct PermanentPiece {
    PermanentPiece* next;
};
PermanentPiece* permanentPieces = nullptr;
#endif

// Set while AllocLarge runs the handler, so that a large request failing inside it goes to
// FatalEnd instead of calling the handler again.
bool largeHandlerRunning = false;
size_t largeBytes = 0;

// The out-of-memory handler is never entered again by its own allocations.
bool OutOfMemoryHandlerRunning() {
#ifndef PN_SYSTEM_MALLOC
    if (ProgramHeap().HandlerRunning()) return true;
#endif
    return largeHandlerRunning;
}

void ReportTooLarge(long long n) {
    ReportInternalError("Too large memory request 0x%04x", static_cast<unsigned>(n));
    // The report's dialog would repeat until the user ends the program there; with no
    // dialog to press, the end comes at once.
    FatalEnd();
}

// Tries in steps: allocate, compact and allocate again, then run the handler and repeat both once
// more. After that the program is ended, and null is returned should FatalEnd come back. The
// object stays locked until FreeLarge, which keeps its address fixed.
void* AllocLarge(size_t usable) {
    // Otherwise the sum with the header would wrap round to a tiny size.
    if (usable > SIZE_MAX - LargeHeaderSize) return nullptr;
    bool handlerRan = false;
    for (;;) {
        HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, LargeHeaderSize + usable);
        if (handle == nullptr) {
            CompactGlobalMemory();
            handle = GlobalAlloc(GMEM_MOVEABLE, LargeHeaderSize + usable);
        }
        if (handle != nullptr) {
            BYTE* memory = static_cast<BYTE*>(GlobalLock(handle));
            if (memory == nullptr) {
                GlobalFree(handle);
                return nullptr;
            }
            LargeHeader* header = reinterpret_cast<LargeHeader*>(memory);
            header->handle = handle;
            header->usable = usable;
            largeBytes += LargeHeaderSize + usable;
            BYTE* p = memory + LargeHeaderSize;
            FormWord(p) = LargeForm;
            return p;
        }
        // One visit to the out-of-memory handler per request; the reserve is far too small.
        if (handlerRan || OutOfMemoryHandlerRunning()) break;
        handlerRan = true;
        largeHandlerRunning = true;
        OnOutOfMemory();
        largeHandlerRunning = false;
    }
    FatalEnd();
    return nullptr;
}

void FreeLarge(void* p) {
    LargeHeader* header = reinterpret_cast<LargeHeader*>(static_cast<BYTE*>(p) - LargeHeaderSize);
    HGLOBAL handle = header->handle;
    largeBytes -= LargeHeaderSize + header->usable;
    GlobalUnlock(handle);
    GlobalFree(handle);
}

size_t LargeUsable(const void* p) {
    return reinterpret_cast<const LargeHeader*>(static_cast<const BYTE*>(p) - LargeHeaderSize)->usable;
}

// operator new: 16-byte aligned, served by the classes up to 32752 bytes.
void* AllocAligned(size_t n) {
    if (n > BlockHeap::ChunkSize - AlignedHeaderSize) return AllocLarge(n);
    // Picks the smallest j with n + 16 <= 2^j: 1008 bytes give bit_width(1023) = 10, an exact fit
    // in 1024, while 1009 give 11.
    int j = std::bit_width(n + AlignedHeaderSize - 1);
    if (j < BlockHeap::SmallestPhysicalClass) j = BlockHeap::SmallestPhysicalClass;
    BYTE* raw = static_cast<BYTE*>(PopFreeBlock(j));
    if (raw == nullptr) return nullptr;
    BYTE* p = raw + AlignedHeaderSize;
    FormWord(p) = AlignedForm | j;
    return p;
}

[[maybe_unused]] void* AllocOverAligned(size_t n, size_t alignment) {
    if (alignment <= AlignedHeaderSize) return AllocAligned(n);
    // The extra covers the rounding and the 16 bytes that hold the saved address. With alignment
    // 64 and inner at 0x1010, rounding starts from 0x1020 and gives 0x1040; the inner address is
    // kept at 0x1030, and the form word at 0x103E does not touch it. The mask below needs the
    // alignment to be a power of two.
    BYTE* inner = static_cast<BYTE*>(AllocAligned(n + alignment + AlignedHeaderSize));
    if (inner == nullptr) return nullptr;
    uintptr_t address = reinterpret_cast<uintptr_t>(inner) + AlignedHeaderSize;
    address = (address + alignment - 1) & ~(uintptr_t(alignment) - 1);
    BYTE* p = reinterpret_cast<BYTE*>(address);
    std::memcpy(p - AlignedHeaderSize, &inner, sizeof inner);
    FormWord(p) = OverAlignedForm;
    return p;
}

}  // namespace

// Finds the smallest class whose block holds n and the 2-byte header: 6 bytes give bit_width(7) =
// 3, exactly 8, while 7 give 4. Zero would give class 1, which is lifted to 2. A request outside
// the classes answers -1.
int BlockClassForRequest(int n) {
    if (n < 0 || n > LargestClassRequest) return -1;
    int k = std::bit_width(static_cast<unsigned>(n) + 1);
    return k < 2 ? 2 : k;
}

void* AllocBlock(int n) {
    if (n < 0) {
        ReportTooLarge(n);
        return nullptr;
    }
    if (n > LargestClassRequest) return AllocLarge(static_cast<size_t>(n));
    int k = BlockClassForRequest(n);
    BYTE* raw = static_cast<BYTE*>(PopFreeBlock(k));
    if (raw == nullptr) return nullptr;
    BYTE* p = raw + ClassHeaderSize;
    FormWord(p) = static_cast<uint16_t>(k);
    return p;
}

void FreeBlock(void* p) {
    if (p == nullptr) return;
    uint16_t form = FormWord(p);
    BYTE* block = static_cast<BYTE*>(p);
    if (form == LargeForm) {
        FreeLarge(p);
    } else if (form == OverAlignedForm) {
        void* inner;
        std::memcpy(&inner, block - AlignedHeaderSize, sizeof inner);
        FreeBlock(inner);
    } else if (form & AlignedForm) {
        PushFreeBlock(block - AlignedHeaderSize, form & ~AlignedForm);
    } else {
        PushFreeBlock(block - ClassHeaderSize, form);
    }
}

size_t BlockUsableSize(const void* p) {
    if (p == nullptr) return 0;
    uint16_t form = FormWord(p);
    if (form == LargeForm) return LargeUsable(p);
    if (form == OverAlignedForm) return 0;   // never resized: its size is the caller's
    if (form & AlignedForm) return (size_t(1) << (form & ~AlignedForm)) - AlignedHeaderSize;
    return (size_t(1) << form) - ClassHeaderSize;
}

// Keeps the block while the new size still fits and fills more than half of it, and otherwise
// moves the contents. A null p makes it a plain allocation, and a negative n goes to AllocBlock to
// be reported.
void* ReallocBlock(void* p, int n) {
    if (p == nullptr || n < 0) return AllocBlock(n);
    uint16_t form = FormWord(p);
    size_t usable = BlockUsableSize(p);
    size_t wanted = static_cast<size_t>(n);
    bool stays;
    if (form == LargeForm) {
        stays = wanted <= usable && wanted > usable / 2 && n > LargestClassRequest;
    } else if (form == OverAlignedForm) {
        stays = false;
    } else {
        // The same test for both headers: the need, header included, fills more than half.
        size_t header = (form & AlignedForm) ? AlignedHeaderSize : ClassHeaderSize;
        size_t blockSize = usable + header;
        // With a 64-byte class block, 62 bytes fit exactly and 31 still stay (33 > 32), but 30
        // need just 32 and move to the 32-byte class.
        stays = wanted + header <= blockSize && wanted + header > blockSize / 2;
    }
    if (stays) return p;
    // A block from operator new has to keep its 16-byte alignment when it moves. The two other
    // tests are needed because those forms also carry the AlignedForm bit.
    void* moved = (form & AlignedForm) && form != LargeForm && form != OverAlignedForm
                      ? AllocAligned(wanted)
                      : AllocBlock(n);
    // The old block is untouched and still the caller's.
    if (moved == nullptr) return nullptr;
    std::memcpy(moved, p, wanted < usable ? wanted : usable);
    FreeBlock(p);
    return moved;
}

// Counts whole blocks, headers and rounding included. An over-aligned address has its cost in the
// inner block, so that one is measured instead.
size_t BlockFootprint(const void* p) {
    if (p == nullptr) return 0;
    uint16_t form = FormWord(p);
    if (form == LargeForm) return LargeHeaderSize + LargeUsable(p);
    if (form == OverAlignedForm) {
        void* inner;
        std::memcpy(&inner, static_cast<const BYTE*>(p) - AlignedHeaderSize, sizeof inner);
        return BlockFootprint(inner);
    }
    if (form & AlignedForm) return size_t(1) << (form & ~AlignedForm);
    return size_t(1) << form;
}

// Predicts the footprint of a plain operator new without allocating, so its arithmetic must stay
// in step with AllocAligned: 40000 bytes lie above the classes and cost 40032.
size_t NewFootprint(size_t n) {
    if (n > BlockHeap::ChunkSize - AlignedHeaderSize) return LargeHeaderSize + n;
    int j = std::bit_width(n + AlignedHeaderSize - 1);
    return size_t(1) << (j < BlockHeap::SmallestPhysicalClass ? BlockHeap::SmallestPhysicalClass : j);
}

void CompactGlobalMemory() {
    ReleaseKeptGlobalBlocks();
    GlobalCompact(0x8000);
}

// Takes over an unlocked object if its size is an exact power of two within the kept range and
// none of that size is kept already. On false the caller still owns the handle and has to free it.
bool KeepGlobalBlock(HGLOBAL handle) {
    const size_t size = GlobalSize(handle);
    if (size == 0 || !std::has_single_bit(size)) return false;
    const int k = std::bit_width(size) - 1;
    if (k < KeptGlobalOrderFrom || k > KeptGlobalOrderTo || keptGlobals[k] != nullptr) return false;
    PoisonKept(handle, true);
    keptGlobals[k] = handle;
    keptGlobalBytes += size;
    return true;
}

// Ownership passes to the caller, with the object unlocked and its old contents still in it. The
// bytes are unpoisoned before the return, as the new owner will write to them.
HGLOBAL TakeKeptGlobalBlock(int k) {
    if (k < KeptGlobalOrderFrom || k > KeptGlobalOrderTo) return nullptr;
    HGLOBAL handle = keptGlobals[k];
    if (handle == nullptr) return nullptr;
    keptGlobals[k] = nullptr;
    keptGlobalBytes -= size_t(1) << k;
    PoisonKept(handle, false);
    return handle;
}

// Goes through TakeKeptGlobalBlock so that slot, byte count and poisoning are put right before an
// object is freed. The answer tells callers whether repeating a failed allocation is worth it.
bool ReleaseKeptGlobalBlocks() {
    bool released = false;
    for (int k = KeptGlobalOrderFrom; k <= KeptGlobalOrderTo; ++k)
        if (HGLOBAL handle = TakeKeptGlobalBlock(k)) {
            GlobalFree(handle);
            released = true;
        }
    return released;
}

size_t KeptGlobalBytes() { return keptGlobalBytes; }

void* AllocGlobalChunk(int k) {
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, size_t(1) << k);
    if (handle == nullptr) return nullptr;
    void* memory = GlobalLock(handle);
    if (memory == nullptr) GlobalFree(handle);
    return memory;
}

#ifndef PN_SYSTEM_MALLOC

void* PopFreeBlock(int k) { return ProgramHeap().PopFreeBlock(k); }
void PushFreeBlock(void* block, int k) { ProgramHeap().PushFreeBlock(block, k); }

void* AllocPermanent(int n) {
    if (n < 0) {
        ReportTooLarge(n);
        return nullptr;
    }
    // Rounded up to a multiple of 16, for example 20 to 32, so that the next piece starts aligned
    // too.
    size_t bytes = (static_cast<size_t>(n) + PermanentAlignment - 1) & ~(PermanentAlignment - 1);
    if (bytes > BlockHeap::ChunkSize) return AllocLarge(bytes);
    if (permanentLeft < bytes) {
        // The rest of the old block is abandoned.
        permanentNext = static_cast<BYTE*>(PopFreeBlock(15));
        if (permanentNext == nullptr) return nullptr;
        permanentLeft = BlockHeap::ChunkSize;
    }
    void* p = permanentNext;
    permanentNext += bytes;
    permanentLeft -= bytes;
    return p;
}

HeapUsage GetHeapUsage() {
    HeapUsage usage;
    const BlockHeap& heap = ProgramHeap();
    usage.chunkBytes = heap.BytesTaken();
    // The unused rest of the permanent block was popped from the heap and is no longer in its
    // lists, so it is added separately.
    usage.freeBytes = heap.FreeListBytes() + heap.ChunkListBytes() + heap.ReserveBytesLeft() + permanentLeft;
    usage.largeBytes = largeBytes;
    return usage;
}

void* operator new(size_t n) { return AllocAligned(n); }
void* operator new[](size_t n) { return AllocAligned(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept { return AllocAligned(n); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return AllocAligned(n); }
void* operator new(size_t n, std::align_val_t a) { return AllocOverAligned(n, size_t(a)); }
void* operator new[](size_t n, std::align_val_t a) { return AllocOverAligned(n, size_t(a)); }
void* operator new(size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return AllocOverAligned(n, size_t(a));
}
void* operator new[](size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return AllocOverAligned(n, size_t(a));
}
// All these forms of delete can end in FreeBlock, because the form word already tells the layout;
// the size and alignment arguments are not needed.
void operator delete(void* p) noexcept { FreeBlock(p); }
void operator delete[](void* p) noexcept { FreeBlock(p); }
void operator delete(void* p, size_t) noexcept { FreeBlock(p); }
void operator delete[](void* p, size_t) noexcept { FreeBlock(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { FreeBlock(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { FreeBlock(p); }
void operator delete(void* p, std::align_val_t) noexcept { FreeBlock(p); }
void operator delete[](void* p, std::align_val_t) noexcept { FreeBlock(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { FreeBlock(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { FreeBlock(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { FreeBlock(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { FreeBlock(p); }

#else  // PN_SYSTEM_MALLOC: every block is a malloc block of its own; new and delete stay the
       // run-time's, which the sanitizers track themselves.

void* PopFreeBlock(int k) {
    // A class below 2 still gets 4 bytes; LocalMemoryBlock can ask for order 1.
    if (k < 2) k = 2;
    void* block = std::malloc(size_t(1) << k);
    if (block == nullptr) FatalEnd();
    return block;
}

void PushFreeBlock(void* block, int) { std::free(block); }

HeapUsage GetHeapUsage() {
    HeapUsage usage;
    usage.largeBytes = largeBytes;
    return usage;
}

void* AllocPermanent(int n) {
    if (n < 0) {
        ReportTooLarge(n);
        return nullptr;
    }
    // The first 16 bytes hold the link, and their number keeps the caller's address 16-byte
    // aligned whenever malloc's is.
    BYTE* piece = static_cast<BYTE*>(std::malloc(PermanentAlignment + static_cast<size_t>(n)));
    if (piece == nullptr) {
        FatalEnd();
        return nullptr;
    }
    reinterpret_cast<PermanentPiece*>(piece)->next = permanentPieces;
    permanentPieces = reinterpret_cast<PermanentPiece*>(piece);
    return piece + PermanentAlignment;
}

#endif
