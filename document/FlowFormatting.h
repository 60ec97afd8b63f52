#pragma once
// Laying out the lines of page frames and reflowing a flow's text through its frames and pages.
// Edits mark frames dirty; formatting fills each dirty frame from where the previous frame of the
// flow ended, adds and removes pages as the text grows and shrinks, and repaints the bands of
// lines that changed.
#include "foundation/TextFlow.h"

class Page;
class PageFrame;
class TextLine;
class TextPos;

// After an edit between a and b (either order).
void MarkFramesDirtyBetween(TextFlow* flow, const TextPos* a, const TextPos* b);
// Every page frame of the flow is cleared and laid out again, repainted whole.
void ReformatWholeFlow(TextFlow* flow);

void LayOutFrameLines(PageFrame* frame, bool repaint);
void FormatFrame(PageFrame* frame, bool repaint);
void FormatFrameAndFollowing(PageFrame* frame, bool repaint);

// Lines of a frame before the first Overflow line.
int CountVisibleLines(PageFrame* frame);
// The visible line whose baseline is nearest to the document y coordinate (the first of equal
// distances), formatting the frame when needed; null without lines.
TextLine* NearestLine(PageFrame* frame, int y);

// The flow's front has passed the position, so its paragraph knows its frame.
bool IsPositionInFormattedPart(const TextPos* pos);
// The page frame whose text holds the position, formatting on the way; null when frames run out.
PageFrame* FindFrameOfPosition(const TextPos* pos);
// The same, but the last frame reached when frames run out.
PageFrame* FrameOfPosition(const TextPos* pos);
Page* FindPageOfPosition(const TextPos* pos);
Page* PageOfPosition(const TextPos* pos);
