#pragma once
// The place of one character of a line along the line axis, as justification computes it.

#include "foundation/CharCode.h"

struct CharPosition
{
    // Paragraph index minus the line start's; the characters of one variable text share it.
    int offset;
    // 0: nothing to draw (the closing entry, trailing spaces).
    CharCode code;
    WORD derivation;
    // From the frame rectangle's start edge; the advance while the line is computed.
    int position;
    // Added after the character when the next one's font metrics differ.
    int overhang;
    const LONG* values;
};
