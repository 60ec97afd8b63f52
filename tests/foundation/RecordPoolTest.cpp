#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "foundation/MemoryManager.h"
#include "foundation/RecordPool.h"
#include "foundation/TextPos.h"

namespace {

TEST(RecordPool, RecordsAreDistinctWritableAndAligned) {
    RecordPool pool(40);
    std::vector<unsigned char*> records;
    for (int n = 0; n < 3000; ++n) {
        auto* record = static_cast<unsigned char*>(pool.Take());
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(record) % 8, 0u);
        std::memset(record, n & 0xFF, 40);
        records.push_back(record);
    }
    for (int n = 0; n < 3000; ++n) EXPECT_EQ(records[n][39], n & 0xFF) << n;
    EXPECT_EQ(std::set<unsigned char*>(records.begin(), records.end()).size(), records.size());
    for (unsigned char* record : records) pool.Return(record);
}

#ifndef PN_SYSTEM_MALLOC
TEST(RecordPool, ReturnedRecordIsTakenFirstAndNewOnesCostTheirSizeAlone) {
    // Sizes a multiple of 16, and an odd multiple of 8, which permanent memory's 16-byte steps
    // would round up if it came alone.
    for (size_t size : {size_t(32), size_t(40), size_t(88)}) {
        RecordPool pool(size);
        AllocPermanent(32768);  // uses up a whole block, so the records start a fresh one
        char* first = static_cast<char*>(pool.Take());
        char* second = static_cast<char*>(pool.Take());
        char* third = static_cast<char*>(pool.Take());
        EXPECT_EQ(second, first + size) << size;
        EXPECT_EQ(third, second + size) << size;
        pool.Return(second);
        EXPECT_EQ(pool.Take(), second) << size;
        pool.Return(third);
        pool.Return(second);
        pool.Return(first);
    }
}

TEST(RecordPool, PositionsComeFromTheirOwnPool) {
    // Once the free list is used up, each new record follows the last at its size, with no
    // block header between them.
    std::vector<TextPos*> positions;
    int adjacent = 0;
    for (int n = 0; n < 2000; ++n) {
        positions.push_back(new TextPos(nullptr, 0));
        if (n > 0 && reinterpret_cast<char*>(positions[n]) - reinterpret_cast<char*>(positions[n - 1]) ==
                         ptrdiff_t(sizeof(TextPos)))
            ++adjacent;
    }
    EXPECT_GT(adjacent, 1000);
    TextPos* last = positions.back();
    delete last;
    positions.back() = new TextPos(nullptr, 0);
    EXPECT_EQ(positions.back(), last);
    for (TextPos* pos : positions) delete pos;
}
#endif

}  // namespace
