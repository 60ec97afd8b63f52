/*
 * Checks the GlobalAlloc family of calls: exact sizes, zero filling, nested locks, resizing under
 * an unchanged handle, and the answers to a null handle. The later tests make allocation fail on
 * purpose through GlobalMemoryFaults, by a count of successes, by the total of bytes in use or by
 * the size of one object. Those settings belong to no handle and outlast a test body, so the
 * fixture clears them after each test. Bytes are reached only between a lock and its unlock, and
 * blocks are unlocked again before they are resized or freed.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/testing/GlobalMemoryFaults.h"
#include "platform/win32/Win32.h"

namespace {

class GlobalMemoryTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT ends the test early, so a limit set in one test cannot fail the
    // allocations of the next.
    void TearDown() override { GlobalMemoryFaults::Reset(); }
};

TEST_F(GlobalMemoryTest, SizeIsExactAndZeroInitFillsWithZero) {
    // Zero bytes must still give a real handle that locks to a non-null address. 4095 and 70001
    // are odd sizes, so a size rounded up to some allocation unit would show.
    for (SIZE_T bytes : {SIZE_T(0), SIZE_T(1), SIZE_T(4095), SIZE_T(70001)}) {
        HGLOBAL handle = GlobalAlloc(GMEM_ZEROINIT | GMEM_MOVEABLE, bytes);
        ASSERT_NE(handle, nullptr) << bytes;
        EXPECT_EQ(GlobalSize(handle), bytes);
        const BYTE* data = static_cast<const BYTE*>(GlobalLock(handle));
        ASSERT_NE(data, nullptr);
        SIZE_T nonZero = 0;
        for (SIZE_T i = 0; i < bytes; ++i) nonZero += data[i] != 0;
        EXPECT_EQ(nonZero, 0u) << bytes;
        // The result tells whether the block is still locked, so FALSE after the one lock above is
        // the success case.
        EXPECT_FALSE(GlobalUnlock(handle));
        EXPECT_EQ(GlobalFree(handle), nullptr);
    }
}

TEST_F(GlobalMemoryTest, LockCountsNestAndTheAddressStaysWhileLocked) {
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, 64);
    void* first = GlobalLock(handle);
    EXPECT_EQ(GlobalLock(handle), first);
    // Two locks were taken: this unlock leaves one, hence TRUE, and the next leaves none, hence
    // FALSE.
    EXPECT_TRUE(GlobalUnlock(handle));
    EXPECT_FALSE(GlobalUnlock(handle));
    EXPECT_FALSE(GlobalUnlock(handle));   // not locked any more
    GlobalFree(handle);
}

TEST_F(GlobalMemoryTest, ReAllocKeepsContentsAndHandle) {
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, 100);
    std::memset(GlobalLock(handle), 0x5A, 100);
    GlobalUnlock(handle);
    // GMEM_ZEROINIT clears only the added part: bytes 0 to 99 keep 0x5A and bytes 100 to 99999
    // read 0. The checks below sit on both sides of that border.
    EXPECT_EQ(GlobalReAlloc(handle, 100000, GMEM_MOVEABLE | GMEM_ZEROINIT), handle);
    EXPECT_EQ(GlobalSize(handle), 100000u);
    const BYTE* data = static_cast<const BYTE*>(GlobalLock(handle));
    EXPECT_EQ(data[0], 0x5A);
    EXPECT_EQ(data[99], 0x5A);
    EXPECT_EQ(data[100], 0);
    EXPECT_EQ(data[99999], 0);
    GlobalUnlock(handle);
    EXPECT_EQ(GlobalReAlloc(handle, 10, GMEM_MOVEABLE), handle);
    EXPECT_EQ(GlobalSize(handle), 10u);
    GlobalFree(handle);
}

TEST_F(GlobalMemoryTest, BadHandlesAnswerFailure) {
    EXPECT_EQ(GlobalLock(nullptr), nullptr);
    EXPECT_EQ(GlobalSize(nullptr), 0u);
    EXPECT_FALSE(GlobalUnlock(nullptr));
    EXPECT_EQ(GlobalReAlloc(nullptr, 10, GMEM_MOVEABLE), nullptr);
}

TEST_F(GlobalMemoryTest, FailAfterCountsSuccessesThenFails) {
    GlobalMemoryFaults::FailAfter(2);
    HGLOBAL a = GlobalAlloc(GMEM_MOVEABLE, 16);
    HGLOBAL b = GlobalAlloc(GMEM_MOVEABLE, 16);
    HGLOBAL c = GlobalAlloc(GMEM_MOVEABLE, 16);
    EXPECT_NE(a, nullptr);
    EXPECT_NE(b, nullptr);
    EXPECT_EQ(c, nullptr);
    EXPECT_EQ(GlobalMemoryFaults::FailedAllocationCount(), 1);
    // A failed growth leaves the old object whole; shrinking needs no new memory.
    std::memset(GlobalLock(a), 7, 16);
    GlobalUnlock(a);
    // The two permitted successes are spent, so this growth fails. Null here does not mean the old
    // block was freed: `a` stays valid and must still be freed.
    EXPECT_EQ(GlobalReAlloc(a, 1 << 20, GMEM_MOVEABLE), nullptr);
    EXPECT_EQ(GlobalSize(a), 16u);
    EXPECT_EQ(static_cast<BYTE*>(GlobalLock(a))[15], 7);
    GlobalUnlock(a);
    EXPECT_EQ(GlobalReAlloc(a, 8, GMEM_MOVEABLE), a);
    GlobalFree(a);
    GlobalFree(b);
}

TEST_F(GlobalMemoryTest, ByteLimitRefusesWhatWouldPassIt) {
    // The limit is set relative to what is already held, so other live blocks do not matter. The
    // first 600 fits under 1000, a second would make 1200 and is refused, and freeing the first
    // makes room again.
    SIZE_T base = GlobalMemoryFaults::BytesInUse();
    GlobalMemoryFaults::SetByteLimit(base + 1000);
    HGLOBAL fits = GlobalAlloc(GMEM_MOVEABLE, 600);
    HGLOBAL tooMuch = GlobalAlloc(GMEM_MOVEABLE, 600);
    EXPECT_NE(fits, nullptr);
    EXPECT_EQ(tooMuch, nullptr);
    GlobalFree(fits);
    EXPECT_EQ(GlobalMemoryFaults::BytesInUse(), base);
    HGLOBAL again = GlobalAlloc(GMEM_MOVEABLE, 600);
    EXPECT_NE(again, nullptr);
    GlobalFree(again);
}

// A size limit refuses large objects alone, made or grown to, however little else is held.
TEST_F(GlobalMemoryTest, SizeLimitRefusesOnlyObjectsOfThatSizeOrMore) {
    GlobalMemoryFaults::SetSizeLimit(1000);
    HGLOBAL small = GlobalAlloc(GMEM_MOVEABLE, 999);
    HGLOBAL another = GlobalAlloc(GMEM_MOVEABLE, 999);
    EXPECT_NE(small, nullptr);
    EXPECT_NE(another, nullptr);
    // The limit itself is refused: 999 passes and 1000 does not. The two blocks above hold 1998
    // bytes together, so the total plays no part.
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 1000), nullptr);
    EXPECT_EQ(GlobalReAlloc(small, 1000, GMEM_MOVEABLE), nullptr);
    EXPECT_EQ(GlobalSize(small), 999u);
    EXPECT_EQ(GlobalMemoryFaults::FailedAllocationCount(), 2);
    // The same growth now succeeds, which shows that the limit caused the refusal and that the
    // handle survived it.
    GlobalMemoryFaults::Reset();
    EXPECT_EQ(GlobalReAlloc(small, 1000, GMEM_MOVEABLE), small);
    GlobalFree(small);
    GlobalFree(another);
}

}  // namespace
