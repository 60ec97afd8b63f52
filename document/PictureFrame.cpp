/*
 * Draws, copies and deletes the one picture a frame owns; with a null picture, painting draws
 * nothing and the clipboard copy answers false.
 */
#include "document/PictureFrame.h"

#include "document/DibPicture.h"
#include "document/PlaceholderFrame.h"

PictureFrame::PictureFrame(GridNode* cell, DibPicture* picture) : Frame(cell), picture_(picture) {}

PictureFrame::~PictureFrame()
{
    delete picture_;
}

void PictureFrame::Paint(PageDrawContext* context)
{
    if (picture_)
        picture_->Draw(context, GetRect());
}

Frame* PictureFrame::CloneInto(GridNode* cell)
{
    PictureFrame* copy = new PictureFrame(cell, picture_ ? DibPicture::CopyFrom(picture_) : nullptr);
    if (copy->picture_ && copy->picture_->IsValid())
        return copy;
    // This deletes the copied picture too, before the placeholder takes the same cell.
    delete copy;
    return PlaceholderFrame::Create(cell, 1);
}

bool PictureFrame::CopyToClipboard()
{
    return picture_ != nullptr && picture_->CopyToClipboard();
}
