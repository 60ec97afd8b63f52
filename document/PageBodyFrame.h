#pragma once
// The frame of the page-setup layout where the pages of the ordinary sections are placed.

#include "document/Frame.h"

class DocumentBody;

class PageBodyFrame : public Frame
{
public:
    explicit PageBodyFrame(GridNode* cell);

    uint16_t ContentType() const override { return ContentPageBody; }
    Frame* CloneInto(GridNode* cell) override;
    // The page-setup section places the body pages by this frame: no frame operation may
    // replace or delete it.
    bool CanDelete() override { return false; }
    // Every section of the document is resized to the new body.
    void OnChanged() override;

    // The open document's body whose page-setup section uses this frame as its page body.
    DocumentBody* FindBody() const;
};
