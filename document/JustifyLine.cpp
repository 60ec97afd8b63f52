/*
 * Works out where each character of a formatted line stands. Segment by segment, the characters
 * are read again through the shared TheLineFormatter, their widths go into the entries, the
 * difference to the segment's end is spread over the gaps, and the widths are turned into running
 * positions. The position reached carries over to the next segment. Both the formatter's reading
 * state and the scratch buffers are overwritten, so two calls must not overlap.
 */
#include "document/JustifyLine.h"

#include <cstdint>
#include <vector>

#include "document/BreakPairTable.h"
#include "document/LineFormatterState.h"
#include "document/TextLine.h"
#include "foundation/BreakClass.h"
#include "foundation/TextPos.h"

namespace {

constexpr CharCode TabCode = 0x09;
constexpr CharCode SpaceCode = 0x20;

// Small kana, sound marks and iteration marks weigh the gap before them like half-width katakana.
int WeightClass(int breakClass)
{
    switch (breakClass)
    {
    case BreakHalfWidthSmallKana:
    case BreakSmallHiragana:
    case BreakSmallKatakana:
    case BreakKanjiIteration:
        return BreakHalfWidthKana;
    default:
        return breakClass;
    }
}

// Heights and weights per character, kept between calls so that lines need no allocation.
struct GapScratch
{
    // The height of a character is its ascent plus descent; weight[j] belongs to the gap between
    // characters j and j + 1.
    std::vector<int> height;
    std::vector<int64_t> weight;
};

GapScratch scratch;

} // namespace

void JustifyLine(TextLine* line, CharPosition* entries)
{
    const int count = line->charCount;
    if (!line->StartPos())
    {
        entries[0] = CharPosition{0, 0, 0, line->startOffset, 0, nullptr};
        return;
    }
    LineFormatterState& reader = TheLineFormatter;
    const int startIndex = line->StartPos()->Offset();
    reader.paragraph = line->StartPos()->Paragraph();
    reader.index = startIndex - 1;
    reader.SetLineAxis(line);
    reader.ResetCharReader();
    // Both buffers grow together, so testing one is enough.
    if (int(scratch.height.size()) < count + 1)
    {
        scratch.height.resize(size_t(count + 1));
        scratch.weight.resize(size_t(count + 1));
    }
    int* height = scratch.height.data();
    int64_t* weight = scratch.weight.data();

    int x = line->startOffset;
    int i = 0;
    for (const LineSegment* segment = &line->segments; segment && i <= count; segment = segment->next)
    {
        const int c = segment->count;
        const int first = i;
        const int end = i + c;
        // A segment reaching past charCount is not read, which keeps the writes within charCount +
        // 1 entries.
        if (end > count)
            break;
        for (int j = first; j < end; ++j)
        {
            reader.ReadChar();
            const FormatterChar& current = reader.current;
            const FormatterChar& previous = reader.previous;
            // For now position holds the character's advance; the loop at the end of the segment
            // turns it into a place.
            entries[j] = CharPosition{reader.index - startIndex, current.code, current.derivation, current.width, 0,
                                      current.values};
            height[j] = current.ascent + current.descent;
            weight[j] = 0;
            if (current.metricsChanged && j > 0)
            {
                entries[j - 1].overhang = previous.overhang;
                // Across a segment border the previous entry already holds its final place, so its
                // overhang is added to x further down instead.
                if (j > first)
                    entries[j - 1].position += previous.overhang;
            }
            if (j > first)
            {
                const int k = WeightClass(current.breakClass);
                const int lower = height[j - 1] < height[j] ? height[j - 1] : height[j];
                // A table value of 0 still gives the gap a share. Heights 12 and 10 with a value
                // of 2 give a weight of 30.
                weight[j - 1] = int64_t(lower) * (BreakPairTable[previous.breakClass][k] + 1);
                entries[j - 1].position += int(previous.spacing);
            }
        }
        // Closes the segment; the first character of a following segment overwrites this entry.
        entries[end] = CharPosition{reader.index + 1 - startIndex, 0, reader.current.derivation, 0, 0,
                                    reader.current.values};
        if (first > 0)
            x += entries[first - 1].overhang;
        const int target = segment->end > x ? segment->end : x;
        if (c == 1)
        {
            // A lone tab becomes a space filling the room up to the target. Any other lone
            // character has no gap to stretch and keeps its width.
            if (entries[first].code == TabCode)
            {
                entries[first].code = SpaceCode;
                entries[first].position = target - x;
            }
        }
        else if (c >= 2)
        {
            int64_t total = 0;
            int64_t gapWeight = 0;
            for (int j = first; j < end; ++j)
                total += entries[j].position;
            for (int j = first; j < end - 1; ++j)
                gapWeight += weight[j];
            int64_t spare = int64_t(target) - x - total;
            if (spare < 0)
            {
                // The excess is shared evenly, whatever the weights, and the first r gaps give up
                // one unit more: 7 over 3 gaps takes 3, 2 and 2.
                const int64_t d = -spare;
                const int64_t q = d / (c - 1);
                const int64_t r = d - q * (c - 1);
                for (int j = first; j < end - 1; ++j)
                    entries[j].position -= int(q + (j - first < r ? 1 : 0));
            }
            else if (spare > 0 && gapWeight > 0)
            {
                // Without any weight the run keeps its natural positions.
                for (int j = first; j < end - 1 && spare != 0 && gapWeight > 0; ++j)
                {
                    // Each gap takes a rounded share of what is still left, so the last weighted
                    // gap uses up the rest. Spare 7 with weights 10, 20 and 10 adds 2, 3 and 2.
                    const int64_t add = (spare * weight[j] + (gapWeight - 1) / 2) / gapWeight;
                    gapWeight -= weight[j];
                    spare -= add;
                    entries[j].position += int(add);
                }
            }
        }
        for (int j = first; j < end; ++j)
        {
            const int advance = entries[j].position;
            entries[j].position = x;
            x += advance;
        }
        entries[end].position = x;
        // Codes are cleared only after placing, so trailing spaces keep their positions.
        if (segment->trailingSpaces)
            for (int j = first; j < end; ++j)
                entries[j].code = 0;
        i = end;
    }
    // A line whose segments fell short of its count still closes at the end reached.
    for (int j = i + 1; j <= count; ++j)
        entries[j] = CharPosition{entries[i].offset, 0, entries[i].derivation, x, 0, entries[i].values};
    if (i == 0 && count == 0)
        entries[0].position = x;
}
