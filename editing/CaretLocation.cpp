#include "editing/CaretLocation.h"

TextLine* FindCaretPoint(TextPos*, POINT*) { return nullptr; }
