/*
 * Keeps a grid line as a chain of nodes from first_ to last_, in which a node can also belong to
 * one perpendicular line. A node's arms on an orientation are 1 where that line passes through, 2
 * where it starts and 4 where it ends, and this decides whether a node goes or stays. Delete takes
 * along the perpendicular lines that start or end between its ends, with deleting_ stopping the
 * recursion, and CanDelete follows the same paths beforehand with checking_. Cutting, splitting,
 * extending and joining must keep arms, links, line pointers and both ends in step.
 */
#include "document/GridLine.h"

#include "document/FrameGrid.h"
#include "document/GridNode.h"
#include "foundation/PointerList.h"

// The orientation must be 0 or 1, since the methods get the other one as 1 - orientation_. The
// line has no nodes until its ends are set.
GridLine::GridLine(FrameGrid* grid, int32_t orientation, int32_t position)
    : orientation_(orientation), position_(position), grid_(grid)
{
}

GridLine* GridLine::StartLine() const
{
    return first_ ? first_->LineOf(1 - orientation_) : nullptr;
}

GridLine* GridLine::EndLine() const
{
    return last_ ? last_->LineOf(1 - orientation_) : nullptr;
}

GridNode* GridLine::CrossingWith(const GridLine* perpendicular) const
{
    // A node whose perpendicular line was cleared would otherwise match null.
    if (!perpendicular)
        return nullptr;
    for (GridNode* node = first_; node; node = node->NextOn(orientation_)) {
        if (node->LineOf(1 - orientation_) == perpendicular)
            return node;
        if (node == last_)
            break;
    }
    return nullptr;
}

bool GridLine::Contains(const GridNode* node) const
{
    return node && node->LineOf(orientation_) == this;
}

void GridLine::Unlist()
{
    if (grid_)
        grid_->UnlinkLine(this);
}

// A node between the two ends: where a perpendicular line passes through, the cells on both
// sides merge and the one before keeps its frame; where one starts or ends, that line goes too,
// taking the node with it.
void GridLine::DeleteInnerNode(GridNode* node)
{
    const int across = 1 - orientation_;
    if (node->ArmsOn(across) == 1 || !node->LineOf(across)) {
        // Looked up while the node is still in its chains; that cell then takes in the space of
        // the one that goes.
        GridNode* before = node->CellBeforeLine(orientation_);
        node->Remove();
        if (before)
            before->RefreshFrame();
    } else {
        // Seen from that line, this node is an end which the present line passes through, so its
        // DeleteFirstNode or DeleteLastNode removes the node.
        node->LineOf(across)->Delete();
    }
}

void GridLine::DeleteFirstNode(GridNode* node)
{
    const int across = 1 - orientation_;
    GridNode* before = node->CellBeforeLine(orientation_);
    if (node->ArmsOn(across) == 1 || !node->LineOf(across)) {
        node->Remove();
        if (before)
            before->RefreshFrame();
    } else {
        // At a corner the perpendicular line still needs the node, so the node only forgets this
        // line.
        node->ClearLineOf(orientation_);
    }
}

void GridLine::DeleteLastNode(GridNode* node)
{
    const int across = 1 - orientation_;
    // A perpendicular line cleared by ForgetKeptNodes counts as none, so a node that an inner
    // deletion left for this one is removed here.
    if (node->ArmsOn(across) != 1 && node->LineOf(across))
        node->ClearLineOf(orientation_);
    else
        node->Remove();
}

// Empties the chain strictly between the two nodes, which both stay. The anchor moves on only past
// nodes that are left standing: with from, A, B, to and nothing left standing, the rounds meet A,
// then B, then to.
void GridLine::DeleteNodesBetween(GridNode* from, GridNode* to)
{
    const int across = 1 - orientation_;
    GridNode* kept = from;
    for (;;) {
        // Read again from the anchor each round, because deleting a node can take a whole
        // perpendicular line and further nodes with it.
        GridNode* node = kept->NextOn(orientation_);
        if (!node || node == to)
            break;
        GridLine* perpendicular = node->LineOf(across);
        if (node->ArmsOn(across) != 1 && perpendicular && perpendicular->deleting_) {
            // That line's own deletion, further out, removes the node once this line is gone.
            kept = node;
            continue;
        }
        DeleteInnerNode(node);
        // A damaged chain whose node survived its own deletion would loop for ever.
        if (kept->NextOn(orientation_) == node)
            break;
    }
}

// Nodes left for the deletion of a line further out forget this line, which is going.
void GridLine::ForgetKeptNodes(GridNode* from, GridNode* to)
{
    GridNode* node = from->NextOn(orientation_);
    while (node && node != to) {
        GridNode* next = node->NextOn(orientation_);
        node->ClearLineOf(orientation_);
        node = next;
    }
}

// Frees the line itself, so no caller may touch it afterwards. Other lines can go with it, so a
// walk over the grid's line list has to begin again after a deletion.
void GridLine::Delete()
{
    if (!first_ && !last_) {
        Unlist();
        delete this;
        return;
    }
    // Four lines can form a pinwheel, each ending on the inside of the next. Deleting one then
    // deletes the other three in turn, and the last of them meets the end of this line; the mark
    // makes it leave that node alone instead of deleting this line a second time.
    deleting_ = true;
    GridNode* first = first_;
    GridNode* last = last_;
    if (first && last) {
        DeleteNodesBetween(first, last);
        ForgetKeptNodes(first, last);
        // The ends go last, since the walks between them start and stop at these nodes.
        DeleteFirstNode(first);
        DeleteLastNode(last);
    }
    first_ = last_ = nullptr;
    Unlist();
    delete this;
}

namespace {

// A frame the deletion takes away: whether it may go on its own, noted for the caller's check of
// the frames that go together.
bool FrameMayGo(const GridNode* node, std::vector<const GridNode*>* going)
{
    // Noted before the answer is known, so the list also holds the cell whose frame refuses.
    if (going && node->GetFrame())
        going->push_back(node);
    return node->CanDeleteFrame();
}

} // namespace

// Mirrors DeleteInnerNode: either the node's own frame goes, or the whole perpendicular line does
// and has to agree.
bool GridLine::CanDeleteNode(const GridNode* node, std::vector<const GridNode*>* going) const
{
    const int across = 1 - orientation_;
    GridLine* perpendicular = node->LineOf(across);
    if (node->ArmsOn(across) == 1 || !perpendicular)
        return FrameMayGo(node, going);
    // A line whose check is running already answers for its own nodes.
    if (perpendicular->checking_)
        return true;
    return perpendicular->CanDelete(going);
}

bool GridLine::CanDeleteFirstNode(std::vector<const GridNode*>* going) const
{
    const int across = 1 - orientation_;
    if (first_->ArmsOn(across) == 1 || !first_->LineOf(across))
        return FrameMayGo(first_, going);
    // A corner node survives the deletion, so its frame has no say.
    return true;
}

bool GridLine::CanDeleteLastNode(std::vector<const GridNode*>* going) const
{
    const int across = 1 - orientation_;
    if (last_->ArmsOn(across) != 1 && last_->LineOf(across))
        return true;
    return FrameMayGo(last_, going);
}

// Changes nothing in the grid. The check stops at the first refusal, so the list in going is
// complete only when the answer is true.
bool GridLine::CanDelete(std::vector<const GridNode*>* going) const
{
    if (!first_ || !last_)
        return true;
    checking_ = true;
    bool allowed = true;
    for (GridNode* node = first_->NextOn(orientation_); allowed && node && node != last_;
         node = node->NextOn(orientation_))
        allowed = CanDeleteNode(node, going);
    allowed = allowed && CanDeleteFirstNode(going) && CanDeleteLastNode(going);
    // The mark covers only checks still running. A line reached by two separate branches is
    // therefore checked twice, and its cells can stand in going twice.
    checking_ = false;
    return allowed;
}

// Tells whether deleting the nodes between from and to would also delete one of the given lines.
// It spreads from line to line: if L starts between the two nodes and M starts on the inside of L,
// both L and M are compared with the given lines.
bool GridLine::DeletionReaches(const GridNode* from, const GridNode* to, const GridLine* const* lines,
                               int count) const
{
    PointerList pending;
    PointerList seen;
    const int across = 1 - orientation_;
    for (GridNode* node = from->NextOn(orientation_); node && node != to; node = node->NextOn(orientation_)) {
        if (node->ArmsOn(across) != 1 && node->LineOf(across))
            pending.Append(node->LineOf(across));
    }
    while (GridLine* line = static_cast<GridLine*>(pending.PopFront())) {
        if (seen.IndexOf(line) > 0)
            continue;
        seen.Append(line);
        for (int i = 0; i < count; ++i) {
            if (line == lines[i])
                return true;
        }
        if (!line->first_ || !line->last_)
            continue;
        const int lineAcross = 1 - line->orientation_;
        for (GridNode* node = line->first_->NextOn(line->orientation_); node && node != line->last_;
             node = node->NextOn(line->orientation_)) {
            if (node->ArmsOn(lineAcross) != 1 && node->LineOf(lineAcross))
                pending.Append(node->LineOf(lineAcross));
        }
    }
    return false;
}

// Drops the part before endCrossing and keeps this object for the rest. The deletion must not take
// the line through endCrossing, since that node is used afterwards; DeletionReaches can answer
// this in advance.
void GridLine::CutStart(GridNode* endCrossing)
{
    GridNode* first = first_;
    DeleteNodesBetween(first, endCrossing);
    DeleteFirstNode(first);
    endCrossing->MakeStartOn(orientation_);
    first_ = endCrossing;
}

// The start crossing becomes the line's last node; the cell before the segment after it grows
// over the cell that goes.
void GridLine::MakeLastAt(GridNode* node)
{
    GridNode* before = node->CellBeforeLine(orientation_);
    node->MakeEndOn(orientation_);
    last_ = node;
    if (before)
        before->RefreshFrame();
}

void GridLine::CutEnd(GridNode* startCrossing)
{
    // Kept aside because MakeLastAt overwrites last_ before the old end is disposed of.
    GridNode* last = last_;
    DeleteNodesBetween(startCrossing, last);
    MakeLastAt(startCrossing);
    DeleteLastNode(last);
}

// A new line of this orientation and position from the node to this line's last node, which
// carries every node from there on.
GridLine* GridLine::NewLineFrom(GridNode* node)
{
    GridLine* line = grid_->NewLine(orientation_, position_);
    line->first_ = node;
    line->last_ = last_;
    // Until the caller gives this line a new last node, as SplitAt and CutMiddle do, both lines
    // name the same one.
    for (GridNode* moving = node; moving; moving = moving->NextOn(orientation_)) {
        moving->SetLineOf(orientation_, line);
        if (moving == last_)
            break;
    }
    return line;
}

// Takes out the part between the crossings; this line keeps the part before it and the part after
// it is returned. With nodes at 0, 10, 20 and 30 and a cut from 10 to 20, this line runs from 0 to
// 10 and the new one from 20 to 30.
GridLine* GridLine::CutMiddle(GridNode* startCrossing, GridNode* endCrossing)
{
    DeleteNodesBetween(startCrossing, endCrossing);
    // Has to come before MakeLastAt, because the new line takes its end from the old last_.
    GridLine* line = NewLineFrom(endCrossing);
    endCrossing->MakeStartOn(orientation_);
    MakeLastAt(startCrossing);
    return line;
}

void GridLine::MoveTo(int32_t position)
{
    position_ = position;
    if (!first_ || !last_)
        return;
    // A horizontal line moves up or down, so its end nodes may change places in the vertical
    // chains they lie on; for a vertical line it is the other way round.
    if (orientation_ == kHorizontal) {
        first_->ResortVertical();
        last_->ResortVertical();
    } else {
        first_->ResortHorizontal();
        last_->ResortHorizontal();
    }
    for (GridNode* node = first_; node && node != last_; node = node->NextOn(orientation_))
        node->RefreshSegmentCellsOn(orientation_);
}

void GridLine::SetKind(uint16_t kind)
{
    // A node holds the kind of the segment that begins at it, so the last node is left out.
    for (GridNode* node = first_; node && node != last_; node = node->NextOn(orientation_))
        node->SetKindOn(orientation_, kind);
}

// Does nothing unless both nodes are on this line. The first must come before the second, or the
// kind runs on to the end of the chain.
void GridLine::SetSegmentKind(GridNode* from, GridNode* to, uint16_t kind)
{
    if (!Contains(from) || !Contains(to))
        return;
    for (GridNode* node = from; node && node != to; node = node->NextOn(orientation_))
        node->SetKindOn(orientation_, kind);
}

// Works only where both lines pass through the node, and returns null elsewhere. Split at 10, a
// line with nodes at 0, 10 and 20 keeps 0 to 10 and returns 10 to 20, with two nodes now at the
// point 10: a new end node and the old one as the start of the piece.
GridLine* GridLine::SplitAt(GridNode* node)
{
    if (!Contains(node) || node->Arms() != (GridNode::kVerticalThrough | GridNode::kHorizontalThrough))
        return nullptr;
    const int across = 1 - orientation_;
    // Read before MakeStartOn turns the node into a start with nothing of this line before it.
    GridNode* previous = node->PreviousOn(orientation_);
    GridLine* piece = NewLineFrom(node);
    node->MakeStartOn(orientation_);
    GridNode* end = orientation_ == kHorizontal ? GridNode::EndHorizontal(this, node->LineOf(across), previous)
                                                : GridNode::EndVertical(this, node->LineOf(across), previous);
    // The end node lies directly before the start node of the piece, at the same point.
    end->UnlinkOn(across);
    end->LinkOn(across, node->PreviousOn(across), node);
    // The perpendicular line now has a segment of no length between the two nodes, which continues
    // the kind of the segment before it.
    end->StoreKindOn(across, end->PreviousOn(across) ? end->PreviousOn(across)->KindOn(across) : 0);
    last_ = end;
    return piece;
}

// The new border's two nodes become the first nodes of the two perpendicular borders; the old
// corners turn into T nodes below (right of) them.
GridLine* GridLine::InsertBorderBefore(int32_t amount, uint16_t kind)
{
    const int across = 1 - orientation_;
    // Starts at minus the amount so that the shift below brings it to 0: with 300, the new border
    // goes from -300 to 0 and an old border at 0 goes to 300.
    GridLine* border = grid_->NewLine(orientation_, -amount);
    GridNode* oldFirst = first_;
    GridNode* oldLast = last_;
    GridLine* nearSide = oldFirst->LineOf(across);
    GridLine* farSide = oldLast->LineOf(across);

    GridNode* first = GridNode::Bare(border);
    GridNode* last = GridNode::Bare(border);
    first->LinkOn(orientation_, nullptr, last);
    border->first_ = first;
    border->last_ = last;

    first->SetLineOf(across, nearSide);
    first->SetArmsOn(across, 2);
    first->SetArmsOn(orientation_, 2);
    first->LinkOn(across, nullptr, oldFirst);
    first->StoreKindOn(GridLine::kVertical, oldFirst->KindOn(GridLine::kVertical));
    first->StoreKindOn(GridLine::kHorizontal, oldFirst->KindOn(GridLine::kHorizontal));
    // The perpendicular border used to start here and now passes through.
    oldFirst->SetArmsOn(across, 1);
    nearSide->first_ = first;

    last->SetLineOf(across, farSide);
    last->SetArmsOn(across, 2);
    last->SetArmsOn(orientation_, 4);
    last->LinkOn(across, nullptr, oldLast);
    last->StoreKindOn(GridLine::kVertical, oldLast->KindOn(GridLine::kVertical));
    last->StoreKindOn(GridLine::kHorizontal, oldLast->KindOn(GridLine::kHorizontal));
    oldLast->SetArmsOn(across, 1);
    farSide->first_ = last;

    if (orientation_ == kHorizontal)
        grid_->ShiftAllHorizontal(amount);
    else
        grid_->ShiftAllVertical(amount);
    // The given kind goes to this line, now inside the grid; the new border has taken over the
    // kind of this line's first segment.
    SetKind(kind);
    return border;
}

GridLine* GridLine::InsertTopBorder(int32_t height, uint16_t kind)
{
    return InsertBorderBefore(height, kind);
}

GridLine* GridLine::InsertLeftBorder(int32_t width, uint16_t kind)
{
    return InsertBorderBefore(width, kind);
}

namespace {

// Places an extension node on the perpendicular line before the first node beyond this line's
// position, taking over the kind of the segment it lands on.
void PlaceOnPerpendicular(GridNode* node, GridLine* perpendicular, int32_t position)
{
    const int along = perpendicular->Orientation();
    // The search begins after the first node and falls back to the last, so the new node never
    // becomes an end of the perpendicular line. With nodes at 0, 10, 20 and 30 and position 10, it
    // lands between 10 and 20.
    GridNode* after = perpendicular->First()->NextOn(along);
    while (after && after != perpendicular->Last() && after->PositionOf(1 - along) <= position)
        after = after->NextOn(along);
    if (!after)
        after = perpendicular->Last();
    node->SetLineOf(along, perpendicular);
    node->LinkOn(along, after->PreviousOn(along), after);
    GridNode* previous = node->PreviousOn(along);
    node->StoreKindOn(along, previous ? previous->KindOn(along) : 0);
}

}  // namespace

// Adds just one node, on the given line, so no other line may cross the gap between it and the old
// first node.
void GridLine::ExtendStart(GridLine* perpendicular)
{
    GridNode* oldFirst = first_;
    GridNode* node = GridNode::Bare(this);
    node->LinkOn(orientation_, nullptr, oldFirst);
    first_ = node;
    node->SetArmsOn(orientation_, 2);
    node->SetArmsOn(1 - orientation_, 1);
    PlaceOnPerpendicular(node, perpendicular, position_);
    // The old start becomes a point the line passes through, and the new segment takes the kind of
    // the one after it.
    oldFirst->SetArmsOn(orientation_, 1);
    node->SetKindOn(orientation_, oldFirst->KindOn(orientation_));
}

void GridLine::ExtendEnd(GridLine* perpendicular)
{
    GridNode* oldLast = last_;
    GridNode* node = GridNode::Bare(this);
    node->LinkOn(orientation_, oldLast, nullptr);
    last_ = node;
    node->SetArmsOn(orientation_, 4);
    node->SetArmsOn(1 - orientation_, 1);
    PlaceOnPerpendicular(node, perpendicular, position_);
    oldLast->SetArmsOn(orientation_, 1);
    GridNode* previous = oldLast->PreviousOn(orientation_);
    // The old end now begins a segment and needs a kind for it: that of the segment before, or 0
    // if there is none.
    oldLast->SetKindOn(orientation_, previous ? previous->KindOn(orientation_) : 0);
}

void GridLine::ExtendStartUp(GridLine* horizontal)
{
    ExtendStart(horizontal);
}

void GridLine::ExtendEndDown(GridLine* horizontal)
{
    ExtendEnd(horizontal);
}

void GridLine::ExtendStartLeft(GridLine* vertical)
{
    ExtendStart(vertical);
}

void GridLine::ExtendEndRight(GridLine* vertical)
{
    ExtendEnd(vertical);
}

// Appends the line that begins at start, which must lie where this line ends. The nodes after
// start change over to this line, while start itself is absorbed into last_ and removed.
void GridLine::Join(GridNode* start)
{
    GridLine* other = start->LineOf(orientation_);
    GridNode* otherLast = other->last_;
    for (GridNode* node = start->NextOn(orientation_); node; node = node->NextOn(orientation_)) {
        node->SetLineOf(orientation_, this);
        if (node == otherLast)
            break;
    }
    if (orientation_ == kVertical)
        last_->AbsorbVertical(start);
    else
        last_->AbsorbHorizontal(start);
    last_ = otherLast;
    // Without ends, Delete only unlists and frees the line; otherwise it would take down the nodes
    // that have just changed over.
    other->first_ = other->last_ = nullptr;
    other->Delete();
    // One of these pointers still names the freed line, so both are cleared before Remove.
    start->ClearVerticalLine();
    start->ClearHorizontalLine();
    start->Remove();
}

void GridLine::JoinVertical(GridNode* start)
{
    Join(start);
}

void GridLine::JoinHorizontal(GridNode* start)
{
    Join(start);
}

void GridLine::OrderCoincident(GridNode* first, GridNode* second)
{
    if (!Contains(first) || !Contains(second) || first == second)
        return;
    // The line's own ends never move.
    if (first == first_ || first == last_ || second == first_ || second == last_)
        return;
    // Only nodes at the very same point can trade places without putting the chain out of order.
    if (first->X() != second->X() || first->Y() != second->Y())
        return;
    if (IsHorizontal())
        first->PlaceRight(second);
    else
        first->PlaceBelow(second);
}
