// The document's order of its flows on a body of some 1000: a table of 20 x 50 cells after the
// idle formatting moved its list round. The order is kept as the flows are made, so the first
// main flow, a search's wrap from flow to flow, select all and the saved order are walks of it.
#include <benchmark/benchmark.h>

#include "bench/BenchDocuments.h"
#include "document/AnchoredLayout.h"
#include "editing/SelectionList.h"

namespace {

constexpr int Columns = 20;
constexpr int Rows = 50;

// Made once a run: making a table of many cells takes long.
Document* ManyFlowsDocument()
{
    static Document* made = nullptr;
    if (made)
        return made;
    bench::UseFixedMetrics();
    Document* document = AddDocument(Document::CreateNew());
    DocumentBody* body = document->GetBody();
    TextFlow* main = body->FirstMainFlow();
    TextPos at(main->FirstParagraph(), 0);
    AnchoredLayout::CreateTable(body, &at, 9000, 20000, Columns, Rows);
    body->FormatAll();
    // The idle formatting leaves the list starting at the cells.
    main->MarkNeedsFormat();
    while (body->FormatIdleStep())
    {
    }
    made = document;
    return document;
}

void BM_ManyFlowsFirstMainFlow(benchmark::State& state)
{
    Document* document = ManyFlowsDocument();
    for (auto _ : state)
        benchmark::DoNotOptimize(document->GetBody()->FirstMainFlow());
}
BENCHMARK(BM_ManyFlowsFirstMainFlow);

// A text in no flow: the search goes once round every flow.
void BM_ManyFlowsSearchRound(benchmark::State& state)
{
    Document* document = ManyFlowsDocument();
    const CharCode missing[] = {0x8341, 0x8342, 0};
    for (auto _ : state)
        benchmark::DoNotOptimize(document->Find(missing, false, false));
}
BENCHMARK(BM_ManyFlowsSearchRound)->Unit(benchmark::kMillisecond);

void BM_ManyFlowsSelectAll(benchmark::State& state)
{
    Document* document = ManyFlowsDocument();
    for (auto _ : state)
    {
        SelectionList list;
        list.InitAllFlows(document->GetBody());
        benchmark::DoNotOptimize(list.Count());
    }
}
BENCHMARK(BM_ManyFlowsSelectAll)->Unit(benchmark::kMillisecond);

void BM_ManyFlowsInMakingOrder(benchmark::State& state)
{
    Document* document = ManyFlowsDocument();
    for (auto _ : state)
        benchmark::DoNotOptimize(document->GetBody()->FlowsInMakingOrder().size());
}
BENCHMARK(BM_ManyFlowsInMakingOrder)->Unit(benchmark::kMicrosecond);

// Making a table of many cells and laying it out, in a new document each pass: every cell's
// frame asks which flow it shows, which must not walk the flows once for each.
void BM_MakeTableOfManyCells(benchmark::State& state)
{
    bench::UseFixedMetrics();
    const int rows = int(state.range(0));
    for (auto _ : state)
    {
        Document* document = AddDocument(Document::CreateNew());
        DocumentBody* body = document->GetBody();
        TextPos at(body->FirstMainFlow()->FirstParagraph(), 0);
        AnchoredLayout::CreateTable(body, &at, 9000, 400 * rows, Columns, rows);
        body->FormatAll();
        state.PauseTiming();
        delete document;
        state.ResumeTiming();
    }
    state.counters["cells"] = double(Columns * rows);
}
BENCHMARK(BM_MakeTableOfManyCells)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
