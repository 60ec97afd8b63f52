#pragma once
// The selection of one document window: one or more selections, possibly in several flows, the
// first of which is current. While a list is shown the current selection's characters carry
// the current highlight bit and every other selection's the other bit.
#include "editing/Selection.h"
#include "foundation/TextPos.h"

class BufferedStream;
class RangeList;
class ContentStream;
class DocumentBody;
class TextFlow;

class SelectionList : public ObjList
{
public:
    static constexpr WORD ChunkTag = 0x696C;  // 'il'

    ObjListItem* CloneItem(const ObjListItem& item) const override
    {
        return new Selection(static_cast<const Selection&>(item));
    }

    // The list takes the selection over.
    void InitWithOne(Selection* selection);
    void InitCopy(const SelectionList* other);
    // The first main flow whole first, then every other flow in the body's order.
    void InitAllFlows(DocumentBody* body);
    // The second list's selections after the first's; the emptied list is deleted. Either may be
    // null; the result is the one that exists.
    static SelectionList* Concat(SelectionList* first, SelectionList* second);
    // Stored ranges as a new list; ranges that no longer resolve are dropped, and when none is
    // left an empty selection at the start of the body's first main flow takes their place.
    static SelectionList* FromRanges(const RangeList* ranges, DocumentBody* body);

    Selection* First() const { return static_cast<Selection*>(ObjList::First()); }
    // The current caret and whether the current selection is not empty; null for an empty list.
    TextPos* GetCaret(bool* hasExtent) const;
    bool AllEmpty() const;
    // More than one selection, or a current one across paragraphs: long operations show busy.
    bool IsLarge() const;
    Selection* FindContaining(const TextPos* position) const;

    void Highlight();
    void Unhighlight();

    void AddFirst(Selection* selection);
    void AddSpan(const TextPos* anchor, const TextPos* caret);
    void RemoveSelection(Selection* selection);
    // False when the list holds at most one selection or none holds the position.
    bool RemoveAt(const TextPos* position);
    void DropFirst();
    void KeepFirst();
    void KeepFirstCollapsed();
    // +1 moves the first selection to the end, -1 the last to the front.
    void Rotate(int step);
    void MergeOverlapping();
    void DropDuplicates();
    // The flow is going away: its selections go without any highlight being touched.
    void DropFlow(TextFlow* flow);
    // Before an edit: drops every selection inside an object whose character another one covers.
    void DropNested();

    void ForEach(void (Selection::*operation)());
    void MarkDirty() { ForEach(&Selection::MarkDirty); }
    void UpdateTypingAttributes() { ForEach(&Selection::UpdateTypingAttributes); }
    void CollapseAllToEnd() { ForEach(&Selection::CollapseToEnd); }

    // For each selection, its whole paragraphs; the new list is in reverse order.
    SelectionList* WholeParagraphs() const;

    // The 'il' record: the count, then each selection's 'pl'.
    void Write(ContentStream* stream) const;
    void WriteText(BufferedStream* stream) const;
};

// The two highlight bits of the character at an offset of the paragraph; 0 outside it.
WORD GetHighlightBits(const Paragraph* paragraph, int offset);
