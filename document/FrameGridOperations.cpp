// The frame grid's operations on rectangles of cells: isolating, clearing and combining a range,
// inserting and deleting strips of cells, and making rows or columns equally high or wide.

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "document/CellRange.h"
#include "document/FrameGrid.h"
#include "document/RangeLineIterator.h"
#include "foundation/PointerList.h"

namespace {

constexpr int kVertical = GridLine::kVertical;
constexpr int kHorizontal = GridLine::kHorizontal;

GridLine* NearLine(const CellRange* range, int orientation)
{
    return orientation == kHorizontal ? range->top : range->left;
}

GridLine* FarLine(const CellRange* range, int orientation)
{
    return orientation == kHorizontal ? range->bottom : range->right;
}

void SetNearLine(CellRange* range, int orientation, GridLine* line)
{
    (orientation == kHorizontal ? range->top : range->left) = line;
}

void SetFarLine(CellRange* range, int orientation, GridLine* line)
{
    (orientation == kHorizontal ? range->bottom : range->right) = line;
}

void SplitEach(PointerList& lines, GridLine* first, GridLine* second)
{
    PointerListIterator walk(lines);
    while (GridLine* line = static_cast<GridLine*>(walk.Next())) {
        GridLine* piece = line;
        if (first)
            piece = line->SplitAt(line->CrossingWith(first));
        if (piece && second)
            piece->SplitAt(piece->CrossingWith(second));
    }
}

}  // namespace

void FrameGrid::IsolateRange(CellRange* range)
{
    if (!range->IsValid())
        return;
    StructureChanging();
    // Per orientation: lines crossing both sides, only the near side, only the far side.
    PointerList crossing[2][3];
    for (GridLine* line = firstLine_; line; line = line->Next()) {
        const int orientation = line->Orientation();
        const int32_t position = line->Position();
        if (!(NearLine(range, orientation)->Position() < position && position < FarLine(range, orientation)->Position()))
            continue;
        const int32_t nearSide = NearLine(range, 1 - orientation)->Position();
        const int32_t farSide = FarLine(range, 1 - orientation)->Position();
        const int32_t start = line->StartLine()->Position();
        const int32_t end = line->EndLine()->Position();
        if (start < nearSide && end > farSide)
            crossing[orientation][0].Append(line);
        else if (start < nearSide && end <= farSide)
            crossing[orientation][1].Append(line);
        else if (start >= nearSide && end > farSide)
            crossing[orientation][2].Append(line);
    }
    for (int orientation : {kHorizontal, kVertical}) {
        GridLine* nearSide = NearLine(range, 1 - orientation);
        GridLine* farSide = FarLine(range, 1 - orientation);
        SplitEach(crossing[orientation][0], nearSide, farSide);
        SplitEach(crossing[orientation][1], nearSide, nullptr);
        SplitEach(crossing[orientation][2], nullptr, farSide);
    }
}

void FrameGrid::DeleteLinesInside(CellRange* range, int orientationMask)
{
    bool deleted = true;
    while (deleted) {
        deleted = false;
        for (GridLine* line = firstLine_; line; line = line->Next()) {
            if ((orientationMask & (1 << line->Orientation())) && range->HoldsLine(line)) {
                line->Delete();
                deleted = true;
                break;
            }
        }
    }
}

// A join frees the line that starts at the meeting point and keeps every other node, so a line's
// last node outlives it: the range's lines are found again through their last nodes.
void FrameGrid::MergeCollinearLinesKeeping(CellRange* range)
{
    struct Side
    {
        GridLine** line;
        int orientation;
        GridNode* end;
    };
    Side sides[4] = {{&range->top, kHorizontal, nullptr},
                     {&range->bottom, kHorizontal, nullptr},
                     {&range->left, kVertical, nullptr},
                     {&range->right, kVertical, nullptr}};
    for (Side& side : sides)
        side.end = *side.line ? (*side.line)->Last() : nullptr;
    MergeCollinearLines();
    for (const Side& side : sides) {
        if (side.end)
            *side.line = side.end->LineOf(side.orientation);
    }
}

void FrameGrid::ClearRange(CellRange* range)
{
    if (!range->IsValid())
        return;
    IsolateRange(range);
    DeleteLinesInside(range, (1 << kVertical) | (1 << kHorizontal));
    MergeCollinearLinesKeeping(range);
}

// Clearing first and then deleting the lines of the chosen orientations leaves nothing more to
// delete; so the range is isolated and its lines deleted once, and lines are joined at the end.
void FrameGrid::CombineRange(CellRange* range, int horizontal, int vertical)
{
    if (!range->IsValid())
        return;
    IsolateRange(range);
    DeleteLinesInside(range, (horizontal ? 1 << kHorizontal : 0) | (vertical ? 1 << kVertical : 0));
    MergeCollinearLinesKeeping(range);
}

GridLine* FrameGrid::InsertTopStrip(int32_t height, uint16_t kind)
{
    StructureChanging();
    top_ = top_->InsertTopBorder(height, kind);
    return top_;
}

GridLine* FrameGrid::InsertLeftStrip(int32_t width, uint16_t kind)
{
    StructureChanging();
    left_ = left_->InsertLeftBorder(width, kind);
    return left_;
}

void FrameGrid::InsertStrip(CellRange* range, int after, int rows)
{
    InsertStripOn(range, after, rows ? kHorizontal : kVertical);
}

// The strip's lines are parallel to the orientation: horizontal for rows.
void FrameGrid::InsertStripOn(CellRange* range, int after, int orientation)
{
    if (!range->IsValid())
        return;
    StructureChanging();
    GridLine* nearLine = NearLine(range, orientation);
    GridLine* farLine = FarLine(range, orientation);
    GridLine* startSide = NearLine(range, 1 - orientation);
    GridLine* endSide = FarLine(range, 1 - orientation);

    uint16_t kind = nearLine->First()->KindOn(orientation);
    if (nearLine == NearBorder(orientation) && farLine != FarBorder(orientation))
        kind = farLine->First()->KindOn(orientation);
    const int32_t size = farLine->Position() - nearLine->Position();
    if (size <= 0)
        return;

    if (nearLine == NearBorder(orientation) && !after) {
        GridLine* border = orientation == kHorizontal ? InsertTopStrip(size, kind) : InsertLeftStrip(size, kind);
        SetFarLine(range, orientation, nearLine);
        SetNearLine(range, orientation, border);
        return;
    }

    if (orientation == kHorizontal)
        MoveEdges(0, size, 0, 0);
    else
        MoveEdges(0, 0, 0, size);
    GridLine* added = nullptr;
    if (after) {
        const int32_t oldFar = farLine->Position() - (farLine == FarBorder(orientation) ? size : 0);
        ShiftLines(orientation, oldFar, size, false);
        RefreshAllFrames();
        added = AddLine(startSide, endSide, oldFar, kind);
        if (!added)
            return;
        SetNearLine(range, orientation, added);
    } else {
        const int32_t oldNear = nearLine->Position();
        ShiftLines(orientation, oldNear, size, false);
        RefreshAllFrames();
        added = AddLine(startSide, endSide, oldNear, kind);
        if (!added)
            return;
        SetFarLine(range, orientation, nearLine);
        SetNearLine(range, orientation, added);
    }
    ClearRange(range);
}

void FrameGrid::DeleteStrip(CellRange* range, int rows)
{
    DeleteStripOn(range, rows ? kHorizontal : kVertical);
}

void FrameGrid::DeleteStripOn(CellRange* range, int orientation)
{
    if (!range->IsValid())
        return;
    StructureChanging();
    GridLine* nearLine = NearLine(range, orientation);
    GridLine* farLine = FarLine(range, orientation);
    // Deleting the only strip would delete a border.
    if (nearLine == NearBorder(orientation) && farLine == FarBorder(orientation))
        return;
    const int across = 1 - orientation;
    const int32_t size = farLine->Position() - nearLine->Position();
    const int32_t oldFar = farLine->Position();

    ClearRange(range);
    // Joining lines while clearing may have folded the range's lines into others.
    nearLine = NearLine(range, orientation);
    farLine = FarLine(range, orientation);
    if (farLine != FarBorder(orientation)) {
        farLine->First()->SwapFrames(nearLine->First());
        for (GridNode* node = farLine->First()->NextOn(orientation); node && node != farLine->Last();
             node = node->NextOn(orientation)) {
            if (node->ArmsOn(across) != 2)
                continue;
            GridLine* crossing = node->LineOf(across);
            if (orientation == kHorizontal)
                crossing->ExtendStartUp(nearLine);
            else
                crossing->ExtendStartLeft(nearLine);
            node->SwapFrames(crossing->First());
        }
        farLine->Delete();
        ShiftLines(orientation, oldFar, -size, true);
    } else {
        for (GridNode* node = nearLine->First()->NextOn(orientation); node && node != nearLine->Last();
             node = node->NextOn(orientation)) {
            if (node->ArmsOn(across) != 4)
                continue;
            if (orientation == kHorizontal)
                node->LineOf(across)->ExtendEndDown(farLine);
            else
                node->LineOf(across)->ExtendEndRight(farLine);
        }
        nearLine->Delete();
        farLine->position_ -= size;
    }
    // The range's lines are gone or no longer bound a strip.
    *range = CellRange();
    GridResized();
    RefreshAllFrames();
    MergeCollinearLines();
}

namespace {

// The positions a set of moves gives, every other line staying where it is.
class MovesPlacement : public LinePlacement
{
public:
    explicit MovesPlacement(const std::vector<FrameGrid::LineMove>& moves)
    {
        for (const FrameGrid::LineMove& move : moves)
            positions_[move.line] = move.position;
    }
    int32_t PositionOf(const GridLine* line) const override
    {
        auto found = positions_.find(line);
        return found == positions_.end() ? line->Position() : found->second;
    }

private:
    std::unordered_map<const GridLine*, int32_t> positions_;
};

}  // namespace

// Dividers are lines of the orientation that run across the whole range; the strips between
// them are made equally wide, and the lines inside each strip keep their relative places.
void FrameGrid::EqualizeMoves(CellRange* range, int orientation, std::vector<LineMove>* moves)
{
    const int along = 1 - orientation;
    GridLine* walkLine = NearLine(range, along);
    GridLine* endLine = FarLine(range, along);
    const int32_t nearPosition = NearLine(range, orientation)->Position();
    const int32_t farPosition = FarLine(range, orientation)->Position();
    GridNode* nearCorner = range->TopLeft();
    GridNode* farCorner = orientation == kVertical ? range->TopRight() : range->BottomLeft();
    if (!nearCorner || !farCorner)
        return;

    auto isDivider = [&](const GridNode* node) {
        return node->ArmsOn(orientation) == 2 && node->LineOf(orientation)->Last()->LineOf(along) == endLine;
    };
    int count = 1;
    for (GridNode* node = nearCorner->NextOn(along); node && node != farCorner; node = node->NextOn(along)) {
        if (isDivider(node))
            ++count;
    }
    if (!(1 < count && count < 16384))
        return;

    PointerList inside;
    {
        RangeLineIterator lines(*range);
        while (GridLine* line = orientation == kVertical ? lines.NextVertical() : lines.NextHorizontal()) {
            const bool divider = line->First()->LineOf(along) == walkLine && line->Last()->LineOf(along) == endLine;
            if (!divider)
                inside.Append(line);
        }
    }
    const int32_t strip = (farPosition - nearPosition) / count;

    int k = 0;
    int32_t oldLeft = nearPosition;
    for (GridNode* node = nearCorner->NextOn(along); node; node = node->NextOn(along)) {
        const bool last = node == farCorner;
        if (!last && !isDivider(node))
            continue;
        ++k;
        const int32_t oldRight = last ? farPosition : node->PositionOf(orientation);
        const int32_t newLeft = nearPosition + (k - 1) * strip;
        const int32_t newRight = last ? farPosition : nearPosition + k * strip;
        PointerListIterator walk(inside);
        PointerList moved;
        while (GridLine* line = static_cast<GridLine*>(walk.Next())) {
            const int32_t position = line->Position();
            if (!(oldLeft < position && position < oldRight))
                continue;
            const int16_t offset = static_cast<int16_t>(static_cast<int64_t>(position - oldLeft) * strip / (oldRight - oldLeft));
            // Every line stays within its strip, also when the offset does not fit.
            moves->push_back(LineMove{line, std::clamp(newLeft + offset, newLeft, newRight)});
            moved.Append(line);
        }
        PointerListIterator gone(moved);
        while (void* line = gone.Next())
            inside.Remove(line);
        if (!last)
            moves->push_back(LineMove{node->LineOf(orientation), newRight});
        oldLeft = oldRight;
        if (last)
            break;
    }
}

void FrameGrid::ApplyMoves(std::vector<LineMove>* moves)
{
    // Lines moving towards the near side go first, nearest first, then those moving away, farthest
    // first: so no line passes another moving line and every re-sort meets sorted chains.
    std::sort(moves->begin(), moves->end(),
              [](const LineMove& a, const LineMove& b) { return a.line->Position() < b.line->Position(); });
    for (const LineMove& move : *moves) {
        if (move.position < move.line->Position())
            move.line->MoveTo(move.position);
    }
    for (auto move = moves->rbegin(); move != moves->rend(); ++move) {
        if (move->position > move->line->Position())
            move->line->MoveTo(move->position);
    }
}

bool FrameGrid::EqualizeRange(CellRange* range, int columns, int rows)
{
    if (!range->IsValid())
        return false;
    IsolateRange(range);
    // Both axes are worked out first: moving the lines of one changes nothing the other reads.
    std::vector<LineMove> columnMoves;
    std::vector<LineMove> rowMoves;
    if (columns)
        EqualizeMoves(range, kVertical, &columnMoves);
    if (rows)
        EqualizeMoves(range, kHorizontal, &rowMoves);
    std::vector<LineMove> all(columnMoves);
    all.insert(all.end(), rowMoves.begin(), rowMoves.end());
    // Narrow cells of a strip that shrinks would be rounded away.
    if (!CellsStayOpen(MovesPlacement(all))) {
        MergeCollinearLinesKeeping(range);
        return false;
    }
    ApplyMoves(&columnMoves);
    ApplyMoves(&rowMoves);
    MergeCollinearLinesKeeping(range);
    GridResized();
    RefreshAllFrames();
    return true;
}
