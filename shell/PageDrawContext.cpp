/*
 * Maps page-relative inclusive rectangles to device ones.
 */
#include "shell/PageDrawContext.h"

PageDrawContext::PageDrawContext(ViewMapping* mapping, const IntRect& page) : mapping_(mapping), page_(page) {}

RECT PageDrawContext::ToDeviceRectWith(const ViewMapping* mapping, const IntRect& r) const
{
    // The added 1 makes right and bottom exclusive: r.right 9 on a page at 100 maps document x
    // 110.
    return RECT{mapping->DocToDeviceX(page_.left + r.left), mapping->DocToDeviceY(page_.top + r.top),
                mapping->DocToDeviceX(page_.left + r.right + 1), mapping->DocToDeviceY(page_.top + r.bottom + 1)};
}
