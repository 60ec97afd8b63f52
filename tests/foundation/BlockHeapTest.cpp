#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/BlockHeap.h"
#include "platform/testing/GlobalMemoryFaults.h"

namespace {

// The handlers are plain functions, so what they do is steered through these.
struct LadderScript {
    BlockHeap* heap = nullptr;
    int handlerCalls = 0;
    int fatalCalls = 0;
    bool liftFailuresInHandler = false;
    int handlerPopsClass = -1;       // a class the handler allocates for itself
    int handlerPopsClassAgain = -1;  // a second one, after the limit below
    SIZE_T handlerSecondLimit = 0;   // bytes more than in use when the second one is asked
    void* handlerBlock = nullptr;
    void* handlerSecondBlock = nullptr;
    bool handlerSawRunning = false;
};
LadderScript script;

// Lifts both switches but keeps the counters.
void LiftFailures() {
    GlobalMemoryFaults::FailAfter(-1);
    GlobalMemoryFaults::SetByteLimit(0);
}

void ScriptedHandler() {
    ++script.handlerCalls;
    script.handlerSawRunning = script.heap->HandlerRunning();
    if (script.handlerPopsClass >= 0) script.handlerBlock = script.heap->PopFreeBlock(script.handlerPopsClass);
    if (script.handlerPopsClassAgain >= 0) {
        LiftFailures();
        GlobalMemoryFaults::SetByteLimit(GlobalMemoryFaults::BytesInUse() + script.handlerSecondLimit);
        script.handlerSecondBlock = script.heap->PopFreeBlock(script.handlerPopsClassAgain);
    }
    if (script.liftFailuresInHandler) LiftFailures();
}

void ScriptedFatal() { ++script.fatalCalls; }

class BlockHeapTest : public ::testing::Test {
protected:
    void SetUp() override {
        script = LadderScript();
        script.heap = &heap;
        heap.SetOutOfMemoryHandler(ScriptedHandler);
        heap.SetFatalEnd(ScriptedFatal);
    }
    void TearDown() override { GlobalMemoryFaults::Reset(); }

    // Every global allocation from now on fails.
    void FailEverything() { GlobalMemoryFaults::FailAfter(0); }
    // Gives the heap its reserve and a chunk, so later refills can be steered.
    void Warm() { heap.PushFreeBlock(heap.PopFreeBlock(15), 15); }

    BlockHeap heap;
};

TEST_F(BlockHeapTest, FirstRefillTakesTheReserveAndCarvesFromTheChunkEnd) {
    BYTE* block = static_cast<BYTE*>(heap.PopFreeBlock(10));
    EXPECT_EQ(heap.ChunksTaken(), 2);   // the reserve and one chunk
    EXPECT_EQ(heap.ReserveBytesLeft(), 32768u);
    ASSERT_EQ(heap.ChunkListLength(), 1);
    EXPECT_EQ(heap.ChunkBytesLeft(0), 31744u);
    EXPECT_EQ(block, heap.ChunkStart(0) + 31744);
    EXPECT_EQ(heap.FreeBlockCount(10), 0);
}

TEST_F(BlockHeapTest, ASmallRestIsCutIntoBlocksAndTheChunkLeavesTheList) {
    for (int k : {14, 13, 12, 10, 9}) heap.PopFreeBlock(k);   // leaves 2560 bytes in the chunk
    ASSERT_EQ(heap.ChunkBytesLeft(0), 2560u);
    heap.PopFreeBlock(10);                                     // 1536 left: too little to keep
    EXPECT_EQ(heap.ChunkListLength(), 0);
    EXPECT_EQ(heap.FreeBlockCount(10), 1);
    EXPECT_EQ(heap.FreeBlockCount(9), 1);
    for (int k = 4; k < 16; ++k) {
        if (k != 9 && k != 10) {
            EXPECT_EQ(heap.FreeBlockCount(k), 0) << k;
        }
    }
}

TEST_F(BlockHeapTest, CuttingFillsTheClassFirstThenOneOfEachSmaller) {
    alignas(16) static BYTE area[1536 + 512 + 64 + 16];
    heap.CutIntoBlocks(area, 1536, 5);
    EXPECT_EQ(heap.FreeBlockCount(5), 48);
    heap.CutIntoBlocks(area, 512 + 64 + 16, 8);
    EXPECT_EQ(heap.FreeBlockCount(8), 2);
    EXPECT_EQ(heap.FreeBlockCount(6), 1);
    EXPECT_EQ(heap.FreeBlockCount(4), 1);
    EXPECT_EQ(heap.FreeBlockCount(7), 0);
}

TEST_F(BlockHeapTest, ChunksStaySortedByBytesLeftAndTheSmallestFitIsCarved) {
    heap.PopFreeBlock(13);           // chunk A: 24576 left
    heap.PopFreeBlock(14);           // from A: 8192 left
    BYTE* a = heap.ChunkStart(0);
    heap.PopFreeBlock(14);           // A is too small now: chunk B, 16384 left, sorts after A
    ASSERT_EQ(heap.ChunkListLength(), 2);
    EXPECT_EQ(heap.ChunkStart(0), a);
    EXPECT_EQ(heap.ChunkBytesLeft(0), 8192u);
    EXPECT_EQ(heap.ChunkBytesLeft(1), 16384u);
    BYTE* block = static_cast<BYTE*>(heap.PopFreeBlock(12));   // both fit: A is carved
    EXPECT_EQ(block, a + 4096);
    EXPECT_EQ(heap.ChunkBytesLeft(0), 4096u);
    EXPECT_EQ(heap.ChunkBytesLeft(1), 16384u);
}

TEST_F(BlockHeapTest, SmallClassesShareTheSixteenByteList) {
    std::vector<void*> blocks;
    for (int k = 0; k < 5; ++k) {
        void* block = heap.PopFreeBlock(k);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u) << k;
        blocks.push_back(block);
    }
    heap.PushFreeBlock(blocks[1], 1);
    EXPECT_TRUE(heap.IsOnFreeList(blocks[1], 4));
    EXPECT_EQ(heap.PopFreeBlock(3), blocks[1]);
}

TEST_F(BlockHeapTest, LadderRetriesAfterTheHandlerFreedMemory) {
    Warm();
    script.liftFailuresInHandler = true;
    FailEverything();
    void* block = heap.PopFreeBlock(15);   // the list's chunk is used up, the free list too
    block = heap.PopFreeBlock(15);
    int compacts = GlobalMemoryFaults::CompactCallCount();
    EXPECT_NE(block, nullptr);
    EXPECT_EQ(script.handlerCalls, 1);
    EXPECT_TRUE(script.handlerSawRunning);
    EXPECT_EQ(compacts, 2);              // once before the handler, once after it
    EXPECT_EQ(script.fatalCalls, 0);
    EXPECT_FALSE(heap.HandlerRunning());
}

TEST_F(BlockHeapTest, AfterTheHandlerAnExactBlockIsTakenWhenNoChunkCanBe) {
    Warm();
    heap.PopFreeBlock(15);   // the free list is empty again
    GlobalMemoryFaults::SetByteLimit(GlobalMemoryFaults::BytesInUse() + 1024);
    void* block = heap.PopFreeBlock(10);
    GlobalMemoryFaults::Reset();
    EXPECT_NE(block, nullptr);
    EXPECT_EQ(script.handlerCalls, 1);
    EXPECT_EQ(heap.ChunkListLength(), 0);   // no chunk came: the block stands alone
}

TEST_F(BlockHeapTest, TheHandlersOwnAllocationsComeFromTheReserve) {
    Warm();
    heap.PopFreeBlock(15);
    script.handlerPopsClass = 12;
    script.liftFailuresInHandler = true;
    FailEverything();
    void* block = heap.PopFreeBlock(13);
    GlobalMemoryFaults::Reset();
    EXPECT_NE(block, nullptr);
    EXPECT_EQ(script.handlerCalls, 1);
    EXPECT_NE(script.handlerBlock, nullptr);
    EXPECT_EQ(heap.ReserveBytesLeft(), 32768u - 4096u);
}

TEST_F(BlockHeapTest, WhenTheReserveIsShortTheHandlerGetsAnExactBlock) {
    Warm();
    heap.PopFreeBlock(15);
    script.handlerPopsClass = 15;            // takes the whole reserve
    script.handlerPopsClassAgain = 12;       // then only 4096 bytes can be had
    script.handlerSecondLimit = 4096;
    script.liftFailuresInHandler = true;
    FailEverything();
    void* block = heap.PopFreeBlock(13);
    GlobalMemoryFaults::Reset();
    EXPECT_NE(block, nullptr);
    EXPECT_NE(script.handlerBlock, nullptr);
    EXPECT_NE(script.handlerSecondBlock, nullptr);
    EXPECT_EQ(script.fatalCalls, 0);
}

TEST_F(BlockHeapTest, NothingLeftEndsTheProgram) {
    Warm();
    heap.PopFreeBlock(15);
    script.handlerPopsClass = 15;
    script.handlerPopsClassAgain = 15;       // nothing more anywhere
    script.handlerSecondLimit = 0;
    script.liftFailuresInHandler = true;     // only after its second request failed
    FailEverything();
    void* block = heap.PopFreeBlock(13);
    GlobalMemoryFaults::Reset();
    EXPECT_EQ(script.handlerSecondBlock, nullptr);
    EXPECT_EQ(script.fatalCalls, 1);
    EXPECT_NE(block, nullptr);   // the outer request is served once memory is back
}

TEST_F(BlockHeapTest, AUsedUpReserveIsTakenAgainAtTheNextRefill) {
    Warm();
    heap.PopFreeBlock(15);
    script.handlerPopsClass = 15;
    script.liftFailuresInHandler = true;
    FailEverything();
    heap.PopFreeBlock(13);
    GlobalMemoryFaults::Reset();
    ASSERT_EQ(heap.ReserveBytesLeft(), 0u);
    heap.PopFreeBlock(14);
    EXPECT_EQ(heap.ReserveBytesLeft(), 32768u);
}

}  // namespace
