#pragma once
// The frame that shows a metafile picture.

#include "document/Frame.h"

class MetafilePicture;

class MetafileFrame : public Frame
{
public:
    ~MetafileFrame() override;

    // Takes ownership of the picture.
    static MetafileFrame* CreateFromPicture(GridNode* cell, MetafilePicture* picture);
    static MetafileFrame* CreateCopy(GridNode* cell, const MetafileFrame* frame);

    void Paint(PageDrawContext* context) override;
    uint16_t ContentType() const override { return ContentMetafile; }
    // A copy, or a lost-picture placeholder when the metafile could not be duplicated.
    Frame* CloneInto(GridNode* cell) override;

    MetafilePicture* Picture() const { return picture_; }
    // True when the picture reached the clipboard.
    bool CopyToClipboard();

private:
    MetafileFrame(GridNode* cell, MetafilePicture* picture);

    MetafilePicture* picture_;
};
