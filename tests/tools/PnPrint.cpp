// pn-print [--vertical] [--printer NAME] [--pages FROM-TO] INPUT OUTPUT.pdf
// Opens INPUT as the program opens a file (a ".pn" document, or a Shift-JIS text with CR LF, LF
// or CR ends), formats it for the printer (standard "Pennaril PDF") and prints it through the
// program's own print path into OUTPUT.pdf. A file that cannot be opened or a job that fails gets
// its message on standard error and exit status 1. The settings are the program's, from "pn.ini" in the
// Windows directory.

#include "document/Document.h"
#include "document/DocumentBody.h"
#include "document/FlowFormatting.h"
#include "foundation/AttributeAccess.h"
#include "foundation/AttsTable.h"
#include "foundation/BreakClass.h"
#include "foundation/TextFlow.h"
#include "platform/win32/Win32.h"
#include "shell/DocumentList.h"
#include "shell/MainFrame.h"
#include "shell/PrinterDescription.h"
#include "shell/Settings.h"
#include "shell/SettingsFile.h"
#include "shell/SharedGdiResources.h"
#include "shell/ViewMapping.h"
#include "tests/tools/ToolSupport.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr const char JobCancelledText[] = "印刷中止";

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

    // What the program sets up before it prints: its pens and brushes (ruled lines are drawn with
    // them), the standard entries and the settings of "pn.ini" with what follows from them.
    CreateSharedGdiResources();
    CreateStandardEntries();
    LoadSettingValues();
    SetDefaultCharSize(DefaultFontSize);
    if (!SoftZenkakuSpace)
        ApplySoftZenkakuSpaceOff();
    std::string printerText;
    auto* printer = new PrinterDescription;
    if (!tools::PrinterText(printerName, &printerText) || printer->Open(nullptr, nullptr, printerText.c_str()) != PrinterDescription::Opened)
    {
        std::fprintf(stderr, "pn-print: no printer \"%s\"\n", printerName);
        delete printer;
        return 1;
    }
    ReplaceCurrentPrinter(printer);
    HDC ic = printer->CreateIC();
    MeasuringMapping.AttachDC(ic);
    MeasuringMapping.SetScreenOutput(false);
    RelayoutAllDocuments();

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

    const std::string target = tools::ProgramPath(output);
    const int first = body->GetFirstPageNumber();
    const int last = first + body->CountPages() - 1;
    if (!range)
    {
        from = first;
        to = last;
    }
    PrintRange pages;
    pages.from = from;
    pages.to = to;
    Document::ClampPrintRange(&pages, first, body->CountPages());
    MessageBarPrintf("%s", "");
    if (pages.from <= pages.to)
        document->Print(false, pages.from, pages.to, 1, false, target.c_str());
    int status = 0;
    if (std::strcmp(MessageBarText(), JobCancelledText) == 0 || pages.from > pages.to)
    {
        std::fprintf(stderr, "pn-print: printing %s failed\n", output);
        status = 1;
    }
    delete document;
    MeasuringMapping.ForgetDC();
    DeleteDC(ic);
    ReplaceCurrentPrinter(nullptr);
    return status;
}
