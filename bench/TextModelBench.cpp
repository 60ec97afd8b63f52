// Typing into a large flow, and what a large flow costs in memory.
#include <benchmark/benchmark.h>

#include <bit>
#include <vector>

#include "document/DocumentBody.h"
#include "foundation/Paragraph.h"
#include "foundation/TextFlow.h"
#include "foundation/TextPos.h"

namespace {
const int FlowParagraphs = 10000;
const int ParagraphLength = 100;
const int LivePositions = 100;
const int Inserts = 1000000;

TextFlow* BuildFlow(DocumentBody* body) {
  TextFlow* flow = new TextFlow(body);
  flow->CreateFirstParagraph();
  std::vector<CharCode> text(ParagraphLength, 'x');
  TextPos pos(flow->FirstParagraph(), 0);
  for (int i = 0; i < FlowParagraphs; ++i) {
    if (i > 0) pos.NewParagraphAfter();
    for (CharCode code : text) pos.Insert(&code, 1, 1);
  }
  return flow;
}

// One million one-character inserts spread over the flow: the caret visits each paragraph in
// turn, types ten bursts of ten characters and steps back five characters between bursts, with
// a hundred other live positions spread through the paragraph it is typing in.
void BM_InsertAtMovingPosition(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    DocumentBody* body = new DocumentBody();
    TextFlow* flow = BuildFlow(body);
    std::vector<TextPos*> live;
    for (int i = 0; i < LivePositions; ++i) live.push_back(flow->CreateStartPos());
    TextPos caret(flow->FirstParagraph(), 0);
    state.ResumeTiming();

    const CharCode typed = 0x82A0;
    int done = 0;
    for (Paragraph* p = flow->FirstParagraph(); done < Inserts; p = p->Next() ? p->Next() : flow->FirstParagraph()) {
      for (int i = 0; i < LivePositions; ++i) {
        live[size_t(i)]->SetToParagraphStart(p);
        live[size_t(i)]->SetOffset(i);
      }
      caret.SetToParagraphStart(p);
      caret.SetOffset(p->Length() / 2);
      for (int burst = 0; burst < 10 && done < Inserts; ++burst) {
        for (int n = 0; n < 10; ++n, ++done) caret.Insert(&typed, 1, 1);
        caret.Advance(-5);
      }
    }
    benchmark::DoNotOptimize(caret.Offset());

    state.PauseTiming();
    for (TextPos* pos : live) delete pos;
    caret.SetToParagraphStart(flow->FirstParagraph());
    caret.Detach();
    delete body;
    state.ResumeTiming();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * Inserts);
  state.counters["time_per_insert"] =
      benchmark::Counter(double(Inserts), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_InsertAtMovingPosition)->Unit(benchmark::kMillisecond)->Iterations(3);

// Bytes held per character by a flow of a million characters in 10,000 paragraphs: the two
// buffer blocks of each paragraph and the allocator block of each paragraph record.
void BM_FlowMemoryPerCharacter(benchmark::State& state) {
  double bytesPerCharacter = 0;
  for (auto _ : state) {
    DocumentBody* body = new DocumentBody();
    TextFlow* flow = BuildFlow(body);
    size_t bytes = std::bit_ceil(sizeof(TextFlow) + 16);
    size_t characters = 0;
    for (Paragraph* p = flow->FirstParagraph(); p; p = p->Next()) {
      bytes += 2 * (size_t(1) << p->SizeClass());
      bytes += std::bit_ceil(sizeof(Paragraph) + 16);
      characters += size_t(p->Length());
    }
    bytesPerCharacter = double(bytes) / double(characters);
    delete body;
  }
  state.counters["bytes_per_char"] = bytesPerCharacter;
  if (bytesPerCharacter > 8.0) state.SkipWithError("more than 8 bytes per character");
}
BENCHMARK(BM_FlowMemoryPerCharacter)->Unit(benchmark::kMillisecond)->Iterations(1);
}  // namespace
