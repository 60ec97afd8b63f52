/*
 * Nodes of a frame grid, the points where horizontal and vertical lines cross, start or end. A
 * node sits in two linked chains, up and down along its vertical line and left and right along its
 * horizontal one, and reads its coordinates from those lines instead of storing them. The low four
 * bits of its arms describe the vertical line there, the high four the horizontal. The node at a
 * cell's top left corner stands for the cell and holds its frame; the other corners are found by
 * walking the chains. A segment's kind is kept on the node at its upper or left end, and setting
 * it through the setters refreshes the cells on both sides.
 */
#include "document/GridNode.h"

#include <algorithm>

#include "document/Frame.h"
#include "document/FrameGrid.h"
#include "document/GridLine.h"
#include "document/LayoutBase.h"
#include "foundation/LineKind.h"

namespace {

// The values 0 and 1 matter: code below gets the perpendicular orientation as 1 - orientation.
constexpr int kVertical = GridLine::kVertical;
constexpr int kHorizontal = GridLine::kHorizontal;

}  // namespace

GridNode::GridNode(int32_t arms) : arms_(arms) {}

// Makes a crossing of two existing lines. Both line pointers must be set before PlaceOn, which
// reads the node's position from them. The crossing divides one segment of each line in two, so it
// copies the kind of the node before it and both halves look the same.
GridNode::GridNode(GridLine* horizontal, GridLine* vertical) : arms_(kVerticalThrough | kHorizontalThrough)
{
    verticalLine_ = vertical;
    horizontalLine_ = horizontal;
    PlaceOn(kVertical, vertical);
    PlaceOn(kHorizontal, horizontal);
    if (up_)
        verticalKind_ = up_->verticalKind_;
    if (left_)
        horizontalKind_ = left_->horizontalKind_;
}

// Links the node into the line's chain by its coordinate along that line. The search starts at
// First() and can only insert after it, so the line must already have a first node. Among nodes at
// the same position the new one goes in front, except for the first node: in a chain at 0, 50, 100
// a new node at 50 lands between 0 and the old 50.
void GridNode::PlaceOn(int orientation, GridLine* line)
{
    GridNode* before = line->First();
    const int32_t position = PositionOf(1 - orientation);
    while (before->NextOn(orientation) && before->NextOn(orientation)->PositionOf(1 - orientation) < position)
        before = before->NextOn(orientation);
    LinkOn(orientation, before, before->NextOn(orientation));
}

// Creates both ends of a horizontal line and sets its first_ and last_. The start node is placed
// in the chain of startLine, the end node in that of endLine, and the two are linked directly to
// each other. Crossings between them are added separately, by AddCrossingsAlongHorizontal. The
// kind goes on the start node, as that is where the segment to the right is described.
GridNode* GridNode::StartHorizontal(GridLine* line, GridLine* startLine, GridLine* endLine, uint16_t kind)
{
    GridNode* start = new GridNode(kHorizontalStart | kVerticalThrough);
    start->horizontalLine_ = line;
    start->verticalLine_ = startLine;
    start->PlaceOn(kVertical, startLine);
    if (start->up_)
        start->verticalKind_ = start->up_->verticalKind_;
    start->horizontalKind_ = kind;
    line->first_ = start;
    line->last_ = EndHorizontal(line, endLine, start);
    return start;
}

// Only the vertical kind is filled in: a horizontal end has no segment to its right to describe.
GridNode* GridNode::EndHorizontal(GridLine* line, GridLine* endLine, GridNode* startNode)
{
    GridNode* end = new GridNode(kHorizontalEnd | kVerticalThrough);
    end->horizontalLine_ = line;
    end->verticalLine_ = endLine;
    end->left_ = startNode;
    startNode->right_ = end;
    end->PlaceOn(kVertical, endLine);
    if (end->up_)
        end->verticalKind_ = end->up_->verticalKind_;
    return end;
}

GridNode* GridNode::StartVertical(GridLine* line, GridLine* startLine, GridLine* endLine, uint16_t kind)
{
    GridNode* start = new GridNode(kVerticalStart | kHorizontalThrough);
    start->verticalLine_ = line;
    start->horizontalLine_ = startLine;
    start->PlaceOn(kHorizontal, startLine);
    if (start->left_)
        start->horizontalKind_ = start->left_->horizontalKind_;
    start->verticalKind_ = kind;
    line->first_ = start;
    line->last_ = EndVertical(line, endLine, start);
    return start;
}

GridNode* GridNode::EndVertical(GridLine* line, GridLine* endLine, GridNode* startNode)
{
    GridNode* end = new GridNode(kVerticalEnd | kHorizontalThrough);
    end->verticalLine_ = line;
    end->horizontalLine_ = endLine;
    end->up_ = startNode;
    startNode->down_ = end;
    end->PlaceOn(kHorizontal, endLine);
    if (end->left_)
        end->horizontalKind_ = end->left_->horizontalKind_;
    return end;
}

// Joins two lines at a corner without searching the chains. For an arm that ends here, the line's
// first node must exist already and is linked straight to the corner, so a rectangle needs its top
// left corner first and its bottom right corner last, and crossings can be added only afterwards.
GridNode* GridNode::Corner(GridLine* horizontal, GridLine* vertical, int32_t cornerArms)
{
    GridNode* corner = new GridNode(cornerArms);
    corner->horizontalLine_ = horizontal;
    corner->verticalLine_ = vertical;
    if (cornerArms & kHorizontalEnd) {
        corner->left_ = horizontal->first_;
        horizontal->first_->right_ = corner;
        horizontal->last_ = corner;
    } else {
        horizontal->first_ = corner;
    }
    if (cornerArms & kVerticalEnd) {
        corner->up_ = vertical->first_;
        vertical->first_->down_ = corner;
        vertical->last_ = corner;
    } else {
        vertical->first_ = corner;
    }
    return corner;
}

// A node with no arms that knows one line only and is not linked into its chain. Its coordinate
// from the missing line reads as 0.
GridNode* GridNode::Bare(GridLine* line)
{
    GridNode* node = new GridNode(0);
    node->SetLineOf(line->Orientation(), line);
    return node;
}

namespace {

// The walk of a new line across the cells it divides: each step finds the corner of the cell
// the line divides in the next column (row) and crosses that cell's far line unless it is the
// line's end line.
void AddCrossingsAlong(GridLine* line)
{
    const int along = line->Orientation();
    const int across = 1 - along;
    const int32_t position = line->Position();
    GridLine* endLine = line->EndLine();
    // The neighbour above (left of) the line's start lies on the start line; when there is none,
    // no crossing is added.
    GridNode* current = line->First()->PreviousOn(across);
    while (current) {
        if (current->ArmsOn(across) == 4)
            return;
        GridNode* corner = nullptr;
        // Keeps the last match, not the first: the cell being divided belongs to the corner
        // nearest before the new line.
        for (GridNode* node = current; node && node->PositionOf(along) < position; node = node->NextOn(across)) {
            if (node->HasForwardArm(along))
                corner = node;
        }
        // No corner between current and the new line means the cell starts further back on the
        // same line. Looking there makes sense only if that line passes through current (arms 1);
        // otherwise the walk ends.
        if (!corner) {
            if (current->ArmsOn(across) != 1)
                return;
            for (GridNode* node = current->PreviousOn(across); node; node = node->PreviousOn(across)) {
                if (node->HasForwardArm(along)) {
                    corner = node;
                    break;
                }
            }
            if (!corner)
                return;
        }
        GridNode* farCorner = corner->NextOn(along);
        while (farCorner && farCorner->ArmsOn(across) == 4)
            farCorner = farCorner->NextOn(along);
        if (!farCorner)
            return;
        GridLine* crossed = farCorner->LineOf(across);
        if (crossed == endLine)
            return;
        // The constructor links the node into both chains, which is why the result is not kept.
        // Its arguments are ordered horizontal, then vertical, whatever the direction of the walk.
        if (along == kHorizontal)
            new GridNode(line, crossed);
        else
            new GridNode(crossed, line);
        current = farCorner;
    }
}

}  // namespace

void GridNode::AddCrossingsAlongHorizontal(GridLine* line)
{
    AddCrossingsAlong(line);
}

void GridNode::AddCrossingsAlongVertical(GridLine* line)
{
    AddCrossingsAlong(line);
}

int32_t GridNode::X() const
{
    return verticalLine_ ? verticalLine_->Position() : 0;
}

int32_t GridNode::Y() const
{
    return horizontalLine_ ? horizontalLine_->Position() : 0;
}

GridPoint GridNode::Point() const
{
    return GridPoint{X(), Y()};
}

// Either line will do, so a node that has forgotten one of them still finds its grid through the
// other.
FrameGrid* GridNode::Grid() const
{
    if (verticalLine_)
        return verticalLine_->Grid();
    if (horizontalLine_)
        return horizontalLine_->Grid();
    return nullptr;
}

// Sets both sides of the links but not the line's first and last pointers, so it suits nodes
// placed between the ends.
void GridNode::LinkVertical(GridNode* above, GridNode* below)
{
    up_ = above;
    down_ = below;
    if (above)
        above->down_ = this;
    if (below)
        below->up_ = this;
}

void GridNode::LinkHorizontal(GridNode* leftNode, GridNode* rightNode)
{
    left_ = leftNode;
    right_ = rightNode;
    if (leftNode)
        leftNode->right_ = this;
    if (rightNode)
        rightNode->left_ = this;
}

// Closes the gap between the neighbours. The node's own up_ and down_ keep their old values until
// it is linked again or freed.
void GridNode::UnlinkVertical()
{
    if (up_)
        up_->down_ = down_;
    if (down_)
        down_->up_ = up_;
}

void GridNode::UnlinkHorizontal()
{
    if (left_)
        left_->right_ = right_;
    if (right_)
        right_->left_ = left_;
}

// Frees the node, so the caller must not use it afterwards. The frame goes first, while a line is
// still set, because Grid() is needed to delete it. Chains are closed only where a line passes
// through; where a line starts or ends here, the neighbour's link and the line's first or last
// pointer are left to the caller.
void GridNode::Remove()
{
    if (frame_) {
        // Clearing frame_ before the call means the node no longer refers to the frame while the
        // grid deletes it.
        Frame* frame = frame_;
        frame_ = nullptr;
        if (FrameGrid* grid = Grid())
            grid->DeleteFrame(frame);
    }
    if (VerticalArms() == kVerticalThrough)
        UnlinkVertical();
    if (HorizontalArms() == kHorizontalThrough)
        UnlinkHorizontal();
    delete this;
}

// Cuts off what lies above but changes this side only: the node above still links here. The
// horizontal arms stay as they are, and so does the frame, since the cell below and right of the
// node is untouched.
void GridNode::MakeVerticalStart()
{
    arms_ = (arms_ & 0xF0) | kVerticalStart;
    up_ = nullptr;
}

// With nothing below it the node can no longer be the top left corner of a cell, so its frame is
// deleted too. As with the start, the old neighbour's link is not changed.
void GridNode::MakeVerticalEnd()
{
    arms_ = (arms_ & 0xF0) | kVerticalEnd;
    down_ = nullptr;
    if (frame_) {
        Frame* frame = frame_;
        frame_ = nullptr;
        if (FrameGrid* grid = Grid())
            grid->DeleteFrame(frame);
    }
}

void GridNode::MakeHorizontalStart()
{
    arms_ = (arms_ & 0x0F) | kHorizontalStart;
    left_ = nullptr;
}

// Losing the right arm ends the cell just as losing the down arm does, so the frame is deleted
// here as well.
void GridNode::MakeHorizontalEnd()
{
    arms_ = (arms_ & 0x0F) | kHorizontalEnd;
    right_ = nullptr;
    if (frame_) {
        Frame* frame = frame_;
        frame_ = nullptr;
        if (FrameGrid* grid = Grid())
            grid->DeleteFrame(frame);
    }
}

// The links along the forgotten line go too: its other nodes are being freed.
void GridNode::ClearVerticalLine()
{
    verticalLine_ = nullptr;
    up_ = nullptr;
    down_ = nullptr;
}

void GridNode::ClearHorizontalLine()
{
    horizontalLine_ = nullptr;
    left_ = nullptr;
    right_ = nullptr;
}

// Restores the chain's order after a position has changed. Equal positions count as ordered, so
// coincident nodes are not shuffled. In a chain at 0, 30, 60, 100 where the 30 has become 70, the
// node is unlinked, the search passes 60 and stops at the last node, and the node goes between 60
// and 100.
void GridNode::ResortVertical()
{
    const int32_t y = Y();
    if ((!up_ || up_->Y() <= y) && (!down_ || y <= down_->Y()))
        return;
    UnlinkVertical();
    GridNode* first = verticalLine_->First();
    GridNode* before = first->down_;
    // Stopping at the last node keeps the moved node between the line's ends, even when its
    // position lies beyond them. Using <= puts it after others at the same position, unlike
    // PlaceOn.
    while (before && before != verticalLine_->Last() && before->Y() <= y)
        before = before->down_;
    if (!before)
        before = verticalLine_->Last();
    LinkVertical(before->up_, before);
    // The node now divides a different segment and takes that segment's kind, which also refreshes
    // the cells beside it.
    if (up_)
        SetVerticalKind(up_->verticalKind_);
}

void GridNode::ResortHorizontal()
{
    const int32_t x = X();
    if ((!left_ || left_->X() <= x) && (!right_ || x <= right_->X()))
        return;
    UnlinkHorizontal();
    GridNode* first = horizontalLine_->First();
    GridNode* before = first->right_;
    while (before && before != horizontalLine_->Last() && before->X() <= x)
        before = before->right_;
    if (!before)
        before = horizontalLine_->Last();
    LinkHorizontal(before->left_, before);
    if (left_)
        SetHorizontalKind(left_->horizontalKind_);
}

// Moves a node directly after this one without comparing positions, which settles the order of
// nodes that lie at one point. Unlinking comes first so that down_ is read from a chain that no
// longer holds the node: A, B, N, C becomes A, N, B, C when called on A.
void GridNode::PlaceBelow(GridNode* node)
{
    if (down_ == node)
        return;
    node->UnlinkVertical();
    node->LinkVertical(this, down_);
}

void GridNode::PlaceRight(GridNode* node)
{
    if (right_ == node)
        return;
    node->UnlinkHorizontal();
    node->LinkHorizontal(this, right_);
}

// Turns this node, the end of one vertical line, into a through node by taking over the start of
// another line at the same point, with its chain below, its kind and its frame. This node must
// have no frame of its own, as frame_ is overwritten. The nodes taken over still name their old
// line, and start is not freed; both are left to the caller.
void GridNode::AbsorbVertical(GridNode* start)
{
    verticalKind_ = start->verticalKind_;
    down_ = start->down_;
    if (down_)
        down_->up_ = this;
    start->UnlinkHorizontal();
    frame_ = start->frame_;
    // The frame has to be told its new cell, or it would go on referring to start.
    if (frame_)
        frame_->SetCell(this);
    arms_ = (arms_ & 0xF0) | kVerticalThrough;
    // Cleared so that a later Remove of start neither deletes the moved frame nor touches the
    // chains.
    start->frame_ = nullptr;
    start->up_ = start->down_ = start->left_ = start->right_ = nullptr;
}

void GridNode::AbsorbHorizontal(GridNode* start)
{
    horizontalKind_ = start->horizontalKind_;
    right_ = start->right_;
    if (right_)
        right_->left_ = this;
    start->UnlinkVertical();
    frame_ = start->frame_;
    if (frame_)
        frame_->SetCell(this);
    arms_ = (arms_ & 0x0F) | kHorizontalThrough;
    start->frame_ = nullptr;
    start->up_ = start->down_ = start->left_ = start->right_ = nullptr;
}

// Skips verticals that only come down from above and end on the cell's top border, since they do
// not bound this cell. If such a line ends at x = 50 and the next vertical at x = 100 continues
// down, the corner is the one at 100. Null when the chain runs out.
GridNode* GridNode::CellTopRight() const
{
    GridNode* node = right_;
    while (node && node->VerticalArms() == kVerticalEnd)
        node = node->right_;
    return node;
}

// Passes horizontals that arrive from the left and end on the cell's left border, as those divide
// the neighbouring cells and not this one.
GridNode* GridNode::CellBottomLeft() const
{
    GridNode* node = down_;
    while (node && node->HorizontalArms() == kHorizontalEnd)
        node = node->down_;
    return node;
}

GridLine* GridNode::CellRightLine() const
{
    GridNode* corner = CellTopRight();
    return corner ? corner->verticalLine_ : nullptr;
}

GridLine* GridNode::CellBottomLine() const
{
    GridNode* corner = CellBottomLeft();
    return corner ? corner->horizontalLine_ : nullptr;
}

// The right or bottom line comes back null when its corner is not found, so callers have to check.
void GridNode::CellLines(GridLine** top, GridLine** bottom, GridLine** leftLine, GridLine** rightLine) const
{
    *top = horizontalLine_;
    *leftLine = verticalLine_;
    *rightLine = CellRightLine();
    *bottom = CellBottomLine();
}

// Runs from line position to line position, ignoring the thickness of the borders.
IntRect GridNode::CellOuterRect() const
{
    if (!down_ || !right_)
        return IntRect();
    GridNode* topRight = CellTopRight();
    GridNode* bottomLeft = CellBottomLeft();
    if (!topRight || !bottomLeft)
        return IntRect();
    return IntRect(X(), Y(), topRight->X(), bottomLeft->Y());
}

// Right and bottom become the last positions inside: 0, 0, 100, 50 gives 0, 0, 99, 49. An all-zero
// rectangle is returned as it is, so that the subtraction does not turn it into one with negative
// sides.
IntRect GridNode::CellOuterRectInclusive() const
{
    IntRect rect = CellOuterRect();
    if (rect.left == 0 && rect.top == 0 && rect.right == 0 && rect.bottom == 0)
        return rect;
    rect.right -= 1;
    rect.bottom -= 1;
    return rect;
}

bool GridNode::CellContains(GridPoint point) const
{
    return HasCell() && CellOuterRect().ContainsPoint(point.x, point.y);
}

// The area left after the borders take their room. A side can consist of several segments of
// different kinds, and the one needing most room decides for the whole side. Right and bottom are
// inclusive: with the right line at x = 100 and a left room of 2, inner.right is 97.
IntRect GridNode::CellInnerRect() const
{
    if (!HasCell())
        return IntRect();
    GridNode* topRight = CellTopRight();
    GridNode* bottomLeft = CellBottomLeft();
    if (!topRight || !bottomLeft)
        return IntRect();
    IntRect inner;

    inner.left = X() + LineKindRightRoom(verticalKind_);
    for (GridNode* node = down_; node && node != bottomLeft; node = node->down_)
        inner.left = std::max(inner.left, X() + LineKindRightRoom(node->verticalKind_));

    inner.top = Y() + LineKindBottomRoom(horizontalKind_);
    for (GridNode* node = right_; node && node != topRight; node = node->right_)
        inner.top = std::max(inner.top, Y() + LineKindBottomRoom(node->horizontalKind_));

    const int32_t bottomY = bottomLeft->Y();
    inner.bottom = bottomY - LineKindTopRoom(bottomLeft->horizontalKind_) - 1;
    // The cell's bottom border goes on past nodes where a vertical only starts downwards. The
    // first node with any other vertical arms ends the walk, as does the bottom right corner,
    // where the cell's right side arrives from above.
    for (GridNode* node = bottomLeft->right_; node && node->VerticalArms() == kVerticalStart; node = node->right_)
        inner.bottom = std::min(inner.bottom, bottomY - LineKindTopRoom(node->horizontalKind_) - 1);

    const int32_t rightX = topRight->X();
    inner.right = rightX - LineKindLeftRoom(topRight->verticalKind_) - 1;
    for (GridNode* node = topRight->down_; node && node->HorizontalArms() == kHorizontalStart; node = node->down_)
        inner.right = std::min(inner.right, rightX - LineKindLeftRoom(node->verticalKind_) - 1);
    return inner;
}

// Finds the cell to the right of the segment going down from this node. The cell may start higher
// up, where the nearest right arm is, and this node itself counts.
GridNode* GridNode::CellRightOfSegment()
{
    for (GridNode* node = this; node; node = node->up_) {
        if (node->HasRightArm())
            return node;
    }
    return nullptr;
}

// Goes up to the nearest horizontal that arrives from the left, the top border of the cell wanted,
// then left along it to the first node with a down arm, the cell's top left corner.
GridNode* GridNode::CellLeftOfSegment()
{
    GridNode* node = this;
    while (node && !node->HasLeftArm())
        node = node->up_;
    // The node found has a down arm itself: the cell wanted starts left of it.
    for (node = node ? node->left_ : nullptr; node; node = node->left_) {
        if (node->HasDownArm())
            return node;
    }
    return nullptr;
}

// The same search turned by a quarter: for the segment going right from this node, the cell below
// starts at the nearest down arm here or to the left.
GridNode* GridNode::CellBelowSegment()
{
    for (GridNode* node = this; node; node = node->left_) {
        if (node->HasDownArm())
            return node;
    }
    return nullptr;
}

GridNode* GridNode::CellAboveSegment()
{
    GridNode* node = this;
    while (node && !node->HasUpArm())
        node = node->left_;
    // The node found has a right arm itself: the cell wanted starts above it.
    for (node = node ? node->up_ : nullptr; node; node = node->up_) {
        if (node->HasRightArm())
            return node;
    }
    return nullptr;
}

// Starts at the left neighbour, so this node is not a candidate. Where the horizontal line starts
// there is no segment to the left and the answer is null.
GridNode* GridNode::CellBelowLeftSegment() const
{
    if (HorizontalArms() == kHorizontalStart)
        return nullptr;
    for (GridNode* node = left_; node; node = node->left_) {
        if (node->HasDownArm())
            return node;
    }
    return nullptr;
}

GridNode* GridNode::CellRightOfUpperSegment() const
{
    if (VerticalArms() == kVerticalStart)
        return nullptr;
    for (GridNode* node = up_; node; node = node->up_) {
        if (node->HasRightArm())
            return node;
    }
    return nullptr;
}

// Returns the next cell corner to the right, not the cell starting at this node: with down arms at
// x = 0, 50 and 100, a call on the node at 0 gives the one at 50.
GridNode* GridNode::CellBelowRightSegment() const
{
    if (HorizontalArms() == kHorizontalEnd)
        return nullptr;
    for (GridNode* node = right_; node; node = node->right_) {
        if (node->HasDownArm())
            return node;
    }
    return nullptr;
}

GridNode* GridNode::CellRightOfLowerSegment() const
{
    if (VerticalArms() == kVerticalEnd)
        return nullptr;
    for (GridNode* node = down_; node; node = node->down_) {
        if (node->HasRightArm())
            return node;
    }
    return nullptr;
}

// The source frame is refreshed before it serves as the model, so the new frame is made from its
// refreshed state. Without a source, a source frame or a grid, this node ends up with no frame. A
// frame already held is replaced without being deleted.
void GridNode::CloneFrameFrom(GridNode* source)
{
    FrameGrid* grid = Grid();
    if (!source || !source->frame_ || !grid) {
        frame_ = nullptr;
        return;
    }
    grid->RefreshFrame(source->frame_);
    frame_ = grid->CreateFrameFor(source->frame_, this);
}

// A null source asks the grid for a frame that is modelled on no other.
void GridNode::CreateDefaultFrame()
{
    if (FrameGrid* grid = Grid())
        frame_ = grid->CreateFrameFor(nullptr, this);
}

void GridNode::CreateFrameFrom(Frame* source)
{
    if (FrameGrid* grid = Grid())
        frame_ = grid->CreateFrameFor(source, this);
}

void GridNode::RefreshFrame()
{
    if (!frame_)
        return;
    if (FrameGrid* grid = Grid())
        grid->RefreshFrame(frame_);
}

// Each frame also refers back to its cell, so both are told of the exchange; either node may be
// without a frame.
void GridNode::SwapFrames(GridNode* other)
{
    std::swap(frame_, other->frame_);
    if (frame_)
        frame_->SetCell(this);
    if (other->frame_)
        other->frame_->SetCell(other);
}

bool GridNode::CanDeleteFrame() const
{
    return !frame_ || frame_->CanDelete();
}

// The grid's owner, if there is one, has the last word, so the stored kind may differ from the one
// asked for. The cells on both sides are refreshed because their inner rectangles depend on the
// kind.
void GridNode::SetVerticalKind(uint16_t kind)
{
    FrameGrid* grid = Grid();
    LayoutBase* owner = grid ? grid->Owner() : nullptr;
    verticalKind_ = owner ? owner->VerticalSegmentKind(this, kind) : kind;
    RefreshVerticalSegmentCells();
}

void GridNode::SetHorizontalKind(uint16_t kind)
{
    FrameGrid* grid = Grid();
    LayoutBase* owner = grid ? grid->Owner() : nullptr;
    horizontalKind_ = owner ? owner->HorizontalSegmentKind(this, kind) : kind;
    RefreshHorizontalSegmentCells();
}

void GridNode::RefreshVerticalSegmentCells()
{
    if (GridNode* cell = CellRightOfSegment())
        cell->RefreshFrame();
    if (GridNode* cell = CellLeftOfSegment())
        cell->RefreshFrame();
}

void GridNode::RefreshHorizontalSegmentCells()
{
    if (GridNode* cell = CellBelowSegment())
        cell->RefreshFrame();
    if (GridNode* cell = CellAboveSegment())
        cell->RefreshFrame();
}

// Counts up to two: the first call sets the once flag, the second replaces it with the twice flag,
// and further calls change nothing. The two flags are not left set together.
void GridNode::MarkVerticalEdge()
{
    if (!(marks_ & (kVerticalMarkedOnce | kVerticalMarkedTwice))) {
        marks_ |= kVerticalMarkedOnce;
    } else {
        marks_ &= ~kVerticalMarkedOnce;
        marks_ |= kVerticalMarkedTwice;
    }
}

void GridNode::MarkHorizontalEdge()
{
    if (!(marks_ & (kHorizontalMarkedOnce | kHorizontalMarkedTwice))) {
        marks_ |= kHorizontalMarkedOnce;
    } else {
        marks_ &= ~kHorizontalMarkedOnce;
        marks_ |= kHorizontalMarkedTwice;
    }
}

void GridNode::SetCellMark(int flag)
{
    if (flag)
        marks_ |= kCellSelected;
    else
        marks_ &= ~kCellSelected;
}

// Shifts the horizontal arms down so that both orientations use the same numbers, for example 1
// for a line passing through.
int32_t GridNode::ArmsOn(int orientation) const
{
    return orientation == kVertical ? VerticalArms() : HorizontalArms() >> 4;
}

GridLine* GridNode::LineOf(int orientation) const
{
    return orientation == kVertical ? verticalLine_ : horizontalLine_;
}

GridNode* GridNode::NextOn(int orientation) const
{
    return orientation == kVertical ? down_ : right_;
}

GridNode* GridNode::PreviousOn(int orientation) const
{
    return orientation == kVertical ? up_ : left_;
}

// The position of the line of that orientation, so x for a vertical one. The place along a line is
// therefore PositionOf(1 - orientation).
int32_t GridNode::PositionOf(int orientation) const
{
    return orientation == kVertical ? X() : Y();
}

uint16_t GridNode::KindOn(int orientation) const
{
    return orientation == kVertical ? verticalKind_ : horizontalKind_;
}

void GridNode::SetKindOn(int orientation, uint16_t kind)
{
    if (orientation == kVertical)
        SetVerticalKind(kind);
    else
        SetHorizontalKind(kind);
}

// Writes the kind as given, without asking the owner or refreshing cells, unlike SetKindOn.
void GridNode::StoreKindOn(int orientation, uint16_t kind)
{
    if (orientation == kVertical)
        verticalKind_ = kind;
    else
        horizontalKind_ = kind;
}

bool GridNode::HasForwardArm(int orientation) const
{
    return orientation == kVertical ? HasDownArm() : HasRightArm();
}

// Expects arms as ArmsOn returns them, within four bits; a larger value would spill into the other
// orientation's bits. Links and frame stay as they are, in contrast to MakeStartOn and MakeEndOn.
void GridNode::SetArmsOn(int orientation, int32_t normalizedArms)
{
    if (orientation == kVertical)
        arms_ = (arms_ & 0xF0) | normalizedArms;
    else
        arms_ = (arms_ & 0x0F) | (normalizedArms << 4);
}

void GridNode::MakeStartOn(int orientation)
{
    if (orientation == kVertical)
        MakeVerticalStart();
    else
        MakeHorizontalStart();
}

// Also deletes the node's frame, which MakeStartOn does not.
void GridNode::MakeEndOn(int orientation)
{
    if (orientation == kVertical)
        MakeVerticalEnd();
    else
        MakeHorizontalEnd();
}

void GridNode::ClearLineOf(int orientation)
{
    if (orientation == kVertical)
        ClearVerticalLine();
    else
        ClearHorizontalLine();
}

void GridNode::SetLineOf(int orientation, GridLine* line)
{
    if (orientation == kVertical)
        verticalLine_ = line;
    else
        horizontalLine_ = line;
}

void GridNode::LinkOn(int orientation, GridNode* before, GridNode* after)
{
    if (orientation == kVertical)
        LinkVertical(before, after);
    else
        LinkHorizontal(before, after);
}

void GridNode::UnlinkOn(int orientation)
{
    if (orientation == kVertical)
        UnlinkVertical();
    else
        UnlinkHorizontal();
}

void GridNode::RefreshSegmentCellsOn(int orientation)
{
    if (orientation == kVertical)
        RefreshVerticalSegmentCells();
    else
        RefreshHorizontalSegmentCells();
}

// The orientation is that of the line being crossed: before a horizontal line means above it,
// before a vertical one means left of it.
GridNode* GridNode::CellBeforeLine(int orientation) const
{
    return orientation == kHorizontal ? CellRightOfUpperSegment() : CellBelowLeftSegment();
}

GridNode* GridNode::CellAfterLine(int orientation) const
{
    return orientation == kHorizontal ? CellRightOfLowerSegment() : CellBelowRightSegment();
}
