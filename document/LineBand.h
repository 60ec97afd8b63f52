#pragma once
// The cross-axis band of one laid-out line, kept while a frame is laid out again so that only
// the bands that changed are repainted.

class Paragraph;

struct LineBand
{
    int top;     // line top - room above
    int bottom;  // line top + height + room below
    Paragraph* paragraph;
    int offset;  // of the line start in the paragraph
    int length;
    bool textChanged;
};
