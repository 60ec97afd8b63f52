/*
 * Paints the fill first and the two diagonals over it, in a colour chosen by a flag that clones
 * carry over.
 */
#include "document/PlaceholderFrame.h"

#include "platform/win32/Gdi.h"
#include "shell/PageDrawContext.h"

PlaceholderFrame::PlaceholderFrame(GridNode* cell, uint8_t lost) : FillFrame(cell, FillLightGray), lost_(lost) {}

PlaceholderFrame* PlaceholderFrame::Create(GridNode* cell, uint8_t lost)
{
    return new PlaceholderFrame(cell, lost);
}

Frame* PlaceholderFrame::CloneInto(GridNode* cell)
{
    return new PlaceholderFrame(cell, lost_);
}

void PlaceholderFrame::Paint(PageDrawContext* context)
{
    FillFrame::Paint(context);
    HDC dc = context->GetDC();
    const RECT device = context->ToDeviceRect(GetRect());
    HPEN pen = CreatePen(PS_SOLID, 1, lost_ ? RGB(255, 0, 0) : RGB(0, 255, 0));
    // Without a pen the fill alone is shown.
    if (!pen)
        return;
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, device.left, device.top, nullptr);
    // LineTo leaves out its end point, so the pixel at right, bottom stays unpainted.
    LineTo(dc, device.right, device.bottom);
    MoveToEx(dc, device.right, device.top, nullptr);
    LineTo(dc, device.left, device.bottom);
    // The old pen goes back first, as a pen still selected into a device context must not be
    // deleted.
    SelectObject(dc, old);
    DeleteObject(pen);
}
