#pragma once
// One run of characters the line breaker groups and places as a whole.

enum LineUnitKind : int { UnitSpaces = 0, UnitText = 1, UnitTab = 2, UnitEnd = 3 };

struct LineUnit
{
    int kind = UnitSpaces;
    int start = 0; // paragraph index of the first character
    int end = 0;   // paragraph index after the last character
    int count = 0;
    int x = 0;
    int width = 0;
    // The line's running maxima when the unit's last character was added.
    int maxAscent = 0;
    int maxDescent = 0;
    int maxOverRoom = 0;
    int maxUnderRoom = 0;
    LineUnit* next = nullptr;

    bool IsEmpty() const { return count == 0; }
    bool IsSpaceOrText() const { return kind == UnitSpaces || kind == UnitText; }
};
