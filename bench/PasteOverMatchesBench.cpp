// A paste over every match of a find all, with every match copied: the whole clipboard goes in at
// each match, so the first match of a paragraph fills it up to what a paragraph holds and every
// further one takes what its own deleted text leaves room for. Each job reports its cost per
// inserted run, the work the paste really does.
//  - GrowthPasteOverEveryMatch and its undo: texts of 0.3 to 10 MB in paragraphs of 16,000
//    characters with 40 "ab" each, timed by bench::TimeFastestPass; bench/run-all sets them
//    beside the other growth jobs.
//  - PasteOverLinesOfAb and its undo: 2,000 to 16,000 copies of "ab ", 40 to a line, which fill
//    a paragraph from every line. Target: 16,000 matches pasted over within one second.
#include "bench/BenchDocuments.h"
#include "bench/EditorBench.h"
#include "bench/ManualPageText.h"

#include "editing/EditController.h"
#include "editing/SelectionList.h"
#include "shell/DocumentWindow.h"
#include "shell/MainFrame.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int CommandUndo = 0x2101;
constexpr int CommandCopy = 0x2105;
constexpr int CommandPaste = 0x2106;
// Each pass builds its text afresh; the best of them is the figure.
constexpr int Passes = 3;

// A document of paragraphs, each `unit` repeated `perParagraph` times, formatted, with every
// "ab" found and copied, in a window that is the current one.
class EveryMatchCopied
{
public:
    EveryMatchCopied(const char* unit, int perParagraph, int paragraphs)
    {
        bench::UseFixedMetrics();
        document_ = AddDocument(Document::CreateNew());
        TextFlow* flow = document_->GetBody()->FirstMainFlow();
        std::vector<CharCode> codes;
        for (int n = 0; n < perParagraph; ++n)
            for (const char* c = unit; *c; ++c)
                codes.push_back(CharCode(*c));
        bench::AppendParagraphs(flow, codes, paragraphs, GetEmptyDeriv(true));
        document_->GetBody()->FormatAll();
        window_ = DocumentWindow::CreateUnshown(document_->GetWindowList());
        CurrentDocumentWindow = window_;
        CurrentDocument = document_;
        document_->Search("ab", false, true);
        matches_ = window_->GetEditController()->GetSelectionList()->Count();
        TheMainFrame()->RouteCommand(CommandCopy, 0, 0);
        before_ = Characters();
    }
    // The window goes with the document.
    ~EveryMatchCopied()
    {
        CurrentDocumentWindow = nullptr;
        CurrentDocument = nullptr;
        delete document_;
    }
    EveryMatchCopied(const EveryMatchCopied&) = delete;
    EveryMatchCopied& operator=(const EveryMatchCopied&) = delete;

    // The command, with the formatting of the caret's frame after it, in seconds.
    double Run(int command)
    {
        timespec start, end;
        clock_gettime(CLOCK_MONOTONIC, &start);
        TheMainFrame()->RouteCommand(command, 0, 0);
        bench::FormatCaretFrame(window_->GetEditController());
        clock_gettime(CLOCK_MONOTONIC, &end);
        return double(end.tv_sec - start.tv_sec) + double(end.tv_nsec - start.tv_nsec) / 1e9;
    }
    // Every pasted run is an "ab", and every match lost its own "ab".
    long InsertedRuns() const { return (Characters() - before_) / 2 + matches_; }
    int Matches() const { return matches_; }

private:
    long Characters() const
    {
        long characters = 0;
        for (Paragraph* p = document_->GetBody()->FirstMainFlow()->FirstParagraph(); p; p = p->Next())
            characters += p->Length();
        return characters;
    }

    Document* document_;
    DocumentWindow* window_;
    int matches_ = 0;
    long before_ = 0;
};

// The best of the passes of the paste, or of its undo, each on its text built afresh.
void PasteOverEveryMatch(benchmark::State& state, std::unique_ptr<EveryMatchCopied> (*make)(int), bool undo)
{
    long runs = 0;
    int matches = 0;
    for (auto _ : state)
    {
        double best = 0;
        for (int pass = 0; pass < Passes; ++pass)
        {
            std::unique_ptr<EveryMatchCopied> text = make(int(state.range(0)));
            double seconds = text->Run(CommandPaste);
            runs = text->InsertedRuns();
            matches = text->Matches();
            if (undo)
                seconds = text->Run(CommandUndo);
            best = pass == 0 ? seconds : std::min(best, seconds);
        }
        state.SetIterationTime(best);
    }
    state.counters["matches"] = matches;
    bench::ReportPerUnit(state, double(runs), "run");
}

// The growth jobs: the fastest pass (bench::TimeFastestPass) of the paste, or of its undo, each on
// its text built afresh, paired with passes at the smallest size.
void GrowthPasteOverEveryMatch(benchmark::State& state, std::unique_ptr<EveryMatchCopied> (*make)(int), bool undo)
{
    std::unique_ptr<EveryMatchCopied> text;
    long pasted = 0;
    const auto setUp = [&](int kb) {
        text.reset();
        text = make(kb);
        if (undo)
        {
            text->Run(CommandPaste);
            pasted = text->InsertedRuns();
        }
    };
    const auto pass = [&] { text->Run(undo ? CommandUndo : CommandPaste); };
    const auto runs = [&] { return double(undo ? pasted : text->InsertedRuns()); };
    bench::ReportPerUnit(state, bench::TimeFastestPass(state, bench::GrowthSizesKb[0], setUp, pass, runs), "run");
}

// Paragraphs of 16,000 characters, 384 short of full, each with 40 matches, in the text of a
// growth size. (Where a paragraph holds many more, each edit in it costs more: every edit walks
// the positions of the paragraph's selections.)
std::unique_ptr<EveryMatchCopied> NearlyFullParagraphs(int kb)
{
    constexpr int MatchesPerParagraph = 40;
    static const std::string unit = "ab" + std::string(398, 'x');
    return std::make_unique<EveryMatchCopied>(unit.c_str(), MatchesPerParagraph, std::max(1, kb * 1000 / 16000));
}

// Lines of 40 "ab ", as many matches as the argument.
std::unique_ptr<EveryMatchCopied> LinesOfAb(int matches)
{
    constexpr int PerLine = 40;
    return std::make_unique<EveryMatchCopied>("ab ", PerLine, matches / PerLine);
}

const bool Registered = [] {
    const std::vector<int> growthSizes(std::begin(bench::GrowthSizesKb), std::end(bench::GrowthSizesKb));
    const std::vector<int> matchCounts = {2000, 4000, 8000, 16000};
    struct Job
    {
        const char* name;
        std::unique_ptr<EveryMatchCopied> (*make)(int);
        bool undo;
        const std::vector<int>& sizes;
    };
    const Job jobs[] = {{"GrowthPasteOverEveryMatch", NearlyFullParagraphs, false, growthSizes},
                        {"GrowthUndoPasteOverEveryMatch", NearlyFullParagraphs, true, growthSizes},
                        {"PasteOverLinesOfAb", LinesOfAb, false, matchCounts},
                        {"UndoPasteOverLinesOfAb", LinesOfAb, true, matchCounts}};
    for (const Job& job : jobs)
    {
        const bool growth = &job.sizes == &growthSizes;
        benchmark::internal::Benchmark* registered = benchmark::RegisterBenchmark(
            job.name, [make = job.make, undo = job.undo, growth](benchmark::State& state) {
                if (growth)
                    GrowthPasteOverEveryMatch(state, make, undo);
                else
                    PasteOverEveryMatch(state, make, undo);
            });
        for (int size : job.sizes)
            registered->Arg(size);
        registered->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
    }
    return true;
}();

} // namespace
