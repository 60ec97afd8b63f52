/*
 * Divides a rectangle into cells by horizontal and vertical lines that meet in nodes; a cell is
 * known by the node at its top left, which also holds the cell's frame. Edits that add, cut or
 * join lines first tell the owner through StructureChanging, then change lines and nodes, and
 * several of them finish by joining collinear lines. Resizing works differently: a LinePlacement
 * answers a new position for each line, PlaceLines stores them together, and then the owner and
 * the frames are brought up to date. The same placements serve the questions whether cells would
 * stay open, which change nothing.
 */
#include "document/FrameGrid.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <queue>
#include <unordered_map>
#include <vector>

#include "document/Frame.h"
#include "document/GridIterator.h"
#include "document/LayoutBase.h"

// One value shared by all grids. LineNear still accepts a distance equal to it.
int32_t LineHitTolerance = 100;

void SetLineHitTolerance(int32_t value)
{
    LineHitTolerance = value;
}

namespace {

// The code takes 1 - orientation as the perpendicular direction, so these two values have to
// remain 0 and 1 in some order.
constexpr int kVertical = GridLine::kVertical;
constexpr int kHorizontal = GridLine::kHorizontal;

// Products before division, in 64 bits: positions read from files reach 65535.
int32_t MulDivTruncating(int64_t a, int64_t b, int64_t c)
{
    // 60000 * 60000 is already beyond 32 bits. The quotient is cut toward zero, so negative
    // products round up: -7 / 2 gives -3. The divisor must not be 0; the placements below deal
    // with empty extents and zones before they call this.
    return static_cast<int32_t>(a * b / c);
}

}  // namespace

// The four borders must exist before the corners, as each corner node joins one horizontal and one
// vertical border. Width and height become the positions of the right and bottom borders.
FrameGrid::FrameGrid(int32_t width, int32_t height, LayoutBase* owner) : owner_(owner)
{
    top_ = NewLine(kHorizontal, 0);
    bottom_ = NewLine(kHorizontal, height);
    left_ = NewLine(kVertical, 0);
    right_ = NewLine(kVertical, width);
    GridNode::Corner(top_, left_, GridNode::kTopLeftCorner);
    GridNode::Corner(top_, right_, GridNode::kTopRightCorner);
    GridNode::Corner(bottom_, left_, GridNode::kBottomLeftCorner);
    GridNode::Corner(bottom_, right_, GridNode::kBottomRightCorner);
}

FrameGrid::~FrameGrid()
{
    // Every other line starts on a line that starts on a border, so deleting the lines that
    // start on the top and left borders takes them all.
    for (GridLine* border : {top_, left_}) {
        const int along = border->Orientation();
        GridNode* node = border->First()->NextOn(along);
        while (node && node != border->Last()) {
            // Two arms across the border mark a node where a line starts. Deleting that line can
            // free further nodes of the border, so the walk begins again at the border's first
            // node instead of following a link that may be gone.
            if (node->ArmsOn(1 - along) == 2) {
                node->LineOf(1 - along)->Delete();
                node = border->First()->NextOn(along);
            } else {
                node = node->NextOn(along);
            }
        }
    }
    top_->Delete();
    bottom_->Delete();
    left_->Delete();
    right_->Delete();
    // Takes whatever the border walks left behind. The loop depends on Delete removing the line
    // from the list, as firstLine_ would not advance otherwise.
    while (firstLine_)
        firstLine_->Delete();
}

// The new line is in the list but has no end nodes yet. Until those are made, code that walks the
// list has to expect a null First or Last, as StrictlyInside and MergeOnePair do.
GridLine* FrameGrid::NewLine(int32_t orientation, int32_t position)
{
    GridLine* line = new GridLine(this, orientation, position);
    AppendLine(line);
    return line;
}

void FrameGrid::AppendLine(GridLine* line)
{
    line->next_ = nullptr;
    if (lastLine_)
        lastLine_->next_ = line;
    else
        firstLine_ = line;
    lastLine_ = line;
}

// Takes the line out of the list without freeing it. The list is singly linked, so the walk
// carries the previous line along; when the last line goes, that one becomes the new tail. A line
// that is not in the list changes nothing.
void FrameGrid::UnlinkLine(GridLine* line)
{
    GridLine* previous = nullptr;
    for (GridLine* walk = firstLine_; walk; previous = walk, walk = walk->next_) {
        if (walk != line)
            continue;
        if (previous)
            previous->next_ = line->next_;
        else
            firstLine_ = line->next_;
        if (lastLine_ == line)
            lastLine_ = previous;
        line->next_ = nullptr;
        return;
    }
}

// Works in two passes: twins of the lines and nodes are made first, and the links between them are
// set once each twin exists, because lines and nodes refer to each other in circles. Frames are
// not copied here; the map tells the caller which new node stands for which old one.
FrameGrid* FrameGrid::CopyLines(LayoutBase* owner, CopyMap* map) const
{
    FrameGrid* copy = new FrameGrid(owner);
    for (GridLine* line = firstLine_; line; line = line->Next())
        map->lines[line] = copy->NewLine(line->orientation_, line->position_);
    for (GridLine* line = firstLine_; line; line = line->Next()) {
        const int along = line->Orientation();
        for (GridNode* node = line->First(); node; node = node->NextOn(along)) {
            // A node where two lines meet is reached from both of them, and must get a single
            // twin.
            if (!map->nodes.count(node))
                map->nodes[node] = new GridNode(node->arms_);
            if (node == line->Last())
                break;
        }
    }
    // Looks up with find, not with the index operator. The loop below runs over the same node map,
    // and inserting an empty entry for an unknown node could invalidate its iterator. An unknown
    // line or node becomes null.
    auto lineOf = [map](const GridLine* line) -> GridLine* {
        auto found = map->lines.find(line);
        return found == map->lines.end() ? nullptr : found->second;
    };
    auto nodeOf = [map](const GridNode* node) -> GridNode* {
        auto found = map->nodes.find(node);
        return found == map->nodes.end() ? nullptr : found->second;
    };
    for (const auto& [node, twin] : map->nodes) {
        twin->verticalLine_ = lineOf(node->verticalLine_);
        twin->horizontalLine_ = lineOf(node->horizontalLine_);
        twin->verticalKind_ = node->verticalKind_;
        twin->horizontalKind_ = node->horizontalKind_;
        twin->up_ = nodeOf(node->up_);
        twin->down_ = nodeOf(node->down_);
        twin->left_ = nodeOf(node->left_);
        twin->right_ = nodeOf(node->right_);
        twin->marks_ = node->marks_;
    }
    for (const auto& [line, twin] : map->lines) {
        twin->first_ = nodeOf(line->first_);
        twin->last_ = nodeOf(line->last_);
    }
    copy->top_ = lineOf(top_);
    copy->bottom_ = lineOf(bottom_);
    copy->left_ = lineOf(left_);
    copy->right_ = lineOf(right_);
    return copy;
}

// Tells whether the lines could be added one at a time, each between two lines that are already
// there. Starting from the borders, passes over the waiting lines accept those whose start and end
// lines are made, until a pass accepts none. Four lines arranged as a pinwheel, each ending on the
// next, wait for one another and give false; a grid with nothing but borders gives true.
bool FrameGrid::LinesBuildInOrder() const
{
    std::unordered_map<const GridLine*, bool> made = {{top_, true}, {bottom_, true}, {left_, true}, {right_, true}};
    std::vector<const GridLine*> waiting;
    for (GridLine* line = firstLine_; line; line = line->Next()) {
        if (!IsBorder(line))
            waiting.push_back(line);
    }
    for (bool progress = true; progress && !waiting.empty();) {
        progress = false;
        for (auto it = waiting.begin(); it != waiting.end();) {
            if (made.count((*it)->StartLine()) && made.count((*it)->EndLine())) {
                made[*it] = true;
                it = waiting.erase(it);
                progress = true;
            } else {
                ++it;
            }
        }
    }
    return waiting.empty();
}

// These are the coordinates of the far borders, not distances from the near ones, so shifting the
// whole grid changes the extent too.
GridPoint FrameGrid::Extent() const
{
    return GridPoint{top_->Last()->X(), right_->Last()->Y()};
}

bool FrameGrid::IsBorder(const GridLine* line) const
{
    return line == top_ || line == bottom_ || line == left_ || line == right_;
}

GridLine* FrameGrid::NearBorder(int orientation) const
{
    return orientation == kHorizontal ? top_ : left_;
}

GridLine* FrameGrid::FarBorder(int orientation) const
{
    return orientation == kHorizontal ? bottom_ : right_;
}

// Has to be called before lines or nodes change, so that the owner can still see the old
// structure. A grid without an owner skips it.
void FrameGrid::StructureChanging()
{
    if (owner_)
        owner_->GridChanging();
}

void FrameGrid::GridResized()
{
    if (owner_)
        owner_->GridResized();
}

namespace {

// The position lies strictly inside the span of a line.
bool StrictlyInside(const GridLine* line, int32_t position)
{
    if (!line || !line->First() || !line->Last())
        return false;
    const int along = line->Orientation();
    // The place of a node along a line is the position of the perpendicular line through it, hence
    // 1 - along. On a line from 0 to 100, the positions 1 to 99 pass and both ends fail.
    return line->First()->PositionOf(1 - along) < position && position < line->Last()->PositionOf(1 - along);
}

}  // namespace

// Adds a line that runs perpendicular to two parallel lines, from the one with the smaller
// position to the other. Null means that the request was refused and nothing changed.
GridLine* FrameGrid::AddLine(GridLine* startLine, GridLine* endLine, int32_t position, uint16_t kind)
{
    if (!startLine || !endLine || startLine == endLine || startLine->Orientation() != endLine->Orientation())
        return nullptr;
    if (startLine->Grid() != this || endLine->Grid() != this)
        return nullptr;
    if (startLine->Position() >= endLine->Position())
        return nullptr;
    if (!StrictlyInside(startLine, position) || !StrictlyInside(endLine, position))
        return nullptr;

    // Comes after the last refusal, so the owner is not told of a change that does not happen.
    StructureChanging();
    const int orientation = 1 - startLine->Orientation();
    GridLine* line = NewLine(orientation, position);
    if (orientation == kHorizontal) {
        GridNode::StartHorizontal(line, startLine, endLine, kind);
        GridNode::AddCrossingsAlongHorizontal(line);
    } else {
        GridNode::StartVertical(line, startLine, endLine, kind);
        GridNode::AddCrossingsAlongVertical(line);
    }
    // The cell before the new line keeps its top left node and with it its frame; the cell beyond
    // starts at a node of the new line and gets a clone. The last node is left out because no cell
    // beside the line starts there: a line with one crossing has three nodes and makes two new
    // cells.
    for (GridNode* node = line->First(); node && node != line->Last(); node = node->NextOn(orientation)) {
        GridNode* divided = node->CellBeforeLine(orientation);
        node->CloneFrameFrom(divided);
    }
    return line;
}

// Fills the gaps between the lines that already lie at the position. With a vertical line from 30
// to 60 in place, a request from 0 to 100 adds 0 to 30 and 60 to 100, and the joins then make one
// line of the three. The two bounding lines may be given in either order.
GridLine* FrameGrid::AddLineWhereFree(GridLine* startLine, GridLine* endLine, int32_t position, uint16_t kind)
{
    if (!startLine || !endLine || startLine->Orientation() != endLine->Orientation())
        return nullptr;
    if (startLine->Position() > endLine->Position())
        std::swap(startLine, endLine);
    const int orientation = 1 - startLine->Orientation();
    // The parallel lines already at the position, by where they start.
    std::vector<GridLine*> taken;
    for (GridLine* line = firstLine_; line; line = line->Next()) {
        if (line->Orientation() == orientation && line->Position() == position && line->First() && line->Last())
            taken.push_back(line);
    }
    // The gap search goes once from start to end and stops at the first line beyond the end, which
    // needs this order.
    std::sort(taken.begin(), taken.end(), [](const GridLine* a, const GridLine* b) {
        return a->StartLine()->Position() < b->StartLine()->Position();
    });
    struct Piece
    {
        GridLine* from;
        GridLine* to;
    };
    std::vector<Piece> pieces;
    GridLine* from = startLine;
    for (GridLine* line : taken) {
        // This line ends before the part still to be filled, or just where it begins.
        if (line->EndLine()->Position() <= from->Position())
            continue;
        if (line->StartLine()->Position() >= endLine->Position())
            break;
        // A line that starts at or before the current point leaves no gap in front of it.
        if (line->StartLine()->Position() > from->Position())
            pieces.push_back(Piece{from, line->StartLine()});
        from = line->EndLine();
        if (from->Position() >= endLine->Position())
            break;
    }
    if (from->Position() < endLine->Position())
        pieces.push_back(Piece{from, endLine});
    // The whole stretch is taken, so there is nothing to add.
    if (pieces.empty())
        return nullptr;
    // Each piece is checked before the first is added, so that a position unsuitable for a later
    // piece leaves the grid as it was.
    for (const Piece& piece : pieces) {
        if (piece.from->Position() >= piece.to->Position() || !StrictlyInside(piece.from, position) ||
            !StrictlyInside(piece.to, position))
            return nullptr;
    }
    GridNode* tail = nullptr;
    for (const Piece& piece : pieces) {
        GridLine* added = AddLine(piece.from, piece.to, position, kind);
        if (!added)
            break;
        tail = added->Last();
    }
    if (!tail)
        return nullptr;
    // A piece's last node survives the joins.
    MergeCollinearLines();
    // After the joins this can be a line that existed before the call, now longer, rather than one
    // of those just added.
    return tail->LineOf(orientation);
}

GridLine* FrameGrid::AddVerticalLine(GridLine* startLine, GridLine* endLine, int32_t x, uint16_t kind)
{
    // Only the start line's direction is tested here. AddLine refuses an end line that is null or
    // not parallel to it.
    if (!startLine || !startLine->IsHorizontal())
        return nullptr;
    return AddLine(startLine, endLine, x, kind);
}

GridLine* FrameGrid::AddHorizontalLine(GridLine* startLine, GridLine* endLine, int32_t y, uint16_t kind)
{
    if (!startLine || startLine->IsHorizontal())
        return nullptr;
    return AddLine(startLine, endLine, y, kind);
}

namespace {

// A cut must not take away, through the lines that go with it, the nodes it still works on: the
// line itself and the perpendicular lines of its ends and of the cut's crossings.
bool TakesItsOwnAnchors(const GridLine* line, const GridNode* from, const GridNode* to, const GridLine* startLine,
                        const GridLine* endLine)
{
    const GridLine* anchors[5] = {line, line->StartLine(), line->EndLine(), startLine, endLine};
    return line->DeletionReaches(from, to, anchors, 5);
}

}  // namespace

// Deletes without asking CanDeleteLine; a caller that needs the answer has to ask beforehand.
void FrameGrid::DeleteLine(GridLine* line)
{
    if (!line)
        return;
    StructureChanging();
    line->Delete();
}

// The line passed in may be freed by a join, so callers must go on with the returned line and drop
// the old pointer.
GridLine* FrameGrid::MoveLine(GridLine* line, int32_t position)
{
    line->MoveTo(position);
    // A join frees the line that starts at the meeting point; a line's last node always survives.
    const int along = line->Orientation();
    GridNode* tail = line->Last();
    MergeCollinearLines();
    return tail->LineOf(along);
}

namespace {

// The start crossing must come before the end crossing along the line.
bool InOrder(const GridLine* line, const GridNode* start, const GridNode* end)
{
    // Begins one node after the start, so a segment whose start and end are the same crossing is
    // refused too.
    for (GridNode* node = start->NextOn(line->Orientation()); node; node = node->NextOn(line->Orientation())) {
        if (node == end)
            return true;
        if (node == line->Last())
            break;
    }
    return false;
}

}  // namespace

// Removes the part of a line between two crossings. On a line with crossings at 0, 40, 70 and 100,
// cutting 0 to 40 shortens it from the front, cutting 70 to 100 shortens it from the back, and
// cutting 40 to 70 splits it. The result comes from CutMiddle in the last case; null stands for
// the other cuts as well as for a refusal, so it does not tell them apart.
GridLine* FrameGrid::CutLineSegment(GridLine* line, GridLine* startLine, GridLine* endLine)
{
    if (startLine == line->StartLine() && endLine == line->EndLine()) {
        DeleteLine(line);
        return nullptr;
    }
    GridNode* end = line->CrossingWith(endLine);
    GridNode* start = line->CrossingWith(startLine);
    if (!end || !start || !InOrder(line, start, end))
        return nullptr;
    // Asked while the line is still whole, because the cuts below go on using these lines and
    // nodes.
    if (TakesItsOwnAnchors(line, start, end, startLine, endLine))
        return nullptr;
    StructureChanging();
    if (startLine == line->StartLine()) {
        line->CutStart(end);
        return nullptr;
    }
    if (endLine == line->EndLine()) {
        line->CutEnd(start);
        return nullptr;
    }
    return line->CutMiddle(start, end);
}

bool FrameGrid::CanDeleteLine(GridLine* line, std::vector<const GridNode*>* going) const
{
    return line->CanDelete(going);
}

// Follows the same cases as CutLineSegment and must be kept in step with it. The first refusal
// ends the check, so the list in going may then be incomplete.
bool FrameGrid::CanCutLineSegment(GridLine* line, GridLine* startLine, GridLine* endLine,
                                  std::vector<const GridNode*>* going) const
{
    if (startLine == line->StartLine() && endLine == line->EndLine())
        return CanDeleteLine(line, going);
    GridNode* end = line->CrossingWith(endLine);
    GridNode* start = line->CrossingWith(startLine);
    if (!end || !start || !InOrder(line, start, end) || TakesItsOwnAnchors(line, start, end, startLine, endLine))
        return false;
    const int along = line->Orientation();
    if (startLine == line->StartLine()) {
        // The line's first node has a test of its own below, and the end crossing stays as the
        // line's new first node, so the loop covers just the nodes between them.
        for (GridNode* node = line->First()->NextOn(along); node && node != end; node = node->NextOn(along)) {
            if (!line->CanDeleteNode(node, going))
                return false;
        }
        return line->CanDeleteFirstNode(going);
    }
    if (endLine == line->EndLine()) {
        // Here the start crossing is tested too, as the cut begins at it, while the line's last
        // node has its own test below.
        for (GridNode* node = start; node && node != line->Last(); node = node->NextOn(along)) {
            if (!line->CanDeleteNode(node, going))
                return false;
        }
        return line->CanDeleteLastNode(going);
    }
    for (GridNode* node = start; node && node != end; node = node->NextOn(along)) {
        if (!line->CanDeleteNode(node, going))
            return false;
    }
    return true;
}

// Answers how far the line can go before it meets a parallel neighbour on either side. With
// neighbours at 20 and 35 before it and at 80 and 60 after it, the range is 35 to 60. The limits
// are the neighbours' own positions, so a line put right on one closes the cell between them. On a
// side without a cell the limit is the line's present position.
void FrameGrid::LineMoveRange(GridLine* line, int32_t* low, int32_t* high) const
{
    const int along = line->Orientation();
    const int across = 1 - along;
    GridNode* first = line->First();
    *low = line->Position();
    *high = line->Position();
    if (GridNode* before = first->CellBeforeLine(along)) {
        *low = before->PositionOf(along);
        // The first node's side is covered by the cell beside it. At the inner nodes the nearest
        // node on the crossing line gives the neighbour, and the tightest one counts.
        for (GridNode* node = first->NextOn(along); node && node != line->Last(); node = node->NextOn(along)) {
            if (GridNode* previous = node->PreviousOn(across))
                *low = std::max(*low, previous->PositionOf(along));
        }
    }
    if (GridNode* after = first->CellAfterLine(along)) {
        *high = after->PositionOf(along);
        for (GridNode* node = first->NextOn(along); node && node != line->Last(); node = node->NextOn(along)) {
            if (GridNode* next = node->NextOn(across))
                *high = std::min(*high, next->PositionOf(along));
        }
    }
}

// Moves part of a line by cutting it out and adding a new line between the same two lines. The
// frame of the first cell beyond the segment is carried over to the new line; further cells along
// it get the clones that AddLine makes.
GridLine* FrameGrid::MoveLineSegment(GridLine* line, GridLine* startLine, GridLine* endLine, int32_t position)
{
    if (startLine == line->StartLine() && endLine == line->EndLine())
        return MoveLine(line, position);
    GridNode* end = line->CrossingWith(endLine);
    GridNode* start = line->CrossingWith(startLine);
    if (!end || !start || !InOrder(line, start, end))
        return nullptr;
    if (!StrictlyInside(startLine, position) || !StrictlyInside(endLine, position))
        return nullptr;
    if (TakesItsOwnAnchors(line, start, end, startLine, endLine))
        return nullptr;
    StructureChanging();
    const int along = line->Orientation();
    Frame* kept = start->GetFrame();
    // Taken off the node before the cut, which could otherwise dispose of the frame together with
    // the node. From here on this method has to place it or delete it.
    start->ClearFrame();
    // Read now, since the cut may free the start node.
    const uint16_t kind = start->KindOn(along);
    if (startLine == line->StartLine())
        line->CutStart(end);
    else if (endLine == line->EndLine())
        line->CutEnd(start);
    else
        line->CutMiddle(start, end);
    GridLine* moved = AddLine(startLine, endLine, position, kind);
    if (!moved) {
        // The segment is already cut at this point, so the frame that was set aside has no cell to
        // return to.
        DeleteFrame(kept);
        MergeCollinearLines();
        return nullptr;
    }
    GridNode* first = moved->First();
    // AddLine has filled the first cell with a clone. The node lets go of it before it is deleted,
    // and the original takes its place; when there was no original, the cell stays without a
    // frame.
    if (Frame* given = first->GetFrame()) {
        first->ClearFrame();
        DeleteFrame(given);
    }
    if (kept) {
        // Node and frame refer to each other, so both sides have to be set. The refresh follows
        // because the cell has a new rectangle.
        first->SetFrame(kept);
        kept->SetCell(first);
        RefreshFrame(kept);
    }
    // Joining may fold the new line into a collinear one; its last node always survives.
    GridNode* tail = moved->Last();
    MergeCollinearLines();
    return tail->LineOf(along);
}

void FrameGrid::SetLineKind(GridLine* line, uint16_t kind)
{
    line->SetKind(kind);
}

void FrameGrid::SetSegmentKind(GridLine* line, GridNode* from, GridNode* to, uint16_t kind)
{
    line->SetSegmentKind(from, to, kind);
}

// Starts over after each join, because a join frees a line and alters the list being walked. As
// each one leaves a line fewer, this comes to an end.
void FrameGrid::MergeCollinearLines()
{
    while (MergeOnePair()) {
    }
}

// Looks for a line that ends on a perpendicular line where another one starts at the same position
// on the other side, and makes one line of them. Two vertical lines at 50 that meet on a
// horizontal one have two separate nodes there, at the same point and next to each other.
bool FrameGrid::MergeOnePair()
{
    for (GridLine* line = firstLine_; line; line = line->Next()) {
        GridNode* end = line->Last();
        if (!end)
            continue;
        const int along = line->Orientation();
        const int across = 1 - along;
        GridLine* perpendicular = end->LineOf(across);
        // The joined line will cross the perpendicular one, so the meeting point must not be an
        // end of it.
        if (!perpendicular || end == perpendicular->First() || end == perpendicular->Last())
            continue;
        GridNode* start = nullptr;
        // The two nodes share a point, so either may come first along the perpendicular line, and
        // both neighbours are tried.
        for (GridNode* candidate : {end->PreviousOn(across), end->NextOn(across)}) {
            if (candidate && candidate->ArmsOn(along) == 2 && candidate->PositionOf(along) == end->PositionOf(along) &&
                candidate->LineOf(along) != line) {
                start = candidate;
                break;
            }
        }
        // Only a start node that the perpendicular line passes through can leave it.
        if (!start || start->ArmsOn(across) != 1)
            continue;
        StructureChanging();
        if (along == kVertical)
            line->JoinVertical(start);
        else
            line->JoinHorizontal(start);
        // The list has changed, so the walk cannot continue.
        return true;
    }
    return false;
}

// Searches depth first: it tests the cells that start on this line and goes into each line that
// starts at one of its nodes. From the top border this reaches the left border at the corner and
// then the lines that start on either, and so on inwards.
GridNode* FrameGrid::CellAlong(const GridLine* line, GridPoint point) const
{
    const int along = line->Orientation();
    const int across = 1 - along;
    for (GridNode* node = line->First(); node && node != line->Last(); node = node->NextOn(along)) {
        if (node->CellContains(point))
            return node;
        // The top-left corner starts the top border itself, which is being walked already.
        const bool descend = node->ArmsOn(across) == 2 && (along == kHorizontal || node->Arms() != GridNode::kTopLeftCorner);
        // Without the exception for the corner, the top and left borders would lead into each
        // other without end.
        if (descend) {
            if (GridNode* found = CellAlong(node->LineOf(across), point))
                return found;
        }
    }
    return nullptr;
}

GridNode* FrameGrid::CellAt(GridPoint point) const
{
    return CellAlong(top_, point);
}

// Finds the cell under the point, then the nearest of its four sides. Only a strictly smaller
// distance replaces the current choice, so ties go in the order top, left, bottom, right:
// distances of 30, 12, 12 and 80 choose the left line.
GridLine* FrameGrid::LineNear(GridPoint point) const
{
    GridNode* cell = CellAt(point);
    if (!cell)
        return nullptr;
    const IntRect inner = cell->CellInnerRect();
    const int32_t distances[4] = {
        point.y - inner.top,
        point.x - inner.left,
        inner.bottom - point.y,
        inner.right - point.x,
    };
    int nearest = 0;
    for (int side = 1; side < 4; ++side) {
        if (distances[side] < distances[nearest])
            nearest = side;
    }
    if (distances[nearest] > LineHitTolerance)
        return nullptr;
    switch (nearest) {
    // The cell's node lies at its top left, so its own two lines are the top and left sides; the
    // other two have to be looked up.
    case 0:
        return cell->HorizontalLine();
    case 1:
        return cell->VerticalLine();
    case 2:
        return cell->CellBottomLine();
    default:
        return cell->CellRightLine();
    }
}

Frame* FrameGrid::CreateFrameFor(Frame* frame, GridNode* node)
{
    return owner_ ? owner_->CreateFrameFor(frame, node) : nullptr;
}

// With an owner, the owner disposes of the frame; otherwise it is deleted directly. The pointer
// must not be used afterwards in either case.
void FrameGrid::DeleteFrame(Frame* frame)
{
    if (!frame)
        return;
    if (owner_)
        owner_->DeleteFrame(frame);
    else
        delete frame;
}

void FrameGrid::RefreshFrame(Frame* frame)
{
    if (!frame)
        return;
    // The geometry comes first, so that the owner is told of the frame when its rectangles are
    // already new.
    frame->RefreshGeometry();
    if (owner_)
        owner_->FrameChanged(frame);
}

Frame* FrameGrid::CreateDefaultFrame(GridNode* node)
{
    node->CreateDefaultFrame();
    return node->GetFrame();
}

// Without a source node the target gets a default frame, while a source node without a frame gives
// null and leaves the target alone. If both have frames and there is an owner, the owner copies
// one onto the other; otherwise a frame is created from the source's.
Frame* FrameGrid::CopyCellContent(GridNode* source, GridNode* target)
{
    if (!source)
        return CreateDefaultFrame(target);
    if (!source->GetFrame())
        return nullptr;
    if (target->GetFrame() && owner_) {
        Frame* result = owner_->CopyContent(source->GetFrame(), target->GetFrame());
        // The copy may answer a different frame from the one the target held, so the node has to
        // take the result.
        target->SetFrame(result);
        return result;
    }
    target->CreateFrameFrom(source->GetFrame());
    return target->GetFrame();
}

// Does nothing unless both cells have a frame. Each frame keeps its content but lies in another
// rectangle afterwards, hence the two refreshes.
void FrameGrid::SwapCellContents(GridNode* a, GridNode* b)
{
    if (!a->GetFrame() || !b->GetFrame())
        return;
    a->SwapFrames(b);
    a->RefreshFrame();
    b->RefreshFrame();
}

void FrameGrid::RefreshAllFrames()
{
    GridFrameIterator frames(this);
    while (Frame* frame = frames.Next())
        RefreshFrame(frame);
}

namespace {

// Scale: every line of an axis at extent × position / old extent, truncating.
class ScalePlacement : public LinePlacement
{
public:
    ScalePlacement(const FrameGrid* grid, int32_t width, int32_t height)
        : grid_(grid), old_(grid->Extent()), width_(width), height_(height)
    {
    }
    int32_t PositionOf(const GridLine* line) const override
    {
        const bool horizontal = line->IsHorizontal();
        const int32_t oldExtent = horizontal ? old_.y : old_.x;
        const int32_t newExtent = horizontal ? height_ : width_;
        // From an extent of 0 nothing can be scaled: only the far border moves.
        if (oldExtent == 0)
            return line == (horizontal ? grid_->BottomBorder() : grid_->RightBorder()) ? newExtent : line->Position();
        // From a width of 200 to 300, a line at 75 goes to 112, as 112.5 is cut, and the right
        // border lands exactly on 300.
        return MulDivTruncating(newExtent, line->Position(), oldExtent);
    }

private:
    const FrameGrid* grid_;
    GridPoint old_;
    int32_t width_;
    int32_t height_;
};

// One axis of MoveEdges. The far amount is applied against the extent the near amount left, so
// that the two amounts of one axis add up.
class EdgePairMove
{
public:
    // A positive near amount pushes everything but the near border outwards, while a negative one
    // pulls lines toward 0 and stops them there. A positive far amount moves the far border alone;
    // a negative one draws a limit that lines beyond it fall back to. With an extent of 100, near
    // 30 and far -20, the limit is 110, so a line at 90 goes to 120 and back to 110.
    EdgePairMove(const GridLine* nearBorder, const GridLine* farBorder, int32_t nearAmount, int32_t farAmount)
        : near_(nearBorder), far_(farBorder)
    {
        const int64_t extent = farBorder->Position();
        // Neither amount may take away more than the whole extent.
        nearMove_ = std::max<int64_t>(nearAmount, -extent);
        farMove_ = std::max<int64_t>(farAmount, -extent);
        // Both amounts together would remove more than there is, so the excess is shared. With an
        // extent of 100, near -80 and far -60, the near move becomes -60 and the far move -40,
        // which together remove exactly 100.
        if (nearMove_ + farMove_ < -extent) {
            nearMove_ = -((extent - nearMove_ + farMove_) / 2);
            farMove_ = -(extent + nearMove_);
        }
        limit_ = NearStep(farBorder) + farMove_;
    }
    int32_t PositionOf(const GridLine* line) const
    {
        int64_t position = NearStep(line);
        if (farMove_ > 0 && line == far_)
            position += farMove_;
        else if (farMove_ < 0 && position > limit_)
            position = limit_;
        return static_cast<int32_t>(position);
    }

private:
    int64_t NearStep(const GridLine* line) const
    {
        if (nearMove_ > 0)
            return line == near_ ? line->Position() : line->Position() + nearMove_;
        if (nearMove_ < 0)
            return std::max<int64_t>(0, line->Position() + nearMove_);
        return line->Position();
    }

    const GridLine* near_;
    const GridLine* far_;
    int64_t nearMove_ = 0;
    int64_t farMove_ = 0;
    int64_t limit_ = 0;
};

class EdgesPlacement : public LinePlacement
{
public:
    EdgesPlacement(const FrameGrid* grid, int32_t top, int32_t bottom, int32_t left, int32_t right)
        : rows_(grid->TopBorder(), grid->BottomBorder(), top, bottom),
          columns_(grid->LeftBorder(), grid->RightBorder(), left, right)
    {
    }
    int32_t PositionOf(const GridLine* line) const override
    {
        return line->IsHorizontal() ? rows_.PositionOf(line) : columns_.PositionOf(line);
    }

private:
    EdgePairMove rows_;
    EdgePairMove columns_;
};

// Remap: each axis in three zones, before the near margin line, between the two margin lines and
// beyond the far one, each zone scaled on its own.
class RemapAxisPlacement
{
public:
    // The old margin positions are copied here, but PositionOf still reads the line it is asked
    // about, so the placement has to be used before lines move.
    RemapAxisPlacement(int32_t oldExtent, int32_t newExtent, int32_t newNear, int32_t newFar, const GridLine* nearLine,
                       const GridLine* farLine)
        : oldExtent_(oldExtent), newExtent_(newExtent), newNear_(newNear), newFar_(newFar), nearLine_(nearLine),
          farLine_(farLine), oldNear_(nearLine->Position()), oldFar_(farLine->Position())
    {
    }
    int32_t PositionOf(const GridLine* line) const
    {
        const int32_t position = line->Position();
        if (position <= oldNear_) {
            // The old near margin was zero, so the margin line lies at 0 together with others.
            // Just that line opens up to the new margin; scaling would divide by zero.
            if (oldNear_ == 0)
                return line == nearLine_ ? newNear_ : 0;
            return MulDivTruncating(newNear_, position, oldNear_);
        }
        if (position >= oldFar_) {
            // The same at the far side: lines at the old extent go to the new one, except for the
            // margin line.
            if (oldExtent_ == oldFar_)
                return line == farLine_ ? newFar_ : newExtent_;
            // Measured back from the far edge, so that the border lands exactly on the new extent.
            // With extents 100 and 200 and the far margin line going from 90 to 180, a line at 95
            // gives 20 * -5 / 10 = -10 and goes to 190.
            return MulDivTruncating(newExtent_ - newFar_, position - oldExtent_, oldExtent_ - oldFar_) + newExtent_;
        }
        // The position is strictly between the margin lines here, so the divisor is above 0. With
        // margin lines going from 10 and 90 to 30 and 180, a line at 50 gives 40 * 150 / 80 = 75
        // and goes to 105.
        return MulDivTruncating(position - oldNear_, newFar_ - newNear_, oldFar_ - oldNear_) + newNear_;
    }
    // A zero margin closes the cells between the paper's edge and the margin line.
    bool Fixed(const GridLine* line) const
    {
        const int32_t position = line->Position();
        // Lines reported here keep their position in OpenCellsPlacement, which would otherwise
        // force a unit of width back into the closed margin.
        return (newNear_ == 0 && position <= oldNear_) || (newFar_ == newExtent_ && position >= oldFar_);
    }

private:
    int32_t oldExtent_;
    int32_t newExtent_;
    int32_t newNear_;
    int32_t newFar_;
    const GridLine* nearLine_;
    const GridLine* farLine_;
    int32_t oldNear_;
    int32_t oldFar_;
};

class RemapPlacement : public LinePlacement
{
public:
    RemapPlacement(const FrameGrid* grid, int32_t newWidth, int32_t newHeight, int32_t newTopY, int32_t newBottomY,
                   int32_t newLeftX, int32_t newRightX, const GridLine* topLine, const GridLine* bottomLine,
                   const GridLine* leftLine, const GridLine* rightLine)
        : rows_(grid->Extent().y, newHeight, newTopY, newBottomY, topLine, bottomLine),
          columns_(grid->Extent().x, newWidth, newLeftX, newRightX, leftLine, rightLine)
    {
    }
    int32_t PositionOf(const GridLine* line) const override
    {
        return line->IsHorizontal() ? rows_.PositionOf(line) : columns_.PositionOf(line);
    }
    bool Fixed(const GridLine* line) const override
    {
        return line->IsHorizontal() ? rows_.Fixed(line) : columns_.Fixed(line);
    }

private:
    RemapAxisPlacement rows_;
    RemapAxisPlacement columns_;
};

// A placement that keeps the borders and the fixed lines where the given one puts them and moves
// other lines the least it takes for every cell to keep one unit of width and height, and for the
// lines crossing any line to stay in their order along it. When a chain of cells holds more cells
// than there are units between fixed lines, that axis keeps the given placement.
class OpenCellsPlacement : public LinePlacement
{
public:
    // Computes the positions up front, so PositionOf is a plain lookup and the given placement is
    // not needed afterwards. Lines are numbered, and the conditions between them are kept as edges
    // between those numbers.
    OpenCellsPlacement(const FrameGrid* grid, const LinePlacement& given)
    {
        GridLineIterator walk(grid);
        while (GridLine* line = walk.Next()) {
            index_[line] = lines_.size();
            lines_.push_back(line);
            positions_.push_back(given.PositionOf(line));
            fixed_.push_back(grid->IsBorder(line) || given.Fixed(line));
        }
        // The given positions already leave the cells open, and they are stored above, so nothing
        // needs adjusting.
        if (grid->CellsStayOpen(given))
            return;
        // Edges from a line to one that must lie at least `gap` further on.
        std::vector<std::vector<Edge>> after(lines_.size());
        std::vector<std::vector<Edge>> before(lines_.size());
        auto link = [&](const GridLine* from, const GridLine* to, int32_t gap) {
            // An edge from a line to itself would count as a circle. Between two fixed lines
            // nothing can be adjusted, and a margin closed on purpose must not make the whole axis
            // fail.
            if (from == to || (fixed_[index_[from]] && fixed_[index_[to]]))
                return;
            after[index_[from]].push_back(Edge{index_[to], gap});
            before[index_[to]].push_back(Edge{index_[from], gap});
        };
        // Neighbouring crossings along a line may share a position but must not change places,
        // hence the gap of 0. The cells below ask for a gap of 1.
        for (const GridLine* line : lines_) {
            const int along = line->Orientation();
            for (GridNode* node = line->First(); node && node != line->Last(); node = node->NextOn(along))
                link(node->LineOf(1 - along), node->NextOn(along)->LineOf(1 - along), 0);
        }
        GridCellIterator cells(grid);
        while (GridNode* cell = cells.Next()) {
            GridLine *top, *bottom, *left, *right;
            cell->CellLines(&top, &bottom, &left, &right);
            if (top && bottom)
                link(top, bottom, 1);
            if (left && right)
                link(left, right, 1);
        }
        // Edges connect parallel lines only, so the two axes are independent, and one can be
        // opened when the other has no room.
        OpenAxis(grid->RightBorder(), after, before);
        OpenAxis(grid->BottomBorder(), after, before);
    }
    int32_t PositionOf(const GridLine* line) const override { return positions_[index_.at(line)]; }

private:
    struct Edge
    {
        size_t line;
        int32_t gap;
    };

    // Runs backwards to find how far out each line may lie, then forwards to place them. With four
    // lines one cell apart, given at 0, 0, 0 and 3 and the outer two fixed, the inner limits are 1
    // and 2 and the result is 0, 1, 2, 3. With the far border at 2 the first line's limit would be
    // -1, and the axis keeps the given positions.
    void OpenAxis(const GridLine* farBorder, const std::vector<std::vector<Edge>>& after,
                  const std::vector<std::vector<Edge>>& before)
    {
        std::vector<size_t> order;
        for (size_t n = 0; n < lines_.size(); ++n) {
            if (lines_[n]->Orientation() == farBorder->Orientation())
                order.push_back(n);
        }
        // The lines as they lie now; lines at one position in the order their edges give, as
        // where two lines meet a crossing line at one point, the one after it on that line is
        // placed no nearer than the one before.
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return lines_[a]->Position() < lines_[b]->Position(); });
        if (!OrderByEdges(&order, after, before))
            return;
        // The farthest each line may go with room left for the cells beyond it.
        std::vector<int64_t> most(lines_.size(), positions_[index_.at(farBorder)]);
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            int64_t limit = most[*it];
            for (const Edge& edge : after[*it])
                limit = std::min(limit, most[edge.line] - edge.gap);
            // A fixed line would have to move to make room. No position has been changed yet, so
            // returning here leaves the given placement intact.
            if (fixed_[*it] && limit < positions_[*it])
                return;
            most[*it] = fixed_[*it] ? positions_[*it] : limit;
        }
        for (size_t n : order) {
            if (fixed_[n])
                continue;
            // Starts from the given position, drawn in to the limit, and moves out just as far as
            // the lines before it require. Those lines respect limits that already include the
            // gap, so this step does not push the line past its own limit.
            int64_t position = std::min<int64_t>(positions_[n], most[n]);
            for (const Edge& edge : before[n])
                position = std::max<int64_t>(position, positions_[edge.line] + edge.gap);
            positions_[n] = static_cast<int32_t>(position);
        }
    }

    // Puts the lines in an order in which every edge runs from an earlier line to a later one,
    // keeping the given order where the edges leave it free; false when the edges run in a
    // circle.
    static bool OrderByEdges(std::vector<size_t>* order, const std::vector<std::vector<Edge>>& after,
                             const std::vector<std::vector<Edge>>& before)
    {
        // Both lists are indexed by line number and sized for all lines, though just the entries
        // of this axis are filled.
        std::vector<size_t> rank(after.size());
        std::vector<size_t> waiting(after.size());
        // Holds ranks in the given order rather than line numbers, smallest first; so among the
        // lines that are free to go next, the one that came earlier is taken.
        std::priority_queue<size_t, std::vector<size_t>, std::greater<size_t>> ready;
        for (size_t n = 0; n < order->size(); ++n) {
            rank[(*order)[n]] = n;
            waiting[(*order)[n]] = before[(*order)[n]].size();
            if (waiting[(*order)[n]] == 0)
                ready.push(n);
        }
        std::vector<size_t> sorted;
        while (!ready.empty()) {
            const size_t line = (*order)[ready.top()];
            ready.pop();
            sorted.push_back(line);
            // Two lines can be linked more than once. Each link was entered in both lists, so the
            // count still comes down to exactly zero.
            for (const Edge& edge : after[line])
                if (--waiting[edge.line] == 0)
                    ready.push(rank[edge.line]);
        }
        // Lines in a circle never reach a count of zero and are missing here. The caller's order
        // is left as it was.
        if (sorted.size() != order->size())
            return false;
        *order = sorted;
        return true;
    }

    std::vector<const GridLine*> lines_;
    std::vector<int32_t> positions_;
    std::vector<bool> fixed_;
    std::unordered_map<const GridLine*, size_t> index_;
};

}  // namespace

void FrameGrid::PlaceLines(const LinePlacement& placement)
{
    // Every position is asked for before any changes: a placement reads the lines as they are.
    std::vector<int32_t> positions;
    for (GridLine* line = firstLine_; line; line = line->Next())
        positions.push_back(placement.PositionOf(line));
    size_t n = 0;
    // Walks the same unchanged list, so the nth position belongs to the nth line. Neither the
    // owner nor the frames are told; that is left to the caller.
    for (GridLine* line = firstLine_; line; line = line->Next())
        line->position_ = positions[n++];
}

// Asks whether each cell would keep at least one unit of height and width, without moving
// anything. A top and bottom line both placed at 40 give false. Cells without all four lines are
// passed over.
bool FrameGrid::CellsStayOpen(const LinePlacement& placement) const
{
    GridCellIterator cells(this);
    while (GridNode* cell = cells.Next()) {
        GridLine *top, *bottom, *left, *right;
        cell->CellLines(&top, &bottom, &left, &right);
        if (!top || !bottom || !left || !right)
            continue;
        if (placement.PositionOf(bottom) <= placement.PositionOf(top) ||
            placement.PositionOf(right) <= placement.PositionOf(left))
            return false;
    }
    return true;
}

bool FrameGrid::AllCellsOpen() const
{
    class AsTheyLie : public LinePlacement
    {
    public:
        int32_t PositionOf(const GridLine* line) const override { return line->Position(); }
    };
    return CellsStayOpen(AsTheyLie());
}

// Tests the plain edge placement, the same one that MoveEdges stores, without any correction that
// opens cells.
bool FrameGrid::MoveEdgesKeepsCellsOpen(int32_t top, int32_t bottom, int32_t left, int32_t right) const
{
    return CellsStayOpen(EdgesPlacement(this, top, bottom, left, right));
}

// Tests plain scaling alone. From a width of 100 to 10, a line at 5 goes to 0 and closes the cell
// before it, so the answer is false even where Scale could make room by moving the line to 1.
bool FrameGrid::ScaleKeepsCellsOpen(int32_t width, int32_t height) const
{
    return CellsStayOpen(ScalePlacement(this, width, height));
}

// Tests the placement that Scale really uses, so false means there are cells that would be closed
// even after the adjustment.
bool FrameGrid::ScaleLeavesCellsOpen(int32_t width, int32_t height) const
{
    return CellsStayOpen(OpenCellsPlacement(this, ScalePlacement(this, width, height)));
}

void FrameGrid::Scale(int32_t width, int32_t height)
{
    const GridPoint extent = Extent();
    // At an unchanged size neither the owner nor the frames are notified.
    if (extent.x == width && extent.y == height)
        return;
    PlaceLines(OpenCellsPlacement(this, ScalePlacement(this, width, height)));
    // The owner hears of the new size before the frames are refreshed, as each refresh calls it
    // again for the frame.
    GridResized();
    RefreshAllFrames();
}

// Moves the lines at or beyond a position. With from 40 and amount 10, lines at 40 and 60 go to 50
// and 70, while one at 30 stays. The amount is not compared with neighbouring lines or the far
// border, so the caller has to choose one that keeps the lines in order.
void FrameGrid::ShiftLines(int orientation, int32_t from, int32_t amount, bool farBorderToo)
{
    GridLine* farBorder = FarBorder(orientation);
    for (GridLine* line = firstLine_; line; line = line->Next()) {
        if (line->Orientation() != orientation || line->position_ < from)
            continue;
        if (line == farBorder && !farBorderToo)
            continue;
        line->position_ += amount;
    }
}

void FrameGrid::ShiftVerticalLines(int32_t x, int32_t amount)
{
    // The far border stays where it is, so the extent is unchanged and GridResized is not called.
    ShiftLines(kVertical, x, amount, false);
    RefreshAllFrames();
}

void FrameGrid::ShiftHorizontalLines(int32_t y, int32_t amount)
{
    ShiftLines(kHorizontal, y, amount, false);
    RefreshAllFrames();
}

// Moves the left and right borders along with the rest. Cell widths stay the same, but the extent
// is read from the right border, so this counts as a resize.
void FrameGrid::ShiftAllVertical(int32_t amount)
{
    for (GridLine* line = firstLine_; line; line = line->Next()) {
        if (line->Orientation() == kVertical)
            line->position_ += amount;
    }
    GridResized();
    RefreshAllFrames();
}

void FrameGrid::ShiftAllHorizontal(int32_t amount)
{
    for (GridLine* line = firstLine_; line; line = line->Next()) {
        if (line->Orientation() == kHorizontal)
            line->position_ += amount;
    }
    GridResized();
    RefreshAllFrames();
}

// Cells may close under large negative amounts; MoveEdgesKeepsCellsOpen answers that beforehand
// for the same arguments.
void FrameGrid::MoveEdges(int32_t top, int32_t bottom, int32_t left, int32_t right)
{
    PlaceLines(EdgesPlacement(this, top, bottom, left, right));
    GridResized();
    RefreshAllFrames();
}

void FrameGrid::Remap(int32_t newWidth, int32_t newHeight, int32_t newTopY, int32_t newBottomY, int32_t newLeftX,
                      int32_t newRightX, GridLine* topLine, GridLine* bottomLine, GridLine* leftLine,
                      GridLine* rightLine)
{
    // The zones are defined by these four lines, so with one missing the grid stays as it is.
    if (!topLine || !bottomLine || !leftLine || !rightLine)
        return;
    // The remapped positions are worked out inside the constructor, so the inner temporary only
    // has to last for this statement.
    PlaceLines(OpenCellsPlacement(this, RemapPlacement(this, newWidth, newHeight, newTopY, newBottomY, newLeftX,
                                                      newRightX, topLine, bottomLine, leftLine, rightLine)));
    GridResized();
    RefreshAllFrames();
}

void FrameGrid::SetCellMarks(int flag)
{
    GridNodeIterator nodes(this);
    while (GridNode* node = nodes.Next())
        node->SetCellMark(flag);
}
