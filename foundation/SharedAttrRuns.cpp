/*
 * Finds a word's run by its first element, or makes and fills one on first use.
 */
#include "foundation/SharedAttrRuns.h"

#include <algorithm>

#include "foundation/MemoryManager.h"
#include "foundation/TextPieceStore.h"

constinit SharedAttrRuns TheSharedAttrRuns;

AttrWord* SharedAttrRuns::RunOf(AttrWord word) {
    for (int n = 0; n < count_; ++n)
        if (runs_[n][0] == word) return runs_[n];
    if (count_ == Capacity) return nullptr;
    AttrWord* run = static_cast<AttrWord*>(AllocPermanent(int(TextPieceStore::LargestPiece * sizeof(AttrWord))));
    if (run == nullptr) return nullptr;
    std::fill_n(run, TextPieceStore::LargestPiece, word);
    // The run is counted only once filled, so a failed allocation uses no slot.
    runs_[count_++] = run;
    return run;
}
