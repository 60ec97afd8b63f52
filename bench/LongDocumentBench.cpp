// Growth benchmarks on long documents: the manual-page texts of 0.3 to 10 MB opened as the program
// opens a text, and the jobs whose cost should grow with their own work only, each reported per
// unit: a key typed at the first paragraph until its frame is final (per key), formatting the whole document, pasting the
// text, saving, opening the saved document again, importing the text and printing to PDF (per
// MB). bench/run-all sets the sizes side by side and checks the targets.
#include "bench/BenchDocuments.h"
#include "bench/EditorBench.h"
#include "bench/ManualPageText.h"

#include "document/PageFrame.h"
#include "editing/CommandRouter.h"
#include "editing/EditController.h"
#include "editing/SelectionList.h"
#include "platform/kernel/HostPath.h"
#include "platform/win32/Win32.h"
#include "shell/DocumentWindow.h"
#include "shell/MainFrame.h"
#include "shell/PrinterDescription.h"
#include "tests/tools/ToolSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

constexpr int CommandPaste = 0x2106;
// Keys typed within the one timed pass of the key benchmark, for a stable figure.
constexpr int KeysTyped = 200;

double Seconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

double Megabytes(int kb)
{
    return double(kb) / 1000.0;
}

// The text of `kb` kilobytes opened as a document, as the program opens a text file; not yet
// formatted.
Document* OpenManualPage(int kb)
{
    bench::UseFixedMetrics();
    return AddDocument(tools::ImportText(bench::ManualPageFile(kb)));
}

// Idle formatting until nothing is left to format.
void FormatUntilIdle(DocumentBody* body)
{
    while (body->FormatIdleStep())
    {
    }
}

// A window on the document, current as the one the user works in, for as long as it lives.
class CurrentWindow
{
public:
    explicit CurrentWindow(Document* document) : window_(document)
    {
        CurrentDocumentWindow = &window_;
        CurrentDocument = document;
    }
    ~CurrentWindow()
    {
        CurrentDocumentWindow = nullptr;
        CurrentDocument = nullptr;
    }
    DocumentWindow* operator->() { return &window_; }

private:
    DocumentWindow window_;
};

void GrowthKeyAtFirstParagraph(benchmark::State& state)
{
    Document* document = OpenManualPage(int(state.range(0)));
    DocumentBody* body = document->GetBody();
    body->FormatAll();
    {
        CurrentWindow window(document);
        EditController* editor = window->GetEditController();
        TextPos at(body->FirstMainFlow()->FirstParagraph(), 0);
        bench::PlaceCaret(editor, &at);
        for (auto _ : state)
        {
            for (int key = 0; key < KeysTyped; ++key)
            {
                window->WndProc(WM_CHAR, 'a', 0);
                bench::FormatCaretFrame(editor);
                // What the key moved further on is laid out in idle time, and each key starts
                // from the formatted document.
                state.PauseTiming();
                FormatUntilIdle(body);
                state.ResumeTiming();
            }
        }
    }
    bench::ReportPerUnit(state, KeysTyped, "key");
    delete document;
}
BENCHMARK(GrowthKeyAtFirstParagraph)->Apply(bench::GrowthSizes);

// The best of a few passes of `format`, each on the text opened afresh: a pass takes the whole
// document, so one preempted pass on a busy machine would count in full otherwise.
void FormatBestOfPasses(benchmark::State& state, void (*format)(DocumentBody*))
{
    const int kb = int(state.range(0));
    int pages = 0;
    for (auto _ : state)
    {
        double best = 0;
        for (int pass = 0; pass < 5; ++pass)
        {
            Document* document = OpenManualPage(kb);
            const double start = Seconds();
            format(document->GetBody());
            const double seconds = Seconds() - start;
            best = pass == 0 ? seconds : std::min(best, seconds);
            pages = document->GetBody()->CountPages();
            delete document;
        }
        state.SetIterationTime(best);
    }
    state.counters["pages"] = pages;
    bench::ReportPerUnit(state, Megabytes(kb), "MB");
}

// The growth sizes with the time the benchmark measures itself.
void GrowthSizesTimedByHand(benchmark::internal::Benchmark* b)
{
    for (int kb : bench::GrowthSizesKb)
        b->Arg(kb);
    b->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
}

void GrowthFormatWholeDocument(benchmark::State& state)
{
    FormatBestOfPasses(state, [](DocumentBody* body) { body->FormatAll(); });
}
BENCHMARK(GrowthFormatWholeDocument)->Apply(GrowthSizesTimedByHand);

// The same by idle steps, one frame a step, as the program formats an opened text while the
// person works.
void GrowthFormatByIdleSteps(benchmark::State& state)
{
    FormatBestOfPasses(state, FormatUntilIdle);
}
BENCHMARK(GrowthFormatByIdleSteps)->Apply(GrowthSizesTimedByHand);

// The text pasted into a new document, with the formatting up to the caret after it.
void GrowthPasteText(benchmark::State& state)
{
    const int kb = int(state.range(0));
    bench::UseFixedMetrics();
    bench::PutTextOnClipboard(bench::ManualPageText(size_t(kb) * 1000));
    Document* document = AddDocument(Document::CreateNew());
    document->GetBody()->FormatAll();
    {
        CurrentWindow window(document);
        for (auto _ : state)
        {
            TheMainFrame()->RouteCommand(CommandPaste, 0, 0);
            bench::FormatCaretFrame(window->GetEditController());
        }
    }
    bench::ReportPerUnit(state, Megabytes(kb), "MB");
    delete document;
}
BENCHMARK(GrowthPasteText)->Apply(bench::GrowthSizes);

// The text of `kb` kilobytes opened and formatted, with the path of a ".pn" file of this run
// named after `job`.
Document* FormattedManualPageAt(int kb, const char* job, std::string* path)
{
    Document* document = OpenManualPage(kb);
    document->GetBody()->FormatAll();
    *path = std::string("/tmp/pn-bench-") + job + "-" + std::to_string(getpid()) + ".pn";
    document->SetPath(path->c_str());
    return document;
}

// The formatted document saved as a ".pn" file.
void GrowthSave(benchmark::State& state)
{
    const int kb = int(state.range(0));
    std::string path;
    Document* document = FormattedManualPageAt(kb, "save", &path);
    for (auto _ : state)
    {
        document->GetBody()->SetModified(true);
        document->SaveBusy();
    }
    unlink(path.c_str());
    bench::ReportPerUnit(state, Megabytes(kb), "MB");
    delete document;
}
BENCHMARK(GrowthSave)->Apply(bench::GrowthSizes);

// The saved ".pn" file of the formatted document opened again, up to its first page formatted
// as the window shows it; the best of a few passes.
void GrowthReopen(benchmark::State& state)
{
    const int kb = int(state.range(0));
    std::string path;
    Document* saved = FormattedManualPageAt(kb, "reopen", &path);
    saved->SaveBusy();
    delete saved;
    for (auto _ : state)
    {
        double best = 0;
        for (int pass = 0; pass < 5; ++pass)
        {
            const double start = Seconds();
            Document* document = Document::Open(path.c_str());
            if (!document)
            {
                state.SkipWithError("the saved document cannot be read");
                break;
            }
            DocumentBody* body = document->GetBody();
            TextPos first(body->FirstMainFlow()->FirstParagraph(), 0);
            PageFrame* frame = FindFrameOfPosition(&first);
            while (frame && (frame->Flags() & PageFrame::FlagDirty) && body->FormatIdleStep())
            {
            }
            const double seconds = Seconds() - start;
            best = pass == 0 ? seconds : std::min(best, seconds);
            delete document;
        }
        state.SetIterationTime(best);
    }
    unlink(path.c_str());
    bench::ReportPerUnit(state, Megabytes(kb), "MB");
}
BENCHMARK(GrowthReopen)->Apply(GrowthSizesTimedByHand);

// The Shift-JIS text read into a new document, as opening a text file does.
void GrowthTextImport(benchmark::State& state)
{
    const int kb = int(state.range(0));
    bench::UseFixedMetrics();
    const std::string path = bench::ManualPageFile(kb);
    for (auto _ : state)
    {
        Document* document = AddDocument(tools::ImportText(path));
        state.PauseTiming();
        if (!document)
            state.SkipWithError("the text cannot be read");
        delete document;
        state.ResumeTiming();
    }
    bench::ReportPerUnit(state, Megabytes(kb), "MB");
}
BENCHMARK(GrowthTextImport)->Apply(bench::GrowthSizes);

// Every page of the formatted document printed to a PDF file through the program's print path.
void GrowthPrintToPdf(benchmark::State& state)
{
    const int kb = int(state.range(0));
    std::string printerText;
    auto* printer = new PrinterDescription;
    if (!tools::PrinterText("Pennaril PDF", &printerText) ||
        printer->Open(nullptr, nullptr, printerText.c_str()) != PrinterDescription::Opened)
    {
        delete printer;
        state.SkipWithError("no PDF printer");
        return;
    }
    ReplaceCurrentPrinter(printer);
    Document* document = OpenManualPage(kb);
    DocumentBody* body = document->GetBody();
    body->FormatAll();
    const std::string host = "/tmp/pn-bench-print-" + std::to_string(getpid()) + ".pdf";
    const std::string output = tools::ProgramPath(host.c_str());
    const int first = body->GetFirstPageNumber();
    for (auto _ : state)
        document->Print(false, first, first + body->CountPages() - 1, 1, false, output.c_str());
    state.counters["pages"] = body->CountPages();
    unlink(host.c_str());
    bench::ReportPerUnit(state, Megabytes(kb), "MB");
    delete document;
    ReplaceCurrentPrinter(nullptr);
}
BENCHMARK(GrowthPrintToPdf)->Apply(bench::GrowthSizes);

} // namespace
