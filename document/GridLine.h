#pragma once
// A ruled line of a frame grid: horizontal or vertical, at one position, running from one
// perpendicular line to another through a sorted chain of nodes.

#include <cstdint>
#include <vector>

class FrameGrid;
class GridNode;

class GridLine
{
public:
    static constexpr int32_t kVertical = 0;
    static constexpr int32_t kHorizontal = 1;

    GridLine(FrameGrid* grid, int32_t orientation, int32_t position);
    GridLine(const GridLine&) = delete;
    GridLine& operator=(const GridLine&) = delete;

    int32_t Orientation() const { return orientation_; }
    bool IsHorizontal() const { return orientation_ == kHorizontal; }
    int32_t Position() const { return position_; }
    GridNode* First() const { return first_; }
    GridNode* Last() const { return last_; }
    FrameGrid* Grid() const { return grid_; }
    GridLine* Next() const { return next_; }

    GridLine* StartLine() const;
    GridLine* EndLine() const;
    // The node of this line that lies on the given line; null when they do not meet.
    GridNode* CrossingWith(const GridLine* perpendicular) const;
    bool Contains(const GridNode* node) const;

    // Deletes the line with every line that starts or ends on it; the cells above (left of) it
    // keep their frames.
    void Delete();
    // Whether each frame the deletion takes away may go on its own; the cells of those frames are
    // added to going when it is given (all of them when the answer is yes).
    bool CanDelete(std::vector<const GridNode*>* going = nullptr) const;
    // The check's rules for a node between the ends, and for the two ends.
    bool CanDeleteNode(const GridNode* node, std::vector<const GridNode*>* going = nullptr) const;
    bool CanDeleteFirstNode(std::vector<const GridNode*>* going = nullptr) const;
    bool CanDeleteLastNode(std::vector<const GridNode*>* going = nullptr) const;
    // Whether removing the nodes strictly between the two would, through the lines that start or
    // end on them and the lines on those in turn, delete one of the given lines too.
    bool DeletionReaches(const GridNode* from, const GridNode* to, const GridLine* const* lines, int count) const;
    void CutStart(GridNode* endCrossing);
    void CutEnd(GridNode* startCrossing);
    GridLine* CutMiddle(GridNode* startCrossing, GridNode* endCrossing);
    void MoveTo(int32_t position);
    void SetKind(uint16_t kind);
    void SetSegmentKind(GridNode* from, GridNode* to, uint16_t kind);

    // Splits the line at a crossing into two lines that meet there; null unless the node is a
    // crossing (0x11) of this line.
    GridLine* SplitAt(GridNode* node);
    // A new border height (width) before this old top (left) border; returns the new line.
    GridLine* InsertTopBorder(int32_t height, uint16_t kind);
    GridLine* InsertLeftBorder(int32_t width, uint16_t kind);
    void ExtendStartUp(GridLine* horizontal);
    void ExtendEndDown(GridLine* horizontal);
    void ExtendStartLeft(GridLine* vertical);
    void ExtendEndRight(GridLine* vertical);
    // Joins the line that starts at the given node into this line, which ends at the same point.
    void JoinVertical(GridNode* start);
    void JoinHorizontal(GridNode* start);
    // When the two nodes of this line lie at one point, puts the second directly after the first,
    // restoring the order a blueprint recorded.
    void OrderCoincident(GridNode* first, GridNode* second);

private:
    friend class FrameGrid;
    friend class GridNode;

    ~GridLine() = default;

    // The node steps shared by deletion and cutting.
    void DeleteInnerNode(GridNode* node);
    void DeleteFirstNode(GridNode* node);
    void DeleteLastNode(GridNode* node);
    // Removes every node strictly between the two.
    void DeleteNodesBetween(GridNode* from, GridNode* to);
    void ForgetKeptNodes(GridNode* from, GridNode* to);
    void MakeLastAt(GridNode* node);
    GridLine* NewLineFrom(GridNode* node);
    GridLine* InsertBorderBefore(int32_t amount, uint16_t kind);
    void ExtendStart(GridLine* perpendicular);
    void ExtendEnd(GridLine* perpendicular);
    void Join(GridNode* start);
    void Unlist();

    int32_t orientation_;
    int32_t position_;
    GridNode* first_ = nullptr;
    GridNode* last_ = nullptr;
    FrameGrid* grid_;
    GridLine* next_ = nullptr;
    // Set while the line's deletion runs, so that a chain of lines that start and end on each
    // other in a ring is not entered twice.
    bool deleting_ = false;
    mutable bool checking_ = false;
};
