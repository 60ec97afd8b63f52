#pragma once
// One character as the line breaker's reader holds it: its code with the attributes, font and
// metrics it is laid out with.

#include "foundation/CharCode.h"

class CachedFont;

struct FormatterChar
{
    CharCode code = 0; // 0: paragraph end
    WORD derivation = 0;
    const LONG* values = nullptr;
    CachedFont* font = nullptr;
    int breakClass = 0;
    LONG spacing = 0;
    bool noWrap = false;
    int width = 0;
    int ascent = 0;
    int descent = 0;
    int overRoom = 0;
    int underRoom = 0;
    int overhang = 0;
    bool metricsChanged = false;
    bool doubleByte = false;
    // An object code whose object exists.
    bool isObject = false;
};
