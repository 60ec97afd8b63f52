// Breaking a million characters of Japanese prose with Latin words and tabs into lines of a
// 40-character measure on the fixed-metrics device. Target: at least 20 million characters a
// second; the lines of one frame reuse one record, so memory does not grow with the text.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "document/DocumentBody.h"
#include "document/LineFormatterState.h"
#include "document/TextLine.h"
#include "foundation/AttributeAccess.h"
#include "foundation/AttsEntry.h"
#include "foundation/DerivEntry.h"
#include "foundation/FontCache.h"
#include "foundation/FontEntry.h"
#include "foundation/FontTable.h"
#include "foundation/Paragraph.h"
#include "foundation/TextFlow.h"
#include "foundation/TextPos.h"
#include "shell/ViewMapping.h"
#include "tests/support/FontRequest.h"

namespace {

const int TotalCharacters = 1000000;
const int ParagraphLength = 10000;
const int Measure = 40 * 60; // forty 12-point double-byte characters

int InternFont(const char* face, BYTE charset)
{
    return TheFontTable.Intern(FontEntry::FromLogFont(FontRequest(face, -60, charset), TRUETYPE_FONTTYPE));
}

// Kana and kanji with punctuation, a Latin word now and then and a tab in each sentence.
std::vector<CharCode> Prose(int length)
{
    const CharCode sentence[] = {0x8E84, 0x82CD, 0x944C, 0x82C5, 0x82A0, 0x82E9, 0x8141, 'P', 'e', 'n', 'n', 'a',
                                 'r', 'i', 'l', 0x82CC, 0x95B6, 0x8ECD, 0x82F0, 0x8F91, 0x82AD, 0x0009, 0x82B1,
                                 0x82EA, 0x82CD, ' ', 't', 'e', 'x', 't', ' ', 0x82C5, 0x82B7, 0x8142};
    std::vector<CharCode> codes;
    while (int(codes.size()) < length)
        for (CharCode code : sentence)
            codes.push_back(code);
    codes.resize(size_t(length));
    return codes;
}

void BM_BreakJapaneseProseIntoLines(benchmark::State& state)
{
    static bool standard = false;
    if (!standard)
    {
        CreateStandardEntries();
        standard = true;
    }
    HDC dc = PnCreateFixedMetricsIC();
    ClearFontCache();
    MeasuringMapping.AttachDC(dc);
    AttrPair pairs[] = {{CharAttr::LatinFont, InternFont("Fixed Latin", ANSI_CHARSET)},
                        {CharAttr::JapaneseFont, InternFont("Fixed Mincho", SHIFTJIS_CHARSET)},
                        {CharAttr::Size, 12},
                        {0, 0}};
    const WORD derivation = SetDerivValues(GetEmptyDeriv(true), pairs);

    DocumentBody* body = new DocumentBody();
    TextFlow* flow = new TextFlow(body);
    flow->CreateFirstParagraph();
    const std::vector<CharCode> text = Prose(ParagraphLength);
    TextPos pos(flow->FirstParagraph(), 0);
    for (int n = 0; n < TotalCharacters / ParagraphLength; ++n)
    {
        if (n > 0)
            pos.NewParagraphAfter();
        pos.Insert(text.data(), int(text.size()), derivation);
    }

    TextLine* line = TextLine::Create(nullptr, &pos);
    long lines = 0;
    for (auto _ : state)
    {
        for (Paragraph* paragraph = flow->FirstParagraph(); paragraph; paragraph = paragraph->Next())
        {
            line->StartPos()->SetToParagraphStart(paragraph);
            for (;;)
            {
                FormatLine(line, 0, Measure);
                ++lines;
                if (line->EndsParagraph() || line->length == 0)
                    break;
                line->StartPos()->Advance(line->length);
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * TotalCharacters);
    state.counters["lines"] = double(lines) / double(state.iterations());
    TextLine::Destroy(line);
    delete flow;
    delete body;
    ClearFontCache();
    MeasuringMapping.ForgetDC();
    DeleteDC(dc);
}
BENCHMARK(BM_BreakJapaneseProseIntoLines)->Unit(benchmark::kMillisecond);

} // namespace
