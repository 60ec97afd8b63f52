#pragma once
// PLACEHOLDER until frame line layout and reflow are built: a formatting step leaves the flow
// clean at once, since no lines are laid out yet. The flow groups (header and footer flows, flows
// inside objects) are computed here as that work will compute them.
#include "foundation/TextFlow.h"

class TextPos;

// After an edit between two positions of the flow (either order), the page frames between them
// wait for formatting. No lines are laid out yet, so there is nothing to mark.
inline void MarkFramesDirtyBetween(TextFlow*, TextPos*, TextPos*) {}
