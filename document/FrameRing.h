#pragma once
// A place in a layout's ring of frames. The ring head is a link without a frame; a new frame goes
// directly after the head, so walking backwards from the head meets the oldest frame first.

class Frame;

class FrameRing
{
public:
    // An empty ring (the head) when no frame is given.
    explicit FrameRing(Frame* frame = nullptr) : frame_(frame) {}
    FrameRing(const FrameRing&) = delete;
    FrameRing& operator=(const FrameRing&) = delete;

    // Links the given link directly after this one in the forward direction.
    void Insert(FrameRing* link);
    void Unlink();

    FrameRing* Forward() const { return forward_; }
    FrameRing* Backward() const { return backward_; }
    Frame* GetFrame() const { return frame_; }
    bool IsEmpty() const { return forward_ == this; }

private:
    FrameRing* forward_ = this;
    FrameRing* backward_ = this;
    Frame* frame_;
};
