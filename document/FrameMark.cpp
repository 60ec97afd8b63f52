#include "document/FrameMark.h"

#include "document/PageFrame.h"
#include "foundation/TextFlow.h"
#include "foundation/TextPos.h"

PageFrame* FrameMark::StartFor(const TextFlow* flow, const TextPos* lo, PageFrame** furthest) const
{
    if (!flow_ || flow != flow_ || flow->ResumeFrame() != front_)
        return nullptr;
    if (furthest_ && !TextPosBefore(furthest_->LaidOutEnd(), lo))
        return nullptr;
    *furthest = furthest_;
    return frame_;
}

void FrameMark::Remember(const TextFlow* flow, PageFrame* frame, PageFrame* front, PageFrame* furthest)
{
    flow_ = flow;
    frame_ = frame;
    front_ = front;
    furthest_ = furthest;
}
