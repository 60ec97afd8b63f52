// PLACEHOLDER until the PageBox is built: the box has no window, so the gestures' readouts show
// nothing; a gesture that ends asks the box to show the caret's place again.
#include "editing/MouseModeContext.h"
#include "shell/PageBox.h"

void MouseModeContext::RefreshPageBox()
{
    if (PageBoxObject)
        PageBoxObject->Refresh();
}

void MouseModeContext::ShowRubberBandSize(Point, Point) {}
void MouseModeContext::ShowDrawLinePosition(GridLine*, POINT) {}
void MouseModeContext::ShowLinePosition(int, int, int, int) {}
void MouseModeContext::ShowSelectedLinePosition() {}
void MouseModeContext::ShowFrameMarginDrag(Point, int, GridNode*) {}
void MouseModeContext::ShowIndentDrag(Point) {}
void MouseModeContext::ShowFrameSizeWhileMovingLine(int) {}
void MouseModeContext::ShowFrameSizeWhileMovingEnd(Point) {}
void MouseModeContext::ShowFrameSize() {}
