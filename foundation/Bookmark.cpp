/*
 * Gives the bookmark table its entries: hashing and comparing by name and document, ownership of
 * the range list, the menu item and the stream form. The struct has no destructor and a copy
 * carries the bare range pointer, so the list is deleted only through Release, reached from
 * SetRanges, Free and Read. Name and document must not change while the entry is in a hash chain,
 * because Hash is computed from them.
 */
#include "foundation/Bookmark.h"

#include "document/Document.h"
#include "editing/SelectionList.h"
#include "foundation/BaseMarkTable.h"
#include "foundation/MemoryManager.h"
#include "foundation/OwnedNameHash.h"
#include "foundation/RangeList.h"
#include "foundation/SjisText.h"
#include "platform/win32/Strings.h"
#include "shell/DynamicMenu.h"

#include <cstring>

Bookmark Bookmark::FromValues(const char* name, Document* document, SelectionList* ranges)
{
    Bookmark bookmark;
    CopyBoundedSjis(bookmark.name, name != nullptr ? name : "", NameCapacity);
    bookmark.document = document;
    bookmark.ranges = ranges;
    bookmark.serial = NewSerial();
    return bookmark;
}

uint32_t Bookmark::NewSerial()
{
    // Serials start at 1; 0 is left for an entry that is cleared or not yet defined.
    static uint32_t last = 0;
    return ++last;
}

uint8_t Bookmark::Hash() const
{
    return HashOwnedName(document, name);
}

bool Bookmark::Equals(const Bookmark& other) const
{
    return document == other.document && lstrcmpA(name, other.name) == 0;
}

void Bookmark::SetRanges(SelectionList* list)
{
    // The old list is deleted first, so the new one must not be the list already held.
    Release();
    ranges = list;
}

void Bookmark::ClearFields()
{
    name[0] = 0;
    ranges = nullptr;
    document = nullptr;
    serial = 0;
}

void Bookmark::Release()
{
    delete ranges;
    ranges = nullptr;
}

void Bookmark::Free(BaseMarkTable* table)
{
    freeFlag = 1;
    // The chain is found by the hash of the fields, so they are cleared only afterwards.
    table->Unlink(this);
    Release();
    ClearFields();
}

void Bookmark::AddToMenu(int index) const
{
    // "[" title "] " name: the title has at most 271 bytes and the name 32.
    char text[Document::PathCapacity + NameCapacity + 8];
    wsprintfA(text, "[%s] %s", document != nullptr ? document->GetTitle() : "", name);
    DynamicMenuAddSorted(DynamicMenuBookmarks, index, text);
}

void RemoveBookmarkMenuItem(int index)
{
    DynamicMenuRemove(DynamicMenuBookmarks, index);
}

void Bookmark::Write(RecordStream* stream) const
{
    stream->BeginChunkTagged(ChunkTag);
    if (stream->Error() != StreamOk)
        return;
    stream->WriteString(name);
    if (stream->Error() != StreamOk)
        return;
    // Without ranges an empty list is still written, because Read expects one after the name. The
    // document is not stored; Read gets it from its caller.
    RangeList stored;
    if (ranges != nullptr)
        stored.CopyFrom(*ranges);
    stored.Write(stream);
    if (stream->Error() != StreamOk)
        return;
    stream->EndChunk();
}

bool Bookmark::Read(RecordStream* stream, Document* owner)
{
    uint16_t version = 0;
    stream->EnterChunk(ChunkTag, &version);
    if (stream->Error() != StreamOk)
        return false;
    char* text = stream->ReadString();
    CopyBoundedSjis(name, text != nullptr ? text : "", NameCapacity);
    FreeBlock(text);
    SetDocument(owner);
    serial = NewSerial();
    if (stream->Error() == StreamOk)
    {
        RangeList stored;
        stored.Read(stream);
        if (stream->Error() == StreamOk)
            SetRanges(SelectionList::FromRanges(&stored, owner != nullptr ? owner->GetBody() : nullptr));
    }
    // The chunk is left even after an error inside it, and an error raised here also drops the
    // ranges just set. Name, document and serial keep their new values on failure.
    stream->LeaveChunk();
    if (stream->Error() != StreamOk)
    {
        Release();
        return false;
    }
    return true;
}
