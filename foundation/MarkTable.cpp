/*
 * Stores bookmarks in numbered slots of one table, where a bookmark's index also names its menu
 * item; scans start at 1 and pick the slots that are in use and belong to the document asked for.
 * Around an edit, HoldMarksOf copies the affected ranges while the text is still there, DropFlow
 * takes out selections whose flow goes, and GiveBack puts the copies in again when the text
 * returns. An entry's serial links these steps, telling the bookmark that was held from a later
 * one of the same name. Write and Read pass one document's bookmarks through a counted chunk.
 */
#include "foundation/MarkTable.h"

#include "document/Document.h"
#include "document/DocumentBody.h"
#include "editing/SelectionList.h"
#include "foundation/StoredPos.h"
#include "foundation/TextFlow.h"

#include <algorithm>
#include <cstring>

MarkTable* TheMarkTable = MarkTable::ConstructGlobal();

MarkTable* MarkTable::ConstructGlobal()
{
    MarkTable* table = new MarkTable();
    MarkedTables[MarkedTableSlot] = table;
    return table;
}

// The caller gives up the list whatever the result. GiveBack relies on this: after calling Add it
// neither deletes nor reads the list again.
int MarkTable::Add(const char* name, Document* document, SelectionList* list)
{
    int index = Define(Bookmark::FromValues(name, document, list));
    if (index == 0)
        delete list;
    return index;
}

int MarkTable::Find(const char* name, Document* document)
{
    return BaseMarkTable::Find(Bookmark::FromValues(name, document, nullptr));
}

SelectionList* MarkTable::Lookup(int index, Document** document)
{
    Bookmark* entry = At(index);
    if (document != nullptr)
        *document = entry->document;
    return entry->ranges;
}

void MarkTable::RemoveEntry(Bookmark* entry, int index)
{
    entry->Free(this);
    RemoveBookmarkMenuItem(index);
}

void MarkTable::Remove(int index)
{
    // Index 0 is the blank entry, which is never a bookmark; a free slot has nothing to remove.
    if (index <= 0 || index >= NextFree())
        return;
    Bookmark* entry = At(index);
    if (entry->InUse())
        RemoveEntry(entry, index);
}


void MarkTable::RemoveDocument(Document* document)
{
    for (int index = 1; index < NextFree(); ++index)
    {
        Bookmark* entry = At(index);
        if (entry->InUse() && entry->document == document)
            RemoveEntry(entry, index);
    }
}

void MarkTable::DropFlow(TextFlow* flow)
{
    for (int index = 1; index < NextFree(); ++index)
    {
        Bookmark* entry = At(index);
        if (!entry->InUse() || entry->document == nullptr || entry->document->GetBody() != flow->Body())
            continue;
        if (entry->ranges != nullptr)
            entry->ranges->DropFlow(flow);
        if (entry->ranges == nullptr || entry->ranges->First() == nullptr)
        {
            // Noted before the entry is freed: GiveBack makes a missing bookmark again only when
            // it finds the serial here.
            goneWithText_.push_back(entry->serial);
            RemoveEntry(entry, index);
        }
    }
}

namespace {

// Both ends count: with a text from 5 to 9, positions 5 and 9 are within it, 4 and 10 are not.
bool Within(const TextPos* pos, const TextPos* start, const TextPos* end)
{
    return !TextPosBefore(pos, start) && !TextPosBefore(end, pos);
}

// The text's removal moves or drops the range.
bool TakesFrom(const Selection* range, const Selection* text, const std::vector<uint32_t>& flows)
{
    TextFlow* flow = range->GetFlow();
    if (!flow)
        return false;
    // One end inside is enough. A range from 2 to 20 around a text from 5 to 9 has neither end
    // within, so it is not held.
    if (flow == text->GetFlow())
        return Within(range->Anchor(), text->GetStart(), text->GetEnd()) ||
               Within(range->Caret(), text->GetStart(), text->GetEnd());
    return !flows.empty() && std::find(flows.begin(), flows.end(), flow->Identity()) != flows.end();
}

} // namespace

void MarkTable::HoldMarksOf(Document* document, const Selection* text, const std::vector<uint32_t>& flows,
                            std::vector<HeldBookmark>* held)
{
    held->clear();
    if (!text->GetFlow())
        return;
    for (int index = 1; index < NextFree(); ++index)
    {
        const Bookmark* entry = At(index);
        if (!entry->InUse() || entry->document != document || entry->ranges == nullptr)
            continue;
        HeldBookmark mark;
        // Counts the ranges passed over too, so it is the index in the whole list: if just the
        // second of three ranges is taken, its place is 1.
        int place = 0;
        for (Selection* range = entry->ranges->First(); range; range = static_cast<Selection*>(range->Next()), ++place)
        {
            if (!TakesFrom(range, text, flows))
                continue;
            TextFlow* flow = range->GetFlow();
            HeldBookmark::Range taken;
            taken.place = place;
            // A range in another flow is dropped with that flow; one in the text's own flow stays
            // in the list with moved ends, and GiveBack has to replace it.
            taken.gone = flow != text->GetFlow();
            taken.range.Set(StoredPos::FromTextPos(range->Anchor()), StoredPos::FromTextPos(range->Caret()), flow->Number(),
                            flow);
            taken.range.NameFlowByIdentity();
            mark.ranges.push_back(taken);
        }
        if (mark.ranges.empty())
            continue;
        std::memcpy(mark.name, entry->name, sizeof mark.name);
        mark.serial = entry->serial;
        held->push_back(std::move(mark));
    }
}

void MarkTable::GiveBack(Document* document, const std::vector<HeldBookmark>& held)
{
    DocumentBody* body = document ? document->GetBody() : nullptr;
    if (!body)
        return;
    for (const HeldBookmark& mark : held)
    {
        int index = Find(mark.name, document);
        Bookmark* entry = index ? At(index) : nullptr;
        if (entry && entry->serial != mark.serial)
            continue;
        SelectionList* made = nullptr;
        if (!entry)
        {
            auto gone = std::find(goneWithText_.begin(), goneWithText_.end(), mark.serial);
            if (gone == goneWithText_.end())
                continue;
            // Taken out of the list so that one removal is answered by one remaking.
            goneWithText_.erase(gone);
            made = new SelectionList();
        }
        if (entry && !entry->ranges)
            entry->SetRanges(new SelectionList());
        SelectionList* ranges = entry ? entry->ranges : made;
        // Places rise through the list, so earlier ranges are back before a later place is used.
        for (const HeldBookmark::Range& taken : mark.ranges)
        {
            Selection* range = new Selection();
            if (!range->InitFromStoredRange(&taken.range, body))
            {
                delete range;
                continue;
            }
            // A range moved to the text's start is the one at its place still, unless the
            // bookmark lost ranges the history did not keep.
            Selection* moved = taken.gone ? nullptr : static_cast<Selection*>(ranges->At(taken.place));
            // The restored range goes in first and pushes the moved one up by one; taking that out
            // then leaves the other places as they were.
            ranges->InsertAt(taken.place, range);
            if (moved && moved->GetFlow() == range->GetFlow())
                ranges->Remove(moved);
        }
        if (!made)
            continue;
        if (!made->First())
        {
            delete made;
            continue;
        }
        index = Add(mark.name, document, made);
        // The old serial goes back on, because other held copies may still carry it and a later
        // GiveBack would otherwise take this for a different bookmark.
        if (index)
            At(index)->serial = mark.serial;
    }
}

void MarkTable::RefreshMenuTexts(Document* document)
{
    for (int index = 1; index < NextFree(); ++index)
    {
        Bookmark* entry = At(index);
        if (entry->InUse() && entry->document == document)
        {
            RemoveBookmarkMenuItem(index);
            entry->AddToMenu(index);
        }
    }
}

void MarkTable::Write(RecordStream* stream, Document* document)
{
    stream->BeginChunkTagged(ChunkTag);
    if (stream->Error() != StreamOk)
        return;
    int count = 0;
    for (int index = 1; index < NextFree(); ++index)
    {
        Bookmark* entry = At(index);
        count += entry->InUse() && entry->document == document;
    }
    // The count precedes the entries, hence the separate pass; both loops must use the same test,
    // or Read would expect the wrong number.
    stream->WriteUInt16(count);
    for (int index = 1; index < NextFree() && stream->Error() == StreamOk; ++index)
    {
        Bookmark* entry = At(index);
        if (entry->InUse() && entry->document == document)
            entry->Write(stream);
    }
    if (stream->Error() != StreamOk)
        return;
    stream->EndChunk();
}

void MarkTable::Read(RecordStream* stream, Document* document)
{
    uint16_t version = 0;
    stream->EnterChunk(ChunkTag, &version);
    if (stream->Error() != StreamOk)
        return;
    uint16_t count = stream->ReadUInt16();
    for (int i = 0; i < count && stream->Error() == StreamOk; ++i)
    {
        Bookmark loaded;
        if (!loaded.Read(stream, document))
            break;
        // Once defined, the ranges belong to the table's entry, so a bookmark is released here
        // only when the table refused it.
        if (Define(loaded) == 0)
            loaded.Release();
    }
    stream->LeaveChunk();
}
