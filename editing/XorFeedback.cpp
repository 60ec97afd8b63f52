/*
 * Draws a list of page-coordinate segments with DrawXorLine, converting both ends of each to
 * device points through the paint context or, without one, through the mouse mode's context, and
 * leaves the brush and raster mode as it found them.
 */
#include "editing/XorFeedback.h"

#include "editing/MouseModeContext.h"
#include "platform/win32/Gdi.h"
#include "platform/win32/User.h"
#include "shell/DocumentWindow.h"
#include "shell/PageDrawContext.h"

void DrawXorSegments(MouseModeContext* context, const PageSegment* segments, int count, PageDrawContext* paint,
                     Page* page)
{
    HWND hwnd = nullptr;
    HDC dc = nullptr;
    if (paint)
        dc = paint->GetDC();
    else
    {
        DocumentWindow* window = context->GetWindow();
        hwnd = window ? window->GetHandle() : nullptr;
        if (!hwnd)
            return;
        dc = GetDC(hwnd);
    }
    if (!dc)
        return;
    // Outlines only: nothing may fill what the lines enclose.
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    // Saved before the loop and restored after it, so a DC that belongs to a page being painted
    // goes on with its own mode.
    const int oldRop = GetROP2(dc);
    Page* on = page ? page : context->GetPage();
    for (int n = 0; n < count; ++n)
    {
        POINT from, to;
        if (paint)
        {
            from = paint->ToDevicePoint(segments[n].from);
            to = paint->ToDevicePoint(segments[n].to);
        }
        else
        {
            from = context->PageToDeviceOn(segments[n].from.x, segments[n].from.y, on);
            to = context->PageToDeviceOn(segments[n].to.x, segments[n].to.y, on);
        }
        DrawXorLine(dc, from, to);
    }
    SetROP2(dc, oldRop);
    SelectObject(dc, oldBrush);
    // hwnd is set only on the window path, so the paint context's DC is never released here.
    if (hwnd)
        ReleaseDC(hwnd, dc);
}
