#pragma once
// What a tool that prints sets up as the program does before it prints: its pens and brushes
// (ruled lines are drawn with them), the standard entries, the settings of "pn.ini" with what
// follows from them, and a printer made the current one with text measured on it; and a
// document's pages printed through the program's own print path.

#include "document/Document.h"
#include "document/DocumentBody.h"
#include "foundation/AttributeAccess.h"
#include "foundation/AttsTable.h"
#include "foundation/BreakClass.h"
#include "platform/win32/Win32.h"
#include "shell/DocumentList.h"
#include "shell/MainFrame.h"
#include "shell/PrinterDescription.h"
#include "shell/Settings.h"
#include "shell/SettingsFile.h"
#include "shell/SharedGdiResources.h"
#include "shell/ViewMapping.h"
#include "tests/tools/ToolSupport.h"

#include <cstring>
#include <string>

namespace tools {

class ToolPrinter
{
public:
    ToolPrinter() = default;
    ~ToolPrinter()
    {
        if (!ic_)
            return;
        MeasuringMapping.ForgetDC();
        DeleteDC(ic_);
        ReplaceCurrentPrinter(nullptr);
    }
    ToolPrinter(const ToolPrinter&) = delete;
    ToolPrinter& operator=(const ToolPrinter&) = delete;

    // The set-up with the printer of that name; false when there is no such printer.
    bool Open(const char* name)
    {
        CreateSharedGdiResources();
        CreateStandardEntries();
        LoadSettingValues();
        SetDefaultCharSize(DefaultFontSize);
        if (!SoftZenkakuSpace)
            ApplySoftZenkakuSpaceOff();
        std::string printerText;
        auto* printer = new PrinterDescription;
        if (!PrinterText(name, &printerText) || printer->Open(nullptr, nullptr, printerText.c_str()) != PrinterDescription::Opened)
        {
            delete printer;
            return false;
        }
        ReplaceCurrentPrinter(printer);
        ic_ = printer->CreateIC();
        MeasuringMapping.AttachDC(ic_);
        MeasuringMapping.SetScreenOutput(false);
        RelayoutAllDocuments();
        return true;
    }

private:
    HDC ic_ = nullptr;
};

// The pages of `asked` (every page without it) of the formatted document printed into the PDF
// file `target` (a host path); false when no page is in the range or the job was cancelled.
inline bool PrintPages(Document* document, const PrintRange* asked, const char* target)
{
    constexpr const char JobCancelledText[] = "印刷中止";
    DocumentBody* body = document->GetBody();
    const int first = body->GetFirstPageNumber();
    PrintRange pages;
    pages.from = asked ? asked->from : first;
    pages.to = asked ? asked->to : first + body->CountPages() - 1;
    Document::ClampPrintRange(&pages, first, body->CountPages());
    if (pages.from > pages.to)
        return false;
    MessageBarPrintf("%s", "");
    document->Print(false, pages.from, pages.to, 1, false, ProgramPath(target).c_str());
    return std::strcmp(MessageBarText(), JobCancelledText) != 0;
}

} // namespace tools
