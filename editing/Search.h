#pragma once
// PLACEHOLDER until search is built: the plain forward or backward search of one flow.
#include "foundation/CharCode.h"

class TextFlow;
class TextPos;
class SelectionList;

// The first match of a 0-terminated text in the flow from a position, as a one-range list; null when none.
SelectionList* FindNextInFlow(TextFlow* flow, const CharCode* text, bool backward, TextPos* from);

// Every match of a 0-terminated text in the flow, in document order with the first match
// current; null when none.
SelectionList* FindAllInFlow(TextFlow* flow, const CharCode* text);
