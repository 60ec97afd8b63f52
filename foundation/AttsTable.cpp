/*
 * Creates the shared attribute-set table with its standard and empty sets, and adjusts the default
 * character size in the standard set.
 */
#include "foundation/AttsTable.h"

#include "foundation/FontTable.h"

AttsTable TheAttsTable;

int StandardCharAtts = 0;
int StandardParaAtts = 0;
int EmptyCharAtts = 0;
int EmptyParaAtts = 0;

namespace {
constexpr LONG MinDefaultCharSize = 6;
constexpr LONG MaxDefaultCharSize = 72;
} // namespace

void AttsTable::CreateStandardSets()
{
    // Until the fonts are chosen both defaults are still 0; the choice writes them in later.
    const LONG charValues[AttsValueCount] = {
        0, TheFontTable.defaultLatinFont, TheFontTable.defaultJapaneseFont, StandardCharSize, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, TabLeft, 0,
    };
    // Positions follow ParaAttr, with an unused 0 in front; the three open values at the end have
    // no attribute.
    const LONG paraValues[AttsValueCount] = {
        0, 0, 0, 0, AlignBothEnds, 0, 0, 0, 0, PlacementNormal, 0, VAlignAdjusted, StandardTabWidth,
        AttrUnspecified, AttrUnspecified, AttrUnspecified,
    };
    StandardCharAtts = AttsEntry::FromValues(CharAttsKind, charValues, AttsValueCount).Intern();
    StandardParaAtts = AttsEntry::FromValues(ParaAttsKind, paraValues, AttsValueCount).Intern();

    // One local set serves twice: Intern copies it, and the differing kind keeps the two entries
    // apart.
    AttsEntry empty;
    empty.kind = CharAttsKind;
    EmptyCharAtts = empty.Intern();
    empty.kind = ParaAttsKind;
    EmptyParaAtts = empty.Intern();
}

// Needs CreateStandardSets to have run, since it writes through StandardCharAtts. Size 0 gives 12,
// 4 gives 6 and 100 gives 72.
void SetDefaultCharSize(int size)
{
    LONG points = size;
    if (points == 0)
        points = StandardCharSize;
    else if (points < MinDefaultCharSize)
        points = MinDefaultCharSize;
    else if (points > MaxDefaultCharSize)
        points = MaxDefaultCharSize;
    TheAttsTable.At(StandardCharAtts)->values[CharAttr::Size] = points;
}
