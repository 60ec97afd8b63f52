/*
 * Manages the laid-out lines of page frames: their records, ring links, indents and the mapping
 * between points and text positions. Create builds a record from the shared free list as a ring of
 * one, InsertBefore joins it to a frame's ring, and Destroy unlinks and recycles it. Navigation
 * walks one ring and then the neighbouring frames, formatting dirty ones when going forward. Hit
 * testing borrows an array from ThePositionCache, picks the nearest boundary and gives the array
 * back.
 */
#include "document/TextLine.h"

#include "document/AnchoredObject.h"
#include "document/DocumentBody.h"
#include "document/FlowFormatting.h"
#include "document/LinePositionCache.h"
#include "document/Page.h"
#include "document/PageFrame.h"
#include "foundation/AttributeAccess.h"
#include "foundation/AttsEntry.h"
#include "foundation/MemoryManager.h"
#include "foundation/TextFlow.h"
#include "foundation/TextPos.h"

namespace {

// Records taken from permanent memory at a time when the free list runs dry. Few: a refill that
// does not fit in what is left of a permanent block abandons that rest.
constexpr int PoolRefill = 2;

// Overlay for a record not in use: the link lies in the TextLine's own first bytes, so the list
// needs no storage, and whatever the line kept there is overwritten on return.
struct FreeRecord
{
    FreeRecord* next;
};

FreeRecord* freeRecords = nullptr;

int Clamp(int value, int low, int high)
{
    return value < low ? low : (value > high ? high : value);
}

// A sentinel has no start position, so its direction comes from the frame's flow; when no flow is
// found the line counts as horizontal.
bool LineIsVertical(const TextLine* line)
{
    TextFlow* flow = nullptr;
    if (const TextPos* start = line->StartPos())
        flow = start->Flow();
    else if (line->owner)
        flow = line->owner->FlowFromSection();
    return flow && flow->IsVertical();
}

// A line without a start position gets the values of an empty derivation, so IndentLimits works on
// a sentinel too.
const LONG* ParagraphValues(const TextLine* line)
{
    const TextPos* start = line->StartPos();
    const WORD derivation = start ? start->Paragraph()->Attribute() : GetEmptyDeriv(false);
    return GetDerivValues(derivation);
}

// Null when the frame has no ring, when the ring holds just its sentinel (whose next is itself),
// and when the first line already overflows.
TextLine* FirstVisibleLine(PageFrame* frame)
{
    TextLine* ring = frame->LineRing();
    if (!ring)
        return nullptr;
    TextLine* first = ring->RingNext();
    return first->IsSentinel() || first->IsOverflow() ? nullptr : first;
}

// Walks forward instead of taking the sentinel's predecessor, since overflow lines may stand at
// the end of the ring: with lines A, B and an overflow line C the answer is B.
TextLine* LastVisibleLine(PageFrame* frame)
{
    TextLine* ring = frame->LineRing();
    if (!ring)
        return nullptr;
    TextLine* last = nullptr;
    for (TextLine* line = ring->RingNext(); !line->IsSentinel() && !line->IsOverflow(); line = line->RingNext())
        last = line;
    return last;
}

// Prefers the owner's ring and walks only without one. In a ring that has no sentinel the walk
// stops after one round and gives back the line itself.
TextLine* RingSentinel(const TextLine* line)
{
    if (line->owner && line->owner->LineRing())
        return line->owner->LineRing();
    const TextLine* walk = line;
    while (!walk->IsSentinel())
    {
        walk = walk->RingNext();
        if (walk == line)
            break;
    }
    return const_cast<TextLine*>(walk);
}

} // namespace

// ---- records

TextLine* TextLine::TakeFromPool()
{
    if (!freeRecords)
    {
        char* block = static_cast<char*>(AllocPermanent(int(sizeof(TextLine)) * PoolRefill));
        if (!block)
            return nullptr;
        // Pushed from last to first, so that the records come off the list in address order: with
        // two, record 1 goes in first and record 0 is taken first.
        for (int n = PoolRefill - 1; n >= 0; --n)
        {
            FreeRecord* record = reinterpret_cast<FreeRecord*>(block + sizeof(TextLine) * size_t(n));
            record->next = freeRecords;
            freeRecords = record;
        }
    }
    FreeRecord* record = freeRecords;
    freeRecords = record->next;
    return reinterpret_cast<TextLine*>(record);
}

// Runs no destructor and unlinks nothing; Destroy must have done both, because the link overwrites
// part of the record.
void TextLine::ReturnToPool(TextLine* line)
{
    FreeRecord* record = reinterpret_cast<FreeRecord*>(line);
    record->next = freeRecords;
    freeRecords = record;
}

// The record is raw or reused memory and no constructor runs, so each field has to be set here.
// Both links point to the line itself, which lets InsertBefore and Destroy work without null
// tests.
TextLine* TextLine::Create(PageFrame* frame, const TextPos* pos)
{
    TextLine* line = TakeFromPool();
    if (!line)
        return nullptr;
    line->owner = frame;
    line->prev = line;
    line->next = line;
    line->hasStart = pos != nullptr;
    // Built in place in the record's own bytes; Destroy has to call the destructor by hand.
    if (pos)
        ::new (line->startRoom) TextPos(*pos);
    line->length = 0;
    line->readLength = 0;
    line->charCount = 0;
    line->startOffset = 0;
    line->top = 0;
    line->borderAbove = 0;
    line->borderBelow = 0;
    line->ascent = 0;
    line->descent = 0;
    line->segments = LineSegment();
    line->cacheSlot = 0;
    line->flags = FlagNeedsFormat | FlagTextChanged;
    return line;
}

void TextLine::Destroy(TextLine* line)
{
    if (!line)
        return;
    // The paragraph this line began, recorded as held by the line's frame, is held by none until
    // a frame shows its start again: in a frame with no frame after it, it may never be.
    TextPos* start = line->StartPos();
    if (start && line->owner && start->AtParagraphStart())
        if (Paragraph* paragraph = start->Paragraph())
            if (paragraph->StartFrame() == line->owner)
                paragraph->SetStartFrame(nullptr);
    // Cached positions and extra segments go while the record is still whole. Unlinking a ring of
    // one merely writes the line's own links.
    line->DropPositions();
    line->FreeSegments();
    line->prev->next = line->next;
    line->next->prev = line->prev;
    if (start)
        start->~TextPos();
    line->hasStart = false;
    ReturnToPool(line);
}

// The first segment is part of the record, so only its followers are deleted; the reset then
// clears the link that pointed to them.
void TextLine::FreeSegments()
{
    LineSegment* segment = segments.next;
    while (segment)
    {
        LineSegment* following = segment->next;
        delete segment;
        segment = following;
    }
    segments = LineSegment();
}

// Does not take the line out of a ring it is already in, so it expects a ring of one, as Create
// leaves it. Inserting before the sentinel appends at the end of the text order.
void TextLine::InsertBefore(TextLine* other)
{
    prev = other->prev;
    next = other;
    other->prev->next = this;
    other->prev = this;
}

void TextLine::DeleteFollowing()
{
    // Destroy relinks next, so each round looks at a new neighbour. The test against this ends the
    // loop in a ring without a sentinel.
    while (!next->IsSentinel() && next != this)
        Destroy(next);
}

int TextLine::EndX() const
{
    const LineSegment* segment = &segments;
    while (segment->next)
        segment = segment->next;
    return segment->end;
}

// ---- navigation

TextLine* TextLine::Prev() const
{
    return prev->IsSentinel() ? nullptr : prev;
}

TextLine* TextLine::Next() const
{
    return next->IsSentinel() || next->IsOverflow() ? nullptr : next;
}

// Frames without a visible line are passed over. At the start of the flow the answer is the
// sentinel of this line's own ring, not that of the frame reached last.
TextLine* TextLine::PrevAcrossFrames() const
{
    if (TextLine* line = Prev())
        return line;
    for (PageFrame* frame = owner ? owner->PreviousInFlow() : nullptr; frame; frame = frame->PreviousInFlow())
        if (TextLine* line = LastVisibleLine(frame))
            return line;
    return RingSentinel(this);
}

TextLine* TextLine::NextAcrossFrames() const
{
    if (TextLine* line = Next())
        return line;
    PageFrame* frame = owner;
    TextLine* sentinel = RingSentinel(this);
    while (frame)
    {
        PageFrame* following = frame->NextInFlow();
        if (!following)
        {
            // Tested before asking for a new page, so that a flow marked as ended does not grow by
            // being walked.
            if (frame->Flags() & PageFrame::FlagFlowEnds)
                return sentinel;
            following = frame->NextInFlowOrNewPage();
            if (!following)
                return sentinel;
        }
        // A dirty frame must be formatted before its ring is read, or the line returned could be
        // out of date.
        if (following->Flags() & PageFrame::FlagDirty)
            FormatFrameAndFollowing(following, true);
        if (TextLine* line = FirstVisibleLine(following))
            return line;
        // A frame without a visible line is stepped over, but its sentinel becomes the answer if
        // the flow ends here.
        frame = following;
        if (frame->LineRing())
            sentinel = frame->LineRing();
    }
    return sentinel;
}

// ---- indents

void TextLine::IndentLimits(int low, int high, int* firstStart, int* startOut, int* end) const
{
    const LONG* values = ParagraphValues(this);
    int start = Clamp(low + int(values[ParaAttr::StartIndent]), low, high);
    int stop = Clamp(high - int(values[ParaAttr::EndIndent]), low, high);
    // Indents that cross leave an empty span in the middle: in 0 to 100, indents of 70 and 50 give
    // start 70 and stop 50, so both become 60.
    if (stop < start)
        start = stop = (start + stop) / 2;
    // Relative to the start indent and possibly negative: start 20 with -30 gives -10, which is
    // raised to a low of 0.
    int first = start + int(values[ParaAttr::FirstLineIndent]);
    if (first < low)
        first = low;
    if (first > stop)
        first = stop;
    *firstStart = first;
    *startOut = start;
    *end = stop;
}

// Needs an owner. The return value is the start for the paragraph's later lines; lineStart differs
// from it only when this line begins at offset 0.
int TextLine::IndentSpan(int* lineStart, int* end) const
{
    const IntRect inner = owner->InnerRect();
    const bool vertical = LineIsVertical(this);
    const int low = vertical ? inner.top : inner.left;
    const int high = vertical ? inner.bottom : inner.right;
    int firstStart = 0;
    int start = 0;
    IndentLimits(low, high, &firstStart, &start, end);
    *lineStart = StartPos() && StartPos()->Offset() == 0 ? firstStart : start;
    return start;
}

// ---- hit testing

void TextLine::HitTest(POINT point, TextPos* outPos, Page** outObjectPage)
{
    if (outObjectPage)
        *outObjectPage = nullptr;
    const TextPos* start = StartPos();
    if (!start || !owner)
        return;
    const IntRect rect = owner->GetRectInDocument();
    const bool vertical = LineIsVertical(this);
    // A point outside the frame counts as one on its nearest edge, so a position is found for it
    // too.
    const int clampedX = Clamp(point.x, rect.left, rect.right);
    const int clampedY = Clamp(point.y, rect.top, rect.bottom);
    const int d = vertical ? clampedY - rect.top : clampedX - rect.left;

    CharPosition* entries = AcquirePositions();
    if (!entries)
    {
        if (outPos)
            outPos->Assign(*start);
        return;
    }
    // The array has charCount + 1 entries, the last being the line's end. Stepping back from the
    // first entry not before d gives the character under the point: with positions 0, 10, 20 and d
    // = 16, k goes to 2 and back to 1.
    int k = 0;
    while (k <= charCount && entries[k].position < d)
        ++k;
    if (k > 0)
        --k;
    // Done before k is rounded to a boundary, since an object is hit by the character under the
    // point, not by the nearest boundary.
    if (outObjectPage && k < charCount && entries[k].code >= 0x1000 && entries[k].code <= 0x1FFF)
    {
        DocumentBody* body = start->Paragraph()->Body();
        AnchoredObject* object = body ? body->FindObject(DocumentBody::ObjectIdOfCode(entries[k].code)) : nullptr;
        if (Page* page = object ? object->GetPage() : nullptr)
        {
            // Moved to its place on this line first, so that the page rectangle is not tested at
            // an old place.
            PlaceInlineObject(object, entries[k].position);
            const IntRect pageRect = page->GetRect();
            if (point.x >= pageRect.left && point.x < pageRect.right && point.y >= pageRect.top &&
                point.y < pageRect.bottom)
                *outObjectPage = page;
        }
    }
    // Past the middle of the character the next boundary is nearer: between 10 and 20, d = 16
    // moves on to 20 while 14 stays at 10.
    if (k < charCount && (entries[k].position + entries[k + 1].position) / 2 < d)
        ++k;
    if (outPos)
    {
        outPos->Assign(*start);
        outPos->Advance(entries[k].offset);
    }
    ReleasePositions(entries);
}

// The caller owns the result, which is null for a sentinel or a line without a frame. When no
// positions can be had, the line's start is the answer.
TextPos* TextLine::PositionAt(int v)
{
    const TextPos* start = StartPos();
    if (!start || !owner)
        return nullptr;
    const int d = v - (owner->GetPage() ? owner->GetPage()->GetOrigin().x : 0);
    CharPosition* entries = AcquirePositions();
    if (!entries)
        return new TextPos(*start);
    int k = 0;
    while (k <= charCount && entries[k].position <= d)
        ++k;
    if (k > 0)
        --k;
    if (k < charCount && (entries[k].position + entries[k + 1].position) / 2 < d)
        ++k;
    TextPos* pos = new TextPos(*start);
    pos->Advance(entries[k].offset);
    ReleasePositions(entries);
    return pos;
}

// Both along and the baseline are measured in the frame, so the point goes through page
// coordinates to document coordinates before the object is moved.
void TextLine::PlaceInlineObject(AnchoredObject* object, int along)
{
    if (!owner || !owner->GetPage())
        return;
    const POINT onPage = owner->LocalToPage(POINT{along, Baseline()});
    MoveInlineObject(object, owner->GetPage()->ToDocument(onPage));
}

void TextLine::MoveInlineObject(AnchoredObject* object, POINT point) const
{
    if (!object)
        return;
    // In horizontal writing the object stands on the baseline.
    if (!LineIsVertical(this))
        point.y -= object->TotalHeight();
    object->SetPosition(point.x, point.y);
}

// ---- positions

CharPosition* TextLine::AcquirePositions()
{
    // May give null, which callers must handle; any other result has to go back through
    // ReleasePositions.
    return ThePositionCache.Acquire(this);
}

void TextLine::ReleasePositions(CharPosition* entries)
{
    ThePositionCache.Release(entries);
}

// Destroy needs this before the record is recycled, or the cache could keep positions for a line
// whose record now serves another.
void TextLine::DropPositions()
{
    ThePositionCache.Drop(this);
}
