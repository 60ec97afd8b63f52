#pragma once
// PLACEHOLDER until the font cache is built: the two fonts of an effective character set. No font
// is measured yet, so both slots stay empty. The font-cache work replaces it.

class CachedFont;

class FontPair
{
public:
    explicit FontPair(int effectiveSet);

    // Slot 0 serves codes below 0x100, slot 1 the half-width katakana and double-byte codes.
    CachedFont* GetFont(int slot) const { return font_[slot != 0 ? 1 : 0]; }
    void Recompute() {}
    int EffectiveSet() const { return effectiveSet_; }

private:
    CachedFont* font_[2] = {};
    FontPair* next_;
    int effectiveSet_;
};

// Made on first use and never freed.
FontPair* NewFontPair(int effectiveSet);
void RebuildAllFontPairs();
