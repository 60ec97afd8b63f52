#include "editing/Search.h"

SelectionList* FindNextInFlow(TextFlow*, const CharCode*, bool, TextPos*) { return nullptr; }
