/*
 * Owns a frame grid and supplies the default ways of cloning, refreshing, copying and deleting its
 * frames, leaving new default frames to the derived layout.
 */
#include "document/LayoutBase.h"

#include "document/Frame.h"
#include "document/FrameGrid.h"
#include "document/GridNode.h"

LayoutBase::LayoutBase(int32_t width, int32_t height) : grid_(new FrameGrid(width, height, this)) {}

LayoutBase::~LayoutBase()
{
    DeleteGrid();
    ring_.Unlink();
}

void LayoutBase::DeleteGrid()
{
    FrameGrid* grid = grid_;
    // Cleared before the delete, so Grid() answers null while the grid is being torn down.
    grid_ = nullptr;
    delete grid;
}

void LayoutBase::Noop() {}

Frame* LayoutBase::CreateFrameFor(Frame* frame, GridNode* cell)
{
    if (frame)
        return frame->CloneInto(cell);
    return NewDefaultFrame(cell);
}

void LayoutBase::FrameChanged(Frame* frame)
{
    frame->OnChanged();
}

void LayoutBase::DeleteFrame(Frame* frame)
{
    delete frame;
}

Frame* LayoutBase::CopyContent(Frame* source, Frame* target)
{
    if (source->ContentType() == target->ContentType())
        return source->CopyOnto(target);
    // Read before the target is deleted below.
    GridNode* cell = target->Cell();
    DeleteFrame(target);
    return CreateFrameFor(source, cell);
}

void LayoutBase::GridResized() {}

void LayoutBase::GridChanging() {}
