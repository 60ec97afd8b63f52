#pragma once
// The ruled lines around one cell of a frame grid: at every node the four segments that meet
// there are drawn lowest priority first, so that the strongest lies on top; between nodes each
// segment runs between the crossing areas; double lines get their gap cut afterwards.

class Frame;
class PageDrawContext;

// guides: segments without a visible line are drawn as dotted guides. selectedInRed: selected
// segments (move-line mode) show red, in the current window only.
void DrawCellLines(PageDrawContext* context, Frame* frame, bool guides, bool selectedInRed);
