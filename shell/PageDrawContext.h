#pragma once
// A mapping with the rectangle of the page being drawn, for the painters of frame contents and
// the mouse-mode overlays, which work in page-relative document units.

#include "foundation/IntRect.h"
#include "shell/ViewMapping.h"

class Page;

class PageDrawContext
{
public:
    // The page rectangle is inclusive: right = left + width − 1, bottom = top + height − 1.
    PageDrawContext(ViewMapping* mapping, const IntRect& page);

    ViewMapping* Mapping() const { return mapping_; }
    const IntRect& PageRect() const { return page_; }
    HDC GetDC() const { return mapping_->GetDC(); }
    bool IsPrinting() const { return !mapping_->isScreen; }

    int ToDeviceX(int v) const { return mapping_->DocToDeviceX(page_.left + v); }
    int ToDeviceY(int v) const { return mapping_->DocToDeviceY(page_.top + v); }
    POINT ToDevicePoint(POINT p) const { return POINT{ToDeviceX(p.x), ToDeviceY(p.y)}; }
    // A page-relative inclusive rectangle as the device rectangle that covers its edge pixels.
    RECT ToDeviceRect(const IntRect& r) const { return ToDeviceRectWith(mapping_, r); }
    RECT ToDeviceRectWith(const ViewMapping* mapping, const IntRect& r) const;

private:
    ViewMapping* mapping_;
    IntRect page_;
};
