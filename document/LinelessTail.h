#pragma once
// The frame of a flow from which on, to the flow's end, no frame holds a line: the frames of a
// reopened document the layout has not reached yet, or those a layout taking the text back left
// empty. A frame laid out takes from the frames after it the lines that start before its end;
// that walk stops here instead of going on to the flow's end after every frame. The body holds
// it and forgets it whenever a page frame is made, reset or deleted, a section comes or goes, or
// a slot shows another flow; a frame of the flow laid out with lines that is neither this frame
// nor the one before it makes it forget too, as that frame may lie after it.

class PageFrame;
class TextFlow;

class LinelessTail
{
public:
    // The first frame of the flow's lineless tail; null when not known.
    PageFrame* StartFor(const TextFlow* flow) const { return flow && flow == flow_ ? from_ : nullptr; }
    // No frame of `flow` from `from` on holds a line.
    void Remember(const TextFlow* flow, PageFrame* from);
    // `frame` of `flow` was laid out and holds lines now.
    void NoteLinesIn(const TextFlow* flow, PageFrame* frame);
    void Forget() { flow_ = nullptr; }
    void ForgetFlow(const TextFlow* flow)
    {
        if (flow_ == flow)
            flow_ = nullptr;
    }

private:
    const TextFlow* flow_ = nullptr;
    PageFrame* from_ = nullptr;
};
