// pn-dump [--vertical] [--printer NAME] [--save OUT.pn] INPUT
// pn-dump [--vertical] [--printer NAME] --save-each INPUT...
// Imports INPUT as Shift-JIS text (CR LF, LF or CR end paragraphs), or loads it when it is a
// ".pn" document; sets the main flow vertical when asked; formats every page on the 360-dpi test
// printer; saves when asked; and prints one line per formatted text line: page number, frame on
// the page, line in the frame, paragraph number, offset, length and the line's characters in
// UTF-8 (objects as U+FFFC), separated by tabs. Then the lines of every other flow (header,
// footer, the tables' cells, tables in cells after the flow that holds them) in the same form,
// with "flow N" in place of the page number, N counting every flow in that order, and the
// frame's place in its flow; last "pages N". A damaged input, or an output that cannot be
// written, gets its message on standard error and exit status 1.
// With --save-each every INPUT is done so and saved beside it as INPUT.fresh.pn, each in a process
// of its own forked from this one before it read anything, which is a fresh process for each
// file without the cost of starting one; exit status 1 when any failed.

#include "document/Document.h"
#include "document/DocumentBody.h"
#include "document/FlowFormatting.h"
#include "document/Page.h"
#include "document/PageDefaults.h"
#include "document/PageFrame.h"
#include "document/TextLine.h"
#include "foundation/AttributeAccess.h"
#include "foundation/BufferedStream.h"
#include "foundation/Paragraph.h"
#include "foundation/TextFlow.h"
#include "foundation/TextPos.h"
#include "platform/win32/CRuntime.h"
#include "platform/win32/Fonts.h"
#include "shell/DocumentList.h"
#include "shell/ViewMapping.h"
#include "tests/document/FormattedStateSupport.h"
#include "tests/tools/ToolSupport.h"

#include <iconv.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

using tools::ProgramPath;

const char TestPrinter[] = "360-dpi test printer";

std::string Utf8(const std::string& sjis)
{
    iconv_t converter = iconv_open("UTF-8", "CP932");
    if (converter == iconv_t(-1))
        return sjis;
    std::string out(sjis.size() * 3 + 4, '\0');
    char* in = const_cast<char*>(sjis.data());
    size_t inLeft = sjis.size();
    char* to = out.data();
    size_t outLeft = out.size();
    while (inLeft > 0 && iconv(converter, &in, &inLeft, &to, &outLeft) == size_t(-1))
    {
        // A byte the converter does not know is shown as a question mark.
        ++in;
        --inLeft;
        if (outLeft > 0)
        {
            *to++ = '?';
            --outLeft;
        }
    }
    iconv_close(converter);
    out.resize(out.size() - outLeft);
    return out;
}

std::string LineText(TextLine* line)
{
    std::string text;
    Paragraph* paragraph = line->StartPos()->Paragraph();
    const int from = line->StartPos()->Offset();
    const int to = std::min(from + line->length, paragraph->Length());
    std::string run;
    auto flush = [&]() {
        text += Utf8(run);
        run.clear();
    };
    for (int n = from; n < to; ++n)
    {
        const CharCode code = paragraph->CodeAt(n);
        if (code >= 0x1000 && code < 0x2000)
        {
            flush();
            text += "\xEF\xBF\xBC";
            continue;
        }
        if (code == '\t' || code == '\n' || code == '\r')
        {
            flush();
            text += ' ';
            continue;
        }
        if (code >= 0x8000)
            run += char(code >> 8);
        run += char(code & 0xFF);
    }
    flush();
    return text;
}

void PrintLines(PageFrame* frame, const std::string& where, int frameIndex)
{
    if (!frame->LineRing())
        return;
    int lineIndex = 0;
    for (TextLine* line = frame->LineRing()->RingNext(); !line->IsSentinel() && !line->IsOverflow();
         line = line->RingNext())
        std::printf("%s\t%d\t%d\t%ld\t%d\t%d\t%s\n", where.c_str(), frameIndex, ++lineIndex,
                    long(line->StartPos()->Paragraph()->Number()), line->StartPos()->Offset(), line->length,
                    LineText(line).c_str());
}

int Usage()
{
    std::fprintf(stderr, "usage: pn-dump [--vertical] [--printer NAME] [--save OUT.pn] INPUT\n"
                         "       pn-dump [--vertical] [--printer NAME] --save-each INPUT...\n");
    return 2;
}

// The input loaded, formatted, its lines printed and, when asked, saved: the exit status.
int DumpOne(const char* input, const char* save, bool vertical)
{
    const std::string path = ProgramPath(input);
    Document* document = AddDocument(tools::OpenInput(path));
    if (!document)
    {
        std::fprintf(stderr, "pn-dump: %s cannot be read\n", input);
        return 1;
    }
    DocumentBody* body = document->GetBody();
    TextFlow* main = body->FirstMainFlow();
    if (vertical && main)
    {
        main->SetVertical(true);
        ReformatWholeFlow(main);
    }
    body->FormatAll();

    std::set<TextFlow*> onPages;
    for (Page* page = body->FirstPage(); page; page = page->NextInDocument())
    {
        int frameIndex = 0;
        for (PageFrame* frame = page->GetFirstPageFrame(); frame; frame = frame->GetNextOnPage())
        {
            onPages.insert(frame->Flow());
            PrintLines(frame, std::to_string(body->PageNumberOf(page)), ++frameIndex);
        }
    }
    int flowIndex = 0;
    for (TextFlow* flow : EveryFlow(body))
    {
        ++flowIndex;
        if (onPages.count(flow))
            continue;
        int frameIndex = 0;
        for (PageFrame* frame = flow->FirstPageFrame(); frame; frame = frame->NextInFlow())
            PrintLines(frame, "flow " + std::to_string(flowIndex), ++frameIndex);
    }
    std::printf("pages %d\n", int(body->CountPages()));

    int status = 0;
    if (save)
    {
        document->SetSaveAsText(false);
        if (!document->SetPath(ProgramPath(save).c_str()))
            status = 1;
        else
        {
            body->SetModified(true);
            document->SaveBusy();
            if (document->GetError())
                status = 1;
        }
        if (status != 0)
            std::fprintf(stderr, "pn-dump: %s cannot be written\n", save);
    }
    delete document;
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    bool vertical = false;
    const char* printer = TestPrinter;
    const char* save = nullptr;
    bool each = false;
    std::vector<const char*> inputs;
    for (int n = 1; n < argc; ++n)
    {
        if (std::strcmp(argv[n], "--vertical") == 0)
            vertical = true;
        else if (std::strcmp(argv[n], "--printer") == 0 && n + 1 < argc)
            printer = argv[++n];
        else if (std::strcmp(argv[n], "--save") == 0 && n + 1 < argc)
            save = argv[++n];
        else if (std::strcmp(argv[n], "--save-each") == 0)
            each = true;
        else if ((inputs.empty() || each) && argv[n][0] != '-')
            inputs.push_back(argv[n]);
        else
            return Usage();
    }
    if (inputs.empty() || (each && save) || (!each && inputs.size() > 1))
        return Usage();
    if (std::strcmp(printer, TestPrinter) != 0)
    {
        std::fprintf(stderr, "pn-dump: no printer \"%s\"; only the %s exists\n", printer, TestPrinter);
        return 1;
    }

    CreateStandardEntries();
    ComputePageDefaults();
    HDC dc = PnCreateFixedMetricsIC();
    MeasuringMapping.AttachDC(dc);
    RelayoutAllDocuments();

    int status = 0;
    if (!each)
    {
        status = DumpOne(inputs.front(), save, vertical);
    }
    else
    {
        for (const char* input : inputs)
        {
            const std::string saved = std::string(input) + ".fresh.pn";
            std::fflush(stdout);
            std::fflush(stderr);
            const pid_t child = fork();
            if (child == 0)
            {
                const int childStatus = DumpOne(input, saved.c_str(), vertical);
                std::fflush(stdout);
                std::fflush(stderr);
                _exit(childStatus);
            }
            int childStatus = 0;
            if (child < 0 || waitpid(child, &childStatus, 0) != child || !WIFEXITED(childStatus) ||
                WEXITSTATUS(childStatus) != 0)
                status = 1;
        }
    }
    MeasuringMapping.ForgetDC();
    DeleteDC(dc);
    return status;
}
