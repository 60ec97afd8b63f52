/*
 * Carries out caret moves, highlighting, edits, attribute changes and text output on the range
 * between an anchor and a caret. Methods reach the ends through GetStart and GetEnd, which hand
 * out the selection's own positions, so moving a result moves the range. Writing and collecting go
 * paragraph by paragraph through ForEachSlice. Highlight bits sit in the text, so they must be
 * taken off or adjusted while the old ends are still in place, as MoveCommand and ExtendTo do. A
 * default-made selection has no positions, and both must be supplied before a method orders the
 * ends.
 */
#include "editing/Selection.h"

#include <cstring>

#include "document/DocumentBody.h"
#include "document/FlowFormatting.h"
#include "document/PlainTextImport.h"
#include "document/TextLine.h"
#include "editing/CaretLocation.h"
#include "editing/SelectionList.h"
#include "foundation/AttributeAccess.h"
#include "foundation/BufferedStream.h"
#include "foundation/ContentStream.h"
#include "foundation/MemoryBlock.h"
#include "foundation/SjisText.h"
#include "foundation/StoredRange.h"
#include "foundation/TextFlow.h"
#include "foundation/TextPos.h"
#include "platform/win32/Strings.h"
#include "shell/DocumentWindow.h"

namespace {

constexpr WORD ParagraphListTag = 0x706C;  // 'pl'
constexpr int NameTextBytes = 32;
// Counted in characters, where NameTextBytes counts bytes: 32 two-byte characters would need 64
// bytes, so the byte limit cuts again later, at 16 of them.
constexpr int NameTextCharacters = 32;

// Calls visit(paragraph, from, to) for each paragraph slice from start to end, in raw indexes.
template <typename Visit>
void ForEachSlice(const TextPos* start, const TextPos* end, Visit visit)
{
    // Needs a start that is not after the end, in the same flow. An empty range still gets one
    // visit, with equal bounds. The end's raw index is read only when its paragraph is reached,
    // after the earlier visits have done their work.
    for (Paragraph* paragraph = start->Paragraph();; paragraph = paragraph->Next())
    {
        const bool last = paragraph == end->Paragraph();
        paragraph->PrefetchFollowing();
        const int from = paragraph == start->Paragraph() ? start->Raw() : paragraph->StartIndex();
        const int to = last ? end->Raw() : paragraph->EndIndex();
        if (!visit(paragraph, from, to) || last || !paragraph->Next())
            return;
    }
}

void MarkHighlight(TextPos* a, TextPos* b, WORD clearMask, WORD setBits, bool repaint)
{
    // The bits change even when no repaint is asked for. The ends may come in either order:
    // SetHighlight passes anchor and caret as they stand.
    SetHighlightBits(a, b, clearMask, setBits);
    if (repaint && CurrentDocumentWindow)
        CurrentDocumentWindow->InvalidateRange(a, b);
}

// The arrow commands as a vertical flow turns them; line and text ends stay.
int RotateForVertical(int id)
{
    // Each group of four turns in one cycle: 0x1700 to 0x1703 to 0x1701 to 0x1702 and back to
    // 0x1700. MoveCommand takes off the extending offset first, so 0x170C arrives here as 0x1700
    // and leaves as 0x1703.
    switch (id)
    {
    case 0x1700: return 0x1703;
    case 0x1701: return 0x1702;
    case 0x1702: return 0x1700;
    case 0x1703: return 0x1701;
    case 0x1704: return 0x1707;
    case 0x1705: return 0x1706;
    case 0x1706: return 0x1704;
    case 0x1707: return 0x1705;
    default: return id;
    }
}

bool CollapsesToEnd(int id)
{
    switch (id)
    {
    case 0x1701:
    case 0x1703:
    case 0x1705:
    case 0x1707:
    case 0x1709:
    case 0x170B:
        return true;
    default:
        return false;
    }
}

// The line of a position when it has a laid-out one: text that overflowed its frame has none.
TextLine* LaidOutLine(TextPos* position)
{
    TextLine* line = LineOfPosition(position);
    return line && !line->IsSentinel() ? line : nullptr;
}

// Moves the end forward over one character unless it equals the start; back where it cannot.
void WidenEndPastBreak(TextPos* start, TextPos* end)
{
    if (SameTextPos(start, end))
        return;
    if (!end->Forward())
        end->Backward();
}

} // namespace

Selection::Selection() : anchor_(nullptr), caret_(nullptr), typingDerivation_(0) {}

Selection::Selection(const Selection& other)
    : ObjListItem(other), anchor_(nullptr), caret_(nullptr), typingDerivation_(other.typingDerivation_)
{
    // The copy gets positions of its own, so moving its ends leaves the other selection alone;
    // CloneWholeParagraphs and NameText count on that. With one end missing, neither is copied.
    if (other.HasPositions())
    {
        anchor_ = TextPos::CopyConstruct(*other.anchor_);
        caret_ = TextPos::CopyConstruct(*other.caret_);
    }
}

Selection::~Selection()
{
    Clear();
}

void Selection::Clear()
{
    delete caret_;
    delete anchor_;
    anchor_ = caret_ = nullptr;
}

void Selection::ReplacePosition(TextPos** slot, const TextPos* position)
{
    TextPos* copy = TextPos::CopyConstruct(*position);
    delete *slot;
    *slot = copy;
}

void Selection::InitSpan(const TextPos* anchor, const TextPos* caret)
{
    TextPos* newAnchor = TextPos::CopyConstruct(*anchor);
    TextPos* newCaret = TextPos::CopyConstruct(*caret);
    // Frees both old positions, so pointers taken earlier from GetStart, GetEnd, Anchor or Caret
    // are dead from here on.
    Clear();
    anchor_ = newAnchor;
    caret_ = newCaret;
}

void Selection::InitAt(const TextPos* position)
{
    InitSpan(position, position);
}

void Selection::InitWholeFlow(TextFlow* flow)
{
    TextPos* start = flow->CreateStartPos();
    TextPos* end = flow->CreateEndPos();
    InitSpan(start, end);
    delete end;
    delete start;
}

// `near`, a position close to the range, if any, saves a walk along a crowded paragraph.
bool Selection::InitFromStoredRange(const StoredRange* range, DocumentBody* body, const TextPos* near)
{
    Clear();
    TextFlow* flow = range->FindFlow(body);
    if (!flow)
        return false;
    TextPos* anchor = TextPos::FromStoredPos(range->Start(), flow, near);
    // Once the start resolves, it serves as the nearby position for the end. A position that fails
    // to resolve is an object with no paragraph, not a null pointer.
    TextPos* caret = TextPos::FromStoredPos(range->End(), flow, anchor->Paragraph() ? anchor : near);
    if (!anchor->Paragraph() && !caret->Paragraph())
    {
        delete caret;
        delete anchor;
        return false;
    }
    if (!anchor->Paragraph())
        anchor->Assign(*caret);
    else if (!caret->Paragraph())
        caret->Assign(*anchor);
    anchor_ = anchor;
    caret_ = caret;
    return true;
}

TextPos* Selection::GetStart() const
{
    // At equal ends the start is the anchor and the end the caret, never one object for both, so a
    // caller can move either end alone.
    return CompareTextPos(anchor_, caret_) == -1 ? caret_ : anchor_;
}

TextPos* Selection::GetEnd() const
{
    return CompareTextPos(anchor_, caret_) == -1 ? anchor_ : caret_;
}

void Selection::GetOrdered(TextPos** start, TextPos** end) const
{
    *start = GetStart();
    *end = GetEnd();
}

bool Selection::IsEmpty() const
{
    return SameTextPos(anchor_, caret_);
}

int Selection::Direction() const
{
    return CompareTextPos(anchor_, caret_);
}

bool Selection::Equals(const ObjListItem& item) const
{
    const Selection& other = static_cast<const Selection&>(item);
    if (!HasPositions() || !other.HasPositions())
        return !HasPositions() && !other.HasPositions();
    return SameTextPos(GetStart(), other.GetStart()) && SameTextPos(GetEnd(), other.GetEnd());
}

int Selection::ParagraphCount() const
{
    Paragraph* first = GetStart()->Paragraph();
    Paragraph* last = GetEnd()->Paragraph();
    if (first == last)
        return 1;
    return int(last->Number() - first->Number()) + 1;
}

TextFlow* Selection::GetFlow() const
{
    return anchor_ ? anchor_->Flow() : nullptr;
}

DocumentBody* Selection::GetBody() const
{
    TextFlow* flow = GetFlow();
    return flow ? flow->Body() : nullptr;
}

int Selection::Classify(const TextPos* position) const
{
    if (position->Flow() != GetFlow())
        return ClassOtherFlow;
    if (IsEmpty())
    {
        // With both ends at one spot, a later position counts as beyond the anchor and an earlier
        // one as beyond the caret; HighlightDelta lights the same text in both cases.
        const int order = CompareTextPos(anchor_, position);
        return order == 0 ? ClassInside : order == 1 ? ClassBeyondAnchor : ClassBeyondCaret;
    }
    const bool afterEnd = TextPosBefore(GetEnd(), position);
    const bool beforeStart = TextPosBefore(position, GetStart());
    if (!afterEnd && !beforeStart)
        return ClassInside;
    const bool anchorFirst = Direction() == 1;
    // With anchor 5 and caret 10, position 12 is after the end and the anchor is first, so it is
    // beyond the caret; position 3 is beyond the anchor. With anchor 10 and caret 5 the results
    // swap.
    return afterEnd == anchorFirst ? ClassBeyondCaret : ClassBeyondAnchor;
}

void Selection::SetAnchor(const TextPos* position)
{
    ReplacePosition(&anchor_, position);
}

void Selection::SetCaret(const TextPos* position)
{
    ReplacePosition(&caret_, position);
}

void Selection::SetSpan(const TextPos* anchor, const TextPos* caret)
{
    InitSpan(anchor, caret);
}

void Selection::SetAt(const TextPos* position)
{
    InitSpan(position, position);
}

void Selection::CollapseToStart()
{
    SetAt(GetStart());
}

void Selection::CollapseToEnd()
{
    SetAt(GetEnd());
}

void Selection::MoveCommand(int id)
{
    bool extend = false;
    // The extending commands lie 12 above the plain ones: 0x170C becomes 0x1700 and 0x1717 becomes
    // 0x170B.
    if (id >= 0x170C && id <= 0x1717)
    {
        id -= 12;
        extend = true;
    }
    if (id >= 0x1718 && id <= 0x171B)
    {
        static const int steps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
        // A copy is moved, so the selection and its highlight stay as they were when the move
        // fails.
        TextPos moved(*caret_);
        if (MoveToNeighbourCell(&moved, steps[id - 0x1718][0], steps[id - 0x1718][1]))
        {
            Unhighlight();
            SetAt(&moved);
        }
        return;
    }
    if (GetFlow()->IsVertical())
        id = RotateForVertical(id);
    if (extend)
    {
        TextPos moved(*caret_);
        moved.MoveCommand(WORD(id));
        ExtendTo(&moved, false);
        UpdateTypingAttributes();
        return;
    }
    if (IsEmpty())
    {
        anchor_->MoveCommand(WORD(id));
        SetCaret(anchor_);
        return;
    }
    // With text selected, a plain move only drops to one end and takes no further step. The
    // highlight goes first, while the ends still bound it.
    Unhighlight();
    if (CollapsesToEnd(id))
        CollapseToEnd();
    else
        CollapseToStart();
}

void Selection::HighlightDelta(const TextPos* position)
{
    TextPos target(*position);
    // Runs before SetCaret, while caret_ is still the old caret. With anchor 5 and caret 10,
    // target 12 lights 10 to 12, target 7 clears 7 to 10, and target 3 clears 5 to 10 and lights 3
    // to 5. Only CurrentBit changes.
    switch (Classify(&target))
    {
    case ClassBeyondCaret:
        MarkHighlight(caret_, &target, 0, CurrentBit, true);
        break;
    case ClassBeyondAnchor:
        MarkHighlight(anchor_, caret_, CurrentBit, 0, true);
        MarkHighlight(&target, anchor_, 0, CurrentBit, true);
        break;
    case ClassInside:
        MarkHighlight(&target, caret_, CurrentBit, 0, true);
        break;
    default:
        break;
    }
}

void Selection::ExtendTo(const TextPos* position, bool byWords)
{
    if (position->Flow() != GetFlow())
        return;
    TextPos target(*position);
    if (byWords)
    {
        // The side is judged first because the step forward could carry the target past the
        // anchor. Before the anchor, the step on is followed by one back.
        const bool beforeAnchor = TextPosBefore(&target, anchor_);
        target.MoveWords(1);
        if (beforeAnchor)
            target.MoveWords(-1);
    }
    if (SameTextPos(&target, caret_))
        return;
    HighlightDelta(&target);
    SetCaret(&target);
}

void Selection::ExtendBackwardChar()
{
    if (IsEmpty())
        anchor_->Backward();
}

void Selection::ExtendForwardChar()
{
    if (IsEmpty())
        caret_->Forward();
}

void Selection::ExtendForwardWord()
{
    TextPos* start = GetStart();
    TextPos* end = GetEnd();
    end->MoveWords(1);
    if (SameTextPos(end, start))
        end->MoveWords(1);
}

void Selection::ExtendBackwardWord()
{
    TextPos* start = GetStart();
    TextPos* end = GetEnd();
    start->MoveWords(-1);
    if (SameTextPos(start, end))
        start->MoveWords(-1);
}

void Selection::ExtendToLines()
{
    TextPos* start = GetStart();
    TextPos* end = GetEnd();
    // An end whose text has no laid-out line (it overflowed its frame) stays where it is.
    if (TextLine* line = LaidOutLine(start))
        start->Assign(*line->StartPos());
    if (TextLine* line = LaidOutLine(end))
    {
        // A line that starts at offset 40 and holds 25 characters ends at 65, and ClampOffset fits
        // that to the paragraph. The end first takes the line's start position, so the offset
        // counts in that line's paragraph.
        const int offset = line->StartPos()->Offset() + line->CharCount();
        end->Assign(*line->StartPos());
        end->SetOffset(end->Paragraph()->ClampOffset(offset));
    }
    WidenEndPastBreak(start, end);
}

void Selection::ExtendToParagraphs()
{
    TextPos* start = GetStart();
    TextPos* end = GetEnd();
    start->ToParagraphStart();
    end->ToParagraphEnd();
    WidenEndPastBreak(start, end);
}

void Selection::SetHighlight(WORD clearMask, WORD setBits, bool repaint)
{
    MarkHighlight(anchor_, caret_, clearMask, setBits, repaint);
}

void Selection::MarkDirty()
{
    MarkFramesDirtyBetween(GetFlow(), anchor_, caret_);
}

Selection* Selection::CloneWholeParagraphs() const
{
    Selection* whole = new Selection(*this);
    TextPos* start = whole->GetStart();
    TextPos* end = whole->GetEnd();
    start->ToParagraphStart();
    end->ToParagraphEnd();
    return whole;
}

void Selection::MarkParagraphsDirty()
{
    Selection* whole = CloneWholeParagraphs();
    whole->MarkDirty();
    delete whole;
}

void Selection::InsertCodes(const CharCode* codes, int count)
{
    GetEnd()->Insert(codes, count, typingDerivation_);
    MarkDirty();
}

void Selection::ImportText(BufferedStream* stream, int conversionMode, bool stopAtZeroByte)
{
    ImportTextAt(GetEnd(), stream, conversionMode, stopAtZeroByte);
    MarkDirty();
}

void Selection::InsertRun(ContentStream* stream)
{
    RestoreParagraphRun(GetStart(), stream);
}

void Selection::SplitParagraph()
{
    anchor_->SplitParagraph();
}

bool Selection::DeleteText()
{
    if (IsEmpty())
        return false;
    RemoveText();
    return true;
}

void Selection::LimitToWhatDeleteTakes()
{
    TextPos* end = GetEnd();
    if (!DeleteRangeJoins(GetStart(), end))
        end->SetToParagraphEnd(end->Paragraph()->Previous());
}

void Selection::RemoveText()
{
    TextPos* start = GetStart();
    TextPos* end = GetEnd();
    Paragraph* first = start->Paragraph();
    Paragraph* last = end->Paragraph();
    // Taken before DeleteRange, which can join the two paragraphs and leave no second attribute to
    // compare.
    const bool attributesDiffer = first->Attribute() != last->Attribute();
    // With the start at its paragraph's start, nothing of that paragraph is left, so the joined
    // one takes the last paragraph's attribute.
    if (attributesDiffer && start->AtParagraphStart())
        first->SetAttribute(last->Attribute());
    DeleteRange(start, end);
    // The neighbouring characters are laid out again too.
    Selection changed(*this);
    TextPos* changedStart = changed.GetStart();
    TextPos* changedEnd = changed.GetEnd();
    // Text joined on from the last paragraph can now stand under another attribute, so the marking
    // goes on to the paragraph's end.
    if (attributesDiffer)
        changedEnd->ToParagraphEnd();
    changedEnd->Forward();
    changedStart->Backward();
    changed.MarkDirty();
    CollapseToStart();
}

bool Selection::MergeWith(const Selection* other)
{
    if (other->GetFlow() != GetFlow())
        return false;
    const Selection* first = this;
    const Selection* second = other;
    if (TextPosBefore(other->GetStart(), GetStart()))
    {
        first = other;
        second = this;
    }
    // Ranges that only touch stay apart.
    if (!TextPosBefore(second->GetStart(), first->GetEnd()))
        return false;
    // Ranges 2 to 6 and 5 to 9 become 2 to 9; 2 to 9 with 4 to 6 stays 2 to 9, because MaxWith
    // keeps the later end. The local copies outlive the positions that SetSpan frees. The merged
    // range runs forward, whichever way the two were made.
    TextPos start(*first->GetStart());
    TextPos end(*first->GetEnd());
    end.MaxWith(*second->GetEnd());
    SetSpan(&start, &end);
    return true;
}

void Selection::Write(ContentStream* stream) const
{
    stream->BeginChunkTagged(ParagraphListTag);
    if (stream->Error())
        return;
    // One slice follows for each paragraph counted: paragraphs 3 to 5 give 5 - 3 + 1 = 3. A stream
    // error ends the method at once, with the chunk still open.
    stream->WriteUInt32(uint32_t(ParagraphCount()));
    if (stream->Error())
        return;
    ForEachSlice(GetStart(), GetEnd(), [stream](Paragraph* paragraph, int from, int to) {
        paragraph->Write(stream, from, to);
        return stream->Error() == 0;
    });
    if (stream->Error())
        return;
    stream->EndChunk();
}

void Selection::WriteText(BufferedStream* stream) const
{
    bool first = true;
    ForEachSlice(GetStart(), GetEnd(), [stream, &first](Paragraph* paragraph, int from, int to) {
        if (!first)
            stream->PutNewline();
        first = false;
        if (stream->Error())
            return false;
        paragraph->WriteText(stream, from, to);
        return stream->Error() == 0;
    });
}

void Selection::MapCharacterAttributes(AttributeMapper callback, int a, int b)
{
    // Done even for an empty selection, so a change made at a bare caret shapes the text typed
    // next.
    typingDerivation_ = callback(typingDerivation_, a, b);
    if (IsEmpty())
        return;
    MapCharAttributes(anchor_, caret_, callback, a, b);
    MarkDirty();
}

template <typename Mapper>
void Selection::WalkParagraphAttributes(Mapper mapper)
{
    Paragraph* last = GetEnd()->Paragraph();
    bool haveResult = false;
    WORD previousOld = 0;
    WORD result = 0;
    for (Paragraph* paragraph = GetStart()->Paragraph(); paragraph; paragraph = paragraph->Next())
    {
        const WORD old = paragraph->Attribute();
        // haveResult is needed because an old attribute of 0 would match the initial previousOld.
        // Old values 4, 4, 7, 4 call the mapper three times.
        if (!haveResult || old != previousOld)
        {
            previousOld = old;
            result = mapper(old);
            haveResult = true;
        }
        paragraph->SetAttributeRaw(result);
        if (paragraph == last)
            break;
    }
    MarkParagraphsDirty();
}

void Selection::MapParagraphAttributes(AttributeMapper callback, int a, int b)
{
    WalkParagraphAttributes([=](WORD old) { return callback(old, a, b); });
}

void Selection::SetParagraphValues(AttrPair* values)
{
    WalkParagraphAttributes([=](WORD old) { return SetDerivValues(old, values); });
}

void Selection::ApplyParagraphCharacterAttribute()
{
    Paragraph* last = GetEnd()->Paragraph();
    for (Paragraph* paragraph = GetStart()->Paragraph(); paragraph; paragraph = paragraph->Next())
    {
        paragraph->ApplyParagraphCharAttr();
        if (paragraph == last)
            break;
    }
}

bool Selection::CommonCharacterAttribute(WORD* out) const
{
    bool any = false;
    WORD common = 0;
    ForEachSlice(GetStart(), GetEnd(), [&](Paragraph* paragraph, int from, int to) {
        WORD slice = 0;
        // A slice with no attribute to give is skipped; if that goes for them all, the method
        // returns false and out is not written.
        if (!paragraph->CommonAttribute(&slice, from, to))
            return true;
        // A slice of 0 is itself mixed. Slices 5, 5 and 8 end the walk at 8 with common 0 and any
        // true, so the caller gets 0 rather than false.
        if (slice == 0 || (any && slice != common))
        {
            common = 0;
            any = true;
            return false;
        }
        common = slice;
        any = true;
        return true;
    });
    if (any)
        *out = common;
    return any;
}

int Selection::UpdateVariableTexts()
{
    int found = 0;
    int changed = 0;
    ForEachSlice(GetStart(), GetEnd(), [&](Paragraph* paragraph, int from, int to) {
        paragraph->UpdateVariableTexts(from, to, &found, &changed);
        return true;
    });
    return changed;
}

SelectionList* Selection::CollectVariableTexts()
{
    SelectionList* all = nullptr;
    ForEachSlice(GetStart(), GetEnd(), [&](Paragraph* paragraph, int from, int to) {
        all = SelectionList::Concat(all, paragraph->CollectVariableTexts(from, to));
        return true;
    });
    return all;
}

void Selection::UpdateTypingAttributes()
{
    TextPos* start = HasPositions() ? GetStart() : nullptr;
    typingDerivation_ = start ? start->AttrForTyping(!IsEmpty()) : 0;
}

char* Selection::NameText() const
{
    Selection range(*this);
    if (range.IsEmpty())
        range.caret_->MoveWords(1);
    if (range.anchor_->Paragraph() != range.caret_->Paragraph())
    {
        TextPos* start = range.GetStart();
        TextPos* end = range.GetEnd();
        end->Assign(*start);
        // A range over several paragraphs is cut to its first one. From offset 10 the end goes to
        // 42, or to the paragraph's end if that comes sooner.
        end->SetOffset(end->Paragraph()->ClampOffset(start->Offset() + NameTextCharacters));
    }
    MemoryBlock* block = CreateMemoryBlock(64);
    if (!block)
        return nullptr;
    int32_t error = 0;
    {
        // OpenMemory takes the address of the pointer, so block is read again only once the stream
        // has been closed and freed at the end of this scope.
        std::unique_ptr<BufferedStream> stream = BufferedStream::OpenMemory(&block);
        range.WriteText(stream.get());
        stream->PutByte(0);
        stream->Close();
        error = stream->Error();
    }
    char* name = nullptr;
    if (error == 0)
    {
        name = new char[NameTextBytes + 1];
        CopyBoundedSjis(name, reinterpret_cast<const char*>(block->Data()), NameTextBytes + 1);
        // CharNextA steps over two-byte characters whole, so the test sees first bytes only. A tab
        // or line break ends the name: "ab", a tab and "cd" give "ab".
        for (char* at = name; *at; at = CharNextA(at))
            if (uint8_t(*at) < 0x20)
            {
                *at = 0;
                break;
            }
    }
    delete block;
    return name;
}

Selection* GetFirstOrNextSelection(const SelectionList* list, const Selection* after)
{
    // The list is not looked at when a selection is given, so that one must still be linked in its
    // list.
    return static_cast<Selection*>(after ? after->Next() : list->First());
}
