#pragma once
// The two measured fonts of an effective character set: slot 0 for single-byte text, slot 1 for
// half-width katakana and double-byte text. Made on first use and never freed; a device change
// recomputes every pair in place.

#include <cstddef>
#include <cstdint>

#include "platform/win32/Types.h"

class CachedFont;

class FontPair
{
public:
    // Links the pair at the head of the list and computes its fonts.
    explicit FontPair(int effectiveSet);

    // Pairs live until exit: they come from permanent memory and are never deleted.
    static void* operator new(size_t size);
    static void operator delete(void*) {}

    void SetFontFromAtts(int slot, LONG fontIndex, const LONG* values);
    void Recompute();

    // Slot 0 serves codes below 0x100, slot 1 the rest. Fonts from before the cache was last
    // emptied are looked up again first.
    CachedFont* GetFont(int slot);
    int EffectiveSet() const { return effectiveSet_; }
    FontPair* Next() const { return next_; }

private:
    CachedFont* font_[2] = {};
    uint32_t generation_ = 0;
    FontPair* next_;
    int effectiveSet_;
};

extern FontPair* FontPairList;

// Made on first use and never freed.
FontPair* NewFontPair(int effectiveSet);
// After a device change: the cache is emptied and every pair recomputed.
void RebuildAllFontPairs();
