#pragma once
// The piece of a flow's text that falls into one text frame on one page. The page frames of a
// flow's chain on a page are linked; the continuation onto the next page is computed.

#include <cstdint>

#include "foundation/IntRect.h"
#include "platform/win32/Types.h"

class DocumentBody;
class Page;
class Paragraph;
class TextFlow;
class TextFrame;
class TextLine;
class TextPos;

class PageFrame
{
public:
    static constexpr uint32_t FlagBeingDeleted = 0x01;
    static constexpr uint32_t FlagRepaintWhole = 0x02;
    static constexpr uint32_t FlagDirty = 0x04;
    // Laid out (or to be laid out) since the paragraphs starting on its lines last recorded it as
    // their holder, or one of them recorded an earlier frame meanwhile; the flow's formatting
    // front records them when it passes the frame.
    static constexpr uint32_t FlagBehindFront = 0x08;
    static constexpr uint32_t FlagPreviousEnded = 0x10;
    static constexpr uint32_t FlagFlowEnds = 0x20;
    static constexpr uint32_t FlagHasPageNumber = 0x40;
    // A drag across table cells: the cell under the pointer, and the cells the drag covers.
    static constexpr uint32_t FlagCellSelected = 0x80;
    static constexpr uint32_t FlagCellCovered = 0x100;
    // Laid out after a frame of its own page, where a paragraph that starts a page cannot start.
    static constexpr uint32_t FlagAfterOwnPage = 0x200;
    static constexpr uint32_t FlagInitCleared = 0x01 | 0x10 | 0x20 | 0x80 | 0x100;

    PageFrame() = default;
    PageFrame(const PageFrame&) = delete;
    PageFrame& operator=(const PageFrame&) = delete;
    ~PageFrame();

    void Init(TextFrame* frame, Page* page);
    // Behind the previous one of its chain (which may be null), at the end of the page's list.
    static PageFrame* CreateAfter(TextFrame* frame, PageFrame* previous, Page* page);
    static PageFrame* CreateBefore(TextFrame* frame, Page* page, PageFrame* next);

    PageFrame* NextInFlow() const;
    PageFrame* PreviousInFlow() const;
    PageFrame* NextInFlowOrNewPage();
    void DropFollowingPages();

    PageFrame* GetPreviousInChain() const { return previousInChain_; }
    PageFrame* GetNextInChain() const { return nextInChain_; }
    PageFrame* GetNextOnPage() const { return nextOnPage_; }
    void SetNextOnPage(PageFrame* pageFrame) { nextOnPage_ = pageFrame; }
    TextFrame* GetTextFrame() const { return frame_; }
    Page* GetPage() const { return page_; }
    bool IsFlowHead() const;
    // The flow shown, from the page's section.
    TextFlow* FlowFromSection() const;
    // The flow of its start position, else the one its page's section shows.
    TextFlow* Flow() const;
    // The first frame of its flow; for a flow in an inline object, climbing out to the first
    // frame of the flow that holds the object, as often as objects nest.
    PageFrame* OutermostFirstFrame() const;

    uint32_t Flags() const { return flags_; }
    void SetFlags(uint32_t set, uint32_t clear) { ChangeFlags((flags_ & ~clear) | set); }
    bool IsFormattedEmpty() const;

    // Geometry in document units.
    IntRect GetFrameRect() const;
    POINT GetOriginInDocument() const;
    IntRect GetRectInDocument() const;
    IntRect GetTextRectInDocument() const;
    IntRect InnerRect() const;
    int32_t GetTopMargin() const;
    int32_t GetBottomMargin() const;
    int32_t GetLeftMargin() const;
    int32_t GetRightMargin() const;

    // Lines: the ring's sentinel, null before the lines are set up.
    TextLine* LineRing() const { return lineRing_; }
    // The first and last visible line, the frame formatted first when it needs it; null while
    // it has none.
    TextLine* FirstLine();
    TextLine* LastLine();
    // A frame-local point {along, cross} of the lines in page coordinates, and back; a cross
    // value alone. In vertical writing cross runs leftward from the frame's right edge.
    POINT LocalToPage(POINT local) const;
    POINT PageToLocal(POINT point) const;
    int32_t BlockToPage(int32_t cross) const;
    // The ring exists and holds no line.
    bool RingIsEmpty() const;
    // Destroys every line, or makes the sentinel when there is none.
    void ClearLines();
    TextPos* StartPos() const { return start_; }
    TextPos* EndPos() const { return end_; }
    TextPos* LaidOutEnd() const { return laidOutEnd_; }

    // The visible line under a document point, the nearer one in the gap between two lines;
    // none above the first line and below the last.
    TextLine* GetLineAt(POINT point);
    // A new position for the point on the line; without a line, the frame's start when the point
    // lies before the first baseline, else its end.
    TextPos* MakePositionAt(TextLine* line, POINT point);

    // The frame's text runs from at or before the paragraph's start to past it.
    bool HoldsStartOf(Paragraph* paragraph) const;
    // Dirty or clean, moving the flow's formatting front.
    void MarkDirty(int on);
    // The flow's formatting front has passed the frame: neither it nor a frame before it in the
    // flow is dirty or waits for its paragraphs to record it.
    bool FrontHasPassed() const;
    // The last page frame of its flow.
    PageFrame* LastInFlow() const;
    // Formats the frame when it is dirty, and again when it shows page-number text of a page-setup
    // or inline layout.
    void EnsureFormatted();
    // The lines are cleared and laid out again.
    void Relayout();
    // New lines and positions at the start of the flow, dirty and to be repainted whole.
    void Reset();
    // Marks the frame dirty and resets the frame that follows it in the flow.
    void MarkDirtyAndNext();

private:
    TextLine* FirstVisibleLine() const;
    void LinkAfter(PageFrame* previous);
    void LinkBefore(PageFrame* next);
    void SetUpLines();
    void FreeLines();
    void DestroyLineRing();
    // Dirty, or laid out since its paragraphs last recorded it (BehindFront).
    bool IsPending() const { return (flags_ & (FlagDirty | FlagBehindFront)) != 0; }
    void ChangeFlags(uint32_t flags);
    void RecordParagraphHolders();

    PageFrame* previousInChain_ = nullptr;
    PageFrame* nextInChain_ = nullptr;
    PageFrame* nextOnPage_ = nullptr;
    TextFrame* frame_ = nullptr;
    Page* page_ = nullptr;
    // The body whose count of pending frames holds this one while it is pending.
    DocumentBody* body_ = nullptr;
    TextLine* lineRing_ = nullptr;
    TextPos* start_ = nullptr;
    TextPos* end_ = nullptr;
    TextPos* laidOutEnd_ = nullptr;
    uint32_t flags_ = 0;
};
