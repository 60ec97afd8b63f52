#pragma once
// Finding a 0-terminated text of codes in a flow. A match never spans a paragraph end. Each match
// is a selection whose anchor is the end of the text found and whose caret its start. Result
// lists are built without touching any highlight: whoever shows them highlights them.
#include "foundation/CharCode.h"

class TextFlow;
class TextPos;
class SelectionList;

// The next match from the position (backward: the last one before it), or with all every match
// from there on; null when none.
SelectionList* FindMatches(TextFlow* flow, const CharCode* text, bool backward, const TextPos* from, bool all);
SelectionList* FindNextInFlow(TextFlow* flow, const CharCode* text, bool backward, TextPos* from);
// Every match of the flow in document order, the first one current; null when none.
SelectionList* FindAllInFlow(TextFlow* flow, const CharCode* text);
