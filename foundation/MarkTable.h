#pragma once
// The bookmarks of all open documents, in one program-wide table, and their 'mt' chunk.

#include "foundation/BaseMarkTable.h"
#include "foundation/HeldBookmark.h"

#include <vector>

class Document;
class Selection;
class SelectionList;
class TextFlow;

class MarkTable : public BaseMarkTable
{
public:
    static constexpr uint16_t ChunkTag = ::ChunkTag('m', 't');
    // Its place in the list of tables whose marks a stream resets.
    static constexpr int MarkedTableSlot = 0;

    MarkTable() = default;
    // Builds TheMarkTable and lists it among the marked tables.
    static MarkTable* ConstructGlobal();

    // Defines the bookmark (the list becomes its); a bookmark of the same name in the same
    // document is replaced and keeps its index and menu item. Returns the index, 0 when the
    // table is full (the list is then deleted).
    int Add(const char* name, Document* document, SelectionList* list);
    // The index of the document's bookmark of that name, 0 when none.
    int Find(const char* name, Document* document);
    // The ranges and the document of the bookmark (null for a removed one).
    SelectionList* Lookup(int index, Document** document);
    void Remove(int index);
    void RemoveDocument(Document* document);
    // Drops the selections inside the flow; a bookmark left with none is removed, to be made
    // again should undo or redo bring its text back.
    void DropFlow(TextFlow* flow);
    // The document's bookmarks that the text going takes something of: a range in one of the
    // flows (those of the tables in the text), or an end within the text.
    void HoldMarksOf(Document* document, const Selection* text, const std::vector<uint32_t>& flows,
                     std::vector<HeldBookmark>* held);
    // The text came back: each bookmark held is as it was then, or made again where it went
    // with its text. One the person removed or defined anew since stays as it is.
    void GiveBack(Document* document, const std::vector<HeldBookmark>& held);
    // The menu items of the document's bookmarks again, for a new title.
    void RefreshMenuTexts(Document* document);

    void Write(RecordStream* stream, Document* document);
    void Read(RecordStream* stream, Document* document);

private:
    // Frees the entry at the index and removes its menu item.
    void RemoveEntry(Bookmark* entry, int index);

    // The serials of the bookmarks removed because all their ranges went with their flows.
    std::vector<uint32_t> goneWithText_;
};

extern MarkTable* TheMarkTable;
