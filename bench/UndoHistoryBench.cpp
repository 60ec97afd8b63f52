// Typing recorded as the typing path records it (one group per character, merged into one run),
// then undone all and redone all; and what the history holds per typed character.
#include <benchmark/benchmark.h>

#include "document/DocumentBody.h"
#include "editing/SelectionList.h"
#include "editing/UndoHistory.h"
#include "foundation/MemoryBlock.h"
#include "foundation/RangeList.h"
#include "foundation/StoredRange.h"
#include "foundation/AttributeAccess.h"
#include "foundation/TextFlow.h"
#include "foundation/TextPos.h"

namespace {

// A TypingSession holds a document body, one flow and a selection list with a single caret, and
// Type drives the body's undo history through that caret. Every iteration builds a new session,
// because undo and redo change the history they run on. The undo and redo benchmarks pause the
// clock while typing, whereas the recording benchmark times it. HistoryBytes then walks the stored
// groups to give the memory counter.
constexpr int TypedCharacters = 100000;

struct TypingSession
{
    // The body must stay the first member: the flow's initializer takes its address, and it is
    // destroyed after the list.
    DocumentBody body;
    TextFlow* flow;
    SelectionList list;

    TypingSession() : flow(new TextFlow(&body))
    {
        static const bool entries = (CreateStandardEntries(), true);
        (void)entries;
        flow->CreateFirstParagraph();
        TextPos* start = flow->CreateStartPos();
        Selection* caret = new Selection();
        caret->InitAt(start);
        delete start;
        list.InitWithOne(caret);
    }

    // With 100,000 characters the split happens 100 times, at n = 999, 1999 and so on to 99,999.
    // The first paragraph gets 999 characters, the next 99 get 1000 each and the last gets one.
    void Type(int count)
    {
        UndoHistory* history = body.GetUndoHistory();
        Selection* caret = list.First();
        for (int n = 0; n < count; ++n)
        {
            // A new paragraph now and then keeps paragraphs within their limit.
            if (n % 1000 == 999)
                caret->Caret()->SplitParagraph(), caret->CollapseToEnd();
            const CharCode code = CharCode(0x82A0 + n % 80);
            history->BeginGroup(&list, 37);
            caret->InsertCodes(&code, 1);
            // The history is given the caret as InsertCodes leaves it; only then is it collapsed
            // for the next character, still inside the group.
            history->RecordChange(caret, ChangeInserted);
            caret->CollapseToEnd();
            history->EndGroup(&list);
        }
    }

    // Every byte the stored groups hold: records, stored ranges and snapshots.
    size_t HistoryBytes() const
    {
        const UndoHistory* history = body.GetUndoHistory();
        size_t bytes = sizeof(UndoHistory);
        // Group numbers run from GetStart up to but not including GetEnd, and a number without a
        // group is passed over.
        for (int n = history->GetStart(); n < history->GetEnd(); ++n)
        {
            const UndoGroup* group = history->GroupAt(n);
            if (!group)
                continue;
            bytes += sizeof(UndoGroup);
            // A list that is present counts one StoredRange more than its Count, so a single
            // selection adds two; an absent list adds nothing.
            bytes += (group->RangesBefore() ? group->RangesBefore()->Count() + 1 : 0) * sizeof(StoredRange);
            bytes += (group->RangesAfter() ? group->RangesAfter()->Count() + 1 : 0) * sizeof(StoredRange);
            for (const UndoChange* change = group->Newest(); change; change = change->Older())
            {
                bytes += sizeof(UndoChange) + (change->Range() ? sizeof(StoredRange) : 0);
                if (change->SnapshotBlock())
                    bytes += change->SnapshotBlock()->Size();
            }
        }
        return bytes;
    }
};

void BM_UndoAllTyping(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        TypingSession session;
        session.Type(TypedCharacters);
        state.ResumeTiming();
        benchmark::DoNotOptimize(session.body.GetUndoHistory()->Undo(false));
        state.PauseTiming();
        // Each iteration overwrites the counter, so the last one's value is reported; 800,000
        // bytes would show as 8.
        state.counters["history_bytes_per_typed_char"] = double(session.HistoryBytes()) / TypedCharacters;
        state.ResumeTiming();
    }
}
// Paused time does not count towards the library's minimum running time, so the fixed count keeps
// it from adding iterations that each type the whole text again.
BENCHMARK(BM_UndoAllTyping)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RedoAllTyping(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        TypingSession session;
        session.Type(TypedCharacters);
        // Redo needs something undone first, so the undo belongs to the untimed preparation.
        session.body.GetUndoHistory()->Undo(false);
        state.ResumeTiming();
        benchmark::DoNotOptimize(session.body.GetUndoHistory()->Redo(false));
    }
}
BENCHMARK(BM_RedoAllTyping)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RecordTyping(benchmark::State& state)
{
    for (auto _ : state)
    {
        TypingSession session;
        session.Type(TypedCharacters);
        state.PauseTiming();
        state.counters["history_bytes_per_typed_char"] = double(session.HistoryBytes()) / TypedCharacters;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RecordTyping)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
