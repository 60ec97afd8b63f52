#pragma once
// The ranking record by which the default fonts are chosen among the enumerated faces.

#include "platform/win32/Fonts.h"

struct FontEntry;

struct FontCandidate
{
    int family = 0;     // pitch-and-family AND 0xF0
    int fontType = 0;   // the font-type bits, masked for the running Windows
    int nameLength = 33;
    int notVertical = 0; // 1 when the face does not begin with "@"
    char face[LF_FACESIZE] = {};
    double aspect = 256.0; // |height / width - 2|, 256 for no width

    // The empty candidate, which every real font outranks.
    FontCandidate() = default;
};

FontCandidate MakeFontCandidate(const FontEntry& entry);

// > 0 when the best so far stays better, < 0 when the candidate is better, 0 on a full tie.
int CompareFontCandidates(const FontCandidate& best, const FontCandidate& candidate, int family);
