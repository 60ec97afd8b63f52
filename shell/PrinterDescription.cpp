#include "shell/PrinterDescription.h"

namespace {
// Until start-up makes the real one, callers always find a printer description.
PrinterDescription StartPrinter;
} // namespace

PrinterDescription* CurrentPrinterInfo = &StartPrinter;
bool PrintReverseOrder = false;

PrinterDescription* RunPrinterSetup(PrinterDescription*)
{
    return nullptr;
}

void ReplaceCurrentPrinter(PrinterDescription* next)
{
    if (CurrentPrinterInfo != &StartPrinter)
        delete CurrentPrinterInfo;
    CurrentPrinterInfo = next ? next : &StartPrinter;
}
