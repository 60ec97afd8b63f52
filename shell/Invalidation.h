#pragma once
// PLACEHOLDER until invalidation is built: the repainting of page frames. There is no window to
// invalidate yet, so nothing is painted again; a recorder (for tests) sees every request.

#include "foundation/IntRect.h"

class PageFrame;

// A band of the frame in page coordinates.
void InvalidateFrameBand(PageFrame* pageFrame, const IntRect& band);
// The band of the frame's whole rectangle.
void InvalidateFrameWhole(PageFrame* pageFrame);

typedef void (*InvalidationRecorder)(PageFrame* pageFrame, const IntRect& band);
// Answers the recorder that was set before.
InvalidationRecorder SetInvalidationRecorder(InvalidationRecorder recorder);
