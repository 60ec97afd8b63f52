#include "foundation/MarkTable.h"

#include "document/Document.h"
#include "editing/SelectionList.h"
#include "foundation/TextFlow.h"

MarkTable* TheMarkTable = MarkTable::ConstructGlobal();

MarkTable* MarkTable::ConstructGlobal()
{
    MarkTable* table = new MarkTable();
    MarkedTables[MarkedTableSlot] = table;
    return table;
}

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
            RemoveEntry(entry, index);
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
        if (Define(loaded) == 0)
            loaded.Release();
    }
    stream->LeaveChunk();
}
