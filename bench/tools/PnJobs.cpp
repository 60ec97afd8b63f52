// pn-jobs INPUT OUTPUT.pdf
// pn-jobs --manual-text KB OUTPUT.txt
// The jobs bench/side-by-side sets beside the peer word processor's, one after another on the
// Shift-JIS text INPUT through the program's own paths, with text measured on the standard
// "Pennaril PDF" printer as the program prints:
//   open     the text opened as the program opens a text, every page laid out;
//   replace  find all "の" and "が" typed over every match, up to the caret's frame laid out;
//   undo     its undo, likewise;
//   pdf      every page printed into OUTPUT.pdf.
// Between the jobs, untimed, the rest of the document is laid out as the idle loop would. One
// line a job on standard output: its name, its seconds, the peak resident megabytes during it
// and its count (pages laid out, matches, matches back, pages printed). A job that fails gets
// its message on standard error and exit status 1.
// The second form writes the growth benchmarks' manual-page text of KB kilobytes.

#include "bench/EditorBench.h"
#include "bench/ManualPageText.h"
#include "bench/PeakMemory.h"
#include "document/Document.h"
#include "document/DocumentBody.h"
#include "editing/CommandRouter.h"
#include "editing/EditController.h"
#include "editing/SelectionList.h"
#include "platform/win32/User.h"
#include "shell/DocumentList.h"
#include "shell/DocumentWindow.h"
#include "tests/tools/ToolPrinter.h"
#include "tests/tools/ToolSupport.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

namespace {

constexpr int CommandUndo = 0x2101;

double Now()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// One job timed from its start to its end, with the peak resident size started again.
class Job
{
public:
    explicit Job(const char* name) : name_(name)
    {
        bench::ResetPeakResident();
        start_ = Now();
    }
    void End()
    {
        seconds_ = Now() - start_;
        megabytes_ = bench::StatusMegabytes("VmHWM");
    }
    void Report(long count) const
    {
        std::printf("%s %.6f %.1f %ld\n", name_, seconds_, megabytes_, count);
        std::fflush(stdout);
    }

private:
    const char* name_;
    double start_ = 0;
    double seconds_ = 0;
    double megabytes_ = 0;
};

int Usage()
{
    std::fprintf(stderr, "usage: pn-jobs INPUT OUTPUT.pdf\n       pn-jobs --manual-text KB OUTPUT.txt\n");
    return 2;
}

int WriteManualText(const char* kilobytes, const char* output)
{
    const int kb = std::atoi(kilobytes);
    if (kb <= 0)
        return Usage();
    const std::string text = bench::ManualPageText(size_t(kb) * 1000);
    FILE* file = std::fopen(output, "wb");
    const bool written = file && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (!file || std::fclose(file) != 0 || !written)
    {
        std::fprintf(stderr, "pn-jobs: %s cannot be written\n", output);
        return 1;
    }
    return 0;
}

// The document's matches selected; their number.
int FindAll(Document* document, EditController* editor)
{
    document->Search(bench::ManualPageMatch, false, true);
    return editor->GetSelectionList()->Count();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--manual-text") == 0)
        return WriteManualText(argv[2], argv[3]);
    if (argc != 3 || argv[1][0] == '-' || !tools::EndsWith(argv[2], ".pdf"))
        return Usage();
    const char* input = argv[1];
    const char* output = argv[2];

    tools::ToolPrinter printer;
    if (!printer.Open("Pennaril PDF"))
    {
        std::fprintf(stderr, "pn-jobs: no printer \"Pennaril PDF\"\n");
        return 1;
    }

    Job open("open");
    Document* document = AddDocument(tools::ImportText(tools::ProgramPath(input)));
    if (!document)
    {
        std::fprintf(stderr, "pn-jobs: %s cannot be read\n", input);
        return 1;
    }
    DocumentBody* body = document->GetBody();
    body->FormatAll();
    auto window = std::make_unique<DocumentWindow>(document);
    CurrentDocumentWindow = window.get();
    CurrentDocument = document;
    EditController* editor = window->GetEditController();
    open.End();
    open.Report(body->CountPages());

    int status = 0;
    Job replace("replace");
    const int matches = FindAll(document, editor);
    window->WndProc(WM_CHAR, bench::TypedOverMatch[0], 0);
    window->WndProc(WM_CHAR, bench::TypedOverMatch[1], 0);
    bench::FormatCaretFrame(editor);
    replace.End();
    replace.Report(matches);
    body->FormatAll();

    Job undo("undo");
    RunCommandId(CommandUndo);
    bench::FormatCaretFrame(editor);
    undo.End();
    // A find all is no part of the undo: the count is taken after its time.
    const int back = FindAll(document, editor);
    undo.Report(back);
    if (back != matches)
    {
        std::fprintf(stderr, "pn-jobs: the undo brought back %d of %d matches\n", back, matches);
        status = 1;
    }
    body->FormatAll();

    Job pdf("pdf");
    const bool printed = tools::PrintPages(document, nullptr, output);
    pdf.End();
    if (printed)
        pdf.Report(body->CountPages());
    else
    {
        std::fprintf(stderr, "pn-jobs: printing %s failed\n", output);
        status = 1;
    }

    CurrentDocumentWindow = nullptr;
    CurrentDocument = nullptr;
    window.reset();
    delete document;
    return status;
}
