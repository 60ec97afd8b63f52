#pragma once
// The owner of a frame grid: it makes, refreshes, copies and deletes the grid's frames, and keeps
// the ring of all of them.

#include <cstdint>

#include "document/FrameRing.h"

class Frame;
class FrameGrid;
class GridNode;

class LayoutBase
{
public:
    LayoutBase() = default;
    // With a new grid of that size.
    LayoutBase(int32_t width, int32_t height);
    LayoutBase(const LayoutBase&) = delete;
    LayoutBase& operator=(const LayoutBase&) = delete;
    // Not virtual: a layout is deleted as what it is.
    ~LayoutBase();

    FrameGrid* Grid() const { return grid_; }
    void SetGrid(FrameGrid* grid) { grid_ = grid; }
    // Deletes every line, node and remaining frame of the grid.
    void DeleteGrid();
    FrameRing* FrameRingHead() { return &ring_; }

    virtual void Noop();
    // A clone of the frame for the cell, or the default frame without one.
    virtual Frame* CreateFrameFor(Frame* frame, GridNode* cell);
    virtual void FrameChanged(Frame* frame);
    virtual void DeleteFrame(Frame* frame);
    virtual Frame* NewDefaultFrame(GridNode* cell) = 0;
    // Answers the frame that the target's cell now holds.
    virtual Frame* CopyContent(Frame* source, Frame* target);
    // A default frame that also gets what the sections using the layout need to show it.
    virtual Frame* NewPlacedFrame(GridNode* cell) = 0;
    virtual void GridResized();
    // Before the grid gains or loses lines or crossings.
    virtual void GridChanging();
    // The kind to store for a segment; the owner may choose another index than it was given.
    virtual uint16_t VerticalSegmentKind(GridNode* node, uint16_t kind) = 0;
    virtual uint16_t HorizontalSegmentKind(GridNode* node, uint16_t kind) = 0;

protected:
    FrameGrid* grid_ = nullptr;
    FrameRing ring_;
};
