#pragma once
// PLACEHOLDER until page painting is built: the page at which the paper page was last placed,
// and the painting of a page into a device context clipped to a region, which draws nothing yet.
#include "platform/win32/Gdi.h"

class Page;
class ViewMapping;

extern Page* PaperPagePlacedAt;

void PaintPage(Page* page, ViewMapping* mapping, HRGN region);
