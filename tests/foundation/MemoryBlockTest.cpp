/*
 * Checks memory blocks that move from local to global memory as they grow, and the large global
 * objects that stay allocated for reuse after their block is deleted. A byte pattern is written
 * before a block grows or is copied and counted afterwards, so lost data shows as a number.
 * Reserve may return a different block from the one it was called on, so tests go on with its
 * result; null means a refusal that leaves the old block usable. The kept objects and the failure
 * switches are shared by all tests, so the fixture clears them around each one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "foundation/MemoryBlock.h"
#include "foundation/MemoryManager.h"
#include "platform/testing/GlobalMemoryFaults.h"
#include "platform/win32/GlobalMemory.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace {

// The pattern starts 5, 18, 31 and, as 13 is odd, runs through all 256 byte values before it
// repeats. Data shifted by less than 256 bytes is therefore noticed, and so is memory that was
// only cleared.
void Fill(MemoryBlock* block, size_t bytes) {
    for (size_t i = 0; i < bytes; ++i) block->Data()[i] = BYTE(i * 13 + 5);
}

// Has to use the same formula as Fill. Each comparison adds 0 or 1, so the result is the number of
// bytes that differ.
size_t CountWrong(const BYTE* data, size_t bytes) {
    size_t wrong = 0;
    for (size_t i = 0; i < bytes; ++i) wrong += data[i] != BYTE(i * 13 + 5);
    return wrong;
}

class MemoryBlockTest : public ::testing::Test {
protected:
    // An object kept from earlier code in the same process could serve a request here and upset
    // the counts of kept bytes and live objects.
    void SetUp() override { ReleaseKeptGlobalBlocks(); }
    void TearDown() override {
        // Runs even when a fatal assertion has left the test early, so a failure switch or byte
        // limit cannot reach the next test.
        GlobalMemoryFaults::Reset();
        ReleaseKeptGlobalBlocks();
    }
};

// One request in bytes with the size the block must report and whether it must lie in global
// memory.
struct CreateCase {
    size_t request;
    size_t size;
    bool global;
};

TEST_F(MemoryBlockTest, CreateMemoryBlockSizeIsAlwaysMoreThanTheRequest) {
    // The size is the smallest power of two above the request, and at least 2: 4095 gives 4096,
    // but 4096 gives 8192. The largest local block has 32768 bytes, so a request of 32768 is the
    // first to become global.
    const CreateCase cases[] = {
        {0, 2, false}, {1, 2, false}, {2, 4, false}, {4095, 4096, false}, {4096, 8192, false},
        {32767, 32768, false}, {32768, 65536, true}, {100000, 131072, true},
    };
    for (const CreateCase& c : cases) {
        MemoryBlock* block = CreateMemoryBlock(c.request);
        ASSERT_NE(block, nullptr);
        ASSERT_NE(block->Data(), nullptr);
        EXPECT_EQ(block->Size(), c.size) << c.request;
        EXPECT_EQ(block->IsGlobal(), c.global) << c.request;
        EXPECT_FALSE(block->ForceGlobal());
        // Touches each byte up to Size(), so that a memory checker can catch a block shorter than
        // it reports.
        std::memset(block->Data(), 1, block->Size());
        delete block;
    }
}

TEST_F(MemoryBlockTest, ForcedGlobalBlocksKeepTheFlagWhenTheyGrow) {
    // Order 5 means 2^5 = 32 bytes, far below the size at which a block becomes global by itself,
    // so only the flag can have put it there.
    MemoryBlock* block = CreateMemoryBlockOfOrder(5, true);
    EXPECT_TRUE(block->IsGlobal());
    EXPECT_TRUE(block->ForceGlobal());
    EXPECT_EQ(block->Size(), 32u);
    Fill(block, 32);
    // 100 is rounded up to 128, still a size for local memory; had the flag been lost in growing,
    // the block could have ended up there.
    block = block->Reserve(100);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(block->IsGlobal());
    EXPECT_EQ(block->Size(), 128u);
    EXPECT_EQ(CountWrong(block->Data(), 32), 0u);
    delete block;
}

TEST_F(MemoryBlockTest, ReserveGrowsLocallyThenMovesToGlobalMemory) {
    MemoryBlock* block = CreateMemoryBlockOfOrder(12, false);
    Fill(block, 4096);
    // Reserve asks for at least this many bytes, unlike CreateMemoryBlock, which gives more than
    // the request. A full 4096 therefore needs no growth.
    EXPECT_EQ(block->Reserve(4096), block);   // already fits
    MemoryBlock* same = block->Reserve(10000);
    EXPECT_EQ(same, block);                   // a local block grows itself
    EXPECT_EQ(block->Size(), 16384u);
    EXPECT_EQ(CountWrong(block->Data(), 4096), 0u);
    // Fills the grown part too, so that the move to global memory has to carry all 16384 bytes and
    // not just the first 4096.
    Fill(block, 16384);
    // 40000 rounds up to 65536, which is order 16 and beyond local memory. A local block cannot
    // turn into a global one, so a new object takes its place and the old pointer must not be used
    // again.
    MemoryBlock* global = block->Reserve(40000);
    ASSERT_NE(global, nullptr);
    EXPECT_NE(global, block);                 // the local block is gone
    EXPECT_TRUE(global->IsGlobal());
    EXPECT_EQ(global->Size(), 65536u);
    EXPECT_EQ(global->Order(), 16);
    EXPECT_EQ(CountWrong(global->Data(), 16384), 0u);
    global = global->Reserve(200000);
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(global->Size(), 262144u);
    EXPECT_EQ(CountWrong(global->Data(), 16384), 0u);
    delete global;
}

TEST_F(MemoryBlockTest, ReserveRefusesTwoGigabytes) {
    MemoryBlock* block = CreateMemoryBlock(10);
    EXPECT_EQ(block->Reserve(size_t(1) << 31), nullptr);
    // Just over 2^30 bytes would round up to 2^31, so the rounded size is what gets refused,
    // although the request itself is below two gigabytes.
    EXPECT_EQ(block->Reserve((size_t(1) << 30) + 1), nullptr);
    EXPECT_EQ(block->Size(), 16u);
    EXPECT_NE(block->Data(), nullptr);
    delete block;
}

TEST_F(MemoryBlockTest, FailedGrowthLeavesTheBlockAsItWas) {
    // The object of the global block is made before the failure switch is set.
    delete new GlobalMemoryBlock();
    // Order 15 is the largest local block and has to move to global memory to grow; order 16 is
    // global already. Both ways need global memory, so both must fail and leave size and contents
    // alone.
    for (int order : {15, 16}) {
        MemoryBlock* block = CreateMemoryBlockOfOrder(order, false);
        Fill(block, block->Size());
        // Zero lets no allocation through, so the first one that Reserve tries already fails.
        GlobalMemoryFaults::FailAfter(0);
        MemoryBlock* grown = block->Reserve(block->Size() + 1);
        GlobalMemoryFaults::Reset();
        EXPECT_EQ(grown, nullptr) << order;
        ASSERT_NE(block->Data(), nullptr) << order;
        EXPECT_EQ(block->Size(), size_t(1) << order);
        EXPECT_EQ(CountWrong(block->Data(), block->Size()), 0u) << order;
        delete block;
    }
}

TEST_F(MemoryBlockTest, CopiesToAndFromGlobalMemory) {
    MemoryBlock* block = CreateMemoryBlock(3000);
    Fill(block, block->Size());
    MemoryBlock* copy = CopyMemoryBlock(block);
    ASSERT_NE(copy, nullptr);
    // The request of 3000 made a block of 4096. The copy is created for those 4096 bytes and so
    // gets the next size, 8192; only the first 4096 carry the pattern.
    EXPECT_EQ(copy->Size(), 8192u);
    EXPECT_EQ(CountWrong(copy->Data(), 4096), 0u);
    delete copy;

    HGLOBAL handle = block->ToGlobal();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(GlobalSize(handle), 4096u);
    EXPECT_FALSE(GlobalUnlock(handle));       // handed over unlocked
    // The contents are copied into a new block, so the handle stays with the test, which frees it
    // below.
    MemoryBlock* back = MemoryBlockFromGlobal(handle);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Size(), 8192u);
    EXPECT_EQ(CountWrong(back->Data(), 4096), 0u);
    EXPECT_FALSE(GlobalUnlock(handle));       // the copy left it unlocked
    delete back;
    GlobalFree(handle);

    // Null in gives null out, so a caller can pass on a failed result without checking it first.
    EXPECT_EQ(MemoryBlockFromGlobal(nullptr), nullptr);
    EXPECT_EQ(CopyMemoryBlock(nullptr), nullptr);
    GlobalMemoryFaults::FailAfter(0);
    EXPECT_EQ(block->ToGlobal(), nullptr);
    GlobalMemoryFaults::Reset();
    delete block;
}

TEST_F(MemoryBlockTest, AttachedHandlesAreFreedOnlyWhenOwned) {
    for (bool notOwned : {true, false}) {
        HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, 5000);
        std::memset(GlobalLock(handle), 9, 5000);
        GlobalUnlock(handle);
        // Counted after the test's own allocation, so that any change comes from the block.
        int liveBefore = GlobalMemoryFaults::LiveObjectCount();
        GlobalMemoryBlock* block = new GlobalMemoryBlock();
        ASSERT_TRUE(block->AttachHandle(handle, notOwned));
        // An attached object keeps its own size: 5000 is not rounded to a power of two.
        EXPECT_EQ(block->Size(), 5000u);
        EXPECT_EQ(block->Data()[4999], 9);
        delete block;
        // Deleting the block frees an owned object at once, as 5000 bytes is not a size that is
        // kept; one that is not owned stays alive for the test to free.
        EXPECT_EQ(GlobalMemoryFaults::LiveObjectCount(), notOwned ? liveBefore : liveBefore - 1);
        if (notOwned) {
            EXPECT_FALSE(GlobalUnlock(handle));   // the block's lock was given back
            GlobalFree(handle);
        }
    }
}

TEST_F(MemoryBlockTest, DetachedHandlesBelongToTheCaller) {
    // The cast is valid because order 16 is always global, even without the flag.
    GlobalMemoryBlock* block = static_cast<GlobalMemoryBlock*>(CreateMemoryBlockOfOrder(16, false));
    block->Data()[0] = 42;
    HGLOBAL handle = block->DetachHandle();
    EXPECT_EQ(block->Data(), nullptr);
    EXPECT_EQ(block->Handle(), nullptr);
    // The block has given its handle away, so deleting it must leave the memory alone; the size
    // and the 42 are read from the handle afterwards.
    delete block;
    ASSERT_EQ(GlobalSize(handle), 65536u);
    EXPECT_EQ(static_cast<BYTE*>(GlobalLock(handle))[0], 42);
    GlobalUnlock(handle);
    GlobalFree(handle);
    GlobalMemoryBlock empty;
    EXPECT_FALSE(empty.AttachHandle(nullptr, false));
}

// ---------------------------------------------------------------- large blocks kept for reuse

HGLOBAL HandleOf(const MemoryBlock* block) { return static_cast<const GlobalMemoryBlock*>(block)->Handle(); }

// Orders in the tests below count up from the smallest kept one, so they follow if that limit
// changes.
constexpr int Kept = KeptGlobalOrderFrom;

size_t Bytes(int order) { return size_t(1) << order; }

TEST_F(MemoryBlockTest, ALargeBlockGivenBackServesTheNextBlockOfItsSizeCleared) {
    MemoryBlock* first = CreateMemoryBlockOfOrder(Kept + 1, false);
    ASSERT_NE(first->Data(), nullptr);
    // Without these sevens the zeros expected below could be left over from a fresh allocation and
    // would not prove that the object was cleared.
    std::memset(first->Data(), 7, first->Size());
    const HGLOBAL handle = HandleOf(first);
    const int liveBefore = GlobalMemoryFaults::LiveObjectCount();
    delete first;
    EXPECT_EQ(KeptGlobalBytes(), Bytes(Kept + 1));
    // The count stays the same because the object is set aside and not freed.
    EXPECT_EQ(GlobalMemoryFaults::LiveObjectCount(), liveBefore);

    MemoryBlock* next = CreateMemoryBlockOfOrder(Kept + 1, false);
    ASSERT_NE(next->Data(), nullptr);
    EXPECT_EQ(HandleOf(next), handle);
    EXPECT_EQ(KeptGlobalBytes(), 0u);
    size_t nonZero = 0;
    for (size_t i = 0; i < next->Size(); ++i) nonZero += next->Data()[i] != 0;
    EXPECT_EQ(nonZero, 0u);
    delete next;
}

// A stream's block doubling through the three smallest kept sizes, time after time: a growth into
// a kept size carries the data along and leaves the smaller object kept, until every size is
// served by a kept object and nothing new is taken.
TEST_F(MemoryBlockTest, GrowingThroughKeptSizesCarriesTheDataAndKeepsWhatItLeaves) {
    // Round 0 finds nothing kept, so one object grows through all three sizes and only the largest
    // remains. In round 1 the last step moves into that kept object and leaves the middle one
    // behind. In round 2 both steps move, which leaves the smallest as well. From then on the sum
    // stays the same.
    const size_t keptAfterRound[] = {Bytes(Kept + 2), Bytes(Kept + 2) + Bytes(Kept + 1),
                                     Bytes(Kept + 2) + Bytes(Kept + 1) + Bytes(Kept),
                                     Bytes(Kept + 2) + Bytes(Kept + 1) + Bytes(Kept)};
    int liveAfterRound = 0;
    for (int round = 0; round < 4; ++round) {
        // Each round writes bytes of its own, which a kept object cannot hold from before.
        const BYTE mark = BYTE(0x40 + round);
        MemoryBlock* block = CreateMemoryBlockOfOrder(Kept, false);
        std::memset(block->Data(), mark, block->Size());
        for (size_t wanted : {Bytes(Kept + 1), Bytes(Kept + 2)}) {
            // Only the old part must still hold the mark after growing; the rest is written below,
            // before the next step.
            const size_t filled = block->Size();
            block = block->Reserve(wanted);
            ASSERT_NE(block, nullptr);
            ASSERT_EQ(block->Size(), wanted);
            size_t wrong = 0;
            for (size_t i = 0; i < filled; ++i) wrong += block->Data()[i] != mark;
            EXPECT_EQ(wrong, 0u) << round;
            std::memset(block->Data(), mark, block->Size());
        }
        delete block;
        EXPECT_EQ(KeptGlobalBytes(), keptAfterRound[round]) << round;
        // Earlier rounds may still add an object. The last one is compared with round 2, after
        // which all three sizes are kept and no new object is needed.
        if (round == 3) EXPECT_EQ(GlobalMemoryFaults::LiveObjectCount(), liveAfterRound);
        liveAfterRound = GlobalMemoryFaults::LiveObjectCount();
    }
}

TEST_F(MemoryBlockTest, OnlyOneOwnedBlockOfEachKeptSizeIsKept) {
    struct Case {
        const char* what;
        int order;
        bool attachedNotOwned;
        size_t kept;
    };
    const Case cases[] = {
        {"below the kept sizes", KeptGlobalOrderFrom - 1, false, 0},
        {"the smallest kept size", KeptGlobalOrderFrom, false, Bytes(KeptGlobalOrderFrom)},
        {"the largest kept size", KeptGlobalOrderTo, false, Bytes(KeptGlobalOrderTo)},
        {"above the kept sizes", KeptGlobalOrderTo + 1, false, 0},
        {"another's handle", KeptGlobalOrderFrom, true, 0},
    };
    // Each case starts with nothing kept, and the count is taken before the handle is allocated. A
    // kept object therefore shows as one more than before, and in the other cases the count
    // returns to its start.
    for (const Case& c : cases) {
        ReleaseKeptGlobalBlocks();
        const int liveBefore = GlobalMemoryFaults::LiveObjectCount();
        HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, Bytes(c.order));
        ASSERT_NE(handle, nullptr) << c.what;
        GlobalMemoryBlock* block = new GlobalMemoryBlock();
        // Attaching a handle lets the table choose the owner, which CreateMemoryBlockOfOrder does
        // not allow.
        ASSERT_TRUE(block->AttachHandle(handle, c.attachedNotOwned));
        delete block;
        EXPECT_EQ(KeptGlobalBytes(), c.kept) << c.what;
        if (c.attachedNotOwned) GlobalFree(handle);
        EXPECT_EQ(GlobalMemoryFaults::LiveObjectCount(), liveBefore + (c.kept ? 1 : 0)) << c.what;
    }
    ReleaseKeptGlobalBlocks();
    MemoryBlock* one = CreateMemoryBlockOfOrder(Kept, false);
    MemoryBlock* two = CreateMemoryBlockOfOrder(Kept, false);
    const int liveBefore = GlobalMemoryFaults::LiveObjectCount();
    delete one;
    delete two;
    EXPECT_EQ(KeptGlobalBytes(), Bytes(Kept));
    // Both blocks have the same size, so the first to go is kept and the second finds the place
    // taken and is freed: one object fewer.
    EXPECT_EQ(GlobalMemoryFaults::LiveObjectCount(), liveBefore - 1);
    // A handle given away is the caller's, never kept.
    MemoryBlock* given = CreateMemoryBlockOfOrder(Kept + 1, false);
    HGLOBAL away = static_cast<GlobalMemoryBlock*>(given)->DetachHandle();
    delete given;
    // The place for order Kept + 1 was free, so a handle wrongly kept would have added its bytes
    // to this sum.
    EXPECT_EQ(KeptGlobalBytes(), Bytes(Kept));
    GlobalFree(away);
}

// Memory short: the kept blocks are freed before a block is refused, made or grown.
TEST_F(MemoryBlockTest, KeptBlocksAreFreedWhenANewBlockWouldNotFit) {
    delete CreateMemoryBlockOfOrder(Kept + 2, false);
    ASSERT_EQ(KeptGlobalBytes(), Bytes(Kept + 2));
    // Leaves room for one unit of Bytes(Kept) while the new block needs two. The kept object holds
    // four, so the request fits only once that is freed.
    GlobalMemoryFaults::SetByteLimit(GlobalMemoryFaults::BytesInUse() + Bytes(Kept));
    MemoryBlock* created = CreateMemoryBlockOfOrder(Kept + 1, false);
    ASSERT_NE(created->Data(), nullptr);
    EXPECT_EQ(KeptGlobalBytes(), 0u);
    delete created;
    GlobalMemoryFaults::Reset();
    ReleaseKeptGlobalBlocks();

    MemoryBlock* growing = CreateMemoryBlockOfOrder(16, false);
    Fill(growing, growing->Size());
    delete CreateMemoryBlockOfOrder(Kept + 2, false);
    // Only half of Bytes(Kept) is left and the growth needs twice Bytes(Kept), so Reserve has to
    // free the kept object first. The data must come through that as well.
    GlobalMemoryFaults::SetByteLimit(GlobalMemoryFaults::BytesInUse() + Bytes(Kept - 1));
    MemoryBlock* grown = growing->Reserve(Bytes(Kept + 1));
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(KeptGlobalBytes(), 0u);
    EXPECT_EQ(CountWrong(grown->Data(), 65536), 0u);
    delete grown;
    GlobalMemoryFaults::Reset();
    ReleaseKeptGlobalBlocks();

    delete CreateMemoryBlockOfOrder(Kept, false);
    // Compacting gives the kept objects back even when no request has failed.
    CompactGlobalMemory();
    EXPECT_EQ(KeptGlobalBytes(), 0u);
}

#if defined(__SANITIZE_ADDRESS__)
TEST_F(MemoryBlockTest, AKeptBlockCannotBeReadThroughAnOldPointer) {
    MemoryBlock* block = CreateMemoryBlockOfOrder(Kept, false);
    const BYTE* old = block->Data();
    delete block;
    // The kept memory is still allocated, so the sanitizer would not object to a stale read by
    // itself; it has to be poisoned explicitly, from the first byte to the last.
    EXPECT_TRUE(__asan_address_is_poisoned(old));
    EXPECT_TRUE(__asan_address_is_poisoned(old + Bytes(Kept) - 1));
    block = CreateMemoryBlockOfOrder(Kept, false);
    // Reuse has to lift the poison again, or the new owner's first access would be reported.
    EXPECT_FALSE(__asan_address_is_poisoned(block->Data()));
    delete block;
}
#endif

}  // namespace
