#include "editing/CaretLocation.h"

TextLine* FindCaretPoint(TextPos*, POINT*) { return nullptr; }

bool MoveToNeighbourCell(TextPos*, int, int) { return false; }
