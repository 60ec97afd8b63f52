#pragma once
// PLACEHOLDER until search is built: the plain forward or backward search of one flow.
#include "foundation/CharCode.h"

class TextFlow;
class TextPos;
class SelectionList;

// The first match of a 0-terminated text in the flow from a position, as a one-range list; null when none.
SelectionList* FindNextInFlow(TextFlow* flow, const CharCode* text, bool backward, TextPos* from);
