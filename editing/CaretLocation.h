#pragma once
// PLACEHOLDER until caret location is built: with no document window there is no caret point,
// and so no neighbouring cell to move to.
#include "platform/win32/Types.h"

class TextPos;
class TextLine;

// The caret point of a position in the current document window and the line used; null when none.
TextLine* FindCaretPoint(TextPos* position, POINT* point);
// Moves the position into the table cell that many columns and rows away; true when it moved.
bool MoveToNeighbourCell(TextPos* position, int columnStep, int rowStep);
