#pragma once
// A frame that shows a bitmap picture.

#include "document/Frame.h"

class DibPicture;

class PictureFrame : public Frame
{
public:
    // Takes ownership of the picture.
    PictureFrame(GridNode* cell, DibPicture* picture);
    ~PictureFrame() override;

    void Paint(PageDrawContext* context) override;
    uint16_t ContentType() const override { return ContentBitmap; }
    // A copy, or a lost-picture placeholder when the copy holds no usable picture.
    Frame* CloneInto(GridNode* cell) override;

    DibPicture* Picture() const { return picture_; }
    // True when the picture reached the clipboard.
    bool CopyToClipboard();

private:
    DibPicture* picture_;
};
