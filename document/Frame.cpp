#include "document/Frame.h"

#include "document/GridLine.h"
#include "document/GridNode.h"

Frame::Frame(GridNode* cell) : cell_(cell)
{
    RefreshGeometry();
    if (cell_)
        cell_->SetFrame(this);
}

Frame::~Frame()
{
    if (cell_ && cell_->GetFrame() == this)
        cell_->ClearFrame();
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

void Frame::CellLines(GridLine** top, GridLine** bottom, GridLine** left, GridLine** right) const
{
    *top = *bottom = *left = *right = nullptr;
    if (cell_)
        cell_->CellLines(top, bottom, left, right);
}
