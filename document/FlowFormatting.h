#pragma once
// Laying out the lines of page frames and reflowing a flow's text through its frames and pages.
#include "foundation/TextFlow.h"

// Every page frame of the flow is cleared and laid out again, repainted whole.
void ReformatWholeFlow(TextFlow* flow);

class PageFrame;

void FormatFrameAndFollowing(PageFrame* frame, bool repaint);
