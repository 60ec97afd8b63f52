// pn-print [--vertical] [--printer NAME] [--pages FROM-TO] INPUT OUTPUT.pdf
// Opens INPUT as the program opens a file (a ".pn" document, or a Shift-JIS text with CR LF, LF
// or CR ends), formats it for the printer (standard "Pennaril PDF") and prints it through the
// program's own print path into OUTPUT.pdf. A file that cannot be opened or a job that fails gets
// its message on standard error and exit status 1. The settings are the program's, from "pn.ini" in the
// Windows directory.

#include "document/Document.h"
#include "document/DocumentBody.h"
#include "document/FlowFormatting.h"
#include "foundation/TextFlow.h"
#include "shell/DocumentList.h"
#include "tests/tools/ToolPrinter.h"
#include "tests/tools/ToolSupport.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: pn-print [--vertical] [--printer NAME] [--pages FROM-TO] INPUT OUTPUT.pdf\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    bool vertical = false;
    const char* printerName = "Pennaril PDF";
    int from = 0, to = 0;
    bool range = false;
    const char* input = nullptr;
    const char* output = nullptr;
    for (int n = 1; n < argc; ++n)
    {
        if (std::strcmp(argv[n], "--vertical") == 0)
            vertical = true;
        else if (std::strcmp(argv[n], "--printer") == 0 && n + 1 < argc)
            printerName = argv[++n];
        else if (std::strcmp(argv[n], "--pages") == 0 && n + 1 < argc)
        {
            if (std::sscanf(argv[++n], "%d-%d", &from, &to) != 2 || from > to)
                return Usage();
            range = true;
        }
        else if (!input && argv[n][0] != '-')
            input = argv[n];
        else if (!output && argv[n][0] != '-')
            output = argv[n];
        else
            return Usage();
    }
    if (!input || !output || !tools::EndsWith(output, ".pdf"))
        return Usage();

    tools::ToolPrinter printer;
    if (!printer.Open(printerName))
    {
        std::fprintf(stderr, "pn-print: no printer \"%s\"\n", printerName);
        return 1;
    }

    Document* document = AddDocument(tools::OpenInput(tools::ProgramPath(input)));
    if (!document)
    {
        std::fprintf(stderr, "pn-print: %s cannot be read\n", input);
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

    PrintRange pages;
    pages.from = from;
    pages.to = to;
    int status = 0;
    if (!tools::PrintPages(document, range ? &pages : nullptr, output))
    {
        std::fprintf(stderr, "pn-print: printing %s failed\n", output);
        status = 1;
    }
    delete document;
    return status;
}
