/*
 * Reads a rectangle of cells from its four bounding lines, taking edges from line positions and
 * corners from line crossings. The coordinate getters follow their line pointer unchecked, so the
 * lines must be set before they or HoldsLine are called.
 */
#include "document/CellRange.h"

#include <initializer_list>

#include "document/GridLine.h"
#include "document/GridNode.h"

int32_t CellRange::LeftX() const
{
    return left->Position();
}

int32_t CellRange::RightX() const
{
    return right->Position();
}

int32_t CellRange::TopY() const
{
    return top->Position();
}

int32_t CellRange::BottomY() const
{
    return bottom->Position();
}

GridNode* CellRange::TopLeft() const
{
    return top ? top->CrossingWith(left) : nullptr;
}

GridNode* CellRange::TopRight() const
{
    return top ? top->CrossingWith(right) : nullptr;
}

GridNode* CellRange::BottomLeft() const
{
    return bottom ? bottom->CrossingWith(left) : nullptr;
}

bool CellRange::IsValid() const
{
    if (!top || !bottom || !left || !right)
        return false;
    return TopLeft() && TopRight() && BottomLeft() && bottom->CrossingWith(right);
}

bool CellRange::IsOwnLine(const GridLine* line) const
{
    return line == top || line == bottom || line == left || line == right;
}

bool CellRange::HoldsLine(const GridLine* line) const
{
    // A line without both end nodes has no extent to compare.
    if (IsOwnLine(line) || !line->First() || !line->Last())
        return false;
    const int32_t leftX = LeftX();
    const int32_t rightX = RightX();
    const int32_t topY = TopY();
    const int32_t bottomY = BottomY();
    // Testing the ends is enough: a straight line whose ends lie in a rectangle lies in it
    // entirely.
    for (const GridNode* end : {line->First(), line->Last()}) {
        if (end->X() < leftX || end->X() > rightX || end->Y() < topY || end->Y() > bottomY)
            return false;
    }
    return true;
}

void CellRange::SetToCell(GridNode* corner)
{
    corner->CellLines(&top, &bottom, &left, &right);
}

void CellRange::SetToUnion(GridNode* a, GridNode* b)
{
    // Both cells must have their corners before any line is read; otherwise the range becomes
    // empty and IsValid is false.
    if (!a || !b || !a->HasCell() || !b->HasCell() || !a->CellTopRight() || !b->CellTopRight() ||
        !a->CellBottomLeft() || !b->CellBottomLeft()) {
        *this = CellRange();
        return;
    }
    CellRange first;
    CellRange second;
    first.SetToCell(a);
    second.SetToCell(b);
    // Each side takes the outermost line of the two cells: x spans 0 to 100 and 100 to 300 give 0
    // to 300.
    top = first.TopY() < second.TopY() ? first.top : second.top;
    bottom = first.BottomY() > second.BottomY() ? first.bottom : second.bottom;
    left = first.LeftX() < second.LeftX() ? first.left : second.left;
    right = first.RightX() > second.RightX() ? first.right : second.right;
}
