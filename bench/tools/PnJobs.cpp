// pn-jobs INPUT OUTPUT.pdf SAVED.pn
// pn-jobs --manual-text KB OUTPUT.txt
// The jobs bench/side-by-side sets beside the peer word processor's, one after another on the
// Shift-JIS text INPUT through the program's own paths, with text measured on the standard
// "Pennaril PDF" printer as the program prints:
//   open     the text opened as the program opens a text, every page laid out;
//   replace  find all "の" and "が" typed over every match, up to the caret's frame laid out;
//   undo     its undo, likewise;
//   pdf      every page printed into OUTPUT.pdf;
//   save     the document saved into SAVED.pn;
//   reopen   the window and the document closed, SAVED.pn opened, every page laid out.
// Between the jobs, untimed, the rest of the document is laid out as the idle loop would. One
// line a job on standard output: its name, its seconds, the peak resident megabytes during it,
// its count (pages laid out, matches, matches back, pages printed, kilobytes saved, pages
// laid out) and the processor seconds it took. A job that fails gets
// its message on standard error and exit status 1.
// After the open, a line "page" gives the page the text was laid out on, so that the peer can be
// given the same: the paper's width and height, the text's left, top, right and bottom distance
// from the paper's edges (all in 1/360 inch), the distance from a line's top to the next's
// (1/360 inch), the lines of the first page, the font size in points, and after a tab each the
// Latin and the Japanese face (Shift-JIS), each ended by a tab.
// The second form writes the growth benchmarks' manual-page text of KB kilobytes.

#include "bench/EditorBench.h"
#include "bench/ManualPageText.h"
#include "bench/PeakMemory.h"
#include "document/Document.h"
#include "document/DocumentBody.h"
#include "document/Page.h"
#include "document/PageFrame.h"
#include "document/PageSetupSection.h"
#include "document/TextLine.h"
#include "foundation/AttributeAccess.h"
#include "foundation/AttsTable.h"
#include "foundation/CachedFont.h"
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

#include <sys/stat.h>

namespace {

constexpr int CommandUndo = 0x2101;

double Now(clockid_t clock)
{
    timespec now;
    clock_gettime(clock, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// One job timed from its start to its end, with the peak resident size started again.
class Job
{
public:
    explicit Job(const char* name) : name_(name)
    {
        bench::ResetPeakResident();
        start_ = Now(CLOCK_MONOTONIC);
        processorStart_ = Now(CLOCK_PROCESS_CPUTIME_ID);
    }
    void End()
    {
        seconds_ = Now(CLOCK_MONOTONIC) - start_;
        processor_ = Now(CLOCK_PROCESS_CPUTIME_ID) - processorStart_;
        megabytes_ = bench::StatusMegabytes("VmHWM");
    }
    void Report(long count) const
    {
        std::printf("%s %.6f %.1f %ld %.6f\n", name_, seconds_, megabytes_, count, processor_);
        std::fflush(stdout);
    }

private:
    const char* name_;
    double start_ = 0;
    double processorStart_ = 0;
    double seconds_ = 0;
    double processor_ = 0;
    double megabytes_ = 0;
};

int Usage()
{
    std::fprintf(stderr, "usage: pn-jobs INPUT OUTPUT.pdf SAVED.pn\n       pn-jobs --manual-text KB OUTPUT.txt\n");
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

// The "page" line: what the first page of the laid-out text looks like.
void ReportPage(DocumentBody* body)
{
    const PageSetupSection* setup = body->GetPageSetupSection();
    const Page* page = body->FirstPage();
    const PageFrame* frame = page ? page->GetFirstPageFrame() : nullptr;
    if (!setup || !frame || !frame->LineRing())
        return;
    // The body page's frames are placed from the top left of the paper's body frame.
    const IntRect text = frame->InnerRect();
    const int left = setup->GetBodyLeft() + text.left;
    const int top = setup->GetBodyTop() + text.top;
    const int right = setup->GetPaperWidth() - (setup->GetBodyLeft() + text.right);
    const int bottom = setup->GetPaperHeight() - (setup->GetBodyTop() + text.bottom);
    int lines = 0;
    int firstTop = 0;
    int pitch = 0;
    for (TextLine* line = frame->LineRing()->RingNext(); !line->IsSentinel() && !line->IsOverflow();
         line = line->RingNext())
    {
        if (lines == 0)
            firstTop = line->top;
        else if (lines == 1)
            pitch = line->top - firstTop;
        ++lines;
    }
    const WORD plain = GetEmptyDeriv(true);
    const CachedFont* latin = GetDerivFont(plain, 0, false);
    const CachedFont* japanese = GetDerivFont(plain, 1, false);
    std::printf("page %d %d %d %d %d %d %d %d %ld\t%s\t%s\t\n", int(setup->GetPaperWidth()),
                int(setup->GetPaperHeight()), left, top, right, bottom, pitch, lines,
                long(GetAttsEntry(StandardCharAtts)->values[CharAttr::Size]), latin ? latin->actualFace : "",
                japanese ? japanese->actualFace : "");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--manual-text") == 0)
        return WriteManualText(argv[2], argv[3]);
    if (argc != 4 || argv[1][0] == '-' || !tools::EndsWith(argv[2], ".pdf") || !tools::EndsWith(argv[3], ".pn"))
        return Usage();
    const char* input = argv[1];
    const char* output = argv[2];
    const std::string saved = tools::ProgramPath(argv[3]);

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
    ReportPage(body);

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

    Job save("save");
    document->SetSaveAsText(false);
    bool written = document->SetPath(saved.c_str());
    if (written)
    {
        body->SetModified(true);
        document->SaveBusy();
        written = !document->GetError();
    }
    save.End();
    struct stat file = {};
    if (written && stat(argv[3], &file) == 0)
        save.Report(long(file.st_size / 1000));
    else
    {
        std::fprintf(stderr, "pn-jobs: %s cannot be written\n", argv[3]);
        status = 1;
    }

    CurrentDocumentWindow = nullptr;
    CurrentDocument = nullptr;
    window.reset();
    delete document;
    if (!written)
        return status;

    Job reopen("reopen");
    document = AddDocument(Document::Open(saved.c_str()));
    if (!document)
    {
        std::fprintf(stderr, "pn-jobs: %s cannot be read back\n", argv[3]);
        return 1;
    }
    document->GetBody()->FormatAll();
    reopen.End();
    reopen.Report(document->GetBody()->CountPages());
    delete document;
    return status;
}
