#include "document/FrameGridTrial.h"

#include <algorithm>

#include "document/Frame.h"
#include "document/GridIterator.h"
#include "document/GridNode.h"
#include "document/LayoutBase.h"

namespace {

// Stands for the frame of a cell of the grid itself; a clone stands for none.
class StandIn : public Frame
{
public:
    StandIn(GridNode* cell, const GridNode* original) : Frame(cell), original_(original) {}
    uint16_t ContentType() const override { return 0; }
    Frame* CloneInto(GridNode* cell) override { return new StandIn(cell, nullptr); }
    const GridNode* Original() const { return original_; }

private:
    const GridNode* original_;
};

}  // namespace

class FrameGridTrial::Owner : public LayoutBase
{
public:
    // The grid goes here, while the overrides below still answer; in the base destructor virtual
    // calls would no longer reach them.
    ~Owner() { DeleteGrid(); }
    // Frames the operation makes carry no original, so they do not count as kept.
    Frame* NewDefaultFrame(GridNode* cell) override { return new StandIn(cell, nullptr); }
    Frame* NewPlacedFrame(GridNode* cell) override { return NewDefaultFrame(cell); }
    uint16_t VerticalSegmentKind(GridNode*, uint16_t kind) override { return kind; }
    uint16_t HorizontalSegmentKind(GridNode*, uint16_t kind) override { return kind; }
};

FrameGridTrial::FrameGridTrial(const FrameGrid* grid) : owner_(std::make_unique<Owner>())
{
    owner_->SetGrid(grid->CopyLines(owner_.get(), &map_));
    GridCellIterator cells(grid);
    while (GridNode* cell = cells.Next()) {
        if (!cell->GetFrame())
            continue;
        framed_.push_back(cell);
        new StandIn(map_.nodes.at(cell), cell);
    }
}

FrameGridTrial::~FrameGridTrial() = default;

FrameGrid* FrameGridTrial::Grid() const
{
    return owner_->Grid();
}

CellRange FrameGridTrial::Copied(const CellRange& range) const
{
    auto lineOf = [this](const GridLine* line) -> GridLine* {
        auto found = map_.lines.find(line);
        // A line that was not in the copied grid becomes null.
        return found == map_.lines.end() ? nullptr : found->second;
    };
    CellRange copied;
    copied.top = lineOf(range.top);
    copied.bottom = lineOf(range.bottom);
    copied.left = lineOf(range.left);
    copied.right = lineOf(range.right);
    return copied;
}

std::vector<const GridNode*> FrameGridTrial::CellsOfGoneFrames() const
{
    std::vector<const GridNode*> kept;
    GridFrameIterator frames(Grid());
    while (Frame* frame = frames.Next()) {
        // The cast holds because the owner and CloneInto make only StandIn frames.
        if (const GridNode* original = static_cast<StandIn*>(frame)->Original())
            kept.push_back(original);
    }
    std::vector<const GridNode*> gone;
    // With cells A, B and C recorded and A and C kept, the result is B.
    for (const GridNode* cell : framed_) {
        if (std::find(kept.begin(), kept.end(), cell) == kept.end())
            gone.push_back(cell);
    }
    return gone;
}
