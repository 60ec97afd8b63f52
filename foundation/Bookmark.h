#pragma once
// A named set of text ranges of one document: an entry of the program-wide bookmark table,
// keyed by name and document. A bookmark's index is also the value of its menu item.

#include "foundation/BaseTableCore.h"
#include "foundation/RecordStream.h"

class BaseMarkTable;
class Document;
class SelectionList;

struct Bookmark : ReleasableEntryHeader
{
    static constexpr uint16_t ChunkTag = ::ChunkTag('m', 'e');
    static constexpr int NameCapacity = 33;

    char name[NameCapacity] = {};
    SelectionList* ranges = nullptr; // owned
    Document* document = nullptr;
    // Unique in the process to each definition: a bookmark defined anew under the same name is
    // another one, which what undo keeps of the old one must not overwrite.
    uint32_t serial = 0;

    // The name is cut to 32 bytes on a whole character; the list becomes the entry's. It gets a
    // serial of its own.
    static Bookmark FromValues(const char* name, Document* document, SelectionList* ranges);
    static uint32_t NewSerial();

    uint8_t Hash() const;
    bool Equals(const Bookmark& other) const;

    void SetRanges(SelectionList* list);
    void SetDocument(Document* owner) { document = owner; }
    void ClearFields();
    // Deletes the ranges.
    void Release();
    // Before the table copies another entry over this one.
    void ReleaseOwned() { Release(); }
    // Marks the slot reusable: out of its hash chain, ranges deleted, fields cleared.
    void Free(BaseMarkTable* table);
    bool InUse() const { return freeFlag == 0; }

    void AddToMenu(int index) const;
    static void RegisterNew(Bookmark* entry, int index) { entry->AddToMenu(index); }

    // The 'me' chunk.
    void Write(RecordStream* stream) const;
    // Reads the name and the ranges, resolved against the document's body; false on a stream
    // error, with nothing left owned.
    bool Read(RecordStream* stream, Document* owner);
};

void RemoveBookmarkMenuItem(int index);
