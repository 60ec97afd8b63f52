#pragma once
// The character positions of a formatted line: each run's spare width is spread over the gaps
// between its characters, weighted by the break pairs and the characters' heights.

#include "document/CharPosition.h"

class TextLine;

// Fills charCount + 1 entries. Uses the line breaker's reader: never while a line is formatted.
void JustifyLine(TextLine* line, CharPosition* entries);
