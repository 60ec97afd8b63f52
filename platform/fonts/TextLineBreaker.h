#pragma once
// Where DrawTextA breaks a text into lines: at its line ends, and with word breaks where a line
// would pass the width.
#include "platform/win32/Types.h"

#include <vector>

class RealisedFont;

struct TextLine {
    int start;   // byte offset into the text
    int length;  // bytes, blanks at the line's end left out
};

class TextLineBreaker {
public:
    // The lines of `text` (in the font's encoding) laid out with the DT_ flags of `format` in
    // `width` device units, `extra` added after every character.
    static std::vector<TextLine> Break(RealisedFont* font, const std::vector<BYTE>& text, UINT format, int width,
                                       int extra);
};
