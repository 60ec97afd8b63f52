/*
 * Paints one page through a clip region, from the sheet down to single frames. PaintPage splits
 * the region into the body page's part and the rest of the sheet; the body goes to
 * PaintPageFrames, the rest goes there too or is filled white. PaintPageFrames whitens its region,
 * paints the frames through PaintOneFrame and puts the flow arrows on top. The steps share the
 * device context's clip, which is left changed at the end, and PatternOrigin, which PaintPage sets
 * before a selected frame is highlighted.
 */
#include "shell/PagePainting.h"

#include <algorithm>
#include <cmath>

#include "document/DocumentBody.h"
#include "document/Frame.h"
#include "document/FrameGrid.h"
#include "document/GridIterator.h"
#include "document/Layout.h"
#include "document/Page.h"
#include "document/PageFrame.h"
#include "document/TextFrame.h"
#include "editing/MouseModeTable.h"
#include "platform/win32/User.h"
#include "shell/DocumentWindow.h"
#include "shell/FrameTextPainting.h"
#include "shell/PageDrawContext.h"
#include "shell/RuledLinePainting.h"
#include "shell/Settings.h"
#include "shell/SharedGdiResources.h"

Page* PaperPagePlacedAt = nullptr;
POINT PatternOrigin = {0, 0};

namespace {

// The flow arrow's heads leave the shaft at this angle on either side.
constexpr double ArrowHeadAngle = 0.3488888888888889;

// Right and bottom are exclusive, so rectangles that only touch do not meet: one ending at 10 and
// one starting at 10 give false.
bool Meets(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// rect ∩ region as a new region; NULLREGION in *kind when nothing is left.
HRGN IntersectRegion(HRGN region, const RECT& rect, int* kind)
{
    // The new region is both source and target of the combination; the caller owns it and must
    // delete it, even when it is empty.
    HRGN result = CreateRectRegion(rect);
    *kind = CombineRgn(result, result, region, RGN_AND);
    return result;
}

RECT RegionBox(HRGN region)
{
    RECT box;
    GetRgnBox(region, &box);
    return box;
}

// The frame's outer rectangle, widened by the room its ruled lines may take beyond it.
RECT FrameDeviceRect(PageDrawContext& context, Page* page, const Frame* frame)
{
    const IntRect outer = frame->OuterRect();
    RECT r = context.Mapping()->DocToDeviceRect(page->RectToDocument(outer));
    const int room = 8;
    return RECT{r.left - room, r.top - room, r.right + room, r.bottom + room};
}

void PaintOneFrame(PageDrawContext& context, Page* page, Frame* frame, PageFrame* pageFrame, HRGN region,
                   const RECT& regionBox, bool guides, bool margins, bool indents)
{
    ViewMapping* mapping = context.Mapping();
    HDC dc = mapping->GetDC();
    const RECT frameRect = FrameDeviceRect(context, page, frame);
    // The cheap box test comes first; RectInRegion then catches a frame that lies within the box
    // but outside a region with gaps.
    if (!Meets(frameRect, regionBox) || !RectInRegion(region, &frameRect))
        return;
    // Kept because painting the contents or the highlight may change the text colour, and the cell
    // lines below are drawn with the caller's.
    const COLORREF textColour = GetTextColor(dc);
    const RECT inner = mapping->DocToDeviceRect(page->RectToDocument(frame->CellRectHalfOpen()));
    int innerKind = NULLREGION;
    HRGN innerRegion = Meets(inner, frameRect) ? IntersectRegion(region, inner, &innerKind) : nullptr;
    if (innerRegion && innerKind != NULLREGION && innerKind != ERROR)
    {
        SelectClipRgn(dc, innerRegion);
        if (pageFrame)
            PaintFrameText(pageFrame, mapping, innerRegion);
        else
            frame->Paint(&context);
        if (PaintingCurrentWindow && frame->IsSelected() && !context.IsPrinting())
        {
            // R2_MASKPEN combines brush and page bit by bit with AND: white pattern pixels leave
            // the painted contents as they are, black ones turn them black.
            const int oldRop = SetROP2(dc, R2_MASKPEN);
            HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
            HGDIOBJ oldBrush = SelectObject(dc, PatternBrushes[PatternPageFrame]);
            SetTextColor(dc, RGB(0, 0, 0));
            SetBkColor(dc, RGB(255, 255, 255));
            mapping->SetBrushOrigin(PatternOrigin, PatternBrushes[PatternPageFrame]);
            // Without a pen the rectangle leaves its right and bottom edge out.
            Rectangle(dc, inner.left, inner.top, inner.right + 1, inner.bottom + 1);
            SelectObject(dc, oldBrush);
            SelectObject(dc, oldPen);
            SetROP2(dc, oldRop);
        }
    }
    SetBkMode(dc, OPAQUE);
    SetTextColor(dc, textColour);
    int frameKind = NULLREGION;
    HRGN frameRegion = IntersectRegion(region, frameRect, &frameKind);
    // The clip widens from the inner rectangle to the frame with its room of 8, or ruled lines at
    // the edge would be cut off. The device context keeps a copy, so the region can be deleted
    // after drawing.
    SelectClipRgn(dc, frameRegion);
    DrawCellLines(&context, frame, guides, PaintingCurrentWindow);
    DeleteObject(frameRegion);
    if (innerRegion && innerKind != NULLREGION && innerKind != ERROR && pageFrame && (margins || indents))
    {
        SelectClipRgn(dc, innerRegion);
        if (margins)
            DrawFrameMarginGuides(pageFrame, mapping);
        if (indents)
            DrawParagraphIndentGuides(pageFrame, mapping);
    }
    if (innerRegion)
        DeleteObject(innerRegion);
}

void DrawFlowArrows(ViewMapping* mapping, Page* page)
{
    HDC dc = mapping->GetDC();
    HPEN pen = CreatePen(PS_SOLID, std::max(1, FlowLineWidth), RGB(0, 0, 0));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    const int captionHalf = GetSystemMetrics(SM_CYCAPTION) / 2;
    for (PageFrame* pageFrame = page->GetFirstPageFrame(); pageFrame; pageFrame = pageFrame->GetNextOnPage())
    {
        PageFrame* next = pageFrame->GetNextInChain();
        if (!next || next->GetPage() != page)
            continue;
        const POINT from = DrawFlowArrow(mapping, page, pageFrame);
        const IntRect nextRect = next->GetRectInDocument();
        const POINT to = mapping->DocToDevicePoint(
            POINT{(nextRect.left + nextRect.right) / 2, (nextRect.top + nextRect.bottom) / 2});
        DrawLine(dc, from, to);
        // dx and dy point from the arrow's end back to its start, so turning them by the angle
        // either way gives the two head strokes. From (0, 0) to (100, 0) with a head of 11, the
        // strokes end at (90, -4) and (90, 4).
        const double dx = from.x - to.x;
        const double dy = from.y - to.y;
        // At least 1, so that two frames with the same centre do not cause a division by zero.
        const double length = std::max(1.0, std::sqrt(dx * dx + dy * dy));
        const double head = std::min(length / 2, double(std::max(8, captionHalf)));
        for (const double angle : {ArrowHeadAngle, -ArrowHeadAngle})
        {
            const double c = std::cos(angle);
            const double s = std::sin(angle);
            const POINT tip = {to.x + int(std::lround((dx * c - dy * s) / length * head)),
                               to.y + int(std::lround((dx * s + dy * c) / length * head))};
            DrawLine(dc, to, tip);
        }
    }
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

} // namespace

// Each kind of line has its own bit in DisplayLineFlags: a value of 5 shows frame lines and
// paragraph margins.
bool IsFrameLineShown()
{
    return (DisplayLineFlags & 1) != 0;
}

bool IsFrameMarginShown()
{
    return (DisplayLineFlags & 2) != 0;
}

bool IsParaMarginShown()
{
    return (DisplayLineFlags & 4) != 0;
}

bool IsFlowLineShown()
{
    return (DisplayLineFlags & 8) != 0;
}

HRGN CreateRectRegion(const RECT& rect)
{
    if (rect.left >= rect.right || rect.top >= rect.bottom)
        return CreateRectRgn(0, 0, 0, 0);
    return CreateRectRgnIndirect(&rect);
}

void DrawLine(HDC dc, POINT from, POINT to)
{
    MoveToEx(dc, from.x, from.y, nullptr);
    LineTo(dc, to.x, to.y);
}

POINT DrawFlowArrow(ViewMapping* mapping, Page*, PageFrame* pageFrame)
{
    const IntRect rect = pageFrame->GetRectInDocument();
    return mapping->DocToDevicePoint(POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
}

void SetPaintingPage(Page* page)
{
    PaperPagePlacedAt = page;
}

void PaintPage(Page* page, ViewMapping* mapping, HRGN region)
{
    PageNumberPage = page;
    Page* paper = page->GetPlacedPaperPage();
    Page* sheet = paper ? paper : page;
    const RECT sheetRect = mapping->DocToDeviceRect(sheet->GetRect());
    PatternOrigin = POINT{sheetRect.left, sheetRect.top};
    int kind = NULLREGION;
    HRGN sheetRegion = IntersectRegion(region, sheetRect, &kind);
    if (kind == NULLREGION || kind == ERROR)
    {
        DeleteObject(sheetRegion);
        return;
    }
    HDC dc = mapping->GetDC();
    bool whole = false;
    const RECT pageRect = mapping->DocToDeviceRect(page->GetRect());
    int pageKind = NULLREGION;
    HRGN pageRegion = IntersectRegion(sheetRegion, pageRect, &pageKind);
    if (pageKind != NULLREGION && pageKind != ERROR)
    {
        SelectClipRgn(dc, pageRegion);
        // The body goes first and its region is then taken out of the sheet's, so neither the
        // paper's frames nor the white fill can cover it.
        PaintPageFrames(page, mapping, pageRegion, 0);
        HRGN rest = CreateRectRgn(0, 0, 0, 0);
        whole = CombineRgn(rest, sheetRegion, pageRegion, RGN_DIFF) == NULLREGION;
        DeleteObject(rest);
    }
    if (!whole)
    {
        HRGN rest = CreateRectRgn(0, 0, 0, 0);
        CombineRgn(rest, sheetRegion, pageRegion, RGN_DIFF);
        SelectClipRgn(dc, rest);
        DocumentBody* body = page->GetBody();
        // Headers and footers need a separate paper page, the flag on both pages and a page number
        // that has reached the start page: with a start page of 3, page 2 gets plain white around
        // its body.
        if (paper && paper != page && page->GetHeaderFlag() && paper->GetHeaderFlag() && body &&
            body->PageNumberOf(page) >= body->GetHeaderStartPage())
        {
            page->GetPlacedPaperPage();
            PageNumberPage = page;
            PaintPageFrames(paper, mapping, rest, 0);
        }
        else
        {
            // The box may span the body as well; the clip set above keeps the fill off it.
            const RECT box = RegionBox(rest);
            FillRect(dc, &box, HBRUSH(GetStockObject(WHITE_BRUSH)));
        }
        DeleteObject(rest);
    }
    DeleteObject(pageRegion);
    DeleteObject(sheetRegion);
}

void PaintPageFrames(Page* page, ViewMapping* mapping, HRGN region, COLORREF textColour)
{
    const bool screen = mapping->isScreen;
    const bool guides = screen && (IsFrameLineShown() || textColour != 0);
    const bool margins = screen && IsFrameMarginShown();
    const bool indents = screen && IsParaMarginShown();
    const bool arrows = screen && IsFlowLineShown();
    const IntRect pageRect = page->GetRect();
    // The context takes an inclusive rectangle, so a page from 0 to 100 is passed as 0 to 99.
    PageDrawContext context(mapping, IntRect(pageRect.left, pageRect.top, pageRect.right - 1, pageRect.bottom - 1));
    HDC dc = mapping->GetDC();
    const int oldMode = SetBkMode(dc, OPAQUE);
    const COLORREF oldColour = SetTextColor(dc, textColour);
    const RECT box = RegionBox(region);
    // This fills the region's bounding box, so the caller must have clipped the device context to
    // the region beforehand, as PaintPage does.
    FillRect(dc, &box, HBRUSH(GetStockObject(WHITE_BRUSH)));

    for (PageFrame* pageFrame = page->GetFirstPageFrame(); pageFrame; pageFrame = pageFrame->GetNextOnPage())
        if (TextFrame* frame = pageFrame->GetTextFrame())
            PaintOneFrame(context, page, frame, pageFrame, region, box, guides, margins, indents);
    // Text frames were painted through their page frames above; the grid supplies the other kinds,
    // and a page without a layout has none.
    if (FrameGrid* grid = page->GetLayout() ? page->GetLayout()->Grid() : nullptr)
    {
        GridFrameIterator frames(grid);
        while (Frame* frame = frames.Next())
            if (frame->ContentType() != ContentText)
                PaintOneFrame(context, page, frame, nullptr, region, box, guides, margins, indents);
    }

    // PaintOneFrame leaves the clip at the last frame it painted, which would cut the arrows.
    SelectClipRgn(dc, region);
    if (arrows)
        DrawFlowArrows(mapping, page);
    SetBkMode(dc, oldMode);
    SetTextColor(dc, oldColour);
}
