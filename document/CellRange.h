#pragma once
// Four ruled lines of one grid bounding a rectangle of cells, on which the frame menu works.

#include <cstdint>

class GridLine;
class GridNode;

class CellRange
{
public:
    CellRange() = default;

    int32_t LeftX() const;
    int32_t RightX() const;
    int32_t TopY() const;
    int32_t BottomY() const;
    GridNode* TopLeft() const;
    GridNode* TopRight() const;
    GridNode* BottomLeft() const;
    // All four lines set and all four corners exist.
    bool IsValid() const;
    bool IsOwnLine(const GridLine* line) const;
    // Both end nodes of the line lie within the range's rectangle, borders included, and the line
    // is not one of the range's own.
    bool HoldsLine(const GridLine* line) const;

    void SetToCell(GridNode* corner);
    // The smallest range holding both cells; on equal positions the line of the second is taken.
    void SetToUnion(GridNode* a, GridNode* b);

    GridLine* top = nullptr;
    GridLine* bottom = nullptr;
    GridLine* left = nullptr;
    GridLine* right = nullptr;
};
