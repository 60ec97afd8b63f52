/*
 * Exercises the block allocator, from the rounding of a request to the way the program ends when
 * memory runs out. A request goes through AllocBlock into a power-of-two class or onto a large
 * path, and the tests read the outcome back with BlockClassForRequest, BlockUsableSize and
 * BlockFootprint. AllocBlock, operator new and PopFreeBlock draw on the same free lists, so the
 * tests that compare addresses free a block and allocate again with nothing in between. Those
 * tests, and the one that reads the heap counters, are compiled only without PN_SYSTEM_MALLOC.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/InternalError.h"
#include "foundation/MemoryManager.h"
#include "platform/testing/GlobalMemoryFaults.h"
#include "platform/win32/Types.h"

namespace {

bool IsAligned(const void* p, uintptr_t alignment) { return reinterpret_cast<uintptr_t>(p) % alignment == 0; }

// Class k is a block of 2^k bytes, two of them header, so usable is 2^k - 2. A request of 62 needs
// 64 bytes and gets class 6; 63 needs 65 and moves to class 7 with 126 usable. Requests of 0 to 2
// share class 2, the smallest block handed out.
struct ClassCase {
    int request;
    int blockClass;
    size_t usable;
};

TEST(MemoryManager, ClassesAndUsableSizes) {
    const ClassCase cases[] = {
        {0, 2, 2}, {1, 2, 2}, {2, 2, 2}, {3, 3, 6}, {6, 3, 6}, {7, 4, 14},
        {62, 6, 62}, {63, 7, 126}, {1022, 10, 1022}, {16383, 15, 32766}, {32766, 15, 32766},
    };
    for (const ClassCase& c : cases) {
        EXPECT_EQ(BlockClassForRequest(c.request), c.blockClass) << c.request;
        BYTE* p = static_cast<BYTE*>(AllocBlock(c.request));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(BlockUsableSize(p), c.usable) << c.request;
        std::memset(p, 0xCC, BlockUsableSize(p));   // every usable byte is the caller's
        FreeBlock(p);
    }
    // 32767 + 2 is one byte more than the largest class of 32768, so no class fits; a negative
    // request has none either.
    EXPECT_EQ(BlockClassForRequest(32767), -1);
    EXPECT_EQ(BlockClassForRequest(-1), -1);
    EXPECT_EQ(BlockUsableSize(nullptr), 0u);
    FreeBlock(nullptr);
}

TEST(MemoryManager, RequestsAboveTheClassesTakeTheLargePath) {
    // 32767 is the smallest request past the classes. A large block reports exactly the size asked
    // for, with no rounding, and the writes to its first and last byte check that both ends can be
    // used.
    for (int n : {32767, 65535, 1 << 20}) {
        BYTE* p = static_cast<BYTE*>(AllocBlock(n));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(BlockUsableSize(p), size_t(n));
        p[0] = 1;
        p[n - 1] = 2;
        FreeBlock(p);
    }
}

// A block stays where it is while the new size still needs more than half of it. From 62, a
// request of 40 needs 42 bytes, more than 32, and stays; 20 needs 22 and moves. A large block that
// stays keeps its old usable size: 40000 cut to 39000 still reports 40000.
struct ReallocCase {
    int from;            // request of the first block
    int to;
    bool staysInPlace;
    size_t usableAfter;
};

TEST(MemoryManager, ReallocBlockInPlaceRules) {
    const ReallocCase cases[] = {
        {62, 40, true, 62},        // 64-byte block, more than half still needed
        {62, 62, true, 62},
        {62, 20, false, 30},       // moves down to a 32-byte block
        {62, 70, false, 126},      // moves up to a 128-byte block
        {62, 40000, false, 40000}, // into the large path
        {40000, 30000, false, 32766},
        {40000, 39000, true, 40000},
        {40000, 19000, false, 32766},
        {40000, 50000, false, 50000},
    };
    for (const ReallocCase& c : cases) {
        BYTE* p = static_cast<BYTE*>(AllocBlock(c.from));
        size_t oldUsable = BlockUsableSize(p);
        for (size_t i = 0; i < oldUsable; ++i) p[i] = BYTE(i * 7 + 1);
        BYTE* q = static_cast<BYTE*>(ReallocBlock(p, c.to));
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q == p, c.staysInPlace) << c.from << " -> " << c.to;
        EXPECT_EQ(BlockUsableSize(q), c.usableAfter) << c.from << " -> " << c.to;
        // Only the bytes that fit both the old block and the new request must survive: 62 to 20
        // compares 20 bytes, 62 to 70 compares 62. The multiplier 7 is odd, so the pattern repeats
        // only after 256 bytes and a shifted copy shows up.
        size_t kept = std::min<size_t>(oldUsable, c.to);
        // Mismatches are counted so that a bad copy gives one failure per case rather than one per
        // byte.
        size_t wrong = 0;
        for (size_t i = 0; i < kept; ++i) wrong += q[i] != BYTE(i * 7 + 1);
        EXPECT_EQ(wrong, 0u) << c.from << " -> " << c.to;
        FreeBlock(q);
    }
    // With no old block the call acts as a plain allocation: 10 + 2 bytes round up to 16, which
    // leaves 14 usable.
    BYTE* fresh = static_cast<BYTE*>(ReallocBlock(nullptr, 10));
    EXPECT_EQ(BlockUsableSize(fresh), 14u);
    FreeBlock(fresh);
}

TEST(MemoryManager, RawAndPermanentMemoryIsAlignedAndDistinct) {
    // A raw block of class 12 has no header, so the full 4096 bytes may be written, and the caller
    // must name the same class again when pushing it back.
    void* raw = PopFreeBlock(12);
    EXPECT_TRUE(IsAligned(raw, 16));
    std::memset(raw, 0, 4096);
    PushFreeBlock(raw, 12);
    std::vector<BYTE*> pieces;
    // A request of 0 must still give a usable, aligned address. Each piece is filled with the low
    // byte of its own size, so an overlap with a later piece would change what is read back below.
    for (int n : {1, 24, 7, 100, 3000, 0, 16}) {
        BYTE* piece = static_cast<BYTE*>(AllocPermanent(n));
        ASSERT_NE(piece, nullptr);
        EXPECT_TRUE(IsAligned(piece, 16)) << n;
        std::memset(piece, n & 0xFF, n);
        pieces.push_back(piece);
    }
    EXPECT_EQ(pieces[0][0], 1);   // later pieces did not overwrite earlier ones
    EXPECT_EQ(pieces[3][99], 100);
}

TEST(MemoryManager, OperatorNewIsAlignedForAnyType) {
    // With a 16-byte header, 32752 is the largest object that fills a 32768-byte block exactly;
    // 32753 is the first that no longer fits.
    for (size_t n : {size_t(1), size_t(8), size_t(17), size_t(500), size_t(32752), size_t(32753), size_t(100000)}) {
        std::unique_ptr<char[]> p(new char[n]);
        EXPECT_TRUE(IsAligned(p.get(), alignof(std::max_align_t))) << n;
        p[n - 1] = 1;
    }
    // An alignment of 64 is beyond what plain operator new promises, so C++17 picks the overload
    // that takes the alignment.
    struct alignas(64) Wide { char bytes[64]; };
    std::unique_ptr<Wide> wide(new Wide);
    EXPECT_TRUE(IsAligned(wide.get(), 64));
    std::string grown;
    // Appending one character at a time makes the string reallocate again and again, carrying its
    // contents through many block sizes.
    for (int i = 0; i < 100000; ++i) grown.push_back(char('a' + i % 26));
    EXPECT_EQ(grown[99999], char('a' + 99999 % 26));
}

#ifndef PN_SYSTEM_MALLOC
TEST(MemoryManager, FreedBlocksAreReusedFirst) {
    for (int n : {0, 3, 62, 1000, 32766}) {
        void* p = AllocBlock(n);
        FreeBlock(p);
        // The free list is last in, first out: the block just freed is the next one handed out for
        // that size. This allocation is therefore p itself, and the free below releases it.
        EXPECT_EQ(AllocBlock(n), p) << n;
        FreeBlock(p);
    }
    int* object = new int(5);
    delete object;
    int* again = new int(6);
    EXPECT_EQ(again, object);
    delete again;
}

TEST(MemoryManager, OperatorNewSharesTheFreeListsWithAllocBlock) {
    // 48 bytes of object and its 16-byte header fill one 64-byte raw block.
    void* raw = PopFreeBlock(6);
    // Pushing the block back puts it at the head of the class 6 list, where the next 64-byte
    // allocation finds it.
    PushFreeBlock(raw, 6);
    char* object = new char[48];
    EXPECT_EQ(object, static_cast<char*>(raw) + 16);
    delete[] object;
}

TEST(MemoryManager, PermanentMemoryIsBumpAllocatedIn16ByteSteps) {
    AllocPermanent(32768);   // uses up a whole block, so the next piece starts a fresh one
    // Sizes are rounded up to 16: 40 bytes take 48, and 8 take 16, which gives the two distances
    // checked below.
    BYTE* first = static_cast<BYTE*>(AllocPermanent(40));
    BYTE* second = static_cast<BYTE*>(AllocPermanent(8));
    BYTE* third = static_cast<BYTE*>(AllocPermanent(16));
    EXPECT_EQ(second, first + 48);
    EXPECT_EQ(third, second + 16);
}
#endif

TEST(MemoryManager, FootprintsCountHeaderAndClassRounding) {
    struct FootprintCase {
        int request;
        size_t allocBlock;   // 2-byte header, class 2^k >= n + 2
        size_t newObject;    // 16-byte header, at least 16 bytes
    };
    // The two headers can put one request into different classes. For 49, AllocBlock needs 51
    // bytes and stays at 64, while operator new needs 65 and takes 128. On the large path both
    // agree: 40000 counts as 40032.
    const FootprintCase cases[] = {
        {0, 4, 16}, {2, 4, 32}, {14, 16, 32}, {30, 32, 64}, {48, 64, 64}, {49, 64, 128},
        {1000, 1024, 1024}, {32752, 0, 32768}, {40000, 40032, 40032},
    };
    for (const FootprintCase& c : cases) {
        EXPECT_EQ(NewFootprint(size_t(c.request)), c.newObject) << c.request;
#ifndef PN_SYSTEM_MALLOC
        // Only the program's own operator new puts the form word in front of an object.
        std::unique_ptr<char[]> object(new char[c.request]);
        EXPECT_EQ(BlockFootprint(object.get()), c.newObject) << c.request;
#endif
        if (c.request == 32752) continue;   // no class holds it with the 2-byte header
        void* block = AllocBlock(c.request);
        EXPECT_EQ(BlockFootprint(block), c.allocBlock) << c.request;
        FreeBlock(block);
    }
    EXPECT_EQ(BlockFootprint(nullptr), 0u);
}

#ifndef PN_SYSTEM_MALLOC
TEST(MemoryManager, HeapUsageFollowsTheBlocksInUse) {
    // A new chunk raises chunkBytes and freeBytes together, so the difference moves only with
    // blocks in use. The sums are done in double because an unsigned subtraction could wrap.
    const auto inUse = [] {
        HeapUsage usage = GetHeapUsage();
        EXPECT_LE(usage.freeBytes, usage.chunkBytes);
        return double(usage.chunkBytes) + double(usage.largeBytes) - double(usage.freeBytes);
    };
    const double before = inUse();
    void* small = AllocBlock(1000);
    void* large = AllocBlock(100000);
    // The small request needs 1002 bytes and counts as its whole 1024-byte block.
    EXPECT_EQ(inUse() - before, double(1024 + BlockFootprint(large)));
    FreeBlock(large);
    FreeBlock(small);
    EXPECT_EQ(inUse(), before);
}
#endif

TEST(MemoryManagerDeathTest, NegativeRequestIsReportedAndEndsTheProgram) {
    // The number in the message is -1 printed as an unsigned 32-bit value. The statement runs in a
    // child process, so its exit does not end the test program.
    EXPECT_EXIT(AllocBlock(-1), ::testing::ExitedWithCode(1), "Too large memory request 0xffffffff");
}

// With no message loop yet, running out of memory ends the program with the start-up message.
TEST(MemoryManagerDeathTest, ExhaustedMemoryEndsTheProgram) {
    // The fault is armed inside the statement, so it acts in the child process only. 40000 is past
    // the classes and has to ask for new memory instead of reusing a listed block.
    EXPECT_EXIT(
        {
            GlobalMemoryFaults::FailAfter(0);
            AllocBlock(40000);
        },
        ::testing::ExitedWithCode(1), "Pennaril");
#ifndef PN_SYSTEM_MALLOC
    // The first pops may be served from memory already held; 100 blocks of 32768 bytes ask for
    // over three million, enough to force a request that fails.
    EXPECT_EXIT(
        {
            GlobalMemoryFaults::FailAfter(0);
            for (int i = 0; i < 100; ++i) PopFreeBlock(15);
        },
        ::testing::ExitedWithCode(1), "Pennaril");
#endif
}

}  // namespace
