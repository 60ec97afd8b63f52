#pragma once
// The frame left where a picture could not be restored (lost), or a stand-in for one: a light
// gray fill crossed by two diagonals, red when the picture was lost, green otherwise.

#include <cstdint>

#include "document/FillFrame.h"

class PlaceholderFrame : public FillFrame
{
public:
    static PlaceholderFrame* Create(GridNode* cell, uint8_t lost);

    void Paint(PageDrawContext* context) override;
    uint16_t ContentType() const override { return ContentPlaceholder; }
    Frame* CloneInto(GridNode* cell) override;

    bool IsLost() const { return lost_ != 0; }

private:
    PlaceholderFrame(GridNode* cell, uint8_t lost);

    uint8_t lost_;
};
