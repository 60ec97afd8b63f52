#pragma once
// A copy of a grid in which every frame has a stand-in, for trying an operation before it runs:
// the frames whose stand-ins the operation takes away in the copy are the frames it would take
// away in the grid itself.

#include <memory>
#include <vector>

#include "document/CellRange.h"
#include "document/FrameGrid.h"

class FrameGridTrial
{
public:
    explicit FrameGridTrial(const FrameGrid* grid);
    FrameGridTrial(const FrameGridTrial&) = delete;
    FrameGridTrial& operator=(const FrameGridTrial&) = delete;
    ~FrameGridTrial();

    FrameGrid* Grid() const;
    // The range with the copy's lines.
    CellRange Copied(const CellRange& range) const;
    // The cells of the grid itself whose frames have no stand-in in the copy any more.
    std::vector<const GridNode*> CellsOfGoneFrames() const;

private:
    class Owner;

    std::unique_ptr<Owner> owner_;
    FrameGrid::CopyMap map_;
    std::vector<const GridNode*> framed_;
};
