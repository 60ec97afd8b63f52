/*
 * Ties the content of one cell to the node that stands for the cell, to the ring of the layout
 * that owns the grid, and to two cached rectangles. Construction joins the node and the ring and
 * destruction leaves them. The rectangles are computed in RefreshGeometry alone, so it has to run
 * again after lines move. The margin setters store the value first and then call OnChanged, so an
 * override sees the new margins.
 */
#include "document/Frame.h"

#include "document/FrameGrid.h"
#include "document/GridLine.h"
#include "document/GridNode.h"
#include "document/LayoutBase.h"

Frame::Frame(GridNode* cell) : ring_(this), cell_(cell)
{
    if (LayoutBase* owner = Owner())
        owner->FrameRingHead()->Insert(&ring_);
    RefreshGeometry();
    if (cell_)
        cell_->SetFrame(this);
    flags_ &= ~(FlagSelected | FlagMarginsRotated);
}

Frame::~Frame()
{
    ring_.Unlink();
    // The node may hold another frame by now, which must stay.
    if (cell_ && cell_->GetFrame() == this)
        cell_->ClearFrame();
}

LayoutBase* Frame::Owner() const
{
    FrameGrid* grid = cell_ ? cell_->Grid() : nullptr;
    return grid ? grid->Owner() : nullptr;
}

void Frame::Paint(PageDrawContext*) {}
void Frame::OnChanged() {}
Frame* Frame::CopyOnto(Frame* target) { return target; }
bool Frame::CanDelete() { return true; }
bool Frame::IsChainStart() { return true; }
Frame* Frame::NextInChain() { return nullptr; }
Frame* Frame::NextChainStart() { return nullptr; }

void Frame::RefreshGeometry()
{
    if (!cell_)
        return;
    GridLine* top = nullptr;
    GridLine* bottom = nullptr;
    GridLine* left = nullptr;
    GridLine* right = nullptr;
    cell_->CellLines(&top, &bottom, &left, &right);
    if (top && bottom && left && right)
        outer_ = IntRect(left->Position(), top->Position(), right->Position(), bottom->Position());
    else
        outer_ = IntRect();
    inner_ = cell_->CellInnerRect();
}

IntRect Frame::CellRectHalfOpen() const
{
    // The cached right and bottom are inclusive: 10 to 19 becomes 10 to 20, ten units wide.
    return IntRect(inner_.left, inner_.top, inner_.right + 1, inner_.bottom + 1);
}

void Frame::CellLines(GridLine** top, GridLine** bottom, GridLine** left, GridLine** right) const
{
    *top = *bottom = *left = *right = nullptr;
    if (cell_)
        cell_->CellLines(top, bottom, left, right);
}

void Frame::CellCorners(GridNode** topLeft, GridNode** bottomLeft, GridNode** topRight, GridNode** bottomRight) const
{
    *topLeft = cell_;
    *bottomLeft = cell_ ? cell_->CellBottomLeft() : nullptr;
    *topRight = cell_ ? cell_->CellTopRight() : nullptr;
    // Walks right from the bottom left corner, passing nodes where a vertical line merely starts
    // downwards, since such a line does not bound this cell.
    GridNode* corner = *bottomLeft ? (*bottomLeft)->Right() : nullptr;
    while (corner && corner->VerticalArms() == GridNode::kVerticalStart)
        corner = corner->Right();
    *bottomRight = corner;
}

void Frame::SetTopMargin(int32_t value)
{
    margins_.top = value;
    OnChanged();
}

void Frame::SetBottomMargin(int32_t value)
{
    margins_.bottom = value;
    OnChanged();
}

void Frame::SetLeftMargin(int32_t value)
{
    margins_.left = value;
    OnChanged();
}

void Frame::SetRightMargin(int32_t value)
{
    margins_.right = value;
    OnChanged();
}

void Frame::SetMargins(const FrameMargins& margins)
{
    margins_ = margins;
    OnChanged();
}

void Frame::SetMarginsFromBlueprint(int32_t top, int32_t bottom, int32_t left, int32_t right)
{
    margins_ = FrameMargins(top, bottom, left, right);
    OnChanged();
}
