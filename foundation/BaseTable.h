#pragma once
// An indexed table of one entry type: equal records share one index, lookups are two array steps,
// and an index check reports and goes on.
//
// An entry type derives from TableEntryHeader (or ReleasableEntryHeader, whose slots are reused
// after release) and supplies a default constructor (the blank entry), `uint8_t Hash() const` and
// `bool Equals(const Entry&) const`. Streamed entry types add `void Write(ContentStream*) const`
// and `void Read(ContentStream*)` for their own chunk. Optional:
//   static int InsertRead(BaseTable<Entry>&, const Entry&)  maps an entry read from a stream to a
//                                                          real index (default: Intern);
//   static void RegisterNew(Entry*, int index)             offers a new entry to its menu;
//   void ReleaseOwned()                                    frees what an entry owns before Define
//                                                          overwrites it.

#include <new>
#include <type_traits>

#include "foundation/BaseTableCore.h"
#include "foundation/ContentStream.h"
#include "foundation/InternalError.h"
#include "foundation/MemoryManager.h"
#include "shell/PennMsg.h"

template <class Entry>
struct TablePage
{
    Entry* slots[TablePageSize];
};

template <class Entry>
class BaseTable : public BaseTableCore
{
    static_assert(std::is_base_of_v<TableEntryHeader, Entry>);

public:
    explicit BaseTable(const char* name, int maxIndex = MaxTableIndex) : BaseTableCore(name, maxIndex)
    {
        pages_[0] = NewPage();
    }

    static constexpr bool Releasable = std::is_base_of_v<ReleasableEntryHeader, Entry>;

    // Every lookup is checked; an index that has no entry yields the blank entry 0 after its report.
    Entry* At(int index)
    {
        ValidateIndex(index);
        if (index < 0 || index >= nextFree_)
            return pages_[0]->slots[0];
        TablePage<Entry>* page = pages_[index / TablePageSize];
        int slot = index % TablePageSize;
        if (!CheckIndex(page, slot))
            return pages_[0]->slots[0];
        return page->slots[slot];
    }

    // The page-level check: true when the slot holds an entry.
    bool CheckIndex(TablePage<Entry>* page, int slot)
    {
        if (slot > TablePageSize - 1)
        {
            ReportInternalError("CheckIndex : a < 256");
            return false;
        }
        if (page == nullptr || page->slots[slot] == nullptr)
        {
            ReportInternalError("CheckIndex: NULL entry on index %d\n", slot);
            return false;
        }
        return true;
    }

    void ValidateIndex(int index)
    {
        if (index == 0)
        {
            ReportInternalError("zero entry in %s table(%d)", name_, 0);
        }
        else if (index == nextFree_)
        {
            int made = NewIndex();
            if (made == index)
            {
                ShowMessage(TableRepairMessage, TableRepairStyle);
            }
            else if (made != 0)
            {
                ReportInternalError("invalid entry in %s table(%d:%d)", name_, index, made);
            }
            else
            {
                ReportInternalError("invalid entry in %s table(%d)", name_, index);
            }
        }
        else if (index > nextFree_ || index < 0)
        {
            ReportInternalError("invalid entry in %s table(%d)", name_, index);
        }
    }

    // A fresh index whose slot holds a blank entry (or, reused, a released one); 0 at the limit.
    int NewIndex()
    {
        if constexpr (Releasable)
        {
            for (int index = nextFree_ - 1; index >= 1; --index)
            {
                if (Slot(index)->freeFlag != 0)
                    return index;
            }
        }
        if (nextFree_ > maxIndex_)
        {
            ReportFull();
            return 0;
        }
        int index = nextFree_++;
        if (index == capacity_)
        {
            pages_[index / TablePageSize] = NewPage();
            capacity_ += TablePageSize;
        }
        else
        {
            pages_[index / TablePageSize]->slots[index % TablePageSize] = NewEntry();
        }
        return index;
    }

    int Find(const Entry& probe)
    {
        for (int index = bucketHeads_[probe.Hash()]; index != 0; index = Slot(index)->chainLink)
        {
            if (Slot(index)->Equals(probe))
                return index;
        }
        return 0;
    }

    // The index of an equal entry, else a new index holding a copy; 0 when the table is full.
    int Intern(const Entry& probe)
    {
        int32_t* link = &bucketHeads_[probe.Hash()];
        while (*link != 0)
        {
            Entry* entry = Slot(*link);
            if (entry->Equals(probe))
                return *link;
            link = &entry->chainLink;
        }
        int index = AppendCopy(link, probe);
        if (index != 0)
            RegisterNew(index);
        return index;
    }

    // As Intern, except that an entry with the same key is overwritten in place.
    int Define(const Entry& probe)
    {
        int32_t* link = &bucketHeads_[probe.Hash()];
        while (*link != 0)
        {
            int index = *link;
            Entry* entry = Slot(index);
            if (entry->Equals(probe))
            {
                if constexpr (requires { entry->ReleaseOwned(); })
                    entry->ReleaseOwned();
                CopyKeepingHeader(entry, probe, entry->chainLink);
                return index;
            }
            link = &entry->chainLink;
        }
        int index = AppendCopy(link, probe);
        if (index != 0)
            RegisterNew(index);
        return index;
    }

    // Takes an entry out of its hash chain; it keeps its slot.
    void Unlink(Entry* entry)
    {
        for (int32_t* link = &bucketHeads_[entry->Hash()]; *link != 0; link = &Slot(*link)->chainLink)
        {
            if (Slot(*link) == entry)
            {
                *link = entry->chainLink;
                entry->chainLink = 0;
                return;
            }
        }
    }

    // Every index from 1 up, released entries included.
    void ForEach(void (*callback)(Entry* entry, int index, void* userData), void* userData)
    {
        for (int index = 1; index < nextFree_; ++index)
            callback(Slot(index), index, userData);
    }

    void ResetMarks() override
    {
        ClearStreamState();
        for (int index = 0; index < nextFree_; ++index)
            Slot(index)->mark = 0;
    }

    // The number the stream gives the entry: its stream id where references are compact (the
    // one its next reference writes), else the index. Unlike the index, it depends on nothing but
    // what the stream wrote before.
    int StreamNumberOf(ContentStream* stream, int index)
    {
        if ((stream->Flags() & ContentStream::ContentCompactTableRefs) == 0 || index <= 0)
            return index;
        Entry* entry = At(index);
        return entry->mark != 0 ? entry->mark : streamedCount_ + 1;
    }

    void WriteRef(ContentStream* stream, int index)
    {
        if ((stream->Flags() & ContentStream::ContentCompactTableRefs) == 0)
        {
            stream->WriteInt16(index);
            return;
        }
        if (index == 0)
        {
            stream->WriteByte(RefNone);
        }
        else if (index == UnspecifiedRef)
        {
            stream->WriteByte(RefUnspecified);
        }
        else if (index == lastReference_)
        {
            stream->WriteByte(RefSameAsLast);
        }
        else
        {
            Entry* entry = At(index);
            if (entry->mark != 0)
            {
                stream->WriteByte(RefWritten);
                stream->WriteInt16(entry->mark);
            }
            else
            {
                stream->WriteByte(RefInFull);
                entry->Write(stream);
                entry->mark = ++streamedCount_;
            }
        }
        lastReference_ = index;
    }

    int ReadRef(ContentStream* stream)
    {
        if ((stream->Flags() & ContentStream::ContentCompactTableRefs) == 0)
        {
            int index = stream->ReadUInt16();
            return stream->Error() != 0 ? 0 : index;
        }
        int code = stream->ReadUInt8();
        if (stream->Error() != 0)
            return 0;
        switch (code)
        {
        case RefNone:
            return 0;
        case RefUnspecified:
            return UnspecifiedRef;
        case RefWritten:
        {
            int streamId = stream->ReadInt16();
            if (stream->Error() != 0)
                return 0;
            int index = ReadMapLookup(streamId);
            if (index == 0)
                return RefuseRead(stream);
            lastReference_ = index;
            return index;
        }
        case RefInFull:
        {
            Entry loaded;
            loaded.Read(stream);
            if (stream->Error() != 0)
                return 0;
            int index = InsertRead(loaded);
            if (index <= 0 || !ReadMapAppend(index))
                return RefuseRead(stream);
            lastReference_ = index;
            return index;
        }
        default:
            return lastReference_;
        }
    }

private:
    Entry* Slot(int index) const { return pages_[index / TablePageSize]->slots[index % TablePageSize]; }

    static Entry* NewEntry() { return new (AllocPermanent(sizeof(Entry))) Entry(); }

    static TablePage<Entry>* NewPage()
    {
        auto* page = static_cast<TablePage<Entry>*>(AllocPermanent(sizeof(TablePage<Entry>)));
        for (Entry*& slot : page->slots)
            slot = nullptr;
        page->slots[0] = NewEntry();
        return page;
    }

    // The mark belongs to the running stream, so it survives the copy.
    static void CopyKeepingHeader(Entry* entry, const Entry& probe, int32_t chainLink)
    {
        int32_t mark = entry->mark;
        *entry = probe;
        entry->mark = mark;
        entry->chainLink = chainLink;
    }

    // New entries join the end of their chain.
    int AppendCopy(int32_t* chainEnd, const Entry& probe)
    {
        int index = NewIndex();
        if (index == 0)
            return 0;
        *chainEnd = index;
        CopyKeepingHeader(Slot(index), probe, 0);
        return index;
    }

    void RegisterNew(int index)
    {
        if constexpr (requires { Entry::RegisterNew(Slot(index), index); })
            Entry::RegisterNew(Slot(index), index);
    }

    int InsertRead(const Entry& loaded)
    {
        if constexpr (requires { Entry::InsertRead(*this, loaded); })
        {
            return Entry::InsertRead(*this, loaded);
        }
        else
        {
            return Intern(loaded);
        }
    }

    int RefuseRead(ContentStream* stream)
    {
        stream->SetError(StreamOutOfRange);
        return 0;
    }

    TablePage<Entry>* pages_[TablePageCount] = {};
};
