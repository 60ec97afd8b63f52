/*
 * Turns a pattern number into a GDI brush and fills the frame's device rectangle with it. Paint
 * tries the hatch patterns first and falls back to the stock brushes.
 */
#include "document/FillFrame.h"

#include "platform/win32/Gdi.h"
#include "shell/PageDrawContext.h"

int32_t DefaultFillPattern = FillGray;

namespace {

// Any value without a brush of its own paints white.
int StockBrushOf(int32_t pattern)
{
    switch (pattern)
    {
    case FillLightGray:
        return LTGRAY_BRUSH;
    case FillGray:
        return GRAY_BRUSH;
    case FillDarkGray:
        return DKGRAY_BRUSH;
    case FillBlack:
        return BLACK_BRUSH;
    default:
        return WHITE_BRUSH;
    }
}

// -1 for a value that is no hatch pattern.
int HatchOf(int32_t pattern)
{
    switch (pattern)
    {
    case FillHorizontal:
        return HS_HORIZONTAL;
    case FillVertical:
        return HS_VERTICAL;
    case FillForwardDiagonal:
        return HS_FDIAGONAL;
    case FillDiagonalCross:
        return HS_DIAGCROSS;
    case FillCross:
        return HS_CROSS;
    case FillBackwardDiagonal:
        return HS_BDIAGONAL;
    default:
        // Zero could not mean "none" here, because HS_HORIZONTAL is itself 0.
        return -1;
    }
}

} // namespace

FillFrame::FillFrame(GridNode* cell, int32_t pattern) : Frame(cell), pattern_(pattern) {}

FillFrame* FillFrame::FillFrameDefault(GridNode* cell)
{
    // The default is read at this call, so changing it later leaves existing frames as they are.
    return new FillFrame(cell, DefaultFillPattern);
}

Frame* FillFrame::CloneInto(GridNode* cell)
{
    return new FillFrame(cell, pattern_);
}

void FillFrame::Paint(PageDrawContext* context)
{
    HDC dc = context->GetDC();
    const RECT device = context->ToDeviceRect(GetRect());
    const int hatch = HatchOf(pattern_);
    // Pattern 3 gives -1 and is filled with DKGRAY_BRUSH; 18 gives HS_FDIAGONAL and goes on below.
    // Stock brushes belong to the system and need no deletion.
    if (hatch < 0)
    {
        FillRect(dc, &device, static_cast<HBRUSH>(GetStockObject(StockBrushOf(pattern_))));
        return;
    }
    HBRUSH brush = CreateHatchBrush(hatch, RGB(0, 0, 0));
    if (!brush)
        return;
    // Patterns of neighbouring frames join when every brush starts at the page's origin.
    context->Mapping()->SetBrushOrigin(context->ToDevicePoint(POINT{0, 0}), brush);
    FillRect(dc, &device, brush);
    // Unlike a stock brush, this one is created on every paint and would leak a GDI handle each
    // time if kept.
    DeleteObject(brush);
}
