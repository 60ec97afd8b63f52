/*
 * Gives line tests a fixture that starts each test with an emptied font cache, a fixed-metrics DC
 * and a flow holding one paragraph. A test appends text to that paragraph, then makes lines over
 * it by character offset; creating a line and formatting it are separate steps. Lines made here
 * are kept in a list and destroyed at the end, so a test must not destroy them itself. The static
 * readers copy a line's segments or character positions into plain vectors that can be compared
 * with expected lists.
 */
#pragma once
// Lines measured on the fixed-metrics device (360 dpi, so device units are document units): at
// 12 points every double-byte character is 60 units wide and every single-byte one 30, ascent 53,
// descent 7. Paragraphs are built from Shift-JIS text; lines are formatted one after another.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "document/AnchoredObject.h"
#include "document/LineFormatterState.h"
#include "document/LinePositionCache.h"
#include "document/TextLine.h"
#include "foundation/AttributeAccess.h"
#include "foundation/AttsEntry.h"
#include "foundation/CachedFont.h"
#include "foundation/DerivEntry.h"
#include "foundation/FontCache.h"
#include "foundation/FontEntry.h"
#include "foundation/FontPair.h"
#include "foundation/FontTable.h"
#include "foundation/MemoryManager.h"
#include "foundation/SjisText.h"
#include "shell/ViewMapping.h"
#include "tests/document/BodyTestSupport.h"
#include "tests/support/FontRequest.h"

// An anchored object of a fixed size and no kind of its own, standing in for a table or picture.
class LineBoxObject : public AnchoredObject
{
public:
    LineBoxObject(DocumentBody* body, LONG width, LONG height) : AnchoredObject(body, nullptr, width, height) {}
};

class LineTest : public BodyTest
{
protected:
    void SetUp() override
    {
        // The order matters: CharDeriv reads latin_ and mincho_, so both faces must be interned
        // before plain is built, and Append falls back on plain.
        BodyTest::SetUp();
        body()->ResetToNew();
        ClearFontCache();
        dc_ = PnCreateFixedMetricsIC();
        MeasuringMapping.AttachDC(dc_);
        mincho_ = InternFont("Fixed Mincho", SHIFTJIS_CHARSET);
        latin_ = InternFont("Fixed Latin", ANSI_CHARSET);
        plain = CharDeriv({});
        flow = new TextFlow(body());
        flow->CreateFirstParagraph();
    }

    void TearDown() override
    {
        // Lines were created from positions in the flow's paragraph, so they go before the flow.
        // The mapping is told to forget the DC while its handle is still valid, and only then is
        // the DC deleted.
        for (TextLine* line : lines_)
            TextLine::Destroy(line);
        lines_.clear();
        delete flow;
        RebuildAllFontPairs();
        ClearFontCache();
        MeasuringMapping.ForgetDC();
        DeleteDC(dc_);
        BodyTest::TearDown();
    }

    static int InternFont(const char* face, BYTE charset)
    {
        // 60 units are 12 points at 360 dpi: 12 * 360 / 72. This matches the Size of 12 in
        // CharDeriv.
        return TheFontTable.Intern(FontEntry::FromLogFont(FontRequest(face, -60, charset), TRUETYPE_FONTTYPE));
    }

    // A character derivation on the fixed faces at 12 points, with further values.
    WORD CharDeriv(std::vector<AttrPair> values)
    {
        // SetDerivValues gets a pointer and no count, so the pair {0, 0} has to close the list.
        std::vector<AttrPair> pairs = {{CharAttr::LatinFont, latin_}, {CharAttr::JapaneseFont, mincho_}, {CharAttr::Size, 12}};
        pairs.insert(pairs.end(), values.begin(), values.end());
        pairs.push_back({0, 0});
        return SetDerivValues(GetEmptyDeriv(true), pairs.data());
    }

    void SetParagraphValues(Paragraph* paragraph, std::vector<AttrPair> values)
    {
        values.push_back({0, 0});
        // Builds on the paragraph's present attribute, where CharDeriv starts from an empty
        // derivation.
        paragraph->SetAttribute(SetDerivValues(paragraph->Attribute(), values.data()));
    }

    static std::vector<CharCode> Codes(const char* sjis)
    {
        int count = 0;
        CharCode* codes = SjisToCodes(sjis, int(std::strlen(sjis)), &count);
        // The codes are copied out before their block is freed; the vector takes its length from
        // count, not from the byte length of the text.
        std::vector<CharCode> result(codes, codes + count);
        FreeBlock(codes);
        return result;
    }

    Paragraph* First() { return flow->FirstParagraph(); }

    void Append(const char* sjis, WORD derivation = 0)
    {
        AppendCodes(Codes(sjis), derivation);
    }

    void AppendCodes(const std::vector<CharCode>& codes, WORD derivation = 0)
    {
        TextPos end(First(), First()->EndIndex());
        // A derivation of 0 means plain, so 0 itself cannot be asked for.
        end.Insert(codes.data(), int(codes.size()), derivation ? derivation : plain);
    }

    // A line of no frame starting at the offset; destroyed with the fixture.
    TextLine* LineAt(int offset, PageFrame* frame = nullptr)
    {
        TextPos pos(First(), 0);
        pos.SetOffset(offset);
        TextLine* line = TextLine::Create(frame, &pos);
        lines_.push_back(line);
        return line;
    }

    TextLine* Format(int offset, int low, int high)
    {
        TextLine* line = LineAt(offset);
        FormatLine(line, low, high);
        return line;
    }

    // Every line of the first paragraph in [low, high], as their lengths.
    std::vector<int> LineLengths(int low, int high)
    {
        // Each line starts where the one before ended: lengths 10, 10 and 4 come from offsets 0,
        // 10 and 20. A line of length 0 would never advance, so it ends the loop too, and the
        // guard stops after 2000 lines.
        std::vector<int> lengths;
        int offset = 0;
        for (int guard = 0; guard < 2000; ++guard)
        {
            TextLine* line = Format(offset, low, high);
            lengths.push_back(line->length);
            offset += line->length;
            if (line->EndsParagraph() || line->length == 0)
                break;
        }
        return lengths;
    }

    static std::vector<int> SegmentEnds(const TextLine* line)
    {
        // The first segment is part of the line itself, so the result has at least one entry.
        std::vector<int> ends;
        for (const LineSegment* segment = &line->segments; segment; segment = segment->next)
            ends.push_back(segment->end);
        return ends;
    }

    static std::vector<int> SegmentCounts(const TextLine* line)
    {
        std::vector<int> counts;
        for (const LineSegment* segment = &line->segments; segment; segment = segment->next)
            counts.push_back(segment->count);
        return counts;
    }

    static std::vector<int> Positions(TextLine* line)
    {
        // The loop includes charCount, so a line of 3 characters gives 4 entries, the last one
        // standing after the final character. Acquired entries must be given back with
        // ReleasePositions, so the values are copied first.
        CharPosition* entries = line->AcquirePositions();
        std::vector<int> positions;
        for (int n = 0; n <= line->charCount; ++n)
            positions.push_back(entries[n].position);
        line->ReleasePositions(entries);
        return positions;
    }

    static std::vector<int> Offsets(TextLine* line)
    {
        CharPosition* entries = line->AcquirePositions();
        std::vector<int> offsets;
        for (int n = 0; n <= line->charCount; ++n)
            offsets.push_back(entries[n].offset);
        line->ReleasePositions(entries);
        return offsets;
    }

    static std::vector<int> DrawnCodes(TextLine* line)
    {
        CharPosition* entries = line->AcquirePositions();
        std::vector<int> codes;
        for (int n = 0; n <= line->charCount; ++n)
            codes.push_back(entries[n].code);
        line->ReleasePositions(entries);
        return codes;
    }

    TextFlow* flow = nullptr;
    WORD plain = 0;
    HDC dc_ = nullptr;
    int mincho_ = 0;
    int latin_ = 0;
    std::vector<TextLine*> lines_;
};
