#include "shell/Invalidation.h"

#include "document/PageFrame.h"

namespace {
InvalidationRecorder recorder = nullptr;
}

void InvalidateFrameBand(PageFrame* pageFrame, const IntRect& band)
{
    if (recorder)
        recorder(pageFrame, band);
}

void InvalidateFrameWhole(PageFrame* pageFrame)
{
    InvalidateFrameBand(pageFrame, pageFrame->GetFrameRect());
}

InvalidationRecorder SetInvalidationRecorder(InvalidationRecorder next)
{
    InvalidationRecorder previous = recorder;
    recorder = next;
    return previous;
}
