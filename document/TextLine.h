#pragma once
// One laid-out line of text in a page frame. The lines of a page frame form a ring in text order,
// closed by a sentinel line without a start position. Coordinates are document units measured
// from the start edges of the frame rectangle: along the text on the line axis, across the lines
// on the cross axis. Lines are recomputed from the text and never stored.

#include <cstdint>
#include <new>

#include "document/CharPosition.h"
#include "document/LineSegment.h"
#include "foundation/TextPos.h"
#include "platform/win32/Types.h"

class AnchoredObject;
class Page;
class PageFrame;

class TextLine
{
public:
    static constexpr uint32_t FlagNeedsFormat = 0x01;
    static constexpr uint32_t FlagTextChanged = 0x02;
    static constexpr uint32_t FlagHasObject = 0x04;
    static constexpr uint32_t FlagHasPageNumber = 0x08;
    static constexpr uint32_t FlagEndsParagraph = 0x10;
    static constexpr uint32_t FlagOverflow = 0x20;
    static constexpr uint32_t FlagBorderGroupStart = 0x40;
    static constexpr uint32_t FlagHasCharLine = 0x80;

    // Records come from a free list refilled from permanent memory, which is never given back.
    static TextLine* TakeFromPool();
    static void ReturnToPool(TextLine* line);

    // A one-line ring owned by frame; without pos the line is a ring sentinel. Null when no
    // memory is left.
    static TextLine* Create(PageFrame* frame, const TextPos* pos);
    static void Destroy(TextLine* line);
    // Links this line into other's ring just before other.
    void InsertBefore(TextLine* other);
    // Destroys every line after this one up to the sentinel.
    void DeleteFollowing();

    // Null at the sentinel; Next also stops at an Overflow line.
    TextLine* Prev() const;
    TextLine* Next() const;
    // These may format the following frames and add pages; at the ends of the flow they answer a
    // sentinel.
    TextLine* PrevAcrossFrames() const;
    TextLine* NextAcrossFrames() const;

    TextPos* StartPos() const
    {
        return hasStart ? std::launder(reinterpret_cast<TextPos*>(const_cast<unsigned char*>(startRoom))) : nullptr;
    }
    bool IsSentinel() const { return !hasStart; }
    PageFrame* Frame() const { return owner; }
    TextLine* RingPrev() const { return prev; }
    TextLine* RingNext() const { return next; }
    int CharCount() const { return charCount; }
    int GetHeight() const { return ascent + descent; }
    int Baseline() const { return top + ascent; }
    int GetSpaceAfter() const { return borderBelow; }
    int EndX() const;

    uint32_t Flags() const { return flags; }
    bool GetFlag(uint32_t flag) const { return (flags & flag) != 0; }
    void SetFlag(uint32_t flag, bool on) { flags = on ? (flags | flag) : (flags & ~flag); }
    bool NeedsFormat() const { return GetFlag(FlagNeedsFormat); }
    void SetNeedsFormat(bool on) { SetFlag(FlagNeedsFormat, on); }
    bool TextChanged() const { return GetFlag(FlagTextChanged); }
    void SetTextChanged(bool on) { SetFlag(FlagTextChanged, on); }
    bool HasObject() const { return GetFlag(FlagHasObject); }
    void SetHasObject(bool on) { SetFlag(FlagHasObject, on); }
    bool HasPageNumber() const { return GetFlag(FlagHasPageNumber); }
    void SetHasPageNumber(bool on) { SetFlag(FlagHasPageNumber, on); }
    bool EndsParagraph() const { return GetFlag(FlagEndsParagraph); }
    void SetEndsParagraph(bool on) { SetFlag(FlagEndsParagraph, on); }
    bool IsOverflow() const { return GetFlag(FlagOverflow); }
    void SetOverflow(bool on) { SetFlag(FlagOverflow, on); }
    bool BorderGroupStart() const { return GetFlag(FlagBorderGroupStart); }
    void SetBorderGroupStart(bool on) { SetFlag(FlagBorderGroupStart, on); }
    bool HasCharLine() const { return GetFlag(FlagHasCharLine); }
    void SetHasCharLine(bool on) { SetFlag(FlagHasCharLine, on); }

    // The text span of the line's paragraph inside [low, high] on the line axis.
    void IndentLimits(int low, int high, int* firstStart, int* startOut, int* end) const;
    // The same on the owner's inner rectangle in page coordinates; lineStart is the first-line
    // start on a paragraph's first line.
    int IndentSpan(int* lineStart, int* end) const;

    // The text position nearest to a document point; outObjectPage receives the page of an inline
    // object hit on the line. Either output may be null.
    void HitTest(POINT point, TextPos* outPos, Page** outObjectPage = nullptr);
    // A new position at the boundary nearest to v, measured from the x origin of the line's page.
    TextPos* PositionAt(int v);
    void PlaceInlineObject(AnchoredObject* object, int along);
    void MoveInlineObject(AnchoredObject* object, POINT point) const;

    CharPosition* AcquirePositions();
    void ReleasePositions(CharPosition* entries);
    void DropPositions();
    // Frees the segments after the inline first one.
    void FreeSegments();

    PageFrame* owner;
    TextLine* prev;
    TextLine* next;
    // The start position is kept in the record itself, not in one of its own: every laid-out line
    // holds one. Live while hasStart is set; a sentinel has none.
    alignas(TextPos) unsigned char startRoom[sizeof(TextPos)];
    int startOffset;
    int top;
    int ascent;
    int descent;
    // Every laid-out line holds these: counts of one paragraph's characters, and rooms for
    // border lines, never near the 16-bit limit.
    int16_t length;
    int16_t readLength;
    int16_t charCount;
    int16_t borderAbove;
    int16_t borderBelow;
    uint8_t cacheSlot;
    bool hasStart;
    uint32_t flags;
    LineSegment segments;
};

// The last visible line of the position's frame that starts at or before it (formatting on the
// way); the frame's ring sentinel when the position precedes its first line, null when the
// position has no frame.
TextLine* LineOfPosition(TextPos* pos);
