#pragma once
// The feedback lines of the mouse modes, given in page coordinates and drawn in XOR: into the
// window while a gesture runs, or into a page being painted.
#include "platform/win32/Types.h"

class MouseModeContext;
class Page;
class PageDrawContext;

struct PageSegment
{
    POINT from;
    POINT to;
};

// With paint null the lines go straight into the context's window, on the given page (the
// context's page when none is given).
void DrawXorSegments(MouseModeContext* context, const PageSegment* segments, int count, PageDrawContext* paint,
                     Page* page = nullptr);
