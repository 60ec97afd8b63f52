/*
 * Splices links in and out of a circular list; an unlinked one points to itself again.
 */
#include "document/FrameRing.h"

void FrameRing::Insert(FrameRing* link)
{
    // The link must not be in another ring, as its old neighbours would still point at it.
    link->forward_ = forward_;
    link->backward_ = this;
    forward_->backward_ = link;
    forward_ = link;
}

void FrameRing::Unlink()
{
    forward_->backward_ = backward_;
    backward_->forward_ = forward_;
    forward_ = this;
    backward_ = this;
}
