#pragma once
// A frame filled with a gray level or a hatch pattern.

#include <cstdint>

#include "document/Frame.h"

// The pattern the frame-fill command gives a new fill frame.
extern int32_t DefaultFillPattern;

enum FillPattern : int32_t
{
    FillLightGray = 1,
    FillGray = 2,
    FillDarkGray = 3,
    FillBlack = 4,
    FillHorizontal = 16,
    FillVertical = 17,
    FillForwardDiagonal = 18,
    FillDiagonalCross = 19,
    FillCross = 20,
    FillBackwardDiagonal = 21,
};

class FillFrame : public Frame
{
public:
    FillFrame(GridNode* cell, int32_t pattern);
    static FillFrame* FillFrameDefault(GridNode* cell);

    void Paint(PageDrawContext* context) override;
    uint16_t ContentType() const override { return ContentFill; }
    Frame* CloneInto(GridNode* cell) override;

    int32_t Pattern() const { return pattern_; }
    void SetPattern(int32_t pattern) { pattern_ = pattern; }

private:
    int32_t pattern_;
};
