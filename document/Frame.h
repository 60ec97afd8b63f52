#pragma once
// The content of one cell of a frame grid. The grid's owner clones, copies and deletes contents
// through the virtual operations without knowing their kind; blueprints walk the text flows of a
// layout through the chain operations.

#include <cstdint>

#include "document/FrameMargins.h"
#include "document/FrameRing.h"
#include "foundation/IntRect.h"

class GridLine;
class GridNode;
class LayoutBase;
class PageDrawContext;

// The same numbers key blueprint items and the clipboard; 3 and 4 are not used.
enum FrameContentType : uint16_t
{
    ContentText = 0,
    ContentFill = 1,
    ContentBitmap = 2,
    ContentPageBody = 5,
    ContentMetafile = 6,
    ContentPlaceholder = 7,
};

class Frame
{
public:
    static constexpr uint32_t FlagSelected = 0x01;
    // The frame-select mode's second mark.
    static constexpr uint32_t FlagSecondMark = 0x02;
    static constexpr uint32_t FlagMarginsRotated = 0x04;

    // Joins the ring of the grid's owner, computes the cached geometry and stores itself as the
    // node's frame.
    explicit Frame(GridNode* cell);
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;
    // Leaves the ring and clears the cell node's frame.
    virtual ~Frame();

    virtual void Paint(PageDrawContext* context);
    virtual uint16_t ContentType() const = 0;
    virtual Frame* CloneInto(GridNode* cell) = 0;
    // After the margins or the cell changed.
    virtual void OnChanged();
    // Answers the frame that the target's cell now holds.
    virtual Frame* CopyOnto(Frame* target);
    virtual bool CanDelete();
    virtual bool IsChainStart();
    virtual Frame* NextInChain();
    virtual Frame* NextChainStart();

    GridNode* Cell() const { return cell_; }
    void SetCell(GridNode* cell) { cell_ = cell; }
    // The layout whose ring holds the frame; null for a frame made without a grid.
    LayoutBase* Owner() const;
    FrameRing* RingLink() { return &ring_; }

    void RefreshGeometry();
    // The cell's inner rectangle, right and bottom inclusive.
    const IntRect& GetRect() const { return inner_; }
    IntRect CellRectHalfOpen() const;
    int32_t CellWidth() const { return inner_.right - inner_.left + 1; }
    int32_t CellHeight() const { return inner_.bottom - inner_.top + 1; }
    // Positions of the cell's left, top, right and bottom lines.
    const IntRect& OuterRect() const { return outer_; }
    void CellLines(GridLine** top, GridLine** bottom, GridLine** left, GridLine** right) const;
    void CellCorners(GridNode** topLeft, GridNode** bottomLeft, GridNode** topRight, GridNode** bottomRight) const;

    const FrameMargins& GetMargins() const { return margins_; }
    void SetTopMargin(int32_t value);
    void SetBottomMargin(int32_t value);
    void SetLeftMargin(int32_t value);
    void SetRightMargin(int32_t value);
    void SetMargins(const FrameMargins& margins);
    void SetMarginsFromBlueprint(int32_t top, int32_t bottom, int32_t left, int32_t right);

    uint32_t Flags() const { return flags_; }
    void SetSelected(bool selected) { SetFlag(FlagSelected, selected); }
    bool IsSelected() const { return (flags_ & FlagSelected) != 0; }
    void SetSecondMark(bool marked) { SetFlag(FlagSecondMark, marked); }
    bool HasSecondMark() const { return (flags_ & FlagSecondMark) != 0; }
    void SetMarginsRotated(bool rotated) { SetFlag(FlagMarginsRotated, rotated); }
    bool MarginsRotated() const { return (flags_ & FlagMarginsRotated) != 0; }

private:
    void SetFlag(uint32_t flag, bool on) { flags_ = on ? (flags_ | flag) : (flags_ & ~flag); }

    FrameRing ring_;
    GridNode* cell_;
    FrameMargins margins_;
    IntRect inner_;
    IntRect outer_;
    uint32_t flags_ = 0;
};
