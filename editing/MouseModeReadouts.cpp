#include "editing/MouseModeContext.h"

// PLACEHOLDER until the page box shows the mouse modes' readouts: the size of a dragged
// rectangle is not shown.
void MouseModeContext::ShowRubberBandSize(Point start, Point end)
{
    (void)start, (void)end;
}
