#pragma once
// Painting one page into a device context clipped to a region: the body page and, around it, the
// paper page of the section's page setup with its headers and footers; the frames of a page in
// order, their ruled lines, the highlight of selected frames, the guides and the flow arrows.
// Window painting and printing both come here.

#include "platform/win32/Gdi.h"

class Page;
class PageFrame;
class ViewMapping;

// The page at which the paper page of the page-setup layout was last placed; none after a
// placement for an inline or page-setup page.
extern Page* PaperPagePlacedAt;
// The device point of the paper page's origin while a page is painted: pattern brushes are
// aligned to it.
extern POINT PatternOrigin;

void PaintPage(Page* page, ViewMapping* mapping, HRGN region);
// textColour 0 for pages; an inline layout painted inside highlighted text passes its highlight
// colour, which also forces the frame-line guides.
void PaintPageFrames(Page* page, ViewMapping* mapping, HRGN region, COLORREF textColour);
// Draws the arrow's shaft start: answers the device centre of the page frame's rectangle.
POINT DrawFlowArrow(ViewMapping* mapping, Page* page, PageFrame* pageFrame);
void DrawLine(HDC dc, POINT from, POINT to);
// An empty region for an empty rectangle.
HRGN CreateRectRegion(const RECT& rect);
void SetPaintingPage(Page* page);

// The guide-line word applied to the screen; printing shows none.
bool IsFrameLineShown();
bool IsFrameMarginShown();
bool IsParaMarginShown();
bool IsFlowLineShown();
