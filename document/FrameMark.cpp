/*
 * Hands back the remembered frame only while the flow matches and its resume frame is still the
 * remembered front.
 */
#include "document/FrameMark.h"

#include "foundation/TextFlow.h"

PageFrame* FrameMark::StartFor(const TextFlow* flow) const
{
    return flow_ && flow == flow_ && flow->ResumeFrame() == front_ ? frame_ : nullptr;
}

void FrameMark::Remember(const TextFlow* flow, PageFrame* frame, PageFrame* front)
{
    flow_ = flow;
    frame_ = frame;
    front_ = front;
}
