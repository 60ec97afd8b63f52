/*
 * Exercises the indexed table template with two small record types: one whose hash the test picks,
 * to force records into one chain, and one whose slots can be released. Records go in through
 * Intern or Define, which return an index; At leads from an index back to the record and reports
 * or repairs bad indices. The fixture diverts those reports into a list that tests compare word
 * for word. A second fixture adds streams of references, where the marks in the entries carry the
 * numbering of one stream and so must be reset before each new one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/BaseTable.h"
#include "foundation/ContentStream.h"
#include "foundation/InternalError.h"
#include "tests/foundation/StreamTestSupport.h"

namespace {

// The second letter comes first in the stream, so the expected bytes below show this tag as 65 74.
constexpr uint16_t TestTag = ChunkTag('t', 'e');

// A streamed record whose hash the test chooses, so that chains can be built at will.
struct TestEntry : TableEntryHeader
{
    // The key alone decides equality. Records with equal keys must also be given equal hashes, or
    // they would belong to different chains and not find each other.
    int key = 0;
    int hash = 0;
    int extra = 0; // not part of the key, and not streamed

    // Only the low byte counts, so a hash of 300 lands in the same chain as 44.
    uint8_t Hash() const { return static_cast<uint8_t>(hash); }
    bool Equals(const TestEntry& other) const { return key == other.key; }
    void Write(ContentStream* stream) const
    {
        stream->BeginChunkTagged(TestTag);
        stream->WriteSigned(key);
        stream->WriteUnsigned(static_cast<uint32_t>(hash));
        stream->EndChunk();
    }
    // The order must mirror Write. The hash is read as a byte, so a record meant for streaming
    // needs a hash of at most 255.
    void Read(ContentStream* stream)
    {
        uint16_t version = 0;
        stream->EnterChunk(TestTag, &version);
        key = stream->ReadInt32();
        hash = stream->ReadUInt8();
        stream->LeaveChunk();
    }
};

// Its header adds the free flag that lets a slot be reused. It has no Write or Read, so a table of
// these can be used only as long as no reference is streamed.
struct ReleasableEntry : ReleasableEntryHeader
{
    int key = 0;
    uint8_t Hash() const { return static_cast<uint8_t>(key); }
    bool Equals(const ReleasableEntry& other) const { return key == other.key; }
};

TestEntry Entry(int key, int hash = 0, int extra = 0)
{
    TestEntry entry;
    entry.key = key;
    entry.hash = hash;
    entry.extra = extra;
    return entry;
}

// Reports and message boxes go to lists instead of the screen.
class TableTest : public testing::Test
{
protected:
    // The list is static and outlives each test, so it is emptied before the hook starts filling
    // it.
    void SetUp() override
    {
        reports().clear();
        previousHook_ = SetInternalErrorHook([](const char* text) { reports().push_back(text); });
    }
    void TearDown() override { SetInternalErrorHook(previousHook_); }

    // The hook is a plain function pointer and its lambda can capture nothing, so the list has to
    // be reachable without a fixture object.
    static std::vector<std::string>& reports()
    {
        static std::vector<std::string> list;
        return list;
    }

    InternalErrorHook previousHook_ = nullptr;
};

std::string Report(const char* text)
{
    return std::string("内部エラー: ") + text;
}

TEST_F(TableTest, PagesGrowBy256AndStartWithABlankEntry)
{
    BaseTable<TestEntry> table("BaseTestTable");
    // Index 0 is the blank entry and is never handed out, so the first page offers 255 usable
    // indices, 1 through 255.
    EXPECT_EQ(table.NextFree(), 1);
    EXPECT_EQ(table.NewIndex(), 1);
    for (int i = 2; i <= 255; ++i)
        ASSERT_EQ(table.NewIndex(), i);
    EXPECT_EQ(table.Capacity(), 256);
    // Index 256 is the first slot of the second page, so this call is the one that grows the
    // capacity.
    EXPECT_EQ(table.NewIndex(), 256);
    EXPECT_EQ(table.Capacity(), 512);
    EXPECT_EQ(table.At(256)->key, 0);
    EXPECT_EQ(table.NextFree(), 257);
    EXPECT_TRUE(reports().empty());
}

TEST_F(TableTest, InternSharesEqualRecordsAndChainsInOrder)
{
    BaseTable<TestEntry> table("BaseTestTable");
    // The shared hash 7 puts all three records into one chain, which runs 1, 2, 3 and ends with
    // link 0.
    int first = table.Intern(Entry(10, 7));
    int second = table.Intern(Entry(20, 7));
    int third = table.Intern(Entry(30, 7));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(third, 3);
    // The record equals the second one by key, so its index comes back and the extra value 99 is
    // discarded.
    EXPECT_EQ(table.Intern(Entry(20, 7, 99)), second);
    EXPECT_EQ(table.At(second)->extra, 0); // the first copy stays
    EXPECT_EQ(table.At(first)->chainLink, second);
    EXPECT_EQ(table.At(second)->chainLink, third);
    EXPECT_EQ(table.At(third)->chainLink, 0);
    EXPECT_EQ(table.Find(Entry(30, 7)), third);
    EXPECT_EQ(table.Find(Entry(40, 7)), 0);
}

TEST_F(TableTest, DefineOverwritesInPlaceKeepingMarkAndLink)
{
    BaseTable<TestEntry> table("BaseTestTable");
    int first = table.Define(Entry(1, 3, 5));
    int second = table.Define(Entry(2, 3));
    table.At(first)->mark = 4;
    // Define finds the equal record and replaces its contents, but the mark and chain link belong
    // to the slot. Losing the link would cut the second record off from its chain.
    EXPECT_EQ(table.Define(Entry(1, 3, 6)), first);
    EXPECT_EQ(table.At(first)->extra, 6);
    EXPECT_EQ(table.At(first)->mark, 4);
    EXPECT_EQ(table.At(first)->chainLink, second);
}

TEST_F(TableTest, UnlinkLeavesTheSlot)
{
    BaseTable<TestEntry> table("BaseTestTable");
    int a = table.Intern(Entry(1, 9));
    int b = table.Intern(Entry(2, 9));
    int c = table.Intern(Entry(3, 9));
    // Taking out the middle record joins its neighbours, so the chain goes from 1 straight to 3.
    table.Unlink(table.At(b));
    EXPECT_EQ(table.At(a)->chainLink, c);
    EXPECT_EQ(table.Find(Entry(2, 9)), 0);
    EXPECT_EQ(table.At(b)->key, 2);
    // The record still sits in slot 2 but can no longer be found by key, so interning it again
    // takes a fresh index.
    EXPECT_EQ(table.Intern(Entry(2, 9)), 4);
}

TEST_F(TableTest, ReleasedSlotsAreReusedFromTheTop)
{
    BaseTable<ReleasableEntry> table("BaseFontTable");
    for (int key = 1; key <= 9; ++key)
    {
        ReleasableEntry entry;
        entry.key = key;
        ASSERT_EQ(table.Define(entry), key);
    }
    ReleasableEntry* seven = table.At(7);
    // The slot leaves its chain before it is flagged free. Otherwise the old chain would still run
    // through it once a new record is stored there.
    table.Unlink(seven);
    seven->freeFlag = 1;
    ReleasableEntry entry;
    entry.key = 70;
    EXPECT_EQ(table.Define(entry), 7);
    EXPECT_EQ(table.At(7)->freeFlag, 0);
    entry.key = 100;
    // Slot 7 is taken again and no other slot is flagged, so the table grows past its nine
    // records.
    EXPECT_EQ(table.Define(entry), 10);
}

TEST_F(TableTest, ForEachVisitsEveryIndexInOrder)
{
    BaseTable<TestEntry> table("BaseTestTable");
    std::vector<int> seen;
    // The callback captures nothing, so the list travels through the untyped pointer that ForEach
    // hands on.
    auto collect = [](TestEntry*, int index, void* list) {
        static_cast<std::vector<int>*>(list)->push_back(index);
    };
    table.ForEach(collect, &seen);
    EXPECT_TRUE(seen.empty());
    table.Intern(Entry(5));
    table.Intern(Entry(6));
    table.ForEach(collect, &seen);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST_F(TableTest, ResetMarksClearsIndexZeroToo)
{
    BaseTable<TestEntry> table("BaseTestTable");
    table.Intern(Entry(5));
    table.At(1)->mark = 3;
    reports().clear();
    table.ResetMarks();
    EXPECT_EQ(table.At(1)->mark, 0);
    // Index 0 is reached through the page, as its lookup is a reported one.
    TestEntry* blank = table.At(0);
    EXPECT_EQ(blank->mark, 0);
}

TEST_F(TableTest, ValidateIndexReportsAndRepairs)
{
    BaseTable<TestEntry> table("BaseAttsTable");
    table.Intern(Entry(1));
    TestEntry* blank = table.At(0);
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0], Report("zero entry in BaseAttsTable table(0)"));
    EXPECT_EQ(blank->key, 0);

    // Index 2 is the next free one, just past the end. The table repairs itself by taking that
    // slot in, and shows a message on stderr instead of filing a report, which is why the report
    // count stays at 1.
    testing::internal::CaptureStderr();
    TestEntry* repaired = table.At(2);
    std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_NE(shown.find(TableRepairMessage), std::string::npos);
    EXPECT_EQ(table.NextFree(), 3);
    EXPECT_EQ(repaired, table.At(2));
    EXPECT_EQ(reports().size(), 1u);

    // Index 9 lies beyond the next free index 3, so nothing is repaired: a report is filed and the
    // blank entry is returned. The same holds for 40000 and -5, which bring the reports to four.
    TestEntry* beyond = table.At(9);
    ASSERT_EQ(reports().size(), 2u);
    EXPECT_EQ(reports()[1], Report("invalid entry in BaseAttsTable table(9)"));
    EXPECT_EQ(beyond, blank); // never null
    EXPECT_EQ(table.At(40000), blank);
    EXPECT_EQ(table.At(-5), blank);
    EXPECT_EQ(reports().size(), 4u);
}

TEST_F(TableTest, CheckIndexReportsMissingEntries)
{
    BaseTable<TestEntry> table("BaseTestTable");
    EXPECT_FALSE(table.CheckIndex(nullptr, 5));
    // A zeroed page has no entry behind any slot, so 7 is reported as missing, while 256 fails the
    // bound because a page has slots 0 to 255.
    TablePage<TestEntry> page = {};
    EXPECT_FALSE(table.CheckIndex(&page, 7));
    EXPECT_FALSE(table.CheckIndex(&page, 256));
    EXPECT_EQ(reports(), (std::vector<std::string>{Report("CheckIndex: NULL entry on index 5\n"),
                                                   Report("CheckIndex: NULL entry on index 7\n"),
                                                   Report("CheckIndex : a < 256")}));
}

TEST_F(TableTest, ValidateIndexReportsAReusedSlot)
{
    BaseTable<ReleasableEntry> table("BaseMarkTable");
    ReleasableEntry entry;
    entry.key = 1;
    table.Define(entry);
    entry.key = 2;
    table.Define(entry);
    table.At(1)->freeFlag = 1;
    // Index 3 is the next free one, which is repaired without a report when no slot was released.
    // With slot 1 flagged free it is reported instead.
    table.At(3);
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0], Report("invalid entry in BaseMarkTable table(3:1)"));
}

TEST_F(TableTest, NewIndexRefusesAtTheLimitWithOneReport)
{
    // The limit is the highest index allowed, so 300 records fit beside the blank entry.
    BaseTable<TestEntry> table("BaseDerivTable", 300);
    for (int key = 1; key <= 300; ++key)
        ASSERT_EQ(table.Intern(Entry(key, key)), key);
    // Hash 1 leads into the chain that holds keys 1 and 257. No equal record is found there, and
    // with no index left Intern returns 0.
    EXPECT_EQ(table.Intern(Entry(301, 1)), 0);
    EXPECT_EQ(table.NewIndex(), 0);
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0], Report("BaseDerivTable table full(300)"));
    // The refused record must not have been linked into a chain, neither its own nor the one
    // ending at index 300.
    EXPECT_EQ(table.Find(Entry(301, 1)), 0);
    EXPECT_EQ(table.At(300)->chainLink, 0);
}

TEST_F(TableTest, TheWholePageTableFillsWithoutOverrun)
{
    BaseTable<TestEntry> table("BaseAttsTable");
    while (table.NewIndex() != 0)
    {}
    EXPECT_EQ(table.NextFree(), MaxTableIndex + 1);
    EXPECT_EQ(table.Capacity(), TablePageSize * TablePageCount);
    EXPECT_EQ(reports().size(), 1u);
    // This index equals the next free one, where a lookup would normally take the slot in. At the
    // end of the page table that must not happen, so the next free index stays put.
    table.At(MaxTableIndex + 1);
    EXPECT_EQ(table.NextFree(), MaxTableIndex + 1);
}

// Writes references in one compact stream and gives its bytes.
class RefStreamTest : public TableTest
{
protected:
    // Flags 15 include the bit for compact references; the plain-reference test passes 11, which
    // lacks that bit.
    ByteList Write(BaseTable<TestEntry>& table, std::initializer_list<int> refs, uint32_t flags = 15)
    {
        MemoryBlock* block = nullptr;
        ByteList bytes;
        {
            // The inner scope ends the streams before the block they write to is deleted, and the
            // bytes are copied out while both still exist.
            MemoryStream memory(&block);
            ContentStream stream(&memory, flags);
            // Marks left by an earlier stream would make the writer treat entries as already sent.
            table.ResetMarks();
            for (int ref : refs)
                table.WriteRef(&stream, ref);
            stream.Flush();
            EXPECT_EQ(stream.Error(), 0);
            bytes.assign(block->Data(), block->Data() + memory.Position());
            table.ResetMarks();
        }
        delete block;
        return bytes;
    }

    // Reads references until the bytes end; the error after the last one read goes to *error.
    std::vector<int> Read(BaseTable<TestEntry>& table, const ByteList& bytes, size_t count,
                          int* error = nullptr, uint32_t flags = 15)
    {
        BytesSource source(bytes);
        ContentStream stream(&source, flags);
        table.ResetMarks();
        std::vector<int> refs;
        // Reading stops after the first error, but the result of the failing read is still
        // appended, so the last element is what ReadRef returned on failure.
        for (size_t i = 0; i < count && stream.Error() == 0; ++i)
            refs.push_back(table.ReadRef(&stream));
        if (error != nullptr)
            *error = stream.Error();
        table.ResetMarks();
        return refs;
    }
};

TEST_F(RefStreamTest, CompactRoundTripOfXXYX)
{
    BaseTable<TestEntry> table("BaseTestTable");
    int x = table.Intern(Entry(11, 1));
    int y = table.Intern(Entry(22, 2));
    ByteList bytes = Write(table, {x, x, y, x});
    // The four references show the three forms: the first x in full after 63, the repeat as 64 for
    // the last entry, y in full, then x again as 62 with its number in the stream, 1.
    ByteList expected =
        Concat({Hex("63 24 65 74 6B 61 21"), Hex("64"), Hex("63 24 65 74 41 16 62 21"), Hex("62 61")});
    EXPECT_EQ(bytes, expected);

    BaseTable<TestEntry> other("BaseTestTable");
    // The extra entry takes index 1, so x and y arrive at 2 and 3. This shows that stream numbers
    // do not depend on table indices.
    other.Intern(Entry(99, 2)); // the reading table holds other entries at other indices
    std::vector<int> refs = Read(other, bytes, 4);
    int realX = other.Find(Entry(11, 1));
    int realY = other.Find(Entry(22, 2));
    EXPECT_EQ(refs, (std::vector<int>{realX, realX, realY, realX}));
    EXPECT_EQ(realX, 2);
    EXPECT_EQ(realY, 3);
    EXPECT_EQ(other.At(1)->mark, 0);
}

TEST_F(RefStreamTest, ZeroAndUnspecifiedLeaveTheReadersLastReference)
{
    BaseTable<TestEntry> table("BaseTestTable");
    int x = table.Intern(Entry(11, 1));
    ByteList bytes = Write(table, {0, UnspecifiedRef, x, 0, x});
    // The 0 between the two uses of x makes the writer send a back-reference, 62 61, instead of
    // the short 64.
    EXPECT_EQ(bytes, Concat({Hex("60 61 63 24 65 74 6B 61 21 60 62 61")}));
    // After codes 0 and 1 a code 4 (and any code above it) is the last real entry.
    ByteList crafted = Concat({Hex("63 24 65 74 6B 61 21"), Hex("60 61 64 41 C8")});
    EXPECT_EQ(Read(table, crafted, 5), (std::vector<int>{x, 0, UnspecifiedRef, x, x}));
}

TEST_F(RefStreamTest, PlainReferencesWithoutCompactFlag)
{
    BaseTable<TestEntry> table("BaseTestTable");
    // Without compact references the numbers are written as they are and no entry is looked up, so
    // an empty table will do.
    ByteList bytes = Write(table, {5, 40000, -1}, 11);
    EXPECT_EQ(bytes, Hex("65 42 40 9C 41 FF"));
    EXPECT_EQ(Read(table, Hex("65 42 40 9C"), 2, nullptr, 11), (std::vector<int>{5, 40000}));
}

TEST_F(RefStreamTest, BackReferenceOutsideTheStreamIsAnError)
{
    BaseTable<TestEntry> table("BaseTestTable");
    table.Intern(Entry(11, 1));
    // The cases include number 1 before any entry was read, number 2 when only one was, and number
    // 0, which names no entry.
    for (const char* hex : {"62 61", "63 24 65 74 6B 61 21 62 62", "63 24 65 74 6B 61 21 62 41 FF", "62 60"})
    {
        int error = 0;
        std::vector<int> refs = Read(table, Hex(hex), 3, &error);
        EXPECT_EQ(error, StreamOutOfRange) << hex;
        EXPECT_EQ(refs.back(), 0) << hex;
    }
    // The full entry in the bytes equals the one already interned, so not even the partly
    // successful reads add a record.
    EXPECT_EQ(table.NextFree(), 2);
    EXPECT_TRUE(reports().empty());
}

TEST_F(RefStreamTest, EntriesThatInternToOneIndexKeepTheirIds)
{
    BaseTable<TestEntry> table("BaseTestTable");
    // The same record in full three times, then back-references to each id.
    ByteList full = Hex("63 24 65 74 6B 61 21");
    // Each full copy gets its own number, 1 to 3, though all three intern to index 1. Numbers
    // count the entries streamed, so 3, 1 and 2 must each still resolve.
    ByteList bytes = Concat({full, full, full, Hex("62 63 62 61 62 62")});
    int error = -1;
    std::vector<int> refs = Read(table, bytes, 6, &error);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(refs, (std::vector<int>{1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(table.NextFree(), 2);
    EXPECT_TRUE(reports().empty());
}

TEST_F(RefStreamTest, ReadIntoAFullTableIsAnError)
{
    BaseTable<TestEntry> table("BaseDerivTable", 1);
    table.Intern(Entry(1, 1));
    int error = 0;
    // The key in the bytes is not in the table, and the limit of 1 leaves no room. Intern's 0 has
    // to become a stream error, or it would pass for a valid empty reference.
    std::vector<int> refs = Read(table, Hex("63 24 65 74 6C 61 21"), 1, &error);
    EXPECT_EQ(error, StreamOutOfRange);
    EXPECT_EQ(refs, (std::vector<int>{0}));
}

TEST_F(RefStreamTest, ResetTableMarksResetsEveryMarkedTable)
{
    BaseTable<TestEntry> first("BaseTestTable");
    BaseTable<TestEntry> second("BaseTestTable");
    first.Intern(Entry(1));
    second.Intern(Entry(1));
    first.At(1)->mark = 2;
    second.At(1)->mark = 3;
    // The program's own list of marked tables is borrowed here. It is restored before the checks,
    // so it no longer points at these local tables when they go out of scope.
    BaseTableCore* saved[7];
    std::copy(std::begin(MarkedTables), std::end(MarkedTables), saved);
    MarkedTables[0] = &first;
    MarkedTables[1] = &second;
    // An empty place in the list has to be tolerated by the reset.
    MarkedTables[2] = nullptr;
    ResetTableMarks();
    std::copy(std::begin(saved), std::end(saved), MarkedTables);
    EXPECT_EQ(first.At(1)->mark, 0);
    EXPECT_EQ(second.At(1)->mark, 0);
}

} // namespace
