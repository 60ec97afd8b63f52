/*
 * Walks a grid in layers: the cell walk filters the node walk, and the frame walk filters the cell
 * walk. No list is kept, so the line or node that comes next must outlive the step before it.
 */
#include "document/GridIterator.h"

#include "document/FrameGrid.h"

GridLineIterator::GridLineIterator(const FrameGrid* grid) : next_(grid->FirstLine()) {}

GridLine* GridLineIterator::Next()
{
    GridLine* line = next_;
    if (line)
        next_ = line->Next();
    return line;
}

namespace {

GridLine* NextHorizontal(GridLine* line)
{
    while (line && !line->IsHorizontal())
        line = line->Next();
    return line;
}

}  // namespace

GridNodeIterator::GridNodeIterator(const FrameGrid* grid) : line_(NextHorizontal(grid->FirstLine()))
{
    if (line_)
        next_ = line_->First();
}

GridNode* GridNodeIterator::Next()
{
    // Passes over horizontal lines that have no nodes.
    while (line_ && !next_) {
        line_ = NextHorizontal(line_->Next());
        if (line_)
            next_ = line_->First();
    }
    if (!line_)
        return nullptr;
    GridNode* node = next_;
    // The step is taken before the node is handed out, and the line's own last node ends it.
    next_ = node == line_->Last() ? nullptr : node->Right();
    return node;
}

GridNode* GridCellIterator::Next()
{
    while (GridNode* node = nodes_.Next()) {
        if (node->HasCell())
            return node;
    }
    return nullptr;
}

Frame* GridFrameIterator::Next()
{
    while (GridNode* cell = cells_.Next()) {
        if (cell->GetFrame())
            return cell->GetFrame();
    }
    return nullptr;
}
