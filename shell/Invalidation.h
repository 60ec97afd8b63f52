#pragma once
// Turning model changes into invalidated device rectangles of one document window or of every
// window of the document. Nothing is drawn here and nothing is erased: WM_PAINT repaints later.

#include "foundation/IntRect.h"

class PageFrame;
class WindowList;
class DocumentWindow;

// A band of the frame in page coordinates; for a header or footer frame, its whole flow.
void InvalidateFrameBand(PageFrame* pageFrame, const IntRect& band);
// The band of the frame's whole rectangle.
void InvalidateFrameWhole(PageFrame* pageFrame);
// A document rectangle in every window of the document.
void InvalidateRectInAllWindows(WindowList* windows, const IntRect& rect);
// Every frame of the page frame's flow on every visible page; header and footer frames thus on
// every page that shows them.
void InvalidateFlowInWindow(DocumentWindow* window, PageFrame* pageFrame);
void InvalidateFlowInAllWindows(WindowList* windows, PageFrame* pageFrame);

typedef void (*InvalidationRecorder)(PageFrame* pageFrame, const IntRect& band);
// Tests see every frame band asked for; answers the recorder that was set before.
InvalidationRecorder SetInvalidationRecorder(InvalidationRecorder recorder);
