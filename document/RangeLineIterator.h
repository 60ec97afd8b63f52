#pragma once
// The lines of a range's grid, in line-list order, that lie inside the range: both end nodes
// within its rectangle, borders included, and not one of the range's own lines.

#include "document/CellRange.h"

class GridLine;

class RangeLineIterator
{
public:
    explicit RangeLineIterator(const CellRange& range);

    // Null at the end.
    GridLine* Next();
    GridLine* NextVertical();
    GridLine* NextHorizontal();

private:
    GridLine* NextOf(int orientationMask);

    CellRange range_;
    GridLine* next_;
};
