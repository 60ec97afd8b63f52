#pragma once
// PLACEHOLDER until the font cache is built: a measured font. The font-cache work replaces it.

class CachedFont
{
public:
    // The vertical-writing variant; until fonts are measured, the font itself.
    CachedFont* GetVerticalFont() { return this; }
};
