// Searching a one-million-character flow for a text that is not there, and finding every one of
// 10,000 places of a frequent two-character word.
#include <benchmark/benchmark.h>

#include <vector>

#include "document/DocumentBody.h"
#include "editing/Search.h"
#include "editing/SelectionList.h"
#include "foundation/AttributeAccess.h"
#include "foundation/TextFlow.h"
#include "foundation/TextPos.h"

namespace {

// Each benchmark builds a flow once, outside the timed loop, and then times one whole search per
// iteration. Deleting the returned list is part of the timed work. The frequent word doubles as a
// check, since its match count must equal the number of paragraphs.
constexpr int Paragraphs = 10000;
constexpr int ParagraphLength = 100;

// Japanese-like text; each paragraph holds the word "日本" once.
TextFlow* BuildFlow(DocumentBody* body)
{
    // The comma expression makes this static initializer run CreateStandardEntries once per
    // process, although both benchmarks call BuildFlow.
    static const bool entries = (CreateStandardEntries(), true);
    (void)entries;
    TextFlow* flow = new TextFlow(body);
    flow->CreateFirstParagraph();
    std::vector<CharCode> text;
    for (int n = 0; n < ParagraphLength; ++n)
        text.push_back(CharCode(0x82A0 + n % 70));
    // The filler codes run from 0x82A0 to 0x82E5, so neither code of the word occurs anywhere but
    // at offsets 40 and 41.
    text[40] = 0x93FA;  // 日
    text[41] = 0x967B;  // 本
    TextPos pos(flow->FirstParagraph(), 0);
    for (int i = 0; i < Paragraphs; ++i)
    {
        if (i > 0)
            pos.NewParagraphAfter();
        pos.Insert(text.data(), int(text.size()), 1);
    }
    return flow;
}

void BM_SearchMissingText(benchmark::State& state)
{
    DocumentBody body;
    TextFlow* flow = BuildFlow(&body);
    // These codes lie above the filler's highest, 0x82E5, and differ from the word's two, so no
    // match can end the search early.
    const CharCode missing[] = {0x8341, 0x8342, 0x8343, 0};
    for (auto _ : state)
    {
        TextPos* start = flow->CreateStartPos();
        SelectionList* found = FindNextInFlow(flow, missing, false, start);
        benchmark::DoNotOptimize(found);
        delete found;
        delete start;
    }
    state.counters["chars_per_second"] =
        benchmark::Counter(double(Paragraphs) * ParagraphLength, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SearchMissingText)->Unit(benchmark::kMillisecond);

void BM_FindAllFrequentWord(benchmark::State& state)
{
    DocumentBody body;
    TextFlow* flow = BuildFlow(&body);
    const CharCode word[] = {0x93FA, 0x967B, 0};
    for (auto _ : state)
    {
        SelectionList* found = FindAllInFlow(flow, word);
        if (!found || found->Count() != Paragraphs)
            state.SkipWithError("wrong number of matches");
        delete found;
    }
}
BENCHMARK(BM_FindAllFrequentWord)->Unit(benchmark::kMillisecond);

} // namespace
