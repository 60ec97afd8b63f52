// Growth benchmarks on long documents: the manual-page texts of 0.3 to 10 MB opened as the program
// opens a text, and the jobs whose cost should grow with their own work only, each reported per
// unit: a key typed at the first paragraph until its frame is final (per key), formatting the whole document, pasting the
// text, saving, opening the saved document again and laying it out, importing the text and printing to PDF (per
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

#include <cstdio>
#include <map>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

constexpr int CommandPaste = 0x2106;
// Keys typed within the one timed pass of the key benchmark, for a stable figure.
constexpr int KeysTyped = 200;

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

// The fastest pass of `format` (bench::TimeFastestPass), each on the text opened afresh: a pass
// takes the whole document, so one preempted pass on a busy machine would count in full otherwise.
// Passes above 3 MB are paired with passes at 3 MB, the size bench/run-all compares them with.
void FormatFastestPass(benchmark::State& state, void (*format)(DocumentBody*))
{
    Document* document = nullptr;
    int size = 0;
    const auto open = [&](int kb) {
        delete document;
        document = OpenManualPage(kb);
        size = kb;
    };
    bench::ReportPerUnit(state,
                         bench::TimeFastestPass(state, 3000, open, [&] { format(document->GetBody()); },
                                                [&] { return Megabytes(size); }),
                         "MB");
}

void GrowthFormatWholeDocument(benchmark::State& state)
{
    FormatFastestPass(state, [](DocumentBody* body) { body->FormatAll(); });
}
BENCHMARK(GrowthFormatWholeDocument)->Apply(bench::GrowthSizesTimedByHand);

// The same by idle steps, one frame a step, as the program formats an opened text while the
// person works.
void GrowthFormatByIdleSteps(benchmark::State& state)
{
    FormatFastestPass(state, FormatUntilIdle);
}
BENCHMARK(GrowthFormatByIdleSteps)->Apply(bench::GrowthSizesTimedByHand);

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

// The sizes of GrowthReopen: the growth sizes and 30 MB, where a layout walk that grows with the
// square of the pages shows plainly.
void ReopenSizes(benchmark::internal::Benchmark* b)
{
    bench::GrowthSizesTimedByHand(b);
    b->Arg(30000);
}

// The saved ".pn" file of the formatted document opened again and every page laid out; its
// fastest pass (bench::TimeFastestPass), above 1 MB paired with passes at 1 MB, the size
// bench/run-all compares it with. Then the fastest of as many passes importing the same text,
// laying it out and saving it, the work that made the file: counter "ratio_to_import" is the
// one fastest pass over the other.
void GrowthReopen(benchmark::State& state)
{
    constexpr int ReferenceKb = 1000;
    std::map<int, std::string> saved;
    for (int kb : {int(state.range(0)), ReferenceKb})
    {
        Document* document = FormattedManualPageAt(kb, ("reopen-" + std::to_string(kb)).c_str(), &saved[kb]);
        document->SaveBusy();
        delete document;
    }
    Document* document = nullptr;
    int size = 0;
    const auto setUp = [&](int kb) {
        delete document;
        document = nullptr;
        size = kb;
    };
    const auto units = [&] { return Megabytes(size); };
    const auto reopen = [&] {
        document = Document::Open(saved[size].c_str());
        // A document that cannot be read fails the pass, in the child it runs in.
        if (!document)
            _exit(1);
        document->GetBody()->FormatAll();
    };
    double fastestReopen = 0;
    const double megabytes = bench::TimeFastestPass(state, ReferenceKb, setUp, reopen, units, &fastestReopen);
    const std::string imported = "/tmp/pn-bench-reopen-import-" + std::to_string(getpid()) + ".pn";
    const auto importAndSave = [&] {
        document = OpenManualPage(size);
        document->GetBody()->FormatAll();
        document->SetPath(imported.c_str());
        document->SaveBusy();
    };
    double fastestImport = 0;
    for (int pass = 0; megabytes > 0 && pass < bench::GrowthMinPasses; ++pass)
    {
        double answer[2] = {0, 0};
        if (!bench::PassInChild(int(state.range(0)), setUp, importAndSave, units, answer))
        {
            state.SkipWithError("a pass importing and saving the text failed");
            break;
        }
        fastestImport = pass == 0 ? answer[0] : std::min(fastestImport, answer[0]);
    }
    unlink(imported.c_str());
    for (const auto& file : saved)
        unlink(file.second.c_str());
    if (fastestImport > 0)
        state.counters["ratio_to_import"] = fastestReopen / fastestImport;
    bench::ReportPerUnit(state, megabytes, "MB");
}
BENCHMARK(GrowthReopen)->Apply(ReopenSizes);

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
