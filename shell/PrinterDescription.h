#pragma once
// PLACEHOLDER until printing is built: the current printer. No printer driver is bound yet, so no
// printer device or information context can be made: text is measured on the screen and
// printing stops with "no printer"; printer setup keeps the current printer.
#include "platform/win32/Types.h"

class PrinterDescription
{
public:
    // From win.ini, section "windows", key "device".
    bool LoadDefault() { return true; }
    HDC CreateDC() const { return nullptr; }
    HDC CreateIC() const { return nullptr; }
    const char* GetDeviceName() const { return ""; }
    const char* GetPort() const { return ""; }
};

// Made at start-up; replaced by printer setup and by a change of the printer list.
extern PrinterDescription* CurrentPrinterInfo;
// The remembered print-reverse choice of the print dialog.
extern bool PrintReverseOrder;

// A new description when the user chose a printer; none for Cancel.
PrinterDescription* RunPrinterSetup(PrinterDescription* current);

// The description becomes the current one; the one it replaces is deleted. Null puts the
// description that exists before start-up back.
void ReplaceCurrentPrinter(PrinterDescription* next);
