#pragma once
// PLACEHOLDER until caret location is built: the caret point of a position on its line (or at the
// end of the last line before text that got none), in the current window; no neighbouring cell
// to move to yet.
#include "platform/win32/Types.h"

class TextPos;
class TextLine;

// The caret point of a position in the current document window and the line used; null when none.
TextLine* FindCaretPoint(TextPos* position, POINT* point);
// Moves the position into the table cell that many columns and rows away; true when it moved.
bool MoveToNeighbourCell(TextPos* position, int columnStep, int rowStep);
