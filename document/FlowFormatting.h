#pragma once
// PLACEHOLDER until frame line layout and reflow are built: a formatting step leaves the flow
// clean at once, since no lines are laid out yet. The flow groups (header and footer flows, flows
// inside objects) are computed here as that work will compute them.
#include "foundation/TextFlow.h"

class TextPos;

// After an edit between two positions of the flow (either order), the page frames between them
// wait for formatting. No lines are laid out yet, so there is nothing to mark.
inline void MarkFramesDirtyBetween(TextFlow*, TextPos*, TextPos*) {}

class PageFrame;

// PLACEHOLDER until frame line layout is built: no lines are laid out, so the frame is left clean
// and the flow's text ends in it; callers that walk on through the flow stop there instead of
// adding pages.
void FormatFrameAndFollowing(PageFrame* frame, bool repaint);
