#pragma once
// Where a text position stands on the laid-out pages, and the caret's jumps between frames and
// table cells. Points are document coordinates (page origins added).
#include "platform/win32/Types.h"

class DocumentWindow;
class Page;
class TextLine;
class TextPos;

// The line that shows the position and the caret's point on it (the character's place along the
// line, on its baseline); null, with the point unset, when no laid-out line holds the position
// (its frame is not laid out, or the text overflowed its last frame). Without a window, the
// current document window's placing of inline and header pages is used.
TextLine* CaretPoint(TextPos* position, POINT* point, DocumentWindow* window);
TextLine* CaretPoint(TextPos* position, POINT* point);
// CaretPoint, else the end of the last laid-out line at or before the position's frame; null
// when the flow has no laid-out line there at all.
TextLine* FindCaretPoint(TextPos* position, POINT* point, DocumentWindow* window);
TextLine* FindCaretPoint(TextPos* position, POINT* point);

// The page that shows the position; inside an inline object, the page that shows the object.
Page* GetPageOfPosition(TextPos* position);

// Moves the position to the nearest text frame that many columns or rows away (one step, one of
// the two non-zero); true when it moved. A position without a laid-out line does not move.
bool MoveToNeighbourCell(TextPos* position, int columnStep, int rowStep);
// The same from a known caret line and point.
bool MoveToNearFrame(TextPos* position, TextLine* line, int x, int y, int dx, int dy);
