#pragma once
// The content of one cell of a frame grid. So far only what the grid needs: the cell, the cached
// rectangles and the virtual operations through which the layout clones, copies and deletes
// contents without knowing their kind. The content classes, margins' commands and the frame ring
// of the layout come with the layouts.

#include <cstdint>

#include "foundation/IntRect.h"

class GridLine;
class GridNode;
class PageDrawContext;

class Frame
{
public:
    // Records the cell, computes the cached geometry and stores itself as the node's frame.
    explicit Frame(GridNode* cell);
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;
    // Clears the cell node's frame.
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
    void RefreshGeometry();
    // The cell's inner rectangle, right and bottom inclusive.
    const IntRect& GetRect() const { return inner_; }
    const IntRect& OuterRect() const { return outer_; }
    const IntRect& GetMargins() const { return margins_; }
    void CellLines(GridLine** top, GridLine** bottom, GridLine** left, GridLine** right) const;

private:
    GridNode* cell_;
    // In the order top, bottom, left, right.
    IntRect margins_;
    IntRect inner_;
    IntRect outer_;
    uint32_t flags_ = 0;
};
