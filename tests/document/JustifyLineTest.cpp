/*
 * Checks the character positions a formatted line hands out, and the cache that keeps them. Text
 * or sized objects go into the paragraph, Format lays out a TextLine, and Positions lists where
 * the characters start, followed by a closing entry for the end. The cache tests go through
 * AcquirePositions, ReleasePositions and DropPositions and read cacheSlot, where 0 means that the
 * line holds no slot. The expected numbers rest on Latin letters 30 units wide and double-byte
 * characters 60 units wide.
 */
#include "tests/document/LineTestSupport.h"

#include "document/JustifyLine.h"

namespace {

class JustifyLineTest : public LineTest
{
protected:
    TextLine* Stretched(const char* text, int high)
    {
        Append(text);
        // AlignDistributed stretches even the last line of a paragraph. These texts fill one line
        // only, so AlignBothEnds would leave them at their natural width.
        SetParagraphValues(First(), {{ParaAttr::Align, AlignDistributed}});
        return Format(0, 0, high);
    }

    TextLine* StretchedObjects(int count, LONG width, LONG height, int high)
    {
        std::vector<CharCode> codes;
        for (int n = 0; n < count; ++n)
        {
            objects_.push_back(new LineBoxObject(body(), width, height));
            codes.push_back(DocumentBody::CharCodeOfId(objects_.back()->Id()));
        }
        AppendCodes(codes);
        SetParagraphValues(First(), {{ParaAttr::Align, AlignDistributed}});
        return Format(0, 0, high);
    }

    // The text owns its objects and deletes them with the paragraph.
    std::vector<LineBoxObject*> objects_;
};

// The letters need 90 of the 200 units, so each gap takes 55: b starts at 30 + 55 = 85 and c at 85
// + 85 = 170.
TEST_F(JustifyLineTest, SpareWidthGoesIntoTheGapsAndTheFirstCharacterStays)
{
    // Two equal gaps between Latin letters share 110 units.
    EXPECT_EQ((std::vector<int>{0, 85, 170, 200}), Positions(Stretched("abc", 200)));
}

// The natural width is 120, which leaves 12 units to share 5 to 1: 10 after the hiragana (60 + 10
// = 70) and 2 after the a (70 + 30 + 2 = 102).
TEST_F(JustifyLineTest, GapsWhereABreakIsAllowedTakeMore)
{
    // The gap after the hiragana weighs 60 x 5, the one inside the Latin word 60 x 1.
    EXPECT_EQ((std::vector<int>{0, 70, 102, 132}), Positions(Stretched("\x82\xa0" "ab", 132)));
}

// Four letters need 120 units but get 115. The 5 missing units are taken from three gaps as 2, 2
// and 1, which gives steps of 28, 28 and 29 before the last letter's full 30.
TEST_F(JustifyLineTest, ARunWiderThanItsSegmentShrinksEvenlyTheFirstGapsOneUnitMore)
{
    Append("abcd");
    SetParagraphValues(First(), {{ParaAttr::Align, AlignLeft}});
    TextLine* line = Format(0, 0, 600);
    line->segments.end -= 5;
    // Positions already cached would hide the new segment end, so they have to be dropped after it
    // is changed.
    line->DropPositions();
    EXPECT_EQ((std::vector<int>{0, 28, 56, 85, 115}), Positions(line));
}

TEST_F(JustifyLineTest, AOneTabRunIsDrawnAsASpaceAsWideAsTheTab)
{
    Append("a\tb");
    TextLine* line = Format(0, 0, 600);
    EXPECT_EQ((std::vector<int>{0, 30, 213, 243}), Positions(line));
    EXPECT_EQ((std::vector<int>{'a', ' ', 'b', 0}), DrawnCodes(line));
}

TEST_F(JustifyLineTest, TrailingSpacesGetPositionsButNothingToDraw)
{
    Append("ab  ");
    TextLine* line = Format(0, 0, 600);
    EXPECT_EQ((std::vector<int>{0, 30, 60, 90, 120}), Positions(line));
    EXPECT_EQ((std::vector<int>{'a', 'b', 0, 0, 0}), DrawnCodes(line));
}

// The segment still ends at 300, yet the closing position is 150: the spare 150 units go nowhere
// when the weights add up to 0.
TEST_F(JustifyLineTest, WithoutAnyGapWeightTheRunKeepsItsNaturalPositions)
{
    // Objects without height weigh nothing.
    TextLine* line = StretchedObjects(3, 50, 0, 300);
    EXPECT_EQ(300, line->segments.end);
    EXPECT_EQ((std::vector<int>{0, 50, 100, 150}), Positions(line));
}

// The objects take 300 of 20300 units, so each of the two gaps gets 10000. The product is 20000 x
// 160000 = 3.2 billion, too large for a signed 32-bit value.
TEST_F(JustifyLineTest, TallObjectsSpreadWideSpareWithoutOverflow)
{
    // Each gap weighs 10000 x 16; spare times weight passes 2^31.
    TextLine* line = StretchedObjects(3, 100, 10000, 20300);
    EXPECT_EQ((std::vector<int>{0, 10100, 20200, 20300}), Positions(line));
}

TEST_F(JustifyLineTest, AnEmptyLineHasOnlyTheClosingEntryAtItsStart)
{
    SetParagraphValues(First(), {{ParaAttr::Align, AlignCentre}});
    TextLine* line = Format(0, 0, 600);
    EXPECT_EQ(std::vector<int>{300}, Positions(line));
    EXPECT_EQ(std::vector<int>{0}, Offsets(line));
}

// ---- the cache

class PositionCacheTest : public LineTest
{
protected:
    std::vector<TextLine*> FormattedLines(int count)
    {
        std::vector<TextLine*> made;
        for (int n = 0; n < count; ++n)
            made.push_back(Format(0, 0, 600));
        return made;
    }
};

// Slot 0 is the mark for "none", so SlotCount lines compete for one slot fewer, and the last line
// to ask pushes out the first.
TEST_F(PositionCacheTest, TheLeastRecentlyUsedLineLosesItsPositionsFirst)
{
    Append("abc");
    std::vector<TextLine*> made = FormattedLines(LinePositionCache::SlotCount);
    for (TextLine* line : made)
        line->ReleasePositions(line->AcquirePositions());
    EXPECT_EQ(0, made[0]->cacheSlot);
    for (int n = 1; n < LinePositionCache::SlotCount; ++n)
        EXPECT_NE(0, made[n]->cacheSlot) << n;
    // Using a line again makes it the most recent: the next one in age goes first.
    made[1]->ReleasePositions(made[1]->AcquirePositions());
    // The evicted line needs a slot again. Since made[1] has just been used, made[2] is now the
    // oldest and gives up its slot.
    made[0]->ReleasePositions(made[0]->AcquirePositions());
    EXPECT_NE(0, made[1]->cacheSlot);
    EXPECT_EQ(0, made[2]->cacheSlot);
}

TEST_F(PositionCacheTest, AHolderKeepsItsPositionsAfterTheLineIsEvicted)
{
    Append("abc");
    std::vector<TextLine*> made = FormattedLines(LinePositionCache::SlotCount);
    CharPosition* held = made[0]->AcquirePositions();
    for (int n = 1; n < LinePositionCache::SlotCount; ++n)
        made[n]->ReleasePositions(made[n]->AcquirePositions());
    EXPECT_EQ(0, made[0]->cacheSlot);
    EXPECT_EQ(60, held[2].position);
    // The line no longer knows these positions, so the holder hands back the pointer it was given,
    // after its last read.
    made[0]->ReleasePositions(held);
}

TEST_F(PositionCacheTest, DroppedPositionsAreComputedAgainAndTheirSlotIsTakenNext)
{
    Append("abcd");
    SetParagraphValues(First(), {{ParaAttr::Align, AlignLeft}});
    TextLine* line = Format(0, 0, 600);
    TextLine* other = Format(0, 0, 600);
    EXPECT_EQ(120, Positions(line).back());
    line->segments.end = 150;
    EXPECT_EQ(120, Positions(line).back()) << "cached";
    const int slot = line->cacheSlot;
    line->DropPositions();
    EXPECT_EQ(0, line->cacheSlot);
    Positions(other);
    EXPECT_EQ(slot, other->cacheSlot);
    // The 30 units beyond the natural 120 only show up now that the positions are worked out
    // afresh from the changed segment end.
    EXPECT_EQ(150, Positions(line).back());
}

TEST_F(PositionCacheTest, FormattingADestroyedOrReformattedLineForgetsItsPositions)
{
    Append("abcd");
    TextLine* line = Format(0, 0, 600);
    Positions(line);
    EXPECT_NE(0, line->cacheSlot);
    // Formatting into the same TextLine may change its text range and widths, so positions from
    // the earlier format must not survive it.
    FormatLine(line, 0, 600);
    EXPECT_EQ(0, line->cacheSlot);
}

} // namespace
