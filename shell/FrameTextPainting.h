#pragma once
// Drawing the laid-out lines of one page frame: selection and inverted-text bands, the text in
// runs with one advance per character from the justified positions, vertical writing with turned
// fonts, inline tables and frames, character lines and paragraph borders; and the guides of frame
// margins and paragraph indents.

#include "platform/win32/Gdi.h"

class PageFrame;
class TextLine;
class ViewMapping;

void PaintFrameText(PageFrame* pageFrame, ViewMapping* mapping, HRGN region);

// The highlight bits in force just before the line and just after its last character.
WORD LineStartHighlight(const TextLine* line);
WORD LineEndHighlight(const TextLine* line);

void DrawFrameMarginGuides(PageFrame* pageFrame, ViewMapping* mapping);
void DrawParagraphIndentGuides(PageFrame* pageFrame, ViewMapping* mapping);
