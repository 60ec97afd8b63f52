#pragma once
// Where the last marking of a flow's frames for layout began, so that changes at many places of
// one flow, marked in text order with nothing laid out between them, each walk only the frames
// from one place to the next. It stands for a stretch of the flow's frames from its formatting
// front up to the marked frame, each laid out to before the place last marked: starting there
// then finds the frame a walk from the front finds. The body holds it and forgets it whenever a
// frame is made, reset, laid out or deleted, a section comes or goes, or a slot takes another
// flow; a front that moved, or a place not past the stretch, makes it answer nothing.

class PageFrame;
class TextFlow;
class TextPos;

class FrameMark
{
public:
    // The frame to start from for a change from `lo` on in the flow, and in *furthest the frame
    // of the stretch laid out furthest (null for an empty stretch); null when the mark does not
    // hold for it.
    PageFrame* StartFor(const TextFlow* flow, const TextPos* lo, PageFrame** furthest) const;
    // Marking began at `frame`, and the frames from the flow's front `front` up to it were laid
    // out to no further than `furthest`.
    void Remember(const TextFlow* flow, PageFrame* frame, PageFrame* front, PageFrame* furthest);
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
    PageFrame* furthest_ = nullptr;
};
