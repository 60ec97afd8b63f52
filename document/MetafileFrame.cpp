/*
 * Shows a metafile picture that the frame owns, passing painting, clipboard copying and cloning on
 * to it; without a picture, painting does nothing and the clipboard copy reports false.
 */
#include "document/MetafileFrame.h"

#include "document/MetafilePicture.h"
#include "document/PlaceholderFrame.h"

MetafileFrame::MetafileFrame(GridNode* cell, MetafilePicture* picture) : Frame(cell), picture_(picture) {}

MetafileFrame::~MetafileFrame()
{
    delete picture_;
}

MetafileFrame* MetafileFrame::CreateFromPicture(GridNode* cell, MetafilePicture* picture)
{
    return new MetafileFrame(cell, picture);
}

MetafileFrame* MetafileFrame::CreateCopy(GridNode* cell, const MetafileFrame* frame)
{
    return new MetafileFrame(cell, frame->picture_ ? MetafilePicture::Copy(frame->picture_) : nullptr);
}

void MetafileFrame::Paint(PageDrawContext* context)
{
    if (picture_)
        picture_->Draw(context, GetRect());
}

bool MetafileFrame::CopyToClipboard()
{
    return picture_ != nullptr && picture_->CopyToClipboard();
}

Frame* MetafileFrame::CloneInto(GridNode* cell)
{
    MetafileFrame* copy = CreateCopy(cell, this);
    // Copying yields a picture object even when its metafile could not be duplicated, so validity
    // is tested as well; deleting the copy frees that picture too.
    if (copy->picture_ && copy->picture_->IsValid())
        return copy;
    delete copy;
    return PlaceholderFrame::Create(cell, 1);
}
