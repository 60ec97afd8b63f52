/*
 * Tracks where a flow's lineless frames begin, moving that start on or forgetting it as frames
 * gain lines.
 */
#include "document/LinelessTail.h"

#include "document/PageFrame.h"

void LinelessTail::Remember(const TextFlow* flow, PageFrame* from)
{
    flow_ = from ? flow : nullptr;
    from_ = from;
}

void LinelessTail::NoteLinesIn(const TextFlow* flow, PageFrame* frame)
{
    if (flow != flow_)
        return;
    if (frame == from_)
        Remember(flow, frame->NextInFlow());
    else if (frame->NextInFlow() != from_)
        Forget();
}
