// Many matches inside one long paragraph against as many spread over paragraphs: 10,000 "の" in
// 16,000 characters, once as one paragraph and once as 2,000 paragraphs of eight characters,
// every match found and then typed over with "が" or pasted over with it, up to the caret's frame
// laid out. Each pass runs in a child of its own (bench::PassInChild), the two layouts in turn;
// counters: the cost per match of the fastest pass of each ("seconds_per_match",
// "spread_seconds_per_match") and the median over the passes of the one over the other
// ("ratio_to_spread"). Target (bench/run-all): within 1.5 times.
// Each child first takes and gives back half a million position records in random order, as a
// long session leaves its free list: a walk along a crowded paragraph's ring then misses the
// cache at every link, which the records of a fresh process, handed out in address order, hide.
#include "bench/BenchDocuments.h"
#include "bench/EditorBench.h"
#include "bench/ManualPageText.h"

#include "editing/EditController.h"
#include "editing/SelectionList.h"
#include "foundation/TextPos.h"
#include "platform/win32/User.h"
#include "shell/DocumentWindow.h"
#include "shell/MainFrame.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int CommandUndo = 0x2101;
constexpr int CommandPaste = 0x2106;
constexpr int Passes = 7;
// "のaのaのaのの": five matches in eight characters.
constexpr int UnitsOfText = 2000;

// The text, every match found, in a window that is the current one.
class MatchesFound
{
public:
    explicit MatchesFound(bool oneParagraph)
    {
        bench::UseFixedMetrics();
        document_ = AddDocument(Document::CreateNew());
        TextFlow* flow = document_->GetBody()->FirstMainFlow();
        const CharCode no = 0x82CC;
        const std::vector<CharCode> unit = {no, 'a', no, 'a', no, 'a', no, no};
        std::vector<CharCode> codes;
        for (int n = 0; n < (oneParagraph ? UnitsOfText : 1); ++n)
            codes.insert(codes.end(), unit.begin(), unit.end());
        bench::AppendParagraphs(flow, codes, oneParagraph ? 1 : UnitsOfText, GetEmptyDeriv(true));
        document_->GetBody()->FormatAll();
        window_ = DocumentWindow::CreateUnshown(document_->GetWindowList());
        CurrentDocumentWindow = window_;
        CurrentDocument = document_;
        document_->Search(bench::ManualPageMatch, false, true);
        matches_ = window_->GetEditController()->GetSelectionList()->Count();
    }
    // The window goes with the document.
    ~MatchesFound()
    {
        CurrentDocumentWindow = nullptr;
        CurrentDocument = nullptr;
        delete document_;
    }
    MatchesFound(const MatchesFound&) = delete;
    MatchesFound& operator=(const MatchesFound&) = delete;

    void TypeOver()
    {
        window_->WndProc(WM_CHAR, bench::TypedOverMatch[0], 0);
        window_->WndProc(WM_CHAR, bench::TypedOverMatch[1], 0);
        bench::FormatCaretFrame(window_->GetEditController());
    }
    void PasteOver()
    {
        TheMainFrame()->RouteCommand(CommandPaste, 0, 0);
        bench::FormatCaretFrame(window_->GetEditController());
    }
    void Undo()
    {
        TheMainFrame()->RouteCommand(CommandUndo, 0, 0);
        bench::FormatCaretFrame(window_->GetEditController());
    }
    int Matches() const { return matches_; }

private:
    Document* document_;
    DocumentWindow* window_;
    int matches_ = 0;
};

void ScatterPositionRecords()
{
    constexpr int Records = 500000;
    std::vector<void*> records(Records);
    for (void*& record : records)
        record = TextPos::operator new(sizeof(TextPos));
    std::shuffle(records.begin(), records.end(), std::mt19937(Records));
    for (void* record : records)
        TextPos::operator delete(record);
}

// `prepare`, when given, is done untimed after the matches are found.
void ManyMatchesInOneParagraph(benchmark::State& state, void (MatchesFound::*edit)(),
                               void (MatchesFound::*prepare)() = nullptr)
{
    bench::PutTextOnClipboard(bench::ToShiftJis(u8"が"));
    std::unique_ptr<MatchesFound> text;
    // PassInChild hands the size on: here 1 for the one paragraph, 0 for the spread text.
    bool scattered = false;
    const auto setUp = [&](int oneParagraph) {
        if (!scattered)
            ScatterPositionRecords();
        scattered = true;
        text.reset();
        text = std::make_unique<MatchesFound>(oneParagraph != 0);
        if (prepare)
            ((*text).*prepare)();
    };
    const auto pass = [&] { ((*text).*edit)(); };
    const auto matches = [&] { return text->Matches(); };
    for (auto _ : state)
    {
        double fastest[2] = {0, 0};
        std::vector<double> ratios;
        for (int n = 0; n < Passes; ++n)
        {
            double perMatch[2] = {0, 0};
            for (int oneParagraph : {0, 1})
            {
                double answer[2] = {0, 0};
                if (!bench::PassInChild(oneParagraph, setUp, pass, matches, answer) || answer[1] <= 0)
                {
                    state.SkipWithError("a timed pass failed");
                    return;
                }
                perMatch[oneParagraph] = answer[0] / answer[1];
                fastest[oneParagraph] = n == 0 ? perMatch[oneParagraph] : std::min(fastest[oneParagraph], perMatch[oneParagraph]);
                state.counters["matches"] = answer[1];
            }
            ratios.push_back(perMatch[1] / perMatch[0]);
        }
        std::sort(ratios.begin(), ratios.end());
        state.SetIterationTime(fastest[1] * state.counters["matches"]);
        state.counters["seconds_per_match"] = fastest[1];
        state.counters["spread_seconds_per_match"] = fastest[0];
        state.counters["ratio_to_spread"] = ratios[ratios.size() / 2];
    }
}

void OneParagraphTypeOverMatches(benchmark::State& state)
{
    ManyMatchesInOneParagraph(state, &MatchesFound::TypeOver);
}
BENCHMARK(OneParagraphTypeOverMatches)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

void OneParagraphPasteOverMatches(benchmark::State& state)
{
    ManyMatchesInOneParagraph(state, &MatchesFound::PasteOver);
}
BENCHMARK(OneParagraphPasteOverMatches)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

// Not a target: the undo of the typing over, which puts back a selection a match.
void OneParagraphUndoTypeOverMatches(benchmark::State& state)
{
    ManyMatchesInOneParagraph(state, &MatchesFound::Undo, &MatchesFound::TypeOver);
}
BENCHMARK(OneParagraphUndoTypeOverMatches)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

} // namespace
