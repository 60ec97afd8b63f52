#include "document/TextLine.h"

TextLine* LineOfPosition(TextPos*) { return nullptr; }
