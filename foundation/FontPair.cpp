#include "foundation/FontPair.h"

#include <new>

#include "foundation/MemoryManager.h"

namespace {
FontPair* FontPairList = nullptr;
}

FontPair::FontPair(int effectiveSet) : next_(FontPairList), effectiveSet_(effectiveSet)
{
    FontPairList = this;
    Recompute();
}

FontPair* NewFontPair(int effectiveSet)
{
    void* memory = AllocPermanent(sizeof(FontPair));
    return memory != nullptr ? new (memory) FontPair(effectiveSet) : nullptr;
}

void RebuildAllFontPairs() {}
