#pragma once
// Runs of one attribute word, each as long as the longest piece of TextPieceStore, shared by
// every compact paragraph whose characters all have that word: such a paragraph points at the run
// in place of words of its own, and the walkers read it as they read any paragraph's words. A
// text has few distinct words, so runs are made on first use and kept; once Capacity words have
// one, a paragraph of another word keeps its own words.
#include "foundation/CharCode.h"

class SharedAttrRuns {
public:
    static constexpr int Capacity = 64;

    constexpr SharedAttrRuns() = default;
    SharedAttrRuns(const SharedAttrRuns&) = delete;
    SharedAttrRuns& operator=(const SharedAttrRuns&) = delete;

    // The run of `word`, never to be written; null when the runs are all taken or no memory is
    // left.
    AttrWord* RunOf(AttrWord word);

private:
    AttrWord* runs_[Capacity] = {};
    int count_ = 0;
};

// The program's runs, which every paragraph uses.
extern SharedAttrRuns TheSharedAttrRuns;
