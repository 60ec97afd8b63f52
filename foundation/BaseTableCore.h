#pragma once
// The root of the indexed tables: records interned under 16-bit indices, and the compact form
// in which streams refer to them.

#include <cstdint>

class ContentStream;

// The code byte before a table reference in a stream with compact references.
enum TableRefCode : uint8_t
{
    RefNone = 0,        // index 0
    RefUnspecified = 1, // the unspecified attribute value
    RefWritten = 2,     // an entry already written in this stream; its stream id follows
    RefInFull = 3,      // the entry's own chunk follows
    RefSameAsLast = 4,  // the entry of this table's previous reference
};

constexpr int UnspecifiedRef = -32768;

constexpr int TablePageSize = 256;
constexpr int TablePageCount = 128;
constexpr int MaxTableIndex = TablePageSize * TablePageCount - 1;
constexpr int TableBucketCount = 256;

// The first words of every entry type. During a stream write the mark is the entry's stream id.
struct TableEntryHeader
{
    int32_t mark = 0;
    int32_t chainLink = 0; // the next index of the same hash bucket, 0 at the end
};

// Entries that can be released (fonts, bookmarks); a released slot is reused from the top.
struct ReleasableEntryHeader : TableEntryHeader
{
    int32_t freeFlag = 0;
};

class BaseTableCore
{
public:
    // The name is the one the index checks report; maxIndex is the highest index the table may hand out.
    BaseTableCore(const char* name, int maxIndex);
    BaseTableCore(const BaseTableCore&) = delete;
    BaseTableCore& operator=(const BaseTableCore&) = delete;

    // Forgets the marks and the stream state of the current compact-reference stream.
    virtual void ResetMarks() = 0;

    const char* Name() const { return name_; }
    int NextFree() const { return nextFree_; }
    int Capacity() const { return capacity_; }
    int LastReference() const { return lastReference_; }
    int StreamedCount() const { return streamedCount_; }
    // How many times the table had no index left for a new entry.
    int Refusals() const { return refusals_; }
    // The table's users tell of its limit themselves: reaching it is no internal error.
    void LeaveFullToCallers() { fullReported_ = true; }

protected:
    // The real index a reading stream's id stands for, 0 for an id the stream has not defined.
    int ReadMapLookup(int streamId) const;
    // Records the real index of the next stream id; false when no further id can be numbered.
    bool ReadMapAppend(int realIndex);
    void ClearStreamState();
    // Counts a refusal; reports reaching the limit once in the table's life.
    void ReportFull();

    const char* name_;
    int maxIndex_;
    int32_t nextFree_ = 1;
    int32_t capacity_ = TablePageSize;
    int32_t lastReference_ = 0;
    int32_t streamedCount_ = 0;
    int32_t bucketHeads_[TableBucketCount] = {};

private:
    // Stream id -> real index of the stream being read, in pages taken as ids grow.
    int16_t* readMapPages_[TablePageCount] = {};
    bool fullReported_ = false;
    int refusals_ = 0;
};

// The text shown when a lookup had to create the entry a document referred to.
extern const char TableRepairMessage[];
constexpr unsigned TableRepairStyle = 16; // MB_ICONHAND

// The tables whose marks a compact-reference stream uses, null-terminated: bookmarks, line kinds,
// fonts, attribute sets, derivations, styles.
extern BaseTableCore* MarkedTables[7];

void ResetTableMarks();
