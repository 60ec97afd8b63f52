/*
 * Implements the ordered list of selections in which the first one is current. Methods that change
 * which selection is first move the highlight along: the old first is cleared or given the other
 * bit, and the new first gets the current bit. The Init methods, DropFlow, DropDuplicates and
 * DropNested change the list alone and leave highlighting to the caller. Loops that remove items
 * fetch the next one beforehand, because removal takes the item out of the chain.
 */
#include "editing/SelectionList.h"

#include "document/AnchoredObject.h"
#include "document/DocumentBody.h"
#include "document/Page.h"
#include "document/PageFrame.h"
#include "foundation/BufferedStream.h"
#include "foundation/ContentStream.h"
#include "foundation/RangeList.h"
#include "foundation/TextFlow.h"

#include <vector>

namespace {

Selection* NextOf(const Selection* selection)
{
    return static_cast<Selection*>(selection->Next());
}

// Whether a selection of the list covers the character just before the position.
bool CharacterBeforeCovered(const SelectionList* list, const TextPos* after)
{
    // At a paragraph start there is no character before the position within the paragraph, and the
    // offset below would become negative.
    if (after->AtParagraphStart())
        return false;
    TextPos character(*after);
    character.SetOffset(after->Offset() - 1);
    // The test is start <= character < end. For a position at offset 6 the character is 5: a
    // selection from 3 to 6 covers it, while an empty one at 5 does not.
    for (Selection* each = list->First(); each; each = NextOf(each))
        if (each->GetFlow() == character.Flow() && !TextPosBefore(&character, each->GetStart()) &&
            TextPosBefore(&character, each->GetEnd()))
            return true;
    return false;
}

// Whether the flow lies in an inline object, or in objects nested in one, whose own character a
// selection of the list covers. The covering is tested by position: the characters' highlight
// bits stay as the list shows them.
bool InsideCoveredObject(const SelectionList* list, TextFlow* flow)
{
    // Each pass goes one object outwards, so a selection deep inside nested objects is found even
    // when only the outermost object's character is covered.
    while (flow && flow->InInlineObject())
    {
        PageFrame* frame = flow->FirstPageFrame();
        Page* page = frame ? frame->GetPage() : nullptr;
        AnchoredObject* object = page ? page->GetAnchoredObject() : nullptr;
        TextPos* anchor = object ? object->Anchor() : nullptr;
        if (!anchor)
            return false;
        // The anchor lies just after the object's own character.
        if (CharacterBeforeCovered(list, anchor))
            return true;
        flow = anchor->Flow();
    }
    return false;
}

} // namespace

WORD GetHighlightBits(const Paragraph* paragraph, int offset)
{
    // A null paragraph and an offset without a raw index both end as a negative index, and so as
    // no bits.
    const int raw = paragraph ? paragraph->RawIndexOf(offset) : -1;
    return raw < 0 ? 0 : WORD(paragraph->RawAttr(raw) & AttrHighlightMask);
}

// Appends without clearing, so the list must be empty for the selection to become the current one.
void SelectionList::InitWithOne(Selection* selection)
{
    Append(selection);
}

void SelectionList::InitCopy(const SelectionList* other)
{
    CopyFrom(*other);
}

void SelectionList::InitAllFlows(DocumentBody* body)
{
    TextFlow* main = body->FirstMainFlow();
    if (main)
    {
        Selection* whole = new Selection();
        whole->InitWholeFlow(main);
        Append(whole);
    }
    for (TextFlow* flow = body->FirstFlowMade(); flow; flow = flow->NextFlowMade())
    {
        // The main flow is already in the list and would otherwise be selected twice.
        if (flow == main)
            continue;
        Selection* whole = new Selection();
        whole->InitWholeFlow(flow);
        Append(whole);
    }
}

// The first list's current selection stays current: A, B joined with C gives A, B, C.
SelectionList* SelectionList::Concat(SelectionList* first, SelectionList* second)
{
    if (!first)
        return second;
    if (!second)
        return first;
    ObjListItem* item = second->ObjList::First();
    // The items must be detached before the list is deleted, or they would go with it. The first
    // item is fetched earlier because the list no longer leads to it afterwards.
    second->Detach();
    delete second;
    while (item)
    {
        // Appending relinks the item, so its successor is read first.
        ObjListItem* next = item->Next();
        first->Append(item);
        item = next;
    }
    return first;
}

SelectionList* SelectionList::FromRanges(const RangeList* ranges, DocumentBody* body)
{
    SelectionList* list = ranges ? ranges->Resolve(body) : new SelectionList();
    // The main flow is looked up only when no range resolved. Without a body or a main flow the
    // result can still be an empty list.
    TextFlow* main = body && !list->First() ? body->FirstMainFlow() : nullptr;
    if (main)
    {
        TextPos* start = main->CreateStartPos();
        Selection* caret = new Selection();
        caret->InitAt(start);
        delete start;
        list->InitWithOne(caret);
    }
    return list;
}

// For an empty list hasExtent is left unwritten, so the caller must test the result before reading
// it.
TextPos* SelectionList::GetCaret(bool* hasExtent) const
{
    Selection* current = First();
    if (!current)
        return nullptr;
    if (hasExtent)
        *hasExtent = !current->IsEmpty();
    return current->Caret();
}

bool SelectionList::AllEmpty() const
{
    for (Selection* each = First(); each; each = NextOf(each))
        if (!each->IsEmpty())
            return false;
    // An empty list counts as all empty; MergeOverlapping relies on this to have a first selection
    // after its test.
    return true;
}

bool SelectionList::IsLarge() const
{
    Selection* current = First();
    if (!current)
        return false;
    return current->Next() || current->Anchor()->Paragraph() != current->Caret()->Paragraph();
}

// The current selection is tested first and so wins where several contain the position.
Selection* SelectionList::FindContaining(const TextPos* position) const
{
    for (Selection* each = First(); each; each = NextOf(each))
        if (each->Classify(position) == Selection::ClassInside)
            return each;
    return nullptr;
}

void SelectionList::Highlight()
{
    for (Selection* each = First(); each; each = NextOf(each))
    {
        if (each == First())
            each->HighlightCurrent();
        else
            each->HighlightOther();
    }
}

void SelectionList::Unhighlight()
{
    ForEach(&Selection::Unhighlight);
}

void SelectionList::AddFirst(Selection* selection)
{
    // The old current selection has to change its bit before the new one is put in front, since
    // First() then returns the new one.
    if (First())
        First()->HighlightOther();
    Prepend(selection);
    selection->HighlightCurrent();
}

void SelectionList::AddSpan(const TextPos* anchor, const TextPos* caret)
{
    Selection* selection = new Selection();
    selection->InitSpan(anchor, caret);
    AddFirst(selection);
}

void SelectionList::RemoveSelection(Selection* selection)
{
    selection->Unhighlight();
    Remove(selection);
}

bool SelectionList::RemoveAt(const TextPos* position)
{
    // At least one selection always remains, which is why First() can be used without a test after
    // the removal.
    if (HasAtMostOne())
        return false;
    Selection* containing = FindContaining(position);
    if (!containing)
        return false;
    const bool wasCurrent = containing == First();
    RemoveSelection(containing);
    if (wasCurrent)
        First()->HighlightCurrent();
    return true;
}

void SelectionList::DropFirst()
{
    if (HasAtMostOne())
        return;
    First()->Unhighlight();
    ObjList::DropFirst();
    First()->HighlightCurrent();
}

void SelectionList::KeepFirst()
{
    if (HasAtMostOne())
        return;
    // All bits are cleared and then set again for the one kept, so characters it shared with a
    // dropped selection end up marked as current.
    Unhighlight();
    ObjList::KeepFirst();
    Highlight();
}

// Unlike KeepFirst this also acts on a single selection, and sets no highlight again because a
// collapsed selection covers no characters.
void SelectionList::KeepFirstCollapsed()
{
    Unhighlight();
    ObjList::KeepFirst();
    if (First())
        First()->CollapseToStart();
}

// A, B, C becomes B, C, A with step 1 and C, A, B with step -1.
void SelectionList::Rotate(int step)
{
    if (HasAtMostOne())
        return;
    First()->HighlightOther();
    ObjList::Rotate(step);
    First()->HighlightCurrent();
}

// Others are merged into the current selection only; two others that overlap each other are left
// as they are.
void SelectionList::MergeOverlapping()
{
    if (AllEmpty())
        return;
    Selection* current = First();
    bool merged = false;
    Selection* each = NextOf(current);
    while (each)
    {
        Selection* next = NextOf(each);
        if (current->MergeWith(each))
        {
            Remove(each);
            merged = true;
        }
        each = next;
    }
    // The merged part still carries the other bit, so the grown selection is marked again as a
    // whole.
    if (merged)
        current->HighlightCurrent();
}

void SelectionList::DropDuplicates()
{
    for (Selection* kept = First(); kept; kept = NextOf(kept))
    {
        Selection* each = NextOf(kept);
        while (each)
        {
            Selection* next = NextOf(each);
            // Only the anchors are compared: two selections that start from the same place count
            // as duplicates even if their carets differ, and the earlier one stays.
            if (SameTextPos(each->Anchor(), kept->Anchor()))
                Remove(each);
            each = next;
        }
    }
}

// May leave the list empty; SelectionKeeper::DropFlow then puts in a fallback caret.
void SelectionList::DropFlow(TextFlow* flow)
{
    Selection* each = First();
    while (each)
    {
        Selection* next = NextOf(each);
        if (each->GetFlow() == flow)
            Remove(each);
        each = next;
    }
}

// If a selection covers a table's character and another lies in one of its cells, the one in the
// cell goes. The covering selection lies outside that object, so the outermost one stays.
void SelectionList::DropNested()
{
    if (HasAtMostOne())
        return;
    // Every verdict is reached before any selection goes, since each one covers as it stood.
    std::vector<Selection*> nested;
    for (Selection* each = First(); each; each = NextOf(each))
        if (InsideCoveredObject(this, each->GetFlow()))
            nested.push_back(each);
    for (Selection* each : nested)
        Remove(each);
}

// The operation must leave the selection in the list, since the next one is read from it
// afterwards.
void SelectionList::ForEach(void (Selection::*operation)())
{
    for (Selection* each = First(); each; each = NextOf(each))
        (each->*operation)();
}

SelectionList* SelectionList::WholeParagraphs() const
{
    SelectionList* whole = new SelectionList();
    for (Selection* each = First(); each; each = NextOf(each))
        whole->Prepend(each->CloneWholeParagraphs());
    return whole;
}

void SelectionList::Write(ContentStream* stream) const
{
    stream->BeginChunkTagged(ChunkTag);
    if (stream->Error())
        return;
    // Read back as 32 bits: every selection of a long list is pasted.
    stream->WriteUInt32(uint32_t(Count()));
    // Stops at the first error, and the chunk is then left without its end.
    for (Selection* each = First(); each && !stream->Error(); each = NextOf(each))
        each->Write(stream);
    if (stream->Error())
        return;
    stream->EndChunk();
}

void SelectionList::WriteText(BufferedStream* stream) const
{
    for (Selection* each = First(); each && !stream->Error(); each = NextOf(each))
        each->WriteText(stream);
}
