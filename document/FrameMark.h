#pragma once
// Where the last marking of a flow's frames for layout began, so that changes at many places of
// one flow, marked one after another with nothing laid out between them, each walk only the
// frames from one place to the next. It stands for the frames from the flow's formatting front
// up to the marked frame, known to be laid out in text order (each to no earlier a place than the
// one before it): a walk from the marked frame then finds the frame a walk from the front finds.
// The body holds it and forgets it whenever a frame is made, reset, laid out or deleted, a
// section comes or goes, or a slot shows another flow; a front that moved makes it answer nothing.

class PageFrame;
class TextFlow;

class FrameMark
{
public:
    // The frame to start from for a change in the flow at or after its front; null when the mark
    // does not hold.
    PageFrame* StartFor(const TextFlow* flow) const;
    // Marking began at `frame`, and the frames from the flow's front `front` (null: its first
    // frame) up to it are laid out in text order.
    void Remember(const TextFlow* flow, PageFrame* frame, PageFrame* front);
    void Forget() { flow_ = nullptr; }
    void ForgetFlow(const TextFlow* flow)
    {
        if (flow_ == flow)
            flow_ = nullptr;
    }

private:
    const TextFlow* flow_ = nullptr;
    PageFrame* frame_ = nullptr;
    PageFrame* front_ = nullptr;
};
