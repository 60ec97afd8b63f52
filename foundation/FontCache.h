#pragma once
// The cache of measured fonts: 256 splay trees of CachedFont nodes keyed by a normalised font
// description, and the one font selected into the measuring device's DC.

#include "foundation/CachedFont.h"

constexpr int FontCacheBucketCount = 256;

extern CachedFont* FontCacheBuckets[FontCacheBucketCount];
extern HFONT SelectedFontHandle;
extern CachedFont* SelectedCachedFont;

// The node of the description's normalised key, made and measured when new, splayed to the root.
CachedFont* FindOrCreateCachedFont(const LOGFONTA& logFont);
// The key a description is cached under: only what changes the measured glyphs.
LOGFONTA NormalisedFontKey(const LOGFONTA& logFont);
uint8_t FontKeyHash(const LOGFONTA& key);

// Puts the stock system font back into the measuring DC and deletes the selected font object.
void DeselectCachedFont();
void ReleaseCachedFontSelection();
// Frees every node with its width pages and starts a new generation of the cache.
void ClearFontCache();
// How many times the cache was emptied: whoever keeps nodes notes it, and looks its fonts up
// again once it has changed.
extern uint32_t FontCacheGeneration;
