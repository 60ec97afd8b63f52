/*
 * Walks a grid's line list once; the three public calls share one position, so a line NextVertical
 * skips is gone for a later Next.
 */
#include "document/RangeLineIterator.h"

#include "document/FrameGrid.h"

RangeLineIterator::RangeLineIterator(const CellRange& range)
    : range_(range), next_(range.top ? range.top->Grid()->FirstLine() : nullptr)
{
}

GridLine* RangeLineIterator::NextOf(int orientationMask)
{
    while (GridLine* line = next_) {
        next_ = line->Next();
        // Bit n admits orientation n, so mask 3 admits 0 and 1.
        if ((orientationMask & (1 << line->Orientation())) && range_.HoldsLine(line))
            return line;
    }
    return nullptr;
}

GridLine* RangeLineIterator::Next()
{
    return NextOf(3);
}

GridLine* RangeLineIterator::NextVertical()
{
    return NextOf(1 << GridLine::kVertical);
}

GridLine* RangeLineIterator::NextHorizontal()
{
    return NextOf(1 << GridLine::kHorizontal);
}
