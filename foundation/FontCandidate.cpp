/*
 * Ranks faces when a default font is chosen. MakeFontCandidate condenses an entry into comparable
 * fields, and CompareFontCandidates lets the first differing criterion decide between the best so
 * far and a newcomer.
 */
#include "foundation/FontCandidate.h"

#include <cmath>
#include <cstring>

#include "foundation/FontEntry.h"
#include "shell/Application.h"

namespace {

// Windows before 3.10 knew no TrueType bit.
constexpr WORD FirstTrueTypeWindows = 0x030A;

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

} // namespace

FontCandidate MakeFontCandidate(const FontEntry& entry)
{
    const LOGFONTA& logFont = entry.logFont;
    FontCandidate candidate;
    candidate.family = logFont.lfPitchAndFamily & 0xF0;
    // Before 3.10 the bit of value 4 is masked out, so a type of 4 ranks as 0 there.
    candidate.fontType = entry.fontType & (WindowsVersion < FirstTrueTypeWindows ? 3 : 7);
    candidate.nameLength = static_cast<int>(strnlen(logFont.lfFaceName, LF_FACESIZE - 1));
    candidate.notVertical = logFont.lfFaceName[0] == '@' ? 0 : 1;
    std::memcpy(candidate.face, logFont.lfFaceName, candidate.nameLength);
    candidate.face[candidate.nameLength] = 0;
    // Measures the distance from a cell twice as high as wide: 32 by 16 gives 0, 32 by 8 gives 2.
    // Smaller is better.
    candidate.aspect = logFont.lfWidth <= 0
                           ? 256.0
                           : std::fabs(static_cast<double>(logFont.lfHeight) / logFont.lfWidth - 2.0);
    return candidate;
}

int CompareFontCandidates(const FontCandidate& best, const FontCandidate& candidate, int family)
{
    bool bestMatches = best.family == family;
    bool candidateMatches = candidate.family == family;
    if (bestMatches != candidateMatches)
        return bestMatches ? 1 : -1;
    if (best.notVertical != candidate.notVertical)
        return best.notVertical > candidate.notVertical ? 1 : -1;
    if (best.fontType != candidate.fontType)
        return best.fontType > candidate.fontType ? 1 : -1;
    if (best.aspect != candidate.aspect)
        return best.aspect < candidate.aspect ? 1 : -1;
    if (best.nameLength != candidate.nameLength)
        return best.nameLength < candidate.nameLength ? 1 : -1;
    // The operands are swapped so that the alphabetically earlier face wins: best "B" against
    // candidate "A" gives -1.
    return Sign(std::strcmp(candidate.face, best.face));
}
