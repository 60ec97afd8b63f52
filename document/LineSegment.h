#pragma once
// One run of a laid-out line: the units the line breaker placed on it, in order.

struct LineSegment
{
    int count = 0; // characters in the run
    int end = 0;   // line-axis offset where the run ends
    LineSegment* next = nullptr;
    // The space run that ends the line: its characters get positions but are not drawn.
    bool trailingSpaces = false;
};
